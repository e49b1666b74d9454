// The failure paths of the game's files: every step of a save failing in turn, files that are
// there but cannot be read, a file-size limit, signals in the middle of a save, two games in
// one directory, FIFOs and directories in a file's place, and the permission bits a replaced
// file keeps. A run that needs a limit, another uid or a signal runs in a forked child; the
// parent then checks every file byte for byte and what the child's screen showed.
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "cp852.h"
#include "formaty.h"
#include "hlaseni.h"
#include "mesta.h"
#include "pomocne.h"
#include "soubory.h"
#include "ukladani.h"

namespace fs = std::filesystem;

namespace {

// Scripted keys, a platform store that fails on its n-th use, and a hook run at the first
// pause in the keys (where two games meet before they save).
class ZkusebniPlatforma : public SkriptovanaPlatforma {
  public:
    int ulozeni_selze = 0; // which call of uloz_soubory fails (once); 0: none
    int ulozeni = 0;
    std::function<void()> pri_pauze;

    bool uloz_soubory() override { return ++ulozeni != ulozeni_selze; }
    void spi() override {
        if (pri_pauze && !klavesy.empty() && klavesy.front() == pauza)
            std::exchange(pri_pauze, nullptr)();
        SkriptovanaPlatforma::spi();
    }
};

// What a forked child left: its wait status, its message line and its whole screen.
struct Beh {
    int stav = -1;
    std::string radek24, vystup, obrazovka;

