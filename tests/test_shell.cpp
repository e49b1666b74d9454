#include <cstring>
#include <ostream>
#include <string>

#include "mesta.h"
#include "napoveda.h"
#include "okna.h"
#include "pomocne.h"
#include "shell.h"
#include "vyber.h"

namespace {
class Shell : public Konzolovy {
  protected:
    void SetUp() override {
        Konzolovy::SetUp();
        adresar_programu = VORAK_ZDROJE "/data";
    }
    void TearDown() override {
        adresar_programu.clear();
        Konzolovy::TearDown();
    }
    // Runs the whole program from its start until the scripted keys run out.
    bool hraj_az_dokud() {
        return dobehni([this] { hraj(r); });
    }
    // Row of the main window that carries the highlight bar (cyan background), or 0.
    int zvyrazneny() const {
        for (int y = 1; y <= 16; ++y)
            for (int x = 3; x <= 47; ++x)
                if (kon.bunka(x, 6 + y).atribut == 3 * 16 + 0)
                    return y;
        return 0;
    }
    std::string panel(int y, int n = 28) const { return usek(51, 6 + y, n); }
    void nova_hra(const std::string &jmeno, int obtiznost_klavesa = 'M') {
        stiskni({'Z', obtiznost_klavesa});
        pis(jmeno);
        stiskni(klavesa::enter);
    }
};
} // namespace

// With no keys queued the run ends at the first wait for input, which leaves the opening screen as
// it was drawn.
TEST_F(Shell, UvodniObrazovka) {
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(usek(33, 2, 17), "TEXTOVÁ HRA VORAK");
    // An attribute is background * 16 + foreground, so 2 * 16 + 1 is blue on green.
    EXPECT_EQ(atribut(33, 2), 2 * 16 + 1);
    EXPECT_EQ(usek(2, 5, 1), "╔");
    EXPECT_EQ(usek(48, 23, 1), "╝");
    EXPECT_EQ(usek(50, 5, 1), "╔");
    EXPECT_EQ(usek(79, 23, 1), "╝");
    EXPECT_EQ(usek(19, 6, 12), "Hlavni okno:");
    // The parts add up to the full row: 16 + 12 + 17 = 45 columns.
    EXPECT_EQ(okno(5), std::string(16, ' ') + "HLAVNI MENU:" + std::string(17, ' '));
    EXPECT_EQ(atribut(20, 11), 2 * 16 + 4);
    EXPECT_EQ(okno(6), std::string(8, ' ') + "Začít novou hru ............" + std::string(9, ' '));
    EXPECT_EQ(okno(14).substr(8, 28), "Konec ......................");
    EXPECT_EQ(zvyrazneny(), 6);
    // The item starts after 8 blanks, so its first letter is in screen column 3 + 8 = 11, and
    // window row 6 is screen row 12.
    EXPECT_EQ(atribut(11, 12), 3 * 16 + 4) << "hotkey red on the cyan bar";
    EXPECT_EQ(atribut(11, 13), 2 * 16 + 4) << "hotkey red on green";
    EXPECT_EQ(panel(2), "Hotovost:" + std::string(19, ' ')) << "the empty panel's labels";
    EXPECT_EQ(usek(69, 25, 11), "[ESC] Konec");
    EXPECT_EQ(usek(54, 25, 5), "TIME:");
}

namespace {
struct PripadPohybu {
    std::vector<int> klavesy;
    int radek; // highlighted row of the main window afterwards
};
// GoogleTest finds this by the argument's namespace, so it must stay beside the struct. A failing
// case then shows its key names instead of raw bytes.
void PrintTo(const PripadPohybu &c, std::ostream *os) {
    *os << popis_klaves(c.klavesy);
}
const PripadPohybu pripady_pohybu[] = {
    {sipka::dolu, 7},
    {sipka::nahoru, 14},                   // up from the first row reaches the last
    {sled(sipka::nahoru, sipka::dolu), 6}, // and down from the last the first
    {{'H'}, 6},                            // a plain H is no arrow
    // After an extended key that did not move, H (Up's second code) moves up.
    {sled(sipka::vpravo, 'H'), 14},
    // The flag is cleared by the move, the second P does nothing.
    {sled(sipka::vpravo, 'P', 'P'), 7},
};
class PohybZvyrazneniAPrechodPresOkraj : public Shell,
                                         public ::testing::WithParamInterface<PripadPohybu> {};
} // namespace

