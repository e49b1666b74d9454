// Persistence: the five save slots and the hall of fame.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "obrazovka.h"
#include "stav.h"

// Saves the game into a slot the player picks and names; ends in the main menu.
Obrazovka save_game();
// Loads a slot and goes to the town screen; a slot that does not read whole changes nothing
// and leads back to the main menu.
Obrazovka load_game();
// Enters the game into the hall of fame when it is good enough; true when it entered.
bool zapis_do_tabulky();
// Shows the hall of fame.
void cist_tabulka();

// The file formats as pure functions over bytes. The readers take LF or CR LF and never
// store more than a field holds.

// saves.dat / time.dat: five entries, each a line and an empty separator line. A slot the
// content holds no line for keeps its text. False (and nothing changed) when a line holds a
// control byte.
bool cti_seznam(std::string_view obsah, char (*texty)[26]);
std::string zapis_seznamu(const char (*texty)[26]);
// saveN.dat: all or nothing; false (and h untouched) unless every field reads and holds a
// value a game can reach; the town must be Honkong or on h's town list.
bool cti_hru(std::string_view obsah, Hra &h);
std::string zapis_hry(const Hra &h);
// tabulka.dat, best first; an entry or field the content does not hold keeps its value.
// False (and z untouched) when a name holds a control byte.
bool cti_tabulku(std::string_view obsah, std::array<Tabulka, 5> &z);
// Writes z[4] down to z[0]: z is sorted ascending, the file best first.
std::string zapis_tabulky(const std::array<Tabulka, 5> &z);
