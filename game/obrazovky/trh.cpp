#include "trh.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "barvy.h"
#include "ceny.h"
#include "okna.h"
#include "preklad.h"
#include "vstup.h"
#include "vyber.h"

namespace {

// The rows of the market's two columns: 21 columns each, the price included.
const char *const texty_nakup[10] = {
    k_prekladu("trh:21", "0) Konzervy %5ld$"),    k_prekladu("trh:21", "1) Porcelán: %5ld$"_k),
    k_prekladu("trh:21", "2) Hedvábí:  %5ld$"_k), k_prekladu("trh:21", "3) Opium:    %5ld$"),
    k_prekladu("trh:21", "4) Kapacita: %5ld$"),   k_prekladu("trh:21", "5) Zbraně:   %5ld$"_k),
    k_prekladu("trh:21", "6) Vodka:    %5ld$"),   k_prekladu("trh:21", "7) Kaviár:   %5ld$"_k),
    k_prekladu("trh:21", "8) Kokain:   %5ld$"),   k_prekladu("trh:21", "9) Loď:      %5ld$"_k),
};

const char *const prazdny_radek = "                                             "; // 45 blanks

struct Trh {
    int prodej;
    const char *nadpis, *otazka;          // titles of the main window
    const char *odchod, *kontext_odchodu; // the leaving row, a menu of its own
    Obrazovka obrazovka;
};
const Trh trh_nakup{0,
                    k_prekladu("okno:45", "N A K U P"),
                    k_prekladu("okno:45", "ZA KOLIK A JAKE ZBOZI ZDE MUZES KOUPIT:"),
                    k_prekladu("menu nakup:29", "Zatím nechci nic kupovat ..."_k),
                    "menu nakup:29",
                    Obrazovka::nakup};
const Trh trh_prodej{1,
                     k_prekladu("okno:45", "P R O D E J"),
                     k_prekladu("okno:45", "ZA KOLIK A JAKE ZBOZI ZDE MUZES PRODAT:"),
                     k_prekladu("menu prodej:29", "Zatím nechci nic prodávat ..."_k),
                     "menu prodej:29",
                     Obrazovka::prodej_zbozi};

// The number of crates as a count, not negative, for the words that go with it.
unsigned long pocet(i32 n) {
    return static_cast<unsigned long>(n < 0 ? -std::int64_t{n} : std::int64_t{n});
}

// Whether the good traded is ships. The Czech game counts everything in crates; another
// language counts ships as ships, so its words for them have contexts of their own.
bool lode() {
    return hra.akt_zbozi == lod;
}

// The crate word of the info lines, which say "bednu" for one.
const char *slovo_info(i32 n) {
    if (!cesky())
        return lode() ? preloz_n("lode:6", "bednu", "beden", pocet(n))
                      : preloz_n("bedny:6", "bednu", "beden", pocet(n));
    if (n == 1)
        return "bednu";
    return n >= 2 && n <= 4 ? "bedny" : "beden";
}

// An info line. The Czech words of a number are all as long, and each line covers the one
// it replaces; another language's ("ship", "crates") are not, so there the line fills the
// window's 45 columns and leaves nothing of the longer line before it.
void radek_infa(int y, const char *text) {
    if (cesky()) {
        barva_textxy(1, y, text, barvy::okno);
        return;
    }
    char radek[46];
    std::snprintf(radek, sizeof radek, "%-45s", text);
    barva_textxy(1, y, radek, barvy::okno);
}

void postav_ceny(const Trh &t) {
    for (int k = 0; k < pocet_zbozi; ++k) {
        const char *format = texty_nakup[k];
        if (k == hedvabi && t.prodej == 1)
            format = k_prekladu("trh:21", "2) Hedvabí:  %5ld$"_k); // the sell screen spells it so
        std::snprintf(hra.ceny[k].text, sizeof hra.ceny[k].text, preloz("trh:21", format),
                      static_cast<long>(hra.bedny_mesto[k][1]));
        hra.ceny[k].klavesa[0] = static_cast<char>('0' + k);
        hra.ceny[k].klavesa[1] = 0;
        hra.ceny[k].x_pismeno = 1;
    }
    const PrelozenyRadek odchod = preloz_radek(t.kontext_odchodu, t.odchod, "Z");
    std::snprintf(hra.ceny[10].text, sizeof hra.ceny[10].text, "%s", odchod.text);
    std::snprintf(hra.ceny[10].klavesa, sizeof hra.ceny[10].klavesa, "%s", odchod.klavesa);
    hra.ceny[10].x_pismeno = odchod.x_pismeno;
}

void nastav_pricteni() {
    tok.pricist_x = tok.cislo_sloupce == 1 ? 21 : 0;
    tok.pricist_y = tok.cislo_sloupce == 1 ? 5 : 0;
}

// Draws item row r (0..4) of the current column, or the leaving row for r = 5.
void kresli_radek(int r, bool vybrany) {
    if (r == 5) {
        const DynamickyRadek &d = hra.ceny[10];
        if (vybrany) {
            barva_centr_radka(sirka_okna, 9, d.text, d.x_pismeno, d.klavesa, barvy::vyber);
        } else {
            init(barvy::podklad);
            centr_radka(sirka_okna, 9, d.text, d.x_pismeno, d.klavesa, barvy::okno);
        }
        return;
    }
    const DynamickyRadek &d = hra.ceny[r + tok.pricist_y];
    if (vybrany)
        barva_radka(3 + tok.pricist_x, r + 4, d.text, 1, d.klavesa, barvy::vyber);
    else
        radka(3 + tok.pricist_x, r + 4, d.text, 1, d.klavesa, barvy::okno);
}

void kresli_trh(const Trh &t) {
    hra.prodej = t.prodej;
    postav_ceny(t);
    init_hlavni_okno();
    clrscr();
    std::snprintf(hra.tisk, sizeof hra.tisk, preloz("okno:45", "Trh města %s"_k), hra.mesto);
    barva_centr_text(sirka_okna, 1, hra.tisk, barvy::okno);
    barva_centr_text(sirka_okna, 2, preloz("okno:45", t.nadpis), barvy::okno);
    barva_centr_text(sirka_okna, 3, preloz("okno:45", t.otazka), barvy::okno);
    for (int k = 0; k < 10; ++k)
        radka(k < 5 ? 3 : 24, k % 5 + 4, hra.ceny[k].text, 1, hra.ceny[k].klavesa, barvy::okno);
    centr_radka(sirka_okna, 9, hra.ceny[10].text, hra.ceny[10].x_pismeno, hra.ceny[10].klavesa,
                barvy::okno);
    textxy(1, 10, "_____________________________________________");
    tok.cislo_radku = 0;
    tok.cislo_sloupce = 0;
    nastav_pricteni();
    kresli_radek(0, true);
    hra.akt_zbozi = 0;
    info_nakup();
}

// An arrow: the highlight goes to row `radek` of column `sloupec`; the info lines follow it.
void posun(int radek, int sloupec) {
    init_hlavni_okno();
    nastav_pricteni();
    kresli_radek(tok.cislo_radku, false);
    tok.cislo_radku = radek;
    tok.cislo_sloupce = sloupec;
    nastav_pricteni();
    kresli_radek(radek, true);
    if (radek == 5) {
        for (int y = 11; y <= 13; ++y)
            textxy(1, y, prazdny_radek);
    } else {
        hra.akt_zbozi = radek + tok.pricist_y;
        info_nakup();
    }
    tok.sipka = 0;
}

// Acts on an arrow code; other codes do nothing. The second codes equal letters (Up 'H',
// Down 'P', Left 'K', Right 'M'), and the flag stays set after an extended key that did not
// move, so a plain letter then moves the highlight too.
void sipkou(int k) {
    int r = tok.cislo_radku, s = tok.cislo_sloupce;
    switch (k) {
    case klavesa::nahoru:
        posun(r == 5 ? 4 : r == 0 ? 5 : r - 1, s);
        break;
    case klavesa::dolu:
        posun(r == 5 ? 0 : r == 4 ? 5 : r + 1, s);
        break;
    case klavesa::vlevo:
    case klavesa::vpravo:
        if (r != 5) // on the leaving row left and right do nothing
            posun(r, 1 - s);
        break;
    }
}

Obrazovka trh(const Trh &t) {
    kresli_trh(t);
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        int k = getch();
        const bool rozsirena = k == klavesa::rozsirena;
        if (rozsirena) {
            k = getch();
            tok.sipka = 1;
        }
        nastav_pricteni();
        const int odchod = velke(hra.ceny[10].klavesa[0]);
        if (k == klavesa::enter)
            k = tok.cislo_radku == 5 ? odchod : '0' + tok.cislo_radku + tok.pricist_y;
        k = velke(k);
        // In a translation an extended key only moves the highlight, and only it does.
        if (!cesky()) {
            if (rozsirena)
                sipkou(k);
            tok.sipka = 0;
            if (rozsirena)
                continue;
        }
        if (k >= '0' && k <= '9') {
            int cislice = k - '0';
            init_hlavni_okno();
            tok.leva = cislice >= 5 ? 1 : 0;
            presunuti(cislice % 5);
            hra.akt_zbozi = cislice;
            info_nakup();
            vlastni_nakup();
            return t.obrazovka;
        }
        if (k == odchod)
            return zpet_do_mesta();
        if (tok.sipka == 1)
            sipkou(k);
    }
}

