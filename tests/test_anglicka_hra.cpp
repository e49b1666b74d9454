// The English edition played by random keys: every text the game looks up is in the
// catalogue, the game's rules and files do not depend on the language, and Czech is back
// untouched afterwards.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "mesta.h"
#include "nahodna_hra.h"
#include "pomocne.h"
#include "preklad.h"
#include "shell.h"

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
    ASSERT_TRUE(nastav_jazyk("en"));
    NahodnaPlatforma p(21, 300000);
    nastav_nahodu(nullptr);
    zasej_nahodu(21);
    VysledekHry v = hraj_nahodne(p, nullptr);
    nastav_jazyk("cs");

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
