// The extreme values a file or a very long game can put into the state: every sum, product
// and tax over them stays defined (the sanitizer build aborts on the first overflow) and is
// held at the 32-bit limit rather than wrapped.
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "ceny.h"
#include "finance.h"
#include "okna.h"
#include "plavba.h"
#include "pomocne.h"
#include "shell.h"
#include "trh.h"

namespace {

constexpr i32 min32 = std::numeric_limits<i32>::min();
constexpr i32 max32 = std::numeric_limits<i32>::max();

struct Krajni {
    const char *nazev;
    i32 hotovost, konto, dluh, zbozi, cena, popularita, plavby;
};
void PrintTo(const Krajni &k, std::ostream *os) {
    *os << k.nazev;
}

class KrajniHodnoty : public Konzolovy, public ::testing::WithParamInterface<Krajni> {
  protected:
    SkriptovanaNahoda los;

    void SetUp() override {
        Konzolovy::SetUp();
        r.init_screen(2, 0);
        hra.obtiznost = 3;
        nastav_koeficienty(hra, 3);
        std::strcpy(hra.mesto, "Kanton");
        std::strcpy(hra.mesto1, "Kanton");
        std::strcpy(hra.jmeno, "Wang");
        nastav();
    }
    // The state of the row: every holding and every price alike.
    void nastav() {
        const Krajni &k = GetParam();
        hra.hotovost() = k.hotovost;
        hra.konto() = k.konto;
        hra.dluh() = k.dluh;
        for (int g = 0; g < 10; ++g) {
            hra.zbozi(g) = k.zbozi;
            hra.bedny_mesto[g][0] = k.zbozi;
            hra.bedny_mesto[g][1] = k.cena;
        }
        hra.popularita = k.popularita;
        hra.pocet_plaveb = k.plavby;
    }
    void skriptuj(std::vector<i32> tahy) {
        los.hodnoty = std::move(tahy);
        los.pozice = 0;
        r.nastav_nahodu(&los);
    }
    // One event at sea from the given draws; its screen is left by a key.
    void udalost(std::vector<i32> tahy) {
        nastav();
        skriptuj(std::move(tahy));
        stiskni(klavesa::mezera);
        ASSERT_TRUE(dobehni(nahoda));
        p.klavesy.clear();
    }
};

// Every place the state's numbers meet: holdings' value, trade totals and tax, the checks of
// an amount, the month's costs, interest and town tax, the events at sea, the popularity
// price and the status panel.
TEST_P(KrajniHodnoty, AritmetikaZustaneDefinovana) {
    EXPECT_NO_FATAL_FAILURE(hodnota_pasiv(hra));
    for (int prodej = 0; prodej <= 1; ++prodej)
        for (int g = 0; g < 10; ++g) {
            SCOPED_TRACE("good " + std::to_string(g) + " mode " + std::to_string(prodej));
            nastav();
            hra.prodej = prodej;
            tok.akt_zbozi = g;
            info_nakup(r);
            // The amount dialogue: its checks and its confirmation, declined.
            for (const char *mnozstvi : {"0", "1", "9999"}) {
                pis(mnozstvi);
                stiskni(klavesa::enter);
                stiskni('N');
                ASSERT_TRUE(dobehni(vlastni_nakup));
                p.klavesy.clear();
            }
            // The booking itself, of the largest amount the field takes.
            koupeni(r, 9999);
            nastav();
            hra.prodej = prodej;
            koupeni(r, 1);
        }

    nastav();
    stiskni(klavesa::mezera);
    ASSERT_TRUE(dobehni(testik));
    p.klavesy.clear();
    nastav();
    stiskni(klavesa::mezera);
    ASSERT_TRUE(dobehni(odpocet));
    p.klavesy.clear();

    udalost({2, 0, 0});    // pirates of strength 10, beaten or not
    udalost({2, 14, 0});   // pirates of strength 24
    udalost({0, 1, 9, 0}); // money from a wreck
    udalost({0, 0, 5, 5}); // a storm: the repair
    udalost({0, 0, 5, 0}); // a storm: half the cargo overboard

    for (int prodej = 0; prodej <= 1; ++prodej) {
        nastav();
        hra.prodej = prodej;
        for (i32 castka : {0, 1, 9999999}) {
            odmitnuti_banky(r, castka);
            odmitnuti_lichvare(r, castka);
        }
    }
    for (int koef : {1, 3, 5})
        cena_bodu(GetParam().hotovost, koef);
    nastav();
    pis("999");
    stiskni(klavesa::enter);
    pis("0");
    stiskni(klavesa::enter);
    stiskni('N');
    ASSERT_TRUE(dobehni(zvyseni_popularity));
    p.klavesy.clear();

    nastav();
    tisk_aktualni_stav(r);
    popular(r);
}

INSTANTIATE_TEST_SUITE_P(
    Stavy, KrajniHodnoty,
    ::testing::Values(Krajni{"VseNejmensi", min32, min32, min32, min32, min32, min32, min32},
                      Krajni{"VseNejvetsi", max32, max32, max32, max32, max32, max32, max32},
                      Krajni{"ZboziZaporneCenyVelke", max32, min32, max32, min32, max32, min32, 1},
                      Krajni{"HotovostNejmensiJinakVse", min32, max32, max32, max32, max32, 100,
                             max32},
                      Krajni{"KontoNejmensiDluhZaporny", max32, min32, min32, 1, min32, 0, 0},
                      Krajni{"Nuly", 0, 0, 0, 0, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.nazev); });

class Hodnoty : public Konzolovy {
  protected:
    void SetUp() override {
        Konzolovy::SetUp();
        r.init_screen(2, 0);
        init_pocty_vseho(hra);
        std::strcpy(hra.mesto, "Kanton");
    }
};

// Ten products of 2^62 do not fit 64 bits; the value is held at the 32-bit limit, on the side
// of the terms, where "-2147483648" came from a wrapped sum before.
TEST_F(Hodnoty, HodnotaZboziSeDrziMeze) {
    struct Pripad {
        i32 zbozi, cena, hodnota;
    } pripady[] = {
        {min32, min32, max32}, {max32, max32, max32},  {min32, max32, min32},
        {max32, min32, min32}, {100, 20000, 20000000}, {0, min32, 0},
    };
    for (const auto &pr : pripady) {
        for (int g = 0; g < 10; ++g) {
            hra.zbozi(g) = pr.zbozi;
            hra.bedny_mesto[g][1] = pr.cena;
        }
        EXPECT_EQ(hodnota_pasiv(hra), pr.hodnota) << pr.zbozi << " x " << pr.cena;
    }
    // Play's values: the plain sum, item by item.
    hra.stav = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const i32 ceny[10] = {10, 100, 500, 1000, 20, 50, 200, 800, 2000, 15000};
    i32 ocekavana = 0;
    for (int g = 0; g < 10; ++g) {
        hra.bedny_mesto[g][1] = ceny[g];
        ocekavana += (g + 1) * ceny[g];
    }
    EXPECT_EQ(hodnota_pasiv(hra), ocekavana);
}

// Sales put no floor under popularity, but it stops at the 32-bit limit instead of wrapping
// round to 2147483647.
TEST_F(Hodnoty, PopularitaProdejemNepretece) {
    const struct {
        int pred, po;
    } pripady[] = {{min32, min32},         {min32 + 3, min32}, {min32 + 5, min32},
                   {min32 + 6, min32 + 1}, {-7, -12},          {3, -2}};
    for (const auto &pr : pripady) {
        init_pocty_vseho(hra);
        hra.hotovost() = 100;
        hra.zbozi(opium) = 10;
        hra.bedny_mesto[opium][1] = 2000; // 15000$ after tax on a wealth of 1100$
        hra.bedny_mesto[lod][1] = 1000;
        hra.popularita = pr.pred;
        hra.prodej = 1;
        tok.akt_zbozi = opium;
        const Zauctovani z = koupeni(r, 10);
        EXPECT_GT(z.pop, 5) << "the loss is the largest, 5";
        EXPECT_EQ(hra.popularita, pr.po) << "from " << pr.pred;
    }
}

} // namespace
