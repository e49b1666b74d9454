// Save slots and the hall of fame: the screens, the files they write byte for byte, and what
// a load or a failed write leaves behind. Every test runs in its own temporary directory.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "cp852.h"
#include "formaty.h"
#include "mesta.h"
#include "okna.h"
#include "pomocne.h"
#include "shell.h"
#include "soubory.h"
#include "ukladani.h"

namespace fs = std::filesystem;

namespace {

std::string cp(const std::string &utf8) {
    return cp852::z_utf8(utf8);
}

// The state of the file format; a load writes these fields and nothing else of them.
void znama_hra(Hra &hra, Tok &tok) {
    std::strcpy(hra.jmeno, "Jan Novák"_k);
    std::strcpy(hra.mesto, "Kalkata");
    std::strcpy(hra.mesto1, "Kalkata");
    hra.pocet_plaveb = 14;
    hra.rok = 1739;
    hra.obtiznost = 2;
    hra.popularita = 87;
    hra.stav = {12345, 2147483647, 250, 10, 0, 5, 0, 35, 0, 0, 0, 0, 1};
    const i32 ceny[10] = {12, 240, 700, 1800, 4, 120, 345, 1100, 2900, 19000};
    for (int k = 0; k < 10; ++k)
        hra.bedny_mesto[k][1] = ceny[k], hra.bedny_mesto[k][0] = 100 + k;
    tok.rozehrana = true;
}

// The fields a load may change, with the fact it sets (a loaded game), as one comparable text.
std::string herni_stav(const Hra &h, const Tok &tok) {
    std::ostringstream s;
    s << h.jmeno << '|' << h.mesto << '|' << h.mesto1 << '|' << h.pocet_plaveb << ' ' << h.rok
      << ' ' << h.obtiznost << ' ' << h.popularita << '|';
    for (i32 v : h.stav)
        s << v << ' ';
    for (auto &b : h.bedny_mesto)
        s << b[0] << '/' << b[1] << ' ';
    s << '|' << tok.nahrana << ' ' << h.koef_naklady_za_lod << ' '
      << h.koef_naklady_za_bedny << ' ' << h.koef_mestska_dan << ' ' << h.koef_popularita;
    return s.str();
}

class Ukladani : public Konzolovy {
  protected:
    fs::path puvodni, docasny;

    void SetUp() override {
        Konzolovy::SetUp();
        r.init_screen(2, 0);
        puvodni = fs::current_path();
        char vzor[] = "/tmp/vorak_ukladani.XXXXXX";
        ASSERT_NE(mkdtemp(vzor), nullptr);
        docasny = vzor;
        fs::current_path(docasny);
        mesta_z_dat(hra);
    }
    void TearDown() override {
        fs::current_path(puvodni);
        std::error_code e;
        fs::remove_all(docasny, e);
        Konzolovy::TearDown();
    }

