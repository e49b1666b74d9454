/*
 * Resets the player's part of the shared hra, copies a difficulty row into it and sends random
 * draws through one replaceable source. The free nahodne forwards to whatever zdroj points at,
 * initially the built-in generator.
 */
#include "stav.h"

#include <random>

void init_pocty_vseho() {
    // Must come first: cash, empty crates and ships are slots of this same array.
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
    {100, 10, 1.3, 1, "Mala"},
    {250, 20, 1.4, 3, "Stredni"},
    {500, 30, 1.5, 5, "Velka"},
};

class Generator : public ZdrojNahody {
  public:
    // The fixed seed repeats the same draws until zasej_nahodu changes it.
    std::mt19937 g{1};
    i32 nahodne(i32 n) override {
        if (n <= 0)
            return 0;
        return static_cast<i32>(g() % static_cast<std::uint32_t>(n));
    }
};

Generator vychozi;
ZdrojNahody *zdroj = &vychozi;
} // namespace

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

// Null brings back the built-in generator; z is not owned and must outlive its use.
void nastav_nahodu(ZdrojNahody *z) { zdroj = z ? z : &vychozi; }
void zasej_nahodu(std::uint32_t seminko) { vychozi.g.seed(seminko); }
i32 nahodne(i32 n) { return zdroj->nahodne(n); }
