// Saves that carry their record: a game saved in one run and loaded in another goes on in the
// saved record, checks as one game and reaches what the same game played without the save
// reaches; a save its record does not lead to loads as its file says, unverified.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formaty.h"
#include "mesta.h"
#include "pomocne.h"
#include "shell.h"
#include "soubory.h"
#include "zaznamy.h"

namespace {

namespace fs = std::filesystem;

// A private empty directory as the current one while it lives.
class Adresar {
  public:
    Adresar() : puvodni_(fs::current_path()) {
        std::string vzor = fs::temp_directory_path() / "vorak-ulozene-XXXXXX";
        cesta_ = mkdtemp(vzor.data());
        fs::current_path(cesta_);
    }
    ~Adresar() {
        fs::current_path(puvodni_);
        fs::remove_all(cesta_);
    }

  private:
    fs::path puvodni_, cesta_;
};

// Plays as a player who knows what he wants: the first keys, then one step of the plan each
// time the town's menu waits, a space to every other wait. Without `dohrat` the run stops
// once the plan is done; with it, spaces take it to the end of the program.
class Hrac : public Platforma {
  public:
    Hrac(const Konzole &k, std::vector<int> prvni, std::vector<std::vector<int>> plan, bool dohrat)
        : k_(k), fronta_(prvni.begin(), prvni.end()), plan_(plan.begin(), plan.end()),
          dohrat_(dohrat) {}
    bool kbhit() override { return true; }
    void spi() override {}
    CasDne cas_dne() override { return {10, 0, 0}; }
    int getch() override {
        if (fronta_.empty()) {
            if (plan_.empty() && (!dohrat_ || ++dohrano_ > 200))
                throw KonecSkriptu();
            if (!plan_.empty() && v_meste()) {
                fronta_.assign(plan_.front().begin(), plan_.front().end());
                plan_.pop_front();
            } else {
                return klavesa::mezera;
            }
        }
        const int k = fronta_.front();
        fronta_.pop_front();
        return k;
    }

