// The engine's verifier on real records made by the game: it returns what the replay reaches,
// refuses an edited or forged record with its month, a version it has no rules for, a record
// too long for its limits; a daily voyage is ranked by its own day; several workers replay
// side by side as each alone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cp852.h"
#include "hra_se_zaznamem.h"
#include "prehravac.h"

using namespace server;

namespace {

std::string mesta() {
    std::string obsah;
    EXPECT_TRUE(precteno_cele(precti_soubor(VORAK_ZDROJE "/data/mesta.dat", obsah)));
    return obsah;
}

// Made once: the same records for every test.
const HraSeZaznamem &hra(std::uint32_t seminko, long klaves, std::uint32_t den = 0,
                         std::size_t plavebnich = 0) {
    static std::map<std::tuple<std::uint32_t, long, std::uint32_t, std::size_t>, HraSeZaznamem>
        hry;
    auto klic = std::tuple(seminko, klaves, den, plavebnich);
    auto i = hry.find(klic);
    if (i == hry.end())
        i = hry.emplace(klic, hraj_se_zaznamem(seminko, klaves, den, VORAK_VERZE,
                                               VORAK_ZDROJE "/data", plavebnich))
                .first;
    return i->second;
}

Overeni over(const std::string &text, const Meze &meze = {}) {
    const Prehravac p(mesta());
    const Hlidac h(meze.cpu);
    return p.over(text, meze, h);
}

server::Odmitnuti odmitnuti(const Overeni &o) {
    EXPECT_TRUE(std::holds_alternative<server::Odmitnuti>(o));
    return std::holds_alternative<server::Odmitnuti>(o) ? std::get<server::Odmitnuti>(o) : server::Odmitnuti{};
}

} // namespace

// Played games, ended by the player: what the replay reaches is what the game ended with.
TEST(Prehravac, HraJakJiHraSkoncila) {
    int mesicu = 0;
    for (std::uint32_t seminko : {44u, 19u, 7u}) {
        SCOPED_TRACE(seminko);
        const HraSeZaznamem &h = hra(seminko, 20000);
        ASSERT_TRUE(h.skoncila && h.zaznam.zaver);
        const Overeni o = over(zapis_zaznamu(h.zaznam));
        ASSERT_TRUE(std::holds_alternative<Vysledek>(o)) << odmitnuti(o).text;
        const Vysledek &v = std::get<Vysledek>(o);
        EXPECT_EQ(v.majetek, h.zaznam.zaver->jmeni);
        EXPECT_EQ(v.mesicu, static_cast<int>(h.zaznam.mesice.size()));
        EXPECT_EQ(v.plaveb, h.zaznam.zaver->plaveb);
        EXPECT_EQ(v.obtiznost, h.zaznam.zaver->obtiznost);
        EXPECT_EQ(v.jmeno, cp852::do_utf8(h.zaznam.zaver->jmeno));
        EXPECT_EQ(v.verze, VORAK_VERZE);
        EXPECT_EQ(v.den, "");
        mesicu += v.mesicu;
    }
    EXPECT_GT(mesicu, 10);
}

// What a player may change in a record, each refused with its reason; none ranks a claim.
TEST(Prehravac, UpravenyZaznamOdmitne) {
    const Zaznam &puvodni = hra(44, 20000).zaznam;
    ASSERT_GE(puvodni.mesice.size(), 3u);
    const std::string posledni = std::to_string(puvodni.mesice.size());
    struct Pripad {
        const char *co;
        std::string (*uprav)(Zaznam z);
        Duvod duvod;
        std::string text;
    };
    const Pripad pripady[] = {
        // The claimed result raised, the record's digest made again so that the reader takes it.
        {"a forged fortune",
         [](Zaznam z) {
             z.zaver->jmeni += 100000;
             return zapis_zaznamu(z);
         },
         Duvod::nesouhlasi, "hra se od záznamu liší ve výsledku (po měsíci " + posledni + ")"},
        {"a key of month 2 taken away",
         [](Zaznam z) {
             z.mesice[1].kody.pop_back();
             z.mesice[1].casy.pop_back();
             return zapis_zaznamu(z);
         },
         Duvod::nesouhlasi, "hra se od záznamu liší v měsíci 2"},
        {"another seed",
         [](Zaznam z) {
             ++z.seminko;
             return zapis_zaznamu(z);
         },
         Duvod::nesouhlasi, "hra se od záznamu liší v měsíci 1"},
        {"a program version the server has no rules for",
         [](Zaznam z) {
             z.verze_hry = "0.9.0";
             return zapis_zaznamu(z);
         },
         Duvod::neznama_verze, "neznámá verze záznamu: vorak-zaznam 1, hra 0.9.0, pravidla 1"},
        {"rules the server does not have",
         [](Zaznam z) {
             z.pravidla = 2;
             return zapis_zaznamu(z);
         },
         Duvod::neznama_verze, "pravidla 2"},
        {"another town list",
         [](Zaznam z) {
             ++z.otisk_mest;
             return zapis_zaznamu(z);
         },
         Duvod::neznama_verze, "jiným seznamem měst"},
        {"a line edited without its digest",
         [](Zaznam z) {
             std::string t = zapis_zaznamu(z);
             t.replace(t.find("seminko "), 9, "seminko 9");
             return t;
         },
         Duvod::poskozeny, "součet nesouhlasí"},
        {"a broken line",
         [](Zaznam z) {
             std::string t = zapis_zaznamu(z);
             t.insert(t.find("\nm ") + 1, "\x01\n");
             return t;
         },
         Duvod::poskozeny, "(řádek 7)"},
        {"no record at all", [](Zaznam) { return std::string("GET / HTTP/1.0\n"); },
         Duvod::poskozeny, "není to záznam hry"},
        {"a game loaded from elsewhere",
         [](Zaznam z) {
             z.neovereno = 2;
             return zapis_zaznamu(z);
         },
         Duvod::nesouhlasi, "od měsíce 3"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.co);
        const server::Odmitnuti o = odmitnuti(over(p.uprav(puvodni)));
        EXPECT_EQ(o.duvod, p.duvod);
        EXPECT_NE(o.text.find(p.text), std::string::npos) << o.text;
    }
}

