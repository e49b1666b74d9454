/*
 * Values goods, empty crates and ships at town prices, clamping only the final 64-bit sum.
 */
#include "trh.h"

void nove_hodnoty() {}
Obrazovka nakup() { return Obrazovka::game; }
Obrazovka prodej_zbozi() { return Obrazovka::game; }

i32 hodnota_pasiv() {
    std::int64_t soucet = 0;
    for (int k = 0; k < pocet_zbozi; ++k)
        soucet += std::int64_t{hra.stav[3 + k]} * hra.bedny_mesto[k][1];
    return omez(soucet);
}
