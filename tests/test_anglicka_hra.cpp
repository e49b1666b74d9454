// The English edition: played by random keys, every text the game looks up is in the
// catalogue; the main menu and Yes/No take the English words' keys and no extended key.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "finance.h"
#include "mesta.h"
#include "nahodna_hra.h"
#include "okna.h"
#include "plavba.h"
#include "pomocne.h"
#include "preklad.h"
#include "shell.h"
#include "trh.h"
#include "vyber.h"

namespace {

TEST(AnglickaHra, KazdyTextJeVKatalogu) {
    auto adresar =
        std::filesystem::temp_directory_path() / ("vorak-anglicka-" + std::to_string(getpid()));
    std::filesystem::remove_all(adresar);
    std::filesystem::create_directories(adresar);
    auto puvodni = std::filesystem::current_path();
    std::filesystem::current_path(adresar);
    adresar_programu = VORAK_ZDROJE "/data";

    const std::size_t chybelo = chybejici_preklady().size();
    NahodnaPlatforma p(21, 300000);
    VysledekHry v = hraj_nahodne(p, 21, nullptr, "en");

    std::filesystem::current_path(puvodni);
    std::filesystem::remove_all(adresar);
    adresar_programu.clear();

    EXPECT_GT(v.her, 1);
    EXPECT_GT(v.obrazovek, 3000);
    const auto &chybi = chybejici_preklady();
    for (std::size_t i = chybelo; i < chybi.size(); ++i)
        ADD_FAILURE() << "not in the English catalogue: [" << chybi[i].first << "] \""
                      << cp852::do_utf8(chybi[i].second) << "\"";
}

} // namespace

namespace {

// A screen of the English edition on the scripted console; Czech again afterwards.
class Anglicky : public Konzolovy {
  protected:
    void SetUp() override {
        Konzolovy::SetUp();
        r.nastav_jazyk("en");
        adresar_programu = VORAK_ZDROJE "/data";
        r.init_screen(2, 0);
    }
    void TearDown() override {
        adresar_programu.clear();
        r.nastav_jazyk("cs");
        Konzolovy::TearDown();
    }
};

struct PripadKlaves {
    std::vector<int> klavesy;
    Obrazovka anglicky, cesky; // where the main menu leads in each language
};
void PrintTo(const PripadKlaves &c, std::ostream *os) {
    *os << popis_klaves(c.klavesy);
}
// Delete's second code is 'S', PgDn's 'Q', F7's 'A', PgUp's 'I': the Czech game takes them
// as those letters (I is its "Informace"), the English one as no hotkey at all, so the key
// after them decides (Q quits in English and is nothing in Czech; a menu left without a choice
// reads as the main menu).
const PripadKlaves pripady_klaves[] = {
    {sled(klavesa::rozsirena, 'S', 'q'), Obrazovka::konec, Obrazovka::hlavni_menu},
    {sled(klavesa::rozsirena, 'Q', 'n'), Obrazovka::nova_hra, Obrazovka::load_game},
    {sled(klavesa::rozsirena, 'A', 'q'), Obrazovka::konec, Obrazovka::hlavni_menu},
    {sled(klavesa::rozsirena, 'I', 'q'), Obrazovka::konec, Obrazovka::info_o_hre},
    {sled(klavesa::rozsirena, 'J', 'q'), Obrazovka::konec, Obrazovka::jak_hrat_hru},
    {sled(sipka::nahoru, klavesa::enter), Obrazovka::konec, Obrazovka::konec},
    {sled(sipka::dolu, sipka::dolu, klavesa::enter), Obrazovka::load_game, Obrazovka::load_game},
    // A plain H is the hotkey of "How to play"; in Czech, after Right, it is Up.
    {sled(sipka::vpravo, 'H', 'q', 'k'), Obrazovka::jak_hrat_hru, Obrazovka::konec},
    {{'f'}, Obrazovka::tabulka, Obrazovka::hlavni_menu},        // "Hall of fame": its marked letter
    {{'t'}, Obrazovka::legenda, Obrazovka::tabulka},            // "The story" on its first letter
    {sled('e', 'q'), Obrazovka::konec, Obrazovka::hlavni_menu}, // e is no hotkey
    {sled('l'), Obrazovka::load_game, Obrazovka::legenda},
};
class KlavesyMenu : public Anglicky, public ::testing::WithParamInterface<PripadKlaves> {};

} // namespace

