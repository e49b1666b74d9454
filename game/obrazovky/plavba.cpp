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

bool je_aktualni_mesto(int radek) {
    return stejne_bez_velikosti(text(hra.nazvy_mest[radek]), text(hra.mesto));
}

// A row with no name (a short town list) is no destination.
bool lze_odjet_do(int radek) {
    return hra.nazvy_mest[radek][0] != 0 && !je_aktualni_mesto(radek);
}

// The draw of five different destinations ends only when rows 1..19 hold five named towns
// other than the current one; a missing or short town list may not.
bool lze_vybrat_cile() {
    int vhodnych = 0;
    for (int r = 1; r <= 19; ++r)
        if (lze_odjet_do(r))
            ++vhodnych;
    return vhodnych >= 5;
}

// Slot i also avoids the previous departure's towns still held in the slots after it.
void vyber_cile() {
    for (int i = 0; i < 5; ++i) {
        bool stejne, porovnani;
        do {
            hra.pet_mest[i] = nahodne_mezi(1, 19);
            stejne = false;
            for (int j = 0; j < 5; ++j)
                if (j != i && hra.pet_mest[j] == hra.pet_mest[i])
                    stejne = true;
            porovnani = !lze_odjet_do(hra.pet_mest[i]);
        } while (stejne || porovnani);
    }
}

void popisky_cilu() {
    for (int r = 0; r < 5; ++r) {
        const char *nazev = hra.nazvy_mest[hra.pet_mest[r]];
        int delka = static_cast<int>(strnlen(nazev, sizeof hra.nazvy_mest[0]));
        std::snprintf(hra.menu_odjezd[r].text, sizeof hra.menu_odjezd[r].text, "%d) %.*s", r + 1,
                      delka, nazev);
        hra.menu_odjezd[r].klavesa[0] = static_cast<char>('1' + r);
        hra.menu_odjezd[r].klavesa[1] = 0;
    }
    DynamickyRadek &zustat = hra.menu_odjezd[5];
    const PrelozenyRadek p = preloz_radek("menu odjezd:29", "Zatím nechci nikam jet ..."_k, "Z");
    std::snprintf(zustat.text, sizeof zustat.text, "%s", p.text);
    std::snprintf(zustat.klavesa, sizeof zustat.klavesa, "%s", p.klavesa);
    zustat.x_pismeno = p.x_pismeno;
}

void radek_vypisu(int y, const char *format, std::int64_t a) {
    std::snprintf(hra.tisk, sizeof hra.tisk, format, static_cast<long>(a));
    barva_textxy(1, y, hra.tisk, barvy::okno);
}

void radek_vypisu(int y, const char *format, std::int64_t a, std::int64_t b) {
    std::snprintf(hra.tisk, sizeof hra.tisk, format, static_cast<long>(a), static_cast<long>(b));
    barva_textxy(1, y, hra.tisk, barvy::okno);
}

void obrazovka_nahody() {
    init_hlavni_okno();
    clrscr();
    barva_centr_text(sirka_okna, 3, preloz("okno:45", "NAHODA:"), barvy::okno);
}

void konec_nahody() {
    oznam(preloz("hlaska:80", "Pro pokračování stiskni klávesu SPACE!"_k));
}

void ztrata_nakladu(int delitel, int nasobek) {
    for (int k = konzervy; k < lod; ++k)
        hra.zbozi(k) -= nasobek * (hra.zbozi(k) / delitel);
}

