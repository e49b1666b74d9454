#include "obrazovka.h"

#include "stav.h"

Obrazovka zpet_do_mesta() {
    hra.vracim_se = 0;
    hra.zadna_zmena = 1;
    return Obrazovka::game;
}
