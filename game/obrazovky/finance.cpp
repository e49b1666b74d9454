#include "finance.h"

#include <algorithm>
#include <cstdio>

#include "barvy.h"
#include "ceny.h"
#include "mesta.h"
#include "okna.h"
#include "vyber.h"

namespace {

const MenuRadek menu_3[3] = {
    {"Uložit na běžný účet .........."_k, "U"},
    {"Vybrat z běžného účtu ........."_k, "V"},
    {"Zatím nic nepotřebuji ........."_k, "Z"},
};

const MenuRadek menu_4[3] = {
    {"1) Půjčit si od lichváře ......"_k, "1"},
    {"2) Vrátit peníze lichvářovi ..."_k, "2"},
    {"Zatím nic nepotřebuji ........."_k, "Z"},
};

void smaz_hlasku() {
    smaz_znak(1, 24, my.smaz_text);
}

// Formats one number into hra.tisk.
const char *formatuj(const char *format, std::int64_t hodnota) {
    std::snprintf(hra.tisk, sizeof hra.tisk, format, static_cast<long>(omez(hodnota)));
    return hra.tisk;
}

// The amount field of every finance screen: waits, clears the message line,
// blanks the field and reads until the check lets the amount pass.
template <class Kontrola> i32 precti_castku(int delka, int x, int y, Kontrola odmitnuti) {
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        smaz_hlasku();
        smaz_znak(x, y, delka);
        i32 cislo = vloz_long(delka, "", x, y);
        const char *proc = odmitnuti(cislo);
        if (!proc)
            return cislo;
        hlaska(proc, barvy::hlaska);
        zvonek();
    }
}

// Rows 15 and 16 of the main window, then Ano/Ne.
bool potvrd(const char *shrnuti, const char *otazka) {
    init_hlavni_okno();
    barva_textxy(1, 15, shrnuti, barvy::okno);
    barva_textxy(1, 16, otazka, barvy::okno);
    return vyber_ano_ne();
}

} // namespace

const char *odmitnuti_banky(i32 cislo) {
    if (hra.prodej == 0) {
        // 0 passes even with negative cash: it changes nothing and is the way out of the field.
        if (cislo > 0 && cislo > hra.hotovost())
            return "Nemůžeš si uložit víc peněz než máš na hotovosti!"_k;
    } else if (cislo > hra.konto()) {
        return "Nemůžeš si vybrat víc než máš na kontě!"_k;
    }
    return nullptr;
}

const char *odmitnuti_lichvare(i32 cislo) {
    if (hra.prodej == 0) {
        // Negative cash lends nothing, as no cash does: the limit stays at 0, so 0 passes.
        std::int64_t limit = std::max<std::int64_t>(0, 5 * std::int64_t{hra.hotovost()});
        if (cislo > limit)
            return formatuj(
                "Nemůžeš si půjčit víc než petinásobek Tvé hotovosti tzn. maximálně: %ld$"_k,
                limit);
    } else if (cislo > hra.dluh()) {
        return "Je zbytečné vracet Lichvářovi víc, zkus to znovu!"_k;
    }
    return nullptr;
}

const char *odmitnuti_popularity(i32 cislo) {
    std::int64_t zbyva = std::int64_t{nejvic_popularity} - hra.popularita;
    std::int64_t cena = std::int64_t{cislo} * hra.bod_popularita;
    if (hra.popularita == nejvic_popularity && cislo > 0)
        return "Máš maximum bodů!!! Nepotřebuješ si žádné kupovat."_k;
    if (cislo > zbyva)
        return formatuj("Popularita je maximálně 100, můžeš si koupit %ld bodů."_k, zbyva);
    // Points that cost nothing pass whatever the cash: with negative cash 0 is the way out.
    if (cena > 0 && cena > hra.hotovost())
        return formatuj("Nemáš dostatek peněz. Chybí Ti %ld$."_k, cena - hra.hotovost());
    return nullptr;
}

i32 cena_bodu(i32 majetek, int koef) {
    return std::max(0, omez(std::int64_t{majetek / 100} * koef));
}

Obrazovka banka() {
    tisk_aktualni_stav();
    VolbyMenu v;
    v.varianta = Varianta::mala;
    v.po_klavese = zapamatuj_mesto;
    int r = vyber_z_menu(menu_3, 3, "CO MUZES PODNIKNOUT V BANCE:", v);
    if (r == 2)
        return zpet_do_mesta();
    hra.prodej = r;
    vbance();
    return Obrazovka::banka;
}