void pirati() {
    i32 sila = nahodne_mezi(10, 24);
    obrazovka_nahody();
    if (hra.pocet_zbrani() > sila) {
        hra.pocet_lodi() = omez(std::int64_t{hra.pocet_lodi()} + 1);
        i32 poklad = nahodne_mezi(5000, 24999);
        hra.hotovost() = omez(std::int64_t{hra.hotovost()} + poklad);
        barva_textxy(1, 5,
                     // Two rows: the text wraps at the window's edge.
                     preloz("okno:90", "Přepadli Tě piráti, ale Ty máš více zbraní   a ubránil "
                                       "ses. Navíc jsi získal jejich loď"_k),
                     barvy::okno);
        radek_vypisu(7, preloz("okno:45", "a poklad, ve kterém je celkem %ld$."_k), poklad);
    } else {
        // With no cash at all there is nothing to draw from, and nothing is taken.
        i32 ukradeno = 0;
        if (hra.hotovost() > 0)
            ukradeno = 1 + nahodne(hra.hotovost());
        else if (hra.hotovost() < 0)
            ukradeno = omez(1 + std::int64_t{nahodne(omez(-std::int64_t{hra.hotovost()}))});
        hra.hotovost() = omez(std::int64_t{hra.hotovost()} - ukradeno);
        ztrata_nakladu(3, 2);
        barva_textxy(1, 5, preloz("okno:45", "Přepadli Tě piráti. Máš málo zbraní a prohrál"_k),
                     barvy::okno);
        barva_textxy(1, 6, preloz("okno:45", "jsi bitvu! Měl jsi však štěstí a stačil jsi"_k),
                     barvy::okno);
        barva_textxy(1, 7, preloz("okno:45", "utéct i se svou lodí. Piráti Ti ukradli"_k),
                     barvy::okno);
        barva_textxy(1, 8, preloz("okno:45", "dvě třetiny nákladu a ještě"_k), barvy::okno);
        radek_vypisu(9, preloz("okno:45", "Ti ukradli %ld$."), ukradeno);
    }
    konec_nahody();
}

void nalezene_penize() {
    bool vrak = nahodne_mezi(1, 10) > 5;
    i32 castka = nahodne_mezi(1, 10000);
    hra.hotovost() = omez(std::int64_t{hra.hotovost()} + castka);
    obrazovka_nahody();
    if (vrak) {
        barva_textxy(1, 5, preloz("okno:45", "Objevil jsi ztroskotanou loď."_k), barvy::okno);
        radek_vypisu(6, preloz("okno:45", "Našel jsi v ní %ld$."_k), castka);
    } else {
        radek_vypisu(5,
                     preloz("okno:90", "Během plavby jsi narazil na trosečníka, dal  Ti vše co "
                                       "měl, dal Ti %ld$."_k),
                     castka);
    }
    konec_nahody();
}

void bourka() {
    const i32 los = nahodne_mezi(1, 10);
    obrazovka_nahody();
    if (los > 5) {
        hra.tisk2[0] = 0; // no bank line when the cash pays the repair alone
        const char *banka = preloz("okno:45", "Z banky si musíš vybrat %ld$."_k);
        if (std::int64_t{hra.hotovost()} + hra.konto() > 1000) {
            hra.oprava = 1000;
            if (hra.hotovost() > 1000) {
                hra.hotovost() -= 1000;
            } else {
                std::int64_t w = 1000 - std::int64_t{hra.hotovost()};
                hra.konto() = omez(hra.konto() - w);
                hra.hotovost() = 0;
                std::snprintf(hra.tisk2, sizeof hra.tisk2, banka, static_cast<long>(w));
            }
        } else {
            hra.oprava = omez(std::int64_t{hra.hotovost()} + hra.konto());
            std::snprintf(hra.tisk2, sizeof hra.tisk2, banka, static_cast<long>(hra.konto()));
            hra.hotovost() = 0;
            hra.konto() = 0;
        }
        barva_textxy(1, 5, preloz("okno:45", "Zastihla Tě silná bouřka, musíš opravit loď."_k),
                     barvy::okno);
        radek_vypisu(6, preloz("okno:45", "Stojí Tě to %ld$."_k), hra.oprava);
        if (hra.tisk2[0])
            barva_textxy(1, 7, hra.tisk2, barvy::okno);
    } else {
        ztrata_nakladu(2, 1);
        barva_textxy(
            1, 5,
            preloz("okno:90",
                   "Zastihla Tě silná bouřka, abys přežil, musíš vyhodit polovinu nákladu."_k),
            barvy::okno);
    }
    konec_nahody();
}

