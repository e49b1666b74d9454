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

// ---- runs of cells: erasing and repeating ----

namespace {
// xterm's erasing and repeating, with or without background-colour erase.
Schopnosti s_mazanim(bool bce, bool ech = true, bool el = true, bool rep = true) {
    Schopnosti s;
    s.smaz_do_konce = el ? "\x1b[K" : "";
    s.smaz_znaky = ech, s.opakuj = rep, s.maze_v_pozadi = bce;
    return s;
}

// Row y of an already shown screen changed to `text` from column x, in attribute a; the
// frame that shows it, the cursor hidden and left alone.
std::string radek_snimku(const Schopnosti &s, int x, int y, const std::string &text, int a,
                         int predtim, int strida) {
    Konzole k;
    k.kurzor = 0;
    for (auto &r : k.bunky)
        r.fill(Bunka{' ', static_cast<std::int16_t>(predtim)});
    Vykreslovac v(s);
    v.snimek(k);
    for (std::size_t i = 0; i < text.size(); ++i)
        k.bunky[y - 1][x - 1 + i] = Bunka{static_cast<unsigned char>(text[i]),
                                          static_cast<std::int16_t>(strida && i % 2 ? strida : a)};
    return v.snimek(k);
}
} // namespace

TEST(Vykreslovac, BehMezerSmazeKdyzJeToKratsi) {
    const std::string dvacet(20, ' ');
    struct Pripad {
        const char *popis;
        Schopnosti s;
        int x;
        std::string text;
        int a, predtim;
        std::string ven;
        int strida = 0; // every other cell in this attribute instead
    };
    const std::vector<Pripad> pripady = {
        {"green blanks mid-row: repeated, shorter than ech and the move after it",
         s_mazanim(true), 5, dvacet + "x", 0x20, 0x4F, "\x1b[5;5H\x1b[30;42m \x1b[19bx"},
        {"green blanks of two text colours: ech in the green", s_mazanim(true), 5,
         dvacet + "x", 0x20, 0x4F, "\x1b[5;5H\x1b[30;42m\x1b[20X\x1b[20Cx", 0x2F},
        {"green blanks mid-row, no rep: ech in the green", s_mazanim(true, true, true, false), 5,
         dvacet + "x", 0x20, 0x4F, "\x1b[5;5H\x1b[30;42m\x1b[20X\x1b[20Cx"},
        {"green blanks to the row's end: el", s_mazanim(true), 61, dvacet, 0x20, 0x4F,
         "\x1b[5;61H\x1b[30;42m\x1b[K"},
        {"el missing: ech to the end", s_mazanim(true, true, false), 61, dvacet, 0x20, 0x4F,
         "\x1b[5;61H\x1b[30;42m\x1b[20X"},
        {"three blanks: spaces are shorter", s_mazanim(true), 5, "   x", 0x20, 0x4F,
         "\x1b[5;5H\x1b[30;42m   x"},
        {"no bce: green blanks never erased", s_mazanim(false, true, true, false), 5,
         dvacet + "x", 0x20, 0x4F, "\x1b[5;5H\x1b[30;42m" + dvacet + "x"},
        {"no bce: nor to the row's end", s_mazanim(false, true, true, false), 61, dvacet, 0x20,
         0x4F, "\x1b[5;61H\x1b[30;42m" + dvacet},
        {"no bce: green blanks repeated", s_mazanim(false), 5, dvacet + "x", 0x20, 0x4F,
         "\x1b[5;5H\x1b[30;42m \x1b[19bx"},
        {"no bce: blanks in the terminal's own colours erased, in them", s_mazanim(false), 61,
         dvacet, vychozi_barvy, 0x4F, "\x1b[5;61H\x1b[39;49m\x1b[K"},
        {"no ech nor el: blanks", s_mazanim(true, false, false, false), 5, dvacet + "x", 0x20,
         0x4F, "\x1b[5;5H\x1b[30;42m" + dvacet + "x"},
        {"a run of dots repeated", s_mazanim(true), 5, "x" + std::string(12, '.') + "y", 0x20,
         0x4F, "\x1b[5;5H\x1b[30;42mx.\x1b[11by"},
        {"no rep: dots", s_mazanim(true, true, true, false), 5, std::string(12, '.'), 0x20, 0x4F,
         "\x1b[5;5H\x1b[30;42m" + std::string(12, '.')},
        {"a letter of two bytes is not repeated", s_mazanim(true), 5, std::string(12, '\xfd'),
         0x20, 0x4F, "\x1b[5;5H\x1b[30;42m" + [] {
             std::string r;
             for (int i = 0; i < 12; ++i)
                 r += "ř";
             return r;
         }()},
    };
    for (const auto &p : pripady) {
        Schopnosti s = p.s;
        EXPECT_EQ(radek_snimku(s, p.x, 5, p.text, p.a, p.predtim, p.strida), p.ven) << p.popis;
    }
    // Without colours the bar is reverse video, which erasing would lose.
    Schopnosti bez = s_mazanim(true);
    bez.barevny = false;
    Konzole k;
    k.kurzor = 0;
    k.barvy_obrazovky = 0x20;
    Vykreslovac v(bez);
    v.snimek(k);
    for (int x = 1; x <= 20; ++x)
        k.bunky[4][x - 1] = Bunka{' ', 0x30};
    EXPECT_EQ(v.snimek(k), "\x1b[5H\x1b[7m \x1b[19b");
    for (int x = 1; x <= 80; ++x)
        k.bunky[5][x - 1] = Bunka{' ', 0x30};
    bez.opakuj = false;
    Vykreslovac bez_rep(bez);
    bez_rep.snimek(Konzole{});
    EXPECT_EQ(bez_rep.snimek(k).find("\x1b[K"), std::string::npos) << "never erased";
}

