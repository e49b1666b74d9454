// The terminal's description: terminfo and the locale's character set turned into the
// renderer's bytes.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cp852.h"
#include "klavesy.h"
#include "pomocne.h"
#include "schopnosti.h"
#include "shell.h"
#include "vykreslovac.h"

namespace {
PopisTerminalu popis(const char *term, const char *sada) {
    std::string chyba;
    auto p = popis_terminalu(term, sada, chyba);
    EXPECT_TRUE(p.has_value()) << term << ": " << chyba;
    return p.value_or(PopisTerminalu{});
}

// A frame with a frame corner and edge, a Czech letter, a plain letter, a frame side and
// the DOS glyph of byte 21 (§), the solid cursor after them; then the cursor hidden.
std::vector<std::string> snimky(const Schopnosti &s) {
    Konzole k;
    const unsigned char znaky[] = {201, 205, 253, 'A', 186, 21};
    for (int x = 0; x < 6; ++x)
        k.bunky[0][x] = Bunka{znaky[x], vychozi_barvy};
    k.kx = 7, k.ky = 1, k.kurzor = 1;
    Vykreslovac v(s);
    std::vector<std::string> ven{v.snimek(k)};
    k.kurzor = 0;
    ven.push_back(v.snimek(k));
    return ven;
}

const std::string vymaz = "\x1b[39;49m\x1b[H\x1b[2J";
} // namespace

TEST(Schopnosti, TerminalASadaZnakuDavajiBajtySnimku) {
    struct Pripad {
        const char *term, *sada;
        std::string smaz, znaky, ukaz, skryj, vstup, obnova;
    };
    const std::string xterm_ukaz = "\x1b[?12l\x1b[?25h\x1b[2 q";
    const std::string xterm_vstup = "\x1b[?1049h\x1b[22;0;0t";
    const std::string xterm_obnova =
        "\x1b(B\x1b[m\x1b[2 q\x1b[?12l\x1b[?25h\x1b[?1049l\x1b[23;0;0t";
    const std::string linux_smaz = "\x1b[39;49m\x1b[H\x1b[J";
    const std::vector<Pripad> pripady = {
        {"xterm-256color", "UTF-8", vymaz, "╔═řA║§", xterm_ukaz, "\x1b[?25l", xterm_vstup,
         xterm_obnova},
        // the Linux console: no alternate screen (a clear instead), no shape sequence
        // (its block and normal cursor come with cvvis and cnorm)
        {"linux", "UTF-8", linux_smaz, "╔═řA║§", "\x1b[?25h\x1b[?0c\x1b[?25h\x1b[?8c",
         "\x1b[?25l\x1b[?1c", "", "\x1b[m\x0f\x1b[?25h\x1b[?0c\x1b[H\x1b[J"},
        // frames the set lacks come from the terminal's line-drawing set, joined
        {"xterm", "ISO-8859-2", vymaz,
         "\x1b(0lq\x1b(B\xf8"
         "A\x1b(0x\x1b(B\xa7",
         xterm_ukaz, "\x1b[?25l", xterm_vstup, xterm_obnova},
        {"xterm", "ISO-8859-2//TRANSLIT", vymaz,
         "\x1b(0lq\x1b(B\xf8"
         "A\x1b(0x\x1b(B\xa7",
         xterm_ukaz, "\x1b[?25l", xterm_vstup, xterm_obnova},
        {"xterm", "IBM852", vymaz,
         "\xc9\xcd\xfd"
         "A\xba\xf5",
         xterm_ukaz, "\x1b[?25l", xterm_vstup, xterm_obnova},
        {"xterm", "ANSI_X3.4-1968", vymaz, "\x1b(0lq\x1b(BrA\x1b(0x\x1b(BS", xterm_ukaz,
         "\x1b[?25l", xterm_vstup, xterm_obnova},
        // ... where the entry has a set to select first (enacs), through SO and SI
        {"tmux-256color", "ANSI_X3.4-1968", "\x1b[39;49m\x1b[H\x1b[J", "\x0elq\x0frA\x0ex\x0fS",
         "\x1b[34h\x1b[?25h\x1b[2 q", "\x1b[?25l", "\x1b[?1049h\x1b(B\x1b)0",
         "\x1b[m\x0f\x1b[2 q\x1b[34h\x1b[?25h\x1b[?1049l"},
        // no line drawing in the entry: ASCII frames
        {"xterm-r5", "ANSI_X3.4-1968", "\x1b[m\x1b[H\x1b[2J", "+=rA|S", "", "", "",
         "\x1b[m\x1b[H\x1b[2J"},
        // a VT100 can neither hide its cursor nor change it; its padding is dropped; without
        // colours its clear starts from sgr0
        {"vt100", "UTF-8", "\x1b[m\x0f\x1b[H\x1b[J", "╔═řA║§", "", "", "",
         "\x1b[m\x0f\x1b[H\x1b[J"},
    };
    for (const auto &p : pripady) {
        PopisTerminalu d = popis(p.term, p.sada);
        auto s = snimky(d.vykreslovani);
        std::string co = std::string(p.term) + " / " + p.sada;
        EXPECT_EQ(s[0], p.smaz + p.znaky + p.ukaz) << co;
        EXPECT_EQ(s[1], p.skryj) << co;
        EXPECT_EQ(d.vstup, p.vstup) << co;
        EXPECT_EQ(d.obnova, p.obnova) << co;
    }
}

