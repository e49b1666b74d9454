// Records of whole runs: a run recorded as it is played replays to the same months, result
// and frames; an edited record parts at the month it changes; the language is part of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesta.h"
#include "nahodna_hra.h"
#include "otisk.h"
#include "preklad.h"
#include "shell.h"
#include "zaznamy.h"

namespace {

// A private empty directory as the current one while it lives.
class PrazdnyAdresar {
  public:
    PrazdnyAdresar() : puvodni_(std::filesystem::current_path()) {
        std::string vzor = (std::filesystem::temp_directory_path() / "vorak-zaznamy-XXXXXX");
        cesta_ = mkdtemp(vzor.data());
        std::filesystem::current_path(cesta_);
    }
    ~PrazdnyAdresar() {
        std::filesystem::current_path(puvodni_);
        std::filesystem::remove_all(cesta_);
    }

  private:
    std::filesystem::path puvodni_, cesta_;
};

// What the player sees, folded into a digest before each code the game reads; the clock at
// the bottom row's columns 54 to 69 is left out, as a replay keeps its own time.
struct Snimky {
    std::uint64_t otisk = Otisk::zaklad;
    long snimku = 0;
    void pridej(const Konzole &k) {
        Otisk o;
        o.cislo(static_cast<std::int64_t>(otisk));
        for (int y = 1; y <= Konzole::vyska; ++y)
            for (int x = 1; x <= Konzole::sirka; ++x)
                if (y != Konzole::vyska || x < 54 || x > 69)
                    o.cislo(k.bunka(x, y).znak | (std::int64_t{k.bunka(x, y).atribut} << 8));
        for (int v : {k.kx, k.ky, k.kurzor})
            o.cislo(v);
        otisk = o.hodnota();
        ++snimku;
    }
};

// Takes the frame where the game first waits for each code (asks whether a key is there, or
// reads it), once the code is there: a code that never comes shows none.
class SnimkujiciPlatforma : public Platforma {
  public:
    SnimkujiciPlatforma(Platforma &p, const Konzole &k) : p_(p), k_(k) {}
    Snimky snimky;
    bool kbhit() override {
        snimek();
        return p_.kbhit();
    }
    int getch() override {
        snimek();
        const int kod = p_.getch();
        snimky = *cekajici_;
        cekajici_.reset();
        return kod;
    }
    void spi() override { p_.spi(); }
    CasDne cas_dne() override { return p_.cas_dne(); }

