// Any bytes as saves.dat or time.dat: five texts, each ending within its 26 bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ukladani.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    char texty[5][26]{};
    cti_seznam(std::string_view(reinterpret_cast<const char *>(data), size), texty);
    for (auto &t : texty)
        if (std::memchr(t, 0, sizeof t) == nullptr)
            __builtin_trap();
    // Texts of printable characters come back as they were.
    auto tisknutelny = [](const char *t) {
        for (; *t; ++t)
            if (static_cast<unsigned char>(*t) < 32)
                return false;
        return true;
    };
    char znovu[5][26]{};
    cti_seznam(zapis_seznamu(texty), znovu);
    for (int i = 0; i < 5; ++i)
        if (tisknutelny(texty[i]) && std::strcmp(texty[i], znovu[i]) != 0)
            __builtin_trap();
    return 0;
}