// The bar starts on row 6, so one Down gives 7, and Up wraps to the last item on row 14.
TEST_P(PohybZvyrazneniAPrechodPresOkraj, HlavniMenu) {
    stiskni(GetParam().klavesy);
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(zvyrazneny(), GetParam().radek);
    EXPECT_EQ(kon.okno_l, 1) << "the clock of the wait leaves the whole screen selected";
}

INSTANTIATE_TEST_SUITE_P(Shell, PohybZvyrazneniAPrechodPresOkraj,
                         ::testing::ValuesIn(pripady_pohybu), jmeno_radku<PripadPohybu>);

TEST_F(Shell, SipkaVlevoJeKonec) {
    r.init_screen(2, 0);
    stiskni(sipka::vlevo);
    Prechod o = Obrazovka::hlavni_menu;
    dobehni([&] { o = hlavni_menu(r); });
    EXPECT_EQ(o, Obrazovka::konec);
    stiskni('k');
    dobehni([&] { o = hlavni_menu(r); });
    EXPECT_EQ(o, Obrazovka::konec);
    stiskni(sled(sipka::dolu, sipka::dolu, klavesa::enter)); // Enter on a row is its hotkey
    dobehni([&] { o = hlavni_menu(r); });
    EXPECT_EQ(o, Obrazovka::load_game);
}

TEST_F(Shell, VratitSePredHrou) {
    stiskni('V');
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(radek(24),
              "Jěště jsi nezačal. Radím začít novou hru. Pro pokračování stiskni klávesu SPACE!");
    // The message is exactly 80 characters long, so its colour must reach the last column.
    EXPECT_EQ(atribut(80, 24), 2 * 16 + 15);
    // Z dismisses the message and starts a new game at once; the highlight had stayed.
    SetUp();
    stiskni(sled(sipka::dolu, 'V', 'Z'));
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(radek(24), std::string(80, ' '));
    EXPECT_EQ(okno(5).find("OBTIZNOST HRY:"), 15u);
}

TEST_F(Shell, NovaHraAPanel) {
    nova_hra("Wang", 'V');
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(okno(5).find("CO MUZES PODNIKNOUT:"), 12u);
    EXPECT_EQ(panel(2), "Hotovost:              5000$");
    // The size is in bytes, which equals the columns here because this row is plain ASCII.
    EXPECT_EQ(panel(2).size(), 28u);
    EXPECT_EQ(panel(3), "Konto v bance:            0$");
    EXPECT_EQ(panel(4), "Dluh lichvářovi:          0$");
    EXPECT_EQ(panel(5), "Město:               Honkong");
    EXPECT_EQ(panel(6), "Počet plaveb:              0");
    EXPECT_EQ(panel(7), "Datum:            Leden 1738");
    EXPECT_EQ(panel(9), "Konzervy:    0  Zbraně:    0");
    EXPECT_EQ(panel(13), "Kapacita:   50  Loď:       1");
    EXPECT_EQ(panel(15), "Jméno:Wang" + std::string(18, ' '));
    EXPECT_EQ(panel(16), "Obtížnost: Velka   Pop: 100 ");
    EXPECT_EQ(atribut(78, 8), vychozi_barvy) << "the values go by plain output";
    // V in the difficulty menu picks level 3, while in the main menu the same letter returns to
    // the game.
    EXPECT_EQ(hra.obtiznost, 3);
    EXPECT_EQ(hra.koef_naklady_za_lod, 500);
}

TEST_F(Shell, NavratDoMestaAZpetDoMenu) {
    nova_hra("Li");
    stiskni({'z', 'V'}); // town -> main menu -> back to the game
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(panel(5), "Město:               Honkong");
    EXPECT_EQ(panel(15, 8), "Jméno:Li");
    EXPECT_EQ(okno(5).find("CO MUZES PODNIKNOUT:"), 12u);
    EXPECT_FALSE(tok.popisky_panelu);
    // The main menu no longer clears the panel once the game was left for it.
    SetUp();
    nova_hra("Li");
    stiskni('z');
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(panel(15, 8), "Jméno:Li");
}

