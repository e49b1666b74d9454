// Persistence: the five save slots and the hall of fame.
#pragma once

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
