/*
 * Runs a voyage from the choice of a destination to the arrival. odjezd offers five towns and
 * checks the cash; only then does plavba book the month, stage a possible event at sea, draw new
 * values and decide whether the new town buys. The steps share r.hra: the accounts leave their
 * results there for the statement, and tisk and tisk2 are common text buffers. The voyage counter
 * pocet_plaveb keys the dice, so the place where it advances decides which month a draw belongs
 * to. Screens end with their key still queued, and the caller decides whether to read it.
 */
#include "plavba.h"

#include <cstdio>
#include <cstring>

#include "barvy.h"
#include "ceny.h"
#include "formaty.h"
#include "okna.h"
#include "preklad.h"
#include "ucty.h"
#include "vyber.h"

namespace {

// The current town is kept as a name, not as a row number, so rows are compared by text; a
// difference in case alone still means the same town.
bool je_aktualni_mesto(Relace &r, int radek) {
    return stejne_bez_velikosti(text(r.hra.nazvy_mest[radek]), text(r.hra.mesto));
}

// A row with no name (a short town list) is no destination.
bool lze_odjet_do(Relace &r, int radek) {
    return r.hra.nazvy_mest[radek][0] != 0 && !je_aktualni_mesto(r, radek);
}

// The draw of five different destinations ends only when rows 1..19 hold five named towns
// other than the current one; a missing or short town list may not.
bool lze_vybrat_cile(Relace &r) {
    int vhodnych = 0;
    for (int i = 1; i <= 19; ++i)
        if (lze_odjet_do(r, i))
            ++vhodnych;
    // Five is just enough. A slot must differ from the four others, so with five suitable rows at
    // least one remains to be drawn; with four, the loop in vyber_cile could not end.
    return vhodnych >= 5;
}

// Slot i also avoids the previous departure's towns still held in the slots after it.
// Dice keyed by the month start the month's destinations afresh, with no earlier towns in
// the slots, so the departure offers the same five however often it is opened.
void vyber_cile(Relace &r) {
    // Row 0 is outside the draw of 1 to 19, so a cleared slot cannot reject a candidate.
    if (r.nahoda->zacni(Tah::cile, r.hra.pocet_plaveb))
        r.hra.pet_mest.fill(0);
    for (int i = 0; i < 5; ++i) {
        bool stejne, porovnani;
        // A slot is drawn again until it differs from the other four and can be travelled to. If
        // slot 0 holds 7 and slot 1 draws 7, stejne becomes true and slot 1 tries again. odjezd
        // must have called lze_vybrat_cile first.
        do {
            r.hra.pet_mest[i] = r.nahodne_mezi(1, 19);
            stejne = false;
            for (int j = 0; j < 5; ++j)
                if (j != i && r.hra.pet_mest[j] == r.hra.pet_mest[i])
                    stejne = true;
            porovnani = !lze_odjet_do(r, r.hra.pet_mest[i]);
        } while (stejne || porovnani);
    }
}

void popisky_cilu(Relace &r) {
    for (int i = 0; i < 5; ++i) {
        const char *nazev = r.hra.nazvy_mest[r.hra.pet_mest[i]];
        // The length is limited to the size of the name field, so a name that fills it without a
        // closing zero is not read past its end.
        int delka = static_cast<int>(strnlen(nazev, sizeof r.hra.nazvy_mest[0]));
        std::snprintf(r.hra.menu_odjezd[i].text, sizeof r.hra.menu_odjezd[i].text, "%d) %.*s",
                      i + 1, delka, nazev);
        // The key matches the number printed in the row: slot 0 answers to 1, slot 4 to 5.
        r.hra.menu_odjezd[i].klavesa[0] = static_cast<char>('1' + i);
        r.hra.menu_odjezd[i].klavesa[1] = 0;
    }
    // Text, key and x_pismeno are taken from the same translated row, because the key and its
    // place in the text change with the language.
    DynamickyRadek &zustat = r.hra.menu_odjezd[5];
    const PrelozenyRadek p = r.preloz_radek("menu odjezd:29", "Zatím nechci nikam jet ..."_k, "Z");
    std::snprintf(zustat.text, sizeof zustat.text, "%s", p.text);
    std::snprintf(zustat.klavesa, sizeof zustat.klavesa, "%s", p.klavesa);
    zustat.x_pismeno = p.x_pismeno;
}

// Overwrites the shared buffer hra.tisk. The translated format must keep exactly one %ld, and the
// cast gives it the long it expects.
void radek_vypisu(Relace &r, int y, const char *format, std::int64_t a) {
    std::snprintf(r.hra.tisk, sizeof r.hra.tisk, format, static_cast<long>(a));
    r.barva_textxy(1, y, r.hra.tisk, barvy::okno);
}

// Here the translation must keep both %ld and their order, as a fills the first and b the second.
void radek_vypisu(Relace &r, int y, const char *format, std::int64_t a, std::int64_t b) {
    std::snprintf(r.hra.tisk, sizeof r.hra.tisk, format, static_cast<long>(a), static_cast<long>(b));
    r.barva_textxy(1, y, r.hra.tisk, barvy::okno);
}

void obrazovka_nahody(Relace &r) {
    init_hlavni_okno(r);
    r.clrscr();
    r.barva_centr_text(sirka_okna, 3, r.preloz("okno:45", "NAHODA:"), barvy::okno);
}

void konec_nahody(Relace &r) {
    oznam(r, r.preloz("hlaska:80", "Pro pokračování stiskni klávesu SPACE!"_k));
}

// The division comes first and drops the remainder in the player's favour. Pirates take 2 * (10 /
// 3) = 6 of 10 crates and leave 4; a storm takes 7 / 2 = 3 of 7. The loop stops before lod, so
// ships are not lost here.
void ztrata_nakladu(Relace &r, int delitel, int nasobek) {
    for (int k = konzervy; k < lod; ++k)
        r.hra.zbozi(k) -= nasobek * (r.hra.zbozi(k) / delitel);
}

void pirati(Relace &r) {
    i32 sila = r.nahodne_mezi(10, 24);
    obrazovka_nahody(r);
    // The weapons must exceed the draw: 10 or fewer lose in any case, 25 or more win in any case,
    // and 24 still lose against a draw of 24.
    if (r.hra.pocet_zbrani() > sila) {
        // The sum is made in 64 bits, so it cannot overflow before omez brings it back to i32.
        r.hra.pocet_lodi() = omez(std::int64_t{r.hra.pocet_lodi()} + 1);
        i32 poklad = r.nahodne_mezi(5000, 24999);
        r.hra.hotovost() = omez(std::int64_t{r.hra.hotovost()} + poklad);
        r.barva_textxy(1, 5,
                     // Two rows: the text wraps at the window's edge.
                     r.preloz("okno:90", "Přepadli Tě piráti, ale Ty máš více zbraní   a ubránil "
                                       "ses. Navíc jsi získal jejich loď"_k),
                     barvy::okno);
        radek_vypisu(r, 7, r.preloz("okno:45", "a poklad, ve kterém je celkem %ld$."_k), poklad);
    } else {
        // With no cash at all there is nothing to draw from, and nothing is taken.
        i32 ukradeno = 0;
        // The size of the cash bounds the draw, even below zero: at -500 the bound is 500 and the
        // theft deepens the debt. The sign is turned in 64 bits because the lowest i32 has no
        // positive counterpart.
        if (r.hra.hotovost() > 0)
            ukradeno = 1 + r.nahodne(r.hra.hotovost());
        else if (r.hra.hotovost() < 0)
            ukradeno = omez(1 + std::int64_t{r.nahodne(omez(-std::int64_t{r.hra.hotovost()}))});
        r.hra.hotovost() = omez(std::int64_t{r.hra.hotovost()} - ukradeno);
        ztrata_nakladu(r, 3, 2);
        r.barva_textxy(1, 5, r.preloz("okno:45", "Přepadli Tě piráti. Máš málo zbraní a prohrál"_k),
                     barvy::okno);
        r.barva_textxy(1, 6, r.preloz("okno:45", "jsi bitvu! Měl jsi však štěstí a stačil jsi"_k),
                     barvy::okno);
        r.barva_textxy(1, 7, r.preloz("okno:45", "utéct i se svou lodí. Piráti Ti ukradli"_k),
                     barvy::okno);
        r.barva_textxy(1, 8, r.preloz("okno:45", "dvě třetiny nákladu a ještě"_k), barvy::okno);
        radek_vypisu(r, 9, r.preloz("okno:45", "Ti ukradli %ld$."), ukradeno);
    }
    konec_nahody(r);
}

void nalezene_penize(Relace &r) {
    // The first draw picks only the story, 6 to 10 being the wreck; the amount has the same range
    // either way. Swapping the two draws would change what the same dice give.
    bool vrak = r.nahodne_mezi(1, 10) > 5;
    i32 castka = r.nahodne_mezi(1, 10000);
    r.hra.hotovost() = omez(std::int64_t{r.hra.hotovost()} + castka);
    obrazovka_nahody(r);
    if (vrak) {
        r.barva_textxy(1, 5, r.preloz("okno:45", "Objevil jsi ztroskotanou loď."_k), barvy::okno);
        radek_vypisu(r, 6, r.preloz("okno:45", "Našel jsi v ní %ld$."_k), castka);
    } else {
        radek_vypisu(r, 5,
                     r.preloz("okno:90", "Během plavby jsi narazil na trosečníka, dal  Ti vše co "
                                       "měl, dal Ti %ld$."_k),
                     castka);
    }
    konec_nahody(r);
}

void bourka(Relace &r) {
    const i32 los = r.nahodne_mezi(1, 10);
    obrazovka_nahody(r);
    if (los > 5) {
        r.hra.tisk2[0] = 0; // no bank line when the cash pays the repair alone
        const char *banka = r.preloz("okno:45", "Z banky si musíš vybrat %ld$."_k);
        // Cash pays first and the account covers the rest. With 600 in cash and 700 in the bank, w
        // is 400: the account falls to 300 and the cash to 0. Negative cash raises w, so at -200
        // the bank gives 1200.
        if (std::int64_t{r.hra.hotovost()} + r.hra.konto() > 1000) {
            r.hra.oprava = 1000;
            if (r.hra.hotovost() > 1000) {
                r.hra.hotovost() -= 1000;
            } else {
                std::int64_t w = 1000 - std::int64_t{r.hra.hotovost()};
                r.hra.konto() = omez(r.hra.konto() - w);
                r.hra.hotovost() = 0;
                std::snprintf(r.hra.tisk2, sizeof r.hra.tisk2, banka, static_cast<long>(w));
            }
        } else {
            // Everything there is goes: 300 in cash and 200 in the bank make a repair of 500. The
            // bank line has to be formatted before konto is cleared, or it would report 0.
            r.hra.oprava = omez(std::int64_t{r.hra.hotovost()} + r.hra.konto());
            std::snprintf(r.hra.tisk2, sizeof r.hra.tisk2, banka, static_cast<long>(r.hra.konto()));
            r.hra.hotovost() = 0;
            r.hra.konto() = 0;
        }
        r.barva_textxy(1, 5, r.preloz("okno:45", "Zastihla Tě silná bouřka, musíš opravit loď."_k),
                     barvy::okno);
        radek_vypisu(r, 6, r.preloz("okno:45", "Stojí Tě to %ld$."_k), r.hra.oprava);
        if (r.hra.tisk2[0])
            r.barva_textxy(1, 7, r.hra.tisk2, barvy::okno);
    } else {
        ztrata_nakladu(r, 2, 1);
        r.barva_textxy(
            1, 5,
            r.preloz("okno:90",
                   "Zastihla Tě silná bouřka, abys přežil, musíš vyhodit polovinu nákladu."_k),
            barvy::okno);
    }
    konec_nahody(r);
}

// The order matters: nahoda draws with the counter of the month being closed, popular with that of
// the new one. cil is a slot of pet_mest, 0 to 4, not a row of nazvy_mest.
void plavba(Relace &r, int cil) {
    odpocet(r);
    r.getch(); // the key that closed the statement
    nahoda(r);
    r.hra.pocet_plaveb = omez(std::int64_t{r.hra.pocet_plaveb} + 1);
    ++r.plaveb; // the month ends: a record takes it before the next key
    nove_hodnoty(r.hra, *r.nahoda);
    r.hra.aktualni_mesto = cil;
    r.hra.nakup_prodej = popular(r);
}

} // namespace

