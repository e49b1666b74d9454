#include "finance.h"

#include <algorithm>
#include <cstdio>

#include "barvy.h"
#include "ceny.h"
#include "mesta.h"
#include "okna.h"
#include "preklad.h"
#include "vstup.h"
#include "vyber.h"

namespace {

const MenuRadek menu_3[3] = {
    {k_prekladu("menu banka:45", "Uložit na běžný účet .........."_k), "U"},
    {k_prekladu("menu banka:45", "Vybrat z běžného účtu ........."_k), "V"},
    {k_prekladu("menu banka:45", "Zatím nic nepotřebuji ........."_k), "Z"},
};

const MenuRadek menu_4[3] = {
    {k_prekladu("menu lichvar:45", "1) Půjčit si od lichváře ......"_k), "1"},
    {k_prekladu("menu lichvar:45", "2) Vrátit peníze lichvářovi ..."_k), "2"},
    {k_prekladu("menu lichvar:45", "Zatím nic nepotřebuji ........."_k), "Z"},
};

void smaz_hlasku(Relace &r) {
    r.smaz_znak(1, 24, r.my.smaz_text);
}

// One number formatted into a line of its own.
Radek formatuj(const char *format, std::int64_t hodnota) {
    Radek r;
    std::snprintf(r.text, sizeof r.text, format, static_cast<long>(omez(hodnota)));
    return r;
}

Radek zprava(const char *text) {
    Radek r;
    std::snprintf(r.text, sizeof r.text, "%s", text);
    return r;
}

// The amount field of every finance dialog: its check's refusal is shown and rung.
i32 precti_castku(Relace &r, int delka, int x, int y, Radek (*odmitnuti)(Relace &, i32)) {
    return vloz_castku(r, delka, x, y, [&r, odmitnuti](i32 n) {
        const Radek proc = odmitnuti(r, n);
        return !proc || odmitni(r, proc.text);
    });
}

// Rows 15 and 16 of the main window, then Ano/Ne.
bool potvrd(Relace &r, const char *shrnuti, const char *otazka) {
    init_hlavni_okno(r);
    r.barva_textxy(1, 15, shrnuti, barvy::okno);
    r.barva_textxy(1, 16, otazka, barvy::okno);
    return vyber_ano_ne(r);
}

// An amount dialog of the bank or the loan shark: the question on row 14 with its field in
// its brackets (row 20 of the screen), the checks, the summary and Ano/Ne; then the account (or the
// debt) and the cash change by the amount, each in its direction, held at the 32-bit limit rather
// than wrapped (only a fortune near 2^31 gets there).
struct DialogCastky {
    const char *otazka;  // in the main window, with the field in brackets
    const char *shrnuti; // its format, of the amount
    Radek (*odmitnuti)(Relace &, i32);
    int slot;                // slot_konto or slot_dluh
    int k_uctu, k_hotovosti; // +1 the amount is added, -1 taken away
};

const DialogCastky dialogy_banky[2] = {
    {k_prekladu("okno:45", "Kolik si chceš uložit peněz? [       ]"_k),
     k_prekladu("okno:45", "Chystáš si uložit %ld$ 'na 1%%' úrok."_k), odmitnuti_banky, slot_konto,
     +1, -1},
    {k_prekladu("okno:45", "Kolik si chceš vyzvednout peněz? [       ]"_k),
     k_prekladu("okno:45", "Chystáš si vybrat %ld$."_k), odmitnuti_banky, slot_konto, -1, +1},
};
const DialogCastky dialogy_lichvare[2] = {
    {k_prekladu("okno:45", "Kolik si chceš půjčit peněz na rok? [       ]"_k),
     k_prekladu("okno:45", "Chystáš si půjčit %ld$ 'na 60%%' úrok."_k), odmitnuti_lichvare,
     slot_dluh, +1, +1},
    {k_prekladu("okno:45", "Kolik chceš vrátit peněz? [       ]"_k),
     k_prekladu("okno:45", "Chystáš se vrátit %ld$."_k), odmitnuti_lichvare, slot_dluh, -1, -1},
};

void dialog_castky(Relace &r, const DialogCastky &d) {
    init_hlavni_okno(r);
    const char *otazka = r.preloz("okno:45", d.otazka);
    r.barva_textxy(1, 14, otazka, barvy::okno);
    const MistoPole pole = misto_pole(otazka, 14);
    const i32 cislo = precti_castku(r, 7, pole.x, pole.y, d.odmitnuti);
    if (!potvrd(r, formatuj(r.preloz("okno:45", d.shrnuti), cislo).text,
                r.preloz("okno:45", "Chceš uskutečnit transakci?"_k)))
        return;
    i32 &ucet = r.hra.stav[static_cast<std::size_t>(d.slot)];
    ucet = omez(std::int64_t{ucet} + d.k_uctu * std::int64_t{cislo});
    r.hra.hotovost() = omez(std::int64_t{r.hra.hotovost()} + d.k_hotovosti * std::int64_t{cislo});
}

// The bank and the loan shark: a menu of two amount dialogs (by r.hra.prodej) and a way back
// to the town; each dialog ends back in its menu.
struct PenezniUstav {
    const MenuRadek *menu;
    const char *kontext; // of the menu's rows in the catalogue
    const char *titul;
    void (*po_cekani)(Relace &);
    const DialogCastky *dialogy;
    Obrazovka obrazovka;
    // The refusal of an item before its dialog, or nullptr.
    const char *(*pred_dialogem)(Relace &, int radek);
};

const char *jen_jedna_pujcka(Relace &r, int radek) {
    if (radek == 0 && r.hra.dluh() > 0)
        return r.preloz("hlaska:80", "Lichvář Ti už podruhé nepůjčí, napřed splať dluh!!!"_k);
    return nullptr;
}

const PenezniUstav ustav_banka{
    menu_3,  "menu banka:45", k_prekladu("okno:45", "CO MUZES PODNIKNOUT V BANCE:"),
    nullptr, dialogy_banky,   Obrazovka::banka,
    nullptr};
const PenezniUstav ustav_lichvar{
    menu_4,          "menu lichvar:45", k_prekladu("okno:45", "CO MUŽEŠ PODNIKNOUT U LICHVÁŘE:"_k),
    smaz_hlasku,     dialogy_lichvare,  Obrazovka::lichvar,
    jen_jedna_pujcka};

Prechod penezni_ustav(Relace &r, const PenezniUstav &u) {
    tisk_aktualni_stav(r);
    VolbyMenu v;
    v.kontext = u.kontext;
    v.varianta = Varianta::mala;
    v.po_cekani = u.po_cekani;
    int volba = vyber_z_menu(r, u.menu, 3, r.preloz("okno:45", u.titul), v);
    if (volba == 2)
        return zpet_do_mesta();
    if (const char *ne = u.pred_dialogem ? u.pred_dialogem(r, volba) : nullptr) {
        r.hlaska(ne, barvy::hlaska);
        return u.obrazovka;
    }
    r.hra.prodej = volba;
    dialog_castky(r, u.dialogy[volba]);
    return u.obrazovka;
}

} // namespace

