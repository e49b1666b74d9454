// Saves that carry their record: a game saved in one run and loaded in another goes on in the
// saved record, checks as one game and reaches what the same game played without the save
// reaches; a save its record does not lead to loads as its file says, unverified.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formaty.h"
#include "hrac.h"
#include "mesta.h"
#include "pomocne.h"
#include "shell.h"
#include "ukladani.h"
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


const std::vector<int> uloz = sled('z', 'u', '1', klavesa::enter, 'a', klavesa::enter);
const std::vector<int> nahraj_prvni = sled('n', '1', klavesa::enter);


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
        // The entry keeps the record it was made with beside the table.
        const std::optional<std::string> zaznam_vstupu = soubor("tabulka-1.zaznam");
        ASSERT_TRUE(zaznam_vstupu);
        const PrectenyZaznam vstup = cti_zaznam(*zaznam_vstupu);
        ASSERT_TRUE(vstup);
        ASSERT_TRUE(vstup.zaznam.zaver);
        EXPECT_EQ(vstup.zaznam.zaver->jmeni, nejlepsi_v_tabulce());
        EXPECT_TRUE(prehraj_jinde(vstup.zaznam).drzi);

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

// The fortune of the game a save file holds.
std::int64_t jmeni_ulozene(const std::string &soubor_hry) {
    Hra h;
    mesta_z_dat(h);
    const std::optional<std::string> obsah = soubor(soubor_hry);
    if (!obsah || !cti_hru(*obsah, h))
        return -1;
    return zaver_hry(h, 0).jmeni;
}

// A slot its record does not lead to loads as its file says, and the game goes on
// unverified from there: its record and its hall-of-fame entry's are refused as such. A
// record that does not read is told as a damaged file; none at all, or another game's, is not.
TEST_F(UlozeneZaznamy, PoziceBezSvehoZaznamuSeNahrajeNeoverena) {
    struct Pripad {
        const char *co;
        void (*uprav)();
        bool hlasi;
    };
    const Pripad pripady[] = {
        {"the cash edited by hand",
         [] {
             Hra h;
             mesta_z_dat(h);
             ASSERT_TRUE(cti_hru(*soubor("save1.dat"), h));
             h.hotovost() += 1000;
             std::memcpy(h.mesto1, h.mesto, sizeof h.mesto1); // the town the file names
             vytvor("save1.dat", zapis_hry(h));
         },
         false},
        {"no record", [] { fs::remove("save1.zaznam"); }, false},
        {"an empty record", [] { vytvor("save1.zaznam", ""); }, false},
        {"another game's record", [] { fs::copy_file("save2.zaznam", "save1.zaznam",
                                                      fs::copy_options::overwrite_existing); },
         false},
        {"a garbled record", [] { vytvor("save1.zaznam", "vorak-zaznam 1\nhra ?\n"); }, true},
        {"a record cut short",
         [] {
             const std::string z = *soubor("save1.zaznam");
             vytvor("save1.zaznam", z.substr(0, z.size() / 2));
         },
         true},
        {"a record of another version", [] { vytvor("save1.zaznam", "vorak-zaznam 9\n"); }, true},
    };
    for (const Pripad &pr : pripady) {
        SCOPED_TRACE(pr.co);
        Adresar a;
        hraj_beh(5, nova_hra, {plavba, plavba, sled('z', 'u', '2', klavesa::enter, 'b',
                                                    klavesa::enter)}, false);
        hraj_beh(6, nova_hra, {plavba, uloz}, false);
        ASSERT_TRUE(soubor("save1.dat"));
        ASSERT_TRUE(soubor("save2.zaznam"));
        pr.uprav();
        const std::int64_t jmeni = jmeni_ulozene("save1.dat");
        ASSERT_GT(jmeni, 0);
        const Beh nahrani = hraj_beh(7, nahraj_prvni, {}, false);
        EXPECT_EQ(nahrani.zaver.jmeni, jmeni) << "the slot loads as its file says";
        EXPECT_EQ(nahrani.videno.find("save1.zaznam je poškozený") != std::string::npos,
                  pr.hlasi)
            << nahrani.obrazovka;
        EXPECT_EQ(nahrani.zaznam.neovereno, 0);
        EXPECT_TRUE(nahrani.zaznam.nahrano.empty());

        const Beh konec_hry = hraj_beh(7, nahraj_prvni, {konec}, true);
        ASSERT_TRUE(konec_hry.zaznam.zaver);
        EXPECT_EQ(konec_hry.zaznam.zaver->jmeni, jmeni);
        EXPECT_EQ(nejlepsi_v_tabulce(), jmeni);
        const Pravidla pravidla = pravidla_programu(konec_hry.zaznam.otisk_mest);
        EXPECT_EQ(cti_overitelny_zaznam(zapis_zaznamu(konec_hry.zaznam), pravidla).odmitnuti,
                  Odmitnuti::neovereny);
        const std::optional<std::string> vstup = soubor("tabulka-1.zaznam");
        ASSERT_TRUE(vstup);
        EXPECT_EQ(cti_overitelny_zaznam(*vstup, pravidla).odmitnuti, Odmitnuti::neovereny);
        // Saved again, the game stays unverified in the next run.
        hraj_beh(8, nahraj_prvni, {sled('z', 'u', '3', klavesa::enter, 'c', klavesa::enter)},
                 false);
        const PrectenyZaznam treti = cti_zaznam(soubor("save3.zaznam").value_or(""));
        ASSERT_TRUE(treti);
        EXPECT_EQ(treti.zaznam.neovereno, 0);
        const std::string bez = soubor("save3.dat").value_or("");
        const Beh dalsi = hraj_beh(9, sled('n', '3', klavesa::enter), {}, false);
        EXPECT_EQ(dalsi.zaznam.neovereno, 0);
    }
}

