/*
 * Leads straight back to the town screen and changes no state.
 */
#include "plavba.h"

Obrazovka odjezd() { return Obrazovka::game; }
