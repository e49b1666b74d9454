// The two selection mechanisms shared by every screen: the vertical menu with a highlight
// bar and the Ano/Ne choice.
#pragma once

#include "relace.h"
#include "stav.h"

// A menu row: label and one-character hotkey text.
struct MenuRadek {
    const char *text;
    const char *klavesa;
};

enum class Umisteni { na_stred, sloupec_15 };
enum class Varianta { velka, mala };

struct VolbyMenu {
    // The catalogue's context of a MenuRadek table's rows ("menu hlavni:45"): they are shown
    // in the player's language, each with its own hotkey. The rows of a DynamickyRadek table
    // are built in it already.
    const char *kontext = nullptr;
    Umisteni umisteni = Umisteni::na_stred;
    Varianta varianta = Varianta::velka;
    void (*po_cekani)(Relace &) = nullptr; // after each wait, before the key is read
    // Called when a row is chosen; true means the row was handled in place and the menu
    // goes on as it stands (highlight kept).
    bool (*v_miste)(Relace &, int radek) = nullptr;
};

// A key as every menu and the market read it.
struct Stisk {
    int kod;        // the key's code; of an extended key, its second code
    bool rozsirena; // it came as 0 and a second code
    bool sipkou;    // it may move a highlight as the arrow of its code
    bool pismenem;  // it may choose as the letter or digit of its code
};
// Reads one key, and a second code after an extended key's 0. An arrow's second code equals
// a letter (Up 'H', Down 'P', Left 'K', Right 'M'). In Czech an extended key counts as a
// letter too, and it leaves tok.sipka set until a highlight moves, so that a plain H, P, K
// or M moves it meanwhile: that is the Czech game's. In a translation only an extended key
// is an arrow and never a letter.
Stisk precti_klavesu(Relace &r);

// The vertical menu with a highlight bar; returns the chosen row.
int vyber_z_menu(Relace &r, const MenuRadek *tabulka, int radku, const char *titul,
                 const VolbyMenu &volby);
int vyber_z_menu(Relace &r, const DynamickyRadek *tabulka, int radku, const char *titul,
                 const VolbyMenu &volby);
// The Ano/Ne choice under a summary on rows 15 and 16; true for "Ano" (its translation).
bool vyber_ano_ne(Relace &r);