TEST(Schopnosti, VychoziVykreslovacJeXtermVUtf8) {
    auto s = snimky(Schopnosti{});
    EXPECT_EQ(s[0], vymaz + "╔═řA║§\x1b[?25h\x1b[2 q");
    EXPECT_EQ(s[1], "\x1b[?25l");
}

// Each cell stays one column: in a single-byte set every byte becomes exactly one byte that
// the set can show (no control bytes), and plain ASCII gets nothing above 126.
TEST(Schopnosti, JednobajtoveSadyDavajiJedenZobrazitelnyBajtNaBunku) {
    for (const char *sada : {"ISO-8859-2", "IBM852", "ANSI_X3.4-1968", "KOI8-R", "no-such-set"}) {
        auto t = znaky_sady(sada);
        for (int b = 0; b < 256; ++b) {
            ASSERT_EQ(t[b].size(), 1u) << sada << " " << b;
            auto c = static_cast<unsigned char>(t[b][0]);
            EXPECT_TRUE(c >= 0x20 && c != 0x7F) << sada << " " << b;
            if (std::string(sada) == "ANSI_X3.4-1968" || std::string(sada) == "no-such-set") {
                EXPECT_LT(c, 0x7F) << sada << " " << b;
            }
        }
    }
}

TEST(Schopnosti, AsciiBezDiakritikyARamyZPlusuACar) {
    auto t = znaky_sady("ANSI_X3.4-1968");
    auto text = [&](const std::string &utf8) {
        std::string ven;
        for (char c : cp852::z_utf8(utf8))
            ven += t[static_cast<unsigned char>(c)];
        return ven;
    };
    EXPECT_EQ(text("Příliš žluťoučký kůň úpěl ďábelské ódy"),
              "Prilis zlutoucky kun upel dabelske ody");
    EXPECT_EQ(text("ČŘŠŽÝÁÍÉÚŮĎŤŇĚ"), "CRSZYAIEUUDTNE");
    EXPECT_EQ(text("╔═╗║╚╝┌─┐│└┘├┤┬┴┼╠╣╦╩╬"), "+=+|+++-+|++++++++++++");
    Vykreslovac v(popis("xterm", "ANSI_X3.4-1968").vykreslovani);
    EXPECT_EQ(v.upozorneni_male_okno(), vymaz + "Okno terminalu je prilis male.\r\n"
                                                "Vorak potrebuje alespon 80 x 25 znaku.");
}

TEST(Schopnosti, JednobajtovaSadaPrevadiPsaneZnakyDoKodove852) {
    struct Pripad {
        const char *sada;
        unsigned char bajt;
        int kod;
    };
    const std::vector<Pripad> pripady = {
        {"ISO-8859-2", 0xF8, 253}, // ř
        {"ISO-8859-2", 0xA9, 230}, // Š
        {"IBM852", 0xFD, 253},     // ř
        {"IBM852", 0xB0, 176},     // ░, as the same character typed in UTF-8
        {"KOI8-R", 0xC1, -1},      // а: not in code page 852
        {"ANSI_X3.4-1968", 0xF8, -1},
    };
    for (const auto &p : pripady) {
        PopisTerminalu d = popis("xterm", p.sada);
        EXPECT_FALSE(d.utf8) << p.sada;
        EXPECT_EQ(d.znaky_vstupu[p.bajt - 128], p.kod) << p.sada << " " << int(p.bajt);
    }
    EXPECT_TRUE(popis("xterm", "UTF-8").utf8);
    EXPECT_TRUE(popis("xterm", "utf8").utf8);
}

