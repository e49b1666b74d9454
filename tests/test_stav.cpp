/*
 * Checks the code that fills the game state: difficulty coefficients and starting values, the town
 * names, and the month and year derived from the voyage count. Tests on the Stav fixture preset
 * fields of hra, call the functions and read the fields back, and the tables run one test per row.
 * nacti_mesta is tried on strings in memory first, then through init_menu with real directories.
 * Those last tests change the working directory and adresar_programu, which belong to the whole
 * process, and restore them at their end.
 */
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "hlaseni.h"
#include "mesta.h"
#include "pomocne.h"

namespace {
class Stav : public Konzolovy {};

// Both ends are inclusive, and the comma keeps name boundaries visible in the comparison.
std::string jmena(const char (*nazvy)[20], int od, int po) {
    std::string s;
    for (int i = od; i <= po; ++i)
        s += std::string(nazvy[i]) + ",";
    return s;
}
} // namespace

namespace {
struct PripadObtiznosti {
    int obtiznost, lod, bedny;
    double dan;
    int popularita;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// struct.
void PrintTo(const PripadObtiznosti &t, std::ostream *os) {
    *os << "obtiznost " << t.obtiznost;
}
const PripadObtiznosti pripady_obtiznosti[] = {
    {1, 100, 10, 1.3, 1}, {2, 250, 20, 1.4, 3}, {3, 500, 30, 1.5, 5}};
class NovaHraNaKazdeObtiznosti : public Stav,
                                 public ::testing::WithParamInterface<PripadObtiznosti> {};
} // namespace

TEST_P(NovaHraNaKazdeObtiznosti, Koeficienty) {
    const PripadObtiznosti &t = GetParam();
    // Stale values that differ from the expected ones, so a field that is not reset shows up.
    hra.stav.fill(77);
    hra.popularita = 3;
    hra.pocet_plaveb = 40;
    hra.bedny_mesto[2][0] = 123;
    hra.pet_mest = {4, 5, 6, 7, 8};
    nastav_koeficienty(hra, t.obtiznost);
    init_pocty_vseho(hra);
    // Read after both calls, which also shows that init_pocty_vseho leaves the coefficients alone.
    EXPECT_EQ(hra.koef_naklady_za_lod, t.lod);
    EXPECT_EQ(hra.koef_naklady_za_bedny, t.bedny);
    EXPECT_EQ(hra.koef_mestska_dan, t.dan);
    EXPECT_EQ(hra.koef_popularita, t.popularita);
    // Only indices 0, 7 and 12 start above zero.
    std::array<i32, 13> cekane{5000, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0, 1};
    EXPECT_EQ(hra.stav, cekane);
    EXPECT_EQ(hra.popularita, 100);
    EXPECT_EQ(hra.pocet_plaveb, 1);
    EXPECT_EQ(hra.rok, 1738);
    EXPECT_EQ(hra.nakup_prodej, 1);
    EXPECT_EQ(hra.bedny_mesto[2][0], 123) << "the market stays";
    EXPECT_EQ(hra.pet_mest[0], 4);
}

INSTANTIATE_TEST_SUITE_P(Stav, NovaHraNaKazdeObtiznosti, ::testing::ValuesIn(pripady_obtiznosti),
                         jmeno_radku<PripadObtiznosti>);

TEST_F(Stav, NeznamaObtiznostNicNemeni) {
    hra.koef_naklady_za_lod = 9;
    nastav_koeficienty(hra, 0);
    EXPECT_EQ(hra.koef_naklady_za_lod, 9) << "an unknown difficulty changes nothing";
}

TEST(Omez, DrziSeMeziRozsahu) {
    // The sum is made in 64 bits; in 32 bits it would overflow before omez saw it.
    EXPECT_EQ(omez(std::int64_t{2147483647} + 1), 2147483647);
    EXPECT_EQ(omez(-std::int64_t{2147483648} - 5), -2147483647 - 1);
    EXPECT_EQ(omez(-13), -13);
}

TEST(Mesta, SlovaBezOhleduNaMezery) {
    // Rows 20 to 24 are spare and zeroed, so a name stored past the twentieth would be seen.
    char radky[25][20]{}, jinak[25][20]{};
    std::string po_radcich, na_radku;
    for (int i = 0; i < 25; ++i) {
        po_radcich += "M" + std::to_string(i) + "\r\n";
        na_radku += "\tM" + std::to_string(i) + "  ";
    }
    EXPECT_EQ(nacti_mesta(po_radcich, radky), 20);
    EXPECT_EQ(nacti_mesta(na_radku, jinak), 20);
    EXPECT_EQ(jmena(radky, 0, 19), jmena(jinak, 0, 19));
    EXPECT_STREQ(radky[19], "M19") << "only the first 20 words";
    EXPECT_STREQ(radky[20], "");

    char kratke[25][20]{};
    EXPECT_EQ(nacti_mesta("Honkong Nova Kanton", kratke), 3);
    EXPECT_STREQ(kratke[1], "Nova") << "a name with a blank becomes two names";
    EXPECT_STREQ(kratke[3], "");

    char dlouhe[25][20]{};
    // The 25-letter word is longer than a row of 20. Its tail must neither spill into this row nor
    // count as a second name.
    dlouhe[1][0] = 'X';
    nacti_mesta("ABCDEFGHIJKLMNOPQRSTUVWXY dalsi", dlouhe);
    EXPECT_STREQ(dlouhe[0], "ABCDEFGHIJKLMNOPQRS") << "cut to 19 characters";
    EXPECT_STREQ(dlouhe[1], "dalsi");
}

// A control byte in any of the first 20 names makes the list damaged: no row is touched.
// White space only separates names; after the twentieth name nothing is looked at.
TEST(Mesta, RidiciZnakPoskodiSeznam) {
    // Ends in a newline. Dropping it glues \x02 to M19, the twentieth name; keeping it makes
    // X\x01Y the twenty-first.
    std::string dvacet;
    for (int i = 0; i < 20; ++i)
        dvacet += "M" + std::to_string(i) + "\n";
    // The length 7 keeps the bytes after the embedded zero, and the cp852 literal is split so that
    // the hex escape does not swallow the following a.
    struct Pripad {
        const char *popis;
        std::string obsah;
        int vysledek;
    } pripady[] = {
        {"v prvnim", "Hon\x01kong Kanton", -1},
        {"escape", "Kanton \x1b[31mMacao", -1},
        {"del", "Kanton Macao\x7f", -1},
        {"nula", std::string("Kan\0ton", 7), -1},
        {"ve dvacatem", dvacet.substr(0, dvacet.size() - 1) + "\x02", -1},
        {"v oriznute casti", "ABCDEFGHIJKLMNOPQRSTU\x03VW", -1},
        {"za dvacatym", dvacet + "X\x01Y", 20},
        {"mezery vsech druhu", "A\tB\vC\fD\r\nE", 5},
        {"cp852",
         "Kago\xe7"
         "ima \xe6"
         "anghaj",
         2},
    };
    for (const auto &pr : pripady) {
        SCOPED_TRACE(pr.popis);
        char nazvy[25][20];
        // No terminator anywhere, so even a single zero written to a rejected list is noticed.
        std::memset(nazvy, 'x', sizeof nazvy);
        EXPECT_EQ(nacti_mesta(pr.obsah, nazvy), pr.vysledek);
        if (pr.vysledek < 0) {
            for (char c : std::string_view(&nazvy[0][0], sizeof nazvy))
                ASSERT_EQ(c, 'x');
        }
    }
}

TEST_F(Stav, PoskozenySeznamMestSeHlasi) {
    char adresar[] = "/tmp/vorak-mesta-XXXXXX";
    ASSERT_NE(mkdtemp(adresar), nullptr);
    char puvodni[4096];
    ASSERT_NE(getcwd(puvodni, sizeof puvodni), nullptr);
    ASSERT_EQ(chdir(adresar), 0);
    if (std::FILE *f = std::fopen("mesta.dat", "wb")) {
        // Two good names come before the damaged one, yet all rows must stay empty. The literal is
        // split because c is a hex digit.
        std::fputs("Honkong\nKanton\nMa\x07"
                   "cao\n",
                   f);
        std::fclose(f);
    }
    adresar_programu = VORAK_ZDROJE "/data"; // not looked at: the file here is found
    r.gotoxy(1, 3);
    init_menu(r);
    EXPECT_EQ(usek(1, 4, 30), "Soubor města.dat je poškozený!");
    for (const auto &n : hra.nazvy_mest)
        EXPECT_STREQ(n, "");
    adresar_programu.clear();
    // The name is relative, so this comes before leaving the directory, and rmdir needs it empty.
    std::remove("mesta.dat");
    ASSERT_EQ(chdir(puvodni), 0);
    rmdir(adresar);
}

TEST_F(Stav, ChybejiciSeznamMest) {
    char adresar[] = "/tmp/vorak-mesta-XXXXXX";
    ASSERT_NE(mkdtemp(adresar), nullptr);
    char puvodni[4096];
    ASSERT_NE(getcwd(puvodni, sizeof puvodni), nullptr);
    ASSERT_EQ(chdir(adresar), 0);
    // With this cleared and the new directory empty, neither place has a list.
    adresar_programu.clear();
    r.gotoxy(1, 3);
    init_menu(r);
    EXPECT_EQ(usek(1, 4, 31), "Soubor města.dat nešel otevřít!");
    EXPECT_STREQ(hra.nazvy_mest[0], "");

    // The program's own directory is the second place to look.
    adresar_programu = VORAK_ZDROJE "/data";
    init_menu(r);
    EXPECT_STREQ(hra.nazvy_mest[0], "Honkong");
    std::string vse;
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(hra.nazvy_mest[i][0], 0) << i;
        // Comparing with earlier rows only covers each pair once.
        for (int j = 0; j < i; ++j)
            EXPECT_STRNE(hra.nazvy_mest[i], hra.nazvy_mest[j]);
    }
    adresar_programu.clear();
    ASSERT_EQ(chdir(puvodni), 0);
    rmdir(adresar);
}

