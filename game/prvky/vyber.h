// The two selection mechanisms shared by every screen: the vertical menu with a highlight
// bar and the Ano/Ne choice.
#pragma once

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
    void (*po_cekani)() = nullptr;  // after each wait, before the key is read
    void (*po_klavese)() = nullptr; // after each key is read, before it acts
    // Called when a row is chosen; true means the row was handled in place and the menu
    // goes on as it stands (highlight kept).
    bool (*v_miste)(int radek) = nullptr;
};

// The vertical menu with a highlight bar; returns the chosen row.
int vyber_z_menu(const MenuRadek *tabulka, int radku, const char *titul, const VolbyMenu &volby);
int vyber_z_menu(const DynamickyRadek *tabulka, int radku, const char *titul,
                 const VolbyMenu &volby);
// The Ano/Ne choice under a summary on rows 15 and 16; true for "Ano" (its translation).
bool vyber_ano_ne();
