// The screens of the game. Each screen function draws itself, handles its keys and returns
// the screen that follows; one driver loop runs them, so the stack never grows with play.
#pragma once

#include <array>

#include "stav.h"

enum class Obrazovka {
    hlavni_menu,
    nova_hra,   // the difficulty menu
    game,       // the town screen
    nakup,
    prodej_zbozi,
    odjezd,
    lichvar,
    banka,
    zvyseni_popularity,
    load_game,
    save_game,
    info_o_hre,
    jak_hrat_hru,
    legenda,
    tabulka,    // the hall of fame, then the main menu
    konec,      // the end of the game: hall of fame entry and credits
};

// The flow between the screens and the state every menu shares: how the town screen and the
// main menu were reached, and where each menu's highlight stands. It belongs to the shell and
// stands here, beside the screens' names, because the screens and widgets below the shell set
// and read it as each line says. Nothing of it is saved.
struct Tok {
    // Flow flags, 0 or 1. Each comment: what 1 means; who sets (+) and clears (-) it; who reads.

    // Clear the panel on entering the main menu. + start; - town item z. Read: main menu.
    int nova_hra = 0;
    // No game yet, or its first panel due. + start, new game; - panel, town. Read: V, save, panel.
    int poprve = 0;
    // The game in play was loaded. + load screen; - main menu's new game. Read: town, panel.
    int load = 0;
    // Next town entry starts a new game. + main menu Z; - zpet_do_mesta, voyage. Read: town.
    int vracim_se = 0;
    // Town entry keeps the town (mesto1). + zpet_do_mesta; - departure. Read: town, panel.
    int zadna_zmena = 0;
    // One entry keeps a loaded game's town. + load, popularity; - town, voyage. Read: town.
    int popik = 0;

    // Menu state. Each comment: what it holds; who sets and reads it.

    // Highlighted row, from 0. Set and read by vyber_z_menu and the market screens.
    int cislo_radku = 0;
    // An extended key came, the bar has not moved since. Set, cleared and read by every menu.
    int sipka = 0;
    // Ano 0 / Ne 1 of vyber_ano_ne; the market's column, 0 left. Set and read by those two.
    int cislo_sloupce = 0;
    // The market's column offset in the window, 0 or 21. Set and read by the market only.
    int pricist_x = 0;
    // The market's row offset in its price table, 0 or 5. Set and read by the market only.
    int pricist_y = 0;
    // The column a typed digit chose on the market, 1 right. Set and read by the market only.
    int leva = 0;
    // The good the market's info lines and trade are about. Set and read by the market only.
    int akt_zbozi = 0;
    // The market's rows: the ten goods with their prices, then the leaving row. Built and
    // read by the market only.
    std::array<DynamickyRadek, 11> ceny{};
};

// Back to the town screen with the town unchanged: what every screen's leaving item does
// (vracim_se 0, zadna_zmena 1).
Obrazovka zpet_do_mesta(Tok &tok);