    bool skoncil_sam() const { return WIFEXITED(stav) && WEXITSTATUS(stav) == 0; }
};

// What a child adds to its report, taken once its run is over (or its keys ran out).
std::function<std::string()> vystup_potomka;

// Runs f in a forked child; a child that hangs is ended by an alarm instead of the test run.
Beh v_potomkovi(const Konzole &kon, const std::function<void()> &f) {
    int t[2];
    if (pipe(t) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(t[0]);
        alarm(20);
        try {
            f();
        } catch (const KonecSkriptu &) {
        } catch (const KonecProgramu &) {
        }
        std::string v =
            kon.radek(24) + '\n' + (vystup_potomka ? vystup_potomka() : "") + '\n' + kon.vypis();
        for (std::size_t n = 0; n < v.size();) {
            ssize_t w = write(t[1], v.data() + n, v.size() - n);
            if (w <= 0)
                break;
            n += static_cast<std::size_t>(w);
        }
        _exit(0);
    }
    close(t[1]);
    std::string v;
    char blok[4096];
    for (ssize_t n; (n = read(t[0], blok, sizeof blok)) > 0;)
        v.append(blok, static_cast<std::size_t>(n));
    close(t[0]);
    Beh b;
    waitpid(pid, &b.stav, 0);
    std::size_t lf = v.find('\n'), lf2 = v.find('\n', lf + 1);
    if (lf2 != std::string::npos)
        b.radek24 = v.substr(0, lf), b.vystup = v.substr(lf + 1, lf2 - lf - 1),
        b.obrazovka = v.substr(lf2 + 1);
    return b;
}

// In a child: from here on an unprivileged user (when running as root), to whom a file of
// mode 000 is unreadable as it is to the player.
void bez_privilegii() {
    if (geteuid() == 0 &&
        (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
        _exit(97);
}

// In a child: a file-size limit with SIGXFSZ at its default action, as a shell's ulimit -f.
void limit_velikosti(rlim_t bajtu) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = bajtu;
    if (setrlimit(RLIMIT_FSIZE, &r) != 0)
        _exit(98);
}

// One failing step for the seam: the `od`-th time (and every later time) the step is taken
// on that file, it fails with `chyba`.
struct Selhani {
    Krok krok;
    const char *soubor;
    int chyba = EIO;
    int od = 1;
    int kolikrat = 0; // how many times in a row; 0: for good
};

void nastav_selhani(std::vector<Selhani> selhani) {
    auto pocty = std::make_shared<std::map<std::pair<Krok, std::string>, int>>();
    zkouska_kroku = [selhani, pocty](Krok k, std::string_view jmeno) {
        int n = ++(*pocty)[{k, std::string(jmeno)}];
        for (const Selhani &s : selhani)
            if (s.krok == k && jmeno == s.soubor && n >= s.od &&
                (s.kolikrat == 0 || n < s.od + s.kolikrat))
                return s.chyba;
        return 0;
    };
}

// Every message about a file that a save or the hall of fame can show.
std::vector<std::string> zpravy_o_souborech() {
    std::vector<std::string> v;
    for (const char *f : {"save1.dat", "saves.dat", "time.dat", "tabulka.dat", ".vorak.lock"})
        for (const char *co : {"otevřít", "uzavřít", "přečíst"})
            v.push_back(std::string("Soubor ") + f + " nešel " + co + "!");
    v.push_back("Soubory hry právě používá jiná hra!");
    return v;
}

// Exactly these file messages are on the screen, and no other.
void hlasi_prave(const std::string &obrazovka, const std::vector<const char *> &ocekavane) {
    for (const std::string &z : zpravy_o_souborech()) {
        bool ma_byt =
            std::any_of(ocekavane.begin(), ocekavane.end(), [&](const char *o) { return z == o; });
        EXPECT_EQ(obrazovka.find(z) != std::string::npos, ma_byt) << z << "\n" << obrazovka;
    }
}

class Soubory : public Konzolovy {
  protected:
    ZkusebniPlatforma q;
    fs::path puvodni, docasny;

    void SetUp() override {
        Konzolovy::SetUp();
        nastav_platformu(&q);
        r.nastav_platformu(&q);
        r.init_screen(2, 0);
        puvodni = fs::current_path();
        char vzor[] = "/tmp/vorak_soubory.XXXXXX";
        ASSERT_NE(mkdtemp(vzor), nullptr);
        docasny = vzor;
        // Open to the unprivileged child too.
        fs::permissions(docasny, fs::perms::all);
        fs::current_path(docasny);
    }
    void TearDown() override {
        zkouska_kroku = nullptr;
        cekani_na_zamek_ms = 3000;
        fs::current_path(puvodni);
        std::error_code e;
        fs::remove_all(docasny, e);
        Konzolovy::TearDown();
    }

    void pis_q(const std::string &utf8) {
        for (char c : cp852::z_utf8(utf8))
            q.klavesy.push_back(static_cast<unsigned char>(c));
    }
    // The keys of a save into a slot; the run ends on the message, which stays shown.
    void klavesy_ulozeni(char pozice, const std::string &nazev) {
        q.klavesy.push_back(pozice);
        q.klavesy.push_back(klavesa::enter);
        pis_q(nazev);
        q.klavesy.push_back(klavesa::enter);
    }
    // Quits into the hall of fame with a key for its message: whether the game entered, and
    // the message line as it waited for that key.
    std::pair<bool, std::string> do_tabulky() {
        q.klavesy.clear();
        q.klavesy.push_back(SkriptovanaPlatforma::pauza);
        q.klavesy.push_back(klavesa::mezera);
        static std::string ukazano;
        ukazano.clear();
        q.pri_pauze = [this] { ukazano = kon.radek(24); };
        bool zapsan = true;
        dobehni([&] { zapsan = zapis_do_tabulky(r); });
        return {zapsan, ukazano};
    }
    // A game in play: the state of the fixture save file.
    void hra_v_behu(const char *jmeno = nullptr) {
        mesta_z_dat(hra); // the loader checks the town
        ASSERT_TRUE(cti_hru(predloha("save_znama.dat"), hra));
        std::memcpy(hra.mesto1, hra.mesto, sizeof hra.mesto1);
        if (jmeno)
            std::strcpy(hra.jmeno, jmeno);
        tok.rozehrana = true;
    }
};

// --- A save, each of its steps failing in turn ---

std::string seznam(const std::string &prvni, const std::string &ostatni) {
    std::string s = prvni + "\n\n";
    for (int k = 2; k <= 5; ++k)
        s += ostatni + (ostatni.empty() ? "" : std::to_string(k)) + "\n\n";
    return s;
}

// Slots 2 to 5 have 25-character names, so that saves.dat (135 bytes) is longer than the
// game file (117): a size limit between the two fails the list after the game file.
const std::string stara_jmena = seznam("Stara", "Pozice s dlouhym nazvem ");
const std::string nova_jmena = seznam("Nova hra s nazvem dlouhym", "Pozice s dlouhym nazvem ");
const std::string stare_casy = seznam("08:00:00", "09:00:0");
const std::string nove_casy = seznam("12:34:56", "09:00:0");

struct RadekUlozeni {
    const char *nazev;
    std::vector<Selhani> selhani;
    // save1.dat, saves.dat, time.dat afterwards: S the old file, N the new one, - none.
    const char *po;
    std::vector<const char *> zpravy;
    rlim_t limit = 0;                // a file-size limit in bytes
    const char *necitelny = nullptr; // a file of mode 000, for a child without root
    int ulozeni_selze = 0;           // the platform store fails on this call
    int signal = 0;                  // sent when the seam's first step on signal_soubor runs
    Krok signal_krok = Krok::vytvoreni;
    const char *signal_soubor = "";
    // The undo failed too: the journal stays, and `po` holds once the next game recovered.
    bool zurnal_zustane = false;
    bool hracovy = false; // the files belong to the unprivileged player, as in a home
};

void PrintTo(const RadekUlozeni &r, std::ostream *o) {
    *o << r.nazev;
}

class ZapisUlozeni : public Soubory, public ::testing::WithParamInterface<RadekUlozeni> {};

TEST_P(ZapisUlozeni, SouboryPoBajtechAZprava) {
    const RadekUlozeni &r = GetParam();
    vytvor("save1.dat", predloha("save_znama_crlf.dat"));
    vytvor("saves.dat", stara_jmena);
    vytvor("time.dat", stare_casy);
    if (r.hracovy) {
        for (const char *f : {"save1.dat", "saves.dat", "time.dat", "."})
            ASSERT_EQ(chown(f, 65534, 65534), 0);
    }
    if (r.necitelny)
        fs::permissions(r.necitelny, fs::perms::none);
    hra_v_behu();
    q.cas = {12, 34, 56};
    q.ulozeni_selze = r.ulozeni_selze;
    klavesy_ulozeni('1', "Nova hra s nazvem dlouhym");

    Beh b = v_potomkovi(kon, [&] {
        nastav_selhani(r.selhani);
        if (r.signal) {
            std::signal(r.signal, SIG_DFL);
            auto selhani = zkouska_kroku;
            zkouska_kroku = [&r, selhani, poslan = false](Krok k, std::string_view f) mutable {
                if (!poslan && k == r.signal_krok && f == r.signal_soubor)
                    poslan = true, raise(r.signal);
                return selhani(k, f);
            };
        }
        if (r.limit)
            limit_velikosti(r.limit);
        if (r.necitelny)
            bez_privilegii();
        save_game(this->r);
    });
    if (r.necitelny) {
        // A slot's file keeps its bits whatever happened: undo never replaced it by a copy.
        EXPECT_EQ(fs::status(r.necitelny).permissions(), fs::perms::none);
        fs::permissions(r.necitelny, fs::perms::owner_read | fs::perms::owner_write);
    }

    if (r.signal) {
        // The save ran to its end; the signal acted right after it.
        EXPECT_TRUE(WIFSIGNALED(b.stav) && WTERMSIG(b.stav) == r.signal) << b.stav;
    } else {
        ASSERT_TRUE(b.skoncil_sam()) << "status " << b.stav;
        const bool ulozeno = std::string(r.po) == "NNN" && !r.zurnal_zustane;
        EXPECT_EQ(
            b.radek24,
            hlaseni(ulozeno ? "Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"
                            : "Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"));
        hlasi_prave(b.obrazovka, r.zpravy);
    }
    std::set<std::string> ocekavane_soubory = {"saves.dat", "time.dat"};
    const std::optional<std::string> hra_po = r.po[0] == 'S'   ? predloha("save_znama_crlf.dat")
                                              : r.po[0] == 'N' ? predloha("save_znama.dat")
                                                               : std::optional<std::string>();
    if (hra_po)
        ocekavane_soubory.insert("save1.dat");
    EXPECT_EQ(fs::exists(zurnal), r.zurnal_zustane);
    if (r.zurnal_zustane) { // the next game, before it reads a list
        EXPECT_TRUE(obnov_soubory(soubory_hry));
    }
    EXPECT_EQ(soubor("save1.dat"), hra_po);
    EXPECT_EQ(soubor("saves.dat"), r.po[1] == 'N' ? nova_jmena : stara_jmena);
    EXPECT_EQ(soubor("time.dat"), r.po[2] == 'N' ? nove_casy : stare_casy);
    // No temporary file and no lock file stays.
    EXPECT_EQ(adresar(), ocekavane_soubory);
}

const char *const hra_neotevrena = "Soubor save1.dat nešel otevřít!";
const char *const hra_nezapsana = "Soubor save1.dat nešel uzavřít!";
const char *const jmena_neotevrena = "Soubor saves.dat nešel otevřít!";
const char *const jmena_nezapsana = "Soubor saves.dat nešel uzavřít!";
const char *const casy_neotevrene = "Soubor time.dat nešel otevřít!";
const char *const casy_nezapsane = "Soubor time.dat nešel uzavřít!";

INSTANTIATE_TEST_SUITE_P(
    Kroky, ZapisUlozeni,
    ::testing::Values(
        RadekUlozeni{"BezSelhani", {}, "NNN", {}},
        RadekUlozeni{"HraNevytvorena", {{Krok::vytvoreni, "save1.dat"}}, "SSS", {hra_neotevrena}},
        RadekUlozeni{"HraNezapsana", {{Krok::zapis, "save1.dat", ENOSPC}}, "SSS", {hra_nezapsana}},
        RadekUlozeni{"HraNesynchronizovana", {{Krok::fsync, "save1.dat"}}, "SSS", {hra_nezapsana}},
        RadekUlozeni{
            "HraNeprejmenovana", {{Krok::prejmenovani, "save1.dat"}}, "SSS", {hra_nezapsana}},
        RadekUlozeni{"HraNadLimit", {}, "SSS", {hra_nezapsana}, 100},
        RadekUlozeni{"HraNeulozenaPlatformou", {}, "SSS", {hra_nezapsana}, 0, nullptr, 1},
        RadekUlozeni{
            "JmenaNevytvorena", {{Krok::vytvoreni, "saves.dat"}}, "SSS", {jmena_neotevrena}},
        RadekUlozeni{
            "JmenaNezapsana", {{Krok::zapis, "saves.dat", EFBIG}}, "SSS", {jmena_nezapsana}},
        RadekUlozeni{
            "JmenaNesynchronizovana", {{Krok::fsync, "saves.dat"}}, "SSS", {jmena_nezapsana}},
        RadekUlozeni{
            "JmenaNeprejmenovana", {{Krok::prejmenovani, "saves.dat"}}, "SSS", {jmena_nezapsana}},
        RadekUlozeni{"JmenaNadLimit", {}, "SSS", {jmena_nezapsana}, 125},
        // The platform keeps a save in one go, after the last rename: its second use is the
        // next save's.
        RadekUlozeni{"PlatformaJednouZaUlozeni", {}, "NNN", {}, 0, nullptr, 2},
        RadekUlozeni{"CasyNevytvoreny", {{Krok::vytvoreni, "time.dat"}}, "SSS", {casy_neotevrene}},
        RadekUlozeni{"CasyNezapsane", {{Krok::zapis, "time.dat"}}, "SSS", {casy_nezapsane}},
        RadekUlozeni{"CasyNesynchronizovane", {{Krok::fsync, "time.dat"}}, "SSS", {casy_nezapsane}},
        RadekUlozeni{
            "CasyNeprejmenovane", {{Krok::prejmenovani, "time.dat"}}, "SSS", {casy_nezapsane}},
        // The lists are there but cannot be read: nothing is written, no slot is wiped.
        RadekUlozeni{"JmenaNecitelna", {}, "SSS", {jmena_neotevrena}, 0, "saves.dat"},
        RadekUlozeni{"CasyNecitelne", {}, "SSS", {casy_neotevrene}, 0, "time.dat"},
        RadekUlozeni{"JmenaSChybouCteni",
                     {{Krok::cteni, "saves.dat", EIO, 2}},
                     "SSS",
                     {"Soubor saves.dat nešel přečíst!"}},
        // The game file was renamed, saves.dat not: the old game comes back from its hard
        // link, so nothing has to be written again (making a file fails here).
        RadekUlozeni{"HraVracenaZOdkazu",
                     {{Krok::prejmenovani, "saves.dat"}, {Krok::vytvoreni, "save1.dat", EIO, 2}},
                     "SSS",
                     {jmena_nezapsana}},
        RadekUlozeni{"JmenaVracenaZOdkazu",
                     {{Krok::prejmenovani, "time.dat"}, {Krok::vytvoreni, "saves.dat", EIO, 2}},
                     "SSS",
                     {casy_nezapsane}},
        // Double failures: the undo's own rename fails as well. The journal stays, and the
        // next game undoes the rest before it reads a list.
        RadekUlozeni{"VraceniHrySelze",
                     {{Krok::prejmenovani, "saves.dat"}, {Krok::prejmenovani, "save1.dat", EIO, 2}},
                     "SSS",
                     {jmena_nezapsana},
                     0,
                     nullptr,
                     0,
                     0,
                     Krok::vytvoreni,
                     "",
                     true},
        RadekUlozeni{"VraceniJmenSelze",
                     {{Krok::prejmenovani, "time.dat"}, {Krok::prejmenovani, "saves.dat", EIO, 2}},
                     "SSS",
                     {casy_nezapsane},
                     0,
                     nullptr,
                     0,
                     0,
                     Krok::vytvoreni,
                     "",
                     true},
        // Not even the journal of the undo can be written: the journal of the save stands,
        // and the next game completes the save instead. Never a mixed slot.
        RadekUlozeni{"ZurnalVraceniNejdeZapsat",
                     {{Krok::prejmenovani, "saves.dat"}, {Krok::vytvoreni, ".vorak.zurnal", EIO, 2}},
                     "NNN",
                     {jmena_nezapsana},
                     0,
                     nullptr,
                     0,
                     0,
                     Krok::vytvoreni,
                     "",
                     true},
        // The player's own slot of mode 000 and a list that cannot be replaced (immutable):
        // the old game is kept by a hard link without reading it, and comes back whole.
        RadekUlozeni{"NecitelnaHraAJmenaNejdeNahradit",
                     {{Krok::prejmenovani, "saves.dat", EPERM}},
                     "SSS",
                     {jmena_nezapsana},
                     0,
                     "save1.dat",
                     0,
                     0,
                     Krok::vytvoreni,
                     "",
                     false,
                     true},
        // Neither a link nor a copy of the unreadable old game can be made: nothing changes.
        RadekUlozeni{"NecitelnaHraBezOdkazu",
                     {{Krok::odkaz, "save1.dat", EPERM}, {Krok::prejmenovani, "saves.dat", EPERM}},
                     "SSS",
                     {hra_neotevrena},
                     0,
                     "save1.dat",
                     0,
                     0,
                     Krok::vytvoreni,
                     "",
                     false,
                     true},
        // fsync interrupted by a signal is taken again, not a failed save.
        RadekUlozeni{"FsyncPrerusenySignalem", {{Krok::fsync, "saves.dat", EINTR, 1, 3}}, "NNN", {}},
        // A signal that ends the game waits for the save to finish.
        RadekUlozeni{"SigtermPriVytvareniHry",
                     {},
                     "NNN",
                     {},
                     0,
                     nullptr,
                     0,
                     SIGTERM,
                     Krok::vytvoreni,
                     "save1.dat"},
        RadekUlozeni{"SigintPriPrejmenovaniJmen",
                     {},
                     "NNN",
                     {},
                     0,
                     nullptr,
                     0,
                     SIGINT,
                     Krok::prejmenovani,
                     "saves.dat"},
        RadekUlozeni{"SighupPriSynchronizaciCasu",
                     {},
                     "NNN",
                     {},
                     0,
                     nullptr,
                     0,
                     SIGHUP,
                     Krok::fsync,
                     "time.dat"},
        RadekUlozeni{"Sigusr1PriZapisuCasu",
                     {},
                     "NNN",
                     {},
                     0,
                     nullptr,
                     0,
                     SIGUSR1,
                     Krok::zapis,
                     "time.dat"}),
    [](const auto &i) { return std::string(i.param.nazev); });

// --- Two games in one directory ---

// Children that wait for one another: each says it is ready, and all go on together.
class Bariera {
  public:
    Bariera() {
        if (pipe(pripraveni_) != 0 || pipe(start_) != 0)
            ADD_FAILURE() << "pipe";
    }
    void cekej() { // in a child
        close(start_[1]);
        char c = 1;
        if (write(pripraveni_[1], &c, 1) != 1 || read(start_[0], &c, 1) < 0)
            _exit(96);
    }
    void pust(int kolik) { // in the parent
        close(pripraveni_[1]);
        char c;
        for (int k = 0; k < kolik; ++k)
            if (read(pripraveni_[0], &c, 1) != 1)
                ADD_FAILURE() << "a child did not reach the barrier";
        close(start_[1]);
        close(start_[0]);
        close(pripraveni_[0]);
    }

  private:
    int pripraveni_[2]{}, start_[2]{};
};

pid_t spust(const std::function<void()> &f) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        try {
            f();
        } catch (const KonecSkriptu &) {
        }
        _exit(0);
    }
    return pid;
}

