/*
 * Draws a vertical menu or a two-way choice and loops on the keyboard until a row or an answer is
 * settled. Both vyber_z_menu overloads end in one template, so fixed and dynamic tables behave
 * alike. The highlighted place is kept in tok (cislo_radku, cislo_sloupce), and tok.sipka, raised
 * by an extended key's prefix, lets the code after it count as an arrow. Enter is turned into the
 * highlighted entry's hotkey, so it takes the same path as typing that key.
 */
#include "vyber.h"

#include "barvy.h"
#include "obrazovka.h"
#include "okna.h"

namespace {

const MenuRadek souhlas[2] = {{"Ano", "A"}, {"Ne", "N"}};

template <class Radek> void kresli_radek(const Radek *tab, int r, bool vybrany, Umisteni u) {
    const char *text = tab[r].text, *pismeno = tab[r].klavesa;
    if (u == Umisteni::na_stred) {
        if (vybrany)
            barva_centr_radka(sirka_okna, 6 + r, text, 1, pismeno, barvy::vyber);
        else
            centr_radka(sirka_okna, 6 + r, text, 1, pismeno, barvy::okno);
    } else {
        if (vybrany)
            barva_radka(15, 6 + r, text, 1, pismeno, barvy::vyber);
        else
            radka(15, 6 + r, text, 1, pismeno, barvy::okno);
    }
}

// n must be at least 1: row 0 is highlighted at once and moves are taken modulo n. A hotkey
// returns its own row without moving the bar, and the first match wins, so hotkeys within a table
// must differ in more than case.
template <class Radek> int vyber(const Radek *tab, int n, const char *titul, const VolbyMenu &v) {
    tok.cislo_radku = 0;
    init_hlavni_okno();
    clrscr();
    barva_centr_text(sirka_okna, 5, titul, barvy::okno);
    for (int r = 0; r < n; ++r)
        kresli_radek(tab, r, false, v.umisteni);
    kresli_radek(tab, 0, true, v.umisteni);
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        if (v.po_cekani)
            v.po_cekani();
        int kod = getch(), k;
        // Unsigned, so that a hotkey byte above 127 does not compare as a negative number.
        auto pismeno = [&](int r) { return static_cast<unsigned char>(tab[r].klavesa[0]); };
        if (v.varianta == Varianta::velka) {
            k = kod;
            if (kod == klavesa::rozsirena)
                k = getch(), tok.sipka = 1;
            k = velke(k);
            if (k == klavesa::enter)
                k = pismeno(tok.cislo_radku);
        } else {
            // Only the first code is folded; an extended key's second code stays as read, so it
            // still matches the arrow codes.
            k = male(kod);
            if (k == klavesa::enter)
                k = male(pismeno(tok.cislo_radku));
            else if (k == klavesa::rozsirena)
                k = getch(), tok.sipka = 1;
        }
        if (v.po_klavese)
            v.po_klavese();
        // Up's second code is 'H' and Down's 'P': after an extended key that did not move the
        // bar the flag stays set, so a plain H or P moves it too.
        int posun = 0;
        // Up is n - 1 steps forward, which avoids a negative remainder: with 9 rows, (0 + 8) % 9
        // takes row 0 to row 8.
        if (k == klavesa::nahoru && tok.sipka == 1)
            posun = n - 1;
        else if (k == klavesa::dolu && tok.sipka == 1)
            posun = 1;
        if (posun) {
            init_hlavni_okno();
            int novy = (tok.cislo_radku + posun) % n;
            kresli_radek(tab, tok.cislo_radku, false, v.umisteni);
            kresli_radek(tab, novy, true, v.umisteni);
            tok.cislo_radku = novy;
            tok.sipka = 0;
            continue;
        }
        for (int r = 0; r < n; ++r) {
            int h = v.varianta == Varianta::velka ? velke(pismeno(r)) : male(pismeno(r));
            if (k == h) {
                // The break leaves only the hotkey search; the outer loop then waits for another
                // key.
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
    radka(x[0], 16, souhlas[0].text, 1, souhlas[0].klavesa, barvy::okno);
    radka(x[1], 16, souhlas[1].text, 1, souhlas[1].klavesa, barvy::okno);
    barva_radka(x[0], 16, souhlas[0].text, 1, souhlas[0].klavesa, barvy::vyber);
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        int k = getch();
        if (k == klavesa::rozsirena)
            k = getch(), tok.sipka = 1;
        if (k == klavesa::enter)
            k = souhlas[tok.cislo_sloupce].klavesa[0];
        k = velke(k);
        if (k == 'A')
            return true;
        if (k == 'N')
            return false;
        // Left's second code is 'K' and Right's 'M': while the flag is set a plain K or M
        // (either case) moves the choice too.
        if ((k == klavesa::vlevo || k == klavesa::vpravo) && tok.sipka == 1) {
            init_okno_souhlasu();
            int s = tok.cislo_sloupce;
            radka(x[s], 16, souhlas[s].text, 1, souhlas[s].klavesa, barvy::okno);
            // With two columns Left and Right act alike: 0 becomes 1 and 1 becomes 0.
            s = 1 - s;
            barva_radka(x[s], 16, souhlas[s].text, 1, souhlas[s].klavesa, barvy::vyber);
            tok.cislo_sloupce = s;
            tok.sipka = 0;
        }
    }
}
