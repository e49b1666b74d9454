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

// Back to the town screen with the town unchanged: what every screen's leaving item does.
Obrazovka zpet_do_mesta();
