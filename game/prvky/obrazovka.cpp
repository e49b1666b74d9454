#include "obrazovka.h"

#include "stav.h"

Obrazovka zpet_do_mesta(Tok &tok) {
    tok.vracim_se = 0;
    tok.zadna_zmena = 1;
    return Obrazovka::game;
}
