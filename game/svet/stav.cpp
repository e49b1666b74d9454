/*
 * Sets up a new game's counts in the shared `hra`, copies a difficulty's coefficients into it, and
 * supplies the game's random numbers. Draws go through `zdroj`, which points at the built-in
 * generator unless another source is set. That generator's position is saved as a seed and a count
 * of draws, and restored by reseeding and skipping that many.
 */
#include "stav.h"

#include <charconv>
#include <random>

#include "preklad.h"

void init_pocty_vseho() {
    hra.stav.fill(0);
    hra.hotovost() = pocatecni_hotovost;
    hra.prazdne_bedny() = pocatecni_bedny;
    hra.pocet_lodi() = 1;
    hra.pocet_plaveb = 1;
    hra.rok = prvni_rok;
    hra.popularita = nejvic_popularity;
    hra.nakup_prodej = 1;
}

namespace {
const Obtiznost obtiznosti[3] = {
    {100, 10, 1.3, 1, k_prekladu("obtiznost:7", "Mala")},
    {250, 20, 1.4, 3, k_prekladu("obtiznost:7", "Stredni")},
    {500, 30, 1.5, 5, k_prekladu("obtiznost:7", "Velka")},
};

class Generator : public ZdrojNahody {
  public:
    std::mt19937 g{1};
    std::uint32_t seminko = 1;
    std::uint64_t tahu = 0; // numbers drawn from g since it was seeded
    i32 nahodne(i32 n) override {
        if (n <= 0)
            return 0;
        // Must go up once for each call of g(), or a restored generator would continue from
        // another place; n <= 0 draws nothing and isn't counted.
        ++tahu;
        return static_cast<i32>(g() % static_cast<std::uint32_t>(n));
    }
};

Generator vychozi;
ZdrojNahody *zdroj = &vychozi;
} // namespace

// Difficulties count from 1, so 2 gives the row starting 250, 20; for a null result
// nastav_koeficienty leaves the coefficients as they were.
const Obtiznost *radek_obtiznosti(int obtiznost) {
    return obtiznost >= 1 && obtiznost <= 3 ? &obtiznosti[obtiznost - 1] : nullptr;
}

void nastav_koeficienty(int obtiznost) {
    if (const Obtiznost *o = radek_obtiznosti(obtiznost)) {
        hra.koef_naklady_za_lod = o->koef_naklady_za_lod;
        hra.koef_naklady_za_bedny = o->koef_naklady_za_bedny;
        hra.koef_mestska_dan = o->koef_mestska_dan;
        hra.koef_popularita = o->koef_popularita;
    }
}

// Null brings back the built-in generator; another source stays the caller's and must outlive its
// use here.
void nastav_nahodu(ZdrojNahody *z) { zdroj = z ? z : &vychozi; }
void zasej_nahodu(std::uint32_t seminko) {
    vychozi.g.seed(seminko);
    vychozi.seminko = seminko;
    vychozi.tahu = 0;
}

std::string stav_nahody() {
    return "mt19937 " + std::to_string(vychozi.seminko) + " " + std::to_string(vychozi.tahu);
}

bool obnov_nahodu(std::string_view text) {
    // A plain decimal number: no sign, no leading zero.
    auto cislo = [](std::string_view c, auto &v) {
        if (c.empty() || (c.size() > 1 && c[0] == '0') || c[0] < '0' || c[0] > '9')
            return false;
        // Overflow gives an error code, and trailing characters leave p short of the end; both are
        // refused.
        auto [p, chyba] = std::from_chars(c.data(), c.data() + c.size(), v);
        return chyba == std::errc{} && p == c.data() + c.size();
    };
    constexpr std::string_view znacka = "mt19937 ";
    if (!text.starts_with(znacka))
        return false;
    text.remove_prefix(znacka.size());
    std::size_t mezera = text.find(' ');
    std::uint32_t seminko = 0;
    std::uint64_t tahu = 0;
    if (mezera == std::string_view::npos || !cislo(text.substr(0, mezera), seminko) ||
        !cislo(text.substr(mezera + 1), tahu) || tahu > nejvic_tahu)
        return false;
    // Reached only once the whole text has passed, so a refused one leaves the generator
    // untouched. Seeding zeroes `tahu`, so the count is set again after the skip.
    zasej_nahodu(seminko);
    vychozi.g.discard(tahu);
    vychozi.tahu = tahu;
    return true;
}
i32 nahodne(i32 n) { return zdroj->nahodne(n); }
