// The shell: program start, the main menu, new game setup, the town screen, and the driver
// loop of the screens.
#pragma once

#include "obrazovka.h"
#include "relace.h"

Prechod hlavni_menu(Relace &r);
Prechod menu_nova_hra(Relace &r);
void input_jmeno(Relace &r);
// The town screen, entered as `jak` says.
Prechod game(Relace &r, Prichod jak);
Prechod konec_hry(Relace &r);

// Program start up to the main menu: title screen, frames, town list, first market.
void start_programu(Relace &r);
// Runs one screen, entered as the transition says, and returns the next transition.
Prechod spust(Relace &r, Prechod p);
// The whole program on the platform the game holds, from the title screen to the credits;
// returns the exit code.
int hraj(Relace &r);
