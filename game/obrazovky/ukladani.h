// Persistence: the five save slots and the hall of fame.
#pragma once

#include <cstdint>
#include <string>

#include "obrazovka.h"
#include "relace.h"
#include "stav.h"

// Saves the game into a slot the player picks and names; ends in the main menu.
Prechod save_game(Relace &r);
// Loads a slot and goes to the town screen; a slot that does not read whole changes nothing
// and leads back to the main menu.
Prechod load_game(Relace &r);
// Enters the game into the hall of fame when it is good enough; true when it entered.
bool zapis_do_tabulky(Relace &r);
// Shows the hall of fame.
void cist_tabulka(Relace &r);
// The daily board of day `den` (yyyymmdd): its file, the entry of a finished daily game (true
// when it entered) and the board's screen, in the hall of fame's format and style.
std::string soubor_denni_tabulky(std::uint32_t den);
bool zapis_do_denni_tabulky(Relace &r, std::uint32_t den);
void cist_denni_tabulku(Relace &r, std::uint32_t den);
// The name of the daily games, kept in denni-jmeno.dat: false when none is kept (or it does
// not read), and the name stays; the save's message when it cannot be written.
bool nacti_jmeno_denni(Relace &r);
void uloz_jmeno_denni(Relace &r);
