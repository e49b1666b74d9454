/*
 * Exercises a trading game's monthly accounts, choice of destinations, events at sea and whole
 * voyages, then reads back both the game state and the screen. A test sets up the state in hra,
 * queues keys with stiskni and, where chance matters, hands raw random results to skriptuj, all
 * before it makes the call. dobehni then runs the call until it returns or waits for a key that
 * isn't queued, and both count as success. Tests use that second ending to look at a screen before
 * it is dismissed. Keys left in the queue are checked too, because the next screen is meant to
 * read them.
 */
#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>

#include "mesta.h"
#include "okna.h"
#include "plavba.h"
#include "pomocne.h"
#include "shell.h"

namespace {

// The order matters, because tests refer to towns by row counted from 0: Kanton is row 1, Manila
// 3, Nagasaki 9 and Kalkata 19. Moving a name breaks the scripted draws and the expected menus.
const char *const seznam_mest = "Honkong Kanton Macao Manila Batavia Malaka Bangkok Saigon Hanoj "
                                "Nagasaki Edo Osaka Kagosima Pusan Sanghaj Ningbo Amoy Fuzou "
                                "Madras Kalkata";

// A scripted source that also records the range n of every draw, and turns a draw that
// never ends into a failure.
class ZapisujiciNahoda : public SkriptovanaNahoda {
  public:
    // Holds the ranges since the last skriptuj, which clears it, so a test can compare the whole
    // sequence of draws with the one it expects.
    std::vector<i32> meze;
    i32 nahodne(i32 n) override {
        // Recorded before the script is consulted, so a draw that the script can't serve still
        // shows up here.
        meze.push_back(n);
        // Rejected destinations are drawn again, so a faulty choice could loop for ever. The
        // 10001st draw since the last clearing throws and ends such a loop.
        if (meze.size() > 10000)
            throw std::runtime_error("the draw does not end");
        return SkriptovanaNahoda::nahodne(n);
    }
};

// The raw result of nahodne that makes nahodne_mezi(od, ...) give hodnota.
constexpr i32 z(i32 od, i32 hodnota) {
    // Raw results count from 0, so z(1, 6) is 5 and z(5000, 7000) is 2000. Tests can then state
    // the value the game sees instead of its offset.
    return hodnota - od;
}

// A text attribute keeps the background in the high four bits and the foreground in the low four,
// hence the factor 16.
constexpr int cervena_na_zelene = barva::zelena * 16 + barva::cervena;
constexpr int bila_na_zelene = barva::zelena * 16 + barva::bila;

class Plavba : public Konzolovy {
  protected:
    // Takes effect when skriptuj installs it. A test that never calls skriptuj runs on whatever
    // source r already has.
    ZapisujiciNahoda los;

