#include "vyber.h"

#include "barvy.h"
#include "obrazovka.h"
#include "okna.h"
#include "preklad.h"

namespace {

// The rows of the choice; each has a field of its own beside the other on row 16.
const MenuRadek souhlas[2] = {{k_prekladu("menu souhlas:3", "Ano"), "A"},
                              {k_prekladu("menu souhlas:2", "Ne"), "N"}};
const char *const kontext_souhlasu[2] = {"menu souhlas:3", "menu souhlas:2"};

// A row as it is shown: a MenuRadek in the player's language, a DynamickyRadek as built.
PrelozenyRadek popisek(const MenuRadek &r, const VolbyMenu &v) {
    return v.kontext ? preloz_radek(v.kontext, r.text, r.klavesa)
                     : PrelozenyRadek{r.text, r.klavesa, 1};
}
PrelozenyRadek popisek(const DynamickyRadek &r, const VolbyMenu &) {
    return {r.text, r.klavesa, r.x_pismeno};
}

template <class Radek>
void kresli_radek(const Radek *tab, int r, bool vybrany, const VolbyMenu &v) {
    const PrelozenyRadek p = popisek(tab[r], v);
    if (v.umisteni == Umisteni::na_stred) {
        if (vybrany)
            barva_centr_radka(sirka_okna, 6 + r, p.text, p.x_pismeno, p.klavesa, barvy::vyber);
        else
            centr_radka(sirka_okna, 6 + r, p.text, p.x_pismeno, p.klavesa, barvy::okno);
    } else {
        if (vybrany)
            barva_radka(15, 6 + r, p.text, p.x_pismeno, p.klavesa, barvy::vyber);
        else
            radka(15, 6 + r, p.text, p.x_pismeno, p.klavesa, barvy::okno);
    }
}

PrelozenyRadek souhlas_radek(int s) {
    return preloz_radek(kontext_souhlasu[s], souhlas[s].text, souhlas[s].klavesa);
}
void kresli_souhlas(int x, int s, bool vybrany) {
    const PrelozenyRadek p = souhlas_radek(s);
    if (vybrany)
        barva_radka(x, 16, p.text, p.x_pismeno, p.klavesa, barvy::vyber);
    else
        radka(x, 16, p.text, p.x_pismeno, p.klavesa, barvy::okno);
}

template <class Radek> int vyber(const Radek *tab, int n, const char *titul, const VolbyMenu &v) {
    tok.cislo_radku = 0;
    init_hlavni_okno();
    clrscr();
    barva_centr_text(sirka_okna, 5, titul, barvy::okno);
    for (int r = 0; r < n; ++r)
        kresli_radek(tab, r, false, v);
    kresli_radek(tab, 0, true, v);
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        if (v.po_cekani)
            v.po_cekani();
        int kod = getch(), k;
        const bool rozsirena = kod == klavesa::rozsirena;
        auto pismeno = [&](int r) {
            return static_cast<unsigned char>(popisek(tab[r], v).klavesa[0]);
        };
        if (v.varianta == Varianta::velka) {
            k = kod;
            if (kod == klavesa::rozsirena)
                k = getch(), tok.sipka = 1;
            k = velke(k);
            if (k == klavesa::enter)
                k = pismeno(tok.cislo_radku);
        } else {
            k = male(kod);
            if (k == klavesa::enter)
                k = male(pismeno(tok.cislo_radku));
            else if (k == klavesa::rozsirena)
                k = getch(), tok.sipka = 1;
        }
        if (v.po_klavese)
            v.po_klavese();
        // Up's second code is 'H' and Down's 'P': after an extended key that did not move the
        // bar the flag stays set, so a plain H or P moves it too. That is the Czech game's;
        // in a translation only an arrow moves the bar and an extended key is never a letter.
        const bool sipkou = cesky() ? tok.sipka == 1 : rozsirena;
        if (!cesky())
            tok.sipka = 0;
        int posun = 0;
        if (k == klavesa::nahoru && sipkou)
            posun = n - 1;
        else if (k == klavesa::dolu && sipkou)
            posun = 1;
        if (posun) {
            init_hlavni_okno();
            int novy = (tok.cislo_radku + posun) % n;
            kresli_radek(tab, tok.cislo_radku, false, v);
            kresli_radek(tab, novy, true, v);
            tok.cislo_radku = novy;
            tok.sipka = 0;
            continue;
        }
        if (!cesky() && rozsirena)
            continue;
        for (int r = 0; r < n; ++r) {
            int h = v.varianta == Varianta::velka ? velke(pismeno(r)) : male(pismeno(r));
            if (k == h) {
                if (v.v_miste && v.v_miste(r))
                    break;
                return r;
            }
        }
    }
}

} // namespace

int vyber_z_menu(const MenuRadek *tabulka, int radku, const char *titul, const VolbyMenu &volby) {
    return vyber(tabulka, radku, titul, volby);
}

int vyber_z_menu(const DynamickyRadek *tabulka, int radku, const char *titul,
                 const VolbyMenu &volby) {
    return vyber(tabulka, radku, titul, volby);
}

bool vyber_ano_ne() {
    tok.cislo_sloupce = 0;
    init_okno_souhlasu();
    const int x[2] = {40, 44};
    kresli_souhlas(x[0], 0, false);
    kresli_souhlas(x[1], 1, false);
    kresli_souhlas(x[0], 0, true);
    const int ano = velke(souhlas_radek(0).klavesa[0]), ne = velke(souhlas_radek(1).klavesa[0]);
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        int k = getch();
        const bool rozsirena = k == klavesa::rozsirena;
        if (rozsirena)
            k = getch(), tok.sipka = 1;
        if (k == klavesa::enter)
            k = souhlas_radek(tok.cislo_sloupce).klavesa[0];
        k = velke(k);
        // In a translation an extended key is never a letter, and only an arrow moves.
        const bool sipkou = cesky() ? tok.sipka == 1 : rozsirena;
        if (cesky() || !rozsirena) {
            if (k == ano)
                return true;
            if (k == ne)
                return false;
        }
        // Left's second code is 'K' and Right's 'M': while the flag is set a plain K or M
        // (either case) moves the choice too.
        if ((k == klavesa::vlevo || k == klavesa::vpravo) && sipkou) {
            init_okno_souhlasu();
            int s = tok.cislo_sloupce;
            kresli_souhlas(x[s], s, false);
            s = 1 - s;
            kresli_souhlas(x[s], s, true);
            tok.cislo_sloupce = s;
            tok.sipka = 0;
        }
        if (!cesky())
            tok.sipka = 0;
    }
}