  private:
    Platforma &p_;
    const Konzole &k_;
    std::optional<Snimky> cekajici_;
    void snimek() {
        if (cekajici_)
            return;
        cekajici_ = snimky;
        cekajici_->pridej(k_);
    }
};

struct Nahrano {
    Zaznam zaznam;
    Snimky snimky;
};

// One run of the program on random keys, recorded, in an empty directory of its own.
Nahrano nahraj(std::uint32_t seminko, long klaves, const char *jazyk = "cs",
               std::uint32_t den = 0) {
    PrazdnyAdresar adresar;
    auto r = std::make_unique<Relace>();
    r->nastav_jazyk(jazyk);
    r->zasej_nahodu(seminko);
    r->den_startu = den; // a run that starts a daily voyage of that day
    NahodnaPlatforma n(seminko, klaves);
    SnimkujiciPlatforma s(n, r->kon);
    Zaznamnik z(*r, s, seminko, "zkouska");
    r->nastav_platformu(&z);
    bool skoncila = false;
    try {
        hraj(*r);
        skoncila = true;
    } catch (const KonecSkriptu &) {
    }
    return {z.zaznam(skoncila), s.snimky};
}

struct Prehrano {
    Prehrani v;
    Snimky snimky;
};

Prehrano prehraj_v_prazdnem(const Zaznam &z) {
    PrazdnyAdresar adresar;
    auto r = std::make_unique<Relace>();
    Prehrano p;
    p.v = prehraj(z, *r, nullptr, [&p](std::uint16_t, Relace &hra) {
        p.snimky.pridej(hra.kon);
        return true;
    });
    return p;
}

class ZaznamyHer : public ::testing::Test {
  protected:
    void SetUp() override { adresar_programu = VORAK_ZDROJE "/data"; }
};

// Runs with several months, one cut off by its keys' end, one ended by the player.
TEST_F(ZaznamyHer, NahranaHraSePrehrajeStejne) {
    struct Beh {
        std::uint32_t seminko;
        long klaves;
        const char *jazyk;
    };
    int dohranych = 0, mesicu = 0;
    for (const Beh b :
         {Beh{19, 20000, "cs"}, Beh{44, 20000, "cs"}, Beh{30, 1500, "cs"}, Beh{92, 20000, "en"}}) {
        SCOPED_TRACE(b.seminko);
        const Nahrano n = nahraj(b.seminko, b.klaves, b.jazyk);
        mesicu += static_cast<int>(n.zaznam.mesice.size());
        // Through its text, as a file keeps it.
        const PrectenyZaznam precteny = cti_zaznam(zapis_zaznamu(n.zaznam));
        ASSERT_TRUE(precteny) << zapis_zaznamu(n.zaznam);
        ASSERT_EQ(precteny.zaznam, n.zaznam);
        const Prehrano p = prehraj_v_prazdnem(precteny.zaznam);
        EXPECT_TRUE(p.v.drzi) << "parts at month " << p.v.rozdilny_mesic;
        EXPECT_EQ(p.v.mesicu, static_cast<int>(n.zaznam.mesice.size()));
        EXPECT_EQ(p.snimky.snimku, n.snimky.snimku);
        EXPECT_EQ(p.snimky.otisk, n.snimky.otisk) << "the replay shows other frames";
        if (n.zaznam.zaver) {
            ++dohranych;
            EXPECT_EQ(p.v.dosazeno, *n.zaznam.zaver);
        }
    }
    EXPECT_EQ(dohranych, 3);
    EXPECT_GT(mesicu, 10);
}

// A run that starts a daily voyage names its day, and replays with that day's dice; the same
// keys under another day's name part from it at once.
TEST_F(ZaznamyHer, DenniPlavbaSePrehrajeSeSvymDnem) {
    const Nahrano n = nahraj(7, 20000, "cs", 20261231);
    ASSERT_EQ(n.zaznam.denni, "2026-12-31");
    ASSERT_GE(n.zaznam.mesice.size(), 2u);
    const PrectenyZaznam precteny = cti_zaznam(zapis_zaznamu(n.zaznam));
    ASSERT_TRUE(precteny);
    const Prehrano p = prehraj_v_prazdnem(precteny.zaznam);
    EXPECT_TRUE(p.v.drzi) << "parts at month " << p.v.rozdilny_mesic;
    EXPECT_EQ(p.snimky.otisk, n.snimky.otisk) << "the replay shows other frames";

    Zaznam jiny_den = n.zaznam;
    jiny_den.denni = "2026-12-30";
    EXPECT_FALSE(prehraj_v_prazdnem(jiny_den).v.drzi);
    Zaznam zadny_den = n.zaznam;
    zadny_den.denni = "31. 12. 2026";
    const Prehrani v = prehraj_v_prazdnem(zadny_den).v;
    EXPECT_FALSE(v.drzi);
    EXPECT_EQ(v.rozdilny_mesic, 1);
}

// An edit parts the replay from the record at the month it changes, never before it.
TEST_F(ZaznamyHer, UpravenyZaznamSeLisiVMesici) {
    const Nahrano n = nahraj(53, 20000);
    ASSERT_GE(n.zaznam.mesice.size(), 3u);
    const int posledni = static_cast<int>(n.zaznam.mesice.size());
    struct Uprava {
        const char *co;
        void (*uprav)(Zaznam &);
        int mesic;
    };
    const Uprava upravy[] = {
        {"the digest of month 2", [](Zaznam &z) { z.mesice[1].otisk ^= 1; }, 2},
        {"a key of month 2 away",
         [](Zaznam &z) {
             z.mesice[1].kody.pop_back();
             z.mesice[1].casy.pop_back();
         },
         2},
        {"month 3's end later",
         [](Zaznam &z) {
             z.mesice[2].kody += z.mesice[3].kody.substr(0, 1);
             z.mesice[2].casy.push_back(1);
         },
         3},
        {"the last month gone", [](Zaznam &z) { z.mesice.pop_back(); }, posledni},
        {"another seed", [](Zaznam &z) { ++z.seminko; }, 1},
    };
    for (const Uprava &u : upravy) {
        SCOPED_TRACE(u.co);
        Zaznam z = n.zaznam;
        u.uprav(z);
        const Prehrani v = prehraj_v_prazdnem(z).v;
        EXPECT_FALSE(v.drzi);
        EXPECT_EQ(v.rozdilny_mesic, u.mesic);
    }
}

// A claimed result the replay does not reach is refused after the last month.
TEST_F(ZaznamyHer, VysledekMusiBytDosazeny) {
    const Nahrano n = nahraj(44, 20000);
    ASSERT_TRUE(n.zaznam.zaver);
    Zaznam z = n.zaznam;
    z.zaver->jmeni += 1000;
    const Prehrani v = prehraj_v_prazdnem(z).v;
    EXPECT_FALSE(v.drzi);
    EXPECT_EQ(v.rozdilny_mesic, static_cast<int>(z.mesice.size()) + 1);
}

// The language is part of the game: the same keys play another game in another language.
TEST_F(ZaznamyHer, JazykJeSoucastiZaznamu) {
    const Nahrano n = nahraj(75, 20000, "en");
    ASSERT_EQ(n.zaznam.jazyk, "en");
    EXPECT_EQ(n.zaznam.otisk_katalogu, otisk_katalogu("en"));
    EXPECT_NE(otisk_katalogu("en"), otisk_katalogu("cs"));
    ASSERT_GE(n.zaznam.mesice.size(), 1u);
    EXPECT_TRUE(prehraj_v_prazdnem(n.zaznam).v.drzi);
    Zaznam cesky = n.zaznam;
    cesky.jazyk = "cs";
    EXPECT_FALSE(prehraj_v_prazdnem(cesky).v.drzi);
}

// A record names its language's texts as the program holds them: the page hands its program
// the texts at start (the browser's build has only the languages' names compiled in), and the
// digest follows them, so the same texts digest alike in both builds and other texts do not.
TEST_F(ZaznamyHer, OtiskKataloguJsouTextyProgramu) {
    std::ifstream f(VORAK_TABULKA_EN, std::ios::binary);
    const std::vector<unsigned char> tabulka{std::istreambuf_iterator<char>(f),
                                             std::istreambuf_iterator<char>()};
    ASSERT_GT(tabulka.size(), 100u) << VORAK_TABULKA_EN;
    const std::uint64_t zkompilovany = otisk_katalogu("en");
    ASSERT_TRUE(nacti_katalog(tabulka.data(), tabulka.size()));
    EXPECT_EQ(otisk_katalogu("en"), zkompilovany);
    std::vector<unsigned char> jina = tabulka;
    const std::string hotovost = "Cash:";
    auto it = std::search(jina.begin(), jina.end(), hotovost.begin(), hotovost.end());
    ASSERT_NE(it, jina.end());
    *it = 'K';
    ASSERT_TRUE(nacti_katalog(jina.data(), jina.size()));
    EXPECT_NE(otisk_katalogu("en"), zkompilovany);
    ASSERT_TRUE(nacti_katalog(tabulka.data(), tabulka.size())); // the texts as compiled again
    EXPECT_EQ(otisk_katalogu("en"), zkompilovany);
}

// The fortune a result claims is the one the hall of fame enters: cash + account - debt,
// held at the limits of the table's 32-bit worth.
TEST(ZaverHry, JmeniJakoVSiniSlavy) {
    struct Pripad {
        i32 hotovost, konto, dluh;
        std::int64_t jmeni;
    };
    for (const Pripad p : {Pripad{5000, 0, 0, 5000}, Pripad{100, 2000, 700, 1400},
                           Pripad{0, 0, 9000, -9000}, Pripad{INT32_MAX, INT32_MAX, 0, INT32_MAX},
                           Pripad{INT32_MIN + 1, 0, INT32_MAX, INT32_MIN}}) {
        Hra h;
        h.hotovost() = p.hotovost, h.konto() = p.konto, h.dluh() = p.dluh;
        h.pocet_plaveb = 4;
        h.obtiznost = 2;
        const ZaverHry z = zaver_hry(h, 3);
        EXPECT_EQ(z.jmeni, p.jmeni) << p.hotovost << " " << p.konto << " " << p.dluh;
        EXPECT_EQ(z.plaveb, 3);
        EXPECT_EQ(z.mesicu, 3);
    }
}

} // namespace
