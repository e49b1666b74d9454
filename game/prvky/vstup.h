// The game's entry fields over the toolkit's line input: a text into a fixed field, and an
// amount read again until its check accepts it.
#pragma once

#include "MY.h"
#include "formaty.h"
#include "stav.h"

// A text of at most `delka` characters typed at screen (x, y) into `cil`, cut to what it holds.
template <std::size_t N> void vloz_text_do(int delka, int x, int y, char (&cil)[N]) {
    vloz_text(delka, "", x, y);
    kopiruj(cil, text(my.string));
}

// An amount of at most `delka` digits typed at screen (x, y). Each try waits for a key,
// clears the message line and blanks the field; `prijmi(n)` says whether n passes and shows
// its own refusal (odmitni) when it does not. The focus is in the field while it waits.
template <class Prijmi> i32 vloz_castku(int delka, int x, int y, Prijmi prijmi) {
    for (;;) {
        kon.fokus = {x, y};
        cekej_na_klavesu(my.b_poz, my.b_tex);
        smaz_znak(1, 24, my.smaz_text);
        smaz_znak(x, y, delka);
        const i32 n = vloz_long(delka, "", x, y);
        if (prijmi(n))
            return n;
    }
}

// A refused entry: the message on the message line in white on green, and the bell.
// Returns false, for a check to return it.
bool odmitni(const char *zprava);