Radek odmitnuti_banky(Relace &r, i32 cislo) {
    if (r.hra.prodej == 0) {
        // 0 passes even with negative cash: it changes nothing and is the way out of the field.
        if (cislo > 0 && cislo > r.hra.hotovost())
            return zprava(
                r.preloz("hlaska:80", "Nemůžeš si uložit víc peněz než máš na hotovosti!"_k));
    } else if (cislo > r.hra.konto()) {
        return zprava(r.preloz("hlaska:80", "Nemůžeš si vybrat víc než máš na kontě!"_k));
    }
    return {};
}

Radek odmitnuti_lichvare(Relace &r, i32 cislo) {
    if (r.hra.prodej == 0) {
        // Negative cash lends nothing, as no cash does: the limit stays at 0, so 0 passes.
        std::int64_t limit = std::max<std::int64_t>(0, 5 * std::int64_t{r.hra.hotovost()});
        if (cislo > limit)
            return formatuj(r.preloz("hlaska:80",
                                   "Nemůžeš si půjčit víc než petinásobek Tvé hotovosti tzn. "
                                   "maximálně: %ld$"_k),
                            limit);
    } else if (cislo > r.hra.dluh()) {
        return zprava(r.preloz("hlaska:80", "Je zbytečné vracet Lichvářovi víc, zkus to znovu!"_k));
    }
    return {};
}

