// Any bytes as a saved game: all or nothing, every text ends within its field and holds no
// control byte, and what was read writes back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formaty.h"

namespace {
bool ukonceno(const char *text, std::size_t velikost) {
    return std::memchr(text, 0, velikost) != nullptr;
}
} // namespace

namespace {
// A town list for the loaded town to be on; the seed files stand in Kalkata.
void seznam(Hra &h) {
    const char *const mesta[] = {"Honkong", "Kanton", "Macao", "Kalkata"};
    for (int r = 0; r < 4; ++r)
        std::strcpy(h.nazvy_mest[r], mesta[r]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static Hra h;
    h = Hra{};
    seznam(h);
    std::string_view obsah(reinterpret_cast<const char *>(data), size);
    if (!cti_hru(obsah, h)) {
        Hra cista{};
        if (std::memcmp(h.jmeno, cista.jmeno, sizeof h.jmeno) != 0 || h.stav != cista.stav)
            __builtin_trap(); // a refused file must change nothing
        return 0;
    }
    if (!ukonceno(h.jmeno, sizeof h.jmeno) || !ukonceno(h.mesto, sizeof h.mesto))
        __builtin_trap();
    if (!tisknutelny(h.jmeno) || !tisknutelny(h.mesto) || h.zbozi(lod) < 1 || h.popularita > 100)
        __builtin_trap();
    if (std::memchr(data, 0, size) != nullptr)
        return 0; // a NUL cuts a text short, so such a file cannot come back byte for byte
    static Hra znovu;
    znovu = Hra{};
    seznam(znovu);
    std::strcpy(h.mesto1, h.mesto);
    if (!cti_hru(zapis_hry(h), znovu) || znovu.stav != h.stav ||
        std::strcmp(znovu.mesto, h.mesto) != 0)
        __builtin_trap();
    return 0;
}
