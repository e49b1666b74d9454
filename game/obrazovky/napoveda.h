// The read-only screens of the main menu: tips, legend and about. Each returns the main menu.
#pragma once

#include "obrazovka.h"
#include "relace.h"

Obrazovka jak_hrat_hru(Relace &r);
Obrazovka legenda(Relace &r);
Obrazovka info_o_hre(Relace &r);
