// The server's parts without HTTP: the envelope and its signature, the texts it accepts, the
// board queries, the command line, and the storage on a real SQLite file.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "obalka.h"
#include "overovatel_zkouska.h"
#include "server.h"
#include "sluzba.h"
#include "uloziste.h"

using namespace server;

namespace {

// Holds a libsodium signing pair made anew for each object, so two Klic objects act as two
// different signers. The keys are random, which means no test may rely on their bytes, only on
// hex_klic() of the same object.
struct Klic {
    std::array<unsigned char, 32> verejny{};
    std::array<unsigned char, 64> tajny{};
    Klic() {
        // sodium_init() gives 0 the first time, 1 when the library is already set up and -1 on
        // failure, so the check is for at least 0: several keys are made in one process.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(verejny.data(), tajny.data());
    }
    std::string hex_klic() const { return hex(verejny.data(), verejny.size()); }
    // Builds the envelope in the order the signature depends on: the record, then the key line,
    // then a signature over both. The signature line itself is not covered. The record must end in
    // a newline, otherwise "#klic" would be glued to its last line.
    std::string podepis(const std::string &zaznam) const {
        const std::string s = zaznam + "#klic " + hex_klic() + "\n";
        std::array<unsigned char, 64> p{};
        crypto_sign_detached(p.data(), nullptr, reinterpret_cast<const unsigned char *>(s.data()),
                             s.size(), tajny.data());
        return s + "#podpis " + hex(p.data(), p.size()) + "\n";
    }
};

// Ends in a newline so that tests can append further months or the key line directly. Its one
// month closes at 5500, the figure later tests change or continue from.
const std::string zaznam = "vorak-zkouska 1\njmeno Wang Li\nobtiznost 2\nmesic 1 +500 5500\n";

} // namespace

TEST(Obalka, PodepsanaAnepodepsana) {
    const Klic k;
    const std::string podepsany = k.podepis(zaznam);
    // rozeber_obalku returns either the envelope or a string; on a string std::get throws, which
    // fails the test here.
    auto o = std::get<Obalka>(rozeber_obalku(podepsany));
    EXPECT_TRUE(o.podepsana);
    EXPECT_EQ(o.zaznam, zaznam);
    EXPECT_TRUE(podpis_plati(o));
    EXPECT_EQ(hex(o.klic.data(), o.klic.size()), k.hex_klic());

    // Without a newline after the signature it is the same envelope.
    EXPECT_TRUE(
        podpis_plati(std::get<Obalka>(rozeber_obalku(podepsany.substr(0, podepsany.size() - 1)))));

    // A bare record still parses, and the whole text becomes the record. podpis_plati must then be
    // false, so a caller can tell it from a signed one.
    auto bez = std::get<Obalka>(rozeber_obalku(zaznam));
    EXPECT_FALSE(bez.podepsana);
    EXPECT_EQ(bez.zaznam, zaznam);
    EXPECT_FALSE(podpis_plati(bez));
}

TEST(Obalka, ZmenenyZaznamNeboKlicNeplati) {
    const Klic k, jiny;
    std::string zmeneny = k.podepis(zaznam);
    // The first "5500" is in the month line, ahead of the key and signature, so 5500 becomes 9500.
    // The length and form stay the same, so the envelope still parses and only the signature check
    // can refuse it.
    zmeneny[zmeneny.find("5500")] = '9';
    EXPECT_FALSE(podpis_plati(std::get<Obalka>(rozeber_obalku(zmeneny))));
    // Another key put in place of the signer's.
    std::string cizi = k.podepis(zaznam);
    // Both keys are 64 hex digits, so the text stays well formed. The check has to fail on the key
    // alone, the record being untouched.
    cizi.replace(cizi.find(k.hex_klic()), 64, jiny.hex_klic());
    EXPECT_FALSE(podpis_plati(std::get<Obalka>(rozeber_obalku(cizi))));
}

