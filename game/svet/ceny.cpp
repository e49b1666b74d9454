#include "ceny.h"

namespace {

struct Rozsah {
    i32 zaklad, rozpeti; // base + random(rozpeti)
};

// clang-format off
// Stock by band (low, middle, high) and level (dear, middle, cheap).
constexpr Rozsah zasoba[3][3] = {
    {{1, 100}, {334, 100}, {667, 100}},
    {{101, 100}, {434, 100}, {767, 100}},
    {{200, 134}, {534, 133}, {867, 134}},
};

// Price by item and level; the gaps and overlaps between levels are as intended.
constexpr Rozsah cenik[10][3] = {
    {{48, 21}, {27, 21}, {7, 20}},
    {{182, 75}, {106, 76}, {32, 74}},
    {{537, 214}, {331, 206}, {125, 206}},
    {{1501, 500}, {1001, 500}, {500, 501}},
    {{24, 10}, {13, 11}, {3, 10}},
    {{95, 41}, {46, 42}, {15, 39}},
    {{317, 125}, {190, 126}, {63, 127}},
    {{918, 333}, {584, 334}, {250, 334}},
    {{2334, 667}, {1667, 667}, {1000, 667}},
    {{16663, 3338}, {13331, 3332}, {10000, 3331}},
};
// clang-format on

i32 losuj(ZdrojNahody &nahoda, Rozsah r) {
    return r.zaklad + nahoda.nahodne(r.rozpeti);
}

} // namespace

void nove_hodnoty(Hra &hra, ZdrojNahody &nahoda) {
    nahoda.zacni(Tah::trh, hra.pocet_plaveb);
    i32 lodi = 0;
    for (int k = 0; k < pocet_zbozi; ++k) {
        i32 r = nahoda.nahodne(100) + 1;
        int uroven = r <= 75 ? 0 : r <= 90 ? 1 : 2;
        i32 s = nahoda.nahodne(100) + 1;
        int pasmo = s <= 45 ? 0 : s <= 80 ? 1 : 2;
        i32 S = losuj(nahoda, zasoba[pasmo][uroven]);
        i32 P = losuj(nahoda, cenik[k][uroven]);
        hra.cena[k] = P;
        hra.bedny_mesto[k][0] = S;
        hra.bedny_mesto[k][1] = P;
        if (k == lod)
            lodi = S;
    }
    hra.bedny_mesto[lod][0] = lodi / 100;
}

bool cena_z_losovani(int k, i32 cena) {
    if (k < 0 || k >= pocet_zbozi)
        return false;
    i32 od = cenik[k][0].zaklad, po = od;
    for (const Rozsah &r : cenik[k]) {
        od = r.zaklad < od ? r.zaklad : od;
        po = r.zaklad + r.rozpeti - 1 > po ? r.zaklad + r.rozpeti - 1 : po;
    }
    return cena >= od && cena <= po;
}

i32 hodnota_pasiv(const Hra &hra) {
    // Held within 32 bits at every step: ten products of 2^62 would not fit 64 bits. In play
    // no term is negative, so this is the plain sum, held at its limit.
    std::int64_t soucet = 0;
    for (int k = 0; k < pocet_zbozi; ++k)
        soucet = omez(soucet + std::int64_t{hra.zbozi(k)} * hra.bedny_mesto[k][1]);
    return static_cast<i32>(soucet);
}
