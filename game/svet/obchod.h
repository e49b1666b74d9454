// The market's rules: the checks of an amount and the booking of a trade, over the game state.
// They draw nothing: a refusal comes back as its text, which the market screen shows.
#pragma once

#include "preklad.h"
#include "stav.h"

// A buy (prodej 0) or a sale (prodej 1) of good k.
struct Obchod {
    int prodej;
    int k;
};

// What a refused amount shows: each text in turn on the message line, each with the bell.
// The ships' room is checked after the others and whatever they said, so it can follow a
// first refusal with a second.
struct Odmitnuti {
    char texty[2][80]{};
    int pocet = 0;
    explicit operator bool() const { return pocet > 0; }
};
Odmitnuti odmitnuti_mnozstvi(const Hra &hra, const Jazyk &jazyk, Obchod o, i32 n);

// The figures of a booked trade (a sale's; a purchase leaves them 0): the proceeds and their
// tax, and the wealth before and after, from which the popularity lost is reckoned.
struct Zauctovani {
    double zisk = 0, dan = 0;
    i32 pasiva = 0, aktivapasiva_pred = 0, aktivapasiva = 0;
    i32 pop = 0; // the loss the gain would give, before it is held to 1..5
};
// Books a checked and confirmed trade of n units.
Zauctovani zauctuj_obchod(Hra &hra, Obchod o, i32 n);

// The 25 % sale tax, rounded up to a whole dollar.
double dan_z(double zisk);
// A whole number of dollars held in a double, cut to 32 bits.
i32 cele(double d);

// Not a test, despite its name: the crate word for p, "bedna", "bedny" (2..4) or "beden".
// Another language counts ships (`lode`) as ships, with words of their own.
const char *test(const Jazyk &jazyk, i32 p, bool lode = false);
