/*
 * Tests the digest of a game's state, the dice whose position can be saved as text, the record of
 * a played game in its text form, and the writer of terminal casts. A few small builders make one
 * fixed game and one fixed record, and most tests change a single thing in a fresh copy and look
 * at what the digest or the reader says. The reader is held to one rule throughout: a refused text
 * gives a reason and a line number and leaves the record empty. The longer test records a random
 * play through the platform's key reading, writes and reads that record, and feeds its codes to a
 * second play, whose month digests must match. Tests that play or run a program use folders of
 * their own, because the current directory and the program's data folder are shared by the whole
 * process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "asciicast.h"
#include "cp852.h"
#include "formaty.h"
#include "mesta.h"
#include "nahodny_zaznam.h"
#include "otisk.h"
#include "preklad.h"
#include "pty_beh.h"
#include "stav.h"
#include "zaznam.h"

namespace fs = std::filesystem;

namespace {
// Reads in binary, so the bytes come through unchanged. A file that cannot be opened gives an
// empty string and no error.
std::string soubor(const fs::path &cesta) {
    std::ifstream f(cesta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A game as it stands after some play, every field of the digest set.
Hra rozehrana() {
    // Neighbouring fields get different values so that a digest which skips or mixes them up would
    // show it. The slots run -7, 993, 1993 and so on, which also puts a negative number into the
    // digest.
    Hra h;
    for (int s = 0; s < pocet_slotu; ++s)
        h.stav[static_cast<std::size_t>(s)] = 1000 * s - 7;
    kopiruj(h.jmeno, "Wang Li");
    h.obtiznost = 2, h.popularita = 64, h.nakup_prodej = 0, h.pocet_plaveb = 13, h.rok = 1739;
    h.pet_mest = {3, 7, 11, 15, 19};
    h.aktualni_mesto = 2;
    kopiruj(h.mesto, "Kanton"), kopiruj(h.mesto1, "Kanton");
    for (int k = 0; k < pocet_zbozi; ++k) {
        h.cena[static_cast<std::size_t>(k)] = 10 + k;
        h.bedny_mesto[k][0] = 100 - k, h.bedny_mesto[k][1] = 10 + k;
    }
    // The explicit coefficients follow this call so that they stand whatever it sets; the bank and
    // usurer ones stay as the call leaves them. The digest of this game is pinned in the tests, so
    // a change to any digested value here changes the expected number too.
    nastav_koeficienty(h, 2);
    h.koef_naklady_za_lod = 250, h.koef_naklady_za_bedny = 20, h.koef_mestska_dan = 1.4;
    h.koef_popularita = 3;
    return h;
}
} // namespace

// The digests are part of every record written: a change of one of them makes old records
// unreadable, so these values are fixed.
TEST(Otisk, ZnameHodnoty) {
    // The published test values of 64-bit FNV-1a.
    EXPECT_EQ(otisk_bajtu(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(otisk_bajtu("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(otisk_bajtu("foobar"), 0x85944171f73967e8ull);
    EXPECT_EQ(otisk_hry(Hra{}), 0x8562bad43bfc5949ull) << std::hex << otisk_hry(Hra{});
    EXPECT_EQ(otisk_hry(rozehrana()), 0xba0718d7e58ddd40ull) << std::hex << otisk_hry(rozehrana());
    EXPECT_EQ(sestnactkove(0x0123456789abcdefull), "0123456789abcdef");
    // The reader takes exactly 16 lower-case hex digits. The refused texts are empty, one digit
    // short, one digit long, in upper case, and with a letter past f.
    std::uint64_t v = 0;
    EXPECT_TRUE(ze_sestnactkove("fedcba9876543210", v));
    EXPECT_EQ(v, 0xfedcba9876543210ull);
    for (const char *chybny :
         {"", "0123456789abcde", "0123456789abcdef0", "0123456789ABCDEF", "0123456789abcdeg"})
        EXPECT_FALSE(ze_sestnactkove(chybny, v)) << chybny;
}

// Each entry changes one thing in a game fresh from rozehrana(), so every new value must differ
// from the one set there: the tax coefficient goes from 1.4 to 1.5, for example. The longer name
// writes over the terminator at index 7 of "Wang Li". A new field of the digest needs an entry
// here.
TEST(Otisk, KazdePoleHoMeni) {
    const std::vector<std::pair<const char *, std::function<void(Hra &)>>> zmeny = {
        {"hotovost", [](Hra &h) { ++h.hotovost(); }},
        {"konto", [](Hra &h) { ++h.konto(); }},
        {"dluh", [](Hra &h) { ++h.dluh(); }},
        {"lode", [](Hra &h) { ++h.pocet_lodi(); }},
        {"kaviar", [](Hra &h) { ++h.zbozi(kaviar); }},
        {"jmeno", [](Hra &h) { h.jmeno[0] = 'V'; }},
        {"jmeno delsi", [](Hra &h) { h.jmeno[7] = 'x'; }},
        {"obtiznost", [](Hra &h) { h.obtiznost = 3; }},
        {"popularita", [](Hra &h) { --h.popularita; }},
        {"nakup_prodej", [](Hra &h) { h.nakup_prodej = 1; }},
        {"pocet_plaveb", [](Hra &h) { ++h.pocet_plaveb; }},
        {"rok", [](Hra &h) { ++h.rok; }},
        {"pet_mest", [](Hra &h) { h.pet_mest[4] = 1; }},
        {"aktualni_mesto", [](Hra &h) { h.aktualni_mesto = 0; }},
        {"mesto", [](Hra &h) { h.mesto[0] = 'k'; }},
        {"mesto1", [](Hra &h) { h.mesto1[0] = 'k'; }},
        {"cena", [](Hra &h) { ++h.cena[9]; }},
        {"zasoba", [](Hra &h) { ++h.bedny_mesto[3][0]; }},
        {"cena trhu", [](Hra &h) { ++h.bedny_mesto[3][1]; }},
        {"koef lod", [](Hra &h) { ++h.koef_naklady_za_lod; }},
        {"koef bedny", [](Hra &h) { ++h.koef_naklady_za_bedny; }},
        {"koef dan", [](Hra &h) { h.koef_mestska_dan = 1.5; }},
        {"koef popularita", [](Hra &h) { ++h.koef_popularita; }},
        {"koef banka", [](Hra &h) { ++h.koef_prijem_z_banky; }},
        {"koef lichvar", [](Hra &h) { ++h.koef_vydej_lichvarovi; }},
        // Two fields that swap their values must not sum up alike.
        {"prohozene", [](Hra &h) { std::swap(h.bedny_mesto[3][0], h.bedny_mesto[3][1]); }},
    };
    // The digests seen so far start with that of the unchanged game. Each new one is looked up
    // among all of them, so a change that has no effect fails, and so do two changes that give the
    // same digest.
    const std::uint64_t puvodni = otisk_hry(rozehrana());
    std::vector<std::uint64_t> videne{puvodni};
    for (const auto &[co, zmena] : zmeny) {
        Hra h = rozehrana();
        zmena(h);
        std::uint64_t o = otisk_hry(h);
        EXPECT_EQ(std::count(videne.begin(), videne.end(), o), 0) << co;
        videne.push_back(o);
    }
}

TEST(Otisk, NezavisiNaTomCoJeZaKoncemTextu) {
    // The text "Wang Li" with its terminator takes 8 bytes and "Kanton" takes 7, so the fills
    // start just past the terminators and leave the visible texts alone. A digest over the whole
    // arrays would tell these two games apart.
    Hra a = rozehrana(), b = rozehrana();
    std::memset(b.jmeno + 8, 'Z', sizeof b.jmeno - 8); // what a longer name left behind
    std::memset(b.mesto + 7, 'Q', sizeof b.mesto - 7);
    b.tisk[0] = 'x', b.oprava = 5, b.jmena_save[0][0] = 'S'; // scratch and files are no state
    EXPECT_EQ(otisk_hry(a), otisk_hry(b));
}

TEST(StavNahody, ObnovenyTahaTaSamaCisla) {
    // The saved text holds the generator's name, the seed and the number of draws, not the inner
    // state, so a restore has to reach the same position from the seed. A call counts as one draw
    // whatever its bound: 777 draws below 100 and then 1000 below 2^30 end at 1777, and nahodne(0)
    // adds nothing.
    Generator g;
    g.zasej(1738);
    for (int i = 0; i < 777; ++i)
        g.nahodne(100);
    g.nahodne(0); // draws nothing
    const std::string stav = g.stav();
    EXPECT_EQ(stav, "mt19937 1738 777");
    std::vector<i32> dale, znovu;
    for (int i = 0; i < 1000; ++i)
        dale.push_back(g.nahodne(1 << 30));
    g.zasej(99); // another game between
    g.nahodne(5);
    ASSERT_TRUE(g.obnov(stav));
    for (int i = 0; i < 1000; ++i)
        znovu.push_back(g.nahodne(1 << 30));
    EXPECT_EQ(dale, znovu);
    EXPECT_EQ(g.stav(), "mt19937 1738 1777");
}

TEST(StavNahody, ChybnyTextNicNemeni) {
    // A refused text must leave the running generator as it was, which the unchanged stav() after
    // all the attempts shows. Numbers have one spelling only: no sign, leading zero, double blank
    // or trailing text. The last case is given with its length of 12 so that the zero byte stays
    // in it.
    Generator g;
    g.zasej(5);
    g.nahodne(10);
    const std::string stav = g.stav();
    for (const std::string &chybny :
         std::vector<std::string>{"", "mt19937", "mt19937 5", "mt19937 5 ", "mt19937  5 1",
                                  "mt19937 5 1 2", "mt19937 -5 1", "mt19937 +5 1", "mt19937 05 1",
                                  "mt19937 4294967296 1", "mt19937 5 100000001", "mt19937 5 1x",
                                  "MT19937 5 1", std::string("mt19937 5 1\0", 12)})
        EXPECT_FALSE(g.obnov(chybny)) << chybny;
    EXPECT_EQ(g.stav(), stav);
    // The greatest seed and the greatest draw count are still accepted; one more of either is
    // among the refused texts above.
    EXPECT_TRUE(g.obnov("mt19937 4294967295 100000000"));
}

namespace {
// A small record of every kind of line: a month with every key the decoder gives, a month
// without keys, keys after the last month, the result with a Czech name.
Zaznam maly_zaznam() {
    // A code 0 opens a key of two codes, and the second code has no time of its own: the 3 passed
    // with 72 does not reach the text. The times 61, 62 and 70000 sit on the borders of the
    // notation: the last single-character time, the first one in braces, and one beyond the
    // longest pause.
    Zaznam z;
    z.verze_hry = "1.0.0";
    z.otisk_mest = 0x1111222233334444ull;
    z.jazyk = "en";
    z.otisk_katalogu = 0xaaaabbbbccccddddull;
    z.seminko = 4294967295u;
    for (int kod : std::initializer_list<int>{'n', '_', ' ', '~', 13, 27, 8, '\\', 'a',  0, 72,
                                              0,   80,  0,   75,  0,  77, 0, 59,   0x9f, 0, 0})
        z.klavesa(kod, kod == 'a' ? 70000 : kod == '~' ? 61 : kod == '\\' ? 62 : 3);
    // Closes the month that holds all the keys above. The next call closes one with no keys at
    // all, and the 'y' after it stays in the unfinished month, which is written as the "k" line.
    z.konec_mesice(0x0123456789abcdefull);
    z.konec_mesice(42);
    z.klavesa('y', 12);
    z.zaver = ZaverHry{-4'000'000'000, 2, 2, 3, "Wang Li \x9f"};
    return z;
}

// Matches maly_zaznam() in every value that the rules check. The record's language is the second
// entry here, and the tests that spoil the language rely on that place.
Pravidla pravidla_maleho() {
    return {verze_pravidel, 0x1111222233334444ull, {{"cs", 1}, {"en", 0xaaaabbbbccccddddull}}};
}

// The closing line holds the digest of all bytes before it, their last newline included. The lines
// passed in must therefore end with a newline and must not have a "konec" line yet.
std::string s_koncem(std::string radky) {
    return radky + "konec " + sestnactkove(otisk_bajtu(radky)) + "\n";
}
} // namespace

// The text of a record is its format: this one is written in README.md too.
TEST(Zaznam, PodobaTextu) {
    // In the key text a blank is written "_", Enter "~" and the arrows "\^", "\v", "\<" and "\>",
    // while the real "_", "~" and backslash get a backslash in front. Times up to 61 are one
    // character from 0-9, a-z and A-Z, so 12 is "c" and 61 is "Z"; greater ones go in braces. The
    // 23 codes of the first month make 16 times, because the seven zero bytes include five that
    // open a pair and one that closes one.
    const std::string text = zapis_zaznamu(maly_zaznam());
    EXPECT_EQ(text,
              s_koncem("vorak-zaznam 1\n"
                       "hra 1.0.0\n"
                       "pravidla 1\n"
                       "mesta 1111222233334444\n"
                       "jazyk en aaaabbbbccccdddd\n"
                       "seminko 4294967295\n"
                       "m 0123456789abcdef n\\__\\~~\\e\\b\\\\a\\^\\v\\<\\>\\x00;\\x9f\\x00\\x00 "
                       "333Z333{62}{65535}3333333\n"
                       "m 000000000000002a\n"
                       "k y c\n"
                       "vysledek -4000000000 2 2 3 Wang_Li_\\x9f\n"));
}

TEST(Zaznam, CteSeJakBylZapsan) {
    // Adds the optional parts that the small record lacks. The load points are counts of codes and
    // have to rise and stay within the codes of the record, as 3 and 7 do.
    Zaznam z = maly_zaznam();
    z.neovereno = 1;
    z.denni = "2027-01-01";
    z.nahrano = {3, 7};
    PrectenyZaznam p = cti_zaznam(zapis_zaznamu(z), pravidla_maleho());
    ASSERT_TRUE(p) << zprava(p.odmitnuti) << " line " << p.radek;
    EXPECT_EQ(p.zaznam, z);
    EXPECT_EQ(p.zaznam.mesice[0].casy[8], nejdelsi_pauza); // a long think is held at the limit

    // Every code there is, and a record in progress: no result, a month of its own each.
    Zaznam vse;
    vse.verze_hry = "1.0.0";
    // Using the code as its own time covers every notation: digits, letters, and braces from 62
    // up. Shifting it into the top byte gives digests with leading zeros, which must be kept in
    // the text. Code 0 needs a partner, or the next month's first code would be taken as its
    // second; hence 257 codes from 256 rounds.
    for (int kod = 0; kod < 256; ++kod) {
        vse.klavesa(kod, kod);
        if (kod == 0)
            vse.klavesa(kod, 1); // 0 as the second code of a key
        vse.konec_mesice(static_cast<std::uint64_t>(kod) << 56);
    }
    p = cti_zaznam(zapis_zaznamu(vse));
    ASSERT_TRUE(p) << zprava(p.odmitnuti) << " line " << p.radek;
    EXPECT_EQ(p.zaznam, vse);
    EXPECT_EQ(p.zaznam.pocet_kodu(), 257u);
    // CR LF line ends, as a copy through another system leaves them, read the same.
    std::string crlf;
    // The sum in the text was taken over lines ending in LF alone, so it agrees here only if the
    // reader leaves the CR out of it.
    for (char c : zapis_zaznamu(z))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    p = cti_zaznam(crlf);
    ASSERT_TRUE(p) << zprava(p.odmitnuti) << " line " << p.radek;
    EXPECT_EQ(p.zaznam, z);
}

TEST(Zaznam, UseknutyKdekoliJeOdmitnut) {
    const std::string text = zapis_zaznamu(maly_zaznam());
    // The cuts run from the empty text to one that lacks only the final newline. Even that last
    // one is refused, as the newline is what shows the closing line to be whole.
    for (std::size_t n = 0; n < text.size(); ++n) {
        PrectenyZaznam p = cti_zaznam(std::string_view(text).substr(0, n));
        EXPECT_EQ(p.odmitnuti, Odmitnuti::useknuty) << n << " bytes";
        EXPECT_EQ(p.zaznam, Zaznam{}) << n << " bytes";
    }
}

namespace {
// One bad text with the reason and the 1-based line at which the reader must refuse it. The
// description also becomes the name of the test.
struct Chyba {
    const char *popis;
    std::string text;
    Odmitnuti odmitnuti;
    std::size_t radek;
};
// GoogleTest finds this by argument-dependent lookup and prints the description instead of the raw
// value with its whole text.
void PrintTo(const Chyba &c, std::ostream *os) {
    *os << c.popis;
}

// The small record's lines with one of them replaced, summed up again (so that only the
// replaced line is at fault) or not.
std::string s_radkem(std::size_t cislo, const std::string &novy, bool soucet = true) {
    std::string text = zapis_zaznamu(maly_zaznam()), ven;
    std::istringstream s(text);
    std::size_t i = 0;
    for (std::string r; std::getline(s, r);)
        if (++i != cislo && !r.starts_with("konec "))
            ven += r + "\n";
        else if (i == cislo && !novy.empty())
            ven += novy + "\n";
    if (!soucet)
        return ven + text.substr(text.rfind("konec "));
    return s_koncem(ven);
}
} // namespace

class ChybnyZaznam : public ::testing::TestWithParam<Chyba> {};

TEST_P(ChybnyZaznam, JeOdmitnutSNazvemChyby) {
    const Chyba &c = GetParam();
    PrectenyZaznam p = cti_zaznam(c.text);
    EXPECT_EQ(p.odmitnuti, c.odmitnuti) << zprava(p.odmitnuti);
    EXPECT_EQ(p.radek, c.radek);
    EXPECT_EQ(p.zaznam, Zaznam{});
}

INSTANTIATE_TEST_SUITE_P(
    Zaznam, ChybnyZaznam,
    ::testing::Values(
        Chyba{"empty", "", Odmitnuti::useknuty, 1},
        Chyba{"another file", "Wang Li\n5000 \n", Odmitnuti::neni_zaznam, 1},
        Chyba{"binary", std::string("\x1f\x8b\x08\0\0\n", 6), Odmitnuti::neni_zaznam, 1},
        Chyba{"version 2", s_radkem(1, "vorak-zaznam 2"), Odmitnuti::jina_verze, 1},
        Chyba{"version 01", s_radkem(1, "vorak-zaznam 01"), Odmitnuti::neni_zaznam, 1},
        Chyba{"edited seed", s_radkem(6, "seminko 4294967294", false), Odmitnuti::upraveny, 11},
        Chyba{"edited key", s_radkem(9, "k x c", false), Odmitnuti::upraveny, 11},
        Chyba{"edited sum", s_radkem(11, "konec 0000000000000000", false), Odmitnuti::upraveny, 11},
        Chyba{"no sum", s_radkem(11, "konec", false), Odmitnuti::poskozeny, 11},
        Chyba{"after the end", zapis_zaznamu(maly_zaznam()) + "m 0123456789abcdef\n",
              Odmitnuti::poskozeny, 12},
        Chyba{"unknown required", s_radkem(2, "hra 1.0.0\nbarva zelena"), Odmitnuti::neznamy_udaj,
              3},
        Chyba{"required twice", s_radkem(2, "hra 1.0.0\nhra 1.0.1"), Odmitnuti::poskozeny, 3},
        Chyba{"required missing", s_radkem(6, ""), Odmitnuti::poskozeny, 6},
        Chyba{"empty value", s_radkem(2, "hra "), Odmitnuti::poskozeny, 2},
        Chyba{"seed too large", s_radkem(6, "seminko 4294967296"), Odmitnuti::poskozeny, 6},
        Chyba{"seed signed", s_radkem(6, "seminko +1"), Odmitnuti::poskozeny, 6},
        Chyba{"digest short", s_radkem(4, "mesta 111122223333444"), Odmitnuti::poskozeny, 4},
        Chyba{"language", s_radkem(5, "jazyk EN aaaabbbbccccdddd"), Odmitnuti::poskozeny, 5},
        Chyba{"unverified after the end", s_radkem(2, "hra 1.0.0\n?neovereno 3"),
              Odmitnuti::poskozeny, 3},
        Chyba{"load points twice", s_radkem(2, "hra 1.0.0\nnahrano 1\nnahrano 2"),
              Odmitnuti::poskozeny, 4},
        Chyba{"load points not rising", s_radkem(2, "hra 1.0.0\nnahrano 5 5"),
              Odmitnuti::poskozeny, 3},
        Chyba{"a load past the codes", s_radkem(2, "hra 1.0.0\nnahrano 1000"),
              Odmitnuti::poskozeny, 3},
        Chyba{"a blank after the loads", s_radkem(2, "hra 1.0.0\nnahrano 3 "),
              Odmitnuti::poskozeny, 3},
        Chyba{"a tab", s_radkem(9, "k\ty c"), Odmitnuti::poskozeny, 9},
        Chyba{"unknown escape", s_radkem(9, "k \\q c"), Odmitnuti::poskozeny, 9},
        Chyba{"cut escape", s_radkem(9, "k y\\x4 cc"), Odmitnuti::poskozeny, 9},
        Chyba{"upper-case hex", s_radkem(9, "k \\x9F c"), Odmitnuti::poskozeny, 9},
        Chyba{"second code timed", s_radkem(8, "m 000000000000002a a\\x00 11\nk H c"),
              Odmitnuti::poskozeny, 9},
        Chyba{"fewer times", s_radkem(9, "k yy c"), Odmitnuti::poskozeny, 9},
        Chyba{"more times", s_radkem(9, "k y cc"), Odmitnuti::poskozeny, 9},
        Chyba{"time too long", s_radkem(9, "k y {65536}"), Odmitnuti::poskozeny, 9},
        Chyba{"time not shortest", s_radkem(9, "k y {5}"), Odmitnuti::poskozeny, 9},
        Chyba{"time unclosed", s_radkem(9, "k y {62"), Odmitnuti::poskozeny, 9},
        Chyba{"empty keys", s_radkem(9, "k"), Odmitnuti::poskozeny, 9},
        Chyba{"month after the rest", s_radkem(9, "k y c\nm 0000000000000000"),
              Odmitnuti::poskozeny, 10},
        Chyba{"two results", s_radkem(10, "vysledek 1 2 2 1 W\nvysledek 1 2 2 1 W"),
              Odmitnuti::poskozeny, 11},
        Chyba{"months claimed", s_radkem(10, "vysledek 1 3 3 1 W"), Odmitnuti::poskozeny, 10},
        Chyba{"difficulty 4", s_radkem(10, "vysledek 1 2 2 4 W"), Odmitnuti::poskozeny, 10},
        Chyba{"minus zero", s_radkem(10, "vysledek -0 2 2 1 W"), Odmitnuti::poskozeny, 10},
        Chyba{"fortune beyond", s_radkem(10, "vysledek 6442450945 2 2 1 W"), Odmitnuti::poskozeny,
              10},
        Chyba{"name with Enter", s_radkem(10, "vysledek 1 2 2 1 W~"), Odmitnuti::poskozeny, 10},
        Chyba{"name too long", s_radkem(10, "vysledek 1 2 2 1 " + std::string(25, 'W')),
              Odmitnuti::poskozeny, 10}),
    [](const auto &info) {
        // Test names may hold letters, digits and underscores only, and must be unique, so two
        // descriptions may not differ merely in punctuation. The cast is needed because
        // std::isalnum is undefined for a negative char.
        std::string n;
        for (const char *c = info.param.popis; *c; ++c)
            n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return n;
    });

TEST(Zaznam, NeznamyVolitelnyUdajSePreskoci) {
    // The leading question mark makes the difference: the same line without it is refused as an
    // unknown item. The skipped line still counts in the sum, which s_radkem renews.
    PrectenyZaznam p = cti_zaznam(s_radkem(2, "hra 1.0.0\n?barva zelena a modra"));
    ASSERT_TRUE(p) << zprava(p.odmitnuti) << " line " << p.radek;
    EXPECT_EQ(p.zaznam, maly_zaznam());
}

TEST(Zaznam, VelikostJeOmezena) {
    // The text is longer than the limit by its original length. The inserted characters break up
    // the first line, so getting this refusal and not one about the header shows that the size is
    // judged before any line is.
    std::string velky = zapis_zaznamu(maly_zaznam());
    velky.insert(velky.find("m "), std::string(nejvetsi_zaznam, 'x'));
    EXPECT_EQ(cti_zaznam(velky).odmitnuti, Odmitnuti::prilis_velky);
    // Keys beyond the limit, within the size: refused at the line that passes it.
    Zaznam prazdny;
    prazdny.verze_hry = "1";
    std::string radky = zapis_zaznamu(prazdny);
    radky.erase(radky.rfind("konec "));
    // Rounding down and adding one makes the last month line the one that passes the limit: with a
    // limit of 5500, five lines would fit and the sixth would not. Six lines stand before the
    // months, so the refusal is expected at 6 + radku.
    const std::size_t na_radek = 1000;
    std::size_t radku = nejvic_kodu / na_radek + 1;
    for (std::size_t i = 0; i < radku; ++i)
        radky += "m 0000000000000000 " + std::string(na_radek, 'a') + " " +
                 std::string(na_radek, '1') + "\n";
    PrectenyZaznam p = cti_zaznam(s_koncem(radky));
    EXPECT_EQ(p.odmitnuti, Odmitnuti::prilis_velky);
    EXPECT_EQ(p.radek, 6 + radku);
}

TEST(Zaznam, JinaPravidlaMestaNeboJazyk) {
    const std::string text = zapis_zaznamu(maly_zaznam());
    Pravidla p = pravidla_maleho();
    EXPECT_TRUE(cti_zaznam(text, p));
    // Each change is made in a copy of the matching rules, so only one thing disagrees at a time.
    // A language with another catalogue digest and a language missing from the list give the same
    // refusal.
    const std::vector<std::pair<Odmitnuti, std::function<void(Pravidla &)>>> jine = {
        {Odmitnuti::jina_pravidla, [](Pravidla &q) { ++q.verze; }},
        {Odmitnuti::jiny_seznam_mest, [](Pravidla &q) { ++q.otisk_mest; }},
        {Odmitnuti::jiny_jazyk, [](Pravidla &q) { ++q.jazyky[1].second; }},
        {Odmitnuti::jiny_jazyk, [](Pravidla &q) { q.jazyky.pop_back(); }},
    };
    for (const auto &[odmitnuti, zmena] : jine) {
        Pravidla q = p;
        zmena(q);
        PrectenyZaznam r = cti_zaznam(text, q);
        EXPECT_EQ(r.odmitnuti, odmitnuti) << zprava(odmitnuti);
        EXPECT_EQ(r.zaznam, Zaznam{});
    }
}

// Each refusal has a message of its own, in either language.
TEST(Zaznam, ZpravyOdmitnuti) {
    for (const char *jazyk : {"cs", "en"}) {
        ASSERT_TRUE(nastav_jazyk(jazyk));
        std::vector<std::string> zpravy;
        // The loop takes jiny_jazyk as the last of the reasons; one added after it is not covered
        // until this bound moves.
        for (int o = 0; o <= static_cast<int>(Odmitnuti::jiny_jazyk); ++o) {
            std::string z = zprava(static_cast<Odmitnuti>(o));
            EXPECT_FALSE(z.empty());
            EXPECT_EQ(std::count(zpravy.begin(), zpravy.end(), z), 0) << z;
            zpravy.push_back(z);
        }
        // The messages come in the game's CP852 encoding, so the Czech text is converted before it
        // is compared, while the English one is plain ASCII.
        EXPECT_EQ(zpravy[static_cast<int>(Odmitnuti::useknuty)],
                  std::string(jazyk) == "cs" ? cp852::z_utf8("Záznam je useknutý.")
                                             : "The record is cut short.");
    }
    // The language is a setting of the whole process, so it is put back for the tests that run
    // later.
    nastav_jazyk("cs");
    EXPECT_TRUE(chybejici_preklady().empty() ||
                std::none_of(chybejici_preklady().begin(), chybejici_preklady().end(),
                             [](const auto &c) { return c.first == "zaznam:80"; }));
}

TEST(Zaznam, HraStoDvacetiMesicuSeVejdeDoOsmiKilobajtu) {
    for (std::uint32_t seminko : {1u, 2u, 3u}) {
        Zaznam z = nahodny_zaznam(120, seminko);
        std::string text = zapis_zaznamu(z);
        EXPECT_LE(text.size(), 8192u) << "seed " << seminko;
        PrectenyZaznam p = cti_zaznam(text);
        ASSERT_TRUE(p) << zprava(p.odmitnuti) << " line " << p.radek;
        EXPECT_EQ(p.zaznam, z);
    }
}

// The fuzz target's seeds are records that read.
TEST(Zaznam, SemenaFuzzeruSeCtou) {
    int semen = 0;
    for (const auto &e :
         fs::directory_iterator(fs::path(VORAK_ZDROJE) / "tests/fuzz/korpus/zaznam")) {
        PrectenyZaznam p = cti_zaznam(soubor(e.path()));
        EXPECT_TRUE(p) << e.path() << ": " << zprava(p.odmitnuti) << " line " << p.radek;
        ++semen;
    }
    // Without a lower bound an empty folder would pass, as the loop would have nothing to refuse.
    EXPECT_GE(semen, 3);
}

namespace {
// The random play recorded as the game reads its keys: a month ends where the voyage counter
// has grown by the next key.
class Nahravani : public NahodnaPlatforma {
  public:
    using NahodnaPlatforma::NahodnaPlatforma;
    Zaznam zaznam;
    // The finished month is closed before the key is read, so the digest shows the state before
    // that key and the key goes to the new month. The counter is stored on every call, also when a
    // loaded game lowers it: going from 9 back to 4 closes no month, and the next close comes at
    // 5.
    int getch() override {
        if (hra->pocet_plaveb > plavby_)
            zaznam.konec_mesice(otisk_hry(*hra));
        plavby_ = hra->pocet_plaveb;
        int kod = NahodnaPlatforma::getch();
        zaznam.klavesa(kod, 2);
        return kod;
    }

  private:
    int plavby_ = 1;
};

// The same game fed the codes of a record, noting the digest at every month's end.
class Prehravani : public NahodnaPlatforma {
  public:
    // The arguments of the random platform do not matter here, because getch() below never asks it
    // for a key.
    explicit Prehravani(std::string kody) : NahodnaPlatforma(0, 0), kody_(std::move(kody)) {}
    std::vector<std::uint64_t> otisky;
    // Uses the same test of the voyage counter as Nahravani; the two must stay alike or the
    // digests would be taken at different moments. The digest is noted before the check for the
    // end of the codes, so a month finished just as they run out still counts.
    int getch() override {
        if (hra->pocet_plaveb > plavby_)
            otisky.push_back(otisk_hry(*hra));
        plavby_ = hra->pocet_plaveb;
        if (i_ >= kody_.size())
            throw KonecSkriptu();
        // A code such as 0x9f is negative in a signed char; the cast returns it as 159, the way it
        // was recorded.
        return static_cast<unsigned char>(kody_[i_++]);
    }

  private:
    std::string kody_;
    std::size_t i_ = 0;
    int plavby_ = 1;
};

// Plays on the model in a fresh folder of its own (the play saves and loads).
template <typename P> void hraj_v_adresari(P &p, const char *jmeno) {
    // The process id keeps runs at the same time apart, and the name does so for the plays within
    // one test. Anything left in the folder is removed first, since an old save would change what
    // a load in the play finds.
    auto adresar = fs::temp_directory_path() /
                   ("vorak-zaznam-" + std::string(jmeno) + "-" + std::to_string(getpid()));
    fs::remove_all(adresar);
    fs::create_directories(adresar);
    auto puvodni = fs::current_path();
    fs::current_path(adresar);
    adresar_programu = VORAK_ZDROJE "/data";
    // Every play gets the same number, the one stored as the record's seed, so that only the keys
    // can make two plays differ.
    hraj_nahodne(p, 2027);
    // The folder is left before it is removed, and the data path is cleared so that later tests do
    // not inherit it.
    fs::current_path(puvodni);
    fs::remove_all(adresar);
    adresar_programu.clear();
}

std::vector<std::uint64_t> otisky_mesicu(const Zaznam &z) {
    std::vector<std::uint64_t> v;
    for (const Mesic &m : z.mesice)
        v.push_back(m.otisk);
    return v;
}
} // namespace

// A record of the real game, written and read again, plays the same months: the key codes
// and the state digests are what a replay needs; a record that lost a month's keys parts
// from its digests by that month.
TEST(Zaznam, HraZeZaznamuDojdeKTymzOtiskum) {
    // The random play is fixed by its arguments, so each run of the test records the same game.
    Nahravani n(20270101, 30000);
    n.zaznam.verze_hry = "1.0.0";
    n.zaznam.seminko = 2027;
    hraj_v_adresari(n, "nahravani");
    const std::string text = zapis_zaznamu(n.zaznam);
    PrectenyZaznam p = cti_zaznam(text);
    ASSERT_TRUE(p) << zprava(p.odmitnuti) << " line " << p.radek;
    const Zaznam &z = p.zaznam;
    EXPECT_EQ(z, n.zaznam);
    // Makes sure that the month left out below exists and has others after it.
    ASSERT_GE(z.mesice.size(), 20u);
    std::string kody;
    for (const Mesic &m : z.mesice)
        kody += m.kody;
    // The keys after the last finished month are played too, and they must not bring one more
    // digest than the record has.
    kody += z.rozehrany.kody;

    Prehravani znovu(kody);
    hraj_v_adresari(znovu, "prehravani");
    EXPECT_EQ(znovu.otisky, otisky_mesicu(z));

    // Index 5 is the sixth month. The keys of the five before it are the same in both plays, so
    // their digests may still agree.
    const std::size_t vynechany = 5;
    std::string bez_mesice;
    for (std::size_t i = 0; i < z.mesice.size(); ++i)
        if (i != vynechany)
            bez_mesice += z.mesice[i].kody;
    Prehravani jinak(bez_mesice);
    hraj_v_adresari(jinak, "jinak");
    std::size_t prvni_jiny = 0;
    // Counts the months that agree from the start. It also stops when the shorter play has no more
    // digests, so a replay that ends early counts as parted at that point.
    while (prvni_jiny < jinak.otisky.size() && prvni_jiny < z.mesice.size() &&
           jinak.otisky[prvni_jiny] == z.mesice[prvni_jiny].otisk)
        ++prvni_jiny;
    EXPECT_LE(prvni_jiny, vynechany);
}

TEST(Asciicast, HlavickaAUdalosti) {
    // Times come in as milliseconds and go out as seconds with three decimals, so 61005 becomes
    // 61.005. Size and title have defaults, and without a title the header has no such field.
    EXPECT_EQ(asciicast({{0, "\x1b[H\x1b[2J"}, {1500, "Hotovost: 5000$\r\n"}, {61005, "x"}}),
              "{\"version\": 2, \"width\": 80, \"height\": 25}\n"
              "[0.000, \"o\", \"\\u001b[H\\u001b[2J\"]\n"
              "[1.500, \"o\", \"Hotovost: 5000$\\r\\n\"]\n"
              "[61.005, \"o\", \"x\"]\n");
    EXPECT_EQ(asciicast({}, 132, 43, "Vorak \"Wang\" \\ Li"),
              "{\"version\": 2, \"width\": 132, \"height\": 43, "
              "\"title\": \"Vorak \\\"Wang\\\" \\\\ Li\"}\n");
}

TEST(Asciicast, BajtyJakoUtf8) {
    struct Pripad {
        std::vector<VystupTerminalu> vystup;
        // The expected event lines only; the header is the same for all cases and is added in the
        // loop.
        const char *udalosti;
    };
    // Each byte that can belong to no character becomes its own U+FFFD, so the surrogate's three
    // bytes give three and the four beyond U+10FFFF give four. A proper beginning that is cut off
    // gives a single one, however many bytes it had. A write that completes no character makes no
    // event. Some literals are split because a hex escape would take a following letter such as
    // "a" or "b" as one more digit.
    const Pripad pripady[] = {
        {{{0, "\"\\/\t\b\f\x7f\x01"}}, "[0.000, \"o\", \"\\\"\\\\/\\t\\b\\f\\u007f\\u0001\"]\n"},
        {{{0, "Příliš ╔═╗"}}, "[0.000, \"o\", \"Příliš ╔═╗\"]\n"},
        // A character split over two writes goes out whole with the second.
        {{{0, "a\xc5"},
          {100, "\x99"
                "b"}},
         "[0.000, \"o\", \"a\"]\n[0.100, \"o\", \"řb\"]\n"},
        {{{0, "\xe2\x95"}, {100, "\x94"}}, "[0.100, \"o\", \"╔\"]\n"},
        // Bytes that are no UTF-8: a stray continuation, an overlong form, a surrogate, a
        // character cut by the next one, beyond U+10FFFF, and a character never finished.
        {{{0, "\x80"
              "a\xc0\xaf"
              "b\xed\xa0\x80"
              "c\xc5"
              "d\xf4\x90\x80\x80"}},
         "[0.000, \"o\", \"\xef\xbf\xbd"
         "a\xef\xbf\xbd\xef\xbf\xbd"
         "b\xef\xbf\xbd\xef\xbf\xbd"
         "\xef\xbf\xbd"
         "c\xef\xbf\xbd"
         "d\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"]\n"},
        {{{0, "z"}, {7, "\xf0\x9f\x98"}},
         "[0.000, \"o\", \"z\"]\n[0.007, \"o\", \"\xef\xbf\xbd\"]\n"},
        {{{0, "\xf0\x9f\x98\x80"}}, "[0.000, \"o\", \"\xf0\x9f\x98\x80\"]\n"},
        // Time never goes back.
        {{{500, "a"}, {200, "b"}, {-5, ""}}, "[0.500, \"o\", \"a\"]\n[0.500, \"o\", \"b\"]\n"},
    };
    const std::string hlavicka = "{\"version\": 2, \"width\": 80, \"height\": 25}\n";
    for (const Pripad &p : pripady)
        EXPECT_EQ(asciicast(p.vystup), hlavicka + p.udalosti) << p.udalosti;
}

// Debian's asciinema plays a written file to its end and shows what the terminal was sent. It
// reads keys from its terminal, so it runs in a pseudo-terminal.
TEST(Asciicast, AsciinemaJiPrehraje) {
    const fs::path asciinema = "/usr/bin/asciinema";
    if (!fs::exists(asciinema))
        GTEST_SKIP() << "asciinema is not installed";
    // Holds colours, an accented letter, box characters, a quote, a backslash and a bell, so that
    // each kind of escaping has to survive a foreign JSON reader.
    const std::string obsah = "\x1b[H\x1b[2J\x1b[32mTEXTOVÁ HRA VORAK\x1b[0m\r\n"
                              "╔══╗ \"Kanton\" \\ 5000$\r\n\x07";
    std::vector<VystupTerminalu> vystup;
    for (std::size_t i = 0; i < obsah.size(); i += 5) // characters split over writes too
        vystup.push_back({static_cast<std::int64_t>(i) * 3, obsah.substr(i, 5)});
    fs::path cesta = fs::temp_directory_path() / ("vorak-zaznam-" + std::to_string(getpid()));
    fs::create_directories(cesta);
    {
        // The inner block closes the stream, so the whole cast is on disk before asciinema opens
        // it.
        std::ofstream f(cesta / "hra.cast", std::ios::binary);
        f << asciicast(vystup, 80, 25, "Vorak");
    }
    for (const char *prikaz : {"cat", "play"}) {
        pty_beh::Beh::Volby v;
        v.program = asciinema.c_str();
        v.argumenty = {prikaz, (cesta / "hra.cast").string()};
        pty_beh::Beh beh(v);
        // An empty result means that the program did not end; the assertion then shows what it had
        // written so far.
        std::optional<int> stav = beh.konec();
        ASSERT_TRUE(stav) << prikaz << " did not end: " << beh.vystup;
        // The exit status has a meaning only after a normal exit, so WIFEXITED is asked first.
        EXPECT_TRUE(WIFEXITED(*stav) && WEXITSTATUS(*stav) == 0) << prikaz << ": " << beh.vystup;
        // The content must appear in one piece, although it was written in parts of five bytes:
        // nothing may be lost, added or reordered between the events.
        EXPECT_NE(beh.vystup.find(obsah), std::string::npos)
            << prikaz << ": " << ::testing::PrintToString(beh.vystup);
    }
    fs::remove_all(cesta);
}
