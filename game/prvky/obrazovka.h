// The screens of the game. Each screen function draws itself, handles its keys and returns
// the screen that follows and how it is entered (Prechod); one driver loop runs them, so the
// stack never grows with play.
#pragma once

#include <array>

#include "mesta.h"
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
    denni,       // a daily game begins (the program was started for one)
    denni_konec, // the daily game's end: its result, the daily board, then the main menu
};

// Where a screen leads, and how the next screen is entered: the town screen decides on `jak`
// which town the player is in (urci_mesto) and whether a game begins.
struct Prechod {
    Obrazovka kam;
    Prichod jak = Prichod::beze_zmeny;
    Prechod(Obrazovka o, Prichod j = Prichod::beze_zmeny) : kam(o), jak(j) {}
    Prechod(const Prechod &) = default;
    // Written out: with the defaulted one, g++ 12 at -O2 can leave garbage in a Prechod that
    // is assigned, through a lambda's reference, the result of a call that throws (a test's
    // screen whose keys run out) instead of leaving it as it was.
    Prechod &operator=(const Prechod &p) {
        kam = p.kam;
        jak = p.jak;
        return *this;
    }
    bool operator==(const Prechod &) const = default;
};

// What the screens share beyond a transition: two facts of the run, and where each menu's
// highlight stands. It belongs to the shell and stands here, beside the screens' names,
// because the screens and widgets below the shell set and read it as each line says. Nothing
// of it is saved.
struct Tok {
    // Facts of the run. Each comment: what true means; who sets and clears it; who reads it.

    // A game is in play: a town screen has been entered. + town. Read: main menu V, save.
    bool rozehrana = false;
    // The game in play was loaded. + load; - main menu's new game. Read: town after a voyage.
    bool nahrana = false;
    // The main menu draws the panel's labels on entering. + start; - town item Z.
    bool popisky_panelu = true;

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

// Back to the town screen with the town unchanged: what every screen's leaving item does.
Prechod zpet_do_mesta();
