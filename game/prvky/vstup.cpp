/*
 * Shows a refusal with the bell; its false makes vloz_castku ask again.
 */
#include "vstup.h"

#include "barvy.h"

bool odmitni(Relace &r, const char *zprava) {
    r.hlaska(zprava, barvy::hlaska);
    r.zvonek();
    return false;
}