// A small terminal of the kind the renderer writes for: it reads the renderer's bytes and
// keeps what each cell shows. Every frame of a random sequence of screens shows the model.
namespace {
struct Emulator {
    struct Vzhled {
        std::string znak = " ";
        int popredi = -1, pozadi = -1;
        bool tucne = false, inverzni = false;
    };
    explicit Emulator(bool b) : bce(b) {}
    bool bce;
    Vzhled bunky[25][80];
    int x = 0, y = 0;
    bool zalom = false;
    Vzhled sgr;
    std::string posledni = " ";

    static int dos(int ansi) {
        static constexpr int z_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        return z_ansi[ansi];
    }
    void smaz(int od, int az) {
        for (int c = od; c <= az && c < 80; ++c) {
            Vzhled v;
            if (bce)
                v.pozadi = sgr.pozadi;
            bunky[y][c] = v;
        }
    }
    void znak(const std::string &z) {
        if (zalom)
            x = 0, y = std::min(y + 1, 24), zalom = false;
        Vzhled v = sgr;
        v.znak = z;
        bunky[y][x] = v;
        posledni = z;
        if (x == 79)
            zalom = true;
        else
            ++x;
    }
    void csi(const std::string &par, char f) {
        std::vector<int> p;
        std::size_t i = 0;
        if (!par.empty() && (par[0] == '?' || par.back() == ' '))
            return; // cursor visibility and shape
        while (i <= par.size()) {
            std::size_t j = par.find(';', i);
            if (j == std::string::npos)
                j = par.size();
            p.push_back(j > i ? std::stoi(par.substr(i, j - i)) : 0);
            i = j + 1;
        }
        auto n = [&](int d) { return p[0] > 0 ? p[0] : d; };
        switch (f) {
        case 'H':
            y = n(1) - 1, x = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1, zalom = false;
            break;
        case 'C':
            x = std::min(79, x + n(1)), zalom = false;
            break;
        case 'X':
            smaz(x, x + n(1) - 1);
            break;
        case 'K':
            smaz(x, 79);
            break;
        case 'J':
            for (int r = 0; r < 25; ++r)
                for (int c = 0; c < 80; ++c)
                    bunky[r][c] = Vzhled{};
            break;
        case 'b':
            for (int k = 0; k < n(1); ++k)
                znak(posledni);
            break;
        case 'm':
            for (std::size_t k = 0; k < p.size(); ++k) {
                int c = p[k];
                if (c == 0)
                    sgr = Vzhled{};
                else if (c == 1)
                    sgr.tucne = true;
                else if (c == 7)
                    sgr.inverzni = true;
                else if (c >= 30 && c <= 37)
                    sgr.popredi = dos(c - 30);
                else if (c >= 90 && c <= 97)
                    sgr.popredi = 8 + dos(c - 90);
                else if (c == 39)
                    sgr.popredi = -1;
                else if (c >= 40 && c <= 47)
                    sgr.pozadi = dos(c - 40);
                else if (c >= 100 && c <= 107)
                    sgr.pozadi = 8 + dos(c - 100);
                else if (c == 49)
                    sgr.pozadi = -1;
                else
                    ADD_FAILURE() << "SGR " << c;
            }
            break;
        default:
            ADD_FAILURE() << "CSI " << par << f;
        }
    }
    void cti(const std::string &b) {
        for (std::size_t i = 0; i < b.size();) {
            unsigned char c = static_cast<unsigned char>(b[i]);
            if (c == 0x1b) {
                ASSERT_LT(i + 1, b.size());
                ASSERT_EQ(b[i + 1], '[') << "ESC " << b[i + 1];
                std::size_t j = i + 2;
                while (j < b.size() && !(b[j] >= 0x40 && b[j] <= 0x7E))
                    ++j;
                ASSERT_LT(j, b.size());
                csi(b.substr(i + 2, j - i - 2), b[j]);
                i = j + 1;
            } else if (c == '\r') {
                x = 0, zalom = false, ++i;
            } else if (c == '\n') {
                y = std::min(y + 1, 24), zalom = false, ++i;
            } else if (c == '\a') {
                ++i;
            } else {
                std::size_t d = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                znak(b.substr(i, d));
                i += d;
            }
        }
    }
};
} // namespace

