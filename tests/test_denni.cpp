// The daily voyage: every player of a day meets the same markets, destinations and events
// month by month whatever they open on the way, the game ends after its 24th voyage with its
// result and board entry, and a daily saved on the way loads and ends at the same place.
#include <unistd.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cp852.h"
#include "denni.h"
#include "pomocne.h"
#include "shell.h"
#include "soubory.h"

namespace {

constexpr std::uint32_t den = 20261231;

// Keys as queued, then a blank for every "press SPACE" wait; a game that only ever waits
// (stuck in a screen the plan does not leave) ends the script.
class KlavesyNaPozadani : public Platforma {
  public:
    std::deque<int> klavesy;
    bool kbhit() override { return true; }
    int getch() override {
        if (klavesy.empty()) {
            if (++naprazdno_ > 200)
                throw KonecSkriptu();
            return ' ';
        }
        naprazdno_ = 0;
        int k = klavesy.front();
        klavesy.pop_front();
        return k;
    }
    void spi() override {}
    CasDne cas_dne() override { return {12, 0, 0}; }
    void pis(std::string_view t) {
        for (char c : t)
            klavesy.push_back(static_cast<unsigned char>(c));
    }

  private:
    int naprazdno_ = 0;
};

// What a month of a daily game deals, taken on arriving: the month's market, the five
// destinations the departure offered before, and the money after the voyage's events.
struct Mesic {
    int pocet_plaveb;
    std::array<i32, 10> cena;
    std::array<int, 5> cile;
    i32 hotovost, konto;
    bool operator==(const Mesic &) const = default;
};
void PrintTo(const Mesic &m, std::ostream *os) {
    *os << "month " << m.pocet_plaveb << " cash " << m.hotovost << " destinations";
    for (int c : m.cile)
        *os << ' ' << c;
    *os << " prices";
    for (i32 c : m.cena)
        *os << ' ' << c;
}

// A player: what they press in the town each month before they sail to the first
// destination offered, and where (if anywhere) they save and stop.
struct Hrac {
    std::string pred_odjezdem; // town keys before "o1"
    int ulozit_v_mesici = 0;   // save into slot 3 on arriving in this month, then stop
};

class Denni : public ::testing::Test {
  protected:
    std::filesystem::path puvodni, adresar;
    void SetUp() override {
        adresar = std::filesystem::temp_directory_path() / ("vorak-denni-" + std::to_string(getpid()));
        std::filesystem::remove_all(adresar);
        std::filesystem::create_directories(adresar);
        puvodni = std::filesystem::current_path();
        std::filesystem::current_path(adresar);
        adresar_programu = VORAK_ZDROJE "/data";
    }
    void TearDown() override {
        nastav_platformu(nullptr);
        std::filesystem::current_path(puvodni);
        std::filesystem::remove_all(adresar);
        adresar_programu.clear();
    }

    // Plays from `start` until the daily ends back in the main menu (or the player saves),
    // returning each month as it was reached.
    std::vector<Mesic> hraj(Relace &r, KlavesyNaPozadani &p, const Hrac &h, Prechod start) {
        std::vector<Mesic> mesice;
        nastav_platformu(&p);
        bool konec = false;
        try {
            for (Prechod o = start;;) {
                const bool prijezd = o.kam == Obrazovka::game &&
                                     (o.jak == Prichod::po_plavbe || o.jak == Prichod::denni_hra ||
                                      o.jak == Prichod::po_nahrani);
                if (o.kam == Obrazovka::game && o.jak == Prichod::po_plavbe)
                    mesice.push_back({r.hra.pocet_plaveb, r.hra.cena, r.hra.pet_mest,
                                      r.hra.hotovost(), r.hra.konto()});
                if (o.kam == Obrazovka::denni_konec)
                    konec = true; // its screens, then the main menu
                if (prijezd && !denni_skoncila(r.hra)) {
                    if (o.jak == Prichod::denni_hra) {
                        // Enough for every voyage and guns for every pirate, the same for all.
                        r.hra.hotovost() = 1'000'000;
                        r.hra.pocet_zbrani() = 30;
                    }
                    if (r.hra.pocet_plaveb == h.ulozit_v_mesici) {
                        p.pis("z");   // back to the main menu
                        p.pis("u3");  // save into slot 3
                        p.klavesy.push_back(klavesa::enter);
                        p.pis("denni");
                        p.klavesy.push_back(klavesa::enter);
                        konec = true;
                    } else {
                        p.pis(h.pred_odjezdem);
                        p.pis("o1");
                    }
                }
                const Obrazovka byla = o.kam;
                o = spust(r, o);
                if (h.ulozit_v_mesici ? byla == Obrazovka::save_game
                                      : konec && o.kam == Obrazovka::hlavni_menu)
                    break;
                if (konec && !h.ulozit_v_mesici && o.kam != Obrazovka::denni_konec)
                    ADD_FAILURE() << "the daily's end leads to screen " << static_cast<int>(o.kam);
            }
        } catch (const KonecSkriptu &) {
            ADD_FAILURE() << "the game waited for keys the plan does not give\n"
                          << vypis_obrazovky(r.kon);
        }
        return mesice;
    }

