/*
 * The false it returns keeps vloz_castku's loop asking for another amount.
 */
#include "vstup.h"

#include "barvy.h"

bool odmitni(const char *zprava) {
    hlaska(zprava, barvy::hlaska);
    zvonek();
    return false;
}
