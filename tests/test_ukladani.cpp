// Save slots and the hall of fame: the screens, the files they write byte for byte, and what
// a load or a failed write leaves behind. Every test runs in its own temporary directory.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "cp852.h"
#include "pomocne.h"
#include "soubory.h"
#include "ukladani.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> soubor(const fs::path &jmeno) {
    std::ifstream f(jmeno, std::ios::binary);
    if (!f)
        return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void vytvor(const fs::path &jmeno, const std::string &obsah) {
    std::ofstream(jmeno, std::ios::binary) << obsah;
}

std::string predloha(const char *jmeno) {
    auto s = soubor(fs::path(VORAK_ZDROJE) / "tests" / "data" / jmeno);
    EXPECT_TRUE(s) << "fixture " << jmeno;
    return s.value_or("");
}

std::set<std::string> adresar() {
    std::set<std::string> jmena;
    for (const auto &e : fs::directory_iterator("."))
        jmena.insert(e.path().filename().string());
    return jmena;
}

// A 45-column row of the main window with UTF-8 texts placed at their columns.
std::string rada(std::initializer_list<std::pair<int, std::string>> kusy) {
    std::string b(45, ' ');
    for (const auto &[x, t] : kusy) {
        std::string c = cp852::z_utf8(t);
        b.replace(static_cast<std::size_t>(x - 1), c.size(), c);
    }
    return cp852::do_utf8(b);
}

std::string cp(const std::string &utf8) {
    return cp852::z_utf8(utf8);
}

// The message line holding a text and blanks after it.
std::string hlaseni(const std::string &utf8) {
    std::string c = cp(utf8);
    c.resize(80, ' ');
    return cp852::do_utf8(c);
}

// The state of the file format; a load writes these fields and nothing else of them.
void znama_hra() {
    std::strcpy(hra.jmeno, "Jan Novák"_k);
    std::strcpy(hra.mesto, "Kalkata");
    std::strcpy(hra.mesto1, "Kalkata");
    hra.pocet_plaveb = 14;
    hra.rok = 1739;
    hra.obtiznost = 2;
    hra.popularita = 87;
    hra.stav = {12345, 2147483647, 250, 10, 0, 5, 0, 35, 0, 0, 0, 0, 1};
    const i32 ceny[10] = {12, 340, 1500, 5200, 4, 180, 45, 2100, 9000, 35000};
    for (int k = 0; k < 10; ++k)
        hra.bedny_mesto[k][1] = ceny[k], hra.bedny_mesto[k][0] = 100 + k;
    hra.poprve = 0;
}

// The fields a load may change, as one comparable text.
std::string herni_stav(const Hra &h) {
    std::ostringstream s;
    s << h.jmeno << '|' << h.mesto << '|' << h.mesto1 << '|' << h.pocet_plaveb << ' ' << h.rok
      << ' ' << h.obtiznost << ' ' << h.popularita << '|';
    for (i32 v : h.stav)
        s << v << ' ';
    for (auto &b : h.bedny_mesto)
        s << b[0] << '/' << b[1] << ' ';
    s << '|' << h.load << h.popik << ' ' << h.koef_naklady_za_lod << ' ' << h.koef_naklady_za_bedny
      << ' ' << h.koef_mestska_dan << ' ' << h.koef_popularita;
    return s.str();
}

class Ukladani : public Konzolovy {
  protected:
    fs::path puvodni, docasny;

    void SetUp() override {
        Konzolovy::SetUp();
        init_screen(2, 0);
        puvodni = fs::current_path();
        char vzor[] = "/tmp/vorak_ukladani.XXXXXX";
        ASSERT_NE(mkdtemp(vzor), nullptr);
        docasny = vzor;
        fs::current_path(docasny);
    }
    void TearDown() override {
        fs::current_path(puvodni);
        std::error_code e;
        fs::remove_all(docasny, e);
        Konzolovy::TearDown();
    }