    void SetUp() override {
        Konzolovy::SetUp();
        r.init_screen(2, 0);
        r.window(1, 1, 80, 25);
        r.clrscr();
        nacti_mesta(seznam_mest, hra.nazvy_mest);
        hra.obtiznost = 1;
        nastav_koeficienty(hra, 1);
        // Tests that set no holdings rely on the state this leaves: 5000$ in cash, one ship, 50
        // empty crates and a voyage count of 1.
        init_pocty_vseho(hra);
        std::strcpy(hra.mesto, "Honkong");
        std::strcpy(hra.jmeno, "Wang");
    }
    // Starts a fresh script: the position goes back to 0 and the recorded ranges are dropped, so
    // los.pozice and los.meze afterwards describe this script alone.
    void skriptuj(std::vector<i32> tahy) {
        los.hodnoty = std::move(tahy);
        los.pozice = 0;
        los.meze.clear();
        r.nastav_nahodu(&los);
    }
    // Row y of the status panel (screen columns 51..78, row 6 + y).
    std::string panel(int y) const { return usek(51, 6 + y, 28); }
};

// ---- Monthly accounts ------------------------------------------------------------------

struct Ucet {
    const char *nazev;
    int obtiznost;
    // The column prazdne goes into hra.zbozi(kapacita), which counts the empty crates and not the
    // total space.
    i32 hotovost, konto, dluh, lodi, prazdne, opium;
    // Below the 32-bit limit celkem is lod + bedny + dan, and it alone leaves the cash. The two
    // interests go straight to the account and the debt: in DluhTisic the 50$ of interest raises
    // the debt to 1050$ while the cash falls by just the 13$ of tax.
    i32 lod, bedny, dan, celkem, z_banky, lichvari; // as booked by odpocet
    i32 hotovost_po, konto_po, dluh_po;
};
void PrintTo(const Ucet &c, std::ostream *os) {
    *os << c.nazev;
}

class Ucty : public Plavba, public ::testing::WithParamInterface<Ucet> {};

TEST_P(Ucty, OdpocetZauctujeMesic) {
    const Ucet &u = GetParam();
    hra.obtiznost = u.obtiznost;
    // SetUp has set the coefficients for difficulty 1, so they must be set again for the row's
    // own. At 1 a ship costs 100$ and a crate 10$, at 3 it is 500$ and 30$.
    nastav_koeficienty(hra, u.obtiznost);
    hra.hotovost() = u.hotovost, hra.konto() = u.konto, hra.dluh() = u.dluh;
    hra.zbozi(lod) = u.lodi, hra.zbozi(kapacita) = u.prazdne, hra.zbozi(opium) = u.opium;
    // Without this key odpocet would stop in its closing wait, which dobehni also reports as
    // success. The queue check at the end shows that the key ends the wait without being consumed.
    stiskni(klavesa::mezera);
    ASSERT_TRUE(dobehni([&] { odpocet(r); }));
    EXPECT_EQ(hra.naklady_za_lod, u.lod);
    EXPECT_EQ(hra.naklady_za_bedny, u.bedny);
    EXPECT_EQ(hra.mestska_dan1, u.dan);
    EXPECT_EQ(hra.naklady_na_plavbu, u.celkem);
    EXPECT_EQ(hra.prijem_z_banky, u.z_banky);
    EXPECT_EQ(hra.vydej_lichvarovi, u.lichvari);
    EXPECT_EQ(hra.hotovost(), u.hotovost_po);
    EXPECT_EQ(hra.konto(), u.konto_po);
    EXPECT_EQ(hra.dluh(), u.dluh_po);
    EXPECT_EQ(p.klavesy.size(), 1u) << "the key that closes the statement stays queued";
}

// UrokZvysiDan shows that the month's bank interest is taxed: 999$ of interest makes the tax
// 1337$, and the total of 1937$ takes 1924$ of cash to -13$. The small cases pin down the
// interest: it is counted on whole hundreds, so 150$ in the bank earns 1$, and it has a floor of
// 1$ from the bank and 5$ to the lender, which even a debt of 1$ costs. VelkaObtiznost pays for 40
// empty crates and 10 of opium, 50 × 30$ = 1500$.
INSTANTIATE_TEST_SUITE_P(
    Pripady, Ucty,
    ::testing::Values(
        // name, difficulty, cash, bank, debt, ships, empty, opium -> booked, then after
        Ucet{"PrvniPlavba", 1, 5000, 0, 0, 1, 50, 0, 100, 500, 65, 665, 0, 0, 4335, 0, 0},
        Ucet{"UrokZvysiDan", 1, 1924, 99950, 0, 1, 50, 0, 100, 500, 1337, 1937, 999, 0, -13, 100949,
             0},
        Ucet{"DanBezPenez", 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, -2, 0, 0},
        Ucet{"DanZeZaporneho", 1, -5000, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, -5002, 0, 0},
        Ucet{"MinimalniUroky", 1, 1000, 1, 1, 0, 0, 0, 0, 0, 13, 13, 1, 5, 987, 2, 6},
        Ucet{"UrokyZeStovek", 1, 1000, 150, 199, 0, 0, 0, 0, 0, 15, 15, 1, 5, 985, 151, 204},
        Ucet{"DluhTisic", 1, 1000, 0, 1000, 0, 0, 0, 0, 0, 13, 13, 0, 50, 987, 0, 1050},
        Ucet{"DluhPodStovku", 1, 1000, 0, 99, 0, 0, 0, 0, 0, 13, 13, 0, 5, 987, 0, 104},
        // goods travel in crates like empty ones; ships are no crates
        Ucet{"VelkaObtiznost", 3, 10000, 0, 0, 2, 40, 10, 1000, 1500, 150, 2650, 0, 0, 7350, 0, 0},
        // products beyond 32 bits are held at the limit instead of wrapping
        Ucet{"ObrovskeStavy", 3, 2147483647, 2147483647, 0, 2147483647, 2147483647, 0, 2147483647,
             2147483647, 32212254, 2147483647, 21474836, 0, 0, 2147483647, 0}),
    [](const auto &info) { return std::string(info.param.nazev); });

TEST_F(Plavba, VypisMesice) {
    hra.zbozi(opium) = 7; // in crates of its own
    hra.konto() = 150;
    hra.dluh() = 1000;
    aktualni_stav(r);
    // The month is booked before the wait, so although this call never returns, the second one
    // below starts from 5000 - 737 = 4263$.
    ASSERT_TRUE(dobehni([&] { odpocet(r); })); // no key: stops in the wait
    EXPECT_EQ(okno(3), "    TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:      ");
    // The four empty strings at the front are placeholders that put the text of row y at index y -
    // 1. They are not compared, since the loop starts at row 5.
    const char *radky[] = {
        "",
        "",
        "",
        "",
        "Vydej za 1 lod: 100$",
        "Vydej za 57 beden: 570$",
        "Mestska dan z aktiv: 67$",
        "Celkove naklady(prijem-vydej): 737$",
        "",
        "Urok 5 procent lichvarovi z dluhu: 50$",
        "Urok 1 procento z bankovniho konta: 1$",
    };
    // The padding can use strlen because these rows are plain ASCII, one byte to a column. Rows
    // with accents need their length counted in code page 852 instead.
    for (int y = 5; y <= 11; ++y)
        EXPECT_EQ(okno(y),
                  std::string(radky[y - 1]) + std::string(45 - std::strlen(radky[y - 1]), ' '))
            << "row " << y;
    // Window row y is screen row 6 + y and window column 1 is screen column 3, so this is the
    // first character of row 5.
    EXPECT_EQ(atribut(3, 6 + 5), cervena_na_zelene);
    EXPECT_EQ(atribut(7, 6 + 3), cervena_na_zelene); // the title starts at column 5
    EXPECT_NE(atribut(6, 6 + 3), cervena_na_zelene);
    EXPECT_EQ(usek(1, 24, 47), "Jakmile si prectes info, zmackni klavesu SPACE!");
    EXPECT_EQ(atribut(1, 24), bila_na_zelene);

    // A second month with a key: the message goes and the panel shows the figures booked
    // on top of the first month (4263$, 151$, 1050$).
    stiskni(klavesa::mezera);
    // The cash becomes 4263 - 670 - 58 = 3535$. The debt grows by 50$ again and not by 52$,
    // because the interest on 1050$ is counted on its ten whole hundreds.
    ASSERT_TRUE(dobehni([&] { odpocet(r); }));
    EXPECT_EQ(okno(7), "Mestska dan z aktiv: 58$" + std::string(21, ' '));
    EXPECT_EQ(usek(1, 24, 47), std::string(47, ' '));
    EXPECT_EQ(panel(2), "Hotovost:" + std::string(14, ' ') + "3535$");
    EXPECT_EQ(panel(3), "Konto v bance:" + std::string(10, ' ') + "152$");
    EXPECT_EQ(panel(4), "Dluh lichvářovi:" + std::string(7, ' ') + "1100$");
}

TEST_F(Plavba, TestikPropustiPresnouHotovost) {
    hra.hotovost() = 608; // 600$ for the ship and crates, 8$ of tax on 608$
    EXPECT_EQ(testik(r), 0);
    EXPECT_EQ(hra.naklady_na_plavbu, 608);
    // An affordable voyage passes without a message or a wait for a key, so testik can run here
    // without dobehni.
    EXPECT_EQ(p.cekani, 0);
    EXPECT_EQ(usek(1, 24, 80), std::string(80, ' '));
    // The check itself charges nothing. The statement that follows books the same 608$ and leaves
    // exactly zero.
    stiskni(klavesa::mezera);
    ASSERT_TRUE(dobehni([&] { odpocet(r); }));
    EXPECT_EQ(hra.hotovost(), 0);
}

TEST_F(Plavba, TestikBezUrokuAOdmitnuti) {
    // The check leaves the month's interest out of the tax base: 1924$ just covers it.
    hra.hotovost() = 1924, hra.konto() = 99950;
    EXPECT_EQ(testik(r), 0);
    // 600$ for the ship and crates plus 1324$ makes 1924$, the whole cash. With the 999$ of
    // interest in the base the tax would be 1337$ and the voyage would be refused.
    EXPECT_EQ(hra.mestska_dan1, 1324);
    // testik must not book the interest, or odpocet would add it a second time.
    EXPECT_EQ(hra.konto(), 99950);

    // The tax on 607$ is still 8$, so the voyage costs 608$ and exactly 1$ is missing.
    hra.hotovost() = 607, hra.konto() = 0;
    // Run without a key first, so that the message is still on the screen to be read. The second
    // run, with a key, gives the result and shows that row 24 is wiped.
    ASSERT_TRUE(dobehni([&] { testik(r); }));
    EXPECT_EQ(radek(24),
              "Bohužel nemáš dostatek peněz na cestu! Chybí Ti 1$." + std::string(29, ' '));
    EXPECT_EQ(atribut(1, 24), bila_na_zelene);
    stiskni('b');
    int vysledek = -1;
    ASSERT_TRUE(dobehni([&] { vysledek = testik(r); }));
    EXPECT_EQ(vysledek, 1);
    EXPECT_EQ(radek(24), std::string(80, ' '));
    EXPECT_EQ(hra.hotovost(), 607) << "nothing is charged";
    EXPECT_EQ(p.klavesy.size(), 1u);
}

// ---- Destinations ------------------------------------------------------------------------

TEST_F(Plavba, CileJsouPetRuznychMestKromAktualniho) {
    std::strcpy(hra.mesto, "mANILA"); // row 3, in another letter case
    for (int pokus = 0; pokus < 300; ++pokus) {
        // The key z declines to travel: the screen returns to the town, and after 300 rounds the
        // cash and the voyage count are unchanged.
        stiskni('z');
        // Starts as a value odjezd is not expected to give here, so a run that merely stopped in a
        // wait fails the next comparison.
        Prechod o = Obrazovka::konec;
        ASSERT_TRUE(dobehni([&] { o = odjezd(r); }));
        ASSERT_EQ(o, Obrazovka::game);
        for (int i = 0; i < 5; ++i) {
            // A row number, which hides the fixture's r inside this loop. Row 0 is never a
            // destination, so the valid rows are 1 to 19.
            int r = hra.pet_mest[i];
            ASSERT_GE(r, 1);
            ASSERT_LE(r, 19);
            ASSERT_NE(r, 3);
            for (int j = 0; j < i; ++j)
                ASSERT_NE(r, hra.pet_mest[j]);
        }
    }
    EXPECT_STREQ(hra.mesto1, "mANILA");
    EXPECT_EQ(hra.hotovost(), 5000);
    EXPECT_EQ(hra.pocet_plaveb, 1);
}

// Each slot avoids the other slots, the stale later ones too, and the current town by name.
TEST_F(Plavba, LosovaniCiluAStareSloty) {
    // The old values matter because a slot is compared with all the others, including those not
    // drawn again yet. Slot 0 therefore refuses 4, still held by slot 3, and slot 3 refuses 5,
    // still held by slot 4. A slot's own old value is allowed, as 2 is for slot 1.
    hra.pet_mest = {1, 2, 3, 4, 5}; // the previous departure
    // Row 1 in lower case: the draw of 1 for slot 0 must be refused although the spelling differs.
    std::strcpy(hra.mesto, "kanton");
    skriptuj({z(1, 4), z(1, 1), z(1, 6), // slot 0: stale slot 3, the current town, then 6
              z(1, 6), z(1, 2),          // slot 1: slot 0, then its own old value
              z(1, 3),                   // slot 2
              z(1, 5), z(1, 4),          // slot 3: stale slot 4, then 4
              z(1, 19)});
    stiskni('z');
    Prechod o = Obrazovka::konec;
    ASSERT_TRUE(dobehni([&] { o = odjezd(r); }));
    EXPECT_EQ(o, Obrazovka::game);
    EXPECT_EQ(hra.pet_mest, (std::array<int, 5>{6, 2, 3, 4, 19}));
    EXPECT_EQ(los.pozice, 9u);
    // Five slots took nine draws, four of them refused. A refused draw is repeated over the same
    // 19 rows, not over a range reduced by the rows already taken.
    EXPECT_EQ(los.meze, std::vector<i32>(9, 19));

    EXPECT_EQ(okno(5), "              KAM MUZES ODJET:               ");
    const char *radky[] = {"1) Bangkok", "2) Macao",   "3) Manila",
                           "4) Batavia", "5) Kalkata", "Zatím nechci nikam jet ..."};
    // Each row is compared from its fifteenth column for the length of the expected text. strlen
    // counts UTF-8 bytes, which suits substr here because the 14 columns in front are blanks of
    // one byte each.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(okno(6 + r).substr(14, std::strlen(radky[r])), radky[r]) << "row " << r;
    EXPECT_EQ(okno(6).substr(0, 14), std::string(14, ' '));
}

struct Seznam {
    const char *nazev;
    const char *mesta;
    const char *mesto;
};
void PrintTo(const Seznam &c, std::ostream *os) {
    *os << c.nazev;
}

class NeuplnySeznam : public Plavba, public ::testing::WithParamInterface<Seznam> {};

// Fewer than five towns to offer: the player is told and stays, with no endless draw.
TEST_P(NeuplnySeznam, OdjezdNelzeAZustanesVeMeste) {
    // SetUp has filled all twenty rows, and names left from there would hide that the list is
    // short.
    std::memset(hra.nazvy_mest, 0, sizeof hra.nazvy_mest);
    nacti_mesta(GetParam().mesta, hra.nazvy_mest);
    std::strcpy(hra.mesto, GetParam().mesto);
    skriptuj({});
    // No key is queued, so the run ends in the wait with the message still visible. The second run
    // below dismisses it.
    ASSERT_TRUE(dobehni([&] { odjezd(r); }));
    const std::string zprava =
        "Odtud nelze nikam odjet: seznam měst je neúplný. Stiskni klávesu SPACE!";
    EXPECT_EQ(usek(1, 24, 71), zprava);
    EXPECT_EQ(atribut(1, 24), bila_na_zelene);

    stiskni('n');
    Prechod o = Obrazovka::konec;
    ASSERT_TRUE(dobehni([&] { o = odjezd(r); }));
    EXPECT_EQ(o, Obrazovka::game); // back with the town unchanged
    EXPECT_EQ(usek(1, 24, 71), std::string(71, ' '));
    // The shortage must be found before the first draw: with fewer than five candidates, drawing
    // until five differ would not end.
    EXPECT_TRUE(los.meze.empty());
    EXPECT_EQ(p.klavesy.size(), 1u) << "the key goes to the town screen";
    // The key n that dismissed the message is read again by the town screen and opens nakup, so
    // the player presses it once.
    ASSERT_TRUE(dobehni([&] { o = spust(r, o); }));
    EXPECT_EQ(o, Obrazovka::nakup);
    EXPECT_STREQ(hra.mesto, GetParam().mesto);
}

// Every case leaves at most four candidates, since row 0, rows without a name and rows matching
// the current town are out. SestNazvuAktualniMeziNimi has six names but loses Honkong in row 0 and
// the current Macao, which leaves four. PetNazvuBezRadkyNula loses Kanton, which sits in row 0.
// JedinyNazev has none, because the comparison ignores letter case.
INSTANTIATE_TEST_SUITE_P(
    Pripady, NeuplnySeznam,
    ::testing::Values(
        Seznam{"ChybiSeznam", "", ""},
        Seznam{"KratkySeznam", "Honkong Kanton Macao Manila Batavia", ""},
        Seznam{"JedinyNazev",
               "Edo EDO edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo "
               "Edo Edo Edo Edo",
               "eDo"},
        Seznam{"CtyriJine",
               "Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Edo Osaka "
               "Pusan Amoy Madras Edo",
               "Edo"},
        // Rows without a name are no towns to offer.
        Seznam{"TriNazvy", "Honkong Kanton Macao", "Honkong"},
        Seznam{"SestNazvuAktualniMeziNimi", "Honkong Kanton Macao Manila Batavia Malaka", "Macao"},
        Seznam{"PetNazvuBezRadkyNula", "Kanton Macao Manila Batavia Malaka", "Honkong"}),
    [](const auto &info) { return std::string(info.param.nazev); });

struct KratkySeznam {
    const char *nazev;
    int nazvu;         // names in the list, rows 0 .. nazvu - 1
    const char *mesto; // the current town
};
void PrintTo(const KratkySeznam &c, std::ostream *os) {
    *os << c.nazev;
}

class NabidkaKratkehoSeznamu : public Plavba, public ::testing::WithParamInterface<KratkySeznam> {};

// A list of fewer than twenty names offers only its named towns, never an empty row; after
// the voyage the town has its name.
TEST_P(NabidkaKratkehoSeznamu, PrazdneRadkyNejsouCile) {
    // Builds names such as "Mesto0 Mesto1 Mesto2", in which the number equals the row, so a case
    // can name its current town by row.
    std::string seznam;
    for (int r = 0; r < GetParam().nazvu; ++r)
        seznam += std::string(r ? " " : "") + "Mesto" + std::to_string(r);
    std::memset(hra.nazvy_mest, 0, sizeof hra.nazvy_mest);
    ASSERT_EQ(nacti_mesta(seznam, hra.nazvy_mest), GetParam().nazvu);
    std::strcpy(hra.mesto, GetParam().mesto);
    std::set<int> nabidnuto;
    // Each round offers five of at most 18 candidates, so with even draws 200 rounds practically
    // cannot miss one, and the later check that every candidate came up doesn't fail by chance.
    for (int pokus = 0; pokus < 200; ++pokus) {
        stiskni('z');
        Prechod o = Obrazovka::konec;
        ASSERT_TRUE(dobehni([&] { o = odjezd(r); }));
        ASSERT_EQ(o, Obrazovka::game);
        for (int i = 0; i < 5; ++i) {
            int r = hra.pet_mest[i];
            ASSERT_GE(r, 1);
            ASSERT_LT(r, GetParam().nazvu) << "an empty row offered";
            ASSERT_STRNE(hra.nazvy_mest[r], GetParam().mesto);
            nabidnuto.insert(r);
            for (int j = 0; j < i; ++j)
                ASSERT_NE(r, hra.pet_mest[j]);
        }
    }
    // Every named row other than the current town comes up sooner or later.
    int jinych = 0;
    // Counting starts at row 1 because row 0 is not offered even when it isn't the current town.
    for (int r = 1; r < GetParam().nazvu; ++r)
        jinych += std::strcmp(hra.nazvy_mest[r], GetParam().mesto) != 0;
    EXPECT_EQ(static_cast<int>(nabidnuto.size()), jinych);

    // The voyage to the last offer ends in a town with a name.
    hra.hotovost() = 100000;
    // Key 5 picks slot 4. The first space is for the statement and the second for an event at sea,
    // which may or may not come, as the draws are not scripted here.
    stiskni('5');
    stiskni(klavesa::mezera);
    stiskni(klavesa::mezera);
    ASSERT_TRUE(dobehni([&] { odjezd(r); }));
    // How many keys are left depends on whether an event came. The queue is emptied so that the
    // town screen draws itself and stops in its wait instead of acting on a leftover key.
    p.klavesy.clear();
    ASSERT_TRUE(dobehni([&] { game(r, Prichod::po_plavbe); }));
    EXPECT_GT(std::strlen(hra.mesto), 0u);
    EXPECT_STREQ(hra.mesto, hra.nazvy_mest[hra.pet_mest[4]]);
    EXPECT_NE(panel(5).find(hra.mesto), std::string::npos) << panel(5);
}

INSTANTIATE_TEST_SUITE_P(Pripady, NabidkaKratkehoSeznamu,
                         ::testing::Values(KratkySeznam{"SestNazvu", 6, "Mesto0"},
                                           KratkySeznam{"SedmNazvuAktualniMeziNimi", 7, "Mesto3"},
                                           KratkySeznam{"DevatenactNazvu", 19, "Mesto0"},
                                           KratkySeznam{"DevatenactAktualniPosledni", 19,
                                                        "Mesto18"}),
                         [](const auto &info) { return std::string(info.param.nazev); });

TEST_F(Plavba, PetMestNaSeznamuStaci) {
    std::memset(hra.nazvy_mest, 0, sizeof hra.nazvy_mest);
    nacti_mesta("Honkong Kanton Macao Manila Batavia Malaka", hra.nazvy_mest);
    hra.mesto[0] = 0; // the unnamed rows 6..19 are the current town
    stiskni('z');
    ASSERT_TRUE(dobehni([&] { odjezd(r); }));
    // The order of the slots is random, so a sorted copy is compared. With exactly five
    // candidates, each of them must appear once.
    std::array<int, 5> cile = hra.pet_mest;
    std::sort(cile.begin(), cile.end());
    EXPECT_EQ(cile, (std::array<int, 5>{1, 2, 3, 4, 5}));
}

struct PripadPopularity {
    int popularita;
    i32 tah;
    int vysledek;
};
void PrintTo(const PripadPopularity &c, std::ostream *os) {
    *os << "popularita " << c.popularita << ", tah " << c.tah;
}

const PripadPopularity pripady_popularity[] = {{100, 100, 1}, {0, 1, 0}, {37, 37, 1}, {37, 38, 0}};

class Popularita : public Plavba, public ::testing::WithParamInterface<PripadPopularity> {};

// The draw runs from 1 to 100 and succeeds when it is not above the popularity: with 37, a draw of
// 37 gives 1 and 38 gives 0. Popularity 100 therefore succeeds even on the highest draw, and 0
// fails even on the lowest.
TEST_P(Popularita, Losem) {
    const PripadPopularity &c = GetParam();
    hra.popularita = c.popularita;
    skriptuj({z(1, c.tah)});
    los.meze.clear();
    EXPECT_EQ(popular(r), c.vysledek) << c.popularita << " " << c.tah;
    EXPECT_EQ(los.meze, std::vector<i32>{100});
}

INSTANTIATE_TEST_SUITE_P(Plavba, Popularita, ::testing::ValuesIn(pripady_popularity),
                         jmeno_radku<PripadPopularity>);

// ---- Events at sea -------------------------------------------------------------------------

struct Udalost {
    const char *nazev;
    // tahy are raw results and meze the range expected for each. In PiratiVyhrajiKladna the
    // pirates' strength is drawn from 15 values, then the loss from a range equal to the cash: raw
    // 1233 out of 5000 means 1234$ taken, which leaves 3766$. With no cash that draw is left out,
    // so PiratiVyhrajiBezPenez lists one range fewer.
    std::vector<i32> tahy, meze;
    i32 hotovost, konto;
    std::array<i32, pocet_slotu> naklad; // only the holdings, from slot_zbozi, are used
    i32 hotovost_po, konto_po;
    // Losses work on whole units. Pirates take twice the whole third of each good, so 50 falls to
    // 18, 10 to 4, 5 to 3, and 2 stays 2. The storm throws out half rounded down, so 7 falls to 4
    // and a single piece stays. Ships are spared by both.
    std::array<i32, pocet_slotu> naklad_po;
    std::vector<const char *> radky; // rows 5.. of the main window
};
void PrintTo(const Udalost &c, std::ostream *os) {
    *os << c.nazev;
}

class Nahoda : public Plavba, public ::testing::WithParamInterface<Udalost> {};

TEST_P(Nahoda, JednaUdalostSeSvouObrazovkou) {
    const Udalost &u = GetParam();
    for (int k = 0; k < pocet_zbozi; ++k)
        hra.zbozi(k) = u.naklad[slot_zbozi + k];
    hra.hotovost() = u.hotovost, hra.konto() = u.konto;
    skriptuj(u.tahy);
    // The key ends the wait of the event screen but stays queued, as the last check of this test
    // confirms.
    stiskni('o');
    int vysledek = -1;
    ASSERT_TRUE(dobehni([&] { vysledek = nahoda(r); }));
    EXPECT_EQ(vysledek, 1);
    EXPECT_EQ(los.meze, u.meze) << "the draws and their ranges";
    EXPECT_EQ(hra.hotovost(), u.hotovost_po);
    EXPECT_EQ(hra.konto(), u.konto_po);
    for (int k = 0; k < pocet_zbozi; ++k)
        EXPECT_EQ(hra.zbozi(k), u.naklad_po[slot_zbozi + k]) << "good " << k;
    EXPECT_STREQ(hra.tisk2, " ");

    EXPECT_EQ(okno(3), "                  NAHODA:                    ");
    EXPECT_EQ(okno(4), std::string(45, ' '));
    for (std::size_t r = 0; r < u.radky.size(); ++r) {
        std::string cekany = u.radky[r];
        // In code page 852 each character takes one byte, so this size is the width in columns.
        // The UTF-8 length would count accented letters twice and make the padding too short.
        int delka = static_cast<int>(cp852::z_utf8(cekany).size());
        EXPECT_EQ(okno(5 + static_cast<int>(r)), cekany + std::string(45 - delka, ' '))
            << "row " << 5 + r;
    }
    // The row below the text must be blank, which catches an extra line such as the bank sentence
    // appearing when it doesn't belong.
    EXPECT_EQ(okno(5 + static_cast<int>(u.radky.size())), std::string(45, ' '));
    EXPECT_EQ(atribut(3, 6 + 5), cervena_na_zelene);
    EXPECT_EQ(radek(24), std::string(80, ' '));
    EXPECT_EQ(p.klavesy.size(), 1u) << "the key is left for the town screen";
}

// The third argument is the number of empty crates and the last the number of ships. Slots before
// slot_zbozi stay zero and are not compared.
constexpr std::array<i32, pocet_slotu> naklad(i32 n_konzervy, i32 n_opium, i32 prazdne,
                                              i32 n_zbrani, i32 n_kokainu, i32 lodi) {
    std::array<i32, pocet_slotu> s{};
    s[slot_zbozi + konzervy] = n_konzervy, s[slot_zbozi + opium] = n_opium;
    s[slot_zbozi + kapacita] = prazdne, s[slot_zbozi + zbrane] = n_zbrani;
    s[slot_zbozi + kokain] = n_kokainu, s[slot_zbozi + lod] = lodi;
    return s;
}

// Draws that would bring a second event follow every event, and none comes.
INSTANTIATE_TEST_SUITE_P(
    Pripady, Nahoda,
    ::testing::Values(
        Udalost{"PiratiPoraz",
                {z(1, 3), z(10, 15), z(5000, 7000), z(1, 2), z(1, 6)},
                {10, 15, 20000, 10, 10},
                100,
                0,
                naklad(10, 5, 50, 16, 2, 1),
                7100,
                0,
                naklad(10, 5, 50, 16, 2, 2),
                {"Přepadli Tě piráti, ale Ty máš více zbraní   ",
                 "a ubránil ses. Navíc jsi získal jejich loď",
                 "a poklad, ve kterém je celkem 7000$."}},
        Udalost{"PiratiVyhrajiKladna",
                {z(1, 3), z(10, 24), 1233, z(1, 2), z(1, 6)},
                {10, 15, 5000, 10, 10},
                5000,
                7,
                naklad(10, 5, 3, 16, 2, 1),
                3766,
                7,
                naklad(4, 3, 1, 6, 2, 1),
                {"Přepadli Tě piráti. Máš málo zbraní a prohrál",
                 "jsi bitvu! Měl jsi však štěstí a stačil jsi",
                 "utéct i se svou lodí. Piráti Ti ukradli", "dvě třetiny nákladu a ještě",
                 "Ti ukradli 1234$."}},
        Udalost{"PiratiVyhrajiZaporna",
                {z(1, 3), z(10, 20), 49, z(1, 1), z(1, 1)},
                {10, 15, 100, 10, 10},
                -100,
                0,
                naklad(0, 0, 50, 0, 0, 1),
                -150,
                0,
                naklad(0, 0, 18, 0, 0, 1),
                {"Přepadli Tě piráti. Máš málo zbraní a prohrál",
                 "jsi bitvu! Měl jsi však štěstí a stačil jsi",
                 "utéct i se svou lodí. Piráti Ti ukradli", "dvě třetiny nákladu a ještě",
                 "Ti ukradli 50$."}},
        // With no cash the pirates take nothing: there is nothing to draw from.
        Udalost{"PiratiVyhrajiBezPenez",
                {z(1, 3), z(10, 10), z(1, 1), z(1, 1)},
                {10, 15, 10, 10},
                0,
                500,
                naklad(0, 0, 50, 0, 0, 1),
                0,
                500,
                naklad(0, 0, 18, 0, 0, 1),
                {"Přepadli Tě piráti. Máš málo zbraní a prohrál",
                 "jsi bitvu! Měl jsi však štěstí a stačil jsi",
                 "utéct i se svou lodí. Piráti Ti ukradli", "dvě třetiny nákladu a ještě",
                 "Ti ukradli 0$."}},
        Udalost{"Vrak",
                {z(1, 1), z(1, 2), z(1, 6), z(1, 4322), z(1, 6)},
                {10, 10, 10, 10000, 10},
                100,
                0,
                naklad(0, 0, 50, 0, 0, 1),
                4422,
                0,
                naklad(0, 0, 50, 0, 0, 1),
                {"Objevil jsi ztroskotanou loď.", "Našel jsi v ní 4322$."}},
        Udalost{"Trosecnik",
                {z(1, 10), z(1, 2), z(1, 5), z(1, 1), z(1, 6)},
                {10, 10, 10, 10000, 10},
                100,
                0,
                naklad(0, 0, 50, 0, 0, 1),
                101,
                0,
                naklad(0, 0, 50, 0, 0, 1),
                {"Během plavby jsi narazil na trosečníka, dal  ", "Ti vše co měl, dal Ti 1$."}},
        Udalost{"BourkaPlatiHotovost",
                {0, 0, z(1, 6), z(1, 6)},
                {10, 10, 10, 10},
                1500,
                300,
                naklad(0, 0, 50, 0, 0, 1),
                500,
                300,
                naklad(0, 0, 50, 0, 0, 1),
                {"Zastihla Tě silná bouřka, musíš opravit loď.", "Stojí Tě to 1000$."}},
        Udalost{"BourkaPresneTisic",
                {0, 0, z(1, 6), z(1, 10)},
                {10, 10, 10, 10},
                1000,
                50,
                naklad(0, 0, 50, 0, 0, 1),
                0,
                50,
                naklad(0, 0, 50, 0, 0, 1),
                {"Zastihla Tě silná bouřka, musíš opravit loď.", "Stojí Tě to 1000$.",
                 "Z banky si musíš vybrat 0$."}},
        Udalost{"BourkaZBanky",
                {0, 0, z(1, 6), z(1, 8)},
                {10, 10, 10, 10},
                300,
                2000,
                naklad(0, 0, 50, 0, 0, 1),
                0,
                1300,
                naklad(0, 0, 50, 0, 0, 1),
                {"Zastihla Tě silná bouřka, musíš opravit loď.", "Stojí Tě to 1000$.",
                 "Z banky si musíš vybrat 700$."}},
        Udalost{"BourkaVezmeVse",
                {0, 0, z(1, 6), z(1, 7)},
                {10, 10, 10, 10},
                300,
                200,
                naklad(0, 0, 50, 0, 0, 1),
                0,
                0,
                naklad(0, 0, 50, 0, 0, 1),
                {"Zastihla Tě silná bouřka, musíš opravit loď.", "Stojí Tě to 500$.",
                 "Z banky si musíš vybrat 200$."}},
        Udalost{"BourkaVyhodNaklad",
                {0, 0, z(1, 6), z(1, 5)},
                {10, 10, 10, 10},
                300,
                200,
                naklad(1, 7, 50, 5, 0, 3),
                300,
                200,
                naklad(1, 4, 25, 3, 0, 3),
                {"Zastihla Tě silná bouřka, abys přežil, musíš ", "vyhodit polovinu nákladu."}}),
    [](const auto &info) { return std::string(info.param.nazev); });

TEST_F(Plavba, KlidnaPlavba) {
    skriptuj({z(1, 2), z(1, 3), z(1, 7)});
    std::strcpy(hra.tisk2, "stare");
    stiskni('o');
    // Called without dobehni because a calm voyage shows no screen and waits for nothing. Three
    // draws that bring no event end it with 0.
    EXPECT_EQ(nahoda(r), 0);
    EXPECT_EQ(los.meze, (std::vector<i32>{10, 10, 10}));
    EXPECT_STREQ(hra.tisk2, " ");
    EXPECT_EQ(hra.hotovost(), 5000);
    EXPECT_EQ(okno(3), std::string(45, ' '));
    EXPECT_EQ(p.cekani, 0);
}

// Every weapons count against every strength of the pirates.
class ZbraneProtiPiratum : public Plavba,
                           public ::testing::WithParamInterface<std::tuple<i32, i32>> {};

TEST_P(ZbraneProtiPiratum, Bitva) {
    // The local name zbrane hides the good of the same name, which is why the next line writes
    // Zbozi::zbrane in full.
    const auto [zbrane, sila] = GetParam();
    hra.zbozi(Zbozi::zbrane) = zbrane, hra.zbozi(lod) = 1, hra.hotovost() = 100;
    // The first two draws bring the pirates and set their strength. The zeros serve whatever is
    // drawn after the battle.
    skriptuj({z(1, 3), z(10, sila), 0, 0, 0});
    stiskni(klavesa::mezera);
    ASSERT_TRUE(dobehni([&] { nahoda(r); }));
    // The ship count tells the outcome: a victory adds the pirates' ship to the one owned, a
    // defeat leaves one.
    bool vyhral = hra.zbozi(lod) == 2;
    EXPECT_EQ(vyhral, zbrane > sila) << zbrane << " weapons, strength " << sila;
    // The same rule as plain cases: 25 weapons beat every strength from 10 to 24, 11 beat only 10,
    // and 10 beat none, because a tie is lost.
    EXPECT_EQ(vyhral, zbrane == 25 || (zbrane == 11 && sila == 10));
}

INSTANTIATE_TEST_SUITE_P(Plavba, ZbraneProtiPiratum,
                         ::testing::Combine(::testing::Values(10, 11, 25),
                                            ::testing::Range(10, 25)),
                         [](const auto &info) {
                             return "zbrane" + std::to_string(std::get<0>(info.param)) + "_sila" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---- The whole voyage ----------------------------------------------------------------------

// Destinations Nagasaki (row 9), 4, 12, 13, 15; money found on a wreck; the new market's
// forty draws (level, band, stock and price of ten items); popularity draw 50.
const std::vector<i32> do_nagasaki = [] {
    // Five draws for the destinations and five for the sea. With the forty for the market and the
    // last one for popularity that makes 51, the position expected after a complete voyage.
    std::vector<i32> v = {z(1, 9), z(1, 4), z(1, 12),   z(1, 13), z(1, 15),
                          z(1, 1), z(1, 2), z(1, 7), z(1, 1000), z(1, 1)};
    // A raw 0 is the lowest value of whatever range is asked for, so the market's draws need no
    // values of their own.
    v.insert(v.end(), 40, 0);
    v.push_back(z(1, 50));
    return v;
}();

TEST_F(Plavba, PlavbaUkazeVypis) {
    aktualni_stav(r);
    skriptuj(do_nagasaki);
    stiskni('1');
    ASSERT_TRUE(dobehni([&] { odjezd(r); })); // stops in the wait of the statement
    EXPECT_EQ(okno(5), "Vydej za 1 lod: 100$" + std::string(25, ' '));
    EXPECT_EQ(okno(6), "Vydej za 50 beden: 500$" + std::string(22, ' '));
    EXPECT_EQ(okno(7), "Mestska dan z aktiv: 65$" + std::string(21, ' '));
    EXPECT_EQ(okno(8), "Celkove naklady(prijem-vydej): 665$" + std::string(10, ' '));
    EXPECT_EQ(hra.hotovost(), 4335);
    EXPECT_EQ(los.pozice, 5u) << "no event is drawn before the statement is acknowledged";
}

// The key of the statement ("o") is consumed; the key of the event screen ("b") is the
// first key the town screen reads.
TEST_F(Plavba, PlavbaDoNovehoMesta) {
    aktualni_stav(r);
    skriptuj(do_nagasaki);
    hra.popularita = 40;
    // The key 1 takes the first destination, drawn as row 9.
    stiskni('1');
    stiskni('o');
    stiskni('b');
    Prechod o = Obrazovka::konec;
    ASSERT_TRUE(dobehni([&] { o = odjezd(r); }));
    EXPECT_EQ(o, (Prechod{Obrazovka::game, Prichod::po_plavbe}));
    EXPECT_EQ(okno(5), "Objevil jsi ztroskotanou loď." + std::string(16, ' '));
    EXPECT_EQ(hra.pocet_plaveb, 2);
    EXPECT_EQ(hra.aktualni_mesto, 0);
    EXPECT_EQ(hra.nakup_prodej, 0) << "draw 50 is above popularity 40";
    // The 4335$ left after the statement plus the 1000$ found on the wreck.
    EXPECT_EQ(hra.hotovost(), 5335);
    EXPECT_EQ(los.pozice, 51u);
    ASSERT_TRUE(dobehni([&] { o = spust(r, o); }));
    EXPECT_EQ(o, Obrazovka::banka);
    EXPECT_STREQ(hra.mesto, "Nagasaki");
    EXPECT_EQ(panel(2), "Hotovost:" + std::string(14, ' ') + "5335$");
    EXPECT_EQ(panel(5), "Město:" + std::string(14, ' ') + "Nagasaki");
    // The panel shows one less than hra.pocet_plaveb, which starts at 1 and is 2 by now.
    EXPECT_EQ(panel(6), "Počet plaveb:" + std::string(14, ' ') + "1");
    EXPECT_EQ(panel(7), "Datum:" + std::string(13, ' ') + "Únor 1738");
}

TEST_F(Plavba, MaloPenezZustanesVeMeste) {
    hra.hotovost() = 100;
    stiskni('3');
    // Dismisses the message about missing money and, since it isn't consumed, is then read by the
    // town screen, which opens the bank.
    stiskni('b');
    Prechod o = Obrazovka::konec;
    ASSERT_TRUE(dobehni([&] { o = odjezd(r); }));
    EXPECT_EQ(o, Obrazovka::game); // back with the town unchanged
    EXPECT_EQ(hra.pocet_plaveb, 1);
    EXPECT_EQ(hra.hotovost(), 100);
    ASSERT_TRUE(dobehni([&] { o = spust(r, o); }));
    EXPECT_EQ(o, Obrazovka::banka);
    EXPECT_STREQ(hra.mesto, "Honkong");
}

// Destinations from a generator, and seas without events.
class KlidneMore : public ZdrojNahody {
  public:
    std::mt19937 g{7};
    // The range 19 belongs to the draw of destinations and needs varied results: a constant 0
    // would offer the same row for every slot and the draw would never end. The generator starts
    // from a fixed seed, so each run sails the same route.
    i32 nahodne(i32 n) override { return n == 19 ? static_cast<i32>(g() % 19) : 0; }
};

TEST_F(Plavba, KalendarPoDvanactiPlavbach) {
    KlidneMore more;
    r.nastav_nahodu(&more);
    hra.hotovost() = 100000;
    aktualni_stav(r);
    for (int plavba = 0; plavba < 12; ++plavba) {
        stiskni(klavesa::enter); // the first destination
        stiskni(klavesa::mezera);
        // The key o sends the town screen to the next departure. It is left out after the twelfth
        // voyage, so the town screen then finds the queue empty.
        if (plavba < 11)
            stiskni('o');
    }
    Prechod o = Obrazovka::odjezd;
    int odjezdu = 0;
    ASSERT_TRUE(dobehni([&] {
        // The loop has no exit of its own: it ends when dobehni stops the town screen in its wait
        // for a key. The counter is raised before spust, so a departure counts once it is started.
        for (;;) {
            odjezdu += o == Obrazovka::odjezd;
            o = spust(r, o);
        }
    }));
    EXPECT_EQ(odjezdu, 12);
    EXPECT_EQ(hra.pocet_plaveb, 13);
    EXPECT_STREQ(hra.mesto, hra.nazvy_mest[hra.pet_mest[0]]);
    // Twelve voyages move the calendar on by twelve months, from January 1738 to January 1739, so
    // the year must change along with the month.
    EXPECT_EQ(panel(6), "Počet plaveb:" + std::string(13, ' ') + "12");
    EXPECT_EQ(panel(7), "Datum:" + std::string(12, ' ') + "Leden 1739");
}

} // namespace
