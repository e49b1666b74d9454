// Any bytes as a record: a refusal names one of its reasons and keeps nothing; what is read
// stays within the limits, writes back to the same record, and is checked against rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zaznam.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    PrectenyZaznam p = cti_zaznam(text);
    if (!p) {
        if (p.odmitnuti < Odmitnuti::prilis_velky || p.odmitnuti > Odmitnuti::jiny_jazyk ||
            !(p.zaznam == Zaznam{}) || *zprava(p.odmitnuti) == '\0')
            __builtin_trap();
        return 0;
    }
    const Zaznam &z = p.zaznam;
    if (z.pocet_kodu() > nejvic_kodu || (z.zaver && z.zaver->jmeno.size() > nejdelsi_jmeno))
        __builtin_trap();
    PrectenyZaznam znovu = cti_zaznam(zapis_zaznamu(z));
    if (!znovu || !(znovu.zaznam == z))
        __builtin_trap();
    Pravidla pravidla{z.pravidla, z.otisk_mest, {{z.jazyk, z.otisk_katalogu}}};
    if (!cti_zaznam(text, pravidla))
        __builtin_trap();
    ++pravidla.otisk_mest;
    if (cti_zaznam(text, pravidla).odmitnuti != Odmitnuti::jiny_seznam_mest)
        __builtin_trap();
    return 0;
}