// GB18030 writes Czech letters in four bytes, the second and fourth of them digits: typed,
// they become the letters; shown, each cell stays one ASCII byte (no lead byte alone).
TEST(Schopnosti, VicebajtovaSadaGb18030) {
    PopisTerminalu d = popis("xterm", "GB18030");
    ASSERT_TRUE(d.prevod_vstupu);
    DekoderKlaves k;
    k.vicebajtova_sada(d.prevod_vstupu);
    k.bajty("W\x81\x30\x94\x30\xa8\xa6n", 0); // W ř é n
    EXPECT_EQ(std::vector<int>(k.klavesy.begin(), k.klavesy.end()),
              (std::vector<int>{'W', 253, 130, 'n'}));
    for (int b = 0; b < 256; ++b) {
        ASSERT_EQ(d.vykreslovani.znaky[b].size(), 1u) << b;
        EXPECT_LT(static_cast<unsigned char>(d.vykreslovani.znaky[b][0]), 0x80) << b;
    }
    EXPECT_FALSE(popis("xterm", "ISO-8859-2").prevod_vstupu) << "a single-byte set has its table";
}

TEST(Schopnosti, TerminalBezAdresovaniKurzoruJeOdmitnut) {
    struct Pripad {
        const char *term;
        const char *ve_zprave;
    };
    const std::vector<Pripad> pripady = {
        {nullptr, "TERM není nastavená"},
        {"", "TERM není nastavená"},
        {"dumb", "TERM=dumb neumí přesunout kurzor"},
        {"no-such-terminal", "TERM=no-such-terminal není v databázi terminfo"},
        {"vt52", "TERM=vt52 nepřesouvá kurzor posloupnostmi ANSI"},
    };
    for (const auto &p : pripady) {
        std::string chyba;
        EXPECT_FALSE(popis_terminalu(p.term, "UTF-8", chyba).has_value()) << p.ve_zprave;
        EXPECT_NE(chyba.find(p.ve_zprave), std::string::npos) << chyba;
        EXPECT_EQ(chyba.rfind("vorak: ", 0), 0u) << chyba;
        EXPECT_EQ(chyba.back(), '\n') << chyba;
    }
}

TEST(Schopnosti, SadaZProstrediANeinstalovanyLocaleProgramZustavaVC) {
    struct Pripad {
        const char *lc_all;
        const char *sada;
    };
    const std::vector<Pripad> pripady = {
        {"C", "ANSI_X3.4-1968"},
        {"C.UTF-8", "UTF-8"},
        {"xx_YY.ISO-8859-2", "ISO-8859-2"}, // not installed: the name after the dot
        {"xx_YY.UTF-8@euro", "UTF-8"},
        {"xx_YY", "ANSI_X3.4-1968"},
    };
    const char *bylo = std::getenv("LC_ALL");
    std::string puvodni = bylo ? bylo : "";
    for (const auto &p : pripady) {
        setenv("LC_ALL", p.lc_all, 1);
        EXPECT_EQ(sada_prostredi(), p.sada) << p.lc_all;
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C") << p.lc_all;
    }
    if (bylo)
        setenv("LC_ALL", puvodni.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

namespace {
// The numeric parameters of every SGR sequence ("ESC [ ... m") in the bytes.
std::vector<int> parametry_sgr(const std::string &s) {
    std::vector<int> v;
    for (std::size_t i = 0; (i = s.find("\x1b[", i)) != std::string::npos;) {
        std::size_t j = i + 2;
        while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';'))
            ++j;
        if (j < s.size() && s[j] == 'm') {
            std::string p = s.substr(i + 2, j - i - 2);
            int n = 0;
            for (char c : p + ";")
                if (c == ';')
                    v.push_back(n), n = 0;
                else
                    n = n * 10 + (c - '0');
        }
        i = j;
    }
    return v;
}
bool ma(const std::vector<int> &v, int od, int po) {
    for (int n : v)
        if (n >= od && n <= po)
            return true;
    return false;
}

// The main menu as the game draws it, then the same after one Down arrow.
class TerminalyHry : public Konzolovy {
  protected:
    Konzole menu, po_sipce, zprava; // zprava: a message in white (a bright colour) after it
    void SetUp() override {
        Konzolovy::SetUp();
        dobehni([&] {
            start_programu(r);
            hlavni_menu(r);
        });
        menu = kon;
        Konzolovy::SetUp();
        stiskni(sipka::dolu);
        dobehni([&] {
            start_programu(r);
            hlavni_menu(r);
        });
        po_sipce = kon;
        r.hlaska("Pro pokračování stiskni klávesu SPACE!"_k, 2, 15);
        zprava = kon;
    }
};
} // namespace

