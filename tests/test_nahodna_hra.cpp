// The whole game driven by a seeded stream of random keys: no crash, no hang, no undefined
// behaviour (under the sanitizer build), constant stack, and the state's invariants after
// every screen.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "mesta.h"
#include "pomocne.h"
#include "shell.h"

namespace {

// Keys a player might press, weighted towards what moves the game on.
class NahodnaPlatforma : public Platforma {
  public:
    explicit NahodnaPlatforma(std::uint32_t seminko, long limit) : g_(seminko), limit_(limit) {}
    long klaves = 0;
    std::uintptr_t nejhlubsi = 0; // lowest stack address seen in a key read

    bool kbhit() override { return true; }
    void spi() override {}
    CasDne cas_dne() override { return {static_cast<int>(klaves / 3600 % 24), 5, 7}; }
    int getch() override {
        char misto;
        auto adresa = reinterpret_cast<std::uintptr_t>(&misto);
        if (nejhlubsi == 0 || adresa < nejhlubsi)
            nejhlubsi = adresa;
        if (!fronta_.empty()) {
            int k = fronta_.back();
            fronta_.pop_back();
            return k;
        }
        if (++klaves > limit_)
            throw KonecSkriptu();
        return dalsi();
    }

  private:
    std::mt19937 g_;
    long limit_;
    std::vector<int> fronta_; // second codes of extended keys, in reverse

    int dalsi() {
        static const char pismena[] = "ZVNUIJLTKMSPOBzvnuijltkmspob0123456789";
        unsigned r = g_() % 100;
        if (r < 40)
            return static_cast<unsigned char>(pismena[g_() % (sizeof pismena - 1)]);
        if (r < 55) {
            static const int sipky[] = {72, 80, 75, 77};
            fronta_.push_back(sipky[g_() % 4]);
            return 0;
        }
        if (r < 70)
            return 13;
        if (r < 80)
            return '0' + static_cast<int>(g_() % 10);
        if (r < 82)
            return 27;
        if (r < 86)
            return (g_() % 4 == 0) ? 'y' : 'n';
        if (r < 88)
            return 8;
        if (r < 90)
            return ' ';
        return 32 + static_cast<int>(g_() % 224); // any text, Czech letters included
    }
};

bool ve_seznamu(const char *mesto) {
    for (const auto &n : hra.nazvy_mest)
        if (n[0] && std::strcmp(n, mesto) == 0)
            return true;
    return false;
}

void over_invarianty() {
    for (int k = 3; k < 13; ++k)
        ASSERT_GE(hra.stav[k], 0) << "holding " << k - 3;
    if (hra.mesto[0]) { // a game is in play
        ASSERT_GE(hra.stav[12], 1) << "the last ship cannot go";
    }
    ASSERT_GE(hra.stav[1], 0) << "bank account";
    ASSERT_GE(hra.stav[2], 0) << "debt";
    ASSERT_LE(hra.popularita, 100);
    for (int k = 0; k < 10; ++k)
        ASSERT_GE(hra.bedny_mesto[k][0], 0) << "town stock of " << k;
    if (hra.obtiznost != 0 && hra.mesto[0]) {
        ASSERT_TRUE(ve_seznamu(hra.mesto)) << hra.mesto;
    }
}

} // namespace

TEST(NahodnaHra, MilionKlaves) {
    const long klaves = std::getenv("VORAK_KLAVES") ? std::atol(std::getenv("VORAK_KLAVES"))
                                                    : 1000000;
    auto adresar = std::filesystem::temp_directory_path() /
                   ("vorak-nahodna-" + std::to_string(getpid()));
    std::filesystem::create_directories(adresar);
    auto puvodni = std::filesystem::current_path();
    std::filesystem::current_path(adresar);
    adresar_programu = VORAK_ZDROJE "/data";

    NahodnaPlatforma p(20261222, klaves);
    nastav_platformu(&p);
    nastav_nahodu(nullptr);
    zasej_nahodu(1738);
    std::uintptr_t zaklad = 0;
    long her = 0, obrazovek = 0;
    try {
        for (;;) { // one run of the program after another, each from a fresh start
            my = StavMY{};
            kon = Konzole{};
            hra = Hra{};
            ++her;
            try {
                start_programu();
                for (Obrazovka o = Obrazovka::hlavni_menu;;) {
                    o = spust(o);
                    ++obrazovek;
                    over_invarianty();
                    if (::testing::Test::HasFatalFailure())
                        throw KonecSkriptu();
                    if (zaklad == 0)
                        zaklad = p.nejhlubsi;
                }
            } catch (const KonecProgramu &) {
            }
        }
    } catch (const KonecSkriptu &) {
    }
    std::filesystem::current_path(puvodni);
    std::filesystem::remove_all(adresar);
    adresar_programu.clear();

    EXPECT_GE(p.klaves, klaves);
    EXPECT_GT(her, 1) << "the random keys should end the program now and then";
    EXPECT_GT(obrazovek, klaves / 100);
    // However long the game runs, a key is read at the same few stack depths.
    EXPECT_LT(zaklad - p.nejhlubsi, 64u * 1024u) << "stack grew with play";
    RecordProperty("her", static_cast<int>(her));
    RecordProperty("obrazovek", static_cast<int>(obrazovek));
}
