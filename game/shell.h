// The shell: program start, the fixed screen, the main menu, the two selection mechanisms,
// new game setup, the town screen with its status panel, and the driver loop of the screens.
#pragma once

#include "obrazovka.h"
#include "stav.h"

class Platforma;

enum class Umisteni { na_stred, sloupec_15 };
enum class Varianta { velka, mala };

struct VolbyMenu {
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
// The Ano/Ne choice under a summary on rows 15 and 16; true for "Ano".
bool vyber_ano_ne();
void init_hlavni_okno();
// The town screen's copy of the town name, refreshed on every key of the town, bank and
// loan-shark menus.
void zapamatuj_mesto();

Obrazovka hlavni_menu();
Obrazovka menu_nova_hra();
void input_jmeno();
Obrazovka game();
void aktualni_stav();
void tisk_aktualni_stav();
Obrazovka konec_hry();

// Help screens.
Obrazovka jak_hrat_hru();
Obrazovka legenda();
Obrazovka info_o_hre();

// Program start up to the main menu: title screen, frames, town list, first market.
void start_programu();
// Runs one screen and returns the next.
Obrazovka spust(Obrazovka o);
// The whole program on a platform, from the title screen to the credits; returns the exit code.
int hraj(Platforma &p);