// Over (TERM, colours, locale): the bytes of the main menu and of one highlight move. Every
// choice stays visible without colours; an 8-colour entry gets no bright codes; frames outside
// UTF-8 come from the terminal's line drawing; the hidden cursor follows the highlight.
TEST_F(TerminalyHry, HlavniMenuAPosunZvyrazneniNaKazdemTerminalu) {
    struct Pripad {
        const char *term, *sada;
        bool bez_barev;
        bool barvy;        // colour codes are sent
        int jasna_bila;    // the message's white: 97, or 1 for bold over 37, 0 without colours
        const char *ramy;  // how the top frame's corner and first edge pieces are sent
        std::size_t nejvys; // bytes of the highlight move at most (0: no limit checked)
    };
    const std::vector<Pripad> pripady = {
        {"xterm-256color", "UTF-8", false, true, 97, "╔═══", 115},
        {"xterm-256color", "UTF-8", true, false, 0, "╔═══", 0}, // NO_COLOR
        {"xterm", "UTF-8", false, true, 1, "╔═══", 0},          // eight colours
        {"xterm-mono", "UTF-8", false, false, 0, "╔═══", 0},
        {"vt100", "UTF-8", false, false, 0, "╔═══", 0},
        {"xterm", "ISO-8859-2", false, true, 1, "\x1b(0lqqq", 0},
        {"xterm", "ANSI_X3.4-1968", false, true, 1, "\x1b(0lqqq", 0},
        {"linux", "ISO-8859-2", false, true, 1, "\x0elqqq", 0},
        {"vt100", "ANSI_X3.4-1968", false, false, 0, "\x0elqqq", 0},
        {"xterm-r5", "ANSI_X3.4-1968", false, false, 0, "+===", 0}, // no line drawing there
        {"xterm", "IBM852", false, true, 1, "\xc9\xcd\xcd\xcd", 0},
    };
    Konzole::Misto pred = menu.kde_fokus(), po = po_sipce.kde_fokus();
    ASSERT_EQ(po.y, pred.y + 1) << "the focus follows the highlight";
    EXPECT_EQ(po_sipce.bunka(po.x, po.y).atribut, 0x34) << "on the chosen row's hotkey";
    const std::string na_fokus = "\x1b[" + std::to_string(po.y) + ";" + std::to_string(po.x) + "H";
    for (const auto &p : pripady) {
        std::string chyba;
        auto d = popis_terminalu(p.term, p.sada, chyba, p.bez_barev);
        ASSERT_TRUE(d) << chyba;
        Vykreslovac v(d->vykreslovani);
        std::string a = v.snimek(menu), b = v.snimek(po_sipce);
        std::string co = std::string(p.term) + " / " + p.sada + (p.bez_barev ? " / NO_COLOR" : "") +
                         ": menu " + std::to_string(a.size()) + " B, move " +
                         std::to_string(b.size()) + " B";
        auto pa = parametry_sgr(a), pb = parametry_sgr(b);
        EXPECT_EQ(ma(pa, 30, 49) || ma(pa, 90, 107), p.barvy) << co;
        auto pc = parametry_sgr(v.snimek(zprava));
        if (p.jasna_bila == 97) {
            EXPECT_TRUE(ma(pc, 97, 97)) << co;
        } else if (p.jasna_bila == 1) {
            EXPECT_TRUE(ma(pc, 1, 1) && ma(pc, 37, 37) && !ma(pc, 90, 97)) << co;
        } else {
            EXPECT_TRUE(ma(pc, 1, 1) && !ma(pc, 30, 107)) << co << ": bold without colours";
        }
        if (!p.barvy) {
            EXPECT_TRUE(ma(pa, 7, 7) && ma(pb, 7, 7)) << co << ": reverse video for the bar";
            EXPECT_TRUE(ma(pa, 1, 1)) << co << ": bold hotkeys";
        }
        EXPECT_NE(a.find(p.ramy), std::string::npos) << co;
        if (p.nejvys) {
            EXPECT_LE(b.size(), p.nejvys) << co;
        }
        EXPECT_EQ(b.substr(b.size() - std::min(b.size(), na_fokus.size())), na_fokus) << co;
        const std::string &ukaz = d->vykreslovani.ukaz_kurzor;
        EXPECT_TRUE(ukaz.empty() || (a + b).find(ukaz) == std::string::npos)
            << co << ": the cursor stays hidden";
    }
}

