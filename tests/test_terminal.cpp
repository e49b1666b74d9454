// The terminal renderer: what it writes for changes of the console model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model.h"
#include "terminal.h"

namespace {
// A renderer that has already shown `k` as it is.
struct Vykresleno {
    Konzole k;
    Vykreslovac v;
    Vykresleno() { v.snimek(k); }
    void znak(int x, int y, unsigned char c, int atribut) {
        k.bunky[y - 1][x - 1] = Bunka{c, static_cast<std::int16_t>(atribut)};
    }
};
} // namespace

TEST(Vykreslovac, PrvniSnimekSmazeTerminalAUkazeKurzor) {
    Konzole k;
    Vykreslovac v;
    k.bunky[0][0] = Bunka{'A', 0x21};
    EXPECT_EQ(v.snimek(k), "\x1b[39;49m\x1b[H\x1b[2J\x1b[34;42mA\x1b[?25h\x1b[4 q\r");
    EXPECT_EQ(v.snimek(k), "");
}

TEST(Vykreslovac, JednaZmenenaBunkaJeKratkyZapisSBarvamiDosVPoradiAnsi) {
    struct Pripad {
        int atribut;
        const char *sgr;
    };
    const std::vector<Pripad> pripady = {
        {0x21, "34;42"},  {0x04, "31;40"},  {0x13, "36;44"},  {0x75, "35;47"},
        {0x6E, "93;43"},  {0xF8, "90;107"}, {0x9C, "91;104"}, {0xAB, "96;102"},
        {0xD9, "94;105"}, {0x3F, "97;46"},  {0x50, "30;45"},
    };
    for (const auto &p : pripady) {
        Vykresleno s;
        s.znak(10, 5, 'A', p.atribut);
        EXPECT_EQ(s.v.snimek(s.k), std::string("\x1b[5;10H\x1b[") + p.sgr + "mA\x1b[H")
            << p.atribut;
    }
}

TEST(Vykreslovac, MeniJenZmenenouPolovinuBarevAVychoziBarvyKonzole) {
    Vykresleno s;
    s.znak(1, 2, 'a', 0x20);
    s.znak(2, 2, 'b', 0x24);
    s.znak(3, 2, 'c', 0x14);
    s.znak(4, 2, 'd', vychozi_barvy);
    s.k.kx = 5, s.k.ky = 2;
    EXPECT_EQ(s.v.snimek(s.k), "\r\n\x1b[30;42ma\x1b[31mb\x1b[44mc\x1b[39;49md");
}