TEST(Obalka, PoskozeneOdmitne) {
    // The right lengths in lowercase hex: 32 bytes make 64 digits, 64 bytes make 128. The last
    // four rows below each break one thing: a key of 63 digits, a signature of 129, uppercase
    // digits, and a "g" that is no hex digit.
    const std::string k64(64, 'a'), p128(128, 'b');
    const std::string poskozene[] = {
        "",
        zaznam + "#klic " + k64 + "\n",              // a key without a signature
        zaznam + "#podpis " + p128 + "\n",           // a signature without a key
        "#klic " + k64 + "\n#podpis " + p128 + "\n", // nothing signed
        zaznam + "#klic " + k64.substr(1) + "\n#podpis " + p128 + "\n",
        zaznam + "#klic " + k64 + "\n#podpis " + p128 + "0\n",
        zaznam + "#klic " + std::string(64, 'A') + "\n#podpis " + p128 + "\n",
        zaznam + "#klic " + k64 + "\n#podpis " + std::string(127, 'b') + "g\n",
    };
    for (const std::string &t : poskozene)
        EXPECT_TRUE(std::holds_alternative<std::string>(rozeber_obalku(t))) << t;
}

TEST(Texty, Utf8AJmena) {
    // After the three good texts come a NUL (built with an explicit length, or the literal would
    // end at it), an overlong form, a surrogate, a code point above U+10FFFF, two sequences cut
    // short and a lone continuation byte.
    const std::pair<std::string, bool> texty[] = {
        {"Wang Li", true},
        {"Hráč žluťoučký", true},
        {"\xF0\x9F\x98\x80", true},
        {std::string("a\0b", 3), false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xC3", false},
        {"a\xC3", false},
        {"\x80", false},
    };
    for (const auto &[t, ok] : texty)
        EXPECT_EQ(je_text(t), ok) << t;
    // The limit counts bytes, not letters: 72 pass and 73 do not.
    EXPECT_TRUE(je_jmeno(std::string(72, 'x')));
    EXPECT_FALSE(je_jmeno(std::string(73, 'x')));
    // 24 letters of the game's widest, box drawing (3 bytes each in UTF-8).
    std::string ramecky;
    // 24 letters of 3 bytes make exactly 72, the longest name allowed.
    for (int i = 0; i < 24; ++i)
        ramecky += "╔";
    EXPECT_TRUE(je_jmeno(ramecky));
    EXPECT_FALSE(je_jmeno(""));
    // Length is not enough: a name of spaces alone is refused, and so are control characters, the
    // tab and DEL (0x7F) among them.
    EXPECT_FALSE(je_jmeno("   "));
    EXPECT_FALSE(je_jmeno("a\tb"));
    EXPECT_FALSE(je_jmeno("a\x7F"));
}

TEST(Tabulka, Dotazy) {
    // A fixed time, passed in rather than read from the clock, so that "mesic" gives 2027-01
    // whenever the test runs.
    const std::int64_t cas = 1798761600; // 2027-01-01
    // One query and what it should parse to; when ok is false the remaining fields are not
    // compared.
    struct Pripad {
        Parametry p;
        bool ok;
        int obtiznost;
        std::string mesic;
        int pocet;
    };
    // An empty query gives difficulty 1, all time (an empty month) and 100 rows. The refused rows
    // sit just outside the ranges, 0 and 4 for difficulty, 0 and 1001 for the count, or have
    // trailing characters, an unknown period, a number too big for 64 bits or a name of 73 bytes.
    const Pripad pripady[] = {
        {{}, true, 1, "", 100},
        {{{"obtiznost", "3"}}, true, 3, "", 100},
        {{{"obtiznost", "2"}, {"obdobi", "mesic"}, {"pocet", "1000"}}, true, 2, "2027-01", 1000},
        {{{"obdobi", "vse"}}, true, 1, "", 100},
        {{{"obtiznost", "0"}}, false, 0, "", 0},
        {{{"obtiznost", "4"}}, false, 0, "", 0},
        {{{"obtiznost", "1x"}}, false, 0, "", 0},
        {{{"obtiznost", ""}}, false, 0, "", 0},
        {{{"obtiznost", "-1"}}, false, 0, "", 0},
        {{{"obdobi", "rok"}}, false, 0, "", 0},
        {{{"pocet", "1001"}}, false, 0, "", 0},
        {{{"pocet", "0"}}, false, 0, "", 0},
        {{{"od", "99999999999999999999"}}, false, 0, "", 0},
        {{{"hrac", std::string(73, 'x')}}, false, 0, "", 0},
    };
    for (const Pripad &c : pripady) {
        auto v = rozeber_vyber(c.p, cas);
        ASSERT_EQ(std::holds_alternative<Vyber>(v), c.ok) << c.p.size();
        if (!c.ok)
            continue;
        EXPECT_EQ(std::get<Vyber>(v).obtiznost, c.obtiznost);
        EXPECT_EQ(std::get<Vyber>(v).mesic, c.mesic);
        EXPECT_EQ(std::get<Vyber>(v).pocet, c.pocet);
    }
}

TEST(PrikazovaRadka, VolbyAKonfigurace) {
    // The process id keeps test processes running side by side from sharing the file.
    const std::string soubor =
        ::testing::TempDir() + "vorak-server-" + std::to_string(getpid()) + ".conf";
    {
        FILE *f = std::fopen(soubor.c_str(), "w");
        // Covers what the reader must tolerate: a comment line, spaces around the name and the
        // value, and a comment after a value.
        std::fputs("# hall of fame\nport = 9000\n  databaze = postgresql://db/vorak  \n"
                   "za-minutu-hrac = 5 # a comment\n",
                   f);
        std::fclose(f);
    }
    auto r = rozeber_prikazovou_radku({"--konfigurace", soubor, "--port", "9001"});
    ASSERT_TRUE(std::holds_alternative<Nastaveni>(r));
    const Nastaveni &n = std::get<Nastaveni>(r);
    EXPECT_EQ(n.port, 9001u); // the command line wins
    EXPECT_EQ(n.databaze, "postgresql://db/vorak");
    EXPECT_EQ(n.za_minutu_hrac, 5u);
    // Set neither in the file nor on the command line, so this is the default.
    EXPECT_EQ(n.adresa, "127.0.0.1");
    std::remove(soubor.c_str());

    // In order: a port above 65535, an option lacking its value, an unknown option, a stray
    // argument, a zero limit and an empty database.
    const std::vector<std::string> spatne[] = {
        {"--port", "65536"}, {"--port"},        {"--neznama", "1"},
        {"navic"},           {"--cpu-ms", "0"}, {"--databaze", ""},
    };
    for (const auto &a : spatne) {
        auto s = rozeber_prikazovou_radku(a);
        ASSERT_TRUE(std::holds_alternative<Konec>(s)) << a[0];
        EXPECT_EQ(std::get<Konec>(s).kod, 2) << a[0];
    }
    // Asking for help also ends in Konec, but with code 0, where bad arguments give 2.
    EXPECT_EQ(std::get<Konec>(rozeber_prikazovou_radku({"--help"})).kod, 0);
    Nastaveni x;
    // A returned value means an error here: a line without "=", an unknown name, and a
    // configuration file that tries to name another one.
    EXPECT_TRUE(cti_konfiguraci("port 80\n", x).has_value());
    EXPECT_TRUE(cti_konfiguraci("ok = 1\n", x).has_value());
    EXPECT_TRUE(cti_konfiguraci("konfigurace = /etc/x\n", x).has_value());
}

TEST(Overovatel, PrehraniRozhoduje) {
    const OverovatelZkouska o;
    const Meze meze;
    const Hlidac h(meze.cpu);
    // The claimed 999999 must not reach the result. The second month takes 20 from 5500, so 5480
    // is what counts.
    auto v = o.over(zaznam + "tvrdi 999999\nmesic 2 -20 5480\n", meze, h);
    ASSERT_TRUE(std::holds_alternative<Vysledek>(v));
    EXPECT_EQ(std::get<Vysledek>(v).majetek, 5480);
    EXPECT_EQ(std::get<Vysledek>(v).mesicu, 2);

    // Month 2 should close at 5480 but says 9999. Month 3 agrees with that wrong figure, so the
    // refusal has to name month 2, where the record first departs from the replay.
    auto spatny = o.over(zaznam + "mesic 2 -20 9999\nmesic 3 0 9999\n", meze, h);
    ASSERT_TRUE(std::holds_alternative<Odmitnuti>(spatny));
    EXPECT_EQ(std::get<Odmitnuti>(spatny).duvod, Duvod::nesouhlasi);
    EXPECT_NE(std::get<Odmitnuti>(spatny).text.find("měsíc 2"), std::string::npos);

    auto r = BezVerzi().over(zaznam, meze, h);
    ASSERT_TRUE(std::holds_alternative<Odmitnuti>(r));
    EXPECT_EQ(std::get<Odmitnuti>(r).duvod, Duvod::neznama_verze);
}

// The SQLite storage in a file of its own.
class Sqlite : public ::testing::Test {
  protected:
    // Built anew for each test, as gtest makes a new fixture object each time; the process id and
    // the test's name keep the files apart.
    std::string soubor = ::testing::TempDir() + "vorak-server-" + std::to_string(getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                         ".sqlite";
    // SQLite may leave "-wal" and "-shm" files beside the database. Removing one that does not
    // exist is no error. The storage objects are locals of the test bodies, so they are gone by
    // now.
    void TearDown() override {
        for (const char *p : {"", "-wal", "-shm"})
            std::filesystem::remove(soubor + p);
    }
    // Makes a game whose state fingerprint and record text follow from its wealth and id, so a
    // test can predict them. An empty den makes it a classic game, a date puts it on that day's
    // board.
    static NovaHra hra(std::string id, std::string jmeno, std::int64_t majetek, int obtiznost,
                       std::string klic, std::int64_t cas = 1798761600, std::string den = {}) {
        NovaHra h;
        h.polozka = Polozka{id, jmeno, majetek, obtiznost, 3, 1, "vorak-zkouska 1", 0, 0, den};
        h.klic = klic;
        h.otisk_stavu = std::to_string(majetek);
        h.zaznam = "zaznam " + id;
        h.cas = cas;
        return h;
    }
};

TEST_F(Sqlite, PoradiDuplicitaAJmena) {
    auto u = otevri_sqlite(soubor, 2);
    EXPECT_EQ(u->vloz(hra("a", "Wang", 100, 1, "k1")).polozka.poradi, 1);
    EXPECT_EQ(u->vloz(hra("b", "Li", 300, 1, "k2")).polozka.poradi, 1);
    // A tie goes to the game stored first.
    EXPECT_EQ(u->vloz(hra("c", "Chen", 100, 1, "k3")).polozka.poradi, 3);
    // Another difficulty is another board, so 50 is first there. The name Wang is accepted again
    // because the key is the same.
    EXPECT_EQ(u->vloz(hra("d", "Wang", 50, 2, "k1")).polozka.poradi, 1);

    // Storing the same id again adds nothing and reports the rank as it is now: first when stored,
    // second since Li's 300 came in.
    auto znovu = u->vloz(hra("a", "Wang", 100, 1, "k1"));
    EXPECT_EQ(znovu.jak, Vlozeni::uz_byla);
    EXPECT_EQ(znovu.polozka.poradi, 2);
    // A name belongs to the key that first used it. Even the highest wealth does not get past
    // that, and the refused game must leave no row.
    EXPECT_EQ(u->vloz(hra("e", "Wang", 999, 1, "cizi")).jak, Vlozeni::jmeno_cizi);
    EXPECT_FALSE(u->hra("e"));

    auto t = u->tabulka(Vyber{1, "", "", 100, 0, ""});
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].id, "b");
    EXPECT_EQ(t[1].id, "a");
    EXPECT_EQ(t[2].id, "c");
    EXPECT_EQ(t[2].poradi, 3);
    auto hrac = u->tabulka(Vyber{1, "", "Chen", 100, 0, ""});
    ASSERT_EQ(hrac.size(), 1u);
    EXPECT_EQ(hrac[0].poradi, 3); // its rank on the whole board
    // One row after skipping one: the order is b, a, c, so the page holds a.
    auto strana = u->tabulka(Vyber{1, "", "", 1, 1, ""});
    ASSERT_EQ(strana.size(), 1u);
    EXPECT_EQ(strana[0].id, "a");
    EXPECT_EQ(u->zaznam("d").value_or(""), "zaznam d");
    EXPECT_TRUE(u->zdravi());
}