TEST_F(Shell, ZpatkyZObtiznostiNechavaHru) {
    nova_hra("Chen", 'S');
    // The meaning of a key depends on the screen: z leaves the town, the first Z opens the
    // difficulty menu, the second goes back from it, and V returns to the unchanged game.
    stiskni({'z', 'Z', 'Z', 'V'});
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(hra.obtiznost, 2);
    EXPECT_STREQ(hra.jmeno, "Chen");
    EXPECT_EQ(okno(5).find("CO MUZES PODNIKNOUT:"), 12u);
    EXPECT_EQ(panel(15, 10), "Jméno:Chen");
    EXPECT_EQ(panel(16, 19), "Obtížnost: Stredni ");
}

TEST_F(Shell, EnterNaRadkuJeJehoKlavesa) {
    stiskni({klavesa::enter,
             klavesa::enter}); // Enter on "Začít novou hru", Enter on "Malá obtížnost hry"
    pis("A");
    stiskni(klavesa::enter);
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(hra.obtiznost, 1);
    EXPECT_EQ(hra.koef_mestska_dan, 1.3);
    EXPECT_EQ(hra.koef_popularita, 1);
    EXPECT_EQ(panel(16, 16), "Obtížnost: Mala ");
}

TEST_F(Shell, JmenoMaMistoMeziZavorkami) {
    stiskni({'Z', 'M', klavesa::enter}); // Enter on the empty field does nothing
    EXPECT_TRUE(hraj_az_dokud());
    // The field is 1 + 21 + 1 = 23 columns wide, brackets included.
    EXPECT_EQ(usek(13, 13, 23), "[" + std::string(21, ' ') + "]");
    EXPECT_EQ(okno(5).find("PROSIM ZADEJTE VASE JMENO:"), 9u);
    SetUp();
    nova_hra("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_TRUE(hraj_az_dokud());
    // U is the 21st letter; the five after it are dropped and Enter still accepts the name.
    EXPECT_STREQ(hra.jmeno, "ABCDEFGHIJKLMNOPQRSTU") << "21 characters fill the field";
}

TEST_F(Shell, MestoPriOdmitnutemProdeji) {
    nova_hra("Wu");
    EXPECT_TRUE(hraj_az_dokud());
    std::strcpy(hra.mesto1, hra.mesto);
    hra.nakup_prodej = 0;
    stiskni(sled('p', sipka::dolu)); // the key that dismisses the message acts on the redrawn menu
    Prechod o = Obrazovka::game;
    dobehni([&] {
        o = game(r, Prichod::beze_zmeny);
        o = game(r, o.jak);
    });
    EXPECT_EQ(o, Obrazovka::game);
    EXPECT_EQ(zvyrazneny(), 7) << "the Down arrow of the wait moved the redrawn menu";
    stiskni('P');
    dobehni([&] { o = game(r, Prichod::beze_zmeny); });
    EXPECT_TRUE(ZacinaNa(radek(24), "Bohužel máš nízkou populari"));
    EXPECT_EQ(o, (Prechod{Obrazovka::game, Prichod::beze_zmeny}));
}

TEST_F(Shell, PanelNechavaOcasKratsihoTextu) {
    r.init_screen(2, 0);
    std::strcpy(hra.jmeno, "Alexandr");
    hra.obtiznost = 2;
    tisk_aktualni_stav(r);
    std::strcpy(hra.jmeno, "Bo");
    hra.obtiznost = 1;
    hra.popularita = 7;
    tisk_aktualni_stav(r);
    EXPECT_EQ(panel(15, 14), "Jméno:Boexandr");
    EXPECT_EQ(panel(16), "Obtížnost: Mala ni Pop: 7   ");
}

namespace {
struct PripadAnoNe {
    std::vector<int> klavesy;
    bool ano;
};
void PrintTo(const PripadAnoNe &c, std::ostream *os) {
    *os << popis_klaves(c.klavesy);
}
// "Ano" is selected at the start, and Left and Right both switch to the other answer, so two Lefts
// come back to it.
const PripadAnoNe pripady_ano_ne[] = {
    {{klavesa::enter}, true},
    {sled(sipka::vpravo, klavesa::enter), false},
    {sled(sipka::vlevo, sipka::vlevo, klavesa::enter), true},
    {{'n'}, false},
    // Up leaves the arrow flag set: K (Left's second code) then switches.
    {sled(sipka::nahoru, 'K', klavesa::enter), false},
    {sled('K', klavesa::enter), true},
    {sled('x', 'a'), true},
};
class AnoNe : public Shell, public ::testing::WithParamInterface<PripadAnoNe> {};
} // namespace

TEST_P(AnoNe, Volba) {
    r.init_screen(2, 0);
    tok.sipka = 0;
    stiskni(GetParam().klavesy);
    EXPECT_EQ(vyber_ano_ne(r), GetParam().ano);
    EXPECT_EQ(usek(42, 22, 3), "Ano");
    EXPECT_EQ(usek(46, 22, 2), "Ne");
}

INSTANTIATE_TEST_SUITE_P(Shell, AnoNe, ::testing::ValuesIn(pripady_ano_ne),
                         jmeno_radku<PripadAnoNe>);

namespace {
struct PripadMenu {
    std::vector<int> klavesy;
    Prechod dalsi = Obrazovka::hlavni_menu;
};
void PrintTo(const PripadMenu &c, std::ostream *os) {
    *os << popis_klaves(c.klavesy);
}
// Both letter cases work, and Up from the first item wraps to the last, which leads to the main
// menu.
const PripadMenu pripady_menu[] = {
    {{'n'}, Obrazovka::nakup},
    {{'N'}, Obrazovka::nakup},
    {sled(sipka::dolu, klavesa::enter), Obrazovka::prodej_zbozi},
    {sled(sipka::nahoru, klavesa::enter), Obrazovka::hlavni_menu},
    {sled(sipka::vlevo, sipka::vpravo, 'b'), Obrazovka::banka}, // Left and Right do nothing here
    {{'J'}, Obrazovka::zvyseni_popularity},
    {{'l'}, Obrazovka::lichvar},
    {{'o'}, Obrazovka::odjezd},
};
class MalaVariantaMenu : public Shell, public ::testing::WithParamInterface<PripadMenu> {};
} // namespace

TEST_P(MalaVariantaMenu, Mesto) {
    nova_hra("Ma");
    EXPECT_TRUE(hraj_az_dokud());
    std::strcpy(hra.mesto1, hra.mesto);
    stiskni(GetParam().klavesy);
    Prechod o = Obrazovka::hlavni_menu;
    dobehni([&] { o = game(r, Prichod::beze_zmeny); });
    EXPECT_EQ(o, GetParam().dalsi);
    EXPECT_STREQ(hra.mesto1, "Honkong") << "the town screen keeps its copy of the name";
}

INSTANTIATE_TEST_SUITE_P(Shell, MalaVariantaMenu, ::testing::ValuesIn(pripady_menu),
                         jmeno_radku<PripadMenu>);

TEST_F(Shell, NapovedaAKlavesaProMenu) {
    stiskni({'L', klavesa::mezera, 'Z'}); // Z leaves the legend's last page and starts a new game
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(okno(5).find("OBTIZNOST HRY:"), 15u);

    SetUp();
    stiskni('J');
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_EQ(okno(1).find("TIPY A TRIKY:"), 15u);
    EXPECT_EQ(okno(3), "Na začátku máš 5000$,je to docela málo peněz,");
    EXPECT_TRUE(ZacinaNa(okno(4), "protože za plavbu jsou dost velké náklady."));
    // Column 47 is the window's last text column, 3 + 45 - 1, and screen row 9 is window row 3.
    EXPECT_EQ(atribut(47, 9), 2 * 16 + 4) << "a 45-character line fills the row";
    EXPECT_TRUE(ZacinaNa(radek(24), "Jakmile si přečteš první část infa, "));

    SetUp();
    stiskni({'J', klavesa::mezera});
    EXPECT_TRUE(hraj_az_dokud());
    EXPECT_TRUE(ZacinaNa(okno(7), "Vám přeje hodně štestí."));
    EXPECT_TRUE(ZacinaNa(radek(24), "Jakmile si prečteš druhou část"));
}

TEST_F(Shell, DruhaStrankaLegendyAInfo) {
    r.init_screen(2, 0);
    stiskni('x');
    dobehni([&] { legenda(r); });
    EXPECT_EQ(okno(3), "Konzervy, Zbraně, Porcelán, Vodka, Hedvábí,  ");
    EXPECT_EQ(radek(24), "Jakmile si přečteš druhou část legendy, zmáčkni klávesu SPACE! " +
                             std::string(17, ' '))
        << "the second prompt covers the first";
    stiskni('q');
    Prechod o = Obrazovka::hlavni_menu;
    dobehni([&] { o = info_o_hre(r); });
    EXPECT_EQ(o, Obrazovka::hlavni_menu);
    EXPECT_EQ(p.klavesy.size(), 1u) << "the key that leaves the page is the main menu's";
    EXPECT_TRUE(ZacinaNa(okno(3), "Program: Textova hra VORAK"));
    EXPECT_EQ(okno(1).find("INFORMACE O HRE:"), 14u);
    // The erase covers this prompt only; the longer legend prompt's tail stays visible.
    EXPECT_EQ(radek(24), std::string(48, ' ') + "klávesu SPACE!" + std::string(18, ' '));
}

// How the town screen is entered, and the town it then shows: the screen that hands over
// says how (Prechod), and the town screen decides the town from that once.
namespace {
struct PripadVstupu {
    const char *odkud; // the screen that hands over
    Prichod jak;
    bool nahrana;          // the game in play was loaded
    i32 hotovost;          // cash on entry
    const char *mesto;     // the town shown by the town screen when it was left
    const char *ocekavane; // the town the panel shows afterwards
};
void PrintTo(const PripadVstupu &c, std::ostream *os) {
    *os << c.odkud;
}
// The town list's row of the last destination chosen is Macao's; the town shown was Kanton.
const PripadVstupu pripady_vstupu[] = {
    {"difficulty menu", Prichod::nova_hra, false, 100, "Kanton", "Honkong"},
    {"difficulty menu after a load", Prichod::nova_hra, false, 100, "Kalkata", "Honkong"},
    {"main menu V", Prichod::beze_zmeny, false, 100, "Kanton", "Kanton"},
    {"main menu V loaded", Prichod::beze_zmeny, true, 100, "Kanton", "Kanton"},
    {"load", Prichod::po_nahrani, true, 100, "Kalkata", "Kalkata"},
    {"load with the starting cash", Prichod::po_nahrani, true, 5000, "Kalkata", "Kalkata"},
    {"market bank loan shark", Prichod::beze_zmeny, false, 100, "Kanton", "Kanton"},
    {"market loaded", Prichod::beze_zmeny, true, 100, "Kanton", "Kanton"},
    {"popularity", Prichod::po_popularite, false, 100, "Kanton", "Kanton"},
    {"popularity loaded", Prichod::po_popularite, true, 100, "Kanton", "Kanton"},
    {"voyage", Prichod::po_plavbe, false, 100, "Kanton", "Macao"},
    {"voyage with the starting cash", Prichod::po_plavbe, false, 5000, "Kanton", "Macao"},
    {"voyage loaded", Prichod::po_plavbe, true, 100, "Kanton", "Macao"},
    // The one quirk: a loaded game that lands with exactly the starting cash keeps its town.
    {"voyage loaded with the starting cash", Prichod::po_plavbe, true, 5000, "Kanton", "Kanton"},
};
class VstupDoMesta : public Shell, public ::testing::WithParamInterface<PripadVstupu> {};
} // namespace

TEST_P(VstupDoMesta, MestoPodlePrichodu) {
    const PripadVstupu &c = GetParam();
    r.init_screen(2, 0);
    mesta_z_dat(hra);
    ASSERT_STREQ(hra.nazvy_mest[2], "Macao");
    hra.pet_mest = {9, 8, 2, 7, 6};
    hra.aktualni_mesto = 2;
    std::strcpy(hra.mesto, c.mesto);
    std::strcpy(hra.mesto1, c.mesto);
    tok.nahrana = c.nahrana;
    if (c.jak == Prichod::nova_hra) {
        pis("Li");
        stiskni(klavesa::enter);
    }
    dobehni([&] {
        hra.hotovost() = c.hotovost; // a new game's reset gives 5000 after the name
        game(r, c.jak);
    });
    EXPECT_STREQ(hra.mesto, c.ocekavane);
    EXPECT_EQ(usek(58, 11, 21), std::string(21 - std::strlen(c.ocekavane), ' ') + c.ocekavane)
        << "the panel's town";
    EXPECT_STREQ(hra.mesto1, c.ocekavane) << "the town screen's copy";
    EXPECT_TRUE(tok.rozehrana);
}

INSTANTIATE_TEST_SUITE_P(Shell, VstupDoMesta, ::testing::ValuesIn(pripady_vstupu),
                         jmeno_radku<PripadVstupu>);
