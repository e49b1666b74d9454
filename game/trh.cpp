#include "trh.h"

void nove_hodnoty() {}
Obrazovka nakup() { return Obrazovka::game; }
Obrazovka prodej_zbozi() { return Obrazovka::game; }
i32 hodnota_pasiv() { return 0; }
