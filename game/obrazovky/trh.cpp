/*
 * Runs the market, one screen for buying and selling that hra.prodej tells apart (0 buys, 1
 * sells). trh draws it and loops over keys: arrows move the highlight and its info lines, while a
 * digit, or Enter on a good, leads to vlastni_nakup, which asks for an amount, shows the total and
 * books it through koupeni after a yes. The cursor lives in r.tok, where pricist_x and pricist_y
 * follow from cislo_sloupce and must be refreshed by nastav_pricteni after a column change.
 * akt_zbozi names the good for the info lines, the checks and the booking, so it has to be set
 * before any of them.
 */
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

// Holds what differs between the two markets; the rest of the code is shared. The texts are
// untranslated and looked up when drawn. obrazovka is the screen returned after a trade dialog,
// which opens the same market again.
struct Trh {
    int prodej;
    const char *nadpis, *otazka;          // titles of the main window
    const char *odchod, *kontext_odchodu; // the leaving row, a menu of its own
    Obrazovka obrazovka;
};
// kontext_odchodu must equal the context given with odchod, since postav_ceny uses it for the
// lookup.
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
    // The sign is turned in 64 bits because the lowest i32 has no positive counterpart; -3 gives
    // 3.
    return static_cast<unsigned long>(n < 0 ? -std::int64_t{n} : std::int64_t{n});
}

// Whether the good traded is ships. The Czech game counts everything in crates; another
// language counts ships as ships, so its words for them have contexts of their own.
bool lode(Relace &r) {
    return r.tok.akt_zbozi == lod;
}

// The crate word of the info lines, which say "bednu" for one.
const char *slovo_info(Relace &r, i32 n) {
    if (!r.cesky())
        return lode(r) ? r.preloz_n("lode:6", "bednu", "beden", pocet(n))
                       : r.preloz_n("bedny:6", "bednu", "beden", pocet(n));
    // Czech has three forms here: 1 takes "bednu", 2 to 4 "bedny", and the rest, with 0 and 22
    // among them, "beden".
    if (n == 1)
        return "bednu";
    return n >= 2 && n <= 4 ? "bedny" : "beden";
}

// An info line. The Czech words of a number are all as long, and each line covers the one
// it replaces; another language's ("ship", "crates") are not, so there the line fills the
// window's 45 columns and leaves nothing of the longer line before it.
void radek_infa(Relace &r, int y, const char *text) {
    if (r.cesky()) {
        r.barva_textxy(1, y, text, barvy::okno);
        return;
    }
    // Room for 45 columns and the closing zero; a longer translation is cut to fit instead of
    // running past the window.
    char radek[46];
    std::snprintf(radek, sizeof radek, "%-45s", text);
    r.barva_textxy(1, y, radek, barvy::okno);
}

void postav_ceny(Relace &r, const Trh &t) {
    // The index is at once the good, its digit key and its row in the table, so pocet_zbozi may
    // not exceed 10: texty_nakup ends there and ceny[10] is the leaving row.
    for (int k = 0; k < pocet_zbozi; ++k) {
        const char *format = texty_nakup[k];
        if (k == hedvabi && t.prodej == 1)
            format = k_prekladu("trh:21", "2) Hedvabí:  %5ld$"_k); // the sell screen spells it so
        // Column 1 of bedny_mesto is the price; column 0 is the number of crates in town, which
        // info_nakup shows. A translated format must keep its one %ld.
        std::snprintf(r.tok.ceny[k].text, sizeof r.tok.ceny[k].text, r.preloz("trh:21", format),
                      static_cast<long>(r.hra.bedny_mesto[k][1]));
        r.tok.ceny[k].klavesa[0] = static_cast<char>('0' + k);
        r.tok.ceny[k].klavesa[1] = 0;
        r.tok.ceny[k].x_pismeno = 1;
    }
    // The key is part of the translation, so trh compares with ceny[10].klavesa and not with a
    // fixed letter.
    const PrelozenyRadek odchod = r.preloz_radek(t.kontext_odchodu, t.odchod, "Z");
    std::snprintf(r.tok.ceny[10].text, sizeof r.tok.ceny[10].text, "%s", odchod.text);
    std::snprintf(r.tok.ceny[10].klavesa, sizeof r.tok.ceny[10].klavesa, "%s", odchod.klavesa);
    r.tok.ceny[10].x_pismeno = odchod.x_pismeno;
}

// The right column starts 21 columns further and holds goods 5 to 9. Row 2 there is good 2 + 5 =
// 7, drawn at x 3 + 21 = 24.
void nastav_pricteni(Relace &r) {
    r.tok.pricist_x = r.tok.cislo_sloupce == 1 ? 21 : 0;
    r.tok.pricist_y = r.tok.cislo_sloupce == 1 ? 5 : 0;
}

