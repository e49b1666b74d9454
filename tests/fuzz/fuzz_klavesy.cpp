// Any bytes, split at any points and with any pauses, as terminal input: every key code the
// decoder delivers is one the game can meet, and an extended key always brings its second code.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "klavesy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    DekoderKlaves d;
    std::int64_t ted = 0;
    std::size_t i = 0;
    while (i < size) {
        // The first byte of each chunk gives its length and the pause before it.
        std::size_t delka = 1 + data[i] % 8;
        ted += (data[i] >> 3) * 10;
        ++i;
        if (delka > size - i)
            delka = size - i;
        d.cas(ted);
        d.bajty(std::string_view(reinterpret_cast<const char *>(data + i), delka), ted);
        i += delka;
    }
    d.cas(ted + 1000);
    if (d.termin() != -1)
        __builtin_trap(); // nothing may stay pending once time has passed
    for (std::size_t k = 0; k < d.klavesy.size(); ++k) {
        int kod = d.klavesy[k];
        if (kod < 0 || kod > 255)
            __builtin_trap();
        if (kod == 0 && (k + 1 >= d.klavesy.size() || d.klavesy[k + 1] == 0))
            __builtin_trap();
        if (kod == 0)
            ++k;
    }
    return 0;
}
