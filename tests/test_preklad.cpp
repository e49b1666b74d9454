// The language of the game: the choice from the environment, Czech untouched, the English
// catalogue's texts, plural forms and marked hotkeys.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cp852.h"
#include "katalog.h"
#include "preklad.h"

namespace {

// Puts the game back into Czech whatever a test chose.
struct Jazyk : ::testing::Test {
    ~Jazyk() override { nastav_jazyk("cs"); }
};

std::map<std::string, std::string> prostredi;
const char *promenna(const char *jmeno) {
    auto it = prostredi.find(jmeno);
    return it == prostredi.end() ? nullptr : it->second.c_str();
}

TEST(JazykProstredi, ZProstrediJakoGettext) {
    struct Pripad {
        const char *language, *lc_all, *lc_messages, *lang, *ceka;
    };
    const Pripad pripady[] = {
        {nullptr, nullptr, nullptr, nullptr, "cs"}, // nothing set: the source
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "cs_CZ.UTF-8", "cs"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "cs"}, // no catalogue: Czech
        {nullptr, nullptr, nullptr, "C.UTF-8", "cs"},
        {nullptr, nullptr, "en_GB", "cs_CZ.UTF-8", "en"},       // LC_MESSAGES before LANG
        {nullptr, "cs_CZ.ISO-8859-2", "en_GB", "en_US", "cs"},  // LC_ALL before both
        {nullptr, "", "en_GB", nullptr, "en"},                  // an empty one counts as unset
        {"en", nullptr, nullptr, "cs_CZ.UTF-8", "en"},          // LANGUAGE first
        {"de:en_GB:cs", nullptr, nullptr, "cs_CZ.UTF-8", "en"}, // its first entry the game has
        {"cs:en", nullptr, nullptr, "en_US.UTF-8", "cs"},
        {"de:fr", nullptr, nullptr, "en_US.UTF-8", "cs"}, // LANGUAGE decides even with none
        {"en", "C", nullptr, nullptr, "cs"},              // ... but not in the C locale
        {"en", nullptr, nullptr, "POSIX", "cs"},
        {"en", "C.UTF-8", nullptr, nullptr, "en"},
        {"", nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en@quot", "en"},
        {nullptr, nullptr, nullptr, "eng", "cs"}, // a language code is the whole word
    };
    for (const Pripad &p : pripady) {
        prostredi.clear();
        const char *jmena[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
        const char *hodnoty[] = {p.language, p.lc_all, p.lc_messages, p.lang};
        std::string popis;
        for (int i = 0; i < 4; ++i)
            if (hodnoty[i]) {
                prostredi[jmena[i]] = hodnoty[i];
                popis += std::string(jmena[i]) + "=" + hodnoty[i] + " ";
            }
        EXPECT_EQ(jazyk_z_prostredi(promenna), p.ceka) << popis;
    }
}

TEST_F(Jazyk, CeskyVraciSamotnyZdroj) {
    ASSERT_TRUE(cesky());
    const char *text = "Nákup zboží ..............."_k;
    EXPECT_EQ(preloz("menu mesto:45", text), text); // the very bytes, not a copy
    PrelozenyRadek r = preloz_radek("menu mesto:45", text, "N");
    EXPECT_EQ(r.text, text);
    EXPECT_STREQ(r.klavesa, "N");
    EXPECT_EQ(r.x_pismeno, 1);
    EXPECT_STREQ(preloz_n("bedny:6", "bedna", "beden", 1), "bedna");
    EXPECT_STREQ(preloz_n("bedny:6", "bedna", "beden", 7), "beden");
    EXPECT_STREQ(jazyk(), "cs");
}

TEST_F(Jazyk, NeznamyJazykNicNemeni) {
    ASSERT_TRUE(nastav_jazyk("en"));
    EXPECT_FALSE(nastav_jazyk("de"));
    EXPECT_FALSE(nastav_jazyk(""));
    EXPECT_STREQ(jazyk(), "en");
    EXPECT_TRUE(ma_jazyk("cs"));
    EXPECT_FALSE(ma_jazyk("xx"));
}

TEST_F(Jazyk, AnglickyZKatalogu) {
    ASSERT_TRUE(nastav_jazyk("en"));
    EXPECT_FALSE(cesky());
    EXPECT_EQ(cp852::do_utf8(preloz("panel:10", "Hotovost:")), "Cash:");
    // Console texts come as code page 852 bytes, the program's output on stdout and stderr
    // stays UTF-8: the Czech text is found in the form the code holds it.
    EXPECT_EQ(std::string(preloz("vystup chyba:160", "neznámá volba")), "unknown option");
    EXPECT_EQ(std::string(preloz("mesic:9", "Září"_k)), "September");
    EXPECT_EQ(std::string(preloz("mesic:9", "Září")), "Září"); // UTF-8 is not its key
    // The context is part of the key: the same Czech text elsewhere is another message.
    EXPECT_EQ(std::string(preloz("okno:45", "Hotovost:")), "Hotovost:");
}

TEST_F(Jazyk, TvaryPodlePoctu) {
    ASSERT_TRUE(nastav_jazyk("en"));
    const struct {
        unsigned long n;
        const char *ceka;
    } pripady[] = {{0, "crates"}, {1, "crate"}, {2, "crates"}, {5, "crates"}, {21, "crates"}};
    for (const auto &p : pripady)
        EXPECT_STREQ(preloz_n("bedny:6", "bedna", "beden", p.n), p.ceka) << p.n;
}

// A unit of each kind, and a Czech text of one form whose English has two: the form follows
// the number, the Czech stays the one text.
TEST_F(Jazyk, JednotkyATextyJednohoTvaru) {
    const char *body = "Chystas si koupit %ld bodu za %ld$";
    const struct {
        unsigned long n;
        const char *lod, *bod;
    } pripady[] = {{0, "ships", "You will buy %ld points for %ld$"},
                   {1, "ship", "You will buy %ld point for %ld$"},
                   {2, "ships", "You will buy %ld points for %ld$"},
                   {5, "ships", "You will buy %ld points for %ld$"}};
    for (const auto &p : pripady) {
        ASSERT_TRUE(nastav_jazyk("cs"));
        EXPECT_EQ(preloz_pocet("okno:45", body, p.n), body) << p.n;
        EXPECT_STREQ(preloz_n("lode:6", "bedna", "beden", p.n), p.n == 1 ? "bedna" : "beden");
        ASSERT_TRUE(nastav_jazyk("en"));
        EXPECT_STREQ(preloz_n("lode:6", "bedna", "beden", p.n), p.lod) << p.n;
        EXPECT_STREQ(preloz_n("lode:6", "bednu", "beden", p.n), p.lod) << p.n;
        EXPECT_STREQ(preloz_pocet("okno:45", body, p.n), p.bod) << p.n;
    }
}

TEST_F(Jazyk, KlavesaVyznacenaVKatalogu) {
    ASSERT_TRUE(nastav_jazyk("en"));
    PrelozenyRadek r = preloz_radek("menu hlavni:45", "Tabulka nejlepších hráčů ..."_k, "T");
    EXPECT_EQ(std::string(r.text), "Hall of fame ...............");
    EXPECT_STREQ(r.klavesa, "f");
    EXPECT_EQ(r.x_pismeno, 9); // the marked letter, its "&" gone
    EXPECT_EQ(r.text[r.x_pismeno - 1], 'f');
}

TEST_F(Jazyk, ChybejiciPrekladSeZapiseAZustaneCesky) {
    ASSERT_TRUE(nastav_jazyk("en"));
    const char *text = "Tento text v katalogu není";
    EXPECT_EQ(preloz("okno:45", text), text);
    bool zapsan = false;
    for (const auto &[kontext, t] : chybejici_preklady())
        zapsan = zapsan || (kontext == "okno:45" && t == text);
    EXPECT_TRUE(zapsan);
}

// The English texts in the form the page hands them to the browser's program, written by the
// build from po/en.po as the page's katalog-en.js holds them.
std::vector<unsigned char> tabulka_en() {
    std::ifstream f(VORAK_TABULKA_EN, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// What every message of a catalogue gives: its text, or its forms for 1 and 2, and its hotkey.
std::vector<std::string> co_dava(const KatalogJazyka &k) {
    std::vector<std::string> vysledky;
    for (std::size_t i = 0; i < k.pocet; ++i) {
        const ZaznamKatalogu &z = k.zaznamy[i];
        PrelozenyRadek r = preloz_radek(z.kontext, z.text, "?");
        vysledky.push_back(std::string(z.kontext) + " | " + r.text + " | " + r.klavesa + " " +
                           std::to_string(r.x_pismeno) + " | " + preloz_n(z.kontext, z.text, "", 1) +
                           " | " + preloz_n(z.kontext, z.text, "", 2));
    }
    return vysledky;
}

TEST_F(Jazyk, TextyZeStrankySeShodujiSPrelozenymi) {
    const std::vector<unsigned char> data = tabulka_en();
    ASSERT_FALSE(data.empty()) << VORAK_TABULKA_EN;
    const KatalogJazyka *zkompilovany = nullptr;
    for (std::size_t i = 0; i < pocet_katalogu; ++i)
        if (std::strcmp(katalogy_jazyku[i].kod, "en") == 0)
            zkompilovany = &katalogy_jazyku[i];
    ASSERT_NE(zkompilovany, nullptr);
    ASSERT_TRUE(nastav_jazyk("en"));
    const std::vector<std::string> predtim = co_dava(*zkompilovany);
    ASSERT_GT(predtim.size(), 100u);
    // Taken while English is in use: the texts change under the running game.
    ASSERT_TRUE(nacti_katalog(data.data(), data.size()));
    EXPECT_EQ(co_dava(*zkompilovany), predtim);
    EXPECT_EQ(cp852::do_utf8(preloz("panel:10", "Hotovost:")), "Cash:");
    EXPECT_TRUE(nacti_katalog(data.data(), data.size())); // again: it replaces, nothing doubles
    EXPECT_EQ(co_dava(*zkompilovany), predtim);
}

TEST_F(Jazyk, ChybnaTabulkaNicNemeni) {
    const std::vector<unsigned char> data = tabulka_en();
    ASSERT_GT(data.size(), 100u);
    auto s_jinym = [&](std::size_t od, std::string nahrada) {
        std::vector<unsigned char> d = data;
        d.erase(d.begin() + static_cast<std::ptrdiff_t>(od),
                d.begin() + static_cast<std::ptrdiff_t>(od + (nahrada.empty() ? 1 : nahrada.size())));
        d.insert(d.begin() + static_cast<std::ptrdiff_t>(od), nahrada.begin(), nahrada.end());
        return d;
    };
    std::vector<unsigned char> bez_konce(data.begin(), data.end() - 1);
    std::vector<unsigned char> bez_tvaru(data.begin(), data.end() - 1);
    while (bez_tvaru.back() != '\0')
        bez_tvaru.pop_back(); // the last entry lacks its last form
    const struct {
        const char *popis;
        std::vector<unsigned char> data;
    } pripady[] = {
        {"empty", {}},
        {"another header", s_jinym(6, "X")},
        {"a language the game lacks", s_jinym(16, "xx")},
        {"no NUL at the end", bez_konce},
        {"an entry cut short", bez_tvaru},
    };
    ASSERT_TRUE(nastav_jazyk("en"));
    for (const auto &p : pripady) {
        EXPECT_FALSE(nacti_katalog(p.data.data(), p.data.size())) << p.popis;
        EXPECT_EQ(cp852::do_utf8(preloz("panel:10", "Hotovost:")), "Cash:") << p.popis;
    }
}

} // namespace
