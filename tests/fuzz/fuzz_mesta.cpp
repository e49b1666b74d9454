// Any bytes as mesta.dat: the reader fills at most 20 rows of 19 printable characters, or
// none when a name holds a control byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "mesta.h"
#include "stav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    char nazvy[25][20];
    std::memset(nazvy, 'x', sizeof nazvy);
    int n = nacti_mesta(std::string_view(reinterpret_cast<const char *>(data), size), nazvy);
    if (n < -1 || n > 20)
        __builtin_trap();
    for (int i = 0; i < n; ++i)
        if (std::memchr(nazvy[i], 0, 20) == nullptr || !tisknutelny(nazvy[i]))
            __builtin_trap();
    if (n == -1) // a damaged list touches no row
        for (char c : std::string_view(&nazvy[0][0], sizeof nazvy))
            if (c != 'x')
                __builtin_trap();
    for (int i = 20; i < 25; ++i)
        for (char c : nazvy[i])
            if (c != 'x')
                __builtin_trap();
    return 0;
}
