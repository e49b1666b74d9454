// Finance: the bank, the loan shark and buying popularity.
#pragma once

#include "obrazovka.h"
#include "relace.h"
#include "stav.h"

Prechod banka(Relace &r);
Prechod lichvar(Relace &r);
Prechod zvyseni_popularity(Relace &r);

// The amount dialogs of the bank and the loan shark, by hra.prodej (0 deposit or borrow,
// 1 withdrawal or repayment): one dialog over a table of the four; each ends back in its menu.
void vbance(Relace &r);
void ulichvare(Relace &r);

// A line of text held by value (code page 852); empty, and false, when there is none.
struct Radek {
    char text[80]{};
    explicit operator bool() const { return text[0] != 0; }
};

// The checks of a typed amount: empty when it passes, otherwise the refusal message.
Radek odmitnuti_banky(Relace &r, i32 cislo);
Radek odmitnuti_lichvare(Relace &r, i32 cislo);
// Points against popularita, the cash and the price in hra.bod_popularita.
Radek odmitnuti_popularity(Relace &r, i32 cislo);

// Price of one popularity point for a wealth: the hundredth, truncated, times the factor;
// never below 0, so that a negative wealth cannot make points pay the buyer.
i32 cena_bodu(i32 majetek, int koef);