void plavba(int r) {
    odpocet();
    getch(); // the key that closed the statement
    nahoda();
    hra.pocet_plaveb = omez(std::int64_t{hra.pocet_plaveb} + 1);
    nove_hodnoty();
    tok.vracim_se = 0;
    hra.aktualni_mesto = r;
    hra.nakup_prodej = popular();
    tok.popik = 0;
}

} // namespace

Obrazovka odjezd() {
    std::memcpy(hra.mesto1, hra.mesto, sizeof hra.mesto1);
    tok.zadna_zmena = 0;
    if (!lze_vybrat_cile()) {
        oznam(preloz("hlaska:80",
                     "Odtud nelze nikam odjet: seznam měst je neúplný. Stiskni klávesu SPACE!"_k));
        return zpet_do_mesta();
    }
    vyber_cile();
    popisky_cilu();
    VolbyMenu v;
    v.umisteni = Umisteni::sloupec_15;
    v.varianta = Varianta::velka;
    int r = vyber_z_menu(hra.menu_odjezd.data(), 6, preloz("okno:45", "KAM MUZES ODJET:"), v);
    if (r == 5)
        return zpet_do_mesta();
    if (testik() == 1)
        return zpet_do_mesta();
    plavba(r);
    return Obrazovka::game;
}

int popular() {
    return nahodne_mezi(1, 100) <= hra.popularita ? 1 : 0;
}

int testik() {
    spocti_naklady();
    if (std::int64_t{hra.hotovost()} - hra.naklady_na_plavbu >= 0)
        return 0;
    std::snprintf(hra.tisk, sizeof hra.tisk,
                  preloz("hlaska:80", "Bohužel nemáš dostatek peněz na cestu! Chybí Ti %ld$."_k),
                  static_cast<long>(std::int64_t{hra.naklady_na_plavbu} - hra.hotovost()));
    oznam(hra.tisk);
    return 1;
}

void odpocet() {
    zuctuj_mesic();

    init_hlavni_okno();
    clrscr();
    barva_centr_text(sirka_okna, 3, preloz("okno:45", "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:"_k),
                     barvy::okno);
    // Never negative: at least one ship, and crates are counted as held.
    const auto lodi = static_cast<unsigned long>(hra.pocet_lodi());
    const auto beden = static_cast<unsigned long>(hra.pocet_beden());
    radek_vypisu(5, preloz_pocet("okno:45", "Vydej za %ld lod: %ld$", lodi), hra.pocet_lodi(),
                 hra.naklady_za_lod);
    radek_vypisu(6, preloz_pocet("okno:45", "Vydej za %ld beden: %ld$", beden), hra.pocet_beden(),
                 hra.naklady_za_bedny);
    radek_vypisu(7, preloz("okno:45", "Mestska dan z aktiv: %ld$"), hra.mestska_dan1);
    radek_vypisu(8, preloz("okno:45", "Celkove naklady(prijem-vydej): %ld$"),
                 hra.naklady_na_plavbu);
    radek_vypisu(10, preloz("okno:45", "Urok 5 procent lichvarovi z dluhu: %ld$"),
                 hra.vydej_lichvarovi);
    radek_vypisu(11, preloz("okno:45", "Urok 1 procento z bankovniho konta: %ld$"),
                 hra.prijem_z_banky);
    oznam(preloz("hlaska:80", "Jakmile si prectes info, zmackni klavesu SPACE!"));
    tisk_aktualni_stav();
}

int nahoda() {
    // All three draws are made even after an event, which only stops the later ones.
    bool udalost = false;
    if (nahodne_mezi(1, 10) == 3)
        pirati(), udalost = true;
    if (nahodne_mezi(1, 10) == 2 && !udalost)
        nalezene_penize(), udalost = true;
    if (nahodne_mezi(1, 10) == 6 && !udalost)
        bourka(), udalost = true;
    std::strcpy(hra.tisk2, " ");
    return udalost ? 1 : 0;
}