TEST_P(KlavesyMenu, RozsirenaKlavesaNeniPismeno) {
    for (const char *j : {"en", "cs"}) {
        r.nastav_jazyk(j);
        stiskni(GetParam().klavesy);
        Prechod o = Obrazovka::hlavni_menu;
        dobehni([&] { o = hlavni_menu(r); });
        EXPECT_EQ(o, !std::strcmp(j, "en") ? GetParam().anglicky : GetParam().cesky) << j;
        p.klavesy.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(AnglickaHra, KlavesyMenu, ::testing::ValuesIn(pripady_klaves),
                         jmeno_radku<PripadKlaves>);

TEST_F(Anglicky, HlavniMenuAnglicky) {
    stiskni('q');
    dobehni([&] { hlavni_menu(r); });
    EXPECT_EQ(okno(5), std::string(17, ' ') + "MAIN MENU:" + std::string(18, ' '));
    EXPECT_EQ(okno(6).substr(8, 28), "New game ...................");
    EXPECT_EQ(okno(13).substr(8, 28), "Hall of fame ...............");
    // The red letter is the marked one: "f" of "fame", not the row's first.
    EXPECT_EQ(atribut(11 + 8, 6 + 13), 2 * 16 + 4) << "the hotkey f in red";
    EXPECT_EQ(atribut(11, 6 + 13), 2 * 16 + 0) << "H is no hotkey of this row";
}

namespace {
struct PripadSouhlasu {
    std::vector<int> klavesy;
    bool ano;
};
void PrintTo(const PripadSouhlasu &c, std::ostream *os) {
    *os << popis_klaves(c.klavesy);
}
const PripadSouhlasu pripady_souhlasu[] = {
    {{'y'}, true},
    {{'N'}, false},
    {{klavesa::enter}, true},
    {sled(sipka::vpravo, klavesa::enter), false},
    {sled('a', 'n'), false},                         // A is Czech, not English
    {sled(klavesa::rozsirena, 'Y', 'n'), false},     // an extended key is no Y
    {sled(sipka::nahoru, 'K', klavesa::enter), true}, // a plain K is no Left
};
class SouhlasAnglicky : public Anglicky, public ::testing::WithParamInterface<PripadSouhlasu> {};
} // namespace

TEST_P(SouhlasAnglicky, YesNo) {
    tok.sipka = 0;
    stiskni(GetParam().klavesy);
    EXPECT_EQ(vyber_ano_ne(r), GetParam().ano);
    EXPECT_EQ(usek(42, 22, 3), "Yes");
    EXPECT_EQ(usek(46, 22, 2), "No");
}

INSTANTIATE_TEST_SUITE_P(AnglickaHra, SouhlasAnglicky, ::testing::ValuesIn(pripady_souhlasu),
                         jmeno_radku<PripadSouhlasu>);

namespace {

// Where a number meets a noun, the English word takes the number's form, and ships are
// counted as ships: the market, its trade dialogue, the month's statement and popularity.
struct PripadSlova {
    const char *popis;
    std::function<void()> priprav; // the state, on the market of the fixture below
    const char *kolik;             // an amount typed and entered, or nullptr
    void (*beh)(Relace &r);
    int y;            // the row of the main window, 0 for the message row
    const char *ceka; // its text, the blanks at its end left out
};
void PrintTo(const PripadSlova &c, std::ostream *os) {
    *os << c.popis;
}

// The cases prepare a copy of the game under test, which then takes it over (priprav()).
Hra pripravovana;
Tok pripraveny_tok;
Hra &hra = pripravovana;
Tok &tok = pripraveny_tok;
auto &st = hra.stav;
void nakup_lodi() {
    hra.prodej = 0, tok.akt_zbozi = lod;
}
void prodej_lodi() {
    hra.prodej = 1, tok.akt_zbozi = lod;
}
void info(Relace &r) {
    init_hlavni_okno(r);
    info_nakup(r);
}
void obchod(Relace &r) {
    init_hlavni_okno(r);
    vlastni_nakup(r);
}
const PripadSlova pripady_slov[] = {
    {"market: cash for no ship", [] { nakup_lodi(), st[0] = 14999; }, nullptr, info, 12,
     "For   14999$ you can buy at most    0 ships."},
    {"market: cash for one ship", [] { nakup_lodi(), st[0] = 15000; }, nullptr, info, 12,
     "For   15000$ you can buy at most    1 ship."},
    {"market: cash for two ships", [] { nakup_lodi(), st[0] = 30000; }, nullptr, info, 12,
     "For   30000$ you can buy at most    2 ships."},
    {"market: the ships in town", [] { nakup_lodi(); }, nullptr, info, 11,
     "Demand is high. Ships in town: 3"},
    {"market: one ship held", [] { prodej_lodi(); }, nullptr, info, 12,
     "You have 1 ship, worth    15000$."},
    {"market: five ships held", [] { prodej_lodi(), st[12] = 5; }, nullptr, info, 12,
     "You have 5 ships, worth    75000$."},
    {"market: one crate of opium", [] { hra.prodej = 0, tok.akt_zbozi = opium, st[0] = 1500; },
     nullptr, info, 12, "For    1500$ you can buy at most    1 crate."},
    {"market: crates of opium", [] { hra.prodej = 1, tok.akt_zbozi = opium, st[6] = 2; }, nullptr,
     info, 12, "You have 2 crates, worth     3000$."},
    {"buying ships: the prompt", [] { nakup_lodi(), st[0] = 15000; }, "1", obchod, 14,
     "How many ships will you buy? [1   ]"},
    {"buying a ship", [] { nakup_lodi(), st[0] = 15000; }, "1", obchod, 15,
     "You will buy 1 ship for 15000$"},
    {"buying no ship", [] { nakup_lodi(); }, "0", obchod, 15, "You will buy 0 ships for 0$"},
    {"the town's only ship", [] { nakup_lodi(), hra.bedny_mesto[lod][0] = 1; }, "2", obchod, 0,
     "The town has only 1 ship, you cannot buy more!"},
    {"the town's ships", [] { nakup_lodi(); }, "4", obchod, 0,
     "The town has only 3 ships, you cannot buy more!"},
    {"selling a ship", [] { prodej_lodi(), st[12] = 2; }, "1", obchod, 15,
     "1 ship for 15000$, after tax 11250$"},
    {"selling ships: the prompt", [] { prodej_lodi(), st[12] = 3; }, "2", obchod, 14,
     "How many ships will you sell? [2   ]"},
    {"selling more ships than held", [] { prodej_lodi(), st[12] = 2; }, "3", obchod, 0,
     "You have only 2 ships, you cannot sell more!"},
    {"room of one ship", [] { hra.prodej = 0, tok.akt_zbozi = kapacita; }, "51", obchod, 0,
     "Each ship holds 100 crates! You have 1 ship = 100 crates in all."},
    {"room of two ships", [] { hra.prodej = 0, tok.akt_zbozi = kapacita, st[12] = 2; }, "151",
     obchod, 0, "Each ship holds 100 crates! You have 2 ships = 200 crates in all."},
    // Difficulty 2: 250$ a ship and 20$ a crate each month.
    {"statement: one ship", [] {}, nullptr, odpocet, 5, "Upkeep of 1 ship: 250$"},
    {"statement: two ships", [] { st[12] = 2; }, nullptr, odpocet, 5, "Upkeep of 2 ships: 500$"},
    {"statement: one crate", [] { st[7] = 1; }, nullptr, odpocet, 6, "Upkeep of 1 crate: 20$"},
    {"statement: crates", [] {}, nullptr, odpocet, 6, "Upkeep of 50 crates: 1000$"},
    {"popularity: one point left", [] { hra.popularita = 99; }, "2", [](Relace &r) { zvyseni_popularity(r); },
     0, "Popularity goes no higher than 100; you can buy 1 point."},
    {"popularity: points left", [] { hra.popularita = 90; }, "11", [](Relace &r) { zvyseni_popularity(r); }, 0,
     "Popularity goes no higher than 100; you can buy 10 points."},
    {"popularity: buying one point", [] { hra.popularita = 90, hra.koef_popularita = 0; }, "1",
     [](Relace &r) { zvyseni_popularity(r); }, 15, "You will buy 1 point for 0$"},
    {"popularity: buying points", [] { hra.popularita = 90, hra.koef_popularita = 0; }, "3",
     [](Relace &r) { zvyseni_popularity(r); }, 15, "You will buy 3 points for 0$"},
};

class AnglickyTrh : public Anglicky {
  protected:
    void SetUp() override {
        Anglicky::SetUp();
        init_pocty_vseho(hra);
        nastav_koeficienty(hra, 2);
        std::strcpy(hra.mesto, "Kanton");
        tok.rozehrana = true;
        const i32 trh[10][2] = {{200, 50},  {100, 200}, {30, 600},  {5, 1500},    {80, 25},
                                {300, 100}, {500, 300}, {700, 900}, {1000, 2500}, {3, 15000}};
        std::memcpy(hra.bedny_mesto, trh, sizeof trh);
    }
};
class SlovaSCislem : public AnglickyTrh, public ::testing::WithParamInterface<PripadSlova> {};

} // namespace

// The English words for a number differ in length: a shorter info line leaves nothing of the
// longer one it replaces.
TEST_F(AnglickyTrh, KratsiRadekInfaPrekryjeDelsi) {
    hra.prodej = 0;
    tok.akt_zbozi = opium;
    hra.hotovost() = 1500 * 10;
    info(r);
    ASSERT_EQ(okno(12), "For   15000$ you can buy at most   10 crates.");
    tok.akt_zbozi = lod;
    info(r);
    EXPECT_EQ(okno(12), "For   15000$ you can buy at most    1 ship.  ");
    EXPECT_EQ(okno(11), "Demand is high. Ships in town: 3             ");
}

TEST_P(SlovaSCislem, TvarPodleCisla) {
    const PripadSlova &c = GetParam();
    pripravovana = hra;
    pripraveny_tok = tok;
    c.priprav();
    hra = pripravovana;
    tok = pripraveny_tok;
    if (c.kolik) {
        pis(c.kolik);
        stiskni(klavesa::enter);
    }
    dobehni(c.beh);
    std::string text = c.y ? okno(c.y) : radek(24);
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, c.ceka);
}

INSTANTIATE_TEST_SUITE_P(AnglickaHra, SlovaSCislem, ::testing::ValuesIn(pripady_slov),
                         jmeno_radku<PripadSlova>);

// The difficulty's label fills its field; a blank still parts it from the word.
TEST_F(AnglickyTrh, PanelObtiznosti) {
    hra.obtiznost = 2;
    hra.popularita = 100;
    tisk_aktualni_stav(r);
    EXPECT_EQ(usek(51, 22, 28), "Difficulty: Medium Pop: 100 ");
}
