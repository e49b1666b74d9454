// The shell: program start, the main menu, new game setup, the town screen, and the driver
// loop of the screens.
#pragma once

#include "obrazovka.h"

class Platforma;

Obrazovka hlavni_menu();
Obrazovka menu_nova_hra();
void input_jmeno();
Obrazovka game();
Obrazovka konec_hry();

// Program start up to the main menu: title screen, frames, town list, first market.
void start_programu();
// Runs one screen and returns the next.
Obrazovka spust(Obrazovka o);
// The whole program on a platform, from the title screen to the credits; returns the exit code.
int hraj(Platforma &p);