// A record the keys cut off before the game ended has no result to rank.
TEST(Prehravac, NedohranaHraNeniVysledek) {
    const HraSeZaznamem &h = hra(30, 1500);
    ASSERT_FALSE(h.skoncila);
    const server::Odmitnuti o = odmitnuti(over(zapis_zaznamu(h.zaznam)));
    EXPECT_EQ(o.duvod, Duvod::nesouhlasi);
    EXPECT_EQ(o.text, "hra v záznamu neskončila");
}

// The limits: keys and CPU time, checked while the replay runs; size, before it.
TEST(Prehravac, MezeKlavesCasuAVelikosti) {
    const Zaznam &z = hra(44, 20000).zaznam;
    const std::string text = zapis_zaznamu(z);
    ASSERT_GT(z.pocet_kodu(), 600u);

    Meze klavesy;
    klavesy.klaves = 500;
    server::Odmitnuti o = odmitnuti(over(text, klavesy));
    EXPECT_EQ(o.duvod, Duvod::prilis_dlouhy);
    EXPECT_NE(o.text.find("příliš mnoho kláves"), std::string::npos) << o.text;

    // No CPU time at all: spent at the first check, a few hundred keys in.
    Meze cas;
    cas.cpu = std::chrono::milliseconds(0);
    o = odmitnuti(over(text, cas));
    EXPECT_EQ(o.duvod, Duvod::prilis_dlouhy);
    EXPECT_EQ(o.text, "přehrání záznamu trvalo příliš dlouho");

    Meze velikost;
    velikost.bajtu = text.size() - 1;
    EXPECT_EQ(odmitnuti(over(text, velikost)).duvod, Duvod::prilis_velky);
    // The reader's own cap holds whatever the server's is.
    EXPECT_EQ(odmitnuti(over(text + std::string(nejvetsi_zaznam, 'k'), Meze{4u << 20, 2'000'000,
                                                                        std::chrono::seconds(2)}))
                  .duvod,
              Duvod::prilis_velky);
}

