// Any bytes as the hall-of-fame helper's request, and as its answer to the game: either is
// refused, or it is exactly what the writer makes of what was read (nothing else passes), with
// a name the table can hold and a difficulty of 0..3.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "predani.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view vstup(reinterpret_cast<const char *>(data), size);
    if (std::optional<predani::Zadost> z = predani::rozeber_zadost(vstup))
        if (predani::zakoduj(*z) != vstup || z->jmeno.size() > 21 || !tisknutelny(z->jmeno) ||
            z->obtiznost < 0 || z->obtiznost > 3)
            __builtin_trap();
    if (std::optional<predani::Odpoved> o = predani::rozeber_odpoved(vstup))
        if (predani::zakoduj(*o) != vstup || o->tabulka.size() > predani::nejvic_tabulky)
            __builtin_trap();
    return 0;
}
