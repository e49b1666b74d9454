// Games side by side: each game is its own Relace, so games on threads of one process,
// with their own seeds and keys, each show exactly the frames they show alone. Run in the
// ThreadSanitizer build too, where any state two games still share is a reported race.
#include <unistd.h>


#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "mesta.h"
#include "nahodna_hra.h"
#include "pomocne.h"
#include "soubory.h"

namespace {

struct Zadani {
    std::uint32_t klavesy, kostky;
    const char *jazyk;
};

struct Vysledek {
    std::uint64_t otisk = 0;
    long klaves = 0, obrazovek = 0;
    bool operator==(const Vysledek &) const = default;
};

Vysledek zahraj(const Zadani &z, long klaves) {
    NahodnaPlatforma p(z.klavesy, klaves);
    p.otiskovat = true;
    const VysledekHry v = hraj_nahodne(p, z.kostky, nullptr, z.jazyk);
    return {p.otisk, p.klaves, v.obrazovek};
}

class SoubezneHry : public ::testing::Test {
  protected:
    std::filesystem::path puvodni, adresar;
    void SetUp() override {
        adresar = std::filesystem::temp_directory_path() /
                  ("vorak-soubezne-" + std::to_string(getpid()));
        std::filesystem::remove_all(adresar);
        std::filesystem::create_directories(adresar);
        puvodni = std::filesystem::current_path();
        std::filesystem::current_path(adresar);
        adresar_programu = VORAK_ZDROJE "/data";
        // The directory is the process's, shared by the games as by two programs, which take
        // turns through its lock. A lock that is no file is never had: every save, load and
        // hall of fame fails at once the same way in each game, whatever the others do.
        std::filesystem::create_directory(Zamek::soubor);
    }
    void TearDown() override {
        std::filesystem::current_path(puvodni);
        std::filesystem::remove_all(adresar);
        adresar_programu.clear();
    }
};

} // namespace

TEST_F(SoubezneHry, OsmHerNaOsmiVlaknechJakoKazdaSama) {
    const std::vector<Zadani> zadani = {
        {1738, 42, "cs"}, {1, 2, "cs"},  {7, 7, "en"},   {20261222, 1738, "cs"},
        {99, 5, "en"},    {123, 456, "cs"}, {31337, 3, "cs"}, {2026, 12, "en"},
    };
    const long klaves = 20000;
    std::vector<Vysledek> sama;
    for (const Zadani &z : zadani)
        sama.push_back(zahraj(z, klaves));

    std::vector<Vysledek> vedle(zadani.size());
    std::vector<std::thread> vlakna;
    for (std::size_t i = 0; i < zadani.size(); ++i)
        vlakna.emplace_back([&, i] { vedle[i] = zahraj(zadani[i], klaves); });
    for (std::thread &v : vlakna)
        v.join();

    for (std::size_t i = 0; i < zadani.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i));
        EXPECT_EQ(vedle[i].otisk, sama[i].otisk);
        EXPECT_EQ(vedle[i].obrazovek, sama[i].obrazovek);
        EXPECT_GE(sama[i].klaves, klaves);
        EXPECT_GT(sama[i].obrazovek, 100) << "a game that gets somewhere";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(sama[i].otisk, sama[j].otisk) << "games " << j << " and " << i << " differ";
    }
}
