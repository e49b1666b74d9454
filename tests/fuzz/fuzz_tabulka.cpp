// Any bytes as tabulka.dat: five entries whose printable names end within their 21 bytes, or
// nothing read when a name holds a control byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formaty.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::array<Tabulka, 5> z{};
    bool precteno = cti_tabulku(std::string_view(reinterpret_cast<const char *>(data), size), z);
    for (auto &t : z)
        if (std::memchr(t.jmeno, 0, sizeof t.jmeno) == nullptr || !tisknutelny(t.jmeno) ||
            (!precteno && (t.jmeno[0] || t.prachy || t.obtiznost)))
            __builtin_trap();
    return 0;
}
