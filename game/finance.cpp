/*
 * Each screen here returns Obrazovka::game without touching any state.
 */
#include "finance.h"

Obrazovka banka() { return Obrazovka::game; }
Obrazovka lichvar() { return Obrazovka::game; }
Obrazovka zvyseni_popularity() { return Obrazovka::game; }
