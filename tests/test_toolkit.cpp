/*
 * Checks the console layer of a text game: CP852 conversion, windowed output, frames, menu rows,
 * input fields and keyboard focus. A test queues the keys it needs, calls a drawing or input
 * function, then reads characters, packed colours, cursor and counters back from the shared
 * console kon or from the state in my. gotoxy, cputs and the menu-row writers count from the
 * corner of the current window, while usek, atribut and radek read whole-screen positions, so many
 * expected columns carry the window's offset. Tests that install their own platform object put the
 * fixture's p back before the local one goes out of scope.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>

#include "finance.h"
#include "pomocne.h"
#include "trh.h"
#include "ukladani.h"
#include "vstup.h"

namespace {
// Every test starts with the screen colours 2 and 0, a window over the full 80x25 screen and a
// cleared display. A test that needs a narrower window or other colours sets them after this.
class Toolkit : public Konzolovy {
  protected:
    void SetUp() override {
        Konzolovy::SetUp();
        init_screen(2, 0);
        window(1, 1, 80, 25);
        clrscr();
    }
    // A colour pair is packed as background * 16 + text, so init(2, 15) reads back as 47.
    int aktualni() const { return kon.atribut; }
};
} // namespace

TEST(Cp852, LiteralyMajiDelkuVeZnacich) {
    // The literal holds 17 characters but 18 bytes in UTF-8, because Á takes two; a size of 17
    // shows that _k yields one byte per character.
    EXPECT_EQ(std::string("TEXTOVÁ HRA VORAK"_k).size(), 17u);
    EXPECT_EQ(std::string("Jěště jsi nezačal. Radím začít novou hru. Pro pokračování stiskni "
                          "klávesu SPACE!"_k)
                  .size(),
              80u);
    EXPECT_EQ(std::string("ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž"_k),
              "\xB5\xAC\xD2\x90\xB7\xD6\xD5\xE0\xFC\xE6\x9B\xE9\xDE\xED\xA6"
              "\xA0\x9F\xD4\x82\xD8\xA1\xE5\xA2\xFD\xE7\x9C\xA3\x85\xEC\xA7");
    EXPECT_EQ(cp852::do_utf8("\xC9\xCD\xBB"), "╔═╗");
}

// Every byte round-trips through the table, and the table agrees with the system's iconv.
TEST(Cp852, TabulkaSouhlasiSIconv) {
    // The counter is an int so that it can reach 256 and end the loop; the cast to char happens
    // only when the one-byte string is built.
    for (int b = 0; b < 256; ++b) {
        std::string s(1, static_cast<char>(b));
        EXPECT_EQ(cp852::z_utf8(cp852::do_utf8(s)), s) << b;
    }
    // The shell prints ok only when iconv, the last command of the pipeline, exits with success;
    // its own output is thrown away, so nothing else can reach the pipe.
    std::FILE *f = popen("printf '' | iconv -f CP852 -t UTF-8 >/dev/null 2>&1 && echo ok", "r");
    char ok[8] = {};
    // fgets gives null when nothing was printed, which the && chain catches before ok is compared.
    // It keeps the line end, hence "ok\n".
    bool ma_iconv = f && std::fgets(ok, sizeof ok, f) && std::string(ok) == "ok\n";
    if (f)
        pclose(f);
    // Skipping comes after the pipe is closed and after the round-trip loop, so a system without
    // iconv still runs that first half.
    if (!ma_iconv)
        GTEST_SKIP() << "iconv with CP852 is not available";
    std::string bajty;
    for (int b = 128; b < 256; ++b)
        bajty += static_cast<char>(b);
    // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char cesta[] = "/tmp/vorak-cp852-XXXXXX";
    int fd = mkstemp(cesta);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bajty.data(), bajty.size()), 128);
    close(fd);
    std::string prikaz = std::string("iconv -f CP852 -t UTF-8 ") + cesta;
    f = popen(prikaz.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string vystup;
    char blok[512];
    std::size_t n;
    // The output is longer than the 128 bytes that went in, since each character outside ASCII
    // takes at least two bytes in UTF-8; the loop collects blocks until fread returns 0.
    while ((n = std::fread(blok, 1, sizeof blok, f)) > 0)
        vystup.append(blok, n);
    pclose(f);
    std::remove(cesta);
    EXPECT_EQ(vystup, cp852::do_utf8(bajty));
}

namespace {
struct PripadCentrovani {
    const char *text;
    int sloupec; // column of the first character on the screen
};
// GoogleTest finds PrintTo through the argument's namespace, so it has to stay in the same
// namespace as the struct; without it a failure would show the raw bytes of the parameter.
void PrintTo(const PripadCentrovani &p, std::ostream *os) {
    *os << p.text;
}
// Half the width minus half the length, the latter rounded up: for 16 characters 46 / 2 - 8 = 15,
// for 7 characters 23 - 4 = 19, for 2 characters 23 - 1 = 22. The + 2 turns a window column into a
// screen column, as the window begins at column 3.
const PripadCentrovani pripady_centrovani[] = {
    {"KAM MUZES ODJET:", 15 + 2}, {"NAHODA:", 19 + 2}, {"AB", 22 + 2}};
class CentrovaniObaPravidla : public Toolkit,
                              public ::testing::WithParamInterface<PripadCentrovani> {};
} // namespace

TEST_P(CentrovaniObaPravidla, VOkne) {
    const PripadCentrovani &p = GetParam();
    init_screen(2, 0);
    window(3, 7, 47, 22);
    clrscr();
    centr_text(46, 1, p.text);
    // The texts are plain ASCII, so the byte count from size() is also the number of cells to
    // read.
    EXPECT_EQ(usek(p.sloupec, 7, static_cast<int>(std::string(p.text).size())), p.text);
    EXPECT_EQ(usek(p.sloupec - 1, 7, 1), " ");
}

INSTANTIATE_TEST_SUITE_P(Toolkit, CentrovaniObaPravidla, ::testing::ValuesIn(pripady_centrovani),
                         jmeno_radku<PripadCentrovani>);

TEST_F(Toolkit, CentrovaniVRamecku) {
    // The frame rule rounds half the length down: 14 and 17 bytes.
    window(1, 1, 80, 25);
    // Left edge plus half the width minus half the length: 50 + 15 - 7 = 58.
    centr_text_ramecek(6, 50, 30, "Aktualni stav:");
    EXPECT_EQ(usek(58, 6, 14), "Aktualni stav:");
    // The same rule with an odd length: 2 + 39 - 8 = 33, where 17 / 2 drops to 8. centr_text would
    // round that half up to 9.
    centr_text_ramecek(2, 2, 78, "TEXTOVÁ HRA VORAK"_k);
    EXPECT_EQ(usek(33, 2, 17), "TEXTOVÁ HRA VORAK");
    centr_text_ramecek(10, 1, 10, "ABC"); // odd length: 1 + 5 - 1 = 5
    EXPECT_EQ(usek(5, 10, 3), "ABC");
}

TEST_F(Toolkit, TextMimoOknoPiseNaKurzor) {
    // Window position (5,2) is screen position (7,8), because the window's corner is at (3,7).
    window(3, 7, 47, 22);
    gotoxy(5, 2);
    centr_text(4, 1, "DLOUHY TEXT"); // column 2 - 6 < 1: the cursor stays at (5,2)
    EXPECT_EQ(usek(7, 8, 11), "DLOUHY TEXT");
    window(0, 1, 10, 10); // does not fit: ignored
    EXPECT_EQ(kon.okno_l, 3);
    gotoxy(46, 1); // outside the 45-column window: nothing
    // 5 + 11 = 16 is the column just after the text, so neither the refused window nor the refused
    // gotoxy moved the cursor.
    EXPECT_EQ(wherex(), 16);
}

TEST_F(Toolkit, ZalamovaniAPresneVyplneni) {
    // The window is a single row, so a scroll after the 80th character would wipe the text at once
    // and show up in the comparison.
    window(1, 24, 80, 24);
    std::string osmdesat(80, 'x');
    cputs(osmdesat.c_str());
    EXPECT_EQ(radek(24), osmdesat) << "a text ending in the last column neither wraps nor scrolls";
    // In a 45-column window a longer text wraps to the next row of the window.
    window(3, 7, 47, 22);
    clrscr();
    gotoxy(1, 5);
    // The first 45 characters, with the three blanks at their end, fill the row exactly; "a" is
    // the 46th and opens the next one. The break falls at the edge, not between words.
    cputs("Přepadli Tě piráti, ale Ty máš více zbraní   a ubránil ses."_k);
    EXPECT_EQ(okno(5), "Přepadli Tě piráti, ale Ty máš více zbraní   ");
    // substr counts UTF-8 bytes: the 14 visible characters take 15, as á needs two.
    EXPECT_EQ(okno(6).substr(0, 15), "a ubránil ses.");
    // Passing the bottom scrolls the window, and only the window.
    kon.bunky[0][0].znak = 'Q';
    // Row 16 is the last one of the window (22 - 7 + 1). Of the 46 letters 45 fill it and the last
    // one forces the scroll, which lifts the full row to 15 and leaves a single y on row 16.
    gotoxy(1, 16);
    cputs(std::string(46, 'y').c_str());
    EXPECT_EQ(okno(15), std::string(45, 'y'));
    EXPECT_EQ(okno(16).substr(0, 1), "y");
    EXPECT_EQ(usek(1, 1, 1), "Q");
}

TEST_F(Toolkit, RidiciZnakyBarevnehoVystupu) {
    window(3, 7, 47, 22);
    gotoxy(5, 3);
    // Starting at column 5: a and b go to 5 and 6, the backspace returns to 6 and c replaces b,
    // the carriage return puts d in column 1, and the line feed goes down while keeping column 2,
    // where e lands. The \a adds a tone and no character.
    cputs("ab\bc\rd\ne\a");
    EXPECT_EQ(okno(3).substr(0, 7), "d   ac ");
    EXPECT_EQ(usek(4, 10, 1), "e"); // column of "d" + 1, one row down
    EXPECT_EQ(kon.tony, 1);
    gotoxy(1, 1);
    cputs("\b\bz");
    EXPECT_EQ(usek(3, 7, 1), "z") << "backspace stops at the window edge";
}

TEST_F(Toolkit, ObycejnyVystupIgnorujeOknoABarvy) {
    window(51, 7, 78, 22);
    init(2, 15);
    // Column 27 of a window that begins at 51 is screen column 77, so "abcd" takes columns 77 to
    // 80 although the window ends at 78.
    gotoxy(27, 1);
    tiskni("abcd\nef");
    EXPECT_EQ(usek(77, 7, 4), "abcd"); // past the window's right edge, to the screen edge
    EXPECT_EQ(usek(1, 8, 2), "ef");    // a line end goes to the first column of the next row
    EXPECT_EQ(atribut(77, 7), vychozi_barvy);
    // Both kinds of output share one cursor: after "ef" it stands at column 3 of row 8, and cputs
    // goes on there, this time in the colours set by init.
    cputs("g");
    EXPECT_EQ(atribut(3, 8), 2 * 16 + 15);
    zvonek();
    EXPECT_EQ(kon.zvonky, 1);
}

TEST_F(Toolkit, SmazZnakABlok) {
    window(3, 7, 47, 22);
    // Even with a count of 0 the call has lasting effects: it sets the window back to the whole
    // screen and leaves the cursor at (10,5). Callers that draw in a window have to set it again.
    smaz_znak(10, 5, 0);
    EXPECT_EQ(kon.okno_l, 1);
    EXPECT_EQ(kon.okno_r, 80);
    EXPECT_EQ(kon.kx, 10);
    EXPECT_EQ(kon.ky, 5);
    textxy(1, 3, "xxxxx");
    textxy(1, 4, "xxxxx");
    // The arguments are column 2, row 3, width 3 and height 2, so columns 2 to 4 of rows 3 and 4
    // are erased and the outer x's stay.
    smaz_radku(2, 3, 3, 2);
    EXPECT_EQ(usek(1, 3, 5), "x   x");
    EXPECT_EQ(usek(1, 4, 5), "x   x");
    EXPECT_EQ(atribut(2, 3), vychozi_barvy) << "erased cells take the console's default colours";
}

TEST_F(Toolkit, RamecekPodlePrikladu) {
    // The arguments start with width and height, then the corner: 78 columns from column 2 end at
    // 2 + 78 - 1 = 79, and 3 rows from row 1 end at row 3.
    ramecek(78, 3, 2, 1, "TEXTOVÁ HRA VORAK"_k, 2, 1, 1);
    EXPECT_EQ(usek(1, 1, 4), " ╔══");
    EXPECT_EQ(usek(79, 1, 2), "╗ ");
    EXPECT_EQ(usek(2, 2, 1), "║");
    EXPECT_EQ(usek(79, 2, 1), "║");
    EXPECT_EQ(usek(2, 3, 1), "╚");
    EXPECT_EQ(usek(79, 3, 1), "╝");
    EXPECT_EQ(usek(33, 2, 17), "TEXTOVÁ HRA VORAK");
    EXPECT_EQ(atribut(33, 2), 2 * 16 + 1) << "title in blue on green";
    EXPECT_EQ(atribut(2, 1), vychozi_barvy) << "frame characters by plain output";
    EXPECT_EQ(aktualni(), 2 * 16 + 0);

    // 50 + 30 - 1 = 79 and 5 + 19 - 1 = 23 give the lower right corner; this title is centred by
    // the frame rule at 50 + 15 - 7 = 58.
    ramecek(30, 19, 50, 5, "Aktualni stav:", 2, 0, 0);
    EXPECT_EQ(usek(50, 5, 1), "╔");
    EXPECT_EQ(usek(79, 23, 1), "╝");
    EXPECT_EQ(usek(58, 6, 14), "Aktualni stav:");
    EXPECT_EQ(usek(50, 22, 1), "║");

    ramecek(2, 2, 10, 15, "", 2, 0, 0); // only corners along both directions
    EXPECT_EQ(usek(10, 15, 2), "╔╗");
    EXPECT_EQ(usek(10, 16, 2), "╚╝");
}

namespace {
// One call of a coloured writer and the packed colours that have to be current after it. The
// lambdas capture nothing, so they convert to the plain function pointer.
struct PripadZapisovace {
    const char *jmeno;
    void (*volani)();
    int po;
};
void PrintTo(const PripadZapisovace &p, std::ostream *os) {
    *os << p.jmeno;
}
// Most writers end on black on green whatever they were given; barva_textxy ends on red on green,
// and ramecek on the screen colours, here the 5 and 6 that the test sets.
const PripadZapisovace pripady_zapisovacu[] = {
    {"radka", [] { radka(1, 1, "Ab", 1, "A", 3, 4); }, 2 * 16},
    {"barva_radka", [] { barva_radka(1, 1, "Ab", 1, "A", 3, 4); }, 2 * 16},
    {"centr_radka", [] { centr_radka(46, 1, "Ab", 1, "A", 3, 4); }, 2 * 16},
    {"barva_centr_radka", [] { barva_centr_radka(46, 1, "Ab", 1, "A", 3, 4); }, 2 * 16},
    {"barva_centr_text", [] { barva_centr_text(46, 1, "Ab", 3, 4); }, 2 * 16},
    {"barva_textxy", [] { barva_textxy(1, 1, "Ab", 3, 1); }, 2 * 16 + 4},
    {"ramecek", [] { ramecek(5, 5, 1, 1, "", 7, 7, 1); }, 5 * 16 + 6},
};
class BarvyKtereZapisovaceNechavaji : public Toolkit,
                                      public ::testing::WithParamInterface<PripadZapisovace> {};
} // namespace

TEST_P(BarvyKtereZapisovaceNechavaji, Zapisovac) {
    init_screen(5, 6); // other screen colours: the writers still leave their fixed pair
    // Packed 17 differs from the screen colours' 86 and from the fixed pairs 32 and 36, so the
    // result tells which of them the writer left behind.
    init(1, 1);
    GetParam().volani();
    EXPECT_EQ(aktualni(), GetParam().po) << GetParam().jmeno;
}

INSTANTIATE_TEST_SUITE_P(Toolkit, BarvyKtereZapisovaceNechavaji,
                         ::testing::ValuesIn(pripady_zapisovacu), jmeno_radku<PripadZapisovace>);

// After the writers above in their order, textxy keeps both the current colours and the pair
// the last coloured write remembered.
TEST_F(Toolkit, TextxyNechavaBarvy) {
    init_screen(5, 6);
    for (const PripadZapisovace &p : pripady_zapisovacu) {
        init(1, 1);
        p.volani();
    }
    init(1, 1);
    textxy(1, 1, "x");
    EXPECT_EQ(aktualni(), 1 * 16 + 1) << "textxy keeps the current colours";
    // 3 is the background passed to the barva_ writers in the table. The frame runs last with 7
    // and does not replace the remembered value, nor does textxy.
    EXPECT_EQ(my.n_poz_konec, 3);
}

TEST_F(Toolkit, RadkaMenuSPismenem) {
    window(3, 7, 47, 22);
    init(1, 1);
    // Window row 6 is screen row 12. The colours 2 and 4 apply to the hotkey letter alone; the
    // rest of the row takes what init set.
    centr_radka(46, 6, "Začít novou hru ............"_k, 1, "Z", 2, 4);
    // 23 - 14 = column 9 of the window: screen column 11
    EXPECT_EQ(usek(11, 12, 28), "Začít novou hru ............");
    EXPECT_EQ(atribut(11, 12), 2 * 16 + 4) << "hotkey letter in red on green";
    EXPECT_EQ(atribut(12, 12), 1 * 16 + 1) << "row text in the colours current before";
    // The barva_ variant colours the whole row: the text becomes black on the given background 3,
    // whatever colours were current.
    barva_centr_radka(46, 6, "Začít novou hru ............"_k, 1, "Z", 3, 4);
    EXPECT_EQ(atribut(11, 12), 3 * 16 + 4);
    EXPECT_EQ(atribut(12, 12), 3 * 16 + 0);
}

TEST(Aritmetika, EvenAFakt) {
    EXPECT_EQ(even(0), 0);
    // Negative even numbers count as even, while zero above gives 0.
    EXPECT_EQ(even(-4), 1);
    EXPECT_EQ(even(7), 0);
    EXPECT_EQ(fakt(0), 1);
    EXPECT_EQ(fakt(-3), 1);
    EXPECT_EQ(fakt(5), 120);
    EXPECT_EQ(fakt(13), 1932053504); // 13! wrapped in 32 bits
    EXPECT_EQ(fakt(20), -2102132736);
    // 34! contains the factor 2 exactly 17 + 8 + 4 + 2 + 1 = 32 times, so its low 32 bits are zero
    // and stay zero for larger arguments.
    EXPECT_EQ(fakt(34), 0);
    EXPECT_EQ(fakt(2000000000), 0);
}

TEST_F(Toolkit, HodinyAHlaseni) {
    p.cas = {9, 5, 7};
    // The pauses are waits without a key; they let the clock move on from 9:05:07 before the x
    // arrives.
    stiskni({SkriptovanaPlatforma::pauza, SkriptovanaPlatforma::pauza, 'x'});
    cekej_na_klavesu(2, 0);
    EXPECT_EQ(usek(54, 25, 14), "TIME:  9:05:08") << "drawn after the second passed";
    EXPECT_EQ(atribut(54, 25), 2 * 16);
    EXPECT_EQ(kon.kx, 1);
    EXPECT_EQ(kon.ky, 1);
    EXPECT_TRUE(kbhit()) << "the key stays queued";

    hlaska("Dlouha zprava", 2, 15);
    // The shorter message covers only the first 6 cells, so the rest of the longer one remains:
    // hlaska does not erase the row. smaz_text holds the length of the newest message for whoever
    // erases it.
    hlaska("Kratka", 2, 15);
    EXPECT_EQ(usek(1, 24, 13), "Kratka zprava");
    EXPECT_EQ(my.smaz_text, 6);
    EXPECT_EQ(atribut(1, 24), 2 * 16 + 15);
}

TEST_F(Toolkit, OtazkaNaKonec) {
    // Other keys ring the bell; n and Esc return.
    stiskni({'x', 'n'});
    konec("Chces ukoncit program (y/n)? ", 2, 4);
    EXPECT_EQ(kon.zvonky, 1);
    EXPECT_EQ(radek(24), std::string(80, ' '));
    stiskni(klavesa::esc);
    konec("Chces ukoncit program (y/n)? ", 2, 4);
    EXPECT_EQ(kon.zvonky, 1);
    // y: "Press any key", one more key, the credits, a key, the end.
    stiskni({'Y', 'a', 'b', 'c'});
    // The end of the program arrives as a KonecProgramu exception. It is caught here, not by
    // dobehni, because the exit code is checked as well.
    bool skoncil = false;
    try {
        konec("Chces ukoncit program (y/n)? ", 2, 4);
    } catch (const KonecProgramu &k) {
        skoncil = true;
        EXPECT_EQ(k.kod, 0);
    }
    EXPECT_TRUE(skoncil);
    EXPECT_EQ(radek(3).substr(0, 39), "Testers of this game in alphabet order:");
    EXPECT_EQ(kon.kde_fokus(), (Konzole::Misto{1, 7})) << "the credits' cursor: column 1, row 7";
    EXPECT_EQ(kon.wherex(), 1);
    EXPECT_EQ(kon.wherey(), 7);
    EXPECT_EQ(kon.tony, 1) << "the tone of \"\\aPress any key\"";
    // Y answers the question, a passes "Press any key" and b leaves the credits, so only c
    // remains.
    EXPECT_EQ(p.klavesy.size(), 1u) << "the last key is left waiting";
}

TEST_F(Toolkit, PokracujAZnovu) {
    stiskni({klavesa::esc, 'n'});
    pokracuj("Zprava", 2, 5);
    EXPECT_EQ(my.zmacknuto, 1);
    EXPECT_EQ(my.n_poz, 2);
    EXPECT_EQ(my.n_tex, 5);
    EXPECT_TRUE(p.klavesy.empty()) << "after a declined quit pokracuj returns at once";

    // The flag is still 1 from pokracuj and has to be cleared, or the later check would pass
    // without znovu setting it.
    my.zmacknuto = 0;
    stiskni({klavesa::esc, 'n', 'y'});
    // The result is the capital letter's code, 89 for Y and 78 for N, also when the small letter
    // is typed.
    EXPECT_EQ(znovu("Znovu?", 2, 4), 89);
    EXPECT_EQ(kon.zvonky, 1) << "the Esc is no answer";
    EXPECT_EQ(my.zmacknuto, 1);
    stiskni('N');
    EXPECT_EQ(znovu("Znovu?", 2, 4), 78);
}

TEST_F(Toolkit, CiselnePole) {
    // Enter on the empty field and the letter x do nothing; the 2 is typed and taken back. No
    // closing Enter follows, so the run ends with the field still open on the screen.
    stiskni({klavesa::enter, '1', 'x', '2', klavesa::backspace});
    dobehni([] { vloz_long(4, "", 30, 20); });
    EXPECT_EQ(usek(30, 20, 2), "1 ");
    EXPECT_EQ(kon.kx, 1) << "the clock of the wait put the cursor home";
    stiskni({'2', '3', '4', '5', '6', klavesa::enter});
    smaz_znak(30, 20, 4);
    EXPECT_EQ(vloz_long(4, "", 30, 20), 2345) << "the fifth digit is ignored";
    EXPECT_EQ(my.smaz_long, 4);

    // There are three backspaces for two typed digits, so at least one meets an empty field; it
    // must not move the cursor out of the field or spoil the 5 that follows.
    stiskni({'7', '8', klavesa::backspace, klavesa::backspace, klavesa::backspace, '5',
             klavesa::enter});
    EXPECT_EQ(vloz_long(1, "", 4, 18), 5);
    EXPECT_EQ(usek(4, 18, 2), "5 ");
}

TEST_F(Toolkit, EscVPoliANe) {
    // The digits survive a declined quit question: 4 before it and 2 after it give 42.
    stiskni({'4', klavesa::esc, 'n', '2', klavesa::enter});
    EXPECT_EQ(vloz_long(4, "", 30, 20), 42);
    EXPECT_EQ(my.zmacknuto, 1);
    // The spaces feed the waits that follow a confirmed quit. dobehni returns false when the
    // program ended and true when the function returned.
    stiskni({'4', klavesa::esc, 'y', ' ', ' ', ' '});
    EXPECT_FALSE(dobehni([] { vloz_long(4, "", 30, 20); })) << "y ends the program";
}

TEST_F(Toolkit, TextovePoleBereJenTisknutelne) {
    pis("Řeka");
    // An extended key arrives as a prefix and a second code, and the second code of Down equals
    // the letter P. Both have to be taken together, or a P would appear in the text.
    stiskni(sipka::dolu);        // an extended key is no text
    stiskni({10, 1, 9, 'x', 0x7F}); // control codes neither
    stiskni(klavesa::enter);
    vloz_text(21, "", 14, 13);
    EXPECT_EQ(cp852::do_utf8(my.string), "Řekax");
    // The length counts CP852 bytes, one per character; "Řekax" would be 6 in UTF-8.
    EXPECT_EQ(my.smaz_text, 5);
    EXPECT_EQ(usek(14, 13, 5), "Řekax");
}

namespace {
struct PripadDesetinnehoCisla {
    std::vector<int> klavesy;
    long double vysledek;
};
void PrintTo(const PripadDesetinnehoCisla &c, std::ostream *os) {
    *os << popis_klaves(c.klavesy);
}
// The field is 3 characters long. In the first row the digits fill it and the point is dropped;
// ".123" is cut to ".12"; a second point is ignored; and a point removed by backspace may be typed
// again, where "15." is already full and loses the 2.
const PripadDesetinnehoCisla pripady_desetinnych[] = {
    {{'1', '2', '3', '.', '4', klavesa::enter}, 123.0L},
    {{'.', '1', '2', '3', klavesa::enter}, 0.12L},
    {{'.', '5', klavesa::enter}, 0.5L},
    {{'1', '.', '.', '5', klavesa::enter}, 1.5L},
    // the point counts as a character
    {{'1', '.', klavesa::backspace, '5', '.', '2', klavesa::enter}, 15.0L},
};
class DesetinnaTecka : public Toolkit,
                       public ::testing::WithParamInterface<PripadDesetinnehoCisla> {};
} // namespace

TEST_P(DesetinnaTecka, Pole) {
    stiskni(GetParam().klavesy);
    // Fractions such as 0.12 have no exact binary form, so the values are compared with a small
    // tolerance.
    EXPECT_NEAR(static_cast<double>(vloz_double(3, "", 1, 1)),
                static_cast<double>(GetParam().vysledek), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Toolkit, DesetinnaTecka, ::testing::ValuesIn(pripady_desetinnych),
                         jmeno_radku<PripadDesetinnehoCisla>);

TEST_F(Toolkit, MalaPismenaAHex) {
    // Only small letters enter this field, so Q and 1 are dropped. The hex field below drops G and
    // keeps the case of the letters as typed.
    stiskni({'a', 'z', 'Q', '1', klavesa::enter});
    vloz_male(25, "", 1, 2);
    EXPECT_STREQ(my.string, "az");
    stiskni({'f', 'G', 'A', '9', klavesa::enter});
    vloz_hex(25, "", 1, 3);
    EXPECT_STREQ(my.string, "fA9");
}

TEST_F(Toolkit, LogoAKonec) {
    // The state is emptied first, so the colours found afterwards must have been stored by logo.
    my = StavMY{};
    logo(2, 0);
    EXPECT_EQ(my.b_poz, 2);
    EXPECT_EQ(my.b_tex, 0);
    EXPECT_EQ(usek(69, 25, 11), "[ESC] Konec");
    // The first double blank has to begin within the first 22 bytes of the row. find gives a huge
    // value when there is none, which fails as well.
    EXPECT_LE(radek(25).find("  "), 21u);
    EXPECT_EQ(atribut(40, 10), 2 * 16);
    EXPECT_EQ(kon.kurzor, 1);
}

// Where the focus goes: the chosen row's hotkey letter, a field's insertion point after each
// key, the end of a message while it stands; erasing the message gives it back.
TEST_F(Toolkit, FokusNaVybranemRadkuPoliAZprave) {
    window(3, 7, 47, 22);
    centr_radka(46, 6, "Začít novou hru ............"_k, 1, "Z", 2, 4);
    EXPECT_EQ(kon.kde_fokus(), (Konzole::Misto{})) << "a plain row takes no focus";
    barva_centr_radka(46, 7, "Konec"_k, 1, "K", 3, 4);
    // "Konec" starts at window column 23 - 3 = 20, which is screen column 22; window row 7 is
    // screen row 13.
    EXPECT_EQ(kon.kde_fokus(), (Konzole::Misto{22, 13}));
    barva_radka(15, 8, "Banka", 1, "B", 3, 4);
    EXPECT_EQ(kon.kde_fokus(), (Konzole::Misto{17, 14}));

    hlaska("Pro pokračování stiskni klávesu SPACE!"_k, 2, 15);
    // The message has 38 characters and starts in column 1, so its end is column 39.
    EXPECT_EQ(kon.kde_fokus(), (Konzole::Misto{39, 24}));
    smaz_znak(1, 24, my.smaz_text);
    EXPECT_EQ(kon.kde_fokus(), (Konzole::Misto{17, 14}));

    // the field's focus as each key is waited for
    std::vector<Konzole::Misto> fokusy;
    // Notes the focus before the base class hands out the key, so each entry is the place where
    // the field was waiting.
    struct Sledujici : SkriptovanaPlatforma {
        std::vector<Konzole::Misto> *fokusy;
        int getch() override {
            fokusy->push_back(kon.kde_fokus());
            return SkriptovanaPlatforma::getch();
        }
    } s;
    s.fokusy = &fokusy;
    s.klavesy = {'1', '2', klavesa::backspace, klavesa::esc, 'n', klavesa::enter};
    nastav_platformu(&s);
    EXPECT_EQ(vloz_long(4, "", 30, 20), 1);
    // One entry per key: the empty field, after 1, after 2, after the backspace, the quit prompt
    // on row 24, and back in the field after n, where Enter ends it.
    const std::vector<Konzole::Misto> cekane = {{30, 20}, {31, 20}, {32, 20}, {31, 20},
                                                {30, 24}, {31, 20}};
    EXPECT_EQ(fokusy, cekane) << "the quit prompt holds it at its end while it asks";
    nastav_platformu(&p);
}

// A number or slot field whose caller waits for its first key before the field starts: the
// focus is already at the field's insertion point during that wait, where the first digit
// then lands (and not on the menu row the screen came from, nor nowhere).
struct PrvniCekaniPole {
    const char *jmeno;
    std::vector<int> pred; // keys that reach the field
    // Runs after the common set-up of the test, so it can replace values such as the cash.
    std::function<void()> priprava;
    std::function<void()> obrazovka;
};

void PrintTo(const PrvniCekaniPole &c, std::ostream *os) { *os << c.jmeno; }

// The keys in pred choose the menu item that leads to the field; an empty list means that the
// screen asks at once. The two cases with 500 give the account something to withdraw and the debt
// something to repay.
const PrvniCekaniPole pripady_prvniho_cekani[] = {
    {"trh", {},
     [] {
         hra.prodej = 0, hra.akt_zbozi = 4, hra.bedny_mesto[4][0] = 80,
         hra.bedny_mesto[4][1] = 25;
     },
     [] { vlastni_nakup(); }},
    {"banka vklad", {'u'}, [] {}, [] { banka(); }},
    {"banka vyber", {'v'}, [] { hra.konto() = 500; }, [] { banka(); }},
    {"lichvar pujcka", {'1'}, [] {}, [] { lichvar(); }},
    {"lichvar splatka", {'2'}, [] { hra.dluh() = 500; }, [] { lichvar(); }},
    {"popularita", {}, [] {}, [] { zvyseni_popularity(); }},
    {"ulozeni", {}, [] { tok.poprve = 0; }, [] { save_game(); }},
    {"nahrani", {}, [] {}, [] { load_game(); }},
};

class FokusPrvnihoCekani : public Toolkit,
                           public ::testing::WithParamInterface<PrvniCekaniPole> {};

TEST_P(FokusPrvnihoCekani, StojiNaPoli) {
    const PrvniCekaniPole &c = GetParam();
    // The screens run in a new empty directory, so files opened by relative path can neither be
    // found from earlier runs nor be left behind.
    const std::filesystem::path puvodni = std::filesystem::current_path();
    char vzor[] = "/tmp/vorak_fokus.XXXXXX";
    ASSERT_NE(mkdtemp(vzor), nullptr);
    std::filesystem::current_path(vzor);
    mesta_z_dat(hra);
    hra.hotovost() = 5000;
    c.priprava();

    struct Sledujici : SkriptovanaPlatforma {
        std::vector<Konzole::Misto> fokusy;
        void spi() override {
            // Only the idle call that is about to use up the pause is noted, that is, the wait
            // just before the digit; the base class removes the entry afterwards.
            if (!klavesy.empty() && klavesy.front() == pauza)
                fokusy.push_back(kon.kde_fokus());
            SkriptovanaPlatforma::spi();
        }
    } s;
    s.klavesy.assign(c.pred.begin(), c.pred.end());
    s.klavesy.push_back(SkriptovanaPlatforma::pauza);
    s.klavesy.push_back('7'); // a digit no menu here has for a hotkey
    nastav_platformu(&s);
    dobehni(c.obrazovka);
    nastav_platformu(&p);
    // The directory has to be left before it is deleted, since the working directory would
    // otherwise no longer exist.
    std::filesystem::current_path(puvodni);
    std::filesystem::remove_all(vzor);

    ASSERT_EQ(s.fokusy.size(), 1u) << "the field waited once before its first key";
    const Konzole::Misto f = s.fokusy[0];
    // Screen columns start at 1, so a column of 0 means no focus, and the cell lookup below needs
    // a real position.
    ASSERT_GT(f.x, 0) << "no focus during the first wait";
    EXPECT_EQ(kon.bunka(f.x, f.y).znak, '7')
        << "focus at (" << f.x << ", " << f.y << "), not where the digit was typed";
}

INSTANTIATE_TEST_SUITE_P(Toolkit, FokusPrvnihoCekani, ::testing::ValuesIn(pripady_prvniho_cekani),
                         jmeno_radku<PrvniCekaniPole>);

// An amount waits for its first key with the focus already in its field, not on the row
// chosen before it (a menu's, or the market's good).
TEST_F(Toolkit, FokusVPoliCastkyUzPredPrvniKlavesou) {
    struct Sledujici : SkriptovanaPlatforma {
        std::vector<Konzole::Misto> fokusy;
        void spi() override {
            fokusy.push_back(kon.kde_fokus());
            SkriptovanaPlatforma::spi();
        }
    } s;
    // Stands for the menu row chosen earlier; if the field set its focus too late, the first entry
    // would be this place.
    kon.fokus = {17, 14};
    s.klavesy = {SkriptovanaPlatforma::pauza, '7', klavesa::enter};
    nastav_platformu(&s);
    EXPECT_EQ(vloz_castku(4, 30, 20, [](i32) { return true; }), 7);
    nastav_platformu(&p);
    ASSERT_FALSE(s.fokusy.empty());
    // Later waits are noted too, but only the first one comes before the digit.
    EXPECT_EQ(s.fokusy.front(), (Konzole::Misto{30, 20}));
}
