// The market: prices and town stock, the buy and sell screens, and the trade.
#pragma once

#include "obrazovka.h"
#include "stav.h"

// The buy and sell screens. Both return the town screen when left, or themselves after a
// trade dialogue so that the driver draws them afresh.
Obrazovka nakup();
Obrazovka prodej_zbozi();
// Moves the highlight to item row `number` (0..4) of the column given by tok.leva.
void presunuti(int number);
// The three info lines of item akt_zbozi in the current mode; leaves the colours of menu
// row labels (black on green).
void info_nakup();

// The trade dialogue for akt_zbozi: amount, checks, confirmation, booking.
void vlastni_nakup();
// Books a checked and confirmed trade of `cislo` units and refreshes the status panel.
void koupeni(i32 cislo);
// Not a test, despite its name: the crate word for p, "bedna", "bedny" (2..4) or "beden".
const char *test(i32 p);