namespace {
struct PripadKalendare {
    int plavby;
    const char *mesic;
    int rok;
};
void PrintTo(const PripadKalendare &c, std::ostream *os) {
    *os << "plavby " << c.plavby;
}
// Month index is (plavby - 1) % 12 and the year 1738 + (plavby - 1) / 12. For 2147483647 that is
// 2147483646 = 12 * 178956970 + 6, so the seventh month; adding before dividing could overflow.
const PripadKalendare pripady_kalendare[] = {{1, "Leden", 1738},
                                             {12, "Prosinec", 1738},
                                             {13, "Leden", 1739},
                                             {24, "Prosinec", 1739},
                                             {25, "Leden", 1740},
                                             {7, "Červenec", 1738},
                                             {2147483647, "Červenec", 1738 + 178956970}};
class Kalendar : public Stav, public ::testing::WithParamInterface<PripadKalendare> {};
} // namespace

TEST_P(Kalendar, MesicARok) {
    const PripadKalendare &c = GetParam();
    hra.pocet_plaveb = c.plavby;
    vypocti_mesic(hra);
    // The month is held in code page 852 and converted for comparison with the UTF-8 table.
    EXPECT_EQ(cp852::do_utf8(hra.mesic), c.mesic) << c.plavby;
    EXPECT_EQ(hra.rok, c.rok) << c.plavby;
}

INSTANTIATE_TEST_SUITE_P(Stav, Kalendar, ::testing::ValuesIn(pripady_kalendare),
                         jmeno_radku<PripadKalendare>);

TEST_F(Stav, KalendarBezPlaveb) {
    // February differs from both January and December, the months a slip by one around zero would
    // give.
    std::strcpy(hra.mesic, "Únor"_k);
    hra.pocet_plaveb = 0;
    vypocti_mesic(hra);
    EXPECT_EQ(cp852::do_utf8(hra.mesic), "Únor") << "m of 0 keeps the month";
}
