// The shell: program start, the main menu, new game setup, the town screen, and the driver
// loop of the screens.
#pragma once

#include "obrazovka.h"

#include "relace.h"

Obrazovka hlavni_menu(Relace &r);
Obrazovka menu_nova_hra(Relace &r);
void input_jmeno(Relace &r);
Obrazovka game(Relace &r);
Obrazovka konec_hry(Relace &r);

// Program start up to the main menu: title screen, frames, town list, first market.
void start_programu(Relace &r);
// Runs one screen and returns the next.
Obrazovka spust(Relace &r, Obrazovka o);
// The whole program on the platform the game holds, from the title screen to the credits; returns the exit code.
int hraj(Relace &r);
