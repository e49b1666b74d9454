// The market's rules: the monthly draw of prices and stock, and what the holdings are worth.
#pragma once

#include "stav.h"

// Draws a fresh market for all ten items: per item the level, the stock band, the stock and
// the price, in that order; the ship stock is then scaled to whole ships.
void nove_hodnoty(Hra &hra, ZdrojNahody &nahoda);
// Whether the draw can give price `cena` to item k (from its lowest to its highest price).
bool cena_z_losovani(int k, i32 cena);

// Value in $ of everything held at this town's prices.
i32 hodnota_pasiv(const Hra &hra);
