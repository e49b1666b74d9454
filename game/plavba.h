// The voyage: departure, monthly accounts and events at sea.
#pragma once

#include "obrazovka.h"
#include "stav.h"

Obrazovka odjezd();