// A daily voyage played to its end ranks with its day, at what its last voyage reached; one
// of another day's header, one that stops before its end or goes on past it is refused.
TEST(Prehravac, DenniPlavbaSeSvymDnem) {
    const HraSeZaznamem &h = hra(2, 0, 20261231, 4000);
    ASSERT_TRUE(h.denni_skoncila);
    ASSERT_EQ(h.zaznam.denni, "2026-12-31");
    const Overeni o = over(zapis_zaznamu(h.zaznam));
    ASSERT_TRUE(std::holds_alternative<Vysledek>(o)) << odmitnuti(o).text;
    const Vysledek &v = std::get<Vysledek>(o);
    EXPECT_EQ(v.den, "2026-12-31");
    EXPECT_EQ(v.plaveb, 24);
    EXPECT_EQ(v.mesicu, 24);
    EXPECT_EQ(v.obtiznost, 2);
    EXPECT_EQ(v.jmeno, "Wang Li");

    Zaznam jiny_den = h.zaznam;
    jiny_den.denni = "2026-12-30";
    server::Odmitnuti r = odmitnuti(over(zapis_zaznamu(jiny_den)));
    EXPECT_EQ(r.duvod, Duvod::nesouhlasi);
    EXPECT_EQ(r.text, "hra se od záznamu liší v měsíci 1");

    Zaznam zadny_den = h.zaznam;
    zadny_den.denni = "2026-02-30";
    EXPECT_EQ(odmitnuti(over(zapis_zaznamu(zadny_den))).duvod, Duvod::nesouhlasi);

    // A 25th month after the end: the game's daily has none.
    Zaznam dal = h.zaznam;
    dal.mesice.push_back(dal.mesice.back());
    dal.rozehrany = {};
    r = odmitnuti(over(zapis_zaznamu(dal)));
    EXPECT_EQ(r.duvod, Duvod::nesouhlasi);
    EXPECT_EQ(r.text, "hra se od záznamu liší v měsíci 25");

    const HraSeZaznamem &kratka = hra(2, 0, 20261231, 40);
    ASSERT_FALSE(kratka.denni_skoncila);
    r = odmitnuti(over(zapis_zaznamu(kratka.zaznam)));
    EXPECT_EQ(r.duvod, Duvod::nesouhlasi);
    EXPECT_EQ(r.text, "denní plavba v záznamu neskončila");
}

// The table of versions: a record is replayed by the entry of its version, never guessed.
TEST(Prehravac, TabulkaVerzi) {
    const std::vector<VerzeHry> verze = verze_serveru();
    ASSERT_EQ(verze.size(), 1u);
    EXPECT_EQ(verze[0].hra, VORAK_VERZE);
    EXPECT_EQ(verze[0].pravidla, verze_pravidel);

    // An older engine kept beside this one answers for its own records only.
    static int starych = 0;
    auto stara = [](std::string_view, const std::string &, const Meze &, const Hlidac &) {
        ++starych;
        return Overeni{Vysledek{"Stary", 1, 1, 1, 1, "0.9.0", "", ""}};
    };
    const Prehravac p(mesta(), {verze[0], VerzeHry{"0.9.0", 1, +stara}});
    Zaznam z = hra(44, 20000).zaznam;
    const Meze meze;
    const Hlidac h(meze.cpu);
    EXPECT_TRUE(std::holds_alternative<Vysledek>(p.over(zapis_zaznamu(z), meze, h)));
    EXPECT_EQ(starych, 0);
    z.verze_hry = "0.9.0";
    const Overeni o = p.over(zapis_zaznamu(z), meze, h);
    ASSERT_TRUE(std::holds_alternative<Vysledek>(o));
    EXPECT_EQ(std::get<Vysledek>(o).jmeno, "Stary");
    EXPECT_EQ(starych, 1);
}

// Workers side by side: different records on several threads at once, each as alone, each
// thread's files in a directory of its own (run under ThreadSanitizer too).
TEST(Prehravac, SoubezneJakoSamo) {
    std::vector<std::string> zaznamy;
    for (std::uint32_t s : {44u, 19u, 7u, 8u})
        zaznamy.push_back(zapis_zaznamu(hra(s, 20000).zaznam));
    zaznamy.push_back(zapis_zaznamu(hra(2, 0, 20261231, 4000).zaznam));
    std::string upraveny = zaznamy[0];
    upraveny[upraveny.find("\nm ") + 20] ^= 1;
    zaznamy.push_back(upraveny);

    const Prehravac p(mesta());
    const Meze meze{1 << 20, 2'000'000, std::chrono::seconds(60)};
    auto popis = [](const Overeni &o) {
        if (const auto *v = std::get_if<Vysledek>(&o))
            return v->jmeno + " " + std::to_string(v->majetek) + " " + std::to_string(v->mesicu) +
                   " " + v->den;
        return "odmítnuto: " + std::get<server::Odmitnuti>(o).text;
    };
    std::vector<std::string> sama;
    for (const std::string &z : zaznamy)
        sama.push_back(popis(p.over(z, meze, Hlidac(meze.cpu))));

    const int kol = 3;
    std::vector<std::vector<std::string>> vedle(zaznamy.size());
    std::vector<std::thread> vlakna;
    for (std::size_t i = 0; i < zaznamy.size(); ++i)
        vlakna.emplace_back([&, i] {
            for (int k = 0; k < kol; ++k)
                vedle[i].push_back(popis(p.over(zaznamy[i], meze, Hlidac(meze.cpu))));
        });
    for (std::thread &v : vlakna)
        v.join();
    for (std::size_t i = 0; i < zaznamy.size(); ++i)
        EXPECT_EQ(vedle[i], std::vector<std::string>(kol, sama[i])) << "record " << i;
    EXPECT_EQ(sama.back().rfind("odmítnuto", 0), 0u) << sama.back();
}
