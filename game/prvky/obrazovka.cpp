/*
 * Builds the transition that screens return to reach the town unchanged.
 */
#include "obrazovka.h"

Prechod zpet_do_mesta() {
    return {Obrazovka::game, Prichod::beze_zmeny};
}