    // Runs a screen on the queued keys; nullopt when the keys ran out before it returned.
    template <class F> std::optional<Obrazovka> obrazovka(F f) {
        std::optional<Obrazovka> o;
        dobehni([&] { o = f(); });
        return o;
    }
    bool na_obrazovce(const std::string &utf8) const {
        return kon.vypis().find(utf8) != std::string::npos;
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

constexpr int zprava_barvy = 2 * 16 + 15, text_barvy = 2 * 16 + 4;

TEST_F(Ukladani, UlozenaPoziceMaSouboryPoBajtech) {
    znama_hra();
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

TEST_F(Ukladani, SeznamPozicAVolbaCisla) {
    vytvor("saves.dat", cp("Ranní obchod\n\n\n\n\n\n\n\nPětadvacet znaků dlouhé j\n\n"));
    vytvor("time.dat", "10:15:00\n\n\n\n\n\n\n\n23:59:59\n\n");
    hra.poprve = 0;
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
    znama_hra();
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
    hra.poprve = 1;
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
    znama_hra();
    uloz('4', "Kalkata");
    const std::string ulozeno = herni_stav(hra);

    hra = Hra{};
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
    ASSERT_EQ(obrazovka(load_game), Obrazovka::game);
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
    EXPECT_EQ(hra.bedny_mesto[9][1], 35000);
    EXPECT_EQ(hra.bedny_mesto[0][1], 12);
    EXPECT_EQ(hra.pet_mest, (std::array<int, 5>{3, 4, 5, 6, 7}));
    EXPECT_EQ(hra.nakup_prodej, 0);
    EXPECT_EQ(hra.load, 1);
    EXPECT_EQ(hra.popik, 1);
    EXPECT_EQ(hra.koef_naklady_za_lod, 250);
    EXPECT_EQ(hra.koef_naklady_za_bedny, 20);
    EXPECT_DOUBLE_EQ(hra.koef_mestska_dan, 1.4);
    EXPECT_EQ(hra.koef_popularita, 3);

    // Apart from the market's stock, the load gives back what was saved.
    for (int k = 0; k < 10; ++k)
        hra.bedny_mesto[k][0] = 100 + k;
    hra.load = 0, hra.popik = 0;
    hra.koef_naklady_za_lod = hra.koef_naklady_za_bedny = hra.koef_popularita = 0;
    hra.koef_mestska_dan = 0;
    EXPECT_EQ(herni_stav(hra), ulozeno);
}

TEST_F(Ukladani, SouboryScrLfSeCtouStejne) {
    vytvor("saves.dat", predloha("saves_crlf.dat"));
    vytvor("time.dat", predloha("time_crlf.dat"));
    vytvor("save3.dat", predloha("save_znama_crlf.dat"));
    stiskni('3');
    stiskni(klavesa::enter);
    stiskni(klavesa::mezera);
    ASSERT_EQ(obrazovka(load_game), Obrazovka::game);
    EXPECT_EQ(okno(5), rada({{1, "1)"}, {15, "Ranní obchod"}, {38, "10:15:00"}}));
    EXPECT_EQ(okno(7), rada({{1, "3)"}, {15, "  Třetí"}, {38, " 9:05:07"}}));
    EXPECT_STREQ(hra.jmeno, "Jan Novák"_k);
    EXPECT_STREQ(hra.mesto, "Kalkata");
    EXPECT_EQ(hra.stav[12], 1);
    EXPECT_EQ(hra.bedny_mesto[9][1], 35000);
}

TEST(SeznamPozic, ChybejiciPolozkyNechavajiPredchoziText) {
    const std::string dlouhy(30, 'x');
    struct Pripad {
        const char *obsah;
        std::array<const char *, 5> po;
    } pripady[] = {
        {"", {"stare", "stare", "stare", "stare", "stare"}},
        {"A\n\nB\n", {"A", "B", "stare", "stare", "stare"}},
        {"A\nB\nC", {"A", "B", "C", "stare", "stare"}},
        {"\n\n\n\nC\n\n", {"", "", "C", "stare", "stare"}},
        {"  A\r\n\r\n B\r\n\r\n", {"  A", " B", "stare", "stare", "stare"}},
        {"1234567890123456789012345678\n\nD\n\n",
         {"1234567890123456789012345", "D", "stare", "stare", "stare"}},
        {"a\n\nb\n\nc\n\nd\n\ne\n\nnavic\n\n", {"a", "b", "c", "d", "e"}},
    };
    for (const auto &pr : pripady) {
        char texty[5][26];
        for (auto &t : texty)
            std::strcpy(t, "stare");
        cti_seznam(pr.obsah, texty);
        for (int s = 0; s < 5; ++s)
            EXPECT_STREQ(texty[s], pr.po[s]) << "slot " << s + 1 << " of \"" << pr.obsah << '"';
    }
}

TEST_F(Ukladani, DruheUlozeniDoPoziceNahradiPrvni) {
    znama_hra();
    p.cas = {10, 0, 0};
    uloz('1', "Prvni");
    hra.stav[0] = 999;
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

// A load that does not read whole changes nothing and goes back to the main menu.
TEST_F(Ukladani, PrazdnaNeboPoskozenaPoziceNicNemeni) {
    const std::string dobra = predloha("save_znama.dat");
    const std::string mimo_rozsah = [&] {
        std::string s = dobra;
        return s.replace(s.find("12345"), 5, "2147483648");
    }();
    struct Pripad {
        const char *popis;
        std::optional<std::string> obsah;
    } pripady[] = {
        {"chybi", std::nullopt},
        {"prazdna", ""},
        {"kratka", dobra.substr(0, dobra.find('\n', 12) + 1)},
        {"bez posledni mezery", dobra.substr(0, dobra.size() - 1)},
        {"nesmysl", std::string("\x01\xff\n%s %d\n\0\0", 11)},
        {"pismena misto cisla",
         [&] {
             std::string s = dobra;
             return s.replace(s.find("1739"), 4, "rok1");
         }()},
        {"mimo rozsah", mimo_rozsah},
    };
    for (const auto &pr : pripady) {
        SCOPED_TRACE(pr.popis);
        hra = Hra{};
        kon = Konzole{};
        std::strcpy(hra.jmeno, "Puvodni");
        std::strcpy(hra.mesto, "Honkong");
        std::strcpy(hra.mesto1, "Honkong");
        hra.stav[0] = 5000;
        hra.bedny_mesto[3][1] = 77;
        hra.obtiznost = 1;
        nastav_koeficienty(1);
        const std::string pred = herni_stav(hra);
        fs::remove("save3.dat");
        if (pr.obsah)
            vytvor("save3.dat", *pr.obsah);

        p.klavesy.clear();
        stiskni('3');
        stiskni(klavesa::enter);
        EXPECT_FALSE(obrazovka(load_game));
        EXPECT_EQ(
            radek(24),
            hlaseni("Pozice je prázdná nebo poškozená. Pro pokračování stiskni klávesu SPACE!"));
        EXPECT_EQ(atribut(1, 24), zprava_barvy);
        EXPECT_EQ(na_obrazovce("Soubor save3.dat nešel otevřít!"), !pr.obsah);

        stiskni(klavesa::mezera);
        p.klavesy.push_front(klavesa::enter);
        p.klavesy.push_front('3');
        EXPECT_EQ(obrazovka(load_game), Obrazovka::hlavni_menu);
        EXPECT_EQ(herni_stav(hra), pred);
        EXPECT_EQ(p.klavesy.size(), 1u);
    }
}

TEST(SouborHry, KazdyZkracenySouborSeOdmitne) {
    std::string dobra = predloha("save_znama.dat");
    for (std::string s : {dobra, predloha("save_znama_crlf.dat")}) {
        for (std::size_t n = 0; n < s.size(); ++n) {
            Hra h;
            std::strcpy(h.jmeno, "X");
            ASSERT_FALSE(cti_hru(std::string_view(s).substr(0, n), h)) << "cut at " << n;
            ASSERT_STREQ(h.jmeno, "X");
        }
        Hra h;
        ASSERT_TRUE(cti_hru(s, h));
    }
}

TEST(SouborHry, PoleSeOrizneNaSvouVelikost) {
    std::string s = predloha("save_znama.dat");
    s.replace(0, s.find('\n'), "  " + std::string(40, 'J'));
    s.replace(s.find("Kalkata"), 7, std::string(40, 'M'));
    Hra h;
    ASSERT_TRUE(cti_hru(s, h));
    EXPECT_EQ(std::string(h.jmeno), "  " + std::string(22, 'J'));
    EXPECT_EQ(std::string(h.mesto), std::string(24, 'M'));
    EXPECT_EQ(h.pocet_plaveb, 14);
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
    hra.poprve = 0;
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
    p.klavesy.clear();
    kon = Konzole{};
    stiskni('3');
    stiskni(klavesa::enter);
    pis("Nova");
    stiskni(klavesa::enter);
    EXPECT_FALSE(obrazovka(save_game));
    EXPECT_EQ(radek(24),
              hlaseni("Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"));
    EXPECT_TRUE(na_obrazovce("Soubor save3.dat nešel uzavřít!"));
    EXPECT_FALSE(na_obrazovce("Soubor saves.dat"));
    EXPECT_EQ(soubor("save3.dat/x"), "x");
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

TEST_F(Ukladani, VstupDoTabulky) {
    const std::vector<Zaznam> sestupne = {
        {"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}, {"E", 10, 1}};
    const std::vector<Zaznam> tricet = {
        {"A", 30, 1}, {"B", 30, 1}, {"C", 30, 1}, {"D", 20, 1}, {"E", 10, 1}};
    const std::vector<Zaznam> zaporna = {
        {"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}, {"E", -2000, 1}};
    const Zaznam prazdny{"", 0, 0};
    const i32 max = 2147483647;
    struct Pripad {
        const char *popis;
        std::optional<std::vector<Zaznam>> pred;
        i32 hotovost, konto, dluh;
        const char *jmeno;
        std::optional<std::vector<Zaznam>> po; // nullopt: the file is not written
    } pripady[] = {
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
         std::vector<Zaznam>{
             {"A", 50, 1}, {"B", 40, 1}, {"C", 30, 1}, {"D", 20, 1}, {"N", -1000, 3}}},
        {"zaporna bez souboru", std::nullopt, 1000, 3000, 5000, "N", std::nullopt},
        {"bez souboru", std::nullopt, 1, 0, 0, "N",
         std::vector<Zaznam>{{"N", 1, 3}, prazdny, prazdny, prazdny, prazdny}},
        {"soucet za 32 bity", std::nullopt, max, max, 0, "N",
         std::vector<Zaznam>{{"N", max, 3}, prazdny, prazdny, prazdny, prazdny}},
        {"jmeno 21 znaku", sestupne, 60, 0, 0, "Jednadvacet znaku!!!!",
         std::vector<Zaznam>{{"Jednadvacet znaku!!!", 60, 3},
                             {"A", 50, 1},
                             {"B", 40, 1},
                             {"C", 30, 1},
                             {"D", 20, 1}}},
        {"jmeno 20 znaku", std::nullopt, 5, 0, 0, "Dvacet znaku jmeno X",
         std::vector<Zaznam>{{"Dvacet znaku jmeno X", 5, 3}, prazdny, prazdny, prazdny, prazdny}},
    };
    for (const auto &pr : pripady) {
        SCOPED_TRACE(pr.popis);
        hra = Hra{};
        fs::remove("tabulka.dat");
        if (pr.pred)
            vytvor("tabulka.dat", tabulka_souboru(*pr.pred));
        hra.stav = {pr.hotovost, pr.konto, pr.dluh, 10, 20, 30, 40, 0, 50, 60, 70, 80, 2};
        std::strcpy(hra.jmeno, pr.jmeno);
        hra.obtiznost = 3;
        p.klavesy.clear();
        stiskni(klavesa::mezera);
        ASSERT_TRUE(dobehni(zapis_do_tabulky));
        EXPECT_EQ(p.klavesy.size(), 1u);
        EXPECT_EQ(hra.ano, pr.po ? 1 : 0);
        auto ocekavany = pr.po     ? std::optional(tabulka_souboru(*pr.po))
                         : pr.pred ? std::optional(tabulka_souboru(*pr.pred))
                                   : std::nullopt;
        EXPECT_EQ(soubor("tabulka.dat"), ocekavany);
    }
}

TEST_F(Ukladani, ZapsanaTabulkaPoBajtech) {
    vytvor("tabulka.dat", predloha("tabulka_zobrazeni.dat"));
    std::strcpy(hra.jmeno, "Wang Čou"_k);
    hra.stav[0] = 70000;
    hra.obtiznost = 1;
    dobehni(zapis_do_tabulky);
    const std::string zapsano = soubor("tabulka.dat").value_or("");
    EXPECT_EQ(zapsano, predloha("tabulka_po_zapisu.dat"));
    EXPECT_EQ(std::count(zapsano.begin(), zapsano.end(), '\n'), 10);
    EXPECT_EQ(zapsano.back(), '\n');
    EXPECT_EQ(radek(24),
              hlaseni("Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"));
    EXPECT_EQ(atribut(1, 24), zprava_barvy);

    hra.stav[0] = 0; // equal to the new fifth place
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
    hra.stav[0] = 100;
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
    {
        PlnyDisk disk;
        dobehni(zapis_do_tabulky);
    }
    EXPECT_EQ(hra.ano, 0); // the main menu does not show a table the entry is not in
}

TEST_F(Ukladani, ZobrazenaTabulka) {
    for (const char *predl : {"tabulka_zobrazeni.dat", "tabulka_zobrazeni_crlf.dat"}) {
        SCOPED_TRACE(predl);
        hra = Hra{};
        kon = Konzole{};
        vytvor("tabulka.dat", predloha(predl));
        dobehni(cist_tabulka);
        EXPECT_EQ(okno(1), "SIN SLAVY->5 NEJLEPSICH OBCHODNIKU VSECH DOB!");
        EXPECT_EQ(okno(3), rada({{1, "Jméno a pořadí         Obtížnost   Majetek"}}));
        EXPECT_EQ(okno(5),
                  rada({{1, "1) Kupec Li Wong Fu Sin"}, {24, "Velka"}, {36, "2147483647"}}));
        EXPECT_EQ(okno(6), rada({{1, "2) Jan Novák"}, {24, "Stredni"}, {36, "123456"}}));
        EXPECT_EQ(okno(7), rada({{1, "3) Ota"}, {24, "Mala"}, {36, "5000"}}));
        EXPECT_EQ(okno(8), rada({{1, "4)"}, {36, "0"}}));
        EXPECT_EQ(okno(9), rada({{1, "5) X"}, {36, "-5"}})); // no word for difficulty 7
        EXPECT_EQ(atribut(3, 11), text_barvy);
        EXPECT_EQ(atribut(47, 11), text_barvy);
        EXPECT_EQ(radek(24), hlaseni("Pro pokračování stiskni klávesu SPACE!"));
    }
    // Without a file: its message, and the rows as they are in memory.
    hra = Hra{};
    kon = Konzole{};
    fs::remove("tabulka.dat");
    dobehni(cist_tabulka);
    EXPECT_TRUE(na_obrazovce("Soubor tabulka.dat nešel otevřít!"));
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
