// The read-only screens of the main menu: tips, legend and about. Each returns the main menu.
#pragma once

#include "obrazovka.h"

Obrazovka jak_hrat_hru();
Obrazovka legenda();
Obrazovka info_o_hre();