Prechod odjezd(Relace &r) {
    // Copies as many bytes as mesto1 holds, so mesto must be at least that large.
    std::memcpy(r.hra.mesto1, r.hra.mesto, sizeof r.hra.mesto1);
    // This has to come before vyber_cile, whose loop relies on it to end.
    if (!lze_vybrat_cile(r)) {
        oznam(r, r.preloz("hlaska:80",
                     "Odtud nelze nikam odjet: seznam měst je neúplný. Stiskni klávesu SPACE!"_k));
        return zpet_do_mesta();
    }
    vyber_cile(r);
    popisky_cilu(r);
    VolbyMenu v;
    v.umisteni = Umisteni::sloupec_15;
    v.varianta = Varianta::velka;
    int volba = vyber_z_menu(r, r.hra.menu_odjezd.data(), 6, r.preloz("okno:45", "KAM MUZES ODJET:"), v);
    if (volba == 5)
        return zpet_do_mesta();
    // The last way back: nothing has been booked yet, and once plavba starts the month is spent.
    if (testik(r) == 1)
        return zpet_do_mesta();
    plavba(r, volba);
    return {Obrazovka::game, Prichod::po_plavbe};
}

// A draw of 1 to 100 up to popularita succeeds: 30 gives 30 chances in 100, 0 none, 100 certainty.
// Restarting the dice by month keeps the answer from depending on draws made earlier.
int popular(Relace &r) {
    r.nahoda->zacni(Tah::popularita, r.hra.pocet_plaveb);
    return r.nahodne_mezi(1, 100) <= r.hra.popularita ? 1 : 0;
}

