// The read-only screens of the main menu: tips, legend and about. Each returns the main menu.
#pragma once

#include "obrazovka.h"
#include "relace.h"

Prechod jak_hrat_hru(Relace &r);
Prechod legenda(Relace &r);
Prechod info_o_hre(Relace &r);