Radek odmitnuti_popularity(Relace &r, i32 cislo) {
    std::int64_t zbyva = std::int64_t{nejvic_popularity} - r.hra.popularita;
    std::int64_t cena = std::int64_t{cislo} * r.hra.bod_popularita;
    if (r.hra.popularita == nejvic_popularity && cislo > 0)
        return zprava(r.preloz("hlaska:80", "Máš maximum bodů!!! Nepotřebuješ si žádné kupovat."_k));
    if (cislo > zbyva)
        return formatuj(r.preloz_pocet("hlaska:80",
                                       "Popularita je maximálně 100, můžeš si koupit %ld bodů."_k,
                                       static_cast<unsigned long>(std::max<std::int64_t>(zbyva, 0))),
                        zbyva);
    // Points that cost nothing pass whatever the cash: with negative cash 0 is the way out.
    if (cena > 0 && cena > r.hra.hotovost())
        return formatuj(r.preloz("hlaska:80", "Nemáš dostatek peněz. Chybí Ti %ld$."_k),
                        cena - r.hra.hotovost());
    return {};
}

i32 cena_bodu(i32 majetek, int koef) {
    return std::max(0, omez(std::int64_t{majetek / 100} * koef));
}

Prechod banka(Relace &r) {
    return penezni_ustav(r, ustav_banka);
}

Prechod lichvar(Relace &r) {
    return penezni_ustav(r, ustav_lichvar);
}

void vbance(Relace &r) {
    dialog_castky(r, dialogy_banky[r.hra.prodej == 0 ? 0 : 1]);
}

void ulichvare(Relace &r) {
    dialog_castky(r, dialogy_lichvare[r.hra.prodej == 0 ? 0 : 1]);
}

Prechod zvyseni_popularity(Relace &r) {
    init_hlavni_okno(r);
    r.clrscr();
    r.barva_centr_text(sirka_okna, 3, r.preloz("okno:45", "ZDE MUZES ZVYSIT SVOJI POPULARITU:"),
                     barvy::okno);
    auto radek = [&r](int y, const char *format, std::int64_t hodnota) {
        r.barva_textxy(1, y, formatuj(format, hodnota).text, barvy::okno);
    };
    const i32 aktiva = omez(std::int64_t{r.hra.hotovost()} + r.hra.konto());
    radek(4, r.preloz("okno:45", "Na hotovosti mas: %26ld$"), r.hra.hotovost());
    radek(5, r.preloz("okno:45", "V bance mas: %31ld$"), r.hra.konto());
    radek(6, r.preloz("okno:45", "Celkem aktiva (hotovost+banka): %12ld$"), aktiva);
    r.hra.pasiva = hodnota_pasiv(r.hra);
    radek(7, r.preloz("okno:45", "Tvoje pasiva (hodnota zbozi): %14ld$"), r.hra.pasiva);
    // The price is taken from the wealth as shown, held within 32 bits.
    const i32 majetek = omez(std::int64_t{r.hra.hotovost()} + r.hra.konto() + r.hra.pasiva);
    radek(8, r.preloz("okno:45", "Cely majetek (aktiva+pasiva): %14ld$"), majetek);
    r.hra.bod_popularita = cena_bodu(majetek, r.hra.koef_popularita);
    radek(9, r.preloz("okno:45", "Jeden bod popularity stoji: %16ld$"), r.hra.bod_popularita);
    const char *otazka = r.preloz("okno:45", "Kolik bodů popularity si chceš koupit? [   ]"_k);
    r.barva_textxy(1, 11, otazka, barvy::okno);

    const MistoPole pole = misto_pole(otazka, 11);
    i32 cislo = precti_castku(r, 3, pole.x, pole.y, odmitnuti_popularity);
    // Within the cash by the check, so the product fits.
    const i32 cena = omez(std::int64_t{cislo} * r.hra.bod_popularita);
    Radek shrnuti;
    std::snprintf(shrnuti.text, sizeof shrnuti.text,
                  r.preloz_pocet("okno:45", "Chystas si koupit %ld bodu za %ld$",
                                 static_cast<unsigned long>(std::max<i32>(cislo, 0))),
                  static_cast<long>(cislo), static_cast<long>(cena));
    if (potvrd(r, shrnuti.text, r.preloz("okno:45", "Chces uskutecnit transakci?"))) {
        r.hra.popularita += cislo;
        r.hra.hotovost() -= cena;
    }
    return {Obrazovka::game, Prichod::po_popularite};
}
