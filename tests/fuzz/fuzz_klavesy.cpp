// Any bytes, split at any points and with any pauses, as terminal input: every key code the
// decoder delivers is one the game can meet, and an extended key always brings its second code.
// An input's first byte picks the character set: UTF-8, one byte each, or a multi-byte set
// shaped like GB18030 (a lead byte, then one trail byte or three more).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "klavesy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    DekoderKlaves d;
    std::int64_t ted = 0;
    std::size_t i = 0;
    if (size > 0 && data[0] % 3 == 1) {
        std::array<int, 128> kody{};
        for (int b = 0; b < 128; ++b)
            kody[b] = b % 3 == 0 ? -1 : 128 + b;
        d.jednobajtova_sada(kody);
    } else if (size > 0 && data[0] % 3 == 2) {
        d.vicebajtova_sada([](std::string_view b) {
            auto u = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
            if (u(0) < 0x81 || u(0) == 0xFF)
                return DekoderKlaves::chybny;
            if (b.size() == 1)
                return DekoderKlaves::neuplny;
            if (u(1) >= 0x30 && u(1) <= 0x39) {
                if (b.size() < 4)
                    return DekoderKlaves::neuplny;
                return u(3) >= 0x30 && u(3) <= 0x39 ? 128 + u(2) % 128 : DekoderKlaves::chybny;
            }
            if (u(1) < 0x40 || u(1) == 0x7F)
                return DekoderKlaves::chybny;
            return u(1) % 5 == 0 ? DekoderKlaves::mimo_sadu : 128 + u(1) % 128;
        });
    }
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
