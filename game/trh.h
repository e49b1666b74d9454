// The market: prices and town stock, the buy and sell screens, and the trade.
#pragma once

#include "obrazovka.h"
#include "stav.h"

// Draws a fresh market for all ten items.
void nove_hodnoty();
Obrazovka nakup();
Obrazovka prodej_zbozi();
// Value in $ of everything held at this town's prices.
i32 hodnota_pasiv();