bool skoncil_sam(pid_t pid) {
    int st = -1;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

void vycisti_adresar() {
    for (const auto &e : fs::directory_iterator("."))
        fs::remove_all(e.path());
}

class DveHry : public Soubory {
  protected:
    // A game that shows the slot screen, meets the other at the barrier, then saves.
    pid_t ukladajici(Bariera &b, char pozice, const char *jmeno, int hodina) {
        return spust([=, this, &b] {
            hra_v_behu(jmeno);
            q.cas = {hodina, 0, 0};
            q.klavesy.clear();
            q.klavesy.push_back(SkriptovanaPlatforma::pauza);
            klavesy_ulozeni(pozice, jmeno);
            q.pri_pauze = [&b] { b.cekej(); };
            save_game(r);
        });
    }
    std::string hra_hrace(const std::string &jmeno) {
        std::string s = predloha("save_znama.dat");
        return jmeno + s.substr(s.find('\n'));
    }
};

// Both read the lists before either saves; the second must not drop the first one's slot.
TEST_F(DveHry, DoRuznychPozicObeZustanou) {
    for (int kolo = 0; kolo < 20; ++kolo) {
        SCOPED_TRACE(kolo);
        vycisti_adresar();
        Bariera b;
        pid_t a = ukladajici(b, '1', "Hrac A", 1), c = ukladajici(b, '2', "Hrac B", 2);
        b.pust(2);
        ASSERT_TRUE(skoncil_sam(a));
        ASSERT_TRUE(skoncil_sam(c));
        // The pause before the slot number moves each clock on one second.
        ASSERT_EQ(soubor("saves.dat"), "Hrac A\n\nHrac B\n\n\n\n\n\n\n\n");
        ASSERT_EQ(soubor("time.dat"), " 1:00:01\n\n 2:00:01\n\n\n\n\n\n\n\n");
        ASSERT_EQ(soubor("save1.dat"), hra_hrace("Hrac A"));
        ASSERT_EQ(soubor("save2.dat"), hra_hrace("Hrac B"));
        ASSERT_EQ(adresar(),
                  (std::set<std::string>{"saves.dat", "time.dat", "save1.dat", "save2.dat"}));
    }
}

// One of them wins the slot whole: its name, its time and its game.
TEST_F(DveHry, DoStejnePoziceJednaCela) {
    for (int kolo = 0; kolo < 20; ++kolo) {
        SCOPED_TRACE(kolo);
        vycisti_adresar();
        Bariera b;
        pid_t a = ukladajici(b, '1', "Hrac A", 1), c = ukladajici(b, '1', "Hrac B", 2);
        b.pust(2);
        ASSERT_TRUE(skoncil_sam(a));
        ASSERT_TRUE(skoncil_sam(c));
        std::string jmena = soubor("saves.dat").value_or("");
        std::string vitez = jmena.substr(0, jmena.find('\n'));
        ASSERT_TRUE(vitez == "Hrac A" || vitez == "Hrac B") << jmena;
        ASSERT_EQ(jmena, vitez + "\n\n\n\n\n\n\n\n\n\n");
        ASSERT_EQ(soubor("time.dat"),
                  std::string(vitez == "Hrac A" ? " 1" : " 2") + ":00:01\n\n\n\n\n\n\n\n\n\n");
        ASSERT_EQ(soubor("save1.dat"), hra_hrace(vitez));
        ASSERT_EQ(adresar(), (std::set<std::string>{"saves.dat", "time.dat", "save1.dat"}));
    }
}

std::string tabulka_souboru(const std::vector<std::pair<std::string, int>> &z) {
    std::string s;
    for (const auto &[jmeno, prachy] : z)
        s += jmeno + "\n" + std::to_string(prachy) + " " + (jmeno.size() == 1 ? "1" : "3") + " \n";
    return s;
}

const std::string pet_zaznamu =
    tabulka_souboru({{"A", 50}, {"B", 40}, {"C", 30}, {"D", 20}, {"E", 10}});

TEST_F(DveHry, KonciZarovenObaVTabulce) {
    for (int kolo = 0; kolo < 20; ++kolo) {
        SCOPED_TRACE(kolo);
        vycisti_adresar();
        vytvor("tabulka.dat", pet_zaznamu);
        Bariera b;
        auto konci = [&](const char *jmeno, i32 prachy) {
            return spust([=, this, &b] {
                std::strcpy(hra.jmeno, jmeno);
                hra.hotovost() = prachy;
                hra.obtiznost = 3;
                b.cekej();
                zapis_do_tabulky(r);
            });
        };
        pid_t a = konci("Hrac A", 100), c = konci("Hrac B", 200);
        b.pust(2);
        ASSERT_TRUE(skoncil_sam(a));
        ASSERT_TRUE(skoncil_sam(c));
        ASSERT_EQ(
            soubor("tabulka.dat"),
            tabulka_souboru({{"Hrac B", 200}, {"Hrac A", 100}, {"A", 50}, {"B", 40}, {"C", 30}}));
        ASSERT_EQ(adresar(), (std::set<std::string>{"tabulka.dat"}));
    }
}

// A lock held by another game is waited for a while, then reported; it never hangs.
TEST_F(Soubory, ZamekJineHrySeHlasi) {
    int fd = open(Zamek::soubor, O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    cekani_na_zamek_ms = 200;
    vytvor("saves.dat", stara_jmena);
    vytvor("time.dat", stare_casy);
    hra_v_behu();
    klavesy_ulozeni('1', "Nova");
    dobehni(save_game);
    EXPECT_EQ(radek(24),
              hlaseni("Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"));
    hlasi_prave(kon.vypis(), {"Soubory hry právě používá jiná hra!"});
    EXPECT_EQ(soubor("saves.dat"), stara_jmena);
    EXPECT_EQ(soubor("time.dat"), stare_casy);
    EXPECT_EQ(adresar(), (std::set<std::string>{"saves.dat", "time.dat"}));

    // The hall of fame: an entry is refused, while a player who does not enter is told so.
    vytvor("tabulka.dat", pet_zaznamu);
    for (i32 prachy : {100, 0}) {
        SCOPED_TRACE(prachy);
        kon = Konzole{};
        hra.stav = {};
        hra.hotovost() = prachy;
        auto [zapsan, hlaska] = do_tabulky();
        EXPECT_EQ(hlaska,
                  hlaseni(prachy ? "Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!"
                                 : "Hra Vorak se s tebou loučí, nezapíšeš se však do tabulky. "
                                   "Stiskni SPACE!"));
        EXPECT_FALSE(zapsan);
        EXPECT_EQ(soubor("tabulka.dat"), pet_zaznamu);
    }
    close(fd);
}

TEST_F(Soubory, ZamekUvolnenyVcasSePocka) {
    int hotovo[2];
    ASSERT_EQ(pipe(hotovo), 0);
    pid_t drzitel = spust([&] {
        int fd = open(Zamek::soubor, O_RDWR | O_CREAT, 0644);
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(hotovo[1], "z", 1) != 1)
            _exit(1);
        usleep(300 * 1000);
        close(fd); // released as the game releases it: the file stays
    });
    char c;
    ASSERT_EQ(read(hotovo[0], &c, 1), 1);
    hra_v_behu();
    klavesy_ulozeni('1', "Nova");
    dobehni(save_game);
    EXPECT_TRUE(skoncil_sam(drzitel));
    EXPECT_EQ(radek(24), hlaseni("Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"));
    EXPECT_EQ(adresar(), (std::set<std::string>{"saves.dat", "time.dat", "save1.dat"}));
    close(hotovo[0]);
    close(hotovo[1]);
}

// A directory the player cannot write to: not even the lock can be made.
TEST_F(Soubory, ZamekNelzeVytvorit) {
    fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    hra_v_behu();
    klavesy_ulozeni('1', "Nova");
    Beh b = v_potomkovi(kon, [&] {
        bez_privilegii();
        save_game(r);
    });
    fs::permissions(".", fs::perms::all);
    ASSERT_TRUE(b.skoncil_sam());
    EXPECT_EQ(b.radek24,
              hlaseni("Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"));
    EXPECT_NE(b.obrazovka.find("Soubor .vorak.lock nešel otevřít!"), std::string::npos);
    EXPECT_TRUE(adresar().empty());
}

// A lock file that another user left behind, not writable to this one, still locks.
TEST_F(Soubory, ZamekPoJinemUzivateli) {
    vytvor(Zamek::soubor, "");
    fs::permissions(Zamek::soubor,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    hra_v_behu();
    klavesy_ulozeni('1', "Nova");
    Beh b = v_potomkovi(kon, [&] {
        bez_privilegii();
        save_game(r);
    });
    ASSERT_TRUE(b.skoncil_sam());
    EXPECT_EQ(b.radek24, hlaseni("Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"));
    EXPECT_EQ(soubor("save1.dat"), predloha("save_znama.dat"));
}

// Only a regular file is taken as the lock: never through a link, never waiting on a FIFO or a
// device, and nothing in the lock's place is ever removed. A lock file that another user made
// private is reported until its owner plays again, whose game opens it to everybody.
TEST_F(Soubory, ZamekJenObycejnySoubor) {
    struct Pripad {
        const char *popis;
        std::function<void()> priprav;
        std::function<void()> zustalo; // checks that what was there stays as it was
        bool bez_roota = false;
    };
    const Pripad pripady[] = {
        {"FIFO", [] { ASSERT_EQ(mkfifo(Zamek::soubor, 0666), 0); },
         [] { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Zamek::soubor))); }},
        {"device", [] { ASSERT_EQ(mknod(Zamek::soubor, S_IFCHR | 0666, makedev(1, 3)), 0); },
         [] { EXPECT_TRUE(fs::is_character_file(fs::symlink_status(Zamek::soubor))); }},
        {"symlink",
         [] { fs::create_symlink("cil_odkazu", Zamek::soubor); },
         [] {
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Zamek::soubor)));
             EXPECT_FALSE(fs::exists("cil_odkazu")); // not made through the link
         }},
        {"0600 of another user",
         [] {
             vytvor(Zamek::soubor, "");
             fs::permissions(Zamek::soubor, fs::perms::owner_read | fs::perms::owner_write);
         },
         [] {
             EXPECT_EQ(fs::status(Zamek::soubor).permissions(),
                       fs::perms::owner_read | fs::perms::owner_write);
         },
         true},
    };
    for (const Pripad &pr : pripady) {
        SCOPED_TRACE(pr.popis);
        vycisti_adresar();
        vytvor("saves.dat", stara_jmena);
        vytvor("time.dat", stare_casy);
        pr.priprav();
        hra_v_behu();
        kon = Konzole{};
        q.klavesy.clear();
        klavesy_ulozeni('1', "Nova");
        const auto zacatek = std::chrono::steady_clock::now();
        Beh b = v_potomkovi(kon, [&] {
            if (pr.bez_roota)
                bez_privilegii();
            save_game(r);
        });
        EXPECT_LT(std::chrono::steady_clock::now() - zacatek, std::chrono::seconds(2));
        ASSERT_TRUE(b.skoncil_sam()) << b.stav;
        EXPECT_EQ(b.radek24,
                  hlaseni("Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"));
        hlasi_prave(b.obrazovka, {"Soubor .vorak.lock nešel otevřít!"});
        EXPECT_EQ(soubor("saves.dat"), stara_jmena);
        pr.zustalo();
    }

    // The owner's next save opens the lock file to everybody; then the other user saves.
    kon = Konzole{};
    q.klavesy.clear();
    klavesy_ulozeni('1', "Vlastnik");
    dobehni(save_game);
    EXPECT_EQ(radek(24), hlaseni("Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"));
    EXPECT_EQ(fs::status(Zamek::soubor).permissions(), static_cast<fs::perms>(0666));
    kon = Konzole{};
    q.klavesy.clear();
    klavesy_ulozeni('2', "Jiny");
    Beh b = v_potomkovi(kon, [&] {
        bez_privilegii();
        save_game(r);
    });
    EXPECT_EQ(b.radek24, hlaseni("Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"));
    EXPECT_EQ(soubor("save2.dat"), predloha("save_znama.dat"));
}