    // Runs a screen on the queued keys; nullopt when the keys ran out before it returned.
    template <class F> std::optional<Prechod> obrazovka(F f) {
        std::optional<Prechod> o;
        dobehni([&] { o = f(r); });
        return o;
    }
    bool na_obrazovce(const std::string &utf8) const {
        return kon.vypis().find(utf8) != std::string::npos;
    }
    // A save on a fresh screen that must fail: it ends on the failure message, shown.
    void neulozi(char pozice, const std::string &nazev) {
        p.klavesy.clear();
        kon = Konzole{};
        stiskni(pozice);
        stiskni(klavesa::enter);
        pis(nazev);
        stiskni(klavesa::enter);
        EXPECT_FALSE(obrazovka(save_game));
        EXPECT_EQ(radek(24),
                  hlaseni("Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"));
    }
    void uloz(char pozice, const std::string &nazev) {
        stiskni(pozice);
        stiskni(klavesa::enter);
        pis(nazev);
        stiskni(klavesa::enter);
        stiskni(klavesa::mezera);
        ASSERT_EQ(obrazovka(save_game), Obrazovka::hlavni_menu);
        p.klavesy.clear();
    }
};

constexpr int zprava_barvy = barva::zelena * 16 + barva::bila,
              text_barvy = barva::zelena * 16 + barva::cervena;

TEST_F(Ukladani, UlozenaPoziceMaSouboryPoBajtech) {
    znama_hra(hra, tok);
    p.cas = {9, 5, 7};
    uloz('2', " Výlet do Kalkaty");
    EXPECT_EQ(soubor("save2.dat"), predloha("save_znama.dat"));
    EXPECT_EQ(soubor("saves.dat"), predloha("saves_pozice2.dat"));
    EXPECT_EQ(soubor("time.dat"), predloha("time_pozice2.dat"));
    EXPECT_EQ(adresar(), (std::set<std::string>{"save2.dat", "saves.dat", "time.dat"}));

    // The list read back: the name keeps its leading blank, the hour is padded with one.
    EXPECT_FALSE(obrazovka(load_game));
    EXPECT_EQ(okno(5), rada({{1, "1)"}}));
    EXPECT_EQ(okno(6), rada({{1, "2)"}, {15, " Výlet do Kalkaty"}, {38, " 9:05:07"}}));
}

// In a fresh directory none of the game's own files is there yet: the save screen, the first
// save, the load screen and the first entry into the hall of fame count them as empty and
// say nothing about them. A list or table that is there but cannot be read (a directory)
// keeps its message.
TEST_F(Ukladani, ChybejiciVlastniSouboryBezZpravy) {
    znama_hra(hra, tok);
    stiskni('1');
    stiskni(klavesa::enter);
    pis("Prvni");
    stiskni(klavesa::enter);
    stiskni(klavesa::mezera);
    ASSERT_EQ(obrazovka(save_game), Obrazovka::hlavni_menu);
    EXPECT_FALSE(na_obrazovce("nešel")) << "the first save";
    EXPECT_TRUE(soubor("saves.dat").has_value());
    p.klavesy.clear();
    std::strcpy(hra.jmeno, "N");
    hra.hotovost() = 100;
    dobehni(zapis_do_tabulky);
    EXPECT_FALSE(na_obrazovce("nešel")) << "the first quit";
    EXPECT_EQ(radek(24),
              hlaseni("Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"));

    for (const char *jmeno : {"saves.dat", "time.dat", "tabulka.dat"}) {
        for (const auto &f : adresar())
            fs::remove_all(f);
        fs::create_directory(jmeno);
        kon = Konzole{};
        if (std::string(jmeno) == "tabulka.dat")
            dobehni(cist_tabulka);
        else
            obrazovka(load_game);
        EXPECT_TRUE(na_obrazovce(std::string("Soubor ") + jmeno + " nešel otevřít!")) << jmeno;
    }
}

TEST_F(Ukladani, SeznamPozicAVolbaCisla) {
    vytvor("saves.dat", cp("Ranní obchod\n\n\n\n\n\n\n\nPětadvacet znaků dlouhé j\n\n"));
    vytvor("time.dat", "10:15:00\n\n\n\n\n\n\n\n23:59:59\n\n");
    tok.rozehrana = true;
    stiskni('6');
    stiskni(klavesa::enter);
    EXPECT_FALSE(obrazovka(save_game));

    EXPECT_EQ(okno(1), rada({{2, "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:"}}));
    EXPECT_EQ(okno(3), rada({{1, "Pozice        Název uložené hry      Čas"}}));
    EXPECT_EQ(okno(5), rada({{1, "1)"}, {15, "Ranní obchod"}, {38, "10:15:00"}}));
    EXPECT_EQ(okno(6), rada({{1, "2)"}}));
    EXPECT_EQ(okno(8), rada({{1, "4)"}}));
    // The time covers the 24th and 25th characters of a long name.
    EXPECT_EQ(okno(9), rada({{1, "5)"}, {15, "Pětadvacet znaků dlouhé j"}, {38, "23:59:59"}}));
    EXPECT_EQ(okno(11), rada({{1, "Zadej pozici <1,5>, kam si chceš uložit hru: "}}));
    EXPECT_EQ(usek(3, 18, 3), "[6]"); // the digit typed at screen column 4 of row 18
    EXPECT_EQ(atribut(3, 17), text_barvy);
    EXPECT_EQ(atribut(47, 17), text_barvy);
    EXPECT_EQ(atribut(40, 11), text_barvy);

    EXPECT_EQ(radek(24), hlaseni("Zadej prosím číslo pozice v intervalu <1,5>!"));
    EXPECT_EQ(atribut(1, 24), zprava_barvy);
    EXPECT_EQ(kon.zvonky, 1);

    // The next attempt's first key clears the message and the field.
    p.klavesy.clear();
    kon = Konzole{};
    stiskni('6');
    stiskni(klavesa::enter);
    stiskni('x');
    obrazovka(save_game);
    EXPECT_EQ(usek(3, 18, 3), "[ ]");
    EXPECT_EQ(radek(24), hlaseni(""));

    // 0 is refused too, 5 accepted.
    p.klavesy.clear();
    kon = Konzole{};
    stiskni('0');
    stiskni(klavesa::enter);
    stiskni('5');
    stiskni(klavesa::enter);
    obrazovka(load_game);
    EXPECT_EQ(kon.zvonky, 1);
    EXPECT_EQ(okno(1), rada({{3, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:"}}));
    EXPECT_EQ(okno(11), rada({{1, "Zadej pozici <1,5>, odkud chceš nahrát hru:  "}}));
    EXPECT_EQ(usek(3, 18, 3), "[5]");
}

TEST_F(Ukladani, NazevPoziceVPoliMeziZavorkami) {
    znama_hra(hra, tok);
    auto klavesy = [this] {
        stiskni('1');
        stiskni(klavesa::enter);
        pis("Ab");
        stiskni(9); // control codes are no text
        stiskni(7);
        pis("c");
    };
    klavesy();
    EXPECT_FALSE(obrazovka(save_game));
    EXPECT_EQ(okno(13), rada({{1, "Napiš, jak se bude jmenovat uložená hra:"}}));
    EXPECT_EQ(usek(3, 20, 27), "[Abc" + std::string(22, ' ') + "]");
    EXPECT_EQ(atribut(3, 20), text_barvy);
    EXPECT_EQ(atribut(29, 20), text_barvy);

    klavesy();
    stiskni(klavesa::enter);
    stiskni(klavesa::mezera);
    EXPECT_EQ(obrazovka(save_game), Obrazovka::hlavni_menu); // the whole save, now to its end
    EXPECT_EQ(soubor("saves.dat"), "Abc\n\n\n\n\n\n\n\n\n\n");
}

TEST_F(Ukladani, UlozeniPredHrouOdmitnuto) {
    tok.rozehrana = false;
    EXPECT_FALSE(obrazovka(save_game));
    EXPECT_EQ(
        radek(24),
        hlaseni("Není co ukládat. Radím začít novou hru. Pro pokračování stiskni klávesu SPACE!"));
    stiskni(klavesa::mezera);
    EXPECT_EQ(obrazovka(save_game), Obrazovka::hlavni_menu);
    EXPECT_EQ(p.klavesy.size(), 1u); // the key is the main menu's
    EXPECT_TRUE(adresar().empty());
}

TEST_F(Ukladani, NahraniObnoviCenyANechaZasobyVPameti) {
    znama_hra(hra, tok);
    uloz('4', "Kalkata");
    const std::string ulozeno = herni_stav(hra, tok);

    hra = Hra{};

    tok = Tok{};
    mesta_z_dat(hra);
    for (int k = 0; k < 10; ++k)
        hra.bedny_mesto[k][0] = 7 * k, hra.bedny_mesto[k][1] = 1;
    hra.pet_mest = {3, 4, 5, 6, 7};
    hra.nakup_prodej = 0;
    stiskni('4');
    stiskni(klavesa::enter);
    EXPECT_FALSE(obrazovka(load_game));
    EXPECT_EQ(radek(24),
              hlaseni("Hra byla úspešně nahrána. Pro pokračování stiskni klávesu SPACE!"));

    stiskni(klavesa::mezera);
    p.klavesy.push_front(klavesa::enter);
    p.klavesy.push_front('4');
    ASSERT_EQ(obrazovka(load_game), (Prechod{Obrazovka::game, Prichod::po_nahrani}));
    EXPECT_EQ(p.klavesy.size(), 1u);
    EXPECT_STREQ(hra.jmeno, "Jan Novák"_k);
    EXPECT_STREQ(hra.mesto, "Kalkata");
    EXPECT_STREQ(hra.mesto1, "Kalkata");
    EXPECT_EQ(hra.pocet_plaveb, 14);
    EXPECT_EQ(hra.rok, 1739);
    EXPECT_EQ(hra.popularita, 87);
    EXPECT_EQ(hra.stav,
              (std::array<i32, 13>{12345, 2147483647, 250, 10, 0, 5, 0, 35, 0, 0, 0, 0, 1}));
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(hra.bedny_mesto[k][0], 7 * k) << "stock of good " << k << " stays";
    }
    EXPECT_EQ(hra.bedny_mesto[9][1], 19000);
    EXPECT_EQ(hra.bedny_mesto[0][1], 12);
    EXPECT_EQ(hra.pet_mest, (std::array<int, 5>{3, 4, 5, 6, 7}));
    EXPECT_EQ(hra.nakup_prodej, 0);
    EXPECT_TRUE(tok.nahrana);
    EXPECT_EQ(hra.koef_naklady_za_lod, 250);
    EXPECT_EQ(hra.koef_naklady_za_bedny, 20);
    EXPECT_DOUBLE_EQ(hra.koef_mestska_dan, 1.4);
    EXPECT_EQ(hra.koef_popularita, 3);

    // Apart from the market's stock, the load gives back what was saved.
    for (int k = 0; k < 10; ++k)
        hra.bedny_mesto[k][0] = 100 + k;
    tok.nahrana = false;
    hra.koef_naklady_za_lod = hra.koef_naklady_za_bedny = hra.koef_popularita = 0;
    hra.koef_mestska_dan = 0;
    EXPECT_EQ(herni_stav(hra, tok), ulozeno);
}

TEST_F(Ukladani, SouboryScrLfSeCtouStejne) {
    vytvor("saves.dat", predloha("saves_crlf.dat"));
    vytvor("time.dat", predloha("time_crlf.dat"));
    vytvor("save3.dat", predloha("save_znama_crlf.dat"));
    stiskni('3');
    stiskni(klavesa::enter);
    stiskni(klavesa::mezera);
    ASSERT_EQ(obrazovka(load_game), (Prechod{Obrazovka::game, Prichod::po_nahrani}));
    EXPECT_EQ(okno(5), rada({{1, "1)"}, {15, "Ranní obchod"}, {38, "10:15:00"}}));
    EXPECT_EQ(okno(7), rada({{1, "3)"}, {15, "  Třetí"}, {38, " 9:05:07"}}));
    EXPECT_STREQ(hra.jmeno, "Jan Novák"_k);
    EXPECT_STREQ(hra.mesto, "Kalkata");
    EXPECT_EQ(hra.zbozi(lod), 1);
    EXPECT_EQ(hra.bedny_mesto[9][1], 19000);
}

struct PripadSeznamu {
    const char *obsah;
    std::array<const char *, 5> po;
};
void PrintTo(const PripadSeznamu &c, std::ostream *os) {
    *os << ::testing::PrintToString(std::string(c.obsah));
}
const PripadSeznamu pripady_seznamu[] = {
    {"", {"stare", "stare", "stare", "stare", "stare"}},
    {"A\n\nB\n", {"A", "B", "stare", "stare", "stare"}},
    {"A\nB\nC", {"A", "B", "C", "stare", "stare"}},
    {"\n\n\n\nC\n\n", {"", "", "C", "stare", "stare"}},
    {"  A\r\n\r\n B\r\n\r\n", {"  A", " B", "stare", "stare", "stare"}},
    {"1234567890123456789012345678\n\nD\n\n",
     {"1234567890123456789012345", "D", "stare", "stare", "stare"}},
    {"a\n\nb\n\nc\n\nd\n\ne\n\nnavic\n\n", {"a", "b", "c", "d", "e"}},
};

class SeznamPozic : public ::testing::TestWithParam<PripadSeznamu> {};

TEST_P(SeznamPozic, ChybejiciPolozkyNechavajiPredchoziText) {
    const PripadSeznamu &pr = GetParam();
    char texty[5][26];
    for (auto &t : texty)
        std::strcpy(t, "stare");
    cti_seznam(pr.obsah, texty);
    for (int s = 0; s < 5; ++s)
        EXPECT_STREQ(texty[s], pr.po[s]) << "slot " << s + 1 << " of \"" << pr.obsah << '"';
}

INSTANTIATE_TEST_SUITE_P(SeznamPozic, SeznamPozic, ::testing::ValuesIn(pripady_seznamu),
                         jmeno_radku<PripadSeznamu>);

TEST_F(Ukladani, DruheUlozeniDoPoziceNahradiPrvni) {
    znama_hra(hra, tok);
    p.cas = {10, 0, 0};
    uloz('1', "Prvni");
    hra.hotovost() = 999;
    std::strcpy(hra.mesto1, "Batavia");
    p.cas = {11, 22, 33};
    uloz('1', "Druha");

    std::string hra2 = predloha("save_znama.dat");
    hra2.replace(hra2.find("Kalkata 14 1739 2 87 12345"), 26, "Batavia 14 1739 2 87 999");
    EXPECT_EQ(soubor("save1.dat"), hra2);
    EXPECT_EQ(soubor("saves.dat"), "Druha\n\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(soubor("time.dat"), "11:22:33\n\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(adresar(), (std::set<std::string>{"save1.dat", "saves.dat", "time.dat"}));
}

// A damaged slot: what save3.dat holds, made from the good file; nothing when it is missing.
struct PripadPoskozeni {
    const char *popis;
    std::optional<std::string> (*obsah)(std::string dobra);
};
void PrintTo(const PripadPoskozeni &c, std::ostream *os) {
    *os << c.popis;
}
const PripadPoskozeni pripady_poskozeni[] = {
    {"chybi", [](std::string) -> std::optional<std::string> { return std::nullopt; }},
    {"prazdna", [](std::string) -> std::optional<std::string> { return ""; }},
    {"kratka",
     [](std::string dobra) -> std::optional<std::string> {
         return dobra.substr(0, dobra.find('\n', 12) + 1);
     }},
    {"bez posledni mezery",
     [](std::string dobra) -> std::optional<std::string> {
         return dobra.substr(0, dobra.size() - 1);
     }},
    {"nesmysl",
     [](std::string) -> std::optional<std::string> {
         return std::string("\x01\xff\n%s %d\n\0\0", 11);
     }},
    {"pismena misto cisla",
     [](std::string s) -> std::optional<std::string> {
         return s.replace(s.find("1739"), 4, "rok1");
     }},
    {"mimo rozsah",
     [](std::string s) -> std::optional<std::string> {
         return s.replace(s.find("12345"), 5, "2147483648");
     }},
};

class PrazdnaNeboPoskozenaPoziceNicNemeni : public Ukladani,
                                            public ::testing::WithParamInterface<PripadPoskozeni> {
};

// A load that does not read whole changes nothing and goes back to the main menu.
TEST_P(PrazdnaNeboPoskozenaPoziceNicNemeni, Nahrani) {
    const PripadPoskozeni &pr = GetParam();
    SCOPED_TRACE(pr.popis);
    const std::optional<std::string> obsah = pr.obsah(predloha("save_znama.dat"));
    mesta_z_dat(hra);
    std::strcpy(hra.jmeno, "Puvodni");
    std::strcpy(hra.mesto, "Honkong");
    std::strcpy(hra.mesto1, "Honkong");
    hra.hotovost() = 5000;
    hra.bedny_mesto[3][1] = 77;
    hra.obtiznost = 1;
    nastav_koeficienty(hra, 1);
    const std::string pred = herni_stav(hra, tok);
    if (obsah)
        vytvor("save3.dat", *obsah);

    stiskni('3');
    stiskni(klavesa::enter);
    EXPECT_FALSE(obrazovka(load_game));
    EXPECT_EQ(radek(24),
              hlaseni("Pozice je prázdná nebo poškozená. Pro pokračování stiskni klávesu SPACE!"));
    EXPECT_EQ(atribut(1, 24), zprava_barvy);
    EXPECT_EQ(na_obrazovce("Soubor save3.dat nešel otevřít!"), !obsah);

    stiskni(klavesa::mezera);
    p.klavesy.push_front(klavesa::enter);
    p.klavesy.push_front('3');
    EXPECT_EQ(obrazovka(load_game), Obrazovka::hlavni_menu);
    EXPECT_EQ(herni_stav(hra, tok), pred);
    EXPECT_EQ(p.klavesy.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ukladani, PrazdnaNeboPoskozenaPoziceNicNemeni,
                         ::testing::ValuesIn(pripady_poskozeni), jmeno_radku<PripadPoskozeni>);

TEST(SouborHry, KazdyZkracenySouborSeOdmitne) {
    std::string dobra = predloha("save_znama.dat");
    for (std::string s : {dobra, predloha("save_znama_crlf.dat")}) {
        Hra h;
        mesta_z_dat(h);
        for (std::size_t n = 0; n < s.size(); ++n) {
            std::strcpy(h.jmeno, "X");
            ASSERT_FALSE(cti_hru(std::string_view(s).substr(0, n), h)) << "cut at " << n;
            ASSERT_STREQ(h.jmeno, "X");
        }
        ASSERT_TRUE(cti_hru(s, h));
    }
}

// The fields of save_znama.dat as items: the name, the town, then the 27 numbers.
std::vector<std::string> polozky_znama() {
    std::vector<std::string> p = {cp("Jan Novák"), "Kalkata"};
    for (i32 v : {14, 1739, 2, 87, 12345, 2147483647, 250,  10, 0,   5,   0,    35,   0,    0,
                  0,  0,    1, 12, 240,   700,        1800, 4,  120, 345, 1100, 2900, 19000})
        p.push_back(std::to_string(v));
    return p;
}

// A game file in the game's own layout from its items.
std::string soubor_hry(const std::vector<std::string> &p) {
    std::string s = p[0] + "\n" + p[1] + " ";
    for (std::size_t k = 2; k < p.size(); ++k)
        s += p[k] + (k == 2 + 16 ? " \n" : " ");
    return s;
}

// Item of the game file by name: jmeno, mesto, then the numbers in the file's order.
enum Pole : int {
    jmeno_p,
    mesto_p,
    plavby_p,
    rok_p,
    obtiznost_p,
    popularita_p,
    hotovost_p,
    konto_p,
    dluh_p,
    zbozi_p,
    cena_p = zbozi_p + 10
};

struct Hodnota {
    const char *popis;
    int pole;
    std::string hodnota;
};
void PrintTo(const Hodnota &h, std::ostream *os) {
    *os << h.popis;
}

const std::string min32 = "-2147483648", max32 = "2147483647";

// Values no game can reach: each row alone makes the file damaged.
const Hodnota nedosazitelne[] = {
    {"JmenoDelsiNezPole", jmeno_p, "Dvaadvacet znaku jmeno"},
    {"JmenoSRidicimZnakem", jmeno_p, "Jan\x01Novak"},
    {"JmenoSTabulatorem", jmeno_p, "Jan\tNovak"},
    {"JmenoSDel", jmeno_p, "Jan\x7fNovak"},
    {"JmenoSEscape", jmeno_p, "\x1b[2J"},
    {"MestoMimoSeznam", mesto_p, "Atlantida"},
    {"MestoSRidicimZnakem", mesto_p, "Kal\x02kata"},
    {"MestoDelsiNezRadek", mesto_p, std::string(40, 'M')},
    {"PlavbyNula", plavby_p, "0"},
    {"PlavbyZaporne", plavby_p, min32},
    {"RokPred1738", rok_p, "1737"},
    {"RokZaKalendarem", rok_p, "178958709"},
    {"ObtiznostNula", obtiznost_p, "0"},
    {"ObtiznostCtyri", obtiznost_p, "4"},
    {"Popularita101", popularita_p, "101"},
    {"PopularitaMax", popularita_p, max32},
    {"KontoZaporne", konto_p, "-1"},
    {"DluhZaporny", dluh_p, "-1"},
    {"KonzervyZaporne", zbozi_p + 0, "-1"},
    {"PrazdneBednyZaporne", zbozi_p + 4, "-1"},
    {"KokainZaporny", zbozi_p + 8, min32},
    {"ZadnaLod", zbozi_p + 9, "0"},
    {"LodiZaporne", zbozi_p + 9, min32},
    {"CenaKonzervPodLosem", cena_p + 0, "6"},
    {"CenaKonzervNadLosem", cena_p + 0, "69"},
    {"CenaPrazdneBednyNula", cena_p + 4, "0"},
    {"CenaZbraniNadLosem", cena_p + 5, "136"},
    {"CenaOpiaZaporna", cena_p + 3, min32},
    {"CenaLodiPodLosem", cena_p + 9, "9999"},
    {"CenaLodiNadLosem", cena_p + 9, "20001"},
};

class NedosazitelnaHodnota : public Ukladani, public ::testing::WithParamInterface<Hodnota> {};

// A file a game cannot have written is refused whole, as a damaged slot: nothing changes and
// the player stays in the main menu with the game in memory.
TEST_P(NedosazitelnaHodnota, NahraniSeOdmitne) {
    std::vector<std::string> polozky = polozky_znama();
    ASSERT_EQ(soubor_hry(polozky), predloha("save_znama.dat"));
    polozky[static_cast<std::size_t>(GetParam().pole)] = GetParam().hodnota;
    const std::string poskozeny = soubor_hry(polozky);
    vytvor("save3.dat", poskozeny);
    std::strcpy(hra.jmeno, "Puvodni");
    std::strcpy(hra.mesto, "Honkong");
    std::strcpy(hra.mesto1, "Honkong");
    init_pocty_vseho(hra);
    hra.obtiznost = 1;
    nastav_koeficienty(hra, 1);
    const std::string pred = herni_stav(hra, tok);

    stiskni('3');
    stiskni(klavesa::enter);
    EXPECT_FALSE(obrazovka(load_game));
    EXPECT_EQ(radek(24),
              hlaseni("Pozice je prázdná nebo poškozená. Pro pokračování stiskni klávesu SPACE!"));
    EXPECT_EQ(atribut(1, 24), zprava_barvy);
    stiskni(klavesa::mezera);
    p.klavesy.push_front(klavesa::enter);
    p.klavesy.push_front('3');
    EXPECT_EQ(obrazovka(load_game), Obrazovka::hlavni_menu);
    EXPECT_EQ(herni_stav(hra, tok), pred);

    Hra h;
    mesta_z_dat(h);
    EXPECT_FALSE(cti_hru(poskozeny, h));
    EXPECT_STREQ(h.jmeno, "");
}

INSTANTIATE_TEST_SUITE_P(Pole, NedosazitelnaHodnota, ::testing::ValuesIn(nedosazitelne),
                         [](const auto &info) { return std::string(info.param.popis); });

// The edges of what a game can reach load, each alone.
TEST(SouborHry, KrajniDosazitelneHodnotySeNahraji) {
    const Hodnota dosazitelne[] = {
        {"jmeno 21 znaku", jmeno_p, "  Jednadvacet znaku!!"},
        {"jmeno Wang Čou", jmeno_p, cp("Wang Čou")},
        {"mesto jinak velkymi", mesto_p, "kALKATA"},
        {"mesto z posledni rady", mesto_p, cp("Kalkata")},
        {"plavby max", plavby_p, max32},
        {"rok 1738", rok_p, "1738"},
        {"rok na konci kalendare", rok_p, "178958708"},
        {"obtiznost 1", obtiznost_p, "1"},
        {"obtiznost 3", obtiznost_p, "3"},
        {"popularita 100", popularita_p, "100"},
        {"popularita po mnoha prodejich", popularita_p, min32},
        {"hotovost min", hotovost_p, min32},
        {"hotovost max", hotovost_p, max32},
        {"konto 0", konto_p, "0"},
        {"dluh max", dluh_p, max32},
        {"prazdne bedny max", zbozi_p + 4, max32},
        {"jedna lod", zbozi_p + 9, "1"},
        {"lodi max", zbozi_p + 9, max32},
    };
    // Per good the lowest and highest price of the draw.
    const i32 meze[10][2] = {{7, 68},   {32, 256}, {125, 750},  {500, 2000},  {3, 33},
                             {15, 135}, {63, 441}, {250, 1250}, {1000, 3000}, {10000, 20000}};
    std::vector<Hodnota> radky(std::begin(dosazitelne), std::end(dosazitelne));
    for (int k = 0; k < 10; ++k)
        for (int m = 0; m < 2; ++m)
            radky.push_back({"cena na mezi losu", cena_p + k, std::to_string(meze[k][m])});
    for (const Hodnota &r : radky) {
        SCOPED_TRACE(std::string(r.popis) + " " + std::to_string(r.pole) + "=" + r.hodnota);
        std::vector<std::string> p = polozky_znama();
        p[static_cast<std::size_t>(r.pole)] = r.hodnota;
        Hra h;
        mesta_z_dat(h);
        ASSERT_TRUE(cti_hru(soubor_hry(p), h));
        if (r.pole == jmeno_p) {
            EXPECT_EQ(std::string(h.jmeno), r.hodnota);
        } else if (r.pole == mesto_p) {
            EXPECT_EQ(std::string(h.mesto), r.hodnota);
        } else if (r.pole >= cena_p) {
            EXPECT_EQ(std::to_string(h.bedny_mesto[r.pole - cena_p][1]), r.hodnota);
        } else if (r.pole >= hotovost_p) {
            EXPECT_EQ(std::to_string(h.stav[static_cast<std::size_t>(r.pole - hotovost_p)]),
                      r.hodnota);
        }
        // Only a price outside the draw refuses: one step beyond each edge.
        if (r.pole >= cena_p) {
            i32 v = std::stoi(r.hodnota), k = r.pole - cena_p;
            p[static_cast<std::size_t>(r.pole)] = std::to_string(v == meze[k][0] ? v - 1 : v + 1);
            EXPECT_FALSE(cti_hru(soubor_hry(p), h));
        }
    }
}

// Honkong, where every game starts, loads even when the town list lacks it or is missing.
TEST(SouborHry, HonkongBezSeznamuMest) {
    std::vector<std::string> p = polozky_znama();
    p[mesto_p] = "Honkong";
    Hra h;
    ASSERT_TRUE(cti_hru(soubor_hry(p), h));
    EXPECT_STREQ(h.mesto, "Honkong");
    p[mesto_p] = "Kalkata";
    EXPECT_FALSE(cti_hru(soubor_hry(p), h)) << "no list, no other town";
}

// Nothing a reader is given makes it leave its fields or their terminating zero.
TEST(Ctecky, LibovolnyVstupZustaneVMezich) {
    std::vector<std::string> vstupy = {predloha("save_znama.dat"), predloha("saves_crlf.dat"),
                                       predloha("tabulka_zobrazeni_crlf.dat")};
    std::string smes;
    for (int k = 0; k < 600; ++k)
        smes += static_cast<char>((k * 37 + k / 7) % 256);
    vstupy.push_back(smes);
    vstupy.push_back(std::string(300, 'x') + "\n" + std::string(300, '9'));
    for (const std::string &v : vstupy)
        for (std::size_t n = 0; n <= v.size(); ++n) {
            std::string_view kus = std::string_view(v).substr(0, n);
            Hra h;
            cti_hru(kus, h);
            ASSERT_LT(strnlen(h.jmeno, sizeof h.jmeno), sizeof h.jmeno);
            ASSERT_LT(strnlen(h.mesto, sizeof h.mesto), sizeof h.mesto);
            char texty[5][26]{};
            cti_seznam(kus, texty);
            std::array<Tabulka, 5> z{};
            cti_tabulku(kus, z);
            for (int s = 0; s < 5; ++s) {
                ASSERT_LT(strnlen(texty[s], 26), 26u);
                ASSERT_LT(strnlen(z[s].jmeno, 21), 21u);
            }
        }
}

// Files that cannot be written are reported as such, and the old ones stay whole. Tests run
// as root, where permissions block nothing, so the writes are made to fail by a file size
// limit: the same as a full disk.
class PlnyDisk {
  public:
    PlnyDisk() {
        signal_pred = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        getrlimit(RLIMIT_FSIZE, &puvodni);
        rlimit r = puvodni;
        r.rlim_cur = 4;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~PlnyDisk() {
        setrlimit(RLIMIT_FSIZE, &puvodni);
        std::signal(SIGXFSZ, signal_pred);
    }

  private:
    rlimit puvodni{};
    void (*signal_pred)(int) = SIG_DFL;
};

TEST_F(Ukladani, NezapsanaHraSeHlasiAStareSouboryZustanou) {
    vytvor("saves.dat", "Stara\n\n\n\n\n\n\n\n\n\n");
    vytvor("time.dat", "08:00:00\n\n\n\n\n\n\n\n\n\n");
    vytvor("save2.dat", predloha("save_znama.dat"));
    tok.rozehrana = true;
    std::strcpy(hra.mesto1, "Batavia");
    auto uloz_na_plny_disk = [this](char pozice, bool potvrdit) {
        p.klavesy.clear();
        kon = Konzole{};
        stiskni(pozice);
        stiskni(klavesa::enter);
        pis("Nova");
        stiskni(klavesa::enter);
        if (potvrdit)
            stiskni(klavesa::mezera);
        PlnyDisk disk;
        return obrazovka(save_game);
    };
    EXPECT_EQ(uloz_na_plny_disk('1', true), Obrazovka::hlavni_menu); // a slot never saved
    EXPECT_FALSE(uloz_na_plny_disk('2', false));                     // over an old game
    EXPECT_EQ(radek(24),
              hlaseni("Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"));
    EXPECT_EQ(atribut(1, 24), zprava_barvy);
    // The game file is written first; the lists are not tried once it failed.
    EXPECT_TRUE(na_obrazovce("Soubor save2.dat nešel uzavřít!"));
    EXPECT_FALSE(na_obrazovce("Soubor saves.dat"));
    EXPECT_FALSE(na_obrazovce("Soubor time.dat"));
    EXPECT_EQ(soubor("saves.dat"), "Stara\n\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(soubor("time.dat"), "08:00:00\n\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(soubor("save2.dat"), predloha("save_znama.dat"));
    EXPECT_EQ(adresar(), (std::set<std::string>{"saves.dat", "time.dat", "save2.dat"}));

    // Only the game file fails, on a non-empty directory in its place that the rename
    // cannot replace: the save still counts as failed.
    fs::create_directory("save3.dat");
    vytvor("save3.dat/x", "x");
    neulozi('3', "Nova");
    EXPECT_TRUE(na_obrazovce("Soubor save3.dat nešel uzavřít!"));
    EXPECT_FALSE(na_obrazovce("Soubor saves.dat"));
    EXPECT_EQ(soubor("save3.dat/x"), "x");
}

// Without any list yet the failed slot's name lives only in memory: it must not show up in
// the slot list, where loading it would only say the slot is empty.
TEST_F(Ukladani, NeulozenaPoziceNezustaneVSeznamu) {
    tok.rozehrana = true;
    std::strcpy(hra.mesto1, "Batavia");
    stiskni('1');
    stiskni(klavesa::enter);
    pis("Nova");
    stiskni(klavesa::enter);
    {
        PlnyDisk disk;
        EXPECT_FALSE(obrazovka(save_game));
    }
    EXPECT_TRUE(na_obrazovce("Hru se nepodařilo uložit."));
    p.klavesy.clear();
    kon = Konzole{};
    stiskni('2'); // an empty slot: the list stays on the screen with the message
    stiskni(klavesa::enter);
    obrazovka(load_game);
    EXPECT_EQ(kon.usek(3, 11, 6), "1)    ");
    EXPECT_FALSE(na_obrazovce("Nova"));
}

TEST_F(Ukladani, ZapisPresDocasnySoubor) {
    EXPECT_EQ(zapis_atomicky("a.dat", "jedna"), Zapis::ok);
    EXPECT_EQ(zapis_atomicky("a.dat", "dva"), Zapis::ok);
    EXPECT_EQ(soubor("a.dat"), "dva");
    mode_t maska = umask(0);
    umask(maska);
    EXPECT_EQ(fs::status("a.dat").permissions(), static_cast<fs::perms>(0666 & ~maska));

    // A non-empty directory in the file's place: the rename fails, the directory stays.
    fs::create_directory("save1.dat");
    vytvor("save1.dat/uvnitr", "x");
    EXPECT_EQ(zapis_atomicky("save1.dat", "hra"), Zapis::nezapsan);
    EXPECT_EQ(soubor("save1.dat/uvnitr"), "x");

    // A directory that is gone: the temporary file cannot even be made.
    fs::create_directory("pryc");
    fs::current_path("pryc");
    fs::remove(docasny / "pryc");
    EXPECT_EQ(zapis_atomicky("b.dat", "x"), Zapis::neotevren);
    fs::current_path(docasny);
    EXPECT_EQ(adresar(), (std::set<std::string>{"a.dat", "save1.dat"}));
}

// Names read from a file: a control byte in any of them makes the whole file damaged, as the
// text fields refuse such keys.
TEST(Nazvy, RidiciZnakPoskodiSeznamPozic) {
    struct Pripad {
        const char *popis;
        std::string obsah;
        bool precteno;
        std::array<const char *, 5> po;
    } pripady[] = {
        {"ridici znak", "A\n\nB\x01\n\nC\n\n", false, {"s", "s", "s", "s", "s"}},
        {"tabulator", "\tA\n\n", false, {"s", "s", "s", "s", "s"}},
        {"escape v pate", "a\n\nb\n\nc\n\nd\n\n\x1b[H\n\n", false, {"s", "s", "s", "s", "s"}},
        {"cr uprostred", "A\rB\n\n", false, {"s", "s", "s", "s", "s"}},
        {"del", "A\x7f\n\n", false, {"s", "s", "s", "s", "s"}},
        {"nula", std::string("A\0B\n\n", 5), false, {"s", "s", "s", "s", "s"}},
        {"cr lf", "A\r\n\r\nB\r\n\r\n", true, {"A", "B", "s", "s", "s"}},
        {"cp852", cp("Ranní obchod\n\n"), true, {"Ranní obchod", "s", "s", "s", "s"}},
        {"za patou", "a\n\nb\n\nc\n\nd\n\ne\n\n\x01\n", true, {"a", "b", "c", "d", "e"}},
    };
    for (const auto &pr : pripady) {
        SCOPED_TRACE(pr.popis);
        char texty[5][26];
        for (auto &t : texty)
            std::strcpy(t, "s");
        EXPECT_EQ(cti_seznam(pr.obsah, texty), pr.precteno);
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(cp852::do_utf8(texty[s]), pr.po[static_cast<std::size_t>(s)]) << s + 1;
    }
}

TEST(Nazvy, RidiciZnakPoskodiTabulku) {
    std::array<Tabulka, 5> z{};
    z[0] = {"stary", 9, 1};
    const auto puvodni = z;
    for (std::string obsah :
         {std::string("A\n50 1 \nB\x01\n40 1 \n"), std::string("\x1b[2J\n50 1 \n"),
          std::string("A\tB\n50 1 \n"), std::string("A\x7f\n50 1 \n")}) {
        EXPECT_FALSE(cti_tabulku(obsah, z)) << obsah;
        for (int r = 0; r < 5; ++r) {
            EXPECT_STREQ(z[r].jmeno, puvodni[r].jmeno);
            EXPECT_EQ(z[r].prachy, puvodni[r].prachy);
        }
    }
    // A control byte in the dropped rest of a line is no part of a name.
    EXPECT_TRUE(cti_tabulku("A\n50 1 \x01\n", z));
    EXPECT_STREQ(z[0].jmeno, "A");
    EXPECT_EQ(z[0].prachy, 50);
}

// A damaged slot list gives its message and no names; the save writes it anew.
TEST_F(Ukladani, PoskozenySeznamPozicSeHlasiANeprepise) {
    const std::string jmena = "Dobra\n\n\x1b[2J\n\n", casy = "10:00:00\n\n";
    vytvor("saves.dat", jmena);
    vytvor("time.dat", casy);
    znama_hra(hra, tok);
    p.cas = {11, 0, 0};
    stiskni('2');
    stiskni(klavesa::enter);
    EXPECT_FALSE(obrazovka(save_game));
    EXPECT_TRUE(na_obrazovce("Soubor saves.dat je poškozený!"));
    EXPECT_FALSE(na_obrazovce("Soubor time.dat je"));
    EXPECT_EQ(okno(5), rada({{1, "1)"}, {38, "10:00:00"}}));
    EXPECT_EQ(okno(6), rada({{1, "2)"}}));

    // Like an unreadable list, a damaged one is not written over: the slot names it may
    // still hold for the player are not lost, and the save says it failed.
    neulozi('2', "Nova");
    EXPECT_EQ(soubor("saves.dat"), jmena);
    EXPECT_EQ(soubor("time.dat"), casy);
    EXPECT_FALSE(soubor("save2.dat"));
}

// A damaged hall of fame is reported and left as it is: the game is not entered over it.
TEST_F(Ukladani, PoskozenaTabulkaSeHlasiANeprepise) {
    const std::string poskozena = "A\n50 1 \nB\x07\n40 1 \n";
    vytvor("tabulka.dat", poskozena);
    std::strcpy(hra.jmeno, "N");
    hra.hotovost() = 1000;
    hra.obtiznost = 1;
    ASSERT_TRUE(dobehni(zapis_do_tabulky));
    EXPECT_TRUE(na_obrazovce("Soubor tabulka.dat je poškozený!"));
    EXPECT_EQ(radek(24), hlaseni("Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!"));
    stiskni(klavesa::mezera);
    bool zapsan = true;
    ASSERT_TRUE(dobehni([&] { zapsan = zapis_do_tabulky(r); }));
    EXPECT_FALSE(zapsan);
    EXPECT_EQ(soubor("tabulka.dat"), poskozena);
    EXPECT_EQ(p.klavesy.size(), 1u);

    kon = Konzole{};
    std::strcpy(hra.jmeno1[0], "Stary");
    hra.majetek1[0] = 77;
    dobehni(cist_tabulka);
    EXPECT_TRUE(na_obrazovce("Soubor tabulka.dat je poškozený!"));
    EXPECT_EQ(okno(5), rada({{1, "1) Stary"}, {36, "77"}})); // the rows as they were
    EXPECT_EQ(okno(6), rada({{1, "2)"}, {36, "0"}}));
}

// The longest name and town a load takes stay inside the status panel (columns 51..78).
TEST_F(Ukladani, NejdelsiJmenoAMestoVPanelu) {
    std::memset(hra.nazvy_mest, 0, sizeof hra.nazvy_mest);
    ASSERT_EQ(nacti_mesta("Honkong Devatenactznakmesto", hra.nazvy_mest), 2);
    std::vector<std::string> polozky = polozky_znama();
    polozky[jmeno_p] = "Jednadvacet znaku!!!!";
    polozky[mesto_p] = "Devatenactznakmesto";
    vytvor("save1.dat", soubor_hry(polozky));
    stiskni('1');
    stiskni(klavesa::enter);
    stiskni(klavesa::mezera);
    ASSERT_EQ(obrazovka(load_game), (Prechod{Obrazovka::game, Prichod::po_nahrani}));
    tisk_aktualni_stav(r);
    EXPECT_EQ(usek(51, 21, 28), "Jméno:Jednadvacet znaku!!!! ");
    EXPECT_EQ(usek(51, 11, 28), std::string(9, ' ') + "Devatenactznakmesto");
    EXPECT_EQ(usek(79, 11, 2) + usek(79, 21, 2), "    ") << "nothing past the panel";
}

// Hall of fame.

struct Zaznam {
    const char *jmeno;
    i32 prachy, obtiznost;
};

// tabulka.dat holding these entries, best first.
std::string tabulka_souboru(const std::vector<Zaznam> &z) {
    std::string s;
    for (const auto &e : z)
        s += std::string(e.jmeno) + "\n" + std::to_string(e.prachy) + " " +
             std::to_string(e.obtiznost) + " \n";
    return s;
}

const std::vector<Zaznam> sestupne = {
    {"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}, {"E", 10, 1}};
const std::vector<Zaznam> tricet = {
    {"A", 30, 1}, {"B", 30, 1}, {"C", 30, 1}, {"D", 20, 1}, {"E", 10, 1}};
const std::vector<Zaznam> zaporna = {
    {"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}, {"E", -2000, 1}};
const Zaznam prazdny{"", 0, 0};
const i32 max = 2147483647;

struct PripadTabulky {
    const char *popis;
    std::optional<std::vector<Zaznam>> pred;
    i32 hotovost, konto, dluh;
    const char *jmeno;
    std::optional<std::vector<Zaznam>> po; // nullopt: the file is not written
};
void PrintTo(const PripadTabulky &c, std::ostream *os) {
    *os << c.popis;
}
const PripadTabulky pripady_tabulky[] = {
    {"rovno pate", sestupne, 10, 0, 0, "N", std::nullopt},
    {"o dolar vic", sestupne, 5, 7, 1, "N",
     std::vector<Zaznam>{{"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}, {"N", 11, 3}}},
    {"nova 30", sestupne, 30, 0, 0, "N",
     std::vector<Zaznam>{{"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"N", 30, 3}, {"D", 20, 1}}},
    {"nova 40", sestupne, 40, 0, 0, "N",
     std::vector<Zaznam>{{"A", 50, 1}, {"N", 40, 3}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}}},
    {"nova 50", sestupne, 50, 0, 0, "N",
     std::vector<Zaznam>{{"N", 50, 3}, {"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}}},
    {"nova 20", sestupne, 20, 0, 0, "N",
     std::vector<Zaznam>{{"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}, {"N", 20, 3}}},
    {"tri tricitky", tricet, 30, 0, 0, "N",
     std::vector<Zaznam>{{"N", 30, 3}, {"A", 30, 1}, {"C", 30, 1}, {"B", 30, 1}, {"D", 20, 1}}},
    {"zaporna vstoupi nad horsi", zaporna, 1000, 3000, 5000, "N",
     std::vector<Zaznam>{{"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}, {"N", -1000, 3}}},
    {"zaporna bez souboru", std::nullopt, 1000, 3000, 5000, "N", std::nullopt},
    {"bez souboru", std::nullopt, 1, 0, 0, "N",
     std::vector<Zaznam>{{"N", 1, 3}, prazdny, prazdny, prazdny, prazdny}},
    {"soucet za 32 bity", std::nullopt, max, max, 0, "N",
     std::vector<Zaznam>{{"N", max, 3}, prazdny, prazdny, prazdny, prazdny}},
    {"jmeno 21 znaku", sestupne, 60, 0, 0, "Jednadvacet znaku!!!!",
     std::vector<Zaznam>{
         {"Jednadvacet znaku!!!", 60, 3}, {"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}}},
    {"jmeno 20 znaku", std::nullopt, 5, 0, 0, "Dvacet znaku jmeno X",
     std::vector<Zaznam>{{"Dvacet znaku jmeno X", 5, 3}, prazdny, prazdny, prazdny, prazdny}},
};

class VstupDoTabulky : public Ukladani, public ::testing::WithParamInterface<PripadTabulky> {};

TEST_P(VstupDoTabulky, Zapis) {
    const PripadTabulky &pr = GetParam();
    SCOPED_TRACE(pr.popis);
    if (pr.pred)
        vytvor("tabulka.dat", tabulka_souboru(*pr.pred));
    hra.stav = {pr.hotovost, pr.konto, pr.dluh, 10, 20, 30, 40, 0, 50, 60, 70, 80, 2};
    std::strcpy(hra.jmeno, pr.jmeno);
    hra.obtiznost = 3;
    stiskni(klavesa::mezera);
    bool zapsan = false;
    ASSERT_TRUE(dobehni([&] { zapsan = zapis_do_tabulky(r); }));
    EXPECT_EQ(p.klavesy.size(), 1u);
    EXPECT_EQ(zapsan, pr.po.has_value());
    auto ocekavany = pr.po     ? std::optional(tabulka_souboru(*pr.po))
                     : pr.pred ? std::optional(tabulka_souboru(*pr.pred))
                               : std::nullopt;
    EXPECT_EQ(soubor("tabulka.dat"), ocekavany);
}

INSTANTIATE_TEST_SUITE_P(Ukladani, VstupDoTabulky, ::testing::ValuesIn(pripady_tabulky),
                         jmeno_radku<PripadTabulky>);

TEST_F(Ukladani, ZapsanaTabulkaPoBajtech) {
    vytvor("tabulka.dat", predloha("tabulka_zobrazeni.dat"));
    std::strcpy(hra.jmeno, "Wang Čou"_k);
    hra.hotovost() = 70000;
    hra.obtiznost = 1;
    dobehni(zapis_do_tabulky);
    const std::string zapsano = soubor("tabulka.dat").value_or("");
    EXPECT_EQ(zapsano, predloha("tabulka_po_zapisu.dat"));
    EXPECT_EQ(std::count(zapsano.begin(), zapsano.end(), '\n'), 10);
    EXPECT_EQ(zapsano.back(), '\n');
    EXPECT_EQ(radek(24),
              hlaseni("Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"));
    EXPECT_EQ(atribut(1, 24), zprava_barvy);

    hra.hotovost() = 0; // equal to the new fifth place
    kon = Konzole{};
    dobehni(zapis_do_tabulky);
    EXPECT_EQ(radek(24),
              hlaseni("Hra Vorak se s tebou loučí, nezapíšeš se však do tabulky. Stiskni SPACE!"));
    EXPECT_EQ(soubor("tabulka.dat"), predloha("tabulka_po_zapisu.dat"));
}

TEST_F(Ukladani, NezapsanaTabulkaSeHlasi) {
    const std::string stara =
        tabulka_souboru({{"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}, {"E", 10, 1}});
    vytvor("tabulka.dat", stara);
    std::strcpy(hra.jmeno, "N");
    hra.hotovost() = 100;
    {
        PlnyDisk disk;
        dobehni(zapis_do_tabulky);
    }
    EXPECT_EQ(radek(24), hlaseni("Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!"));
    EXPECT_EQ(atribut(1, 24), zprava_barvy);
    EXPECT_TRUE(na_obrazovce("Soubor tabulka.dat nešel uzavřít!"));
    EXPECT_EQ(soubor("tabulka.dat"), stara);
    EXPECT_EQ(adresar(), (std::set<std::string>{"tabulka.dat"}));

    stiskni(klavesa::mezera);
    bool zapsan = true;
    {
        PlnyDisk disk;
        dobehni([&] { zapsan = zapis_do_tabulky(r); });
    }
    EXPECT_FALSE(zapsan); // the main menu does not show a table the entry is not in
}

class ZobrazenaTabulka : public Ukladani, public ::testing::WithParamInterface<const char *> {};

TEST_P(ZobrazenaTabulka, ZeSouboru) {
    const char *predl = GetParam();
    SCOPED_TRACE(predl);
    vytvor("tabulka.dat", predloha(predl));
    dobehni(cist_tabulka);
    EXPECT_EQ(okno(1), "SIN SLAVY->5 NEJLEPSICH OBCHODNIKU VSECH DOB!");
    EXPECT_EQ(okno(3), rada({{1, "Jméno a pořadí         Obtížnost   Majetek"}}));
    EXPECT_EQ(okno(5), rada({{1, "1) Kupec Li Wong Fu Sin"}, {24, "Velka"}, {36, "2147483647"}}));
    EXPECT_EQ(okno(6), rada({{1, "2) Jan Novák"}, {24, "Stredni"}, {36, "123456"}}));
    EXPECT_EQ(okno(7), rada({{1, "3) Ota"}, {24, "Mala"}, {36, "5000"}}));
    EXPECT_EQ(okno(8), rada({{1, "4)"}, {36, "0"}}));
    EXPECT_EQ(okno(9), rada({{1, "5) X"}, {36, "-5"}})); // no word for difficulty 7
    EXPECT_EQ(atribut(3, 11), text_barvy);
    EXPECT_EQ(atribut(47, 11), text_barvy);
    EXPECT_EQ(radek(24), hlaseni("Pro pokračování stiskni klávesu SPACE!"));
}

INSTANTIATE_TEST_SUITE_P(
    Ukladani, ZobrazenaTabulka,
    ::testing::Values("tabulka_zobrazeni.dat", "tabulka_zobrazeni_crlf.dat"), [](const auto &info) {
        return std::string(info.param).substr(0, std::string(info.param).find('.'));
    });

// Another game holds the lock past the moment the waiting message shows: the table is still
// drawn in the main window, and nothing outside it above the bottom lines changes (the frames
// stay for the rest of the run).
TEST_F(Ukladani, TabulkaPoCekaniNaZamekZustaneVOkne) {
    r.ramecek(78, 3, 2, 1, "TEXTOVÁ HRA VORAK"_k, 2, 1, 1);
    r.ramecek(30, 19, 50, 5, "Aktualni stav:", 2, 0, 0);
    r.ramecek(47, 19, 2, 5, "Hlavni okno:", 2, 0, 0);
    const Konzole pred = kon;
    vytvor("tabulka.dat", predloha("tabulka_zobrazeni.dat"));
    const int fd = open(Zamek::soubor, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0); // another open file: the game's own flock must wait
    const int cekani = cekani_na_zamek_ms;
    cekani_na_zamek_ms = ukaz_cekani_po_ms + 300;
    dobehni(cist_tabulka);
    cekani_na_zamek_ms = cekani;
    close(fd);
    EXPECT_EQ(okno(1), "SIN SLAVY->5 NEJLEPSICH OBCHODNIKU VSECH DOB!");
    EXPECT_EQ(okno(3), rada({{1, "Jméno a pořadí         Obtížnost   Majetek"}}));
    EXPECT_EQ(okno(5), rada({{1, "1) Kupec Li Wong Fu Sin"}, {24, "Velka"}, {36, "2147483647"}}));
    EXPECT_EQ(okno(9), rada({{1, "5) X"}, {36, "-5"}}));
    EXPECT_EQ(radek(24), hlaseni("Pro pokračování stiskni klávesu SPACE!"));
    for (int y = 1; y <= Konzole::vyska; ++y)
        for (int x = 1; x <= Konzole::sirka; ++x)
            if (y < 24 && !(x >= 3 && x <= 47 && y >= 7 && y <= 22)) {
                ASSERT_EQ(kon.bunka(x, y), pred.bunka(x, y)) << "column " << x << ", row " << y;
            }
}

// Without a file: its message, and the rows as they are in memory.
TEST_F(Ukladani, ZobrazenaTabulkaBezSouboru) {
    dobehni(cist_tabulka);
    EXPECT_FALSE(na_obrazovce("nešel")) << "no table yet is an empty one";
    EXPECT_EQ(okno(5), rada({{1, "1)"}, {36, "0"}}));
    EXPECT_EQ(okno(9), rada({{1, "5)"}, {36, "0"}}));
}

TEST(SouborTabulky, JmenoADlouheRadky) {
    std::array<Tabulka, 5> z{};
    z[4] = {"stary", 9, 9};
    cti_tabulku("Dvacet znaku jmeno X\n77 2 \nJmeno delsi nez dvacet znaku\n5 1 \n", z);
    EXPECT_STREQ(z[0].jmeno, "Dvacet znaku jmeno X");
    EXPECT_EQ(z[0].prachy, 77);
    EXPECT_EQ(z[0].obtiznost, 2);
    // A longer name is cut at 20; the rest of its line is no number and is dropped.
    EXPECT_STREQ(z[1].jmeno, "Jmeno delsi nez dvac");
    EXPECT_EQ(z[1].prachy, 0);
    EXPECT_STREQ(z[2].jmeno, "5 1 ");
    EXPECT_STREQ(z[4].jmeno, "stary"); // not in the file: kept
    EXPECT_EQ(z[4].prachy, 9);
}

} // namespace