// The 25 % sale tax, rounded up to a whole dollar. Times 0.25, which is exact: multiplying
// by 0.01 first would round 28 * 0.01 upward and charge 8 on 28.
double dan_z(double zisk) {
    return std::ceil(zisk * 0.25);
}

// A whole number of dollars held in a double, cut to 32 bits.
i32 cele(double d) {
    return omez(static_cast<std::int64_t>(d));
}

void zprava(bool &chyba) {
    chyba = true;
    odmitni(hra.tisk);
}

// The checks of an amount; each failure shows its message and rings. True when all pass.
bool over_mnozstvi(i32 n) {
    const int k = hra.akt_zbozi;
    const i32 S = hra.bedny_mesto[k][0], P = hra.bedny_mesto[k][1];
    const std::int64_t cena = std::int64_t{n} * P;
    bool chyba = false; // a later check looks only while every check so far has passed
    if (hra.prodej == 0) {
        if (n > S) {
            std::snprintf(hra.tisk, sizeof hra.tisk,
                          preloz("hlaska:80", "Ve městě je jen %ld %s, nemůžeš koupit víc!"_k),
                          static_cast<long>(S), test(S));
            zprava(chyba);
        }
        if (!chyba && n != 0 && cena > hra.hotovost()) {
            std::snprintf(
                hra.tisk, sizeof hra.tisk,
                preloz("hlaska:80", "Koupení %ld %s stojí %ld$, tolik peněz bohužel nemáš!"_k),
                static_cast<long>(n), test(n), static_cast<long>(omez(cena)));
            zprava(chyba);
        }
        if (!chyba && k != kapacita && k != lod && n > hra.prazdne_bedny()) {
            std::snprintf(
                hra.tisk, sizeof hra.tisk,
                preloz("hlaska:80",
                       "Tvoje kapacita je jen %ld %s, víc prázdných beden bohužel nemáš!"_k),
                static_cast<long>(hra.prazdne_bedny()), test(hra.prazdne_bedny()));
            zprava(chyba);
        }
        // Looks at no earlier failure: it can write over a message and ring a second time.
        if (k == kapacita) {
            const i32 lodi = hra.pocet_lodi();
            std::int64_t mista = std::int64_t{beden_na_lod} * lodi - hra.pocet_beden();
            // 0 passes even when more crates are on board than the ships hold (after ships
            // were sold); otherwise no amount at all would leave this prompt.
            if (n != 0 && n > mista) {
                std::snprintf(
                    hra.tisk, sizeof hra.tisk,
                    preloz_pocet(
                        "hlaska:80",
                        "Na každou loď se vejde 100 beden! Máš %ld loď = %ld beden dohromady."_k,
                        pocet(lodi)),
                    static_cast<long>(lodi),
                    static_cast<long>(omez(std::int64_t{beden_na_lod} * lodi)));
                zprava(chyba);
            }
        }
    } else {
        if (n > hra.zbozi(k)) {
            std::snprintf(hra.tisk, sizeof hra.tisk,
                          preloz("hlaska:80", "Máš jen %ld %s, nemůžeš prodat víc!"_k),
                          static_cast<long>(hra.zbozi(k)), test(hra.zbozi(k)));
            zprava(chyba);
        }
        if (!chyba && k == lod && std::int64_t{n} + 1 > hra.pocet_lodi()) {
            std::snprintf(hra.tisk, sizeof hra.tisk, "%s",
                          preloz("hlaska:80", "Nemůžeš prodat svojí poslední loď!!!"_k));
            zprava(chyba);
        }
    }
    return !chyba;
}

} // namespace