// Draws item row r (0..4) of the current column, or the leaving row for r = 5.
void kresli_radek(Relace &r, int i, bool vybrany) {
    // The leaving row is centred under both columns and belongs to neither, so the offsets do not
    // apply to it.
    if (i == 5) {
        const DynamickyRadek &d = r.tok.ceny[10];
        if (vybrany) {
            r.barva_centr_radka(sirka_okna, 9, d.text, d.x_pismeno, d.klavesa, barvy::vyber);
        } else {
            r.init(barvy::podklad);
            r.centr_radka(sirka_okna, 9, d.text, d.x_pismeno, d.klavesa, barvy::okno);
        }
        return;
    }
    const DynamickyRadek &d = r.tok.ceny[i + r.tok.pricist_y];
    if (vybrany)
        r.barva_radka(3 + r.tok.pricist_x, i + 4, d.text, 1, d.klavesa, barvy::vyber);
    else
        r.radka(3 + r.tok.pricist_x, i + 4, d.text, 1, d.klavesa, barvy::okno);
}

void kresli_trh(Relace &r, const Trh &t) {
    // Set before anything else, as info_nakup, the amount check and the booking all read the
    // direction from here.
    r.hra.prodej = t.prodej;
    postav_ceny(r, t);
    init_hlavni_okno(r);
    r.clrscr();
    std::snprintf(r.hra.tisk, sizeof r.hra.tisk, r.preloz("okno:45", "Trh města %s"_k), r.hra.mesto);
    r.barva_centr_text(sirka_okna, 1, r.hra.tisk, barvy::okno);
    r.barva_centr_text(sirka_okna, 2, r.preloz("okno:45", t.nadpis), barvy::okno);
    r.barva_centr_text(sirka_okna, 3, r.preloz("okno:45", t.otazka), barvy::okno);
    // Goods 0 to 4 go left, 5 to 9 right, in rows 4 to 8: good 7 lands at x 24, row 7 % 5 + 4 = 6.
    // The same places must come out of kresli_radek, or the highlight would miss its text.
    for (int k = 0; k < 10; ++k)
        r.radka(k < 5 ? 3 : 24, k % 5 + 4, r.tok.ceny[k].text, 1, r.tok.ceny[k].klavesa, barvy::okno);
    r.centr_radka(sirka_okna, 9, r.tok.ceny[10].text, r.tok.ceny[10].x_pismeno, r.tok.ceny[10].klavesa,
                barvy::okno);
    r.textxy(1, 10, "_____________________________________________");
    r.tok.cislo_radku = 0;
    r.tok.cislo_sloupce = 0;
    nastav_pricteni(r);
    kresli_radek(r, 0, true);
    r.tok.akt_zbozi = 0;
    info_nakup(r);
}

// An arrow: the highlight goes to row `radek` of column `sloupec`; the info lines follow it.
void posun(Relace &r, int radek, int sloupec) {
    init_hlavni_okno(r);
    nastav_pricteni(r);
    // The old row is repainted while the offsets still belong to the old column; after the change
    // below, the wrong good would be repainted and the old highlight would stay.
    kresli_radek(r, r.tok.cislo_radku, false);
    r.tok.cislo_radku = radek;
    r.tok.cislo_sloupce = sloupec;
    nastav_pricteni(r);
    kresli_radek(r, radek, true);
    // The leaving row has no good to describe, so the three info lines are blanked; akt_zbozi
    // keeps the last good.
    if (radek == 5) {
        for (int y = 11; y <= 13; ++y)
            r.textxy(1, y, prazdny_radek);
    } else {
        r.tok.akt_zbozi = radek + r.tok.pricist_y;
        info_nakup(r);
    }
    r.tok.sipka = 0;
}

// Acts on an arrow code; other codes do nothing.
void sipkou(Relace &r, int k) {
    int i = r.tok.cislo_radku, s = r.tok.cislo_sloupce;
    switch (k) {
    case klavesa::nahoru:
        // Rows run in a ring of six, with 5 as the leaving row: up from 0 goes to 5, and from
        // there to 4. The column is kept, so the highlight comes back to the side it left.
        posun(r, i == 5 ? 4 : i == 0 ? 5 : i - 1, s);
        break;
    case klavesa::dolu:
        posun(r, i == 5 ? 0 : i == 4 ? 5 : i + 1, s);
        break;
    case klavesa::vlevo:
    case klavesa::vpravo:
        // With two columns left and right do the same: 1 - s turns 0 into 1 and 1 into 0.
        if (i != 5) // on the leaving row left and right do nothing
            posun(r, i, 1 - s);
        break;
    }
}

