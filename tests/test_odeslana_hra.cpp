// The record a game sends as it enters a hall of fame, checked by the board's own replay: a
// classic game quit from the main menu and a daily voyage at its end are each taken at the
// fortune the game reached, a daily on its day.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "hra_se_zaznamem.h"
#include "odesilani.h"
#include "otisk.h"
#include "prehravac.h"

namespace {

std::string mesta() {
    std::string obsah;
    EXPECT_TRUE(precteno_cele(precti_soubor(VORAK_ZDROJE "/data/mesta.dat", obsah)));
    return obsah;
}

// Takes the record to send the first time a game enters a hall of fame.
struct Zachytavac : SvetovaTabulka {
    Zaznamnik *zaznamnik = nullptr;
    Relace *r = nullptr;
    std::string zaznam;
    ZaverHry zaver; // the game as it entered
    int odeslano = 0;
    void odesli() override {
        if (odeslano++ == 0) {
            zaznam = odesilani::zaznam_k_odeslani(*zaznamnik, *r);
            zaver = zaver_hry(r->hra, 0);
        }
    }
    std::optional<long> poradi() override { return std::nullopt; }
};

// Keys a player gives: `klavesy` once, then Plavec's sailing from `od`.
class Hrac : public Platforma {
  public:
    Hrac(std::string klavesy, std::uint32_t seminko) : k_(std::move(klavesy)), p_(seminko, 0) {}
    bool kbhit() override { return true; }
    int getch() override {
        if (i_ < k_.size())
            return static_cast<unsigned char>(k_[i_++]);
        return p_.getch();
    }
    void spi() override {}
    CasDne cas_dne() override { return {12, 0, 0}; }

  private:
    std::string k_;
    std::size_t i_ = 0;
    NahodnaPlatforma p_;
};

// Plays a run in a private directory until it is first sent (or its keys run out).
Zachytavac hraj(Platforma &hrac, std::uint32_t seminko, std::uint32_t den) {
    std::string vzor = (std::filesystem::temp_directory_path() / "vorak-odeslana-XXXXXX").string();
    EXPECT_NE(mkdtemp(vzor.data()), nullptr);
    const int fd = open(vzor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Zachytavac z;
    {
        const AdresarHry tady(fd);
        zapis_atomicky("mesta.dat", mesta());
        auto r = std::make_unique<Relace>();
        r->zasej_nahodu(seminko);
        r->den_startu = den;
        Zaznamnik zaznamnik(*r, hrac, seminko, VORAK_VERZE);
        z.zaznamnik = &zaznamnik;
        z.r = r.get();
        r->svet = &z;
        r->nastav_platformu(&zaznamnik);
        try {
            hraj(*r);
        } catch (const KonecSkriptu &) {
        }
        z.zaznamnik = nullptr;
        z.r = nullptr;
    }
    close(fd);
    std::filesystem::remove_all(vzor);
    return z;
}

server::Vysledek prijato(const std::string &zaznam) {
    const server::Prehravac p(mesta());
    const server::Meze meze;
    const server::Hlidac h(meze.cpu);
    const server::Overeni o = p.over(zaznam, meze, h);
    if (const auto *odmitnuti = std::get_if<server::Odmitnuti>(&o)) {
        ADD_FAILURE() << odmitnuti->text << "\n" << zaznam;
        return {};
    }
    return std::get<server::Vysledek>(o);
}

} // namespace

// A classic game: a new one, a voyage, back to the main menu and quit ("k"); its record as
// sent ends there, closed for the end screens, and the board's replay reaches its fortune.
TEST(OdeslanaHra, KlasickaHraJeNaTabuliSeSvymMajetkem) {
    Hrac hrac("zmWang Li\ro1    zk", 7);
    const Zachytavac z = hraj(hrac, 7, 0);
    ASSERT_EQ(z.odeslano, 1);
    const server::Vysledek v = prijato(z.zaznam);
    EXPECT_EQ(v.majetek, z.zaver.jmeni);
    EXPECT_EQ(v.jmeno, "Wang Li");
    EXPECT_EQ(v.obtiznost, 1);
    EXPECT_EQ(v.plaveb, 1);
    EXPECT_EQ(v.den, "");
    // Without the keys that close it, the record stops inside the end screens: refused.
    const std::string bez = zapis_zaznamu([&] {
        PrectenyZaznam p = cti_zaznam(z.zaznam, pravidla_programu(otisk_bajtu(mesta())));
        EXPECT_TRUE(p);
        Zaznam zz = p.zaznam;
        zz.rozehrany.kody.resize(zz.rozehrany.kody.size() - 4);
        zz.rozehrany.casy.resize(zz.rozehrany.casy.size() - 4);
        return zz;
    }());
    const server::Prehravac p(mesta());
    const server::Meze meze;
    EXPECT_TRUE(std::holds_alternative<server::Odmitnuti>(p.over(bez, meze, server::Hlidac(meze.cpu))));
}

// A daily voyage sailed to its end: sent as its result shows, ranked on its day.
TEST(OdeslanaHra, DenniPlavbaJeNaTabuliSvehoDne) {
    Plavec plavec(2, 0, 4000);
    const Zachytavac z = hraj(plavec, 2, 20261231);
    ASSERT_GE(z.odeslano, 1);
    const server::Vysledek v = prijato(z.zaznam);
    EXPECT_EQ(v.den, "2026-12-31");
    EXPECT_EQ(v.majetek, z.zaver.jmeni);
    EXPECT_EQ(v.plaveb, 24);
}