TEST_F(Sqlite, MesicniTabulka) {
    auto u = otevri_sqlite(soubor, 1);
    u->vloz(hra("stara", "Wang", 900, 1, "k1", 1796083200)); // 2026-12-01
    u->vloz(hra("nova", "Li", 100, 1, "k2", 1798761600));    // 2027-01-01
    // The month comes from the game's time. The December game is richer, yet it neither appears
    // nor pushes the January one down from rank 1.
    auto m = u->tabulka(Vyber{1, "2027-01", "", 100, 0, ""});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, "nova");
    EXPECT_EQ(m[0].poradi, 1);
    EXPECT_EQ(u->tabulka(Vyber{1, "", "", 100, 0, ""}).size(), 2u);
}

TEST_F(Sqlite, MigraceJednou) {
    // The storage is a temporary, destroyed at the end of this statement, so the next open starts
    // from the file alone.
    otevri_sqlite(soubor, 1)->vloz(hra("a", "Wang", 100, 1, "k1"));
    // Opened again, the schema is kept and so is the game.
    EXPECT_TRUE(otevri_sqlite(soubor, 1)->hra("a"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(soubor.c_str(), &db), SQLITE_OK);
    // Writes a schema version the storage does not know, past its interface; opening must then
    // throw rather than work on such tables.
    sqlite3_exec(db, "UPDATE verze_schematu SET verze = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(otevri_sqlite(soubor, 1), ChybaUloziste);
}

TEST(Tabulka, DenJeDatum) {
    const std::int64_t cas = 1798761600;
    // The second date exists only because 2024 is a leap year.
    for (const char *den : {"2026-12-31", "2024-02-29"}) {
        auto v = rozeber_vyber({{"den", den}}, cas);
        ASSERT_TRUE(std::holds_alternative<Vyber>(v)) << den;
        EXPECT_EQ(std::get<Vyber>(v).den, den);
    }
    // The day's board whatever difficulty or period the query names: the daily's own.
    auto v = rozeber_vyber({{"den", "2026-12-31"}, {"obtiznost", "3"}, {"obdobi", "mesic"}}, cas);
    ASSERT_TRUE(std::holds_alternative<Vyber>(v));
    EXPECT_EQ(std::get<Vyber>(v).obtiznost, 2);
    EXPECT_EQ(std::get<Vyber>(v).mesic, "");
    // Both form and calendar count: 30 February and year 0000 are refused, as are a missing zero,
    // missing dashes and anything after the date. A den given but empty is an error too, unlike
    // one left out.
    for (const char *den : {"", "2026-02-30", "2026-12-31x", "31. 12. 2026", "20261231",
                            "2026-1-31", "0000-01-01", "2026-12-31' OR 1=1"}) {
        auto v = rozeber_vyber({{"den", den}}, cas);
        ASSERT_TRUE(std::holds_alternative<std::string>(v)) << den;
        EXPECT_EQ(std::get<std::string>(v), "den je datum RRRR-MM-DD");
    }
}

// Daily voyages: each on its day's board only, ranked among that day's; the classic boards,
// the month's and a player's, never show one.
TEST_F(Sqlite, TabulkaDne) {
    auto u = otevri_sqlite(soubor, 2);
    const std::int64_t dnes = 1798761600; // 2027-01-01
    // These games share one time and difficulty, so only den can tell the classic one from the
    // daily ones.
    u->vloz(hra("klasicka", "Wang", 500, 2, "k1", dnes));
    u->vloz(hra("vcera-a", "Li", 900, 2, "k2", dnes, "2026-12-31"));
    u->vloz(hra("vcera-b", "Wang", 9000, 2, "k1", dnes, "2026-12-31"));
    const VysledekVlozeni r = u->vloz(hra("dnes", "Chen", 100, 2, "k3", dnes, "2027-01-01"));
    EXPECT_EQ(r.polozka.den, "2027-01-01");
    EXPECT_EQ(r.polozka.poradi, 1); // first of its day, though below every other game

    // The whole board, the month's and Wang's own. Wang's daily 9000 would lead each of them if it
    // leaked in, so one row at rank 1 shows it was left out of the ranking as well.
    for (const Vyber &v : {Vyber{2, "", "", 100, 0, ""}, Vyber{2, "2027-01", "", 100, 0, ""},
                           Vyber{2, "", "Wang", 100, 0, ""}}) {
        const auto t = u->tabulka(v);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].id, "klasicka");
        EXPECT_EQ(t[0].poradi, 1);
        EXPECT_EQ(t[0].den, "");
    }
    {
        const auto vcera = u->tabulka(Vyber{2, "", "", 100, 0, "2026-12-31"});
        ASSERT_EQ(vcera.size(), 2u);
        EXPECT_EQ(vcera[0].id, "vcera-b");
        EXPECT_EQ(vcera[1].id, "vcera-a");
        EXPECT_EQ(vcera[1].poradi, 2);
        EXPECT_EQ(vcera[1].den, "2026-12-31");
    }
    // The player filter picks the row after ranking: Li stays second behind Wang's 9000.
    const auto hrac = u->tabulka(Vyber{2, "", "Li", 100, 0, "2026-12-31"});
    ASSERT_EQ(hrac.size(), 1u);
    EXPECT_EQ(hrac[0].poradi, 2);
    EXPECT_EQ(u->hra("vcera-a")->poradi, 2);
    EXPECT_EQ(u->hra("klasicka")->poradi, 1);
    // Days come newest first, each once although 2026-12-31 has two games, and the classic game
    // adds no empty entry. The argument caps how many are returned.
    EXPECT_EQ(u->dny(10), (std::vector<std::string>{"2027-01-01", "2026-12-31"}));
    EXPECT_EQ(u->dny(1), (std::vector<std::string>{"2027-01-01"}));
    EXPECT_TRUE(u->tabulka(Vyber{2, "", "", 100, 0, "2026-12-30"}).empty());
}