// The third case is tmux: its entry has no bce, but it erases in the current background.
TEST(Vykreslovac, BehyUkazujiModelNaTerminaluSeSmazanimIBez) {
    for (auto [bce, terminal_bce] : {std::pair{true, true}, {false, false}, {false, true}}) {
        Schopnosti s = s_mazanim(bce);
        Vykreslovac v(s);
        Emulator e(terminal_bce);
        Konzole k;
        k.kurzor = 0;
        std::uint32_t g = 1738;
        auto nahodne = [&g](std::uint32_t n) {
            g = g * 1103515245u + 12345u;
            return (g >> 16) % n;
        };
        const std::int16_t barvy[] = {vychozi_barvy, 0x20, 0x30, 0x2F, 0x4E, 0x24};
        const unsigned char znaky[] = {' ', ' ', ' ', '.', '.', 'a', 205, 253};
        for (int snimek = 0; snimek < 400; ++snimek) {
            for (int kus = 0, kusu = 1 + static_cast<int>(nahodne(6)); kus < kusu; ++kus) {
                const int y = 1 + static_cast<int>(nahodne(25));
                const int x = 1 + static_cast<int>(nahodne(80));
                const int n = 1 + static_cast<int>(nahodne(40));
                const Bunka b{znaky[nahodne(8)], barvy[nahodne(6)]};
                for (int c = x; c < x + n && c <= 80; ++c)
                    k.bunky[y - 1][c - 1] = b;
            }
            if (snimek % 97 == 0)
                v.zneplatni();
            e.cti(v.snimek(k));
            for (int y = 1; y <= 25; ++y)
                for (int x = 1; x <= 80; ++x) {
                    const Bunka &b = k.bunka(x, y);
                    const auto &z = e.bunky[y - 1][x - 1];
                    const int pozadi = b.atribut < 0 ? -1 : b.atribut >> 4;
                    const int popredi = b.atribut < 0 ? -1 : b.atribut & 15;
                    const std::string znak = s.znaky[b.znak];
                    ASSERT_EQ(z.znak, znak) << "bce " << bce << terminal_bce << ", frame " << snimek << ", ("
                                            << x << ", " << y << ")";
                    ASSERT_EQ(z.pozadi, pozadi) << "bce " << bce << terminal_bce << ", frame " << snimek
                                                << ", (" << x << ", " << y << ")";
                    if (znak != " ") {
                        ASSERT_EQ(z.popredi, popredi) << "bce " << bce << terminal_bce << ", frame " << snimek
                                                      << ", (" << x << ", " << y << ")";
                    }
                }
        }
    }
}
