// Finance: the bank, the loan shark and buying popularity.
#pragma once

#include "obrazovka.h"
#include "stav.h"

Obrazovka banka();
Obrazovka lichvar();
Obrazovka zvyseni_popularity();
