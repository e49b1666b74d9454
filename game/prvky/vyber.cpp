/*
 * Runs the vertical menu and the Ano/Ne choice as loops that wait for a key, read it through
 * precti_klavesu, and then either move the highlight or return a choice. One template, vyber,
 * serves both kinds of menu row, and the popisek overloads give it the text and hotkey to show.
 * The highlight's place and the arrow flag live in r.tok, shared with the other screens, so each
 * loop resets its own position when it starts.
 */
#include "vyber.h"

#include "barvy.h"
#include "obrazovka.h"
#include "okna.h"
#include "preklad.h"

namespace {

// The rows of the choice; each has a field of its own beside the other on row 16.
const MenuRadek souhlas[2] = {{k_prekladu("menu souhlas:3", "Ano"), "A"},
                              {k_prekladu("menu souhlas:2", "Ne"), "N"}};
// Indexed like souhlas, and the order matters: index 0 is the answer for which vyber_ano_ne
// returns true.
const char *const kontext_souhlasu[2] = {"menu souhlas:3", "menu souhlas:2"};

// A row as it is shown: a MenuRadek in the player's language, a DynamickyRadek as built.
PrelozenyRadek popisek(Relace &r, const MenuRadek &radek, const VolbyMenu &v) {
    // Without a context the row is shown untranslated, with its hotkey at position 1.
    return v.kontext ? r.preloz_radek(v.kontext, radek.text, radek.klavesa)
                     : PrelozenyRadek{radek.text, radek.klavesa, 1};
}
PrelozenyRadek popisek(Relace &, const DynamickyRadek &radek, const VolbyMenu &) {
    return {radek.text, radek.klavesa, radek.x_pismeno};
}

template <class Radek>
void kresli_radek(Relace &r, const Radek *tab, int i, bool vybrany, const VolbyMenu &v) {
    const PrelozenyRadek p = popisek(r, tab[i], v);
    if (v.umisteni == Umisteni::na_stred) {
        if (vybrany)
            r.barva_centr_radka(sirka_okna, 6 + i, p.text, p.x_pismeno, p.klavesa, barvy::vyber);
        else
            r.centr_radka(sirka_okna, 6 + i, p.text, p.x_pismeno, p.klavesa, barvy::okno);
    } else {
        if (vybrany)
            r.barva_radka(15, 6 + i, p.text, p.x_pismeno, p.klavesa, barvy::vyber);
        else
            r.radka(15, 6 + i, p.text, p.x_pismeno, p.klavesa, barvy::okno);
    }
}

PrelozenyRadek souhlas_radek(Relace &r, int s) {
    return r.preloz_radek(kontext_souhlasu[s], souhlas[s].text, souhlas[s].klavesa);
}
void kresli_souhlas(Relace &r, int x, int s, bool vybrany) {
    const PrelozenyRadek p = souhlas_radek(r, s);
    if (vybrany)
        r.barva_radka(x, 16, p.text, p.x_pismeno, p.klavesa, barvy::vyber);
    else
        r.radka(x, 16, p.text, p.x_pismeno, p.klavesa, barvy::okno);
}

// n must be at least 1: row 0 is highlighted without a check, and a move takes the remainder by n.
template <class Radek>
int vyber(Relace &r, const Radek *tab, int n, const char *titul, const VolbyMenu &v) {
    r.tok.cislo_radku = 0;
    init_hlavni_okno(r);
    r.clrscr();
    r.barva_centr_text(sirka_okna, 5, titul, barvy::okno);
    for (int i = 0; i < n; ++i)
        kresli_radek(r, tab, i, false, v);
    kresli_radek(r, tab, 0, true, v);
    for (;;) {
        r.cekej_na_klavesu(r.my.b_poz, r.my.b_tex);
        if (v.po_cekani)
            v.po_cekani(r);
        const Stisk s = precti_klavesu(r);
        // The cast keeps a hotkey above 127 from turning negative where char is signed, so it can
        // still equal a key code.
        auto pismeno = [&](int i) {
            return static_cast<unsigned char>(popisek(r, tab[i], v).klavesa[0]);
        };
        int k;
        if (v.varianta == Varianta::velka) {
            k = velke(s.kod);
            // Enter becomes the hotkey of the highlighted row and goes through the same search as
            // a typed letter, so of two rows sharing a hotkey the upper one is chosen.
            if (k == klavesa::enter)
                k = pismeno(r.tok.cislo_radku);
        } else if (s.rozsirena) {
            k = s.kod; // the second code keeps its case: an arrow is no letter of this menu
        } else {
            k = male(s.kod);
            if (k == klavesa::enter)
                k = male(pismeno(r.tok.cislo_radku));
        }
        int posun = 0;
        // Adding n - 1 steps back one row without going negative: with 5 rows, Up on row 0 gives
        // (0 + 4) % 5 = 4, the last row.
        if (k == klavesa::nahoru && s.sipkou)
            posun = n - 1;
        else if (k == klavesa::dolu && s.sipkou)
            posun = 1;
        if (posun) {
            // A callback may have selected another window since the last drawing.
            init_hlavni_okno(r);
            int novy = (r.tok.cislo_radku + posun) % n;
            kresli_radek(r, tab, r.tok.cislo_radku, false, v);
            kresli_radek(r, tab, novy, true, v);
            r.tok.cislo_radku = novy;
            r.tok.sipka = 0;
            continue;
        }
        if (!s.pismenem)
            continue;
        for (int i = 0; i < n; ++i) {
            int h = v.varianta == Varianta::velka ? velke(pismeno(i)) : male(pismeno(i));
            if (k == h) {
                // When the row was handled in place, the search ends and the menu waits for the
                // next key without redrawing, its highlight where it was.
                if (v.v_miste && v.v_miste(r, i))
                    break;
                return i;
            }
        }
    }
}

} // namespace