Obrazovka nakup() {
    return trh(trh_nakup);
}
Obrazovka prodej_zbozi() {
    return trh(trh_prodej);
}

void presunuti(int number) {
    nastav_pricteni();
    kresli_radek(tok.cislo_radku, false);
    tok.cislo_sloupce = tok.leva == 1 ? 1 : 0;
    nastav_pricteni();
    tok.cislo_radku = number;
    kresli_radek(number, true);
}

void info_nakup() {
    const int k = hra.akt_zbozi;
    const i32 S = hra.bedny_mesto[k][0], P = hra.bedny_mesto[k][1];
    const char *poptavka = S <= 333   ? k_prekladu("poptavka:8", "velka.")
                           : S <= 666 ? k_prekladu("poptavka:8", "stredni.")
                                      : k_prekladu("poptavka:8", "mala.");
    std::snprintf(hra.poptavka_beden, sizeof hra.poptavka_beden, "%s",
                  preloz("poptavka:8", poptavka));
    std::snprintf(hra.tisk, sizeof hra.tisk,
                  lode() ? preloz("okno lode:45", "Poptávka je %s Beden ve městě: %-6ld"_k)
                         : preloz("okno:45", "Poptávka je %s Beden ve městě: %-6ld"_k),
                  hra.poptavka_beden, static_cast<long>(S));
    radek_infa(11, hra.tisk);
    if (hra.prodej == 0) {
        i32 n = P > 0 ? hra.hotovost() / P : 0; // a price is never 0 after a draw
        std::snprintf(hra.tisk, sizeof hra.tisk,
                      preloz("okno:45", "Za %7ld$ si koupíš maximálně %4ld %s."_k),
                      static_cast<long>(hra.hotovost()), static_cast<long>(n), slovo_info(n));
        radek_infa(12, hra.tisk);
        // xgettext:no-c-format
        std::strcpy(hra.tisk3, preloz("okno:45", "Až zboží prodáš, musíš zaplatit '25%' daň."_k));
        radek_infa(13, hra.tisk3);
    } else {
        i32 h = hra.zbozi(k);
        hra.zisk = static_cast<double>(h) * P;
        hra.dan = dan_z(hra.zisk);
        hra.zisk1 = cele(hra.zisk);
        hra.dan1 = cele(hra.dan);
        std::snprintf(hra.tisk, sizeof hra.tisk,
                      preloz("okno:45", "Máš %ld %s, prodejem získáš %8ld$.   "_k),
                      static_cast<long>(h), slovo_info(h), static_cast<long>(hra.zisk1));
        radek_infa(12, hra.tisk);
        std::snprintf(hra.tisk3, sizeof hra.tisk3,
                      preloz("okno:45", "Po zdanění zisku dostaneš %8ld$.    "_k),
                      static_cast<long>(omez(std::int64_t{hra.zisk1} - hra.dan1)));
        radek_infa(13, hra.tisk3);
    }
    init(barvy::podklad);
}

