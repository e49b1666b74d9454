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