Prechod trh(Relace &r, const Trh &t) {
    kresli_trh(r, t);
    for (;;) {
        r.cekej_na_klavesu(r.my.b_poz, r.my.b_tex);
        const Stisk s = precti_klavesu(r);
        int k = s.kod;
        nastav_pricteni(r);
        const int odchod = velke(r.tok.ceny[10].klavesa[0]);
        // Enter is turned into the key it stands for, so one path below serves both: row 2 of the
        // right column gives '0' + 2 + 5, which is '7'.
        if (k == klavesa::enter)
            k = r.tok.cislo_radku == 5 ? odchod : '0' + r.tok.cislo_radku + r.tok.pricist_y;
        k = velke(k);
        // A key that is not a character can only be an arrow; leaving here keeps its code from
        // being taken for a digit or the leaving letter.
        if (!s.pismenem) {
            if (s.sipkou)
                sipkou(r, k);
            continue;
        }
        if (k >= '0' && k <= '9') {
            int cislice = k - '0';
            init_hlavni_okno(r);
            // Splits the digit into column and row for presunuti: 8 gives the right column and row
            // 3. akt_zbozi must be set before info_nakup and vlastni_nakup, which read the good
            // from it.
            r.tok.leva = cislice >= 5 ? 1 : 0;
            presunuti(r, cislice % 5);
            r.tok.akt_zbozi = cislice;
            info_nakup(r);
            vlastni_nakup(r);
            return t.obrazovka;
        }
        if (k == odchod)
            return zpet_do_mesta();
        // Arrows that arrive as characters come last, so digits and the leaving key take
        // precedence over them.
        if (s.sipkou)
            sipkou(r, k);
    }
}

// The checks of an amount: each refusal is shown with its bell. True when all pass.
bool over_mnozstvi(Relace &r, i32 n) {
    // Uses the same direction and good as koupeni does later, so the amount is checked for the
    // trade that will be booked. One amount can bring several refusals.
    const Odmitnuti o = odmitnuti_mnozstvi(r.hra, r.jazyk, {r.hra.prodej, r.tok.akt_zbozi}, n);
    for (int i = 0; i < o.pocet; ++i)
        odmitni(r, o.texty[i]);
    return !o;
}

} // namespace

Prechod nakup(Relace &r) {
    return trh(r, trh_nakup);
}
Prechod prodej_zbozi(Relace &r) {
    return trh(r, trh_prodej);
}

// The caller puts the column in tok.leva first. As in posun, the old row is repainted before the
// column changes; unlike posun, this leaves akt_zbozi and the info lines to the caller.
void presunuti(Relace &r, int number) {
    nastav_pricteni(r);
    kresli_radek(r, r.tok.cislo_radku, false);
    r.tok.cislo_sloupce = r.tok.leva == 1 ? 1 : 0;
    nastav_pricteni(r);
    r.tok.cislo_radku = number;
    kresli_radek(r, number, true);
}

void info_nakup(Relace &r) {
    const int k = r.tok.akt_zbozi;
    const i32 S = r.hra.bedny_mesto[k][0], P = r.hra.bedny_mesto[k][1];
    // The fewer crates in town, the greater the demand: up to 333 is the highest band, 334 to 666
    // the middle, 667 and more the lowest.
    const char *poptavka = S <= 333   ? k_prekladu("poptavka:8", "velka.")
                           : S <= 666 ? k_prekladu("poptavka:8", "stredni.")
                                      : k_prekladu("poptavka:8", "mala.");
    char poptavka_beden[20];
    // The word is copied before r.preloz is called again, so the line does not depend on the
    // earlier result staying intact.
    std::snprintf(poptavka_beden, sizeof poptavka_beden, "%s", r.preloz("poptavka:8", poptavka));
    std::snprintf(r.hra.tisk, sizeof r.hra.tisk,
                  lode(r) ? r.preloz("okno lode:45", "Poptávka je %s Beden ve městě: %-6ld"_k)
                          : r.preloz("okno:45", "Poptávka je %s Beden ve městě: %-6ld"_k),
                  poptavka_beden, static_cast<long>(S));
    radek_infa(r, 11, r.hra.tisk);
    if (r.hra.prodej == 0) {
        // Whole crates only: 5000$ at a price of 300$ gives 16. The test of P keeps a price of 0
        // from being divided by.
        i32 n = P > 0 ? r.hra.hotovost() / P : 0; // a price is never 0 after a draw
        std::snprintf(r.hra.tisk, sizeof r.hra.tisk,
                      r.preloz("okno:45", "Za %7ld$ si koupíš maximálně %4ld %s."_k),
                      static_cast<long>(r.hra.hotovost()), static_cast<long>(n), slovo_info(r, n));
        radek_infa(r, 12, r.hra.tisk);
        // xgettext:no-c-format
        std::strcpy(r.hra.tisk3, r.preloz("okno:45", "Až zboží prodáš, musíš zaplatit '25%' daň."_k));
        radek_infa(r, 13, r.hra.tisk3);
    } else {
        i32 h = r.hra.zbozi(k);
        // The product is formed as a double because stock times price can exceed i32; cele then
        // makes it whole.
        const i32 zisk1 = cele(static_cast<double>(h) * P);
        const i32 dan1 = cele(dan_z(static_cast<double>(h) * P));
        // The blanks at the end of the format wipe what a longer line left behind, since
        // radek_infa does not pad the Czech text.
        std::snprintf(r.hra.tisk, sizeof r.hra.tisk,
                      r.preloz("okno:45", "Máš %ld %s, prodejem získáš %8ld$.   "_k),
                      static_cast<long>(h), slovo_info(r, h), static_cast<long>(zisk1));
        radek_infa(r, 12, r.hra.tisk);
        std::snprintf(r.hra.tisk3, sizeof r.hra.tisk3,
                      r.preloz("okno:45", "Po zdanění zisku dostaneš %8ld$.    "_k),
                      static_cast<long>(omez(std::int64_t{zisk1} - dan1)));
        radek_infa(r, 13, r.hra.tisk3);
    }
    r.init(barvy::podklad);
}