const char *test(i32 p) {
    if (!cesky())
        return lode() ? preloz_n("lode:6", "bedna", "beden", pocet(p))
                      : preloz_n("bedny:6", "bedna", "beden", pocet(p));
    return p == 1 ? "bedna" : p >= 2 && p <= 4 ? "bedny" : "beden";
}

void vlastni_nakup() {
    const int k = hra.akt_zbozi;
    const i32 P = hra.bedny_mesto[k][1];
    init_hlavni_okno();
    const char *vyzva;
    if (hra.prodej == 0)
        vyzva = lode() ? preloz("okno lode:45", "Kolik chceš koupit beden? [    ]"_k)
                       : preloz("okno:45", "Kolik chceš koupit beden? [    ]"_k);
    else
        vyzva = lode() ? preloz("okno lode:45", "Kolik chceš prodat beden? [    ]"_k)
                       : preloz("okno:45", "Kolik chceš prodat beden? [    ]"_k);
    barva_textxy(1, 14, vyzva, barvy::okno);
    const MistoPole pole = misto_pole(vyzva, 14);
    const i32 n = vloz_castku(4, pole.x, pole.y, over_mnozstvi);

    const char *slovo = test(n);
    const std::int64_t cena = std::int64_t{n} * P;
    if (hra.prodej == 0) {
        std::snprintf(hra.tisk, sizeof hra.tisk,
                      preloz("okno:45", "Chystáš se koupit %ld %s za %ld$"_k), static_cast<long>(n),
                      slovo, static_cast<long>(omez(cena)));
    } else {
        hra.zisk = static_cast<double>(cena);
        hra.dan = dan_z(hra.zisk);
        hra.zisk1 = cele(hra.zisk);
        hra.dan1 = cele(hra.dan);
        std::snprintf(hra.tisk, sizeof hra.tisk,
                      preloz("okno:45", "%ld %s za %ld$, po zdanění %ld$"_k), static_cast<long>(n),
                      slovo, static_cast<long>(hra.zisk1),
                      static_cast<long>(omez(std::int64_t{hra.zisk1} - hra.dan1)));
    }
    init_hlavni_okno();
    barva_textxy(1, 15, hra.tisk, barvy::okno);
    barva_textxy(1, 16, preloz("okno:45", "Chceš uskutečnit transakci?"_k), barvy::okno);
    if (vyber_ano_ne())
        koupeni(n);
}

