// The voyage: departure, monthly accounts and events at sea.
#pragma once

#include "obrazovka.h"
#include "relace.h"
#include "stav.h"

// The departure screen: five destinations or stay; a chosen one runs the whole voyage.
Prechod odjezd(Relace &r);
// 1 when the merchants of the town being entered buy from the player (chance popularita %).
int popular(Relace &r);
// Note the sense: 1 when the voyage is NOT affordable (after telling the player what is
// missing), 0 when the cash covers this month's costs.
int testik(Relace &r);
// Books the month (costs, tax, interest) and shows the statement; the key stays queued.
void odpocet(Relace &r);
// At most one event at sea on its own screen; 1 when one happened. The key stays queued.
int nahoda(Relace &r);
