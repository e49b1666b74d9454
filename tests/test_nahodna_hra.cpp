// The whole game driven by a seeded stream of random keys: no crash, no hang, no undefined
// behaviour (under the sanitizer build), constant stack, the state's invariants after every
// screen, and every game it saves loads again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "formaty.h"
#include "mesta.h"
#include "nahodna_hra.h"
#include "pomocne.h"
#include "shell.h"
#include "ukladani.h"

namespace {

bool ve_seznamu(const Hra &hra, const char *mesto) {
    for (const auto &n : hra.nazvy_mest)
        if (n[0] && std::strcmp(n, mesto) == 0)
            return true;
    return false;
}

void over_invarianty(const Hra &hra) {
    for (int k = 0; k < pocet_zbozi; ++k)
        ASSERT_GE(hra.zbozi(k), 0) << "holding " << k;
    if (hra.mesto[0]) { // a game is in play
        ASSERT_GE(hra.zbozi(lod), 1) << "the last ship cannot go";
    }
    ASSERT_GE(hra.konto(), 0) << "bank account";
    ASSERT_GE(hra.dluh(), 0) << "debt";
    ASSERT_LE(hra.popularita, 100);
    for (int k = 0; k < 10; ++k)
        ASSERT_GE(hra.bedny_mesto[k][0], 0) << "town stock of " << k;
    if (hra.obtiznost != 0 && hra.mesto[0]) {
        ASSERT_TRUE(ve_seznamu(hra, hra.mesto)) << hra.mesto;
    }
}

// Every game file the play writes loads again: a save never holds what the loader refuses.
int ulozenych_her = 0;
void over_ulozene_hry(const Hra &hra) {
    static std::filesystem::file_time_type videno[5];
    for (int s = 0; s < 5; ++s) {
        const std::string jmeno = "save" + std::to_string(s + 1) + ".dat";
        std::error_code e;
        auto cas = std::filesystem::last_write_time(jmeno, e);
        if (e || cas == videno[s])
            continue;
        videno[s] = cas;
        std::ifstream f(jmeno, std::ios::binary);
        std::string obsah((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        static Hra h;
        h = Hra{};
        std::memcpy(h.nazvy_mest, hra.nazvy_mest, sizeof h.nazvy_mest);
        ASSERT_TRUE(cti_hru(obsah, h)) << jmeno << ":\n" << obsah;
        ++ulozenych_her;
    }
}

} // namespace

TEST(NahodnaHra, MilionKlaves) {
    const long klaves =
        std::getenv("VORAK_KLAVES") ? std::atol(std::getenv("VORAK_KLAVES")) : 1000000;
    auto adresar =
        std::filesystem::temp_directory_path() / ("vorak-nahodna-" + std::to_string(getpid()));
    std::filesystem::create_directories(adresar);
    auto puvodni = std::filesystem::current_path();
    std::filesystem::current_path(adresar);
    adresar_programu = VORAK_ZDROJE "/data";

    // VORAK_KLAVES and VORAK_SEMINKO make a longer soak with other keys.
    const auto seminko = static_cast<std::uint32_t>(
        std::getenv("VORAK_SEMINKO") ? std::atol(std::getenv("VORAK_SEMINKO")) : 20261222);
    NahodnaPlatforma p(seminko, klaves);
    static NahodnaPlatforma *platforma;
    static std::uintptr_t zaklad;
    static int nejvic_plaveb;
    nejvic_plaveb = 0;
    platforma = &p;
    zaklad = 0;
    ulozenych_her = 0;
    VysledekHry v = hraj_nahodne(p, 1738, [](Relace &r) {
        over_invarianty(r.hra);
        over_ulozene_hry(r.hra);
        if (r.hra.pocet_plaveb > nejvic_plaveb)
            nejvic_plaveb = r.hra.pocet_plaveb;
        if (zaklad == 0)
            zaklad = platforma->nejhlubsi;
        return !::testing::Test::HasFatalFailure();
    });
    long her = v.her, obrazovek = v.obrazovek;
    std::filesystem::current_path(puvodni);
    std::filesystem::remove_all(adresar);
    adresar_programu.clear();

    EXPECT_GE(p.klaves, klaves);
    EXPECT_GT(her, 1) << "the random keys should end the program now and then";
    EXPECT_GT(obrazovek, klaves / 100);
    // However long the game runs, a key is read at the same few stack depths.
    EXPECT_LT(zaklad - p.nejhlubsi, 64u * 1024u) << "stack grew with play";
    EXPECT_GT(nejvic_plaveb, 10) << "random play should reach long games";
    EXPECT_GT(ulozenych_her, 0) << "random play should save games";
    RecordProperty("her", static_cast<int>(her));
    RecordProperty("plaveb", nejvic_plaveb);
    RecordProperty("obrazovek", static_cast<int>(obrazovek));
    RecordProperty("ulozenych_her", ulozenych_her);
}

// Every frame of a fixed random game, folded into one digest: a change meant to keep the
// game's output byte for byte must keep this number. A change to the game's output must
// update it, and say so.
TEST(NahodnaHra, OtiskSnimkuPevnehoSeminka) {
    auto adresar =
        std::filesystem::temp_directory_path() / ("vorak-otisk-" + std::to_string(getpid()));
    std::filesystem::remove_all(adresar);
    std::filesystem::create_directories(adresar);
    auto puvodni = std::filesystem::current_path();
    std::filesystem::current_path(adresar);
    adresar_programu = VORAK_ZDROJE "/data";

    NahodnaPlatforma p(1738, 60000);
    p.otiskovat = true;
    VysledekHry v = hraj_nahodne(p, 42);

    std::filesystem::current_path(puvodni);
    std::filesystem::remove_all(adresar);
    adresar_programu.clear();

    EXPECT_GT(v.obrazovek, 500);
    EXPECT_EQ(p.otisk, 0x6bf82159ce0e2280ull) << std::hex << "digest 0x" << p.otisk;
}
