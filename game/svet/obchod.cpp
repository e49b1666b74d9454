#include "obchod.h"

#include <cmath>
#include <cstdio>

#include "ceny.h"

namespace {

// The number of crates as a count, not negative, for the words that go with it.
unsigned long pocet(i32 n) {
    return static_cast<unsigned long>(n < 0 ? -std::int64_t{n} : std::int64_t{n});
}

template <class... Hodnoty> void odmitni(Odmitnuti &o, const char *format, Hodnoty... h) {
    std::snprintf(o.texty[o.pocet], sizeof o.texty[0], format, h...);
    ++o.pocet;
}

} // namespace

const char *test(const Jazyk &jazyk, i32 p, bool lode) {
    if (!jazyk.cesky())
        return lode ? jazyk.preloz_n("lode:6", "bedna", "beden", pocet(p))
                    : jazyk.preloz_n("bedny:6", "bedna", "beden", pocet(p));
    return p == 1 ? "bedna" : p >= 2 && p <= 4 ? "bedny" : "beden";
}

// Times 0.25, which is exact: multiplying by 0.01 first would round 28 * 0.01 upward and
// charge 8 on 28.
double dan_z(double zisk) {
    return std::ceil(zisk * 0.25);
}

i32 cele(double d) {
    return omez(static_cast<std::int64_t>(d));
}

Odmitnuti odmitnuti_mnozstvi(const Hra &hra, const Jazyk &jazyk, Obchod o, i32 n) {
    const int k = o.k;
    const i32 S = hra.bedny_mesto[k][0], P = hra.bedny_mesto[k][1];
    const std::int64_t cena = std::int64_t{n} * P;
    const bool lode = k == lod;
    Odmitnuti z; // a later check looks only while every check so far has passed
    if (o.prodej == 0) {
        if (n > S)
            odmitni(z, jazyk.preloz("hlaska:80", "Ve městě je jen %ld %s, nemůžeš koupit víc!"_k),
                    static_cast<long>(S), test(jazyk, S, lode));
        if (!z && n != 0 && cena > hra.hotovost())
            odmitni(z,
                    jazyk.preloz("hlaska:80",
                                 "Koupení %ld %s stojí %ld$, tolik peněz bohužel nemáš!"_k),
                    static_cast<long>(n), test(jazyk, n, lode), static_cast<long>(omez(cena)));
        if (!z && k != kapacita && k != lod && n > hra.zbozi(kapacita))
            odmitni(z,
                    jazyk.preloz(
                        "hlaska:80",
                        "Tvoje kapacita je jen %ld %s, víc prázdných beden bohužel nemáš!"_k),
                    static_cast<long>(hra.zbozi(kapacita)), test(jazyk, hra.zbozi(kapacita), lode));
        // Looks at no earlier failure: it can follow one with its own message and bell.
        if (k == kapacita) {
            const i32 lodi = hra.zbozi(lod);
            std::int64_t mista = std::int64_t{beden_na_lod} * lodi - hra.pocet_beden();
            // 0 passes even when more crates are on board than the ships hold (after ships
            // were sold); otherwise no amount at all would leave this prompt.
            if (n != 0 && n > mista)
                odmitni(z,
                        jazyk.preloz_pocet("hlaska:80",
                                           "Na každou loď se vejde 100 beden! Máš %ld loď = %ld "
                                           "beden dohromady."_k,
                                           pocet(lodi)),
                        static_cast<long>(lodi),
                        static_cast<long>(omez(std::int64_t{beden_na_lod} * lodi)));
        }
    } else {
        if (n > hra.zbozi(k))
            odmitni(z, jazyk.preloz("hlaska:80", "Máš jen %ld %s, nemůžeš prodat víc!"_k),
                    static_cast<long>(hra.zbozi(k)), test(jazyk, hra.zbozi(k), lode));
        if (!z && k == lod && std::int64_t{n} + 1 > hra.zbozi(lod))
            odmitni(z, "%s", jazyk.preloz("hlaska:80", "Nemůžeš prodat svojí poslední loď!!!"_k));
    }
    return z;
}

Zauctovani zauctuj_obchod(Hra &hra, Obchod o, i32 cislo) {
    const int k = o.k;
    const i32 P = hra.bedny_mesto[k][1];
    const std::int64_t n = cislo;
    auto &sklad = hra.bedny_mesto[k][0];
    Zauctovani z;
    if (o.prodej == 0) {
        sklad = omez(sklad - n);
        if (k != kapacita && k != lod)
            hra.prazdne_bedny() = omez(hra.prazdne_bedny() - n);
        hra.zbozi(k) = omez(hra.zbozi(k) + n);
        hra.hotovost() = omez(hra.hotovost() - n * P);
        return z;
    }
    z.zisk = static_cast<double>(n * P);
    z.dan = dan_z(z.zisk);
    sklad = omez(sklad + n);
    if (k == kapacita)
        hra.prazdne_bedny() = omez(hra.prazdne_bedny() - n);
    else if (k != lod)
        hra.prazdne_bedny() = omez(hra.prazdne_bedny() + n);
    if (k != kapacita)
        hra.zbozi(k) = omez(hra.zbozi(k) - n);
    z.pasiva = hodnota_pasiv(hra);
    z.aktivapasiva_pred = omez(std::int64_t{hra.hotovost()} + hra.konto() + z.pasiva);
    hra.hotovost() = omez(hra.hotovost() + (n * P - static_cast<std::int64_t>(z.dan)));
    z.aktivapasiva = omez(std::int64_t{hra.hotovost()} + hra.konto() + z.pasiva);
    if (z.aktivapasiva_pred < z.aktivapasiva) {
        // A wealth of -99..99 before the sale would divide by 0; it counts as 1 per cent.
        std::int64_t procento = z.aktivapasiva_pred / 100;
        if (procento == 0)
            procento = 1;
        std::int64_t zisk = std::int64_t{z.aktivapasiva} - z.aktivapasiva_pred;
        z.pop = omez(zisk / procento / 50);
        const int ztrata = z.pop > 5 ? 5 : z.pop < 1 ? 1 : z.pop;
        // Sales put no floor under popularity; it stops at the 32-bit limit.
        hra.popularita = omez(std::int64_t{hra.popularita} - ztrata);
    }
    return z;
}
