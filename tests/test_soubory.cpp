// The failure paths of the game's files: every step of a save failing in turn, files that are
// there but cannot be read, a file-size limit, signals in the middle of a save, two games in
// one directory, FIFOs and directories in a file's place, and the permission bits a replaced
// file keeps. A run that needs a limit, another uid or a signal runs in a forked child; the
// parent then checks every file byte for byte and what the child's screen showed.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "mesta.h"
#include "pomocne.h"
#include "soubory.h"
#include "ukladani.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> soubor(const fs::path &jmeno) {
    std::ifstream f(jmeno, std::ios::binary);
    if (!f)
        return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void vytvor(const fs::path &jmeno, const std::string &obsah) {
    std::ofstream(jmeno, std::ios::binary) << obsah;
}

std::string predloha(const char *jmeno) {
    auto s = soubor(fs::path(VORAK_ZDROJE) / "tests" / "data" / jmeno);
    EXPECT_TRUE(s) << "fixture " << jmeno;
    return s.value_or("");
}

std::set<std::string> adresar() {
    std::set<std::string> jmena;
    for (const auto &e : fs::directory_iterator("."))
        jmena.insert(e.path().filename().string());
    return jmena;
}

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
    std::string radek24, obrazovka;

    bool skoncil_sam() const { return WIFEXITED(stav) && WEXITSTATUS(stav) == 0; }
};

// Runs f in a forked child; a child that hangs is ended by an alarm instead of the test run.
Beh v_potomkovi(const std::function<void()> &f) {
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
        std::string v = kon.radek(24) + '\n' + kon.vypis();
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
    std::size_t lf = v.find('\n');
    if (lf != std::string::npos)
        b.radek24 = v.substr(0, lf), b.obrazovka = v.substr(lf + 1);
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

// The message line holding a text and blanks after it.
std::string hlaseni(const std::string &utf8) {
    std::string c = cp852::z_utf8(utf8);
    c.resize(80, ' ');
    return cp852::do_utf8(c);
}

// One failing step for the seam: the `od`-th time (and every later time) the step is taken
// on that file, it fails with `chyba`.
struct Selhani {
    Krok krok;
    const char *soubor;
    int chyba = EIO;
    int od = 1;
};

void nastav_selhani(std::vector<Selhani> selhani) {
    auto pocty = std::make_shared<std::map<std::pair<Krok, std::string>, int>>();
    zkouska_kroku = [selhani, pocty](Krok k, std::string_view jmeno) {
        int n = ++(*pocty)[{k, std::string(jmeno)}];
        for (const Selhani &s : selhani)
            if (s.krok == k && jmeno == s.soubor && n >= s.od)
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
        init_screen(2, 0);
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
    // A game in play: the state of the fixture save file.
    void hra_v_behu(const char *jmeno = nullptr) {
        ASSERT_TRUE(cti_hru(predloha("save_znama.dat"), hra));
        std::memcpy(hra.mesto1, hra.mesto, sizeof hra.mesto1);
        if (jmeno)
            std::strcpy(hra.jmeno, jmeno);
        hra.poprve = 0;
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
    if (r.necitelny)
        fs::permissions(r.necitelny, fs::perms::none);
    hra_v_behu();
    q.cas = {12, 34, 56};
    q.ulozeni_selze = r.ulozeni_selze;
    klavesy_ulozeni('1', "Nova hra s nazvem dlouhym");

    Beh b = v_potomkovi([&] {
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
        save_game();
    });
    if (r.necitelny)
        fs::permissions(r.necitelny, fs::perms::owner_read | fs::perms::owner_write);

    if (r.signal) {
        // The save ran to its end; the signal acted right after it.
        EXPECT_TRUE(WIFSIGNALED(b.stav) && WTERMSIG(b.stav) == r.signal) << b.stav;
    } else {
        ASSERT_TRUE(b.skoncil_sam()) << "status " << b.stav;
        const bool ulozeno = std::string(r.po) == "NNN";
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
        RadekUlozeni{"JmenaNeulozenaPlatformou", {}, "SSS", {jmena_nezapsana}, 0, nullptr, 2},
        RadekUlozeni{"CasyNevytvoreny", {{Krok::vytvoreni, "time.dat"}}, "SSS", {casy_neotevrene}},
        RadekUlozeni{"CasyNezapsane", {{Krok::zapis, "time.dat"}}, "SSS", {casy_nezapsane}},
        RadekUlozeni{"CasyNesynchronizovane", {{Krok::fsync, "time.dat"}}, "SSS", {casy_nezapsane}},
        RadekUlozeni{
            "CasyNeprejmenovane", {{Krok::prejmenovani, "time.dat"}}, "SSS", {casy_nezapsane}},
        RadekUlozeni{"CasyNeulozenePlatformou", {}, "SSS", {casy_nezapsane}, 0, nullptr, 3},
        // The lists are there but cannot be read: nothing is written, no slot is wiped.
        RadekUlozeni{"JmenaNecitelna", {}, "SSS", {jmena_neotevrena}, 0, "saves.dat"},
        RadekUlozeni{"CasyNecitelne", {}, "SSS", {casy_neotevrene}, 0, "time.dat"},
        RadekUlozeni{"JmenaSChybouCteni",
                     {{Krok::cteni, "saves.dat", EIO, 2}},
                     "SSS",
                     {"Soubor saves.dat nešel přečíst!"}},
        // The game file was renamed, saves.dat not, and the old game cannot be put back: the
        // game file goes, so the old name never loads the new game.
        RadekUlozeni{"HraNejdeVratit",
                     {{Krok::prejmenovani, "saves.dat"}, {Krok::vytvoreni, "save1.dat", EIO, 2}},
                     "-SS",
                     {jmena_nezapsana}},
        // saves.dat cannot be put back after time.dat failed: name and game stay the new ones.
        RadekUlozeni{"JmenaNejdeVratit",
                     {{Krok::prejmenovani, "time.dat"}, {Krok::vytvoreni, "saves.dat", EIO, 2}},
                     "NNS",
                     {casy_nezapsane}},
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

} // namespace