// A daily voyage saved after its first voyage loads in a classic run and goes on with that
// day's dice: the joined record checks as that day's, and under another day's name parts.
TEST_F(UlozeneZaznamy, DenniPlavbaSeNahrajeSeSvymDnem) {
    Adresar a;
    const Zaznam ulozena = hraj_beh(3, sled('L', 'i', klavesa::enter), {plavba, uloz}, false, 20261231).zaznam;
    ASSERT_EQ(ulozena.mesice.size(), 1u) << zapis_zaznamu(ulozena);
    ASSERT_EQ(soubor("save1.denni"), "2026-12-31\n");

    const Beh nahrani = hraj_beh(4, nahraj_prvni, {plavba, {}}, false);
    const Zaznam &z = nahrani.zaznam;
    ASSERT_FALSE(z.neovereno) << nahrani.obrazovka;
    EXPECT_EQ(z.denni, "2026-12-31");
    EXPECT_EQ(z.mesice.size(), 2u) << nahrani.obrazovka;
    const Prehrani v = prehraj_jinde(z);
    EXPECT_TRUE(v.drzi) << "parts at month " << v.rozdilny_mesic;
    EXPECT_EQ(v.mesicu, 2);
    Zaznam jiny_den = z;
    jiny_den.denni = "2026-12-30";
    EXPECT_FALSE(prehraj_jinde(jiny_den).drzi);
}

// A daily saved after its 20th voyage, loaded in another run that sails the last four: the
// loaded game goes on in the saved record with its day's dice, reaches the daily's end, and
// the joined record replays through all 24 voyages on its day.
TEST_F(UlozeneZaznamy, DenniUlozenaPoDvacatePlavbeDojedeDoKonce) {
    Adresar a;
    const std::vector<int> pujcka = sled('l', '1', '2', '0', '0', '0', '0', klavesa::enter, 'a', 'z');
    std::vector<std::vector<int>> plan{pujcka};
    for (int i = 0; i < 20; ++i)
        plan.push_back(plavba);
    plan.push_back(uloz);
    const Beh ulozeni = hraj_beh(5, sled('L', 'i', klavesa::enter), plan, false, 20261231);
    ASSERT_EQ(ulozeni.zaver.plaveb, 20) << ulozeni.obrazovka;
    ASSERT_EQ(soubor("save1.denni"), "2026-12-31\n");

    const Beh nahrani = hraj_beh(6, nahraj_prvni, {plavba, plavba, plavba, plavba}, true);
    const Zaznam &z = nahrani.zaznam;
    ASSERT_FALSE(z.neovereno) << nahrani.obrazovka;
    EXPECT_EQ(z.denni, "2026-12-31");
    EXPECT_NE(nahrani.videno.find("DNEŠNÍ PLAVBA SKONČILA!"), std::string::npos) << nahrani.obrazovka;
    EXPECT_EQ(z.mesice.size(), 24u);
    const Prehrani v = prehraj_jinde(z);
    EXPECT_TRUE(v.drzi) << "parts at month " << v.rozdilny_mesic;
    EXPECT_EQ(v.mesicu, 24);
}

