// The screens of the game. Each screen function draws itself, handles its keys and returns
// the screen that follows; one driver loop runs them, so the stack never grows with play.
#pragma once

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
// main menu were reached, and where each menu's highlight stands. The shell owns it; the
// screens and widgets below it set what each line says. Nothing of it is saved.
struct Tok {
    // Flow flags (0 or 1), by who sets them and who reads them.
    int nova_hra = 0;    // 1: the main menu clears the status panel on entry. Set by the start,
                         // cleared by the town menu's item z; read by the main menu.
    int poprve = 0;      // 1: no game in play yet, or a new game's first panel is still due. Set
                         // by the start and a new game; cleared by the panel's first drawing
                         // and by a town entry that continues a game; read by the main menu's
                         // item V, the save screen and the panel (the town is Honkong).
    int load = 0;        // 1: the game in play was loaded. Set by the load screen, cleared by
                         // the main menu's new game; read by the town entry and the panel.
    int vracim_se = 0;   // 1: the next town entry starts a new game (name, reset). Set by the
                         // main menu's new game; cleared by zpet_do_mesta and a voyage; read by
                         // the town entry.
    int zadna_zmena = 0; // 1: the town entry keeps the town (mesto from mesto1). Set by
                         // zpet_do_mesta; cleared by the departure screen; read by the town
                         // entry and the panel.
    int popik = 0;       // 1 for one town entry: a loaded game keeps the saved town name. Set by
                         // the load and popularity screens; cleared by every town entry and a
                         // voyage; read by the town entry.

    // Menu state.
    int cislo_radku = 0;   // highlighted row of the vertical menu or the market, from 0. Set
                           // and read by vyber_z_menu and the market screens.
    int sipka = 0;         // 1 after an extended key, until the highlight moves: a plain H, P,
                           // K or M then moves it too. Set and read by every menu.
    int cislo_sloupce = 0; // Ano (0) or Ne (1) in vyber_ano_ne; the market's column (0 left,
                           // 1 right). Set and read by those two.
    int pricist_x = 0;     // the market's column offset in the window: 0 or 21. Market only.
    int pricist_y = 0;     // the market's row offset in its price table: 0 or 5. Market only.
    int leva = 0;          // the column a typed digit chose on the market: 1 right. Market only.
};
inline Tok tok;

// Back to the town screen with the town unchanged: what every screen's leaving item does
// (vracim_se 0, zadna_zmena 1).
Obrazovka zpet_do_mesta();
