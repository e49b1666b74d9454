// The town list read from mesta.dat, the run-time menu rows, and the calendar.
#pragma once

#include <string>
#include <string_view>

#include "soubory.h"
#include "stav.h"

// Where the program lives; mesta.dat is looked for there when the current directory has none.
inline std::string adresar_programu;

struct NacteniMest {
    Precteno precteno; // how mesta.dat read, here or beside the program
    bool poskozeny;    // a name held a control byte: no name was taken
};
// Reads the town list (first 20 words, each cut to 19 characters) and prepares the menu rows;
// a damaged list leaves every name empty. What went wrong the caller reports.
NacteniMest nacti_seznam_mest(Hra &hra);
// Fills rows 0..19 of the town list from the text of mesta.dat; returns how many were found,
// or -1 (no row touched) when one of the 20 names holds a control byte.
int nacti_mesta(std::string_view obsah, char (*nazvy)[20]);
// Sets rok and mesic from pocet_plaveb.
void vypocti_mesic(Hra &hra);
// The town screen's copy of the town name, refreshed on every key of the town, bank and
// loan-shark menus.
void zapamatuj_mesto(Hra &hra);
