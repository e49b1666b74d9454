// The town list read from mesta.dat, the run-time menu rows, and the calendar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "soubory.h"
#include "stav.h"

// Where the program lives; mesta.dat is looked for there when the current directory has none.
inline std::string adresar_programu;

struct NacteniMest {
    Precteno precteno; // how mesta.dat read, here or beside the program
    bool poskozeny;    // a name held a control byte: no name was taken
    std::uint64_t otisk = 0; // of the bytes read, when read whole
};
// Reads the town list (first 20 words, each cut to 19 characters) and prepares the menu rows;
// a damaged list leaves every name empty. What went wrong the caller reports.
NacteniMest nacti_seznam_mest(Hra &hra);
// Fills rows 0..19 of the town list from the text of mesta.dat; returns how many were found,
// or -1 (no row touched) when one of the 20 names holds a control byte.
int nacti_mesta(std::string_view obsah, char (*nazvy)[20]);
// The month (its Czech name, as the catalogue knows it) and the year of voyage count
// pocet_plaveb; an empty name for a count below 1.
struct Datum {
    const char *mesic;
    int rok;
};
Datum datum(int pocet_plaveb);
// Sets rok and mesic from pocet_plaveb.
void vypocti_mesic(Hra &hra);

// How the town screen is entered.
enum class Prichod {
    nova_hra,      // a new game begins
    po_plavbe,     // a voyage ended in the town chosen
    beze_zmeny,    // back from a screen of the town, or from the main menu to the game
    po_nahrani,    // a saved game was loaded
    po_popularite, // back from buying popularity
    denni_hra,     // a daily game begins: its name and reset are done
};
// Which town the player is in on entering the town screen: a new game (a daily one too)
// starts in Honkong, a
// voyage ends in the destination chosen (pet_mest[aktualni_mesto]), and any other entry keeps
// the town the town screen last showed (mesto1) or, after a load, the loaded one. `nahrana`:
// the game in play was loaded; a voyage of a loaded game whose cash is then exactly the
// starting cash keeps the old town, as it always has.
void urci_mesto(Hra &hra, Prichod jak, bool nahrana);
// The town screen's copy of the town name (mesto1), taken when the town screen is entered.
void zapamatuj_mesto(Hra &hra);