    std::vector<Mesic> denni_hrac(Relace &r, KlavesyNaPozadani &p, const Hrac &h) {
        r.den_startu = den;
        start_programu(r);
        return hraj(r, p, h, Obrazovka::denni);
    }

    static std::string soubor(const char *jmeno) {
        std::ifstream f(jmeno, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(Denni, StejneTrhyCileAUdalostiAtHracOteviraCokoli) {
    KlavesyNaPozadani pa, pb;
    Relace a{&pa}, b{&pb};
    pa.pis("Wang Li");
    pa.klavesy.push_back(klavesa::enter);
    const std::vector<Mesic> ma = denni_hrac(a, pa, {});
    // The name is asked once: the second player of this directory is not asked.
    const std::vector<Mesic> mb = denni_hrac(b, pb, {"ozozoz" "nz"});
    ASSERT_EQ(ma.size(), 24u);
    ASSERT_EQ(mb.size(), 24u);
    for (std::size_t i = 0; i < ma.size(); ++i)
        EXPECT_EQ(ma[i], mb[i]) << "month " << i + 1;
    EXPECT_STREQ(b.hra.jmeno, "Wang Li");

    // Another day deals another game.
    KlavesyNaPozadani pc;
    Relace c{&pc};
    c.den_startu = den + 1;
    start_programu(c);
    const std::vector<Mesic> mc = hraj(c, pc, {}, Obrazovka::denni);
    ASSERT_EQ(mc.size(), 24u);
    EXPECT_NE(mc[0].cena, ma[0].cena);
}

TEST_F(Denni, KonciPoDvacateCtvrtePlavbeVysledkemAZapisem) {
    KlavesyNaPozadani p;
    Relace r{&p};
    p.pis("Wang Li");
    p.klavesy.push_back(klavesa::enter);
    // The host (the browser's page) is handed the text to share once, as the daily ends.
    static std::vector<std::string> predano;
    predano.clear();
    r.pri_sdileni = [](const std::string &text) { predano.push_back(text); };
    const std::vector<Mesic> m = denni_hrac(r, p, {});
    ASSERT_EQ(m.size(), 24u);
    EXPECT_EQ(r.hra.pocet_plaveb, 25);
    ASSERT_EQ(predano.size(), 1u);
    EXPECT_EQ(predano[0], r.sdileni);
    EXPECT_FALSE(r.tok.rozehrana) << "an ended daily cannot be continued";
    EXPECT_FALSE(r.denni()) << "a new game after it has the classic dice";
    const i32 majetek = m.back().hotovost + m.back().konto; // no debt was ever taken
    EXPECT_EQ(r.hra.aktiva, majetek);
    EXPECT_EQ(r.hra.hotovost(), 0) << "no fortune is left for the classic table on quitting";
    // The board of the day, in the hall of fame's format; the classic table untouched.
    const std::string tabulka = soubor("denni-2026-12-31.dat");
    EXPECT_EQ(tabulka.rfind("Wang Li\n" + std::to_string(majetek) + " 2", 0), 0u) << tabulka;
    EXPECT_FALSE(std::filesystem::exists("tabulka.dat"));
    // The text to share names the day, the fortune, the voyages and the difficulty.
    std::istringstream s(r.sdileni);
    std::string radek;
    std::getline(s, radek);
    EXPECT_EQ(radek, "Vorak, dnešní plavba 2026-12-31");
    std::getline(s, radek);
    EXPECT_EQ(radek, "Majetek " + std::to_string(majetek) + "$ po 24 plavbách, obtížnost Stredni");
    std::getline(s, radek);
    EXPECT_EQ(radek.rfind("Otisk hry ", 0), 0u);
    EXPECT_TRUE(s.eof() || s.peek() == EOF) << "no address is configured";
    EXPECT_EQ(radek.size(), 10u + 16u);
}

// Where a world board is configured, the daily's end sends the game once, the day's board
// shows its world rank under its rows, and the text to share ends with the day's board.
TEST_F(Denni, SvetDostaneHruAPoradiStojiPodTabulkouDne) {
    struct Svet : SvetovaTabulka {
        int odeslano = 0;
        void odesli() override { ++odeslano; }
        std::optional<long> poradi() override {
            return odeslano ? std::optional<long>(2) : std::nullopt;
        }
    } svet;
    KlavesyNaPozadani p;
    Relace r{&p};
    p.pis("Wang Li");
    p.klavesy.push_back(klavesa::enter);
    r.svet = &svet;
    r.adresa_sveta = "http://127.0.0.1:8080/vorak";
    ASSERT_EQ(denni_hrac(r, p, {}).size(), 24u);
    EXPECT_EQ(svet.odeslano, 1);
    EXPECT_NE(r.kon.usek(3, 6 + 1, 45).find("PLAVBA DNE 2026-12-31->5"), std::string::npos);
    EXPECT_EQ(r.kon.usek(3, 6 + 11, 45), "Světové pořadí: 2." + std::string(45 - 18, ' '));
    EXPECT_TRUE(r.sdileni.ends_with("\nhttp://127.0.0.1:8080/vorak/?den=2026-12-31\n"))
        << r.sdileni;
}

TEST_F(Denni, UlozenaVDvacatemMesciNahrajeSeAKonciVeCtyrdvacatem) {
    KlavesyNaPozadani pa;
    Relace a{&pa};
    pa.pis("Wang Li");
    pa.klavesy.push_back(klavesa::enter);
    const std::vector<Mesic> cela = denni_hrac(a, pa, {});
    ASSERT_EQ(cela.size(), 24u);

    KlavesyNaPozadani pb;
    Relace b{&pb};
    const std::vector<Mesic> do_ulozeni = denni_hrac(b, pb, {"", 20});
    ASSERT_EQ(do_ulozeni.size(), 19u);
    EXPECT_EQ(soubor("save3.denni"), "2026-12-31\n") << "the mark beside the slot";
    EXPECT_EQ(soubor("save3.dat").find("2026"), std::string::npos) << "the slot's format";

    // A program started for no daily loads it, and the daily goes on to its end.
    KlavesyNaPozadani pc;
    Relace c{&pc};
    start_programu(c);
    pc.pis("n3");
    pc.klavesy.push_back(klavesa::enter);
    nastav_platformu(&pc);
    Prechod o = Obrazovka::hlavni_menu;
    try {
        o = spust(c, o);
        o = spust(c, o);
    } catch (const KonecSkriptu &) {
        FAIL() << vypis_obrazovky(c.kon);
    }
    ASSERT_EQ(o, (Prechod{Obrazovka::game, Prichod::po_nahrani}));
    EXPECT_TRUE(c.denni());
    EXPECT_EQ(c.hra.pocet_plaveb, 20);
    const std::vector<Mesic> zbytek = hraj(c, pc, {}, o);
    ASSERT_EQ(zbytek.size(), 5u);
    for (std::size_t i = 0; i < zbytek.size(); ++i) {
        EXPECT_EQ(zbytek[i].pocet_plaveb, cela[19 + i].pocet_plaveb);
        EXPECT_EQ(zbytek[i].cena, cela[19 + i].cena) << "the day's market of month " << 21 + i;
        EXPECT_EQ(zbytek[i].cile, cela[19 + i].cile);
    }
    EXPECT_EQ(c.hra.pocet_plaveb, 25);
    EXPECT_FALSE(c.tok.rozehrana);
}

TEST(DenniDen, DatumZTextu) {
    struct Radek {
        const char *text;
        std::uint32_t den; // 0: refused
    } radky[] = {
        {"2026-12-31", 20261231}, {"2028-02-29", 20280229}, {"2027-02-29", 0},
        {"2026-13-01", 0},        {"2026-00-10", 0},        {"2026-1-01", 0},
        {"2026-12-31x", 0},       {"20261231", 0},          {"2026-12-32", 0},
        {"+026-12-31", 0},
    };
    for (const Radek &r : radky) {
        const std::optional<std::uint32_t> d = den_z_textu(r.text);
        EXPECT_EQ(d.value_or(0), r.den) << r.text;
        if (d) {
            EXPECT_EQ(text_dne(*d), r.text);
        }
    }
    EXPECT_EQ(den_z_casu(0), 19700101u);
    EXPECT_EQ(den_z_casu(1798761599), 20261231u); // 2026-12-31 23:59:59 UTC
    EXPECT_EQ(den_z_casu(1798761600), 20270101u);
}

// A stream's numbers depend only on its key and their place: what another stream or an
// earlier run of the same one drew changes nothing.
TEST(DenniDen, ProudyPodleKlice) {
    DenniNahoda n;
    n.nastav_den(den);
    n.zacni(Tah::trh, 3);
    std::vector<i32> prvni;
    for (int i = 0; i < 40; ++i)
        prvni.push_back(n.nahodne(1000));
    n.zacni(Tah::cile, 3);
    for (int i = 0; i < 7; ++i)
        n.nahodne(19);
    n.zacni(Tah::trh, 3);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(n.nahodne(1000), prvni[i]) << i;
        EXPECT_EQ(static_cast<i32>(DenniNahoda::cislo(den, 3, Tah::trh, i) % 1000), prvni[i]);
    }
    // Other months, kinds and days are other streams.
    for (auto [d, m, t] : {std::tuple{den, 4, Tah::trh}, {den, 3, Tah::udalost}, {den + 1, 3, Tah::trh}})
        EXPECT_NE(DenniNahoda::cislo(d, m, t, 0), DenniNahoda::cislo(den, 3, Tah::trh, 0));
    // The classic generator is one sequence: it never restarts.
    Generator g;
    EXPECT_FALSE(g.zacni(Tah::trh, 1));
}

} // namespace