// A lock file the game makes is a regular file open to every user whatever the umask, and it
// stays after the save; a huge one is taken as it is, neither read nor shortened.
TEST_F(Soubory, ZamekZustavaAJeProVsechny) {
    const mode_t maska = umask(077);
    hra_v_behu();
    klavesy_ulozeni('1', "Nova");
    dobehni(save_game);
    umask(maska);
    EXPECT_EQ(radek(24), hlaseni("Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"));
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(Zamek::soubor)));
    EXPECT_EQ(fs::status(Zamek::soubor).permissions(), static_cast<fs::perms>(0666));

    fs::resize_file(Zamek::soubor, 10ull << 30); // sparse
    kon = Konzole{};
    q.klavesy.clear();
    klavesy_ulozeni('2', "Dalsi");
    dobehni(save_game);
    EXPECT_EQ(radek(24), hlaseni("Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"));
    EXPECT_EQ(fs::file_size(Zamek::soubor), 10ull << 30);
}

// --- The shared hall of fame: the table written in place through its lock file ---

void otevri_tabulku(SdilenaTabulka &t) {
    t.tabulka = open("tabulka.dat", O_RDWR | O_CLOEXEC);
    t.zamek = open(Zamek::soubor, O_RDWR | O_CLOEXEC);
}

// Killed before each step of an entry, the table is the old one or the new one once the next
// game has carried out what the lock file holds; the last row is a write that finished.
TEST_F(Soubory, SdilenaTabulkaPoPaduStaraNeboNova) {
    const std::string stara = pet_zaznamu;
    const std::string nova = tabulka_souboru({{"Hrac B", 200}, {"A", 50}, {"B", 40}, {"C", 30}, {"D", 20}});
    std::set<std::string> vysledky;
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        vycisti_adresar();
        vytvor("tabulka.dat", stara);
        vytvor(Zamek::soubor, "");
        pid_t pid = fork();
        if (pid == 0) {
            int pocet = 0;
            zkouska_kroku = [&pocet, n](Krok k, std::string_view) {
                if (k != Krok::otevreni && k != Krok::cteni && ++pocet == n)
                    raise(SIGKILL);
                return 0;
            };
            SdilenaTabulka t;
            otevri_tabulku(t);
            Zamek z(t.zamek, {});
            _exit(z.stav() == Zamek::ziskan && dokonci_tabulku(t) &&
                          zapis_tabulku(t, nova) == Zapis::ok
                      ? 0
                      : 1);
        }
        int st = 0;
        waitpid(pid, &st, 0);
        const bool zabit = WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL;
        EXPECT_TRUE(zabit || (WIFEXITED(st) && WEXITSTATUS(st) == 0)) << st;
        if (n == 9) {
            EXPECT_FALSE(zabit) << "an entry has more steps than this table";
        }
        SdilenaTabulka t;
        otevri_tabulku(t);
        ASSERT_TRUE(dokonci_tabulku(t));
        std::string obsah;
        ASSERT_EQ(precti_tabulku(t, obsah), Precteno::ok);
        EXPECT_TRUE(obsah == stara || obsah == nova) << obsah;
        EXPECT_EQ(fs::file_size(Zamek::soubor), 0u);
        vysledky.insert(obsah == stara ? "stara" : "nova");
        EXPECT_EQ(adresar(), (std::set<std::string>{"tabulka.dat"}));
    }
    EXPECT_EQ(vysledky, (std::set<std::string>{"stara", "nova"}));
}