TEST(Vykreslovac, KratkouMezeruPrepiseDelsiPreskoci) {
    Vykresleno s;
    s.znak(10, 3, 'x', vychozi_barvy);
    s.znak(12, 3, 'y', vychozi_barvy); // one unchanged default blank between: rewritten
    s.znak(30, 3, 'z', vychozi_barvy); // a long gap: a cursor move forward
    s.k.kx = 31, s.k.ky = 3;
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[3;10Hx y\x1b[17Cz");
}

TEST(Vykreslovac, MezeruVJinychBarvachNeprepisuje) {
    Vykresleno s;
    s.znak(11, 3, ' ', 0x22);
    s.v.snimek(s.k);
    s.znak(10, 3, 'x', vychozi_barvy);
    s.znak(12, 3, 'y', vychozi_barvy);
    s.k.kx = 13, s.k.ky = 3;
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[3;10H\x1b[39;49mx\x1b[Cy");
}

TEST(Vykreslovac, Kodova852VUtf8RidiciZnakyTiskuschopne) {
    Vykresleno s;
    s.znak(1, 1, 253, vychozi_barvy); // ř
    s.znak(2, 1, 201, vychozi_barvy); // ╔
    s.znak(3, 1, 1, vychozi_barvy);
    s.znak(4, 1, 0, 0x20);
    s.znak(5, 1, 27, vychozi_barvy);
    s.k.kx = 6;
    EXPECT_EQ(s.v.snimek(s.k), "ř╔☺\x1b[30;42m \x1b[39;49m←");
}

TEST(Vykreslovac, PosledniSloupecVynutiAbsolutniPresun) {
    Vykresleno s;
    s.znak(80, 4, 'x', vychozi_barvy);
    s.k.kx = 80, s.k.ky = 4; // the terminal may wait to wrap there: move back explicitly
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[4;80Hx\x1b[4;80H");
}

TEST(Vykreslovac, ZvukyZvoniANejvyseTrikratZaSnimek) {
    Vykresleno s;
    s.k.tony += 1, s.k.zvonky += 1;
    EXPECT_EQ(s.v.snimek(s.k), "\a\a");
    s.k.zvonky += 50;
    EXPECT_EQ(s.v.snimek(s.k), "\a\a\a");
    EXPECT_EQ(s.v.snimek(s.k), "");
}

TEST(Vykreslovac, TvarKurzoru) {
    Vykresleno s;
    s.k.kurzor = 1;
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[2 q");
    s.k.kurzor = 0;
    s.k.kx = 7; // a hidden cursor is not moved
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[?25l");
    s.k.kurzor = 2;
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[?25h\x1b[4 q\x1b[6C");
}

TEST(Vykreslovac, ZneplatneniPrekresliVse) {
    Vykresleno s;
    s.znak(3, 1, 'q', 0x20);
    s.v.snimek(s.k);
    s.v.zneplatni();
    // after the clear only the non-blank cell is drawn; the two blanks before it are rewritten
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[39;49m\x1b[H\x1b[2J  \x1b[30;42mq\r");
    EXPECT_EQ(s.v.upozorneni_male_okno().rfind("\x1b[39;49m\x1b[H\x1b[2JOkno terminálu", 0), 0u);
    EXPECT_NE(s.v.snimek(s.k).find("\x1b[2J"), std::string::npos);
}

// Eight colours: a bright text colour is bold over its base colour, and leaving it turns the
// attributes off before the colours are set again.
TEST(Vykreslovac, OsmBarevJasnePismoTucne) {
    Schopnosti s;
    for (int c = 8; c < 16; ++c)
        s.popredi[c].clear(), s.pozadi[c].clear();
    Konzole k;
    Vykreslovac v(s);
    v.snimek(k);
    k.bunky[0][0] = Bunka{'A', 0x2F}; // white on green
    k.bunky[0][1] = Bunka{'B', 0x20}; // black on green
    k.bunky[0][2] = Bunka{'C', 0xE4}; // red on yellow: the background without its brightness
    k.kx = 4;
    EXPECT_EQ(v.snimek(k), "\x1b[1;37;42mA\x1b[0;30;42mB\x1b[31;43mC");
}

// Without colours: the bar (a background other than the screen's) in reverse video, text in
// a colour other than the screen's in bold, or underlined where there is no bold (but not a
// blank); the console's default colours and the screen colours plain.
TEST(Vykreslovac, BezBarevInverzeATucnePismo) {
    Schopnosti s;
    s.barevny = false;
    Konzole k;
    k.barvy_obrazovky = 0x20;
    Vykreslovac v(s);
    v.snimek(k);
    const Bunka radek[] = {{'a', 0x20}, {'H', 0x34}, {'b', 0x30}, {'c', vychozi_barvy},
                           {'T', 0x24}, {'d', 0x21}};
    for (int x = 0; x < 6; ++x)
        k.bunky[0][x] = radek[x];
    k.kx = 7;
    EXPECT_EQ(v.snimek(k), "a\x1b[1;7mH\x1b[0;7mb\x1b[mc\x1b[1mTd");
    s.tucne.clear();
    Vykreslovac bez_tucneho(s);
    bez_tucneho.snimek(Konzole{});
    Konzole m;
    m.barvy_obrazovky = 0x20;
    m.bunky[0][0] = Bunka{'T', 0x24};
    m.bunky[0][1] = Bunka{' ', 0x24};
    m.kx = 3;
    EXPECT_EQ(bez_tucneho.snimek(m), "\x1b[4mT\x1b[m ");
}

// Frame pieces from the line-drawing set: in and out of it as the cells change, and an
// attribute reset that also leaves it (xterm's sgr0) counts as leaving it.
TEST(Vykreslovac, CaryZeSadyTerminaluZapinaAVypina) {
    Schopnosti s;
    s.znaky[201] = "l", s.znaky[205] = "q";
    s.cara[201] = s.cara[205] = true;
    s.cary_zapni = "\x1b(0", s.cary_vypni = "\x1b(B";
    s.bez_atributu = "\x1b(B\x1b[m";
    s.barevny = false;
    Konzole k;
    k.barvy_obrazovky = 0x20;
    Vykreslovac v(s);
    v.snimek(k);
    const Bunka radek[] = {{201, vychozi_barvy}, {205, vychozi_barvy}, {'x', vychozi_barvy},
                           {205, 0x30}, {'y', 0x20}};
    for (int x = 0; x < 5; ++x)
        k.bunky[0][x] = radek[x];
    k.kx = 6;
    EXPECT_EQ(v.snimek(k), "\x1b(0lq\x1b(Bx\x1b[7m\x1b(0q\x1b(B\x1b[my");
}

// With a focus the cursor is hidden and put there after every frame, also when only the
// clock changed; without one it shows at the console's cursor as before.
TEST(Vykreslovac, SkrytyKurzorStojiNaFokusu) {
    Vykresleno s;
    s.k.kurzor = 1;
    s.k.fokus = {15, 12};
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[?25l\x1b[12;15H");
    s.znak(54, 25, 'T', 0x20);
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[25;54H\x1b[30;42mT\x1b[12;15H");
    s.k.fokus_zpravy = {40, 24}; // a message takes it while it stands
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[24;40H");
    s.k.fokus_zpravy = {};
    s.k.fokus = {};
    s.k.kx = 3, s.k.ky = 1;
    EXPECT_EQ(s.v.snimek(s.k), "\x1b[?25h\x1b[2 q\x1b[1;3H");
}
