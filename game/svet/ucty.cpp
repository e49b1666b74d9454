/*
 * Works out a month's costs and interest from the balances in Hra. Both public functions clear the
 * month's figures and then run the two helpers in a fixed order: ship and crate costs first,
 * because the second helper adds them to the tax for the total. zuctuj_mesic books the interest
 * between them, so the tax counts an account already raised by it.
 */
#include "ucty.h"

#include <cmath>

namespace {

// The month's costs without interest: ships, and crates.
void naklady_mesice(Hra &hra) {
    hra.naklady_za_lod = omez(std::int64_t{hra.pocet_lodi()} * hra.koef_naklady_za_lod);
    hra.naklady_za_bedny = omez(hra.pocet_beden() * hra.koef_naklady_za_bedny);
}

// The tax is the product as a double rounded up, so a whole product stays whole
// (50 x 1.3 gives 65); never below 2$.
void mestska_dan_a_celkem(Hra &hra) {
    hra.aktiva = omez(std::int64_t{hra.hotovost()} + hra.konto());
    // Only whole hundreds are taxed: 5099$ gives 50, which at 1.3 makes 65$.
    double soucin = static_cast<double>(hra.aktiva / 100) * hra.koef_mestska_dan;
    hra.mestska_dan = std::ceil(soucin);
    hra.mestska_dan1 = omez(static_cast<std::int64_t>(hra.mestska_dan));
    if (hra.mestska_dan1 < 2)
        hra.mestska_dan1 = 2;
    hra.naklady_na_plavbu =
        omez(std::int64_t{hra.naklady_za_lod} + hra.naklady_za_bedny + hra.mestska_dan1);
}

} // namespace

void spocti_naklady(Hra &hra) {
    hra.naklady_za_lod = hra.naklady_za_bedny = hra.prijem_z_banky = hra.vydej_lichvarovi = 0;
    naklady_mesice(hra);
    mestska_dan_a_celkem(hra);
}

void zuctuj_mesic(Hra &hra) {
    hra.naklady_za_lod = hra.naklady_za_bedny = hra.prijem_z_banky = hra.vydej_lichvarovi = 0;
    hra.mestska_dan = 0;
    hra.aktiva = 0;
    naklady_mesice(hra);
    hra.prijem_z_banky = urok(hra.konto(), hra.koef_prijem_z_banky);
    hra.vydej_lichvarovi = urok(hra.dluh(), hra.koef_vydej_lichvarovi);
    hra.konto() = omez(std::int64_t{hra.konto()} + hra.prijem_z_banky);
    hra.dluh() = omez(std::int64_t{hra.dluh()} + hra.vydej_lichvarovi);
    mestska_dan_a_celkem(hra);
    hra.hotovost() = omez(std::int64_t{hra.hotovost()} - hra.naklady_na_plavbu);
}

i32 urok(i32 castka, int koef) {
    // Without this, 1$ to 99$ would divide to 0. A negative balance gives negative interest: -250
    // at 5 is -2 x 5 = -10.
    if (castka > 0 && castka < 100)
        return koef;
    return omez(std::int64_t{castka / 100} * koef);
}
