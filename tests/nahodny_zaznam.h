// A synthetic record of a game of a given number of months, for the record's size: about
// 2,200 keys for 120 months, as a played game has, drawn as the random play draws them, with
// the pauses of a player (mostly under a second, now and then a long think).
#pragma once

#include <climits>
#include <cstdint>
#include <random>

#include "nahodna_hra.h"
#include "zaznam.h"

inline Zaznam nahodny_zaznam(int mesicu, std::uint32_t seminko) {
    NahodnaPlatforma p(seminko, LONG_MAX);
    std::mt19937_64 g(seminko);
    Zaznam z;
    z.verze_hry = "1.0.0";
    z.otisk_mest = g(), z.otisk_katalogu = g();
    z.seminko = seminko;
    auto pauza = [&g]() -> std::int64_t {
        unsigned r = g() % 100;
        return r < 70 ? 1 + g() % 9 : r < 95 ? 10 + g() % 30 : 40 + g() % 600;
    };
    const long klaves = (mesicu * 2200L + 119) / 120;
    for (int m = 0; m < mesicu; ++m) {
        for (long k = klaves * m / mesicu; k < klaves * (m + 1) / mesicu; ++k) {
            int kod = p.getch();
            z.klavesa(kod, pauza());
            if (kod == 0)
                z.klavesa(p.getch(), 0);
        }
        z.konec_mesice(g());
    }
    z.klavesa('y', pauza());
    z.zaver = ZaverHry{static_cast<std::int64_t>(g() % 2'000'000), mesicu, mesicu, 2, "Wang Li"};
    return z;
}
