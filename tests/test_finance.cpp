/*
 * Plays the bank, the loan shark and the purchase of popularity from queued keys, and compares the
 * money, the next screen and the drawn text with expected values. The tables call the amount
 * checks and the point price directly, with the state filled in first where a check reads it. The
 * screen tests queue keys, run a screen until it returns or waits for a key that is not there, and
 * then read what it left in the state and on the console. Both last from one run to the next
 * within a test, but a dialogue that stopped at its question starts again from the menu or field,
 * so its keys must be queued again.
 */
#include "pomocne.h"

#include <limits>
#include <optional>
#include <ostream>

#include "cp852.h"
#include "finance.h"
#include "shell.h"

namespace {

// The top of the 32-bit range, used where a price or a balance must be held at the limit instead
// of wrapping.
constexpr i32 i32_max = std::numeric_limits<i32>::max();

// The refusal as UTF-8, or nothing when the amount passes.
std::optional<std::string> utf8(const Radek &odmitnuti) {
    // A Radek that tests false means that there is no refusal. Its text is in CP852, so it is
    // converted before it meets the UTF-8 literals of the tables.
    if (!odmitnuti)
        return std::nullopt;
    return cp852::do_utf8(odmitnuti.text);
}

// A UTF-8 text padded with blanks to the 45 columns of the main window.
std::string na_sirku_okna(const std::string &utf8) {
    // The width is counted after conversion to CP852, where a letter such as "ž" is one byte, not
    // the two of UTF-8. "Kolik si chceš uložit peněz? [250    ]" is 38 columns and gets 7 blanks.
    // The text must not be longer than 45 columns, because the subtraction is unsigned.
    return utf8 + std::string(45 - cp852::z_utf8(utf8).size(), ' ');
}

// The expected value of an amount that passes. The tables copy this and the message strings during
// static initialisation, which runs in order of definition, so these constants must stay above the
// tables.
const std::optional<std::string> projde = std::nullopt;

} // namespace

// The common base of the tests here. It adds the game's colours to the console fixture and gives
// readers for the status panel and the message line, so that the tests compare drawn text and not
// only the state.
class Finance : public Konzolovy {
  protected:
    void SetUp() override {
        Konzolovy::SetUp();
        r.logo(2, 0); // the game's screen colours, 2 and 0
    }
    // Runs the screens from `od` until the keys run out; gives every screen entered.
    std::vector<Obrazovka> jed(Obrazovka od) {
        // The loop has no exit of its own; dobehni() ends it when a screen waits and no key is
        // left. The list lives outside the lambda, so the screens pushed up to then are kept. It
        // starts with `od`, so a screen that leads back to itself once and then waits gives two
        // entries.
        std::vector<Obrazovka> cesta{od};
        dobehni([&] {
            for (Prechod o = od;;)
                cesta.push_back((o = spust(r, o)).kam);
        });
        return cesta;
    }
    // The first three values of the status panel, as drawn there.
    std::string hotovost() const { return usek(61, 8, 18); }
    // The panel pieces start at different columns but all end at column 78 (66 + 13 - 1 here),
    // where the "$" stands. The expected strings therefore need their leading blanks.
    std::string konto() const { return usek(66, 9, 13); }
    std::string dluh() const { return usek(68, 10, 11); }
    // The message line without its trailing blanks.
    std::string zprava() const {
        // This local hides the fixture's r. On a blank line find_last_not_of() gives npos, and
        // npos + 1 is 0, so everything is erased and the result is "".
        std::string r = radek(24);
        return r.erase(r.find_last_not_of(' ') + 1);
    }
};

// ---- the checks, by table ----

