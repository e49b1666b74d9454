// The market: prices and town stock, the buy and sell screens, and the trade.
#pragma once

#include "obrazovka.h"
#include "stav.h"

// Draws a fresh market for all ten items: per item the level, the stock band, the stock and
// the price, in that order; the ship stock is then scaled to whole ships.
void nove_hodnoty();
// Whether the draw can give price `cena` to item k (from its lowest to its highest price).
bool cena_z_losovani(int k, i32 cena);

// The buy and sell screens. Both return the town screen when left, or themselves after a
// trade dialogue so that the driver draws them afresh.
Obrazovka nakup();
Obrazovka prodej_zbozi();
// Moves the highlight to item row `number` (0..4) of the column given by hra.leva.
void presunuti(int number);
// The three info lines of item akt_zbozi in the current mode; leaves colours 2/0.
void info_nakup();

// The trade dialogue for akt_zbozi: amount, checks, confirmation, booking.
void vlastni_nakup();
// Books a checked and confirmed trade of `cislo` units and refreshes the status panel.
void koupeni(i32 cislo);
// The crate word for p into hra.tisk1: "bedna", "bedny" (2..4) or "beden".
void test(i32 p);

// Value in $ of everything held at this town's prices.
i32 hodnota_pasiv();