// Needs hra.prodej and tok.akt_zbozi to be set. Nothing is booked until the question at the end is
// answered with yes.
void vlastni_nakup(Relace &r) {
    const int k = r.tok.akt_zbozi;
    const i32 P = r.hra.bedny_mesto[k][1];
    init_hlavni_okno(r);
    const char *vyzva;
    if (r.hra.prodej == 0)
        vyzva = lode(r) ? r.preloz("okno lode:45", "Kolik chceš koupit beden? [    ]"_k)
                        : r.preloz("okno:45", "Kolik chceš koupit beden? [    ]"_k);
    else
        vyzva = lode(r) ? r.preloz("okno lode:45", "Kolik chceš prodat beden? [    ]"_k)
                        : r.preloz("okno:45", "Kolik chceš prodat beden? [    ]"_k);
    r.barva_textxy(1, 14, vyzva, barvy::okno);
    // The input field is located in the finished prompt, because its brackets stand in another
    // column when the language changes.
    const MistoPole pole = misto_pole(vyzva, 14);
    // The 4 matches the blanks between the brackets. The check is handed over as a callback, so
    // vloz_castku can test an amount while the dialog is still open.
    const i32 n = vloz_castku(r, 4, pole.x, pole.y, [&r](i32 m) { return over_mnozstvi(r, m); });

    const char *slovo = test(r.jazyk, n, lode(r));
    // Multiplied in 64 bits: 9999 crates at 300000$ would make 2999700000, more than i32 can hold.
    const std::int64_t cena = std::int64_t{n} * P;
    if (r.hra.prodej == 0) {
        std::snprintf(r.hra.tisk, sizeof r.hra.tisk,
                      r.preloz("okno:45", "Chystáš se koupit %ld %s za %ld$"_k), static_cast<long>(n),
                      slovo, static_cast<long>(omez(cena)));
    } else {
        // Profit and tax go through the same cele and dan_z as in info_nakup, so the offer agrees
        // with the info lines for the same amount.
        const i32 zisk1 = cele(static_cast<double>(cena));
        const i32 dan1 = cele(dan_z(static_cast<double>(cena)));
        std::snprintf(r.hra.tisk, sizeof r.hra.tisk,
                      r.preloz("okno:45", "%ld %s za %ld$, po zdanění %ld$"_k), static_cast<long>(n),
                      slovo, static_cast<long>(zisk1),
                      static_cast<long>(omez(std::int64_t{zisk1} - dan1)));
    }
    init_hlavni_okno(r);
    r.barva_textxy(1, 15, r.hra.tisk, barvy::okno);
    r.barva_textxy(1, 16, r.preloz("okno:45", "Chceš uskutečnit transakci?"_k), barvy::okno);
    if (vyber_ano_ne(r))
        koupeni(r, n);
}

Zauctovani koupeni(Relace &r, i32 cislo) {
    // Books first and redraws the status afterwards, so the panel shows the new state. The result
    // of the booking is passed on unchanged; vlastni_nakup does not use it.
    const Zauctovani z = zauctuj_obchod(r.hra, {r.hra.prodej, r.tok.akt_zbozi}, cislo);
    tisk_aktualni_stav(r);
    return z;
}
