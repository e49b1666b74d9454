// Any bytes as saves.dat or time.dat: five printable texts, each ending within its 26 bytes,
// or none when the file holds a control byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formaty.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    char texty[5][26]{};
    bool precteno = cti_seznam(std::string_view(reinterpret_cast<const char *>(data), size), texty);
    for (auto &t : texty)
        if (std::memchr(t, 0, sizeof t) == nullptr || !tisknutelny(t) || (!precteno && t[0]))
            __builtin_trap();
    // The texts read come back as they were.
    char znovu[5][26]{};
    if (!cti_seznam(zapis_seznamu(texty), znovu))
        __builtin_trap();
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(texty[i], znovu[i]) != 0)
            __builtin_trap();
    return 0;
}
