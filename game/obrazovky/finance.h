// Finance: the bank, the loan shark and buying popularity.
#pragma once

#include "obrazovka.h"
#include "stav.h"

Obrazovka banka();
Obrazovka lichvar();
Obrazovka zvyseni_popularity();

// The amount dialogs of the bank and the loan shark, by hra.prodej (0 deposit or borrow,
// 1 withdrawal or repayment); each ends back in its menu.
void vbance();
void ulichvare();

// The checks of a typed amount: nullptr when it passes, otherwise the refusal message
// (code page 852; a formatted one lives in hra.tisk until the next check).
const char *odmitnuti_banky(i32 cislo);
const char *odmitnuti_lichvare(i32 cislo);
// Points against popularita, the cash and the price in hra.bod_popularita.
const char *odmitnuti_popularity(i32 cislo);

// Price of one popularity point for a wealth: the hundredth, truncated, times the factor;
// never below 0, so that a negative wealth cannot make points pay the buyer.
i32 cena_bodu(i32 majetek, int koef);