Stisk precti_klavesu(Relace &r) {
    Stisk s{r.getch(), false, false, true};
    if (s.kod == klavesa::rozsirena) {
        s.kod = r.getch();
        s.rozsirena = true;
        r.tok.sipka = 1;
    }
    // In Czech, a Left that chooses no row in the vertical menu leaves sipka at 1, so a plain P
    // typed next moves the bar down in a velka menu, and that move clears sipka.
    if (r.cesky()) {
        s.sipkou = r.tok.sipka == 1;
    } else {
        s.sipkou = s.rozsirena;
        s.pismenem = !s.rozsirena;
        r.tok.sipka = 0;
    }
    return s;
}

int vyber_z_menu(Relace &r, const MenuRadek *tabulka, int radku, const char *titul,
                 const VolbyMenu &volby) {
    return vyber(r, tabulka, radku, titul, volby);
}

int vyber_z_menu(Relace &r, const DynamickyRadek *tabulka, int radku, const char *titul,
                 const VolbyMenu &volby) {
    return vyber(r, tabulka, radku, titul, volby);
}

bool vyber_ano_ne(Relace &r) {
    r.tok.cislo_sloupce = 0;
    init_okno_souhlasu(r);
    const int x[2] = {40, 44};
    kresli_souhlas(r, x[0], 0, false);
    kresli_souhlas(r, x[1], 1, false);
    kresli_souhlas(r, x[0], 0, true);
    const int ano = velke(souhlas_radek(r, 0).klavesa[0]);
    const int ne = velke(souhlas_radek(r, 1).klavesa[0]);
    for (;;) {
        r.cekej_na_klavesu(r.my.b_poz, r.my.b_tex);
        const Stisk stisk = precti_klavesu(r);
        int k = stisk.kod;
        if (k == klavesa::enter)
            k = souhlas_radek(r, r.tok.cislo_sloupce).klavesa[0];
        k = velke(k);
        // Letters are tested before arrows. The Czech hotkeys A and N differ from the arrow codes
        // K and M, and in a translation an arrow has pismenem false.
        if (stisk.pismenem) {
            if (k == ano)
                return true;
            if (k == ne)
                return false;
        }
        if ((k == klavesa::vlevo || k == klavesa::vpravo) && stisk.sipkou) {
            init_okno_souhlasu(r);
            int s = r.tok.cislo_sloupce;
            kresli_souhlas(r, x[s], s, false);
            // With two columns, Left and Right do the same: either arrow turns 0 into 1 and 1 into
            // 0.
            s = 1 - s;
            kresli_souhlas(r, x[s], s, true);
            r.tok.cislo_sloupce = s;
            r.tok.sipka = 0;
        }
    }
}
