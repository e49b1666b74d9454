#include "stav.h"

#include <charconv>

#include "preklad.h"

void init_pocty_vseho(Hra &hra) {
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

} // namespace

const Obtiznost *radek_obtiznosti(int obtiznost) {
    return obtiznost >= 1 && obtiznost <= 3 ? &obtiznosti[obtiznost - 1] : nullptr;
}

void nastav_koeficienty(Hra &hra, int obtiznost) {
    if (const Obtiznost *o = radek_obtiznosti(obtiznost)) {
        hra.koef_naklady_za_lod = o->koef_naklady_za_lod;
        hra.koef_naklady_za_bedny = o->koef_naklady_za_bedny;
        hra.koef_mestska_dan = o->koef_mestska_dan;
        hra.koef_popularita = o->koef_popularita;
    }
}


std::string Generator::stav() const {
    return "mt19937 " + std::to_string(seminko) + " " + std::to_string(tahu);
}

bool Generator::obnov(std::string_view text) {
    // A plain decimal number: no sign, no leading zero.
    auto cislo = [](std::string_view c, auto &v) {
        if (c.empty() || (c.size() > 1 && c[0] == '0') || c[0] < '0' || c[0] > '9')
            return false;
        auto [p, chyba] = std::from_chars(c.data(), c.data() + c.size(), v);
        return chyba == std::errc{} && p == c.data() + c.size();
    };
    constexpr std::string_view znacka = "mt19937 ";
    if (!text.starts_with(znacka))
        return false;
    text.remove_prefix(znacka.size());
    std::size_t mezera = text.find(' ');
    std::uint32_t s = 0;
    std::uint64_t t = 0;
    if (mezera == std::string_view::npos || !cislo(text.substr(0, mezera), s) ||
        !cislo(text.substr(mezera + 1), t) || t > nejvic_tahu)
        return false;
    zasej(s);
    g.discard(t);
    tahu = t;
    return true;
}
