// The shell: program start, the main menu, new game setup, the town screen, and the driver
// loop of the screens.
#pragma once

#include <string>
#include <string_view>

#include "obrazovka.h"
#include "relace.h"

Prechod hlavni_menu(Relace &r);
Prechod menu_nova_hra(Relace &r);
void input_jmeno(Relace &r);
// The town screen, entered as `jak` says.
Prechod game(Relace &r, Prichod jak);
Prechod konec_hry(Relace &r);
// The daily game of the day the program was started for (Relace::den_startu): medium
// difficulty, the name kept from the first daily (asked then), Honkong, the day's dice.
Prechod denni_hra(Relace &r);
// After the daily game's last voyage: its result, the daily board, the text to share
// (Relace::sdileni), and the main menu; the game is over.
Prechod konec_denni(Relace &r);
// The result of the daily game just ended as a few lines to share (UTF-8), with the
// board's page address when one is given.
std::string text_sdileni(Relace &r, std::string_view adresa);

// Program start up to the main menu: title screen, frames, town list, first market.
void start_programu(Relace &r);
// Runs one screen, entered as the transition says, and returns the next transition.
Prechod spust(Relace &r, Prechod p);
// The whole program on the platform the game holds, from the title screen to the credits;
// returns the exit code.
int hraj(Relace &r);