void vbance() {
    const bool vklad = hra.prodej == 0;
    init_hlavni_okno();
    barva_textxy(1, 14,
                 vklad ? "Kolik si chceš uložit peněz? [       ]"_k
                       : "Kolik si chceš vyzvednout peněz? [       ]"_k,
                 barvy::okno);
    i32 cislo = precti_castku(7, vklad ? 33 : 37, 20, odmitnuti_banky);
    const char *shrnuti = vklad ? formatuj("Chystáš si uložit %ld$ 'na 1%%' úrok."_k, cislo)
                                : formatuj("Chystáš si vybrat %ld$."_k, cislo);
    if (!potvrd(shrnuti, "Chceš uskutečnit transakci?"_k))
        return;
    // Held at the 32-bit limit rather than wrapped; only a fortune near 2^31 gets there.
    const i32 znamenko = vklad ? 1 : -1;
    hra.konto() = omez(std::int64_t{hra.konto()} + znamenko * std::int64_t{cislo});
    hra.hotovost() = omez(std::int64_t{hra.hotovost()} - znamenko * std::int64_t{cislo});
}

Obrazovka lichvar() {
    tisk_aktualni_stav();
    VolbyMenu v;
    v.varianta = Varianta::mala;
    v.po_cekani = smaz_hlasku;
    v.po_klavese = zapamatuj_mesto;
    int r = vyber_z_menu(menu_4, 3, "CO MUŽEŠ PODNIKNOUT U LICHVÁŘE:"_k, v);
    if (r == 2)
        return zpet_do_mesta();
    if (r == 0 && hra.dluh() > 0) {
        hlaska("Lichvář Ti už podruhé nepůjčí, napřed splať dluh!!!"_k, barvy::hlaska);
        return Obrazovka::lichvar;
    }
    hra.prodej = r;
    ulichvare();
    return Obrazovka::lichvar;
}

void ulichvare() {
    const bool pujcka = hra.prodej == 0;
    init_hlavni_okno();
    barva_textxy(1, 14,
                 pujcka ? "Kolik si chceš půjčit peněz na rok? [       ]"_k
                        : "Kolik chceš vrátit peněz? [       ]"_k,
                 barvy::okno);
    i32 cislo = precti_castku(7, pujcka ? 40 : 30, 20, odmitnuti_lichvare);
    const char *shrnuti = pujcka ? formatuj("Chystáš si půjčit %ld$ 'na 60%%' úrok."_k, cislo)
                                 : formatuj("Chystáš se vrátit %ld$."_k, cislo);
    if (!potvrd(shrnuti, "Chceš uskutečnit transakci?"_k))
        return;
    const i32 znamenko = pujcka ? 1 : -1;
    hra.dluh() = omez(std::int64_t{hra.dluh()} + znamenko * std::int64_t{cislo});
    hra.hotovost() = omez(std::int64_t{hra.hotovost()} + znamenko * std::int64_t{cislo});
}

Obrazovka zvyseni_popularity() {
    init_hlavni_okno();
    clrscr();
    barva_centr_text(sirka_okna, 3, "ZDE MUZES ZVYSIT SVOJI POPULARITU:", barvy::okno);
    auto radek = [](int y, const char *format, std::int64_t hodnota) {
        barva_textxy(1, y, formatuj(format, hodnota), barvy::okno);
    };
    const i32 aktiva = omez(std::int64_t{hra.hotovost()} + hra.konto());
    radek(4, "Na hotovosti mas: %26ld$", hra.hotovost());
    radek(5, "V bance mas: %31ld$", hra.konto());
    radek(6, "Celkem aktiva (hotovost+banka): %12ld$", aktiva);
    hra.pasiva = hodnota_pasiv();
    radek(7, "Tvoje pasiva (hodnota zbozi): %14ld$", hra.pasiva);
    // The price is taken from the wealth as shown, held within 32 bits.
    const i32 majetek = omez(std::int64_t{hra.hotovost()} + hra.konto() + hra.pasiva);
    radek(8, "Cely majetek (aktiva+pasiva): %14ld$", majetek);
    hra.bod_popularita = cena_bodu(majetek, hra.koef_popularita);
    radek(9, "Jeden bod popularity stoji: %16ld$", hra.bod_popularita);
    hra.popik = 1;
    barva_textxy(1, 11, "Kolik bodů popularity si chceš koupit? [   ]"_k, barvy::okno);

    i32 cislo = precti_castku(3, 43, 17, odmitnuti_popularity);
    // Within the cash by the check, so the product fits.
    const i32 cena = omez(std::int64_t{cislo} * hra.bod_popularita);
    std::snprintf(hra.tisk, sizeof hra.tisk, "Chystas si koupit %ld bodu za %ld$",
                  static_cast<long>(cislo), static_cast<long>(cena));
    if (potvrd(hra.tisk, "Chces uskutecnit transakci?")) {
        hra.popularita += cislo;
        hra.hotovost() -= cena;
    }
    return zpet_do_mesta();
}