  private:
    bool v_meste() const {
        for (int y = 1; y <= Konzole::vyska; ++y)
            if (k_.radek(y).find("CO MUZES PODNIKNOUT:") != std::string::npos)
                return true;
        return false;
    }
    const Konzole &k_;
    std::deque<int> fronta_;
    std::deque<std::vector<int>> plan_;
    bool dohrat_;
    int dohrano_ = 0;
};

const std::vector<int> nova_hra = sled('z', 'm', 'L', 'i', klavesa::enter);
const std::vector<int> plavba = sled('o', klavesa::enter);
const std::vector<int> uloz = sled('z', 'u', '1', klavesa::enter, 'a', klavesa::enter);
const std::vector<int> nahraj_prvni = sled('n', '1', klavesa::enter);
const std::vector<int> konec = sled('z', 'k');

struct Beh {
    Zaznam zaznam;
    std::string obrazovka; // the screen when the run stopped
};

// One run of the program in the current directory, recorded as the program records it.
Beh hraj_beh(std::uint32_t seminko, const std::vector<int> &prvni,
             const std::vector<std::vector<int>> &plan, bool dohrat) {
    auto r = std::make_unique<Relace>();
    r->zasej_nahodu(seminko);
    Hrac h(r->kon, prvni, plan, dohrat);
    Zaznamnik z(*r, h, seminko, "zkouska");
    r->nastav_platformu(&z);
    r->zaznamy = &z;
    bool skoncila = false;
    try {
        hraj(*r);
        skoncila = true;
    } catch (const KonecSkriptu &) {
    }
    return {z.zaznam(skoncila), vypis_obrazovky(r->kon)};
}

Prehrani prehraj_jinde(const Zaznam &z) {
    Adresar a;
    return prehraj(z);
}

// The fortune at the top of this directory's hall of fame.
std::int64_t nejlepsi_v_tabulce() {
    const std::optional<std::string> t = soubor("tabulka.dat");
    std::array<Tabulka, 5> radky{};
    if (!t || !cti_tabulku(*t, radky))
        return -1;
    return radky[0].prachy;
}

class UlozeneZaznamy : public ::testing::Test {
  protected:
    void SetUp() override { adresar_programu = VORAK_ZDROJE "/data"; }
};

// Saved in one run after three voyages, loaded in another that makes two more and quits: the
// joined record checks, reaches the fortune the hall of fame shows, and parts from the same
// game played in one run (saving, then back to town) only in the keys of the month it was
// saved in: every digest, every other month and the result are the same.
TEST_F(UlozeneZaznamy, NahranaHraPokracujeVZaznamuUlozene) {
    for (const std::uint32_t seminko : {19u, 1738u}) {
        SCOPED_TRACE(seminko);
        Beh jedna;
        {
            Adresar a;
            jedna = hraj_beh(seminko, nova_hra,
                             {plavba, plavba, plavba, sled(uloz, klavesa::mezera, 'v'), plavba,
                              plavba, konec},
                             true);
        }
        Adresar a;
        const Beh ulozeni = hraj_beh(seminko, nova_hra, {plavba, plavba, plavba, uloz}, false);
        const std::optional<std::string> text = soubor("save1.zaznam");
        ASSERT_TRUE(text);
        const PrectenyZaznam ulozeny = cti_zaznam(*text);
        ASSERT_TRUE(ulozeny) << *text;
        EXPECT_EQ(ulozeny.zaznam.pocet_kodu(), ulozeni.zaznam.pocet_kodu());

        // Another seed: after the load only the saved game's dice count.
        const Beh nahrani = hraj_beh(seminko + 1000, nahraj_prvni, {plavba, plavba, konec}, true);
        const Zaznam &z = nahrani.zaznam;
        ASSERT_FALSE(z.neovereno) << nahrani.obrazovka;
        ASSERT_EQ(z.nahrano, std::vector<std::size_t>{ulozeny.zaznam.pocet_kodu()});
        EXPECT_EQ(z.seminko, seminko);
        ASSERT_TRUE(z.zaver);
        ASSERT_TRUE(jedna.zaznam.zaver);

        const PrectenyZaznam precteny = cti_zaznam(zapis_zaznamu(z));
        ASSERT_TRUE(precteny);
        const Prehrani v = prehraj_jinde(precteny.zaznam);
        EXPECT_TRUE(v.drzi) << "parts at month " << v.rozdilny_mesic << "\n" << zapis_zaznamu(z);
        EXPECT_EQ(v.dosazeno, *z.zaver);
        EXPECT_EQ(z.zaver->jmeni, nejlepsi_v_tabulce());

        EXPECT_EQ(*z.zaver, *jedna.zaznam.zaver);
        ASSERT_EQ(z.mesice.size(), jedna.zaznam.mesice.size());
        ASSERT_GE(z.mesice.size(), 5u);
        for (std::size_t m = 0; m < z.mesice.size(); ++m) {
            SCOPED_TRACE(m + 1);
            EXPECT_EQ(z.mesice[m].otisk, jedna.zaznam.mesice[m].otisk);
            if (m != 3) { // the month after the third voyage: saved, and back to town
                EXPECT_EQ(z.mesice[m], jedna.zaznam.mesice[m]);
            }
        }
        // The message after a save waits for a key and leaves it to the main menu, which
        // the same game without the load takes back to town: the space and V the loaded
        // game never reads, straight after the save's keys.
        std::string bez_navratu = jedna.zaznam.mesice[3].kody;
        ASSERT_EQ(bez_navratu.substr(0, uloz.size() + 2), "zu1\ra\r v");
        bez_navratu.erase(uloz.size(), 2);
        EXPECT_EQ(z.mesice[3].kody, bez_navratu);
    }
}

} // namespace