// Direct colour where the terminal says it takes it: COLORTERM, or the entry's RGB (ncurses)
// or Tc (tmux), compiled here from xterm-256color with tic into a database of the test's
// own. Elsewhere the numbered colours of the terminal's palette stay.
TEST(Schopnosti, PrimeBarvyPodlePrimeneniTerminalu) {
    char vzor[] = "/tmp/vorak_terminfo.XXXXXX";
    ASSERT_NE(mkdtemp(vzor), nullptr);
    const std::string databaze = vzor;
    const std::string zdroj = databaze + "/zdroj.ti";
    {
        FILE *f = std::fopen(zdroj.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("vorak-rgb|direct colour by RGB,\n\tRGB, use=xterm-256color,\n"
                   "vorak-tc|direct colour by Tc,\n\tTc, use=xterm-256color,\n",
                   f);
        std::fclose(f);
    }
    const std::string tic = "tic -x -o " + databaze + " " + zdroj + " 2>/dev/null";
    if (std::system(tic.c_str()) != 0)
        GTEST_SKIP() << "tic (ncurses-bin) is not available";
    const char *byla = std::getenv("TERMINFO");
    const std::string puvodni = byla ? byla : "";
    setenv("TERMINFO", databaze.c_str(), 1);

    // Blue on green, then yellow on blue: two cells, one pair each.
    auto snimek = [](const char *term, bool bez_barev, bool prime) {
        std::string chyba;
        auto p = popis_terminalu(term, "UTF-8", chyba, bez_barev, prime);
        EXPECT_TRUE(p.has_value()) << term << ": " << chyba;
        Konzole k;
        k.kurzor = 0;
        k.barvy_obrazovky = 2 * 16;
        Vykreslovac v(p ? p->vykreslovani : Schopnosti{});
        v.snimek(k); // the clear
        k.bunky[0][0] = Bunka{'A', 2 * 16 + 1};
        k.bunky[0][1] = Bunka{'B', 1 * 16 + 14};
        return v.snimek(k);
    };
    const std::string prime = "\x1b[38;2;0;0;170;48;2;0;170;0mA"
                              "\x1b[38;2;255;255;85;48;2;0;0;170mB";
    struct Pripad {
        const char *term;
        bool bez_barev, colorterm;
        std::string ocekavane;
    };
    const std::vector<Pripad> pripady = {
        {"xterm-256color", false, false, "\x1b[34;42mA\x1b[93;44mB"},
        {"xterm-256color", false, true, prime},
        {"vorak-rgb", false, false, prime},
        {"vorak-tc", false, false, prime},
        // eight colours: the bright ones no longer need bold
        {"xterm", false, false, "\x1b[34;42mA\x1b[1;33;44mB"},
        {"xterm", false, true, prime},
        // no colours asked for, or none in the entry: no colour whatever COLORTERM says
        {"vorak-rgb", true, true, "\x1b[1mA\x1b[7mB"},
        {"vt100", false, true, "\x1b[1mA\x1b[7mB"},
    };
    for (const auto &p : pripady)
        EXPECT_EQ(snimek(p.term, p.bez_barev, p.colorterm), p.ocekavane)
            << p.term << (p.colorterm ? " COLORTERM" : "") << (p.bez_barev ? " NO_COLOR" : "");

    if (byla)
        setenv("TERMINFO", puvodni.c_str(), 1);
    else
        unsetenv("TERMINFO");
    std::filesystem::remove_all(databaze);
}

// The erasing and repeating the renderer may use, from each entry: xterm's el, ech and rep
// with bce; tmux and screen erase to the row's end only in their own colours; a VT100 erases
// to the row's end and nothing else.
TEST(Schopnosti, MazaniAOpakovaniZPopisu) {
    struct Pripad {
        const char *term;
        std::string el;
        bool ech, rep, bce;
    };
    const std::vector<Pripad> pripady = {
        {"xterm-256color", "\x1b[K", true, true, true},
        {"linux", "\x1b[K", true, false, true},
        {"tmux-256color", "\x1b[K", false, false, false},
        {"screen", "\x1b[K", false, false, false},
        {"vt100", "\x1b[K", false, false, false},
    };
    for (const auto &p : pripady) {
        const Schopnosti s = popis(p.term, "UTF-8").vykreslovani;
        EXPECT_EQ(s.smaz_do_konce, p.el) << p.term;
        EXPECT_EQ(s.smaz_znaky, p.ech) << p.term;
        EXPECT_EQ(s.opakuj, p.rep) << p.term;
        EXPECT_EQ(s.maze_v_pozadi, p.bce) << p.term;
    }
}
