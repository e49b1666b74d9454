// The crash table: the real program (vorak_pady, the game with a seam) killed by SIGKILL just
// before each step that changes a file, during a save into an occupied slot and during a
// hall-of-fame entry, into tabulka.dat beside the saves and into the shared table that the
// helper opens. Afterwards the plain program starts in the same directory: every slot's
// name, time and game belong together, the table is the old one or the new one whole, no
// temporary file or journal is left once it shows its menu, and its own save (or entry) works.
// Then a save on a slow disk: a game quitting meanwhile waits for it, says so, and enters.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pomocne.h"
#include "pty_beh.h"
#include "zaznam.h"

namespace {
namespace fs = std::filesystem;
using pty_beh::Beh;
using namespace std::chrono_literals;

// A fresh directory of its own, and the seam's log beside it.
class Slozka {
  public:
    Slozka() {
        char vzor[] = "/tmp/vorak_pady.XXXXXX";
        if (!mkdtemp(vzor))
            throw std::runtime_error("mkdtemp");
        cesta = vzor;
        zaznam = cesta.string() + ".log";
    }
    ~Slozka() {
        std::error_code e;
        fs::remove_all(cesta, e);
        fs::remove(zaznam, e);
    }
    fs::path cesta, zaznam;

    void vytvor(const char *jmeno, const std::string &obsah) const {
        std::ofstream(cesta / jmeno, std::ios::binary) << obsah;
    }
    std::optional<std::string> cti(const char *jmeno) const { return soubor(cesta / jmeno); }
    std::set<std::string> jmena() const {
        std::set<std::string> v;
        for (const auto &e : fs::directory_iterator(cesta))
            v.insert(e.path().filename().string());
        return v;
    }
    // The last step the seam logged: the one the process died before.
    std::string posledni_krok() const {
        std::ifstream f(zaznam);
        std::string r, posledni;
        while (std::getline(f, r))
            posledni = r;
        return posledni;
    }
};

Beh spust(const Slozka &s, const char *program,
         std::vector<std::pair<std::string, std::string>> env = {}) {
    Beh::Volby v;
    v.program = program;
    v.adresar = s.cesta;
    v.prostredi = std::move(env);
    return Beh(v);
}

// The game with the seam, to die before its n-th step; each step goes to the log. With a
// helper, its hall of fame is the shared one, which the helper opens in the directory.
Beh spust_se_svem(const Slozka &s, int n, const char *pomocnik = nullptr) {
    std::vector<std::pair<std::string, std::string>> env = {
        {"VORAK_PAD_KROK", std::to_string(n)}, {"VORAK_PAD_ZAPIS", s.zaznam.string()}};
    if (pomocnik)
        env.emplace_back("VORAK_PAD_POMOCNIK", pomocnik);
    return spust(s, VORAK_PADY, env);
}

// Sends keys and waits for a text that comes after them.
bool klavesy(Beh &b, const std::string &k, const std::string &cekej) {
    std::size_t od = b.vystup.size();
    b.posli(k);
    return b.cekej_na(cekej, od);
}

const char *const menu = "HLAVNI MENU:";

// Loads slot 2 and goes back to the main menu with that game in play.
bool nahraj_druhou(Beh &b) {
    return b.cekej_na(menu) && klavesy(b, "N", "ZDE SI MUZES NAHRAT HRU") &&
           klavesy(b, "2\r", "Hra byla úspešně nahrána") &&
           klavesy(b, " ", "CO MUZES PODNIKNOUT:") && klavesy(b, "Z", menu);
}

// Saves the game in play into a slot; true when the save said it was done.
bool uloz(Beh &b, char pozice, const std::string &nazev) {
    return klavesy(b, "U", "ZDE SI MŮŽEŠ ULOŽIT HRU") &&
           klavesy(b, std::string(1, pozice) + "\r", "Napiš, jak se bude jmenovat") &&
           klavesy(b, nazev + "\r", "Hra byla uložena");
}

bool zabit(Beh &b) {
    std::optional<int> st = b.konec();
    return st && WIFSIGNALED(*st) && WTERMSIG(*st) == SIGKILL;
}

// Entry s (0..4) of saves.dat or time.dat: each a line and an empty one.
std::string polozka(const std::optional<std::string> &seznam, int s) {
    std::istringstream in(seznam.value_or(""));
    std::string r;
    for (int k = 0; k <= s; ++k) {
        if (!std::getline(in, r))
            return "?";
        std::string prazdny;
        std::getline(in, prazdny);
    }
    return r;
}

bool je_cas(const std::string &c) {
    return c.size() == 8 && c[2] == ':' && c[5] == ':' && c != " 8:00:00";
}

const std::string stara_jmena = "Stara\n\nDruha\n\n\n\n\n\n\n\n";
const std::string stare_casy = " 8:00:00\n\n 9:00:00\n\n\n\n\n\n\n\n";

// Slot 2 to be loaded and its lists; slot 1 or a table as a test needs.
void priprav(const Slozka &s) {
    s.vytvor("save2.dat", predloha("save_znama.dat"));
    s.vytvor("saves.dat", stara_jmena);
    s.vytvor("time.dat", stare_casy);
}
// Only the game's own files and the lock stay: nothing temporary, no journal.
const std::set<std::string> hotove = {".vorak.lock", "save1.dat",  "save1.zaznam", "save2.dat",
                                      "saves.dat",   "time.dat"};

// The record beside the old slot 1, which a save replaces with the record of its game.
const std::string stary_zaznam = "vorak-zaznam 1\nstary\n";

// A record as a save writes it: of a game loaded from a slot without one, so unverified from
// its start.
bool zaznam_ulozene_hry(const std::optional<std::string> &z) {
    const PrectenyZaznam p = cti_zaznam(z.value_or(""));
    return p && p.zaznam.neovereno == 0 && p.zaznam.pocet_kodu() > 0;
}

// Slot 1 is the old save or the new one, whole, with its own record; slot 2 (the one loaded)
// is untouched.
void pozice_patri_k_sobe(const Slozka &s, const char *nazev_noveho) {
    auto jmena = s.cti("saves.dat"), casy = s.cti("time.dat");
    const std::string jmeno = polozka(jmena, 0), cas = polozka(casy, 0);
    auto hra = s.cti("save1.dat");
    if (jmeno == "Stara") {
        EXPECT_EQ(cas, " 8:00:00");
        EXPECT_EQ(hra, predloha("save_znama_crlf.dat"));
        EXPECT_EQ(s.cti("save1.zaznam"), stary_zaznam);
    } else {
        EXPECT_EQ(jmeno, nazev_noveho);
        EXPECT_TRUE(je_cas(cas)) << cas;
        EXPECT_EQ(hra, predloha("save_znama.dat"));
        EXPECT_TRUE(zaznam_ulozene_hry(s.cti("save1.zaznam"))) << s.cti("save1.zaznam").value_or("");
    }
    EXPECT_EQ(polozka(jmena, 1), "Druha");
    EXPECT_EQ(polozka(casy, 1), " 9:00:00");
    EXPECT_EQ(s.cti("save2.dat"), predloha("save_znama.dat"));
}

// More rows than a save has steps: the last row must end in a finished save.
constexpr int kroku_ulozeni = 38;

class PadUlozeni : public ::testing::TestWithParam<int> {};

TEST_P(PadUlozeni, SlotZustaneCelyADalsiUlozeniProjde) {
    const int n = GetParam();
    Slozka s;
    priprav(s);
    s.vytvor("save1.dat", predloha("save_znama_crlf.dat"));
    s.vytvor("save1.zaznam", stary_zaznam);
    bool ulozeno;
    {
        Beh b = spust_se_svem(s, n);
        ASSERT_TRUE(nahraj_druhou(b)) << b.vystup;
        ulozeno = uloz(b, '1', "Nova");
        if (!ulozeno) {
            EXPECT_TRUE(zabit(b)) << "neither saved nor killed";
        }
    }
    if (n == kroku_ulozeni) {
        EXPECT_TRUE(ulozeno) << "a save has more steps than the table has rows";
    }
    Beh dalsi = spust(s, VORAK_PROGRAM);
    ASSERT_TRUE(dalsi.cekej_na(menu)) << dalsi.vystup;
    std::cout << "row " << n << ": killed before '" << (ulozeno ? "-" : s.posledni_krok())
              << "', slot 1 " << (polozka(s.cti("saves.dat"), 0) == "Stara" ? "old" : "new")
              << " once the next game started\n";
    EXPECT_EQ(s.jmena(), hotove);
    pozice_patri_k_sobe(s, "Nova");
    if (ulozeno) {
        EXPECT_EQ(polozka(s.cti("saves.dat"), 0), "Nova");
    }

    ASSERT_TRUE(nahraj_druhou(dalsi));
    ASSERT_TRUE(uloz(dalsi, '3', "Dalsi")) << dalsi.vystup;
    pozice_patri_k_sobe(s, "Nova");
    EXPECT_EQ(polozka(s.cti("saves.dat"), 2), "Dalsi");
    EXPECT_TRUE(je_cas(polozka(s.cti("time.dat"), 2)));
    EXPECT_EQ(s.cti("save3.dat"), predloha("save_znama.dat"));
    EXPECT_TRUE(zaznam_ulozene_hry(s.cti("save3.zaznam")));
    std::set<std::string> i_treti = hotove;
    i_treti.insert({"save3.dat", "save3.zaznam"});
    EXPECT_EQ(s.jmena(), i_treti);
}

INSTANTIATE_TEST_SUITE_P(KazdyKrok, PadUlozeni, ::testing::Range(1, kroku_ulozeni + 1));

// A power cut is harder than SIGKILL: a file system that keeps only what POSIX promises keeps
// a directory's changes (a new name, a link, a rename, a removal) in any order and any
// number until the directory is synced, and a file's content once the file is synced. The
// steps a whole save logs are played on such a model of the directory (the new file of F,
// the kept old one, F itself, the journal and its own new file); for each crash point, every
// subset of the changes made since the last directory sync is what may have reached the disk.
// The recovery of the next game is then played: a whole journal renames each new file still
// there into place (one not synced is moved aside). No crash state may mix a slot.
struct StavModelu {
    std::size_t mixed = 0, stavu = 0;
};

StavModelu model_vypadku(const std::vector<std::pair<std::string, std::string>> &kroky) {
    const std::vector<std::string> soubory = {"save1.dat", "save1.zaznam", "saves.dat",
                                              "time.dat"};
    // A name holds a content: 'o' old, 'n' new and synced, 'x' new but not synced, 'j' the
    // journal synced, 'k' the journal not synced.
    using Adresar = std::map<std::string, char>;
    Adresar trvaly;
    for (const std::string &f : soubory)
        trvaly[f] = 'o';
    Adresar zivy = trvaly;
    std::vector<std::function<void(Adresar &)>> cekajici; // since the last directory sync
    std::map<std::string, int> odstraneno;
    StavModelu v;
    auto vyhodnot = [&] {
        const std::size_t n = cekajici.size();
        for (std::size_t maska = 0; maska < (std::size_t{1} << n); ++maska) {
            Adresar a = trvaly;
            for (std::size_t k = 0; k < n; ++k)
                if (maska & (std::size_t{1} << k))
                    cekajici[k](a);
            auto j = a.find("J");
            if (j != a.end() && j->second == 'j')
                for (const std::string &f : soubory)
                    if (auto t = a.find("tmp:" + f); t != a.end())
                        a[f] = t->second, a.erase(t);
            std::set<char> generace;
            for (const std::string &f : soubory)
                generace.insert(a.count(f) ? a[f] : '-');
            ++v.stavu;
            if (generace.size() != 1 || (*generace.begin() != 'o' && *generace.begin() != 'n'))
                ++v.mixed;
        }
    };
    auto zmena = [&](std::function<void(Adresar &)> f) {
        f(zivy);
        cekajici.push_back(std::move(f));
    };
    auto obsah = [&](const std::string &jmeno, char c) { // data synced: every name of it
        for (auto *a : {&trvaly, &zivy})
            if (auto i = a->find(jmeno); i != a->end())
                i->second = c;
        for (auto &f : cekajici) { // and what the pending changes will give it
            auto stara = f;
            f = [stara, jmeno, c](Adresar &a) {
                stara(a);
                if (auto i = a.find(jmeno); i != a.end())
                    i->second = c;
            };
        }
    };
    for (const auto &[krok, f] : kroky) {
        vyhodnot(); // the crash right before this step
        const bool z = f == ".vorak.zurnal";
        const std::string novy = z ? "tmp:J" : "tmp:" + f, cil = z ? "J" : f;
        if (krok == "vytvoreni")
            zmena([novy, z](Adresar &a) { a[novy] = z ? 'k' : 'x'; });
        else if (krok == "fsync" && f == ".") {
            trvaly = zivy;
            cekajici.clear();
        } else if (krok == "fsync")
            obsah(novy, z ? 'j' : 'n');
        else if (krok == "odkaz")
            zmena([f](Adresar &a) { a["kept:" + f] = a[f]; });
        else if (krok == "prejmenovani")
            zmena([novy, cil](Adresar &a) {
                if (auto i = a.find(novy); i != a.end())
                    a[cil] = i->second, a.erase(i);
            });
        else if (krok == "odstraneni") // the journal, or the new file (gone) then the kept one
            zmena([jmeno = z ? "J" : (odstraneno[f]++ == 0 ? novy : "kept:" + f)](Adresar &a) {
                a.erase(jmeno);
            });
    }
    vyhodnot();
    return v;
}

TEST(VypadekProudu, ZadnyStavNesmichaPozici) {
    Slozka s;
    priprav(s);
    s.vytvor("save1.dat", predloha("save_znama_crlf.dat"));
    s.vytvor("save1.zaznam", stary_zaznam);
    {
        Beh b = spust_se_svem(s, 0);
        ASSERT_TRUE(nahraj_druhou(b)) << b.vystup;
        ASSERT_TRUE(uloz(b, '1', "Nova")) << b.vystup;
    }
    std::vector<std::pair<std::string, std::string>> kroky;
    std::ifstream log(s.zaznam);
    for (std::string c, k, f; log >> c >> k >> f;)
        kroky.emplace_back(k, f);
    ASSERT_FALSE(kroky.empty());
    const StavModelu v = model_vypadku(kroky);
    std::cout << v.mixed << " of " << v.stavu << " crash states mix a slot\n";
    EXPECT_EQ(v.mixed, 0u);
    EXPECT_GT(v.stavu, kroky.size());

    // The model finds the fault it is there for: without the directory sync right before the
    // journal's rename, a journal can reach the disk before the names it points at.
    auto bez = kroky;
    auto prejm = std::find(bez.begin(), bez.end(),
                           std::pair<std::string, std::string>("prejmenovani", ".vorak.zurnal"));
    ASSERT_NE(prejm, bez.begin());
    ASSERT_EQ(*(prejm - 1), (std::pair<std::string, std::string>("fsync", ".")));
    bez.erase(prejm - 1);
    const StavModelu bez_v = model_vypadku(bez);
    std::cout << "without the sync before the journal: " << bez_v.mixed << " of " << bez_v.stavu
              << "\n";
    EXPECT_GT(bez_v.mixed, 0u);
}

// The table before, and after the loaded game (worth held at 2^31 - 1, difficulty 2) entered.
const std::string stara_tabulka = "A\n50 1 \nB\n40 1 \nC\n30 1 \nD\n20 1 \nE\n10 1 \n";
const std::string nova_tabulka =
    "Jan Nov\xA0k\n2147483647 2 \nA\n50 1 \nB\n40 1 \nC\n30 1 \nD\n20 1 \n";
const std::string dvakrat =
    "Jan Nov\xA0k\n2147483647 2 \nJan Nov\xA0k\n2147483647 2 \nA\n50 1 \nB\n40 1 \nC\n30 1 \n";

// Quits into the hall of fame; true when the entry was made.
bool do_tabulky(Beh &b) {
    return klavesy(b, "K", "Gratuluji zapsal jsi se do tabulky nejlepších");
}

constexpr int kroku_tabulky = 22;

// The record beside the table's first row: none with the old table; with the new one, that
// of the game that entered, its result the new first row's.
void zaznam_prvniho_radku(const Slozka &s, bool nova) {
    const std::optional<std::string> z = s.cti("tabulka-1.zaznam");
    if (!nova) {
        EXPECT_FALSE(z) << *z;
        return;
    }
    const PrectenyZaznam p = cti_zaznam(z.value_or(""));
    ASSERT_TRUE(p) << z.value_or("(none)");
    ASSERT_TRUE(p.zaznam.zaver);
    EXPECT_EQ(p.zaznam.zaver->jmeni, 2147483647);
}

class PadTabulky : public ::testing::TestWithParam<int> {};

TEST_P(PadTabulky, TabulkaStaraNeboNovaADalsiZapisProjde) {
    const int n = GetParam();
    Slozka s;
    priprav(s);
    s.vytvor("tabulka.dat", stara_tabulka);
    bool zapsano;
    {
        Beh b = spust_se_svem(s, n);
        ASSERT_TRUE(nahraj_druhou(b)) << b.vystup;
        zapsano = do_tabulky(b);
        if (!zapsano) {
            EXPECT_TRUE(zabit(b)) << "neither entered nor killed";
        }
    }
    if (n == kroku_tabulky) {
        EXPECT_TRUE(zapsano) << "an entry has more steps than the table has rows";
    }
    const std::optional<std::string> po = s.cti("tabulka.dat");
    std::cout << "row " << n << ": killed before '" << (zapsano ? "-" : s.posledni_krok())
              << "', table " << (po == stara_tabulka ? "old" : po == nova_tabulka ? "new" : "MIXED")
              << "\n";
    EXPECT_TRUE(po == stara_tabulka || po == nova_tabulka) << po.value_or("(none)");
    if (zapsano) {
        EXPECT_EQ(po, nova_tabulka);
    }

    // The next game completes an entry whose journal was whole: the table and its records
    // are then both new.
    Beh dalsi = spust(s, VORAK_PROGRAM);
    ASSERT_TRUE(dalsi.cekej_na(menu));
    const std::optional<std::string> obnovena = s.cti("tabulka.dat");
    EXPECT_TRUE(obnovena == stara_tabulka || obnovena == nova_tabulka);
    if (po == nova_tabulka) {
        EXPECT_EQ(obnovena, nova_tabulka);
    }
    std::set<std::string> soubory = {".vorak.lock", "save2.dat", "saves.dat", "time.dat",
                                      "tabulka.dat"};
    if (obnovena == nova_tabulka)
        soubory.insert("tabulka-1.zaznam");
    EXPECT_EQ(s.jmena(), soubory);
    zaznam_prvniho_radku(s, obnovena == nova_tabulka);
    ASSERT_TRUE(nahraj_druhou(dalsi));
    ASSERT_TRUE(do_tabulky(dalsi)) << dalsi.vystup;
    EXPECT_EQ(s.cti("tabulka.dat"), obnovena == stara_tabulka ? nova_tabulka : dvakrat);
}

INSTANTIATE_TEST_SUITE_P(KazdyKrok, PadTabulky, ::testing::Range(1, kroku_tabulky + 1));

// The shared hall of fame, written in place by the helper: the helper killed before each
// step, the next game (the same program without the seam) carries out what the lock
// file holds, and the table is the old one or the new one.
constexpr int kroku_sdilene = 9;

class PadSdileneTabulky : public ::testing::TestWithParam<int> {};

TEST_P(PadSdileneTabulky, TabulkaStaraNeboNovaADalsiZapisProjde) {
    const int n = GetParam();
    Slozka s;
    priprav(s);
    s.vytvor("tabulka.dat", stara_tabulka);
    s.vytvor(".vorak.lock", "");
    bool zapsano;
    {
        // The helper does the writing: it is the one killed, and the game says the entry
        // failed.
        Beh b = spust_se_svem(s, n, VORAK_POMOCNIK_ZKOUSKA);
        ASSERT_TRUE(nahraj_druhou(b)) << b.vystup;
        const std::size_t od = b.vystup.size();
        ASSERT_TRUE(klavesy(b, "K", "Stiskni klávesu SPACE!")) << b.vystup.substr(od);
        zapsano = b.vystup.find("Gratuluji zapsal jsi se", od) != std::string::npos;
        if (!zapsano) {
            EXPECT_NE(b.vystup.find("Zápis do tabulky se nepodařil", od), std::string::npos)
                << "neither entered nor failed: " << b.vystup.substr(od);
        }
    }
    if (n == kroku_sdilene) {
        EXPECT_TRUE(zapsano) << "an entry has more steps than the table has rows";
    }
    const std::string krok = zapsano ? "-" : s.posledni_krok();
    Beh dalsi = spust(s, VORAK_PADY, {{"VORAK_PAD_POMOCNIK", VORAK_POMOCNIK_ZKOUSKA}});
    ASSERT_TRUE(dalsi.cekej_na(menu));
    ASSERT_TRUE(klavesy(dalsi, "T", "Pro pokračování stiskni klávesu SPACE!")); // shows it
    const std::optional<std::string> po = s.cti("tabulka.dat");
    std::cout << "shared row " << n << ": killed before '" << krok << "', table "
              << (po == stara_tabulka ? "old" : po == nova_tabulka ? "new" : "MIXED")
              << " once the next game showed it\n";
    EXPECT_TRUE(po == stara_tabulka || po == nova_tabulka) << po.value_or("(none)");
    EXPECT_EQ(s.cti(".vorak.lock"), ""); // no record left in the lock file
    ASSERT_TRUE(klavesy(dalsi, " ", menu));
    ASSERT_TRUE(nahraj_druhou(dalsi));
    ASSERT_TRUE(do_tabulky(dalsi)) << dalsi.vystup;
    EXPECT_EQ(s.cti("tabulka.dat"), po == stara_tabulka ? nova_tabulka : dvakrat);
}

INSTANTIATE_TEST_SUITE_P(KazdyKrok, PadSdileneTabulky, ::testing::Range(1, kroku_sdilene + 1));

// A disk whose every fsync takes 700 ms: the save takes longer than the three seconds a game
// used to wait. A game quitting meanwhile says that another game is saving, waits, and enters.
TEST(PomalyDisk, KonciciHraPockaNaUlozeniAZapiseSe) {
    Slozka s;
    priprav(s);
    s.vytvor("tabulka.dat", stara_tabulka);
    Beh uklada = spust(s, VORAK_PADY, {{"VORAK_POMALE_FSYNC_MS", "700"}});
    Beh konci = spust(s, VORAK_PROGRAM);
    ASSERT_TRUE(nahraj_druhou(uklada));
    ASSERT_TRUE(nahraj_druhou(konci));
    ASSERT_TRUE(klavesy(uklada, "U", "ZDE SI MŮŽEŠ ULOŽIT HRU"));
    ASSERT_TRUE(klavesy(uklada, "1\r", "Napiš, jak se bude jmenovat"));
    const auto zacatek = std::chrono::steady_clock::now();
    std::size_t od = uklada.vystup.size(), od_konci = konci.vystup.size();
    uklada.posli("Nova\r");
    uklada.pockej(300ms); // the lock is taken by now: the temporary files are being synced
    konci.posli("K");
    EXPECT_TRUE(konci.cekej_na("Jiná hra právě ukládá", od_konci)) << konci.vystup;
    bool ulozeno = false;
    for (int k = 0; k < 30 && !ulozeno; ++k)
        ulozeno = uklada.cekej_na("Hra byla uložena", od);
    const auto trvalo = std::chrono::steady_clock::now() - zacatek;
    EXPECT_TRUE(ulozeno);
    EXPECT_GT(trvalo, 3s);
    bool zapsan = false;
    for (int k = 0; k < 3 && !zapsan; ++k)
        zapsan = konci.cekej_na("Gratuluji zapsal jsi se do tabulky nejlepších", od_konci);
    EXPECT_TRUE(zapsan) << konci.vystup;
    EXPECT_EQ(s.cti("tabulka.dat"), nova_tabulka);
    EXPECT_EQ(polozka(s.cti("saves.dat"), 0), "Nova");
}

} // namespace
