/*
 * Tests the market of the trading game in four steps: drawing stock and prices, checking a typed
 * amount, booking the trade and drawing the screens. nove_hodnoty fills hra.bedny_mesto from a
 * random source that the tests can script; vlastni_nakup checks the amount against that market and
 * the player's holdings; koupeni books it; nakup and prodej_zbozi wrap this in a menu and return
 * the next screen. The tests share the game in hra, the cursor and chosen item in tok, and the
 * scripted keys in p. The chosen item and the buy or sell flag have to be set before the dialogue
 * or the booking is called directly.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ceny.h"
#include "okna.h"
#include "pomocne.h"
#include "shell.h"
#include "trh.h"

namespace {

// ---- The draw ---------------------------------------------------------------------------

struct Rozsah {
    // Both ends belong to the span.
    int od, po;
};
// clang-format off
// Stock by band and level; price by item and level.
const Rozsah zasoby[3][3] = {
    {{1, 100}, {334, 433}, {667, 766}},
    {{101, 200}, {434, 533}, {767, 866}},
    {{200, 333}, {534, 666}, {867, 1000}},
};
// The first index is the item, the second the level, from the dearest to the cheapest. Two items
// are irregular: for item 5 levels 2 and 3 overlap from 46 to 53 and nothing covers 88 to 94, and
// for item 6 the price 316 is missing.
const Rozsah ceny[10][3] = {
    {{48, 68}, {27, 47}, {7, 26}},
    {{182, 256}, {106, 181}, {32, 105}},
    {{537, 750}, {331, 536}, {125, 330}},
    {{1501, 2000}, {1001, 1500}, {500, 1000}},
    {{24, 33}, {13, 23}, {3, 12}},
    {{95, 135}, {46, 87}, {15, 53}},
    {{317, 441}, {190, 315}, {63, 189}},
    {{918, 1250}, {584, 917}, {250, 583}},
    {{2334, 3000}, {1667, 2333}, {1000, 1666}},
    {{16663, 20000}, {13331, 16662}, {10000, 13330}},
};
// clang-format on

// A random source given as a function of the draw's position and its n; it records every n.
class Losovani : public ZdrojNahody {
  public:
    // Receives the zero-based position of the draw and its n, and returns the value drawn.
    std::function<i32(int, i32)> f;
    std::vector<i32> n;
    i32 nahodne(i32 m) override {
        // The n is stored first, so size() - 1 is the position of the current draw.
        n.push_back(m);
        return f(static_cast<int>(n.size()) - 1, m);
    }
};

// The loader takes a price as one the draw can give: exactly the lowest to the highest price
// of the item over its three levels.
TEST(Losovani, CenaZLosovaniOdNejnizsiPoNejvyssi) {
    for (int k = 0; k < 10; ++k) {
        int od = ceny[k][0].od, po = ceny[k][0].po;
        // For item 0 the three levels join to 7 to 68, so 6 and 69 are refused.
        for (const Rozsah &r : ceny[k]) {
            od = std::min(od, r.od);
            po = std::max(po, r.po);
        }
        EXPECT_TRUE(cena_z_losovani(k, od)) << k;
        EXPECT_TRUE(cena_z_losovani(k, po)) << k;
        EXPECT_FALSE(cena_z_losovani(k, od - 1)) << k;
        EXPECT_FALSE(cena_z_losovani(k, po + 1)) << k;
    }
    // 10 and -1 lie just outside the item numbers and have to be refused without a lookup in the
    // price table.
    EXPECT_FALSE(cena_z_losovani(10, 100));
    EXPECT_FALSE(cena_z_losovani(-1, 100));
    // And every price the generator draws passes.
    Hra hra;
    Generator kostky;
    // The fixed seed makes the 2000 draws the same in every run, so a failure can be repeated.
    kostky.zasej(7);
    for (int tah = 0; tah < 2000; ++tah) {
        nove_hodnoty(hra, kostky);
        for (int k = 0; k < 10; ++k)
            ASSERT_TRUE(cena_z_losovani(k, hra.bedny_mesto[k][1]))
                << k << ": " << hra.bedny_mesto[k][1];
    }
}

// Sets up a running game in Kanton with a fixed market, so that expected texts and sums can be
// worked out by hand. Tests change single values before they open a screen.
class Trh : public Konzolovy {
  protected:
    void SetUp() override {
        Konzolovy::SetUp();
        // VolbaZbozi calls SetUp a second time in the middle of the test, so keys left by the
        // first run must not reach the second.
        p.klavesy.clear();
        r.init_screen(2, 0);
        init_pocty_vseho(hra);
        std::strcpy(hra.mesto, "Kanton");
        tok.rozehrana = true;
        // Each pair is the stock and the price of one item, in item order 0 to 9.
        const i32 trh[10][2] = {{200, 50},  {100, 200}, {30, 600},  {5, 1500},    {80, 25},
                                {300, 100}, {500, 300}, {700, 900}, {1000, 2500}, {3, 15000}};
        // The bytes are copied as they are, so the local array has to keep the element type and
        // the 10 by 2 shape of bedny_mesto.
        std::memcpy(hra.bedny_mesto, trh, sizeof trh);
    }
    std::string hlaseni() const {
        std::string r = radek(24);
        // On a blank row find_last_not_of returns npos; adding 1 wraps it to 0, and the result is
        // an empty string.
        return r.substr(0, r.find_last_not_of(' ') + 1);
    }
    // Runs the trade dialogue for item k: the amount, Enter, then the answer if any.
    void obchod(int prodej, int k, const std::string &kolik, int odpoved) {
        hra.prodej = prodej;
        tok.akt_zbozi = k;
        init_hlavni_okno(r);
        pis(kolik);
        stiskni(klavesa::enter);
        // 0 stands for no answer: a refused amount never reaches the question, and the run ends
        // while the field waits for another amount.
        if (odpoved)
            stiskni(odpoved);
        dobehni([&] { vlastni_nakup(r); });
    }
};

TEST_F(Trh, LosovaniPoradiATabulky) {
    // Every level with every band, stock and price draws at both ends of their spans.
    const int urovne[3] = {0, 80, 95}, pasma[3] = {10, 60, 90};
    for (int u = 0; u < 3; ++u)
        for (int b = 0; b < 3; ++b)
            for (bool horni : {false, true}) {
                Losovani l;
                l.f = [&](int i, i32 n) {
                    // Each item takes four draws in a fixed order: level, band, stock within the
                    // span, price within the span.
                    switch (i % 4) {
                    case 0:
                        return urovne[u];
                    case 1:
                        return pasma[b];
                    default:
                        // A draw lies between 0 and n - 1, so these two values reach the upper and
                        // the lower end of a span.
                        return horni ? n - 1 : 0;
                    }
                };
                r.nastav_nahodu(&l);
                nove_hodnoty(hra, *r.nahoda);
                // Ten items with four draws each; a further or a missing draw would shift the
                // values of the items after it.
                ASSERT_EQ(l.n.size(), 40u);
                for (int k = 0; k < 10; ++k) {
                    SCOPED_TRACE(testing::Message() << "k=" << k << " u=" << u << " b=" << b);
                    EXPECT_EQ(l.n[4 * k], 100);
                    EXPECT_EQ(l.n[4 * k + 1], 100);
                    int S = horni ? zasoby[b][u].po : zasoby[b][u].od;
                    int P = horni ? ceny[k][u].po : ceny[k][u].od;
                    // Ships are stocked in hundredths of the drawn number, with the remainder
                    // dropped: 1000 gives 10 and 1 gives 0.
                    EXPECT_EQ(hra.bedny_mesto[k][0], k == 9 ? S / 100 : S);
                    EXPECT_EQ(hra.bedny_mesto[k][1], P);
                    EXPECT_EQ(hra.cena[k], P);
                }
            }
}

TEST_F(Trh, LosovaniPoPolozkach) {
    // Item 0: level 2 (81), middle band (51), stock 434+7, price 27+3; item 1: level 1 (75),
    // low band (45), stock 1+0, price 182+74; the ships: level 3, high band, stock 1000.
    SkriptovanaNahoda z;
    // Draws count from 0 while the percentages count from 1: a drawn 80 is the 81 that means level
    // 2, and a drawn 74 is the 75 that is still level 1.
    z.hodnoty = {80, 50, 7, 3, 74, 44, 0, 74};
    // Items 2 to 8 get zeros, that is, the low end of level 1 and the low band.
    for (int k = 2; k < 9; ++k)
        z.hodnoty.insert(z.hodnoty.end(), {0, 0, 0, 0});
    // The ships: 867 + 133 = 1000 in stock, stored as 10, and the price 10000 + 0.
    z.hodnoty.insert(z.hodnoty.end(), {90, 80, 133, 0});
    r.nastav_nahodu(&z);
    nove_hodnoty(hra, *r.nahoda);
    // All 40 scripted values were used, so the draw asked for exactly as many as planned.
    EXPECT_EQ(z.pozice, z.hodnoty.size());
    EXPECT_EQ(hra.bedny_mesto[0][0], 441);
    EXPECT_EQ(hra.bedny_mesto[0][1], 30);
    EXPECT_EQ(hra.bedny_mesto[1][0], 1);
    EXPECT_EQ(hra.bedny_mesto[1][1], 256);
    EXPECT_EQ(hra.bedny_mesto[9][0], 10);
    EXPECT_EQ(hra.bedny_mesto[9][1], 10000);
}

TEST_F(Trh, LosovaniSanceUrovniAPasem) {
    // Scripted over all 100 values of each draw: the odds are exact.
    std::array<int, 3> urovne{}, pasma{};
    for (int v = 0; v < 100; ++v) {
        Losovani l;
        // The level and the band get the same v, and the other two draws are 0. Stock and price
        // then sit at the low end of their spans, which identifies both choices.
        l.f = [&](int i, i32) { return i % 4 < 2 ? v : 0; };
        r.nastav_nahodu(&l);
        nove_hodnoty(hra, *r.nahoda);
        for (int u = 0; u < 3; ++u)
            urovne[u] += hra.bedny_mesto[0][1] == ceny[0][u].od;
        // The low end of a stock span belongs to one band and one level, 434 for instance to the
        // middle band at level 2, so the level is tested together with it.
        for (int b = 0; b < 3; ++b)
            for (int u = 0; u < 3; ++u)
                pasma[b] += hra.bedny_mesto[0][1] == ceny[0][u].od &&
                            hra.bedny_mesto[0][0] == zasoby[b][u].od;
    }
    // Draws 0 to 74 give level 1, 75 to 89 level 2 and 90 to 99 level 3; the bands change at 45
    // and 80.
    EXPECT_EQ(urovne, (std::array<int, 3>{75, 15, 10}));
    EXPECT_EQ(pasma, (std::array<int, 3>{45, 35, 20}));
}

TEST_F(Trh, LosovaniNahodneRozsahy) {
    std::array<int, 3> urovne{};
    int kolikrat = 0;
    for (std::uint32_t seminko = 1; seminko <= 3000; ++seminko) {
        r.zasej_nahodu(seminko);
        nove_hodnoty(hra, *r.nahoda);
        for (int k = 0; k < 10; ++k) {
            i32 S = hra.bedny_mesto[k][0], P = hra.bedny_mesto[k][1];
            ASSERT_EQ(hra.cena[k], P);
            if (k == 9) {
                // A drawn stock below 100 leaves no ship for sale, so zero is valid for this item
                // only.
                ASSERT_GE(S, 0);
                ASSERT_LE(S, 10);
            } else {
                ASSERT_GE(S, 1);
                ASSERT_LE(S, 1000);
            }
            int u = -1;
            // Counting down lets the lowest matching level win when spans overlap, which concerns
            // item 5 alone; it is left out of the statistics below for that reason.
            for (int v = 2; v >= 0; --v)
                if (P >= ceny[k][v].od && P <= ceny[k][v].po)
                    u = v;
            ASSERT_NE(u, -1) << "k=" << k << " P=" << P;
            if (k != 5) { // Zbraně levels 2 and 3 overlap
                ++urovne[u];
                ++kolikrat;
            }
            if (k == 5) {
                // These prices lie between the top of level 2 at 87 and the bottom of level 1 at
                // 95.
                ASSERT_FALSE(P >= 88 && P <= 94);
            }
            if (k == 6) {
                ASSERT_NE(P, 316);
            }
        }
    }
    // Nine items over 3000 seeds give 27000 samples. For independent draws the standard error of a
    // 75 per cent share is about 0.26 points, so 1.5 is wide enough for chance and narrow enough
    // to show wrong odds.
    EXPECT_NEAR(100.0 * urovne[0] / kolikrat, 75, 1.5);
    EXPECT_NEAR(100.0 * urovne[1] / kolikrat, 15, 1.5);
    EXPECT_NEAR(100.0 * urovne[2] / kolikrat, 10, 1.5);
}

// ---- The trade checks -------------------------------------------------------------------

struct Pripad {
    // One typed amount with its outcome. projde says whether the question about the transaction
    // appears; zvonky is the number of bell rings expected on the way.
    const char *nazev;
    int prodej, k;
    const char *kolik;
    std::function<void()> priprav;
    bool projde;
    const char *hlaseni; // UTF-8, "" when none
    long zvonky;
};
void PrintTo(const Pripad &c, std::ostream *os) {
    *os << c.nazev;
}

// The cases prepare a copy of the game under test, which then takes it over (priprav()).
Hra pripravovana;
// Short names for the table's lambdas, which reach these globals without capturing anything. st[0]
// is the cash and item k is held at st[k + 3], so st[3] is item 0, st[7] the empty crates and
// st[12] the ships.
auto &st = pripravovana.stav;
auto &bm = pripravovana.bedny_mesto;
// Limits are tested at the last accepted amount and one above it. With 2000$ at 50$ each, 40 fit
// and 41 cost 2050$; one ship carries 100 crates, of which 50 exist, so 50 more fit. An amount of
// 70 against a stock of 60 breaks two limits: the bell rings twice and the later message stays.
// Zero passes even when the player already has too many crates.
const Pripad pripady_mnozstvi[] = {
    {"presne zasoba", 0, 0, "40", [] { bm[0][0] = 40; }, true, "", 0},
    {"zasoba + 1", 0, 0, "41", [] { bm[0][0] = 40; }, false,
     "Ve městě je jen 40 beden, nemůžeš koupit víc!", 1},
    {"zasoba 1 bedna", 0, 0, "2", [] { bm[0][0] = 1; }, false,
     "Ve městě je jen 1 bedna, nemůžeš koupit víc!", 1},
    {"zadne lode ve meste", 0, 9, "1", [] { bm[9][0] = 0; }, false,
     "Ve městě je jen 0 beden, nemůžeš koupit víc!", 1},
    {"presne hotovost", 0, 0, "40", [] { st[0] = 2000; }, true, "", 0},
    {"hotovost + 1", 0, 0, "41", [] { st[0] = 2000; }, false,
     "Koupení 41 beden stojí 2050$, tolik peněz bohužel nemáš!", 1},
    {"nula bez penez", 0, 0, "0", [] { st[0] = 0; }, true, "", 0},
    {"presne prazdne bedny", 0, 0, "50", [] {}, true, "", 0},
    {"prazdne bedny + 1", 0, 0, "51", [] {}, false,
     "Tvoje kapacita je jen 50 beden, víc prázdných beden bohužel nemáš!", 1},
    {"3 prazdne bedny", 0, 0, "4", [] { st[7] = 3; }, false,
     "Tvoje kapacita je jen 3 bedny, víc prázdných beden bohužel nemáš!", 1},
    {"lod bez beden a mista", 0, 9, "1", [] { st[0] = 20000, st[7] = 0, st[3] = 100; }, true, "",
     0},
    {"presne misto", 0, 4, "50", [] {}, true, "", 0},
    {"misto + 1", 0, 4, "51", [] {}, false,
     "Na každou loď se vejde 100 beden! Máš 1 loď = 100 beden dohromady.", 1},
    {"zasoba i misto", 0, 4, "70", [] { bm[4][0] = 60; }, false,
     "Na každou loď se vejde 100 beden! Máš 1 loď = 100 beden dohromady.", 2},
    {"vic beden nez lodi unesou: 0", 0, 4, "0", [] { st[7] = 150; }, true, "", 0},
    {"vic beden nez lodi unesou: 1", 0, 4, "1", [] { st[7] = 150; }, false,
     "Na každou loď se vejde 100 beden! Máš 1 loď = 100 beden dohromady.", 1},
    {"prodej vse", 1, 0, "2", [] { st[3] = 2; }, true, "", 0},
    {"prodej vic nez 2", 1, 0, "3", [] { st[3] = 2; }, false,
     "Máš jen 2 bedny, nemůžeš prodat víc!", 1},
    {"prodej vic nez 1", 1, 0, "2", [] { st[3] = 1; }, false,
     "Máš jen 1 bedna, nemůžeš prodat víc!", 1},
    {"posledni lod", 1, 9, "2", [] { st[12] = 2; }, false, "Nemůžeš prodat svojí poslední loď!!!",
     1},
    {"jedina lod", 1, 9, "1", [] {}, false, "Nemůžeš prodat svojí poslední loď!!!", 1},
    {"vsechny lode az na jednu", 1, 9, "1", [] { st[12] = 2; }, true, "", 0},
};

class KontrolyMnozstvi : public Trh, public ::testing::WithParamInterface<Pripad> {};

TEST_P(KontrolyMnozstvi, Obchod) {
    const Pripad &c = GetParam();
    SCOPED_TRACE(c.nazev);
    // The lambdas edit the global copy, so the fixture's game is copied out, changed and copied
    // back. Starting from hra each time keeps one case from leaking into the next.
    pripravovana = hra;
    c.priprav();
    hra = pripravovana;
    const auto pred = hra.stav;
    // An accepted amount is followed by the answer yes. A refused one gets no further key, so its
    // message is still on the screen when the run stops.
    obchod(c.prodej, c.k, c.kolik, c.projde ? 'A' : 0);
    EXPECT_EQ(hlaseni(), c.hlaseni);
    EXPECT_EQ(kon.zvonky, c.zvonky);
    // rfind with position 0 can match only at the start of the row, so this asks whether the row
    // begins with the question.
    EXPECT_EQ(okno(16).rfind("Chceš uskutečnit transakci?", 0) == 0, c.projde);
    if (c.projde) {
        EXPECT_EQ(okno(16), rada({{1, "Chceš uskutečnit transakci?"}, {40, "Ano Ne"}}));
    } else {
        // A refusal must leave everything the player holds as it was.
        EXPECT_EQ(hra.stav, pred);
        EXPECT_EQ(atribut(1, 24), 2 * 16 + 15); // the message is white on green
    }
}

INSTANTIATE_TEST_SUITE_P(Trh, KontrolyMnozstvi, ::testing::ValuesIn(pripady_mnozstvi),
                         jmeno_radku<Pripad>);

TEST_F(Trh, OdmitnutiPakNoveMnozstvi) {
    hra.prodej = 0;
    tok.akt_zbozi = 4;
    init_hlavni_okno(r);
    // One ship has room for 50 more crates, so 51 is refused and 50 accepted, at 50 * 25 = 1250$.
    pis("51");
    stiskni(klavesa::enter);
    pis("50");
    stiskni(klavesa::enter);
    stiskni('N');
    dobehni([&] { vlastni_nakup(r); });
    // The new amount starts from an empty field; the old 51 is gone, and the field is 4 characters
    // wide.
    EXPECT_EQ(okno(14), rada({{1, "Kolik chceš koupit beden? [50  ]"}}));
    EXPECT_EQ(okno(15), rada({{1, "Chystáš se koupit 50 beden za 1250$"}}));
    EXPECT_EQ(hlaseni(), ""); // erased on the key that began the new amount
    EXPECT_EQ(kon.zvonky, 1);
    EXPECT_EQ(hra.zbozi(kapacita), 50); // "Ne" books nothing
    EXPECT_EQ(hra.bedny_mesto[4][0], 80);
}

// ---- Booking ----------------------------------------------------------------------------

struct PripadZauctovani {
    // prodej is 0 for a purchase and 1 for a sale, k is the item and n the number of pieces.
    int prodej, k;
    i32 n;
    std::function<void()> priprav;
    // drzeno repeats another column when the item traded is the empty crates or the ships, since
    // both are items themselves.
    i32 hotovost, prazdne, drzeno, lodi, zasoba; // afterwards
};
void PrintTo(const PripadZauctovani &c, std::ostream *os) {
    *os << "prodej=" << c.prodej << " k=" << c.k;
}
// Start: 5000$, 50 empty crates, 1 ship; prices 50, 25 (crates) and 15000 (ships).
const PripadZauctovani pripady_zauctovani[] = {
    {0, 0, 10, [] {}, 4500, 40, 10, 1, 190},                          // goods fill empty crates
    {0, 4, 10, [] {}, 4750, 60, 60, 1, 70},                           // empty crates
    {0, 9, 1, [] {}, -10000, 50, 2, 2, 2},                            // a ship needs no crates
    {1, 0, 10, [] { st[3] = 20, st[7] = 30; }, 5375, 40, 10, 1, 210}, // crates come back
    {1, 4, 10, [] { st[7] = 70; }, 5187, 60, 60, 1, 90},              // empty crates
    {1, 9, 1, [] { st[12] = 2; }, 16250, 50, 1, 1, 4},                // crates stay
};

class ZauctovaniNakupuAProdeje : public Trh,
                                 public ::testing::WithParamInterface<PripadZauctovani> {};

TEST_P(ZauctovaniNakupuAProdeje, Koupeni) {
    const PripadZauctovani &c = GetParam();
    SCOPED_TRACE(testing::Message() << "prodej=" << c.prodej << " k=" << c.k);
    pripravovana = hra;
    c.priprav();
    hra = pripravovana;
    hra.prodej = c.prodej;
    tok.akt_zbozi = c.k;
    // Booking does not check the amount; that is the dialogue's work. The ship for 15000$
    // therefore leaves the cash at 5000 - 15000 = -10000. In a sale a quarter goes in tax, rounded
    // up: ten empty crates bring 250$, the tax is 63$, and 5187$ remain.
    koupeni(r, c.n);
    EXPECT_EQ(hra.hotovost(), c.hotovost);
    EXPECT_EQ(hra.zbozi(kapacita), c.prazdne);
    EXPECT_EQ(hra.zbozi(c.k), c.drzeno);
    EXPECT_EQ(hra.zbozi(lod), c.lodi);
    EXPECT_EQ(hra.bedny_mesto[c.k][0], c.zasoba);
    if (c.prodej == 0) {
        EXPECT_EQ(hra.popularita, 100); // a purchase never costs popularity
    }
}

INSTANTIATE_TEST_SUITE_P(Trh, ZauctovaniNakupuAProdeje, ::testing::ValuesIn(pripady_zauctovani),
                         jmeno_radku<PripadZauctovani>);

struct PripadDane {
    i32 zisk, dan;
};
void PrintTo(const PripadDane &c, std::ostream *os) {
    *os << "zisk " << c.zisk;
}
// The tax is a quarter of the proceeds rounded up to whole dollars: 3 gives 0.75 and so 1, 10
// gives 2.5 and so 3, 40001 gives 10001. Without proceeds there is no tax.
const PripadDane pripady_dane[] = {{3, 1}, {4, 1}, {10, 3},       {28, 7},
                                   {0, 0}, {1, 1}, {40001, 10001}};

class DanZProdeje : public Trh, public ::testing::WithParamInterface<PripadDane> {};

TEST_P(DanZProdeje, Koupeni) {
    const PripadDane &c = GetParam();
    SCOPED_TRACE(c.zisk);
    hra.zbozi(konzervy) = 1;
    hra.hotovost() = 100000;
    // One crate is sold, so its price is the whole of the proceeds.
    hra.bedny_mesto[0][1] = c.zisk;
    hra.prodej = 1;
    tok.akt_zbozi = 0;
    const Zauctovani z = koupeni(r, 1);
    EXPECT_EQ(z.dan, c.dan);
    EXPECT_EQ(hra.hotovost(), 100000 + c.zisk - c.dan);
}

INSTANTIATE_TEST_SUITE_P(Trh, DanZProdeje, ::testing::ValuesIn(pripady_dane),
                         jmeno_radku<PripadDane>);

// zisk is what the sale brings before tax and cisty_zisk what is left of it: 6666 pays 1667 and
// leaves 4999. ztrata is the popularity lost.
struct PripadZtraty {
    i32 zisk, cisty_zisk;
    int ztrata;
};
void PrintTo(const PripadZtraty &c, std::ostream *os) {
    *os << "cisty zisk " << c.cisty_zisk;
}
// Wealth 10000 before the cash comes in; proceeds chosen for the net gain.
const PripadZtraty pripady_ztraty[] = {{6666, 4999, 1},   {6667, 5000, 1},   {13334, 10000, 2},
                                       {19999, 14999, 2}, {20000, 15000, 3}, {33334, 25000, 5},
                                       {40000, 30000, 5}};

class PopularitaZaProdej : public Trh, public ::testing::WithParamInterface<PripadZtraty> {};

TEST_P(PopularitaZaProdej, Koupeni) {
    const PripadZtraty &c = GetParam();
    SCOPED_TRACE(c.cisty_zisk);
    hra.stav = {};
    hra.hotovost() = 10000;
    hra.zbozi(konzervy) = 1;
    // With the holdings and the market zeroed, cash is the only wealth besides the crate on sale,
    // which makes the percentages easy to follow.
    std::memset(hra.bedny_mesto, 0, sizeof hra.bedny_mesto);
    hra.bedny_mesto[0][1] = c.zisk;
    hra.prodej = 1;
    tok.akt_zbozi = 0;
    const Zauctovani z = koupeni(r, 1);
    // The crate being sold is not part of this figure, although it was held when the call began;
    // the proceeds are not in it yet either.
    EXPECT_EQ(z.aktivapasiva_pred, 10000);
    EXPECT_EQ(hra.hotovost() - 10000, c.cisty_zisk);
    // The loss is one point per full 50 per cent of net gain over the earlier wealth, at least 1
    // and at most 5: 4999 on 10000 still costs 1, 14999 costs 2, 15000 costs 3, and 30000 stops at
    // 5.
    EXPECT_EQ(hra.popularita, 100 - c.ztrata);
}

INSTANTIATE_TEST_SUITE_P(Trh, PopularitaZaProdej, ::testing::ValuesIn(pripady_ztraty),
                         jmeno_radku<PripadZtraty>);

struct PripadMalehoMajetku {
    i32 hotovost, zisk;
    int ztrata;
};
void PrintTo(const PripadMalehoMajetku &c, std::ostream *os) {
    *os << "hotovost " << c.hotovost << ", zisk " << c.zisk;
}
// A wealth of -99..99 before the sale counts one per cent as 1$; other wealth keeps the rule,
// negative wealth included.
const PripadMalehoMajetku pripady_maleho_majetku[] = {
    {50, 100, 1},       {50, 1000, 5},  {-99, 1000, 5}, {0, 200, 3},
    {-10000, 40000, 1}, {100, 1000, 5}, {100, 100, 1}};

class PopularitaPriMalemNeboZapornemMajetku
    : public Trh,
      public ::testing::WithParamInterface<PripadMalehoMajetku> {};

TEST_P(PopularitaPriMalemNeboZapornemMajetku, Koupeni) {
    const PripadMalehoMajetku &c = GetParam();
    SCOPED_TRACE(testing::Message() << c.hotovost << " " << c.zisk);
    hra.stav = {};
    hra.hotovost() = c.hotovost;
    hra.zbozi(konzervy) = 1;
    std::memset(hra.bedny_mesto, 0, sizeof hra.bedny_mesto);
    hra.bedny_mesto[0][1] = c.zisk;
    hra.prodej = 1;
    tok.akt_zbozi = 0;
    koupeni(r, 1);
    // With a cash of 0, proceeds of 200 leave 150 after tax; at 1$ per cent that is 150 per cent
    // and costs 3. With -10000 one per cent is -100$, the percentage comes out negative, and the
    // minimum loss of 1 applies.
    EXPECT_EQ(hra.popularita, 100 - c.ztrata);
}

INSTANTIATE_TEST_SUITE_P(Trh, PopularitaPriMalemNeboZapornemMajetku,
                         ::testing::ValuesIn(pripady_maleho_majetku),
                         jmeno_radku<PripadMalehoMajetku>);

// ---- The screens ------------------------------------------------------------------------

TEST_F(Trh, NakupSeznam) {
    Prechod o = Obrazovka::hlavni_menu;
    // No key is queued, so the run stops at the first wait with the freshly drawn list on the
    // screen.
    dobehni([&] { o = nakup(r); });
    EXPECT_EQ(okno(1), rada({{15, "Trh města Kanton"}}));
    EXPECT_EQ(okno(2), rada({{18, "N A K U P"}}));
    EXPECT_EQ(okno(3), rada({{3, "ZA KOLIK A JAKE ZBOZI ZDE MUZES KOUPIT:"}}));
    EXPECT_EQ(okno(4), rada({{3, "0) Konzervy    50$"}, {24, "5) Zbraně:     100$"}}));
    EXPECT_EQ(okno(5), rada({{3, "1) Porcelán:   200$"}, {24, "6) Vodka:      300$"}}));
    EXPECT_EQ(okno(6), rada({{3, "2) Hedvábí:    600$"}, {24, "7) Kaviár:     900$"}}));
    EXPECT_EQ(okno(7), rada({{3, "3) Opium:     1500$"}, {24, "8) Kokain:    2500$"}}));
    EXPECT_EQ(okno(8), rada({{3, "4) Kapacita:    25$"}, {24, "9) Loď:      15000$"}}));
    EXPECT_EQ(okno(9), rada({{9, "Zatím nechci nic kupovat ..."}}));
    EXPECT_EQ(okno(10), std::string(45, '_'));
    EXPECT_EQ(okno(11), rada({{1, "Poptávka je velka. Beden ve městě: 200"}}));
    // 5000$ at 50$ each make 100. The line goes by money alone: the player has only 50 empty
    // crates, which the dialogue checks later.
    EXPECT_EQ(okno(12), rada({{1, "Za    5000$ si koupíš maximálně  100 beden."}}));
    EXPECT_EQ(okno(13), rada({{1, "Až zboží prodáš, musíš zaplatit '25%' daň."}}));
    // Row 0 highlighted (black on cyan, red hotkey), the rest plain (black on green, red key).
    EXPECT_EQ(atribut(5, 10), 3 * 16 + 4);
    EXPECT_EQ(atribut(6, 10), 3 * 16 + 0);
    EXPECT_EQ(atribut(26, 10), 2 * 16 + 4);
    EXPECT_EQ(atribut(27, 10), 2 * 16 + 0);
    EXPECT_EQ(atribut(11, 15), 2 * 16 + 4); // "Z" of the leaving row
    EXPECT_EQ(atribut(12, 15), 2 * 16 + 0);
    EXPECT_EQ(atribut(3, 17), 2 * 16 + 4); // info lines red on green
    EXPECT_EQ(hra.prodej, 0);
    // Items are chosen by their digit; the entry after them, index 10, is the leaving row with the
    // letter Z.
    EXPECT_EQ(tok.ceny[9].klavesa, std::string("9"));
    EXPECT_EQ(tok.ceny[10].klavesa, std::string("Z"));
}

TEST_F(Trh, ProdejSeznam) {
    // The highest price the draw can give shows that a five-digit price still fits its column.
    hra.bedny_mesto[9][1] = 20000;
    dobehni([&] { prodej_zbozi(r); });
    EXPECT_EQ(okno(2), rada({{17, "P R O D E J"}}));
    EXPECT_EQ(okno(3), rada({{3, "ZA KOLIK A JAKE ZBOZI ZDE MUZES PRODAT:"}}));
    EXPECT_EQ(okno(6), rada({{3, "2) Hedvabí:    600$"}, {24, "7) Kaviár:     900$"}}));
    EXPECT_EQ(okno(8), rada({{3, "4) Kapacita:    25$"}, {24, "9) Loď:      20000$"}}));
    EXPECT_EQ(okno(9), rada({{8, "Zatím nechci nic prodávat ..."}}));
    // Nothing is held at the start, so both sums are zero; the fields keep their width.
    EXPECT_EQ(okno(12), rada({{1, "Máš 0 beden, prodejem získáš        0$."}}));
    EXPECT_EQ(okno(13), rada({{1, "Po zdanění zisku dostaneš        0$."}}));
    EXPECT_EQ(hra.prodej, 1);
}

struct PripadInfa {
    // r11 to r13 are the expected window rows 11 to 13. A null r13 stands for the fixed tax notice
    // that a purchase shows.
    int prodej;
    i32 hotovost, drzeno, cena, zasoba;
    const char *r11, *r12, *r13;
};
void PrintTo(const PripadInfa &c, std::ostream *os) {
    *os << "prodej " << c.prodej << ", hotovost " << c.hotovost << ", drzeno " << c.drzeno
        << ", cena " << c.cena << ", zasoba " << c.zasoba;
}
// The demand word changes with the stock, between 333 and 334 and between 666 and 667. The noun
// follows the number: 1 bednu, 2 to 4 bedny, otherwise beden, also for 0. In sales the tax is
// rounded up, so 10$ leave 7$ and 4$ leave 3$.
const PripadInfa pripady_infa[] = {
    {0, 49, 0, 50, 333, "Poptávka je velka. Beden ve městě: 333",
     "Za      49$ si koupíš maximálně    0 beden.", nullptr},
    {0, 50, 0, 50, 334, "Poptávka je stredni. Beden ve městě: 334",
     "Za      50$ si koupíš maximálně    1 bednu.", nullptr},
    {0, 249, 0, 50, 666, "Poptávka je stredni. Beden ve městě: 666",
     "Za     249$ si koupíš maximálně    4 bedny.", nullptr},
    {0, 250, 0, 50, 667, "Poptávka je mala. Beden ve městě: 667",
     "Za     250$ si koupíš maximálně    5 beden.", nullptr},
    {1, 0, 1, 10, 1000, "Poptávka je mala. Beden ve městě: 1000",
     "Máš 1 bednu, prodejem získáš       10$.", "Po zdanění zisku dostaneš        7$."},
    {1, 0, 2, 2, 1, "Poptávka je velka. Beden ve městě: 1",
     "Máš 2 bedny, prodejem získáš        4$.", "Po zdanění zisku dostaneš        3$."},
    {1, 0, 5, 2, 1, "Poptávka je velka. Beden ve městě: 1",
     "Máš 5 beden, prodejem získáš       10$.", "Po zdanění zisku dostaneš        7$."},
};

class InfoRadky : public Trh, public ::testing::WithParamInterface<PripadInfa> {};

TEST_P(InfoRadky, Nakup) {
    const PripadInfa &c = GetParam();
    SCOPED_TRACE(c.r12);
    hra.prodej = c.prodej;
    tok.akt_zbozi = 3;
    hra.hotovost() = c.hotovost;
    hra.zbozi(opium) = c.drzeno;
    hra.bedny_mesto[3][0] = c.zasoba;
    hra.bedny_mesto[3][1] = c.cena;
    init_hlavni_okno(r);
    info_nakup(r);
    EXPECT_EQ(okno(11), rada({{1, c.r11}}));
    EXPECT_EQ(okno(12), rada({{1, c.r12}}));
    EXPECT_EQ(okno(13), rada({{1, c.r13 ? c.r13 : "Až zboží prodáš, musíš zaplatit '25%' daň."}}));
    // The info lines are written in red, so the colours have to be back at black on green for
    // whatever is drawn next.
    EXPECT_EQ(kon.atribut, 2 * 16 + 0);
}

INSTANTIATE_TEST_SUITE_P(Trh, InfoRadky, ::testing::ValuesIn(pripady_infa),
                         jmeno_radku<PripadInfa>);

struct PripadKurzoru {
    const char *nazev;
    std::vector<int> klavesy;
    // Rows 0 to 4 hold items and row 5 is the leaving row. An item's number is the row plus 5
    // times the column; on row 5 zbozi keeps the last item visited.
    int radek, sloupec, zbozi;
};
void PrintTo(const PripadKurzoru &c, std::ostream *os) {
    *os << c.nazev;
}
using sipka::dolu, sipka::nahoru, sipka::vlevo, sipka::vpravo;
// An extended key that the menu does not use: the prefix is taken and nothing moves, which sets up
// the letter cases at the end of the table.
const std::vector<int> f1{klavesa::rozsirena, klavesa::f1};
// Up and Down run in a ring of six rows, and the column is kept across the leaving row: from item
// 5 up twice gives row 4 of the same column, item 9. Left and Right both switch between the two
// columns and do nothing on the leaving row.
const PripadKurzoru pripady_kurzoru[] = {
    {"zacatek", {}, 0, 0, 0},
    {"dolu", dolu, 1, 0, 1},
    {"nahoru z 0 na odchod", nahoru, 5, 0, 0},
    {"odchod nahoru na 4", sled(nahoru, nahoru), 4, 0, 4},
    {"odchod dolu na 0", sled(nahoru, dolu), 0, 0, 0},
    {"dolu ze 4 na odchod", sled(dolu, dolu, dolu, dolu, dolu), 5, 0, 4},
    {"vpravo", vpravo, 0, 1, 5},
    {"vpravo vpravo", sled(vpravo, vpravo), 0, 0, 0},
    {"vlevo z 2", sled(dolu, dolu, vlevo), 2, 1, 7},
    {"odchod z praveho sloupce", sled(vpravo, nahoru), 5, 1, 5},
    {"odchod a nahoru v pravem", sled(vpravo, nahoru, nahoru), 4, 1, 9},
    {"odchod a dolu v pravem", sled(vpravo, dolu, dolu, dolu, dolu, dolu, dolu), 0, 1, 5},
    {"vlevo a vpravo na odchodu nic", sled(nahoru, vlevo, vpravo, vlevo), 5, 0, 0},
    // Second codes equal letters (Up 'H', Down 'P', Left 'K'): after an extended key that did
    // not move, such a letter moves, once.
    {"H bez sipky nic", {'H', 'p'}, 0, 0, 0},
    {"P po F1 je dolu", sled(f1, 'p'), 1, 0, 1},
    {"K po F1 je vlevo", sled(f1, 'K'), 0, 1, 5},
    {"sipka se po pohybu maze", sled(f1, 'P', 'P'), 1, 0, 1},
};
// Row 11 for the stock of each item in the fixture.
const char *const poptavka[10] = {
    "Poptávka je velka. Beden ve městě: 200",   "Poptávka je velka. Beden ve městě: 100",
    "Poptávka je velka. Beden ve městě: 30",    "Poptávka je velka. Beden ve městě: 5",
    "Poptávka je velka. Beden ve městě: 80",    "Poptávka je velka. Beden ve městě: 300",
    "Poptávka je stredni. Beden ve městě: 500", "Poptávka je mala. Beden ve městě: 700",
    "Poptávka je mala. Beden ve městě: 1000",   "Poptávka je velka. Beden ve městě: 3"};

class Kurzor : public Trh, public ::testing::WithParamInterface<PripadKurzoru> {};

TEST_P(Kurzor, Nakup) {
    const PripadKurzoru &c = GetParam();
    SCOPED_TRACE(c.nazev);
    stiskni(c.klavesy);
    dobehni([&] { nakup(r); });
    EXPECT_EQ(tok.cislo_radku, c.radek);
    EXPECT_EQ(tok.cislo_sloupce, c.sloupec);
    EXPECT_EQ(tok.akt_zbozi, c.zbozi);
    // Exactly the reached row is highlighted; the text cell after the hotkey tells.
    for (int k = 0; k < 11; ++k) {
        // Items start at window columns 3 and 24, so the cells after their hotkeys are screen
        // columns 6 and 27, and window row 4 is screen row 10. The leaving row begins at window
        // column 9 of row 9, hence (12,15).
        int x = k == 10 ? 12 : k < 5 ? 6 : 27, y = k == 10 ? 15 : 10 + k % 5;
        bool vybrany = c.radek == 5 ? k == 10 : k == c.radek + 5 * c.sloupec;
        EXPECT_EQ(atribut(x, y), (vybrany ? 3 : 2) * 16) << "row " << k;
    }
    if (c.radek == 5) {
        // The leaving row has no item to describe, so the three info rows have to be blank, not
        // left from the item before.
        for (int y = 11; y <= 13; ++y)
            EXPECT_EQ(okno(y), std::string(45, ' '));
    } else {
        EXPECT_EQ(okno(11), rada({{1, poptavka[c.zbozi]}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Trh, Kurzor, ::testing::ValuesIn(pripady_kurzoru),
                         jmeno_radku<PripadKurzoru>);

struct PripadOdchodu {
    std::vector<int> cesta;
};
void PrintTo(const PripadOdchodu &c, std::ostream *os) {
    *os << popis_klaves(c.cesta);
}
// Z works in either case, and Enter works on the leaving row whichever column it was reached from:
// right and five times down goes from item 5 to row 5.
const PripadOdchodu pripady_odchodu[] = {
    {{'Z'}},
    {{'z'}},
    {sled(nahoru, klavesa::enter)},
    {sled(vpravo, dolu, dolu, dolu, dolu, dolu, klavesa::enter)},
};

class OdchodZTrhu : public Trh, public ::testing::WithParamInterface<PripadOdchodu> {};

TEST_P(OdchodZTrhu, Prodej) {
    stiskni(GetParam().cesta);
    // The starting value differs from the expected one, so the check can pass only if the screen
    // really returned.
    Prechod o = Obrazovka::hlavni_menu;
    dobehni([&] { o = prodej_zbozi(r); });
    EXPECT_EQ(o, Obrazovka::game); // back with the town unchanged
    EXPECT_STREQ(hra.mesto, "Kanton");
}

INSTANTIATE_TEST_SUITE_P(Trh, OdchodZTrhu, ::testing::ValuesIn(pripady_odchodu),
                         jmeno_radku<PripadOdchodu>);

TEST_F(Trh, VolbaZbozi) {
    // Enter on an item row is its digit; a digit on the leaving row redraws only that row.
    stiskni(sipka::dolu);
    stiskni(klavesa::enter);
    dobehni([&] { nakup(r); });
    EXPECT_EQ(tok.akt_zbozi, 1);
    EXPECT_EQ(okno(14), rada({{1, "Kolik chceš koupit beden? [    ]"}}));
    EXPECT_EQ(atribut(3, 20), 2 * 16 + 4);

    // Resets the game, screen and keys, so the second half does not start in the dialogue that the
    // first half left open.
    SetUp();
    stiskni(sipka::nahoru);
    // Item 7 lies in row 2 of column 1, as 7 = 2 + 5 * 1; the cursor jumps there straight from the
    // leaving row.
    stiskni('7');
    dobehni([&] { prodej_zbozi(r); });
    EXPECT_EQ(tok.akt_zbozi, 7);
    EXPECT_EQ(tok.cislo_sloupce, 1);
    EXPECT_EQ(tok.cislo_radku, 2);
    EXPECT_EQ(atribut(12, 15), 2 * 16); // leaving row plain again
    EXPECT_EQ(atribut(27, 12), 3 * 16); // Kaviár highlighted
    EXPECT_EQ(okno(11), rada({{1, "Poptávka je mala. Beden ve městě: 700"}}));
    EXPECT_EQ(okno(14), rada({{1, "Kolik chceš prodat beden? [    ]"}}));
}

TEST_F(Trh, NakupAProdejTamAZpet) {
    std::strcpy(hra.jmeno, "Li");
    // The leading zero is accepted and the amount is still ten: 10 * 50$ = 500$.
    pis("010");
    stiskni(klavesa::enter);
    stiskni('A');
    Prechod o = Obrazovka::game;
    ASSERT_TRUE(dobehni([&] { o = nakup(r); }));
    // A finished trade returns the same screen, so the caller opens the list again and the player
    // can go on trading.
    EXPECT_EQ(o, Obrazovka::nakup);
    EXPECT_EQ(okno(15), rada({{1, "Chystáš se koupit 10 beden za 500$"}}));
    EXPECT_EQ(usek(61, 8, 18), "             4500$");
    // The status panel shows item 0 on row 15 and the empty crates on row 19; ten crates moved
    // from empty to filled.
    EXPECT_EQ(usek(61, 15, 4), "  10");
    EXPECT_EQ(usek(61, 19, 4), "  40");
    EXPECT_EQ(hra.bedny_mesto[0][0], 190);

    // Four crates bring 200$, the tax takes 50$, and the cash rises from 4500$ to 4650$. The
    // crates return as empty, 40 + 4 = 44.
    pis("04");
    stiskni(klavesa::enter);
    stiskni(klavesa::enter); // "Ano" is highlighted first
    ASSERT_TRUE(dobehni([&] { o = prodej_zbozi(r); }));
    EXPECT_EQ(o, Obrazovka::prodej_zbozi);
    EXPECT_EQ(okno(15), rada({{1, "4 bedny za 200$, po zdanění 150$"}}));
    EXPECT_EQ(usek(61, 8, 18), "             4650$");
    EXPECT_EQ(usek(61, 15, 4), "   6");
    EXPECT_EQ(usek(61, 19, 4), "  44");
    // The gain is far below half of the player's wealth, but any sale costs at least one point.
    EXPECT_EQ(usek(70, 22, 8), "Pop: 99 ");
    EXPECT_EQ(hra.bedny_mesto[0][0], 194);
}

} // namespace
