// The English edition: played by random keys, every text the game looks up is in the
// catalogue; the main menu and Yes/No take the English words' keys and no extended key.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "mesta.h"
#include "nahodna_hra.h"
#include "pomocne.h"
#include "preklad.h"
#include "shell.h"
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
    {{'f'}, Obrazovka::tabulka, Obrazovka::hlavni_menu}, // "Hall of fame": its marked letter
    {{'e'}, Obrazovka::legenda, Obrazovka::hlavni_menu},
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
