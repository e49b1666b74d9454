// The market: prices and town stock, the buy and sell screens, and the trade dialogue. The
// checks and the booking are the rules' (obchod.h); these screens show and ask.
#pragma once

#include "obchod.h"
#include "obrazovka.h"
#include "relace.h"
#include "stav.h"

// The buy and sell screens. Both return the town screen when left, or themselves after a
// trade dialogue so that the driver draws them afresh.
Prechod nakup(Relace &r);
Prechod prodej_zbozi(Relace &r);
// Moves the highlight to item row `number` (0..4) of the column given by tok.leva.
void presunuti(Relace &r, int number);
// The three info lines of item tok.akt_zbozi in the current mode; leaves the colours of menu
// row labels (black on green).
void info_nakup(Relace &r);

// The trade dialogue for tok.akt_zbozi: amount, checks, confirmation, booking.
void vlastni_nakup(Relace &r);
// Books a checked and confirmed trade of `cislo` units and refreshes the status panel.
Zauctovani koupeni(Relace &r, i32 cislo);
