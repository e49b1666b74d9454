/*
 * A game's fields all run through one Otisk in turn, each step building on the last, so
 * reordering, adding or dropping a field gives the same game another digest. The hexadecimal pair
 * carries such a value as fixed-width text.
 */
#include "otisk.h"

#include <cstring>

void Otisk::cislo(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    // Shifting puts the low byte first on any machine: 258 goes in as 2, 1 and six zeros.
    for (int i = 0; i < 8; ++i)
        bajt(static_cast<unsigned char>(u >> (8 * i)));
}

std::uint64_t otisk_bajtu(std::string_view s) {
    Otisk o;
    o.bajty(s);
    return o.hodnota();
}

namespace {
template <std::size_t N> void text(Otisk &o, const char (&pole)[N]) {
    std::size_t n = strnlen(pole, N);
    // Without the length, "ab" then "c" would feed the same bytes as "a" then "bc".
    o.cislo(static_cast<std::int64_t>(n));
    o.bajty({pole, n});
}
void realne(Otisk &o, double v) {
    std::int64_t bity = 0;
    static_assert(sizeof bity == sizeof v);
    // The exact bits count, so 0.0 and -0.0 differ here though they compare equal.
    std::memcpy(&bity, &v, sizeof bity);
    o.cislo(bity);
}
} // namespace

std::uint64_t otisk_hry(const Hra &h) {
    Otisk o;
    for (i32 v : h.stav)
        o.cislo(v);
    text(o, h.jmeno);
    for (int v : {h.obtiznost, h.popularita, h.nakup_prodej, h.pocet_plaveb, h.rok})
        o.cislo(v);
    for (int v : h.pet_mest)
        o.cislo(v);
    o.cislo(h.aktualni_mesto);
    text(o, h.mesto);
    text(o, h.mesto1);
    for (i32 v : h.cena)
        o.cislo(v);
    for (const auto &radek : h.bedny_mesto)
        for (i32 v : radek)
            o.cislo(v);
    o.cislo(h.koef_naklady_za_lod);
    o.cislo(h.koef_naklady_za_bedny);
    realne(o, h.koef_mestska_dan);
    o.cislo(h.koef_popularita);
    o.cislo(h.koef_prijem_z_banky);
    o.cislo(h.koef_vydej_lichvarovi);
    return o.hodnota();
}

std::string sestnactkove(std::uint64_t v) {
    static const char cifry[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4)
        s[static_cast<std::size_t>(i)] = cifry[v & 15];
    return s;
}

bool ze_sestnactkove(std::string_view s, std::uint64_t &v) {
    if (s.size() != 16)
        return false;
    std::uint64_t h = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return false;
        h = h << 4 | static_cast<std::uint64_t>(d);
    }
    // Set only after all 16 digits pass; a refused text leaves the caller's value alone.
    v = h;
    return true;
}
