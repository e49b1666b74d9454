/*
 * Hands out decoded keys one at a time, redrawing and waiting while the queue is empty.
 */
#include "fronta_klaves.h"

#include <algorithm>
#include <cstdint>

#include "hodiny.h"

bool FrontaKlaves::je_klavesa(const std::function<void(int)> &cekej) {
    if (prazdna())
        cekej(0);
    return !prazdna();
}

int FrontaKlaves::vezmi(const std::function<void()> &vykresli,
                        const std::function<void(int)> &cekej) {
    for (;;) {
        if (!prazdna()) {
            int k = dekoder.klavesy.front();
            dekoder.klavesy.pop_front();
            return k;
        }
        vykresli();
        std::int64_t t = dekoder.termin();
        // A deadline of 500 at time 450 waits 50 ms; a past one gives 0, since -1 waits for ever.
        cekej(t < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, t - ted_ms())));
    }
}