// A database of the first schema, before the days: brought up to date, its games kept on the
// classic boards.
TEST_F(Sqlite, MigraceNaDny) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(soubor.c_str(), &db), SQLITE_OK);
    // The tables are written out by hand because the storage itself would create the current
    // schema. The hry table here has no column for the day.
    ASSERT_EQ(sqlite3_exec(
                  db,
                  "CREATE TABLE verze_schematu (verze INTEGER NOT NULL);"
                  "INSERT INTO verze_schematu VALUES (1);"
                  "CREATE TABLE hraci (jmeno TEXT PRIMARY KEY, klic TEXT NOT NULL,"
                  " cas INTEGER NOT NULL);"
                  "CREATE TABLE hry (cislo INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL"
                  " UNIQUE, jmeno TEXT NOT NULL, majetek INTEGER NOT NULL, obtiznost INTEGER"
                  " NOT NULL, mesicu INTEGER NOT NULL, plaveb INTEGER NOT NULL, verze TEXT NOT"
                  " NULL, otisk_stavu TEXT NOT NULL, klic TEXT NOT NULL, cas INTEGER NOT NULL,"
                  " mesic TEXT NOT NULL, zaznam TEXT NOT NULL);"
                  "CREATE INDEX hry_tabulka ON hry (obtiznost, majetek DESC, cislo);"
                  "CREATE INDEX hry_mesic ON hry (obtiznost, mesic, majetek DESC, cislo);"
                  "CREATE INDEX hry_hrac ON hry (jmeno);"
                  "INSERT INTO hraci VALUES ('Wang', 'k1', 1);"
                  "INSERT INTO hry (id, jmeno, majetek, obtiznost, mesicu, plaveb, verze,"
                  " otisk_stavu, klic, cas, mesic, zaznam) VALUES ('stara', 'Wang', 700, 1, 3,"
                  " 1, '1.0.0', '', 'k1', 1, '1970-01', 'z');",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the storage opens the same file, so the upgrade does not meet a second
    // connection.
    sqlite3_close(db);
    auto u = otevri_sqlite(soubor, 1);
    // A daily game stored after the upgrade shows that the old table now takes a day, not just
    // that its old row can still be read.
    u->vloz(hra("denni", "Li", 900, 2, "k2", 1798761600, "2026-12-31"));
    const auto t = u->tabulka(Vyber{1, "", "", 100, 0, ""});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].id, "stara");
    EXPECT_EQ(t[0].den, "");
    EXPECT_EQ(u->tabulka(Vyber{2, "", "", 100, 0, "2026-12-31"}).size(), 1u);
}