int testik(Relace &r) {
    // Fills naklady_na_plavbu, which the comparison and the message below read. Cash equal to the
    // costs is enough; 800 against 1000 reports 200 missing.
    spocti_naklady(r.hra);
    if (std::int64_t{r.hra.hotovost()} - r.hra.naklady_na_plavbu >= 0)
        return 0;
    std::snprintf(r.hra.tisk, sizeof r.hra.tisk,
                  r.preloz("hlaska:80", "Bohužel nemáš dostatek peněz na cestu! Chybí Ti %ld$."_k),
                  static_cast<long>(std::int64_t{r.hra.naklady_na_plavbu} - r.hra.hotovost()));
    oznam(r, r.hra.tisk);
    return 1;
}

void odpocet(Relace &r) {
    // The month is booked before anything is drawn, so the statement prints results from r.hra and
    // calculates nothing itself.
    zuctuj_mesic(r.hra);

    init_hlavni_okno(r);
    r.clrscr();
    r.barva_centr_text(sirka_okna, 3, r.preloz("okno:45", "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:"_k),
                     barvy::okno);
    // Never negative: at least one ship, and crates are counted as held.
    const auto lodi = static_cast<unsigned long>(r.hra.pocet_lodi());
    const auto beden = static_cast<unsigned long>(r.hra.pocet_beden());
    radek_vypisu(r, 5, r.preloz_pocet("okno:45", "Vydej za %ld lod: %ld$", lodi), r.hra.pocet_lodi(),
                 r.hra.naklady_za_lod);
    radek_vypisu(r, 6, r.preloz_pocet("okno:45", "Vydej za %ld beden: %ld$", beden),
                 r.hra.pocet_beden(), r.hra.naklady_za_bedny);
    radek_vypisu(r, 7, r.preloz("okno:45", "Mestska dan z aktiv: %ld$"), r.hra.mestska_dan1);
    radek_vypisu(r, 8, r.preloz("okno:45", "Celkove naklady(prijem-vydej): %ld$"),
                 r.hra.naklady_na_plavbu);
    radek_vypisu(r, 10, r.preloz("okno:45", "Urok 5 procent lichvarovi z dluhu: %ld$"),
                 r.hra.vydej_lichvarovi);
    radek_vypisu(r, 11, r.preloz("okno:45", "Urok 1 procento z bankovniho konta: %ld$"),
                 r.hra.prijem_z_banky);
    oznam(r, r.preloz("hlaska:80", "Jakmile si prectes info, zmackni klavesu SPACE!"));
    tisk_aktualni_stav(r);
}

int nahoda(Relace &r) {
    // All three draws are made even after an event, which only stops the later ones.
    bool udalost = false;
    // Pirates go first, then found money, then the storm, each on one value in ten. With even
    // draws that makes 10, 9 and 8.1 voyages in a hundred, so about 27 have an event.
    r.nahoda->zacni(Tah::udalost, r.hra.pocet_plaveb);
    if (r.nahodne_mezi(1, 10) == 3)
        pirati(r), udalost = true;
    if (r.nahodne_mezi(1, 10) == 2 && !udalost)
        nalezene_penize(r), udalost = true;
    if (r.nahodne_mezi(1, 10) == 6 && !udalost)
        bourka(r), udalost = true;
    // bourka may have left its bank line in the shared tisk2; a single blank replaces it.
    std::strcpy(r.hra.tisk2, " ");
    return udalost ? 1 : 0;
}