// A record cut short (the game died while writing it) never touched the table; a whole one
// is written into it, even over a table cut short.
TEST_F(Soubory, SdilenaTabulkaZaznamVZamku) {
    const std::string nova = tabulka_souboru({{"N", 1}});
    char hlavicka[64];
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : nova)
        h = (h ^ c) * 1099511628211ull;
    std::snprintf(hlavicka, sizeof hlavicka, "vorak-tabulka %zu %llx\n", nova.size(),
                  static_cast<unsigned long long>(h));
    const std::string zaznam = hlavicka + nova;
    struct Pripad {
        const char *popis;
        std::string v_zamku, tabulka, po;
    } pripady[] = {
        {"cut short", zaznam.substr(0, zaznam.size() - 3), pet_zaznamu, pet_zaznamu},
        {"whole, table untouched", zaznam, pet_zaznamu, nova},
        {"whole, table half written", zaznam, nova.substr(0, 5) + pet_zaznamu, nova},
        {"another byte", zaznam.substr(0, zaznam.size() - 1) + "X", pet_zaznamu, pet_zaznamu},
    };
    for (const Pripad &pr : pripady) {
        SCOPED_TRACE(pr.popis);
        vytvor("tabulka.dat", pr.tabulka);
        vytvor(Zamek::soubor, pr.v_zamku);
        SdilenaTabulka t;
        otevri_tabulku(t);
        ASSERT_TRUE(dokonci_tabulku(t));
        EXPECT_EQ(soubor("tabulka.dat"), pr.po);
        EXPECT_EQ(soubor(Zamek::soubor), "");
    }
}