// Beside the table each row's record: an entry takes its record to its row, the rows it
// passes take theirs one down, and the one pushed off loses its own. A game without a
// record leaves its row's file empty.
class ZaznamyTabulky : public Konzolovy, public ZaznamyHry {
  protected:
    std::string dalsi;
    Ulozeni pri_ulozeni(Relace &, const std::string &) override { return {}; }
    Nahrani pri_nahrani(Relace &, const std::string &, const std::optional<std::string> &,
                        std::uint32_t) override {
        return Nahrani::neoverena;
    }
    std::string pri_zapisu_vysledku(Relace &) override { return dalsi; }
};

TEST_F(ZaznamyTabulky, ZaznamJdeSeSvymRadkem) {
    Adresar a;
    r.zaznamy = this;
    struct Vstup {
        const char *jmeno;
        i32 jmeni;
        const char *zaznam;
    };
    for (const Vstup v : {Vstup{"A", 30, "zaznam A\n"}, Vstup{"B", 50, "zaznam B\n"},
                          Vstup{"C", 10, ""}, Vstup{"D", 40, "zaznam D\n"},
                          Vstup{"E", 20, "zaznam E\n"}, Vstup{"F", 45, "zaznam F\n"},
                          Vstup{"G", 5, "zaznam G\n"}}) {
        hra = Hra{};
        std::strcpy(hra.jmeno, v.jmeno);
        hra.hotovost() = v.jmeni;
        hra.obtiznost = 1;
        dalsi = v.zaznam;
        stiskni(klavesa::mezera);
        ASSERT_TRUE(dobehni([&] { zapis_do_tabulky(r); }));
    }
    std::array<Tabulka, 5> radky{};
    ASSERT_TRUE(cti_tabulku(soubor("tabulka.dat").value_or(""), radky));
    // Best first in the file: B 50, F 45, D 40, A 30, E 20; C (no record) and G went off.
    const char *ocekavane[5] = {"zaznam B\n", "zaznam F\n", "zaznam D\n", "zaznam A\n",
                                "zaznam E\n"};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(soubor("tabulka-" + std::to_string(k) + ".zaznam"), ocekavane[k - 1]);
        EXPECT_EQ(std::string("zaznam ") + radky[static_cast<std::size_t>(k - 1)].jmeno + "\n",
                  ocekavane[k - 1]);
    }
}

TEST_F(ZaznamyTabulky, HraBezZaznamuNechaRadekPrazdny) {
    Adresar a;
    r.zaznamy = this;
    for (const auto &[jmeno, zaznam] : {std::pair{"A", "zaznam A\n"}, std::pair{"B", ""}}) {
        hra = Hra{};
        std::strcpy(hra.jmeno, jmeno);
        hra.hotovost() = 100;
        hra.obtiznost = 1;
        dalsi = zaznam;
        stiskni(klavesa::mezera);
        ASSERT_TRUE(dobehni([&] { zapis_do_tabulky(r); }));
    }
    // At an equal worth the new entry goes first: B without a record, A below with its own.
    EXPECT_EQ(soubor("tabulka-1.zaznam").value_or("?"), "");
    EXPECT_EQ(soubor("tabulka-2.zaznam"), "zaznam A\n");
}

} // namespace