void koupeni(i32 cislo) {
    const int k = hra.akt_zbozi;
    const i32 P = hra.bedny_mesto[k][1];
    const std::int64_t n = cislo;
    auto &sklad = hra.bedny_mesto[k][0];
    if (hra.prodej == 0) {
        sklad = omez(sklad - n);
        if (k != kapacita && k != lod)
            hra.prazdne_bedny() = omez(hra.prazdne_bedny() - n);
        hra.zbozi(k) = omez(hra.zbozi(k) + n);
        hra.hotovost() = omez(hra.hotovost() - n * P);
    } else {
        hra.zisk = static_cast<double>(n * P);
        hra.dan = dan_z(hra.zisk);
        sklad = omez(sklad + n);
        if (k == kapacita)
            hra.prazdne_bedny() = omez(hra.prazdne_bedny() - n);
        else if (k != lod)
            hra.prazdne_bedny() = omez(hra.prazdne_bedny() + n);
        if (k != kapacita)
            hra.zbozi(k) = omez(hra.zbozi(k) - n);
        hra.pasiva = hodnota_pasiv();
        hra.aktivapasiva_pred = omez(std::int64_t{hra.hotovost()} + hra.konto() + hra.pasiva);
        hra.hotovost() = omez(hra.hotovost() + (n * P - static_cast<std::int64_t>(hra.dan)));
        hra.aktivapasiva = omez(std::int64_t{hra.hotovost()} + hra.konto() + hra.pasiva);
        if (hra.aktivapasiva_pred < hra.aktivapasiva) {
            // A wealth of -99..99 before the sale would divide by 0; it counts as 1 per cent.
            std::int64_t procento = hra.aktivapasiva_pred / 100;
            if (procento == 0)
                procento = 1;
            std::int64_t zisk = std::int64_t{hra.aktivapasiva} - hra.aktivapasiva_pred;
            hra.pop = omez(zisk / procento / 50);
            const int ztrata = hra.pop > 5 ? 5 : hra.pop < 1 ? 1 : hra.pop;
            // Sales put no floor under popularity; it stops at the 32-bit limit.
            hra.popularita = omez(std::int64_t{hra.popularita} - ztrata);
        }
    }
    tisk_aktualni_stav();
}