// --- The hall of fame when its file fails ---

struct RadekTabulky {
    const char *nazev;
    i32 prachy; // the player's worth; 5 would not enter the table, 1000 would
    std::vector<Selhani> selhani;
    const char *zprava; // the file message
    bool necitelna = false;
    rlim_t limit = 0;
    int ulozeni_selze = 0;
};

TEST_F(Soubory, TabulkaPriSelhaniZustane) {
    const char *const nezdar = "Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!";
    const RadekTabulky radky[] = {
        {"necitelna, hrac by nevstoupil", 5, {}, "Soubor tabulka.dat nešel otevřít!", true},
        {"necitelna, hrac by vstoupil", 1000, {}, "Soubor tabulka.dat nešel otevřít!", true},
        {"chyba cteni",
         1000,
         {{Krok::cteni, "tabulka.dat", EIO, 2}},
         "Soubor tabulka.dat nešel přečíst!"},
        {"nad limit velikosti", 1000, {}, "Soubor tabulka.dat nešel uzavřít!", false, 20},
        {"nesynchronizovana",
         1000,
         {{Krok::fsync, "tabulka.dat"}},
         "Soubor tabulka.dat nešel uzavřít!"},
        {"neprejmenovana",
         1000,
         {{Krok::prejmenovani, "tabulka.dat"}},
         "Soubor tabulka.dat nešel uzavřít!"},
        {"neulozena platformou", 1000, {}, "Soubor tabulka.dat nešel uzavřít!", false, 0, 1},
    };
    for (const RadekTabulky &r : radky) {
        SCOPED_TRACE(r.nazev);
        vycisti_adresar();
        vytvor("tabulka.dat", pet_zaznamu);
        if (r.necitelna)
            fs::permissions("tabulka.dat", fs::perms::none);
        hra = Hra{};
        tok = Tok{};
        std::strcpy(hra.jmeno, "N");
        hra.hotovost() = r.prachy;
        q.ulozeni = 0;
        q.ulozeni_selze = r.ulozeni_selze;
        Beh b = v_potomkovi(kon, [&] {
            nastav_selhani(r.selhani);
            if (r.limit)
                limit_velikosti(r.limit);
            if (r.necitelna)
                bez_privilegii();
            auto [zapsan, hlaska] = do_tabulky();
            vystup_potomka = [zapsan, hlaska] { return (zapsan ? "1 " : "0 ") + hlaska; };
        });
        fs::permissions("tabulka.dat", fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(b.skoncil_sam()) << b.stav;
        hlasi_prave(b.obrazovka, {r.zprava});
        // Not entered, so the main menu shows no table the player is not in.
        EXPECT_EQ(b.vystup, "0 " + hlaseni(nezdar));
        EXPECT_EQ(soubor("tabulka.dat"), pet_zaznamu);
        EXPECT_EQ(adresar(), (std::set<std::string>{"tabulka.dat"}));
    }
}

// --- Something else than a regular file in a file's place ---

TEST_F(Soubory, FifoNeboAdresarMistoSouboru) {
    enum Co { fifo, adresar_, necitelny, chyba_cteni };
    struct Pripad {
        const char *popis;
        const char *soubor;
        Co co;
        std::function<void()> akce;
        const char *radek24; // the message line afterwards; nullptr: not looked at
        const char *zprava;  // the file message; nullptr: none
        bool zustava = true; // the thing in the file's place is still there afterwards
    };
    auto nacteni_mest = [this] {
        adresar_programu = VORAK_ZDROJE "/data"; // the list beside the program is not taken
        r.gotoxy(1, 3);
        init_menu(r);
        vystup_potomka = [this] { return std::string(hra.nazvy_mest[0]); };
    };
    auto ulozeni = [this] {
        hra_v_behu();
        klavesy_ulozeni('1', "Nova");
        save_game(r);
    };
    auto nahrani = [this] {
        q.klavesy = {'1', klavesa::enter};
        load_game(r);
    };
    const char *const nezdar_ulozeni =
        "Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!";
    const char *const prazdna =
        "Pozice je prázdná nebo poškozená. Pro pokračování stiskni klávesu SPACE!";
    const char *const nezdar_tabulky = "Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!";
    const Pripad pripady[] = {
        {"mesta FIFO", "mesta.dat", fifo, nacteni_mest, nullptr, "Soubor města.dat nešel otevřít!"},
        {"mesta adresar", "mesta.dat", adresar_, nacteni_mest, nullptr,
         "Soubor města.dat nešel otevřít!"},
        {"mesta necitelna", "mesta.dat", necitelny, nacteni_mest, nullptr,
         "Soubor města.dat nešel otevřít!"},
        {"mesta chyba cteni", "mesta.dat", chyba_cteni, nacteni_mest, nullptr,
         "Soubor mesta.dat nešel přečíst!"},
        {"saves FIFO", "saves.dat", fifo, ulozeni, nezdar_ulozeni,
         "Soubor saves.dat nešel otevřít!"},
        {"time adresar", "time.dat", adresar_, ulozeni, nezdar_ulozeni,
         "Soubor time.dat nešel otevřít!"},
        {"save1 FIFO pri nahrani", "save1.dat", fifo, nahrani, prazdna,
         "Soubor save1.dat nešel otevřít!"},
        {"save1 necitelna pri nahrani", "save1.dat", necitelny, nahrani, prazdna,
         "Soubor save1.dat nešel otevřít!"},
        // The slot's old game is only replaced, never read from: the save goes through.
        {"save1 FIFO pri ulozeni", "save1.dat", fifo, ulozeni,
         "Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!", nullptr, false},
        {"tabulka FIFO pri zobrazeni", "tabulka.dat", fifo, [this] { cist_tabulka(r); },
         "Pro pokračování stiskni klávesu SPACE!", "Soubor tabulka.dat nešel otevřít!"},
        {"tabulka FIFO pri zapisu", "tabulka.dat", fifo,
         [this] {
             hra.hotovost() = 1000;
             zapis_do_tabulky(r);
         },
         nezdar_tabulky, "Soubor tabulka.dat nešel otevřít!"},
    };
    for (const Pripad &pr : pripady) {
        SCOPED_TRACE(pr.popis);
        vycisti_adresar();
        hra = Hra{};
        tok = Tok{};
        kon = Konzole{};
        q.klavesy.clear();
        // The lists in place, so that the slot screen reports only the file under test.
        vytvor("saves.dat", stara_jmena);
        vytvor("time.dat", stare_casy);
        fs::remove(pr.soubor);
        if (pr.co == fifo)
            ASSERT_EQ(mkfifo(pr.soubor, 0644), 0);
        else if (pr.co == adresar_)
            fs::create_directory(pr.soubor);
        else
            vytvor(pr.soubor, pr.co == necitelny ? "" : "Honkong Kalkata\n");
        if (pr.co == necitelny)
            fs::permissions(pr.soubor, fs::perms::none);
        Beh b = v_potomkovi(kon, [&] {
            if (pr.co == necitelny)
                bez_privilegii();
            if (pr.co == chyba_cteni)
                nastav_selhani({{Krok::cteni, pr.soubor, EIO, 2}});
            pr.akce();
        });
        ASSERT_TRUE(b.skoncil_sam()) << "status " << b.stav; // an alarm when it hung
        if (pr.radek24) {
            EXPECT_EQ(b.radek24, hlaseni(pr.radek24));
        }
        std::vector<const char *> zpravy;
        if (pr.zprava)
            zpravy.push_back(pr.zprava);
        hlasi_prave(b.obrazovka, zpravy);
        if (std::string(pr.soubor) == "mesta.dat") {
            EXPECT_NE(b.obrazovka.find(pr.zprava), std::string::npos) << b.obrazovka;
            EXPECT_EQ(b.vystup, ""); // no town name was read
        }
        fs::file_status st = fs::symlink_status(pr.soubor);
        if (!pr.zustava) {
            EXPECT_TRUE(fs::is_regular_file(st));
        } else if (pr.co == fifo) {
            EXPECT_TRUE(fs::is_fifo(st));
        } else if (pr.co == adresar_) {
            EXPECT_TRUE(fs::is_directory(st));
        }
        if (pr.co == necitelny)
            fs::permissions(pr.soubor, fs::perms::owner_read);
    }
    adresar_programu.clear();
}

// --- Permission bits ---

// The player's own slot of mode 000 is saved over, and the new file is the owner's to read
// and write: it loads again.
TEST_F(Soubory, UlozeniPresVlastniPoziciSModem000) {
    vytvor("save1.dat", predloha("save_znama_crlf.dat"));
    vytvor("saves.dat", stara_jmena);
    vytvor("time.dat", stare_casy);
    for (const char *f : {"save1.dat", "saves.dat", "time.dat", "."})
        ASSERT_EQ(chown(f, 65534, 65534), 0);
    fs::permissions("save1.dat", fs::perms::none);
    hra_v_behu();
    klavesy_ulozeni('1', "Nova");
    q.klavesy.push_back(klavesa::mezera);
    q.klavesy.push_back('1');
    q.klavesy.push_back(klavesa::enter);
    Beh b = v_potomkovi(kon, [&] {
        bez_privilegii();
        save_game(r);
        kon = Konzole{};
        load_game(r);
    });
    ASSERT_TRUE(b.skoncil_sam()) << b.stav;
    EXPECT_EQ(b.radek24,
              hlaseni("Hra byla úspešně nahrána. Pro pokračování stiskni klávesu SPACE!"));
    EXPECT_EQ(fs::status("save1.dat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(soubor("save1.dat"), predloha("save_znama.dat"));
}

TEST_F(Soubory, NahradaZachovaPravaSouboru) {
    const mode_t maska = umask(022);
    vytvor("save1.dat", predloha("save_znama_crlf.dat"));
    vytvor("saves.dat", stara_jmena);
    fs::permissions("save1.dat", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions("saves.dat",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    hra_v_behu();
    klavesy_ulozeni('1', "Nova");
    dobehni(save_game);
    EXPECT_EQ(radek(24), hlaseni("Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"));
    EXPECT_EQ(soubor("save1.dat"), predloha("save_znama.dat"));
    EXPECT_EQ(fs::status("save1.dat").permissions(), static_cast<fs::perms>(0600));
    EXPECT_EQ(fs::status("saves.dat").permissions(), static_cast<fs::perms>(0640));
    EXPECT_EQ(fs::status("time.dat").permissions(), static_cast<fs::perms>(0644)); // a new file

    umask(077);
    EXPECT_EQ(zapis_atomicky("novy.dat", "x"), Zapis::ok);
    EXPECT_EQ(fs::status("novy.dat").permissions(), static_cast<fs::perms>(0600));
    umask(maska);
}

} // namespace

// --- A journal that is none ---

// In the journal's place something no save wrote: text, one cut short, one naming a file not
// the game's, a FIFO, a directory. The first screen to need the files moves it aside, says
// so, and goes on: the load reads the slot as it is, untouched by what the thing names, and
// a save afterwards works. One moved aside before stays where it is.
TEST_F(Soubory, NeplatnyZurnalOdlozenAHraPokracuje) {
    enum Druh { text, fifo, adresar_ };
    struct Pripad {
        const char *popis;
        Druh druh;
        std::string obsah;
    };
    const Pripad pripady[] = {
        {"nesmysl", text, "nesmysl\n"},
        {"useknuty", text, "vorak-zurnal 1\nvpred\nsave1.dat\t.save1.dat.AbCdEf\t-\n"},
        {"cizi soubor", text, "vorak-zurnal 1\nvpred\n/etc/passwd\t.save1.dat.AbCdEf\t-\nkonec\n"},
        {"FIFO", fifo, ""},
        {"adresar", adresar_, ""},
    };
    const std::string odlozen = std::string(zurnal) + ".neplatny";
    vytvor(odlozen, "moved aside earlier\n");
    mesta_z_dat(hra); // the loader checks the town
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        vytvor("save1.dat", predloha("save_znama_crlf.dat"));
        vytvor("saves.dat", stara_jmena);
        vytvor("time.dat", stare_casy);
        if (p.druh == text)
            vytvor(zurnal, p.obsah);
        else if (p.druh == fifo)
            ASSERT_EQ(mkfifo(zurnal, 0644), 0);
        else {
            ASSERT_TRUE(fs::create_directory(zurnal));
            vytvor(fs::path(zurnal) / "x", "x");
        }
        vytvor(".save1.dat.AbCdEf", predloha("save_znama.dat")); // what the first two name

        kon = Konzole{};
        q.klavesy = {'1', klavesa::enter};
        Beh b = v_potomkovi(kon, [&] { load_game(r); });
        ASSERT_TRUE(b.skoncil_sam()) << b.stav;
        EXPECT_NE(b.obrazovka.find("Soubor .vorak.zurnal byl neplatný, odložen jako "
                                   ".vorak.zurnal.neplatny1!"),
                  std::string::npos)
            << b.obrazovka;
        hlasi_prave(b.obrazovka, {});
        EXPECT_EQ(b.radek24,
                  hlaseni("Hra byla úspešně nahrána. Pro pokračování stiskni klávesu SPACE!"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(zurnal)));
        const std::string nove = odlozen + "1";
        if (p.druh == text)
            EXPECT_EQ(soubor(nove), p.obsah);
        else if (p.druh == fifo)
            EXPECT_TRUE(fs::is_fifo(nove));
        else
            EXPECT_EQ(soubor(fs::path(nove) / "x"), "x");
        EXPECT_EQ(soubor(odlozen), "moved aside earlier\n");
        EXPECT_EQ(soubor("save1.dat"), predloha("save_znama_crlf.dat"));
        EXPECT_EQ(soubor("saves.dat"), stara_jmena);

        hra_v_behu();
        kon = Konzole{};
        q.klavesy.clear();
        klavesy_ulozeni('1', "Nova");
        Beh u = v_potomkovi(kon, [&] { save_game(r); });
        ASSERT_TRUE(u.skoncil_sam()) << u.stav;
        EXPECT_EQ(u.radek24, hlaseni("Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"));
        hlasi_prave(u.obrazovka, {});
        EXPECT_EQ(soubor("save1.dat"), predloha("save_znama.dat"));
        EXPECT_EQ(soubor("saves.dat").value_or("").rfind("Nova\n\n", 0), 0u);
        fs::remove_all(nove);
    }
}

// A journal the player cannot read may be a real one (another user's save that crashed): it
// is neither carried out nor moved aside, and no list is read past it.
TEST_F(Soubory, NecitelnyZurnalZustane) {
    vytvor("save1.dat", predloha("save_znama_crlf.dat"));
    vytvor(zurnal, "vorak-zurnal 1\nvpred\nkonec\n");
    fs::permissions(zurnal, fs::perms::none);
    q.klavesy = {'1', klavesa::enter};
    Beh b = v_potomkovi(kon, [&] {
        bez_privilegii();
        load_game(r);
    });
    ASSERT_TRUE(b.skoncil_sam()) << b.stav;
    EXPECT_NE(b.obrazovka.find("Soubor .vorak.zurnal nešel otevřít!"), std::string::npos);
    EXPECT_EQ(b.obrazovka.find("neplatný"), std::string::npos);
    EXPECT_EQ(b.radek24, hlaseni("Pozice je prázdná nebo poškozená. Pro pokračování stiskni "
                                 "klávesu SPACE!"));
    EXPECT_TRUE(fs::exists(zurnal));
    EXPECT_FALSE(fs::exists(std::string(zurnal) + ".neplatny"));
}

// --- A folder on a read-only file system ---

// In a child: the current directory seen through a read-only bind mount of its own, in a
// mount namespace of its own (that of a user namespace where the user may not make one);
// exits with 77 where neither can be had.
void jen_pro_cteni() {
    const std::string tady = fs::current_path().string();
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            _exit(77);
        auto zapis = [](const char *soubor, const std::string &obsah) {
            std::ofstream(soubor) << obsah;
        };
        zapis("/proc/self/setgroups", "deny");
        zapis("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n");
        zapis("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n");
    }
    // Private first, so that nothing done here is seen outside.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(tady.c_str(), tady.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount("none", tady.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0 ||
        chdir(tady.c_str()) != 0)
        _exit(77);
    if (open("zkouska", O_WRONLY | O_CREAT | O_CLOEXEC, 0644) >= 0 || errno != EROFS)
        _exit(78);
}

// Nobody can be half-way through a save on a read-only file system, so the slot list and a
// slot are read without the lock, whether a lock file is there or not; a save is refused.
// A journal that cannot be completed there is reported, and nothing is read past it (one
// that is none cannot be moved aside either). Through a real read-only mount, and with the
// lock's file system saying EROFS through the seam.
TEST_F(Soubory, SlozkaJenProCteni) {
    struct Pripad {
        const char *popis;
        bool zamek;           // a lock file is there
        const char *zurnal_;  // the journal's content, or none
        bool skutecna = true; // a real read-only mount, else EROFS from the seam
    };
    const std::string cekajici = "vorak-zurnal 1\nvpred\nsave1.dat\t.save1.dat.AbCdEf\t-\nkonec\n";
    const Pripad pripady[] = {
        {"bez zamku", false, nullptr},
        {"se zamkem", true, nullptr},
        {"nedokonceny zurnal", false, cekajici.c_str()},
        {"neplatny zurnal", true, "nesmysl\n"},
        {"bez zamku, EROFS ze svu", false, nullptr, false},
        {"se zamkem, EROFS ze svu", true, nullptr, false},
    };
    mesta_z_dat(hra); // the loader checks the town
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        for (const auto &e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        vytvor("save1.dat", predloha("save_znama_crlf.dat"));
        vytvor("saves.dat", stara_jmena);
        vytvor("time.dat", stare_casy);
        if (p.zamek)
            vytvor(Zamek::soubor, "");
        if (p.zurnal_) {
            vytvor(zurnal, p.zurnal_);
            vytvor(".save1.dat.AbCdEf", predloha("save_znama.dat"));
        }
        const std::set<std::string> pred = [] {
            std::set<std::string> v;
            for (const auto &e : fs::directory_iterator("."))
                v.insert(e.path().filename().string());
            return v;
        }();
        auto priprav = [&p] {
            if (p.skutecna)
                jen_pro_cteni();
            else
                nastav_selhani({{Krok::otevreni, Zamek::soubor, EROFS}});
        };

        kon = Konzole{};
        q.klavesy = {'1', klavesa::enter};
        Beh b = v_potomkovi(kon, [&] {
            priprav();
            std::memset(hra.jmeno, 0, sizeof hra.jmeno);
            vystup_potomka = [this] { return std::string(hra.jmeno); };
            load_game(r);
        });
        if (WIFEXITED(b.stav) && WEXITSTATUS(b.stav) == 77)
            GTEST_SKIP() << "no mount namespace to be had here";
        ASSERT_TRUE(b.skoncil_sam()) << b.stav;
        if (p.zurnal_) {
            hlasi_prave(b.obrazovka, {});
            EXPECT_NE(b.obrazovka.find("Soubor .vorak.zurnal nešel otevřít!"), std::string::npos)
                << b.obrazovka;
            EXPECT_EQ(b.obrazovka.find("Stara"), std::string::npos) << "a list read past it";
            EXPECT_EQ(b.radek24, hlaseni("Pozice je prázdná nebo poškozená. Pro pokračování "
                                         "stiskni klávesu SPACE!"));
        } else {
            hlasi_prave(b.obrazovka, {});
            EXPECT_NE(b.obrazovka.find("Stara"), std::string::npos) << b.obrazovka;
            EXPECT_EQ(b.radek24,
                      hlaseni("Hra byla úspešně nahrána. Pro pokračování stiskni klávesu SPACE!"));
            EXPECT_EQ(b.vystup, "Jan Nov\xA0k"); // the slot's game
        }

        hra_v_behu();
        kon = Konzole{};
        q.klavesy.clear();
        klavesy_ulozeni('2', "Nova");
        Beh u = v_potomkovi(kon, [&] {
            priprav();
            save_game(r);
        });
        ASSERT_TRUE(u.skoncil_sam()) << u.stav;
        if (!p.skutecna && p.zamek) {
            // Only the lock says EROFS: opened for reading, it still locks, and the save goes.
            EXPECT_EQ(u.radek24,
                      hlaseni("Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"));
            continue;
        }
        EXPECT_EQ(u.radek24,
                  hlaseni("Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"));
        if (!p.zurnal_ && p.zamek) // a save cannot make its files there
            hlasi_prave(u.obrazovka, {"Soubor save2.dat nešel otevřít!"});
        else if (!p.zurnal_)
            hlasi_prave(u.obrazovka, {"Soubor .vorak.lock nešel otevřít!"});
        std::set<std::string> po;
        for (const auto &e : fs::directory_iterator("."))
            po.insert(e.path().filename().string());
        if (p.skutecna) {
            EXPECT_EQ(po, pred);
        }
        EXPECT_EQ(soubor("saves.dat"), stara_jmena);
    }
}