namespace {

const std::string vic_nez_hotovost = "Nemůžeš si uložit víc peněz než máš na hotovosti!";
const std::string vic_nez_konto = "Nemůžeš si vybrat víc než máš na kontě!";

// One row for odmitnuti_banky(). With prodej 0 the amount is a deposit, measured against the cash;
// with 1 it is a withdrawal, measured against the account.
struct PripadBanky {
    int prodej;
    i32 hotovost, konto, cislo;
    std::optional<std::string> ocekavano;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failing row would be printed as raw bytes.
void PrintTo(const PripadBanky &c, std::ostream *os) {
    *os << "prodej " << c.prodej << ", hotovost " << c.hotovost << ", konto " << c.konto
        << ", castka " << c.cislo;
}
// Both limits are inclusive: 1000 of 1000 in cash passes and 1001 is refused. An amount of 0
// passes whatever the balance.
const PripadBanky pripady_banky[] = {
    {0, 1000, 0, 1000, projde},
    {0, 1000, 0, 1001, vic_nez_hotovost},
    {0, 1000, 0, 0, projde},
    {0, 0, 0, 1, vic_nez_hotovost},
    {1, 0, 700, 700, projde},
    {1, 0, 700, 701, vic_nez_konto},
    {1, 0, 0, 0, projde},
    // Negative cash: 0 still passes, so that the field can be left.
    {0, -50, 0, 0, projde},
    {0, -50, 0, 1, vic_nez_hotovost},
};
class KontrolyBanky : public Finance, public ::testing::WithParamInterface<PripadBanky> {};

} // namespace

TEST_P(KontrolyBanky, Odmitnuti) {
    const PripadBanky &c = GetParam();
    // The check receives only r and the amount, so the mode and both balances must be in the state
    // before the call.
    hra.prodej = c.prodej;
    hra.hotovost() = c.hotovost, hra.konto() = c.konto;
    EXPECT_EQ(utf8(odmitnuti_banky(r, c.cislo)), c.ocekavano)
        << "prodej " << c.prodej << ", hotovost " << c.hotovost << ", konto " << c.konto
        << ", castka " << c.cislo;
}

// TEST_P alone runs nothing; this makes one test of each row, so a new case needs only a new row
// in the table.
INSTANTIATE_TEST_SUITE_P(Finance, KontrolyBanky, ::testing::ValuesIn(pripady_banky),
                         jmeno_radku<PripadBanky>);

namespace {

// Takes the limit as text, so that a row states the expected number itself instead of repeating
// the calculation under test.
std::string limit(const char *kolik) {
    return std::string("Nemůžeš si půjčit víc než petinásobek Tvé hotovosti tzn. maximálně: ") +
           kolik + "$";
}
const std::string zbytecne = "Je zbytečné vracet Lichvářovi víc, zkus to znovu!";

// One row for odmitnuti_lichvare(). With prodej 0 the amount is a loan, limited to five times the
// cash; with 1 it is a repayment, limited to the debt.
struct PripadLichvare {
    int prodej;
    i32 hotovost, dluh, cislo;
    std::optional<std::string> ocekavano;
};
void PrintTo(const PripadLichvare &c, std::ostream *os) {
    *os << "prodej " << c.prodej << ", hotovost " << c.hotovost << ", dluh " << c.dluh
        << ", castka " << c.cislo;
}
// 1000 in cash allows 5 x 1000 = 5000, so 5001 is refused. The loan rows keep the debt at 0,
// because an open debt is turned away in the menu before an amount is asked for; see
// PujckaSplaceniAZnovuPujcka.
const PripadLichvare pripady_lichvare[] = {
    {0, 1000, 0, 5000, projde},
    {0, 1000, 0, 5001, limit("5000")},
    {0, 0, 0, 0, projde},
    {0, 0, 0, 1, limit("0")},
    // Negative cash lends nothing but lets 0 through, and never shows a negative limit.
    {0, -100, 0, 0, projde},
    {0, -100, 0, 1, limit("0")},
    // Five times this cash leaves 32 bits; the limit is still far above any amount.
    {0, 500'000'000, 0, 9'999'999, projde},
    {1, 0, 300, 300, projde},
    {1, 0, 300, 301, zbytecne},
    {1, 0, 0, 1, zbytecne},
    {1, 0, 0, 0, projde},
    // Repaying is not limited by the cash.
    {1, 10, 5000, 3000, projde},
};
class KontrolyLichvare : public Finance, public ::testing::WithParamInterface<PripadLichvare> {};

} // namespace

TEST_P(KontrolyLichvare, Odmitnuti) {
    const PripadLichvare &c = GetParam();
    hra.prodej = c.prodej;
    hra.hotovost() = c.hotovost, hra.dluh() = c.dluh;
    EXPECT_EQ(utf8(odmitnuti_lichvare(r, c.cislo)), c.ocekavano)
        << "prodej " << c.prodej << ", hotovost " << c.hotovost << ", dluh " << c.dluh
        << ", castka " << c.cislo;
}

INSTANTIATE_TEST_SUITE_P(Finance, KontrolyLichvare, ::testing::ValuesIn(pripady_lichvare),
                         jmeno_radku<PripadLichvare>);

namespace {

const std::string maximum = "Máš maximum bodů!!! Nepotřebuješ si žádné kupovat.";
// The number is what is left up to 100: 5 at a popularity of 95.
std::string strop(const char *kolik) {
    return std::string("Popularita je maximálně 100, můžeš si koupit ") + kolik + " bodů.";
}
// The shortfall is points times price less the cash: 9 x 120 - 1000 = 80. Negative cash adds to
// it: 5 + 300 = 305.
std::string chybi(const char *kolik) {
    return std::string("Nemáš dostatek peněz. Chybí Ti ") + kolik + "$.";
}

struct PripadPopularity {
    int popularita;
    i32 hotovost, cena, cislo;
    std::optional<std::string> ocekavano;
};
void PrintTo(const PripadPopularity &c, std::ostream *os) {
    *os << "popularita " << c.popularita << ", hotovost " << c.hotovost << ", cena " << c.cena
        << ", body " << c.cislo;
}
// The rows also fix the order of the checks: 0 points passes even at 100, then comes the full
// popularity, then the ceiling, then the cash. Reaching 100 exactly is allowed, as in the row of
// 50 free points.
const PripadPopularity pripady_popularity[] = {
    {100, 1000, 0, 1, maximum},
    {100, 1000, 0, 999, maximum},
    {100, 0, 50, 0, projde},
    {95, 1000, 10, 5, projde},
    {95, 1000, 10, 6, strop("5")},
    {95, 0, 10, 6, strop("5")}, // the ceiling is checked before the cash
    {50, 1000, 120, 9, chybi("80")},
    {50, 1000, 120, 8, projde},
    {50, 0, 0, 50, projde},   // free points
    {50, -300, 0, 0, projde}, // negative cash: 0 points is the way back
    {50, -300, 5, 1, chybi("305")},
    // 2 x 1.5e9 leaves 32 bits: refused by the cash, shortfall computed in 64 bits.
    {50, 2'000'000'000, 1'500'000'000, 2, chybi("1000000000")},
    {50, 2'000'000'000, 1'500'000'000, 1, projde},
};
class KontrolyPopularity : public Finance,
                           public ::testing::WithParamInterface<PripadPopularity> {};

} // namespace

TEST_P(KontrolyPopularity, Odmitnuti) {
    const PripadPopularity &c = GetParam();
    hra.popularita = c.popularita;
    hra.hotovost() = c.hotovost;
    // The check reads the price from the state, where zvyseni_popularity() puts it during play; no
    // screen runs here, so the row sets it.
    hra.bod_popularita = c.cena;
    EXPECT_EQ(utf8(odmitnuti_popularity(r, c.cislo)), c.ocekavano)
        << "popularita " << c.popularita << ", hotovost " << c.hotovost << ", cena " << c.cena
        << ", body " << c.cislo;
}

INSTANTIATE_TEST_SUITE_P(Finance, KontrolyPopularity, ::testing::ValuesIn(pripady_popularity),
                         jmeno_radku<PripadPopularity>);

namespace {

struct PripadCenyBodu {
    i32 majetek;
    int koef;
    i32 cena;
};
void PrintTo(const PripadCenyBodu &c, std::ostream *os) {
    *os << "majetek " << c.majetek << ", koef " << c.koef;
}
// The wealth is divided by 100 in whole numbers and only then multiplied: 4099 gives 40, and 40 x
// 5 = 200, where multiplying first would give 204. This order also keeps the last row inside 32
// bits: 21474836 x 5 = 107374180.
const PripadCenyBodu pripady_ceny_bodu[] = {
    {4000, 3, 120},
    {4000, 1, 40},
    {4099, 1, 40}, // the fraction goes before the factor
    {4099, 5, 200},
    {99, 5, 0},
    {0, 3, 0},
    {-99, 3, 0},
    {-5000, 3, 0}, // a negative wealth does not make the points pay
    {i32_max, 5, 107'374'180},
};
class CenaBodu : public Finance, public ::testing::WithParamInterface<PripadCenyBodu> {};

} // namespace

TEST_P(CenaBodu, ZMajetku) {
    const PripadCenyBodu &c = GetParam();
    EXPECT_EQ(cena_bodu(c.majetek, c.koef), c.cena) << c.majetek << " x " << c.koef;
}

INSTANTIATE_TEST_SUITE_P(Finance, CenaBodu, ::testing::ValuesIn(pripady_ceny_bodu),
                         jmeno_radku<PripadCenyBodu>);

// ---- the bank ----

TEST_F(Finance, VkladOhlasiUrokAZmeniPanel) {
    hra.hotovost() = 1000;
    hra.konto() = 40;
    stiskni('u');
    pis("250");
    stiskni(klavesa::enter);
    // The keys end at the question, so the dialogue stays on the screen for the checks below.
    dobehni([&] { EXPECT_EQ(banka(r), Obrazovka::banka); }); // stops at Ano/Ne
    EXPECT_EQ(okno(14), na_sirku_okna("Kolik si chceš uložit peněz? [250    ]"));
    // The same digits in screen coordinates: window column 31 is screen column 33 and window row
    // 14 is screen row 20, so the window is offset by 2 and 6.
    EXPECT_EQ(usek(33, 20, 3), "250");
    EXPECT_EQ(okno(15), na_sirku_okna("Chystáš si uložit 250$ 'na 1%' úrok."));
    EXPECT_EQ(okno(16), "Chceš uskutečnit transakci?            Ano Ne");
    // An attribute is the background times 16 plus the foreground. Column 3 is the first column of
    // the window.
    EXPECT_EQ(atribut(3, 21), 2 * 16 + 4);
    EXPECT_EQ(atribut(43, 22), 3 * 16 + 0); // "Ano" highlighted first

    // Nothing is booked before the answer; the same keys again, now with Ano.
    EXPECT_EQ(hra.hotovost(), 1000);
    stiskni('u');
    pis("250");
    stiskni(klavesa::enter);
    stiskni('a');
    auto cesta = jed(Obrazovka::banka);
    EXPECT_EQ(cesta, (std::vector<Obrazovka>{Obrazovka::banka, Obrazovka::banka}));
    EXPECT_EQ(hra.hotovost(), 750);
    EXPECT_EQ(hra.konto(), 290);
    // The panel must show the new balances too, so the booking has to be followed by a redraw.
    EXPECT_EQ(hotovost(), "              750$");
    EXPECT_EQ(konto(), "         290$");
}

TEST_F(Finance, NeVraciDoMenuBankySListouNaPrvnimRadku) {
    hra.konto() = 500;
    // One step down from the first row, then Enter, has to open the same withdrawal as the hotkey
    // 'v' in the other tests.
    stiskni(sipka::dolu);
    stiskni(klavesa::enter); // withdrawal from row 1
    pis("100");
    stiskni(klavesa::enter);
    stiskni('n');
    // Starts as a screen other than the expected one, so the check below also fails if banka()
    // never returns.
    Prechod dalsi = Obrazovka::game;
    dobehni([&] { dalsi = banka(r); });
    EXPECT_EQ(dalsi, Obrazovka::banka);
    EXPECT_EQ(hra.konto(), 500);
    EXPECT_EQ(hra.hotovost(), 0);

    // No key is queued, so the run draws the menu and stops. The bar must be back on the first
    // row, although the last visit chose the second.
    dobehni([&] { banka(r); }); // the menu afresh, waiting
    EXPECT_EQ(okno(5), na_sirku_okna("        CO MUZES PODNIKNOUT V BANCE:"));
    // Menu rows start at screen column 9 of rows 12..14.
    EXPECT_EQ(okno(6), na_sirku_okna("      Uložit na běžný účet .........."));
    EXPECT_EQ(atribut(9, 12), 3 * 16 + 4);  // the hotkey on the bar
    EXPECT_EQ(atribut(10, 12), 3 * 16 + 0); // the bar
    // The row's text is 31 characters long from column 9, so column 39 is its last dot and the bar
    // must reach that far.
    EXPECT_EQ(atribut(39, 12), 3 * 16 + 0);
    EXPECT_EQ(atribut(10, 13), 2 * 16 + 0); // row 1 plain again
}

TEST_F(Finance, VyberPrijmeCeleKontoAOdmitneVic) {
    hra.konto() = 300;
    stiskni('v');
    pis("301");
    stiskni(klavesa::enter);
    dobehni([&] { banka(r); });
    EXPECT_EQ(zprava(), "Nemůžeš si vybrat víc než máš na kontě!");
    EXPECT_EQ(atribut(1, 24), 2 * 16 + 15);
    EXPECT_EQ(kon.zvonky, 1);

    // The next key clears the message and blanks the field before the new amount.
    stiskni('v');
    pis("301");
    stiskni(klavesa::enter);
    pis("3");
    dobehni([&] { banka(r); });
    EXPECT_EQ(zprava(), "");
    EXPECT_EQ(okno(14), na_sirku_okna("Kolik si chceš vyzvednout peněz? [3      ]"));

    // The refused 301 is replaced by 300, exactly the whole account. Enter alone then confirms,
    // because "Ano" is highlighted first.
    stiskni('v');
    pis("301");
    stiskni(klavesa::enter);
    pis("300");
    stiskni(klavesa::enter);
    stiskni(klavesa::enter); // Ano
    jed(Obrazovka::banka);
    EXPECT_EQ(hra.konto(), 0);
    EXPECT_EQ(hra.hotovost(), 300);
}

namespace {
// The parameter is the key itself; the hotkey must work in both cases of the letter.
class ZZBankyDoMesta : public Finance, public ::testing::WithParamInterface<int> {};
} // namespace

TEST_P(ZZBankyDoMesta, Klavesa) {
    stiskni(GetParam());
    Prechod dalsi = Obrazovka::banka;
    dobehni([&] { dalsi = banka(r); });
    // The comparison covers the manner of arrival as well as the screen: leaving the bank is
    // beze_zmeny, while leaving the popularity screen is po_popularite.
    EXPECT_EQ(dalsi, (Prechod{Obrazovka::game, Prichod::beze_zmeny}));
}

INSTANTIATE_TEST_SUITE_P(Finance, ZZBankyDoMesta, ::testing::Values('z', 'Z'), jmeno_klavesy);

// With negative cash no deposit above 0 is possible, so 0 followed by 'n' is the way out of the
// field. The refused 1 rings the bell once, and the 0 goes on to the question.
TEST_F(Finance, ZapornaHotovostPustiVklad0) {
    hra.hotovost() = -50;
    stiskni('u');
    pis("1");
    stiskni(klavesa::enter);
    pis("0");
    stiskni(klavesa::enter);
    stiskni('n');
    Prechod dalsi = Obrazovka::game;
    dobehni([&] { dalsi = banka(r); });
    EXPECT_EQ(kon.zvonky, 1); // 1 was refused
    EXPECT_EQ(okno(15), na_sirku_okna("Chystáš si uložit 0$ 'na 1%' úrok."));
    EXPECT_EQ(dalsi, Obrazovka::banka);
    EXPECT_EQ(hra.hotovost(), -50);
}

TEST_F(Finance, VkladNaPlneKontoSeDrziNaMezi) {
    hra.hotovost() = 1000;
    hra.konto() = i32_max - 10;
    stiskni('u');
    pis("100");
    stiskni(klavesa::enter);
    stiskni('a');
    dobehni([&] { banka(r); });
    // The account has room for only 10 more and is held at the limit instead of wrapping to a
    // negative balance. The cash still pays the full 100.
    EXPECT_EQ(hra.konto(), i32_max);
    EXPECT_EQ(hra.hotovost(), 900);
}

// ---- the loan shark ----

TEST_F(Finance, PujckaSplaceniAZnovuPujcka) {
    hra.hotovost() = 1000;
    stiskni('1');
    // One more than the limit of 5 x 1000. The refused number stays in the field until the next
    // key.
    pis("5001");
    stiskni(klavesa::enter);
    dobehni([&] { lichvar(r); });
    EXPECT_EQ(okno(14), na_sirku_okna("Kolik si chceš půjčit peněz na rok? [5001   ]"));
    EXPECT_EQ(zprava(),
              "Nemůžeš si půjčit víc než petinásobek Tvé hotovosti tzn. maximálně: 5000$");
    EXPECT_EQ(kon.zvonky, 1);

    stiskni('1');
    pis("5001");
    stiskni(klavesa::enter);
    pis("5000");
    stiskni(klavesa::enter);
    dobehni([&] { lichvar(r); });
    EXPECT_EQ(okno(14), na_sirku_okna("Kolik si chceš půjčit peněz na rok? [5000   ]"));
    EXPECT_EQ(okno(15), na_sirku_okna("Chystáš si půjčit 5000$ 'na 60%' úrok."));

    stiskni('1');
    pis("5000");
    stiskni(klavesa::enter);
    stiskni('a');
    jed(Obrazovka::lichvar);
    // Only the sum borrowed is booked: 1000 + 5000 in cash against a debt of 5000. The 60% is
    // announced but not added here.
    EXPECT_EQ(hra.hotovost(), 6000);
    EXPECT_EQ(hra.dluh(), 5000);
    EXPECT_EQ(hotovost(), "             6000$");
    EXPECT_EQ(dluh(), "      5000$");

    // A second loan is refused without a bell, and the menu comes back.
    stiskni('1');
    auto cesta = jed(Obrazovka::lichvar);
    // The refusal leads from the menu straight back to the menu, with no amount asked, which gives
    // the second entry.
    EXPECT_EQ(cesta, (std::vector<Obrazovka>{Obrazovka::lichvar, Obrazovka::lichvar}));
    EXPECT_EQ(zprava(), "Lichvář Ti už podruhé nepůjčí, napřed splať dluh!!!");
    // Both bells come from the two refused entries of 5001 above; the refused second loan adds
    // none.
    EXPECT_EQ(kon.zvonky, 2);

    stiskni('2');
    pis("5000");
    stiskni(klavesa::enter);
    dobehni([&] { lichvar(r); });
    EXPECT_EQ(okno(14), na_sirku_okna("Kolik chceš vrátit peněz? [5000   ]"));
    EXPECT_EQ(okno(15), na_sirku_okna("Chystáš se vrátit 5000$."));
    stiskni('2');
    pis("5000");
    stiskni(klavesa::enter);
    stiskni('a');
    jed(Obrazovka::lichvar);
    // Repaying 5000 from 6000 leaves the starting 1000 and no debt. That is what reopens borrowing
    // in the last step.
    EXPECT_EQ(hra.dluh(), 0);
    EXPECT_EQ(hra.hotovost(), 1000);

    stiskni('1'); // borrowing is open again
    dobehni([&] { lichvar(r); });
    EXPECT_EQ(okno(14), na_sirku_okna("Kolik si chceš půjčit peněz na rok? [       ]"));
}

TEST_F(Finance, HlaskaLichvareZmiziSDalsiKlavesou) {
    // A debt of 1 is already enough to be refused a loan.
    hra.dluh() = 1;
    stiskni('1');
    jed(Obrazovka::lichvar);
    EXPECT_EQ(zprava(), "Lichvář Ti už podruhé nepůjčí, napřed splať dluh!!!");
    EXPECT_EQ(atribut(1, 24), 2 * 16 + 15);

    p.klavesy.push_back(SkriptovanaPlatforma::pauza); // a wait passes: the message stays
    // The message also has to outlive the return from the screen: it was set in the run before and
    // is still there after this new call.
    dobehni([&] { lichvar(r); });
    EXPECT_EQ(usek(1, 24, 7), "Lichvář");

    stiskni(sipka::dolu);
    dobehni([&] { lichvar(r); });
    EXPECT_EQ(zprava(), "");
    // The same key does two things: it clears the message and moves the bar from screen row 12 to
    // row 13.
    EXPECT_EQ(atribut(10, 13), 3 * 16 + 0); // the arrow still moved the bar
}

// A repayment is checked against the debt only, so 3000 paid from 100 leaves -2900 in cash and
// 5000 - 3000 = 2000 owed.
TEST_F(Finance, SplaceniNadHotovostJiZapornou) {
    hra.hotovost() = 100;
    hra.dluh() = 5000;
    stiskni('2');
    pis("3000");
    stiskni(klavesa::enter);
    stiskni('a');
    jed(Obrazovka::lichvar);
    EXPECT_EQ(hra.hotovost(), -2900);
    EXPECT_EQ(hra.dluh(), 2000);
    EXPECT_EQ(hotovost(), "            -2900$");
    EXPECT_EQ(dluh(), "      2000$");
}

// The loan shark's counterpart of the zero deposit: the limit at negative cash is 0, so 1 rings
// the bell, 0 passes, and 'n' returns to the menu with nothing booked.
TEST_F(Finance, ZapornaHotovostPustiPujcku0) {
    hra.hotovost() = -100;
    stiskni('1');
    pis("1");
    stiskni(klavesa::enter);
    pis("0");
    stiskni(klavesa::enter);
    stiskni('n');
    auto cesta = jed(Obrazovka::lichvar);
    EXPECT_EQ(kon.zvonky, 1);
    EXPECT_EQ(cesta, (std::vector<Obrazovka>{Obrazovka::lichvar, Obrazovka::lichvar}));
    EXPECT_EQ(hra.hotovost(), -100);
    EXPECT_EQ(hra.dluh(), 0);
}

// ---- popularity ----

class Popularita : public Finance {
  protected:
    // Gives round numbers for the whole suite: 1000 + 500 in money and 25 x 100 in goods make a
    // wealth of 4000, so a point costs 4000 / 100 x 3 = 120.
    void SetUp() override {
        Finance::SetUp();
        hra.hotovost() = 1000;
        hra.konto() = 500;
        hra.zbozi(konzervy) = 25;
        hra.bedny_mesto[konzervy][1] = 100; // goods worth 2500
        hra.koef_popularita = 3;
        hra.popularita = 50;
    }
};

TEST_F(Popularita, ObrazovkaCenaAOdmitnuti) {
    // 9 points cost 1080, which is 80 more than the cash; the money in the bank does not count
    // towards the purchase.
    pis("9");
    stiskni(klavesa::enter);
    dobehni([&] { zvyseni_popularity(r); });
    EXPECT_EQ(okno(3), na_sirku_okna("     ZDE MUZES ZVYSIT SVOJI POPULARITU:"));
    EXPECT_EQ(okno(4), "Na hotovosti mas:                       1000$");
    EXPECT_EQ(okno(5), "V bance mas:                             500$");
    EXPECT_EQ(okno(6), "Celkem aktiva (hotovost+banka):         1500$");
    EXPECT_EQ(okno(7), "Tvoje pasiva (hodnota zbozi):           2500$");
    EXPECT_EQ(okno(8), "Cely majetek (aktiva+pasiva):           4000$");
    EXPECT_EQ(okno(9), "Jeden bod popularity stoji:              120$");
    for (int y = 10; y <= 15; ++y) { // every "$" in column 45 of the window, red on green
        EXPECT_EQ(usek(47, y, 1), "$") << y;
        EXPECT_EQ(atribut(47, y), 2 * 16 + 4) << y;
    }
    // The field for points is 3 columns wide, against 7 for the sums of money.
    EXPECT_EQ(okno(11), na_sirku_okna("Kolik bodů popularity si chceš koupit? [9  ]"));
    EXPECT_EQ(usek(43, 17, 1), "9");
    EXPECT_EQ(zprava(), "Nemáš dostatek peněz. Chybí Ti 80$.");
    EXPECT_EQ(kon.zvonky, 1);
    // The price is kept in the state, where odmitnuti_popularity() reads it.
    EXPECT_EQ(hra.bod_popularita, 120);
}

TEST_F(Popularita, NakupZaplatiAVratiDoMesta) {
    pis("8");
    stiskni(klavesa::enter);
    dobehni([&] { zvyseni_popularity(r); });
    // 8 points at 120 cost 960, the most that 1000 in cash can pay for.
    EXPECT_EQ(okno(15), na_sirku_okna("Chystas si koupit 8 bodu za 960$"));
    EXPECT_EQ(okno(16), "Chces uskutecnit transakci?            Ano Ne");
}

namespace {
// The parameter is the answer to the question, 'a' or 'n'.
class NakupZaplatiAVratiDoMesta : public Popularita, public ::testing::WithParamInterface<int> {};
} // namespace

// The price stays that of the visit even if the wealth changed meanwhile.
TEST_P(NakupZaplatiAVratiDoMesta, CenaZNavstevy) {
    const int odpoved = GetParam();
    pis("8");
    stiskni(klavesa::enter);
    dobehni([&] { zvyseni_popularity(r); });
    hra.hotovost() = 1000, hra.popularita = 50;
    pis("8");
    stiskni(klavesa::enter);
    stiskni(odpoved);
    Prechod dalsi = Obrazovka::zvyseni_popularity;
    dobehni([&] { dalsi = zvyseni_popularity(r); });
    // Both answers lead to the town with the same manner of arrival; only the booking differs.
    EXPECT_EQ(dalsi, (Prechod{Obrazovka::game, Prichod::po_popularite}));
    // 'a' adds the 8 points and takes 8 x 120 = 960, leaving 40; 'n' changes neither value.
    EXPECT_EQ(hra.popularita, odpoved == 'a' ? 58 : 50);
    EXPECT_EQ(hra.hotovost(), odpoved == 'a' ? 40 : 1000);
}

INSTANTIATE_TEST_SUITE_P(Popularita, NakupZaplatiAVratiDoMesta, ::testing::Values('a', 'n'),
                         jmeno_klavesy);

TEST_F(Popularita, ZapornyMajetekDaCenu0) {
    hra.hotovost() = -5000;
    hra.zbozi(konzervy) = 0;
    // With no key queued, this also shows that the price is computed and stored before the screen
    // first waits. The wealth is -5000 + 500 = -4500, which gives 0 and not a negative price.
    dobehni([&] { zvyseni_popularity(r); });
    EXPECT_EQ(okno(8), "Cely majetek (aktiva+pasiva):          -4500$");
    EXPECT_EQ(okno(9), "Jeden bod popularity stoji:                0$");
    EXPECT_EQ(hra.bod_popularita, 0);
}

// The money alone would be 4000000000, so the sum is held at 2147483647. Adding the 2500 in goods
// must leave it there, and the price follows from the held value: 2147483647 / 100 = 21474836.
TEST_F(Popularita, ObrovskyMajetekSeDrziNaMezi) {
    hra.hotovost() = 2'000'000'000;
    hra.konto() = 2'000'000'000;
    hra.koef_popularita = 1;
    dobehni([&] { zvyseni_popularity(r); });
    EXPECT_EQ(okno(6), "Celkem aktiva (hotovost+banka):   2147483647$");
    EXPECT_EQ(okno(8), "Cely majetek (aktiva+pasiva):     2147483647$");
    EXPECT_EQ(okno(9), "Jeden bod popularity stoji:         21474836$");
}
