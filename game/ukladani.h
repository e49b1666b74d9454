// Persistence: the five save slots and the hall of fame.
#pragma once

#include "obrazovka.h"
#include "stav.h"

Obrazovka save_game();
Obrazovka load_game();
// Enters the game into the hall of fame when it is good enough; sets ano.
void zapis_do_tabulky();
// Shows the hall of fame.
void cist_tabulka();
