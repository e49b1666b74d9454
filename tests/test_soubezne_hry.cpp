// Games side by side: each game is its own Relace, so games on threads of one process,
// with their own seeds and keys, each show exactly the frames they show alone. Run in the
// ThreadSanitizer build too, where any state two games still share is a reported race.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// Games on threads, each in a directory of its own: every step on a file (the lock, a save of
// several files through the journal, a recovery, reading back) stays in the thread's
// directory, and the process's current directory is left alone.
TEST_F(SoubezneHry, KazdaHraVeSvemAdresari) {
    const int her = 4, kol = 50;
    std::vector<std::filesystem::path> adresare;
    std::vector<int> fd;
    for (int i = 0; i < her; ++i) {
        adresare.push_back(adresar / ("hra" + std::to_string(i)));
        std::filesystem::create_directory(adresare.back());
        fd.push_back(open(adresare.back().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(fd.back(), 0);
    }
    std::vector<std::string> chyby(her);
    std::vector<std::thread> vlakna;
    for (int i = 0; i < her; ++i)
        vlakna.emplace_back([&, i] {
            const AdresarHry tady(fd[i]);
            for (int k = 0; k < kol && chyby[i].empty(); ++k) {
                const std::string obsah = "hra " + std::to_string(i) + " kolo " + std::to_string(k);
                Zamek zamek({}, 1000);
                if (zamek.stav() != Zamek::ziskan) {
                    chyby[i] = "no lock";
                    break;
                }
                if (!obnov_soubory(soubory_hry)) {
                    chyby[i] = "no recovery";
                    break;
                }
                Davka d;
                d.pridej("save1.dat", obsah);
                d.pridej("saves.dat", obsah + " pozice");
                if (d.proved() != Zapis::ok || zapis_atomicky("tabulka.dat", obsah) != Zapis::ok) {
                    chyby[i] = "not saved";
                    break;
                }
                for (const auto &[jmeno, ceka] :
                     {std::pair{"save1.dat", obsah}, std::pair{"saves.dat", obsah + " pozice"},
                      std::pair{"tabulka.dat", obsah}}) {
                    std::string precteno;
                    if (precti_soubor(jmeno, precteno) != Precteno::ok || precteno != ceka)
                        chyby[i] = std::string(jmeno) + " reads \"" + precteno + "\", not \"" +
                                   ceka + "\"";
                }
            }
        });
    for (std::thread &v : vlakna)
        v.join();
    for (int i = 0; i < her; ++i) {
        EXPECT_EQ(chyby[i], "") << "game " << i;
        std::vector<std::string> jmena;
        for (const auto &e : std::filesystem::directory_iterator(adresare[i]))
            jmena.push_back(e.path().filename().string());
        std::sort(jmena.begin(), jmena.end());
        EXPECT_EQ(jmena, (std::vector<std::string>{".vorak.lock", "save1.dat", "saves.dat",
                                                   "tabulka.dat"}))
            << "game " << i;
        close(fd[i]);
    }
    // Nothing in the process's own directory but the games' folders and the lock it made.
    int jinych = 0;
    for (const auto &e : std::filesystem::directory_iterator(adresar))
        jinych += !e.is_directory();
    EXPECT_EQ(jinych, 0);
}
