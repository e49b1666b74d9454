// Vorak: a merchant's trade in the Asian seas of 1738, on a text console.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "MY.h"
#include "cp852.h"
#include "denni.h"
#include "mesta.h"
#include "preklad.h"
#ifndef __EMSCRIPTEN__
#include "odesilani.h"
#endif
#include "shell.h"
#include "soubory.h"
#include "stav.h"
#include "zaznamy.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "prohlizec.h"
#else
#include "asciicast.h"
#include "schopnosti.h"
#include "terminal.h"
#include "vykreslovac.h"
#endif

#ifndef VORAK_VERZE
#define VORAK_VERZE "0"
#endif
#ifndef VORAK_SIN_SLAVY
#define VORAK_SIN_SLAVY "/var/games/vorak"
#endif
#ifndef VORAK_POMOCNIK
#define VORAK_POMOCNIK "/usr/lib/games/vorak/vorak-tabulka"
#define VORAK_POMOCNIK_RELATIVNE "../lib/games/vorak/vorak-tabulka"
#endif

#ifdef __EMSCRIPTEN__
namespace {
// The page's console takes UTF-8 as it is.
std::string text_prostredi(std::string_view utf8) {
    return std::string(utf8);
}
} // namespace
#endif

// The language options, read by the terminal and the browser alike (the page passes its
// choice as --jazyk).
namespace {
// A wrong option: its message and the argument it names.
struct ChybaVolby {
    const char *zprava = nullptr, *co = nullptr;
};

// The value of an option that takes one, as "--volba HODNOTA" or "--volba=HODNOTA"; nullptr
// when argv[a] is not the option. chybi is set when the value is missing.
const char *hodnota_volby(const char *jmeno, int argc, char **argv, int &a, bool &chybi) {
    const char *v = argv[a];
    const std::size_t n = std::strlen(jmeno);
    chybi = false;
    if (!std::strcmp(v, jmeno)) {
        if (a + 1 >= argc) {
            chybi = true;
            return v;
        }
        return argv[++a];
    }
    if (!std::strncmp(v, jmeno, n) && v[n] == '=')
        return v + n + 1;
    return nullptr;
}

std::optional<std::uint32_t> cislo_seminka(const char *text) {
    if (*text < '0' || *text > '9') // strtoul would take a sign or spaces
        return std::nullopt;
    errno = 0;
    char *konec = nullptr;
    unsigned long long n = std::strtoull(text, &konec, 10);
    if (errno != 0 || *konec != '\0' || n > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(n);
}

// The language: from the environment, then from --jazyk or --language wherever they stand
// before an option that ends the program, so that every other message is in it already.
// The page chooses for the browser's program (its environment is Emscripten's own), so that
// one reads only the option.
ChybaVolby zvol_jazyk(int argc, char **argv) {
#ifndef __EMSCRIPTEN__
    nastav_jazyk(jazyk_z_prostredi([](const char *j) -> const char * { return std::getenv(j); }));
#endif
    for (int a = 1; a < argc; ++a) {
        const char *v = argv[a];
        if (!std::strcmp(v, "--help") || !std::strcmp(v, "-h") || !std::strcmp(v, "--version"))
            break;
        if (!std::strcmp(v, "--seed") || !std::strcmp(v, "--adresar") ||
            !std::strcmp(v, "--directory") || !std::strcmp(v, "--over") ||
            !std::strcmp(v, "--prehraj") || !std::strcmp(v, "--asciicast") ||
            !std::strcmp(v, "--svet")) {
            ++a; // their values are no options
            continue;
        }
        bool chybi = false;
        const char *jazyk = nullptr;
        for (const char *jmeno : {"--jazyk", "--language"})
            if (!jazyk)
                jazyk = hodnota_volby(jmeno, argc, argv, a, chybi);
        if (chybi)
            return {preloz("vystup chyba:160", "volba potřebuje hodnotu:"), v};
        if (jazyk && !nastav_jazyk(jazyk))
            return {preloz("vystup chyba:160", "jazyk musí být cs nebo en, ne"), jazyk};
    }
    return {};
}
} // namespace

#ifndef __EMSCRIPTEN__
namespace {
std::string adresar_spustitelneho() {
    char cesta[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", cesta, sizeof cesta - 1);
    if (n <= 0)
        return {};
    std::string s(cesta, static_cast<std::size_t>(n));
    auto lomitko = s.rfind('/');
    return lomitko == std::string::npos ? std::string{} : s.substr(0, lomitko);
}

bool ma_mesta(const std::string &adresar) {
    struct stat st;
    return stat((adresar + "/mesta.dat").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder whose mesta.dat is read when the current directory has none: beside the program
// (a build), then the data folder relative to it (an installed tree moved anywhere, such as a
// package unpacked into another root), then the data folder the build was configured for.
std::string adresar_dat() {
    std::string program = adresar_spustitelneho();
    if (program.empty())
        return {};
    if (ma_mesta(program))
        return program;
#ifdef VORAK_DATA_RELATIVNE
    if (std::string vedle = program + "/" VORAK_DATA_RELATIVNE; ma_mesta(vedle))
        return vedle;
#endif
#ifdef VORAK_DATA
    if (ma_mesta(VORAK_DATA))
        return VORAK_DATA;
#endif
    return program;
}

// Whether the hall of fame that every player of the machine shares is set up here: only the
// package makes its folder. Any other install keeps the table with the player's games.
bool sdilena_sin_slavy() {
    struct stat st {};
    return stat(VORAK_SIN_SLAVY, &st) == 0 && S_ISDIR(st.st_mode);
}

// The help in the player's language, with the shared hall of fame's folder in it where there
// is one.
std::string napoveda() {
    std::string s = preloz(
        "vystup:80",
        "Použití: vorak [VOLBA]...\n"
        "Obchodní hra na textové konzoli (80 × 25): čínský kupec v roce 1738.\n"
        "\n"
        "  --seed N        trhy, cíle a události podle semínka N (0..4294967295)\n"
        "  --denni [DATUM] plavba dne pro všechny stejná: 24 plaveb (DATUM RRRR-MM-DD)\n"
        "  --adresar DIR   hry i síň slávy ukládá do adresáře DIR (též --directory DIR)\n"
        "  --jazyk J       cs nebo en (též --language J); jinak podle LANGUAGE, LANG ap.\n"
        "  --bez-zaznamu   nezaznamená hru (jinak každou do zaznamy/ vedle uložených her)\n"
        "  --svet URL      posílá hry na světovou síň slávy URL (http:// nebo https://)\n"
        "  --over|--prehraj|--asciicast Z  záznam Z ověří, přehraje, vypíše (asciicast)\n"
        "  -h, --help      vypíše tuto nápovědu a skončí (--version vypíše verzi)\n"
        "\n");
    if (!sdilena_sin_slavy())
        return s + preloz("vystup:80",
                          "Nainstalovaná hra ukládá hry i síň slávy do $XDG_DATA_HOME/vorak/\n"
                          "(~/.local/share/vorak/), ze stromu sestavení do aktuálního adresáře.\n"
                          "Více v manuálové stránce vorak(6).\n");
    const char *format =
        preloz("vystup:80",
               "Nainstalovaná hra ukládá hry do $XDG_DATA_HOME/vorak/ (~/.local/share/vorak/)\n"
               "a síň slávy všech do %s/tabulka.dat; ze stromu sestavení vše sem.\n"
               "Více v manuálové stránce vorak(6).\n");
    std::string konec(std::strlen(format) + std::strlen(VORAK_SIN_SLAVY), '\0');
    konec.resize(static_cast<std::size_t>(
        std::snprintf(konec.data(), konec.size() + 1, format, VORAK_SIN_SLAVY)));
    return s + konec;
}

struct Volby {
    std::optional<std::uint32_t> seminko; // without it, the clock seeds the game
    std::uint32_t den = 0;                // --denni: the day of the daily game, yyyymmdd
    const char *adresar = nullptr;        // every file in this one directory
    bool zaznam = true;                   // the run is recorded into zaznamy/
    enum class Prikaz { hra, over, prehraj, asciicast } prikaz = Prikaz::hra;
    const char *soubor = nullptr; // the record the command reads
    std::optional<std::string> svet; // --svet: the world board the games go to
};

// The texts in the locale's character set; the argument as it came, already in that set.
int chybna_volba(const char *zprava, const char *co) {
    const std::string_view f =
        preloz("vystup chyba:160", "vorak: %s „%s“ (vorak --help vypíše volby)\n");
    const std::size_t a = f.find("%s"), b = f.find("%s", a + 2);
    const std::string pred =
        std::string(f.substr(0, a)) + zprava + std::string(f.substr(a + 2, b - a - 2));
    std::fprintf(stderr, "%s%s%s", text_prostredi(pred).c_str(), co,
                 text_prostredi(std::string(f.substr(b + 2))).c_str());
    return 2;
}

// Reads the command line into volby. Returns the exit code when the program is to end at
// once (0 after --help or --version, 2 after a wrong option), or -1 to start the game.
int zpracuj_volby(int argc, char **argv, Volby &volby) {
    if (const ChybaVolby c = zvol_jazyk(argc, argv); c.zprava)
        return chybna_volba(c.zprava, c.co);
    for (int a = 1; a < argc; ++a) {
        const char *v = argv[a];
        if (!std::strcmp(v, "--help") || !std::strcmp(v, "-h")) {
            std::fputs(text_prostredi(napoveda()).c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (!std::strcmp(v, "--version")) {
            std::fputs("vorak " VORAK_VERZE "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        bool chybi = false;
        if (hodnota_volby("--jazyk", argc, argv, a, chybi) ||
            hodnota_volby("--language", argc, argv, a, chybi))
            continue; // read before
        const char *adresar = hodnota_volby("--adresar", argc, argv, a, chybi);
        if (!adresar)
            adresar = hodnota_volby("--directory", argc, argv, a, chybi);
        if (adresar) {
            if (chybi)
                return chybna_volba(preloz("vystup chyba:160", "volba potřebuje hodnotu:"), v);
            if (!*adresar)
                return chybna_volba(preloz("vystup chyba:160", "adresář nesmí být prázdný:"), v);
            volby.adresar = adresar;
            continue;
        }
        // --denni alone is today's (in UTC); a date may follow it, or stand after "=".
        if (!std::strcmp(v, "--denni") || !std::strncmp(v, "--denni=", 8)) {
            const char *datum = v[7] == '='                                  ? v + 8
                                : a + 1 < argc && argv[a + 1][0] != '-' ? argv[++a]
                                                                        : nullptr;
            if (!datum) {
                volby.den = den_z_casu(static_cast<std::int64_t>(std::time(nullptr)));
                continue;
            }
            const std::optional<std::uint32_t> den = den_z_textu(datum);
            if (!den)
                return chybna_volba(preloz("vystup chyba:160", "datum musí být RRRR-MM-DD, ne"),
                                    datum);
            volby.den = *den;
            continue;
        }
        if (const char *svet = hodnota_volby("--svet", argc, argv, a, chybi)) {
            if (chybi)
                return chybna_volba(preloz("vystup chyba:160", "volba potřebuje hodnotu:"), v);
            volby.svet = odesilani::adresa_sveta(svet);
            if (!volby.svet)
                return chybna_volba(preloz("vystup chyba:160",
                                           "adresa světa musí začínat http:// nebo https://, ne"),
                                    svet);
            continue;
        }
        if (!std::strcmp(v, "--bez-zaznamu")) {
            volby.zaznam = false;
            continue;
        }
        const char *soubor = nullptr;
        for (auto [jmeno, prikaz] : {std::pair{"--over", Volby::Prikaz::over},
                                     std::pair{"--prehraj", Volby::Prikaz::prehraj},
                                     std::pair{"--asciicast", Volby::Prikaz::asciicast}})
            if (!soubor && (soubor = hodnota_volby(jmeno, argc, argv, a, chybi)))
                volby.prikaz = prikaz;
        if (soubor) {
            if (chybi)
                return chybna_volba(preloz("vystup chyba:160", "volba potřebuje hodnotu:"), v);
            volby.soubor = soubor;
            continue;
        }
        const char *hodnota = hodnota_volby("--seed", argc, argv, a, chybi);
        if (chybi)
            return chybna_volba(preloz("vystup chyba:160", "volba potřebuje hodnotu:"), v);
        if (!hodnota)
            return chybna_volba(v[0] == '-' ? preloz("vystup chyba:160", "neznámá volba")
                                            : preloz("vystup chyba:160", "nečekaný argument"),
                                v);
        volby.seminko = cislo_seminka(hodnota);
        if (!volby.seminko)
            return chybna_volba(
                preloz("vystup chyba:160", "semínko musí být číslo 0..4294967295, ne"), hodnota);
    }
    return -1;
}

// Makes a directory and the ones above it that are missing, private to the player.
bool vytvor_adresare(const std::string &cesta) {
    for (std::size_t lomitko = 1; lomitko != std::string::npos;) {
        lomitko = cesta.find('/', lomitko + 1);
        std::string cast = cesta.substr(0, lomitko);
        if (mkdir(cast.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return stat(cesta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The installed game's saves: $XDG_DATA_HOME/vorak, where a relative value counts as unset,
// else ~/.local/share/vorak.
std::string adresar_her() {
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/vorak";
    const char *domov = std::getenv("HOME");
    if (!domov || domov[0] != '/') {
        const passwd *pw = getpwuid(getuid());
        domov = pw ? pw->pw_dir : nullptr;
    }
    return domov && domov[0] == '/' ? std::string(domov) + "/.local/share/vorak" : std::string();
}

// The helper of the shared hall of fame, beside the installed tree wherever it is unpacked,
// else where the build was configured to put it; empty when neither is there.
std::string pomocnik(const std::string &program) {
    for (const std::string &p :
         {program + "/" VORAK_POMOCNIK_RELATIVNE, std::string(VORAK_POMOCNIK)})
        if (access(p.c_str(), X_OK) == 0)
            return p;
    return {};
}

// Where the files go. From a build tree (the town list beside the program) or with
// --adresar, every file is in one directory, the current one or DIR; an installed game keeps
// the player's saves in the data directory and the hall of fame, through its helper, in the
// one shared by every player, where the package made its folder (else with the saves).
int najdi_adresare(const Volby &volby) {
    std::string cil;
    if (volby.adresar) {
        cil = volby.adresar;
    } else if (std::string program = adresar_spustitelneho();
               !program.empty() && !ma_mesta(program)) {
        cil = adresar_her();
        if (sdilena_sin_slavy())
            pomocnik_tabulky = pomocnik(program);
        if (cil.empty()) {
            std::fputs(text_prostredi(preloz("vystup chyba:160",
                                             "vorak: nevím, kde je domovský adresář (HOME).\n"))
                           .c_str(),
                       stderr);
            return 1;
        }
    }
    if (!cil.empty() && (!vytvor_adresare(cil) || chdir(cil.c_str()) != 0)) {
        std::fprintf(stderr, preloz("vystup chyba:160", "vorak: adresář %s nelze použít: %s\n"),
                     cil.c_str(), std::strerror(errno));
        return 1;
    }
    return -1;
}

// The world board the games go to: --svet, else the installed game's configuration files
// (none are read from a build tree); empty for none. Their messages go to stderr.
std::string adresa_sveta(const Volby &volby) {
    if (volby.svet)
        return *volby.svet;
    const std::string program = adresar_spustitelneho();
    if (program.empty() || ma_mesta(program))
        return {};
    const char *home = std::getenv("HOME");
    const passwd *pw = home && home[0] == '/' ? nullptr : getpwuid(getuid());
    std::vector<std::string> zpravy;
    const odesilani::Konfigurace k = odesilani::nacti_konfiguraci(
        odesilani::soubory_konfigurace([](const char *j) -> const char * { return std::getenv(j); },
                                       home && home[0] == '/' ? home
                                       : pw                   ? pw->pw_dir
                                                              : ""),
        zpravy);
    for (const std::string &z : zpravy)
        std::fprintf(stderr, "%s\n", text_prostredi(z).c_str());
    return k.svet.value_or("");
}

// Whatever a crash left behind is set right before the first screen; a game saving right now
// does that itself.
void obnov_po_padu() {
    Zamek zamek({}, 1000);
    if (zamek.stav() == Zamek::ziskan)
        obnov_soubory(soubory_hry);
}

} // namespace
#endif

// ---------------------------------------------------------------------------------------------
// Records, kept and checked alike by the terminal and the browser

namespace {

constexpr const char *adresar_zaznamu = "zaznamy";
constexpr std::size_t nejvic_zaznamu = 100; // the oldest beyond these go

// Keeps the run's record in zaznamy/ beside the saves, one file a run named by when it
// ended, and lets the oldest go beyond nejvic_zaznamu. A record that cannot be written is
// lost without a word: the game it records has already ended.
void uloz_zaznam(const Zaznam &z) {
    if (mkdir(adresar_zaznamu, 0700) != 0 && errno != EEXIST)
        return;
    const std::time_t ted = std::time(nullptr);
    std::tm t{};
    gmtime_r(&ted, &t);
#ifdef __EMSCRIPTEN__
    // Every program of the page has one process number: the millisecond (1000 to 1999, so
    // that the names sort as they came) tells runs of one second apart.
    const long beh =
        1000 + static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count() %
                                 1000);
#else
    const long beh = static_cast<long>(getpid());
#endif
    char jmeno[80];
    std::snprintf(jmeno, sizeof jmeno, "%s/hra-%04d%02d%02d-%02d%02d%02d-%ld.txt", adresar_zaznamu,
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, beh);
    if (zapis_atomicky(jmeno, zapis_zaznamu(z)) != Zapis::ok)
        return;
    std::vector<std::string> jmena;
    if (DIR *d = opendir(adresar_zaznamu)) {
        while (const dirent *e = readdir(d)) {
            const std::string_view n = e->d_name;
            if (n.starts_with("hra-") && n.ends_with(".txt"))
                jmena.emplace_back(n);
        }
        closedir(d);
    }
    if (jmena.size() <= nejvic_zaznamu)
        return;
    std::sort(jmena.begin(), jmena.end()); // by the time in their names
    for (std::size_t i = 0; i + nejvic_zaznamu < jmena.size(); ++i)
        unlink((std::string(adresar_zaznamu) + "/" + jmena[i]).c_str());
}

// A console text (code page 852) as a line for stdout or stderr.
std::string vystup(std::string_view text) {
    return text_prostredi(cp852::do_utf8(text));
}

// Reads the record a command names and checks that this program can play it; prints why
// not and gives nullopt.
std::optional<Zaznam> nacti_zaznam(const char *soubor) {
    std::string text;
    const Precteno p = precti_soubor(soubor, text, nejvetsi_zaznam + 1);
    if (!precteno_cele(p)) {
        std::fprintf(
            stderr, "%s",
            text_prostredi(preloz("vystup chyba:160", "vorak: záznam nešel přečíst:")).c_str());
        std::fprintf(stderr, " %s\n", soubor);
        return std::nullopt;
    }
    const PrectenyZaznam z =
        cti_overitelny_zaznam(text, pravidla_programu(otisk_seznamu_mest().value_or(0)));
    if (!z) {
        std::fprintf(stderr, "vorak: %s: %s", soubor, vystup(zprava(z.odmitnuti)).c_str());
        if (z.radek)
            std::fprintf(stderr, text_prostredi(preloz("vystup chyba:160", " (řádek %zu)")).c_str(),
                         z.radek);
        std::fputc('\n', stderr);
        return std::nullopt;
    }
    return z.zaznam;
}

// The town list the game would read: here, else beside the program. A replay in another
// directory reads the same one.
void najdi_seznam_mest() {
#ifndef __EMSCRIPTEN__ // the page's is built into the program
    adresar_programu = adresar_dat();
    if (ma_mesta(".")) {
        char cesta[PATH_MAX];
        if (getcwd(cesta, sizeof cesta))
            adresar_programu = cesta;
    }
#endif
}

void vypis_vysledek(const Prehrani &v) {
    if (v.drzi)
        std::printf(text_prostredi(preloz("vystup:80", "Záznam platí: jmění %lld $, měsíců %d, "
                                                       "plaveb %d.\n"))
                        .c_str(),
                    static_cast<long long>(v.dosazeno.jmeni), v.mesicu, v.dosazeno.plaveb);
    else
        std::printf(text_prostredi(preloz("vystup:80", "Záznam neplatí: hra se od něj liší v "
                                                       "měsíci %d.\n"))
                        .c_str(),
                    v.rozdilny_mesic);
}

int over(const char *soubor) {
    najdi_seznam_mest();
    const std::optional<Zaznam> z = nacti_zaznam(soubor);
    if (!z)
        return 1;
    const Prehrani v = v_prazdnem_adresari([&] { return prehraj(*z); });
    vypis_vysledek(v);
    return std::fflush(stdout) == 0 && v.drzi ? 0 : 1;
}

// The watcher's keys while a record plays back at its recorded pace times `rychlost`: Space
// pauses, + and - double or halve the pace (1/8 to 64 times), . steps a key while paused, q
// or Esc quits.
struct Divak {
    double rychlost = 1;
    bool pauza = false, zastaveno = false;

    // Waits out a key's recorded pause of `desetin` tenths of a second on `p`, which shows
    // the game and gives the watcher's keys; `cekej(ms)` waits up to ms (-1: for ever) for a
    // key. False when the watcher quits.
    template <class Cekej> bool pred_klavesou(Platforma &p, std::uint16_t desetin, Cekej cekej) {
        const auto konec =
            std::chrono::steady_clock::now() +
            std::chrono::milliseconds(static_cast<std::int64_t>(desetin * 100 / rychlost));
        for (;;) {
            p.ukaz();
            while (p.kbhit()) {
                const int k = p.getch();
                if (k == 'q' || k == 'Q' || k == 27) {
                    zastaveno = true;
                    return false;
                }
                if (k == ' ')
                    pauza = !pauza;
                else if (k == '+')
                    rychlost = std::min(rychlost * 2, 64.0);
                else if (k == '-')
                    rychlost = std::max(rychlost / 2, 0.125);
                else if (k == '.' && pauza)
                    return true;
                else if (k == 0 && p.kbhit())
                    p.getch();
            }
            const auto zbyva = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   konec - std::chrono::steady_clock::now())
                                   .count();
            if (!pauza && zbyva <= 0)
                return true;
            cekej(pauza ? -1 : static_cast<int>(std::min<std::int64_t>(zbyva, 1000)));
        }
    }
};
} // namespace

#ifndef __EMSCRIPTEN__
namespace {
// The replay's clock: its own time of day, going on from noon by the recorded pauses.
struct CasPrehrani {
    std::int64_t ms = 0;
    CasDne cas() const {
        const std::int64_t s = 12 * 3600 + ms / 1000;
        return {static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60)};
    }
};

// Shows the replay's frames as asciicast v2 events at their recorded times.
class Nahravka : public Platforma {
  public:
    explicit Nahravka(const Konzole &k) : k_(k) {}
    bool kbhit() override { return true; }
    int getch() override { return 0; }
    void spi() override {}
    CasDne cas_dne() override { return cas.cas(); }
    void snimek() {
        std::string b = v_.snimek(k_);
        if (!b.empty())
            vystup.push_back({cas.ms, std::move(b)});
    }
    CasPrehrani cas;
    std::vector<VystupTerminalu> vystup;

  private:
    const Konzole &k_;
    Vykreslovac v_;
};

int asciicast_zaznamu(const char *soubor) {
    najdi_seznam_mest();
    const std::optional<Zaznam> z = nacti_zaznam(soubor);
    if (!z)
        return 1;
    auto r = std::make_unique<Relace>();
    Nahravka n(r->kon);
    const Prehrani v = v_prazdnem_adresari([&] {
        return prehraj(*z, *r, &n, [&n](std::uint16_t desetin, Relace &) {
            n.snimek();
            n.cas.ms += std::int64_t{desetin} * 100;
            return true;
        });
    });
    n.snimek();
    std::fputs(asciicast(n.vystup, 80, 25, "vorak").c_str(), stdout);
    if (!v.drzi)
        vypis_vysledek(v);
    return std::fflush(stdout) == 0 && v.drzi ? 0 : 1;
}

// Watching in the terminal: the recorded pace times `rychlost`; keys pause (space), go
// faster (+) or slower (-), step while paused (.) and quit (q, Esc).
int prehraj_zaznam(const char *soubor) {
    najdi_seznam_mest();
    const std::optional<Zaznam> z = nacti_zaznam(soubor);
    if (!z)
        return 1;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !terminal_vyhovuje())
        return 1;
    auto r = std::make_unique<Relace>();
    Prehrani v;
    Divak divak;
    bool &zastaveno = divak.zastaveno;
    {
        Terminal t(r->kon);
        v = v_prazdnem_adresari([&] {
            return prehraj(*z, *r, &t, [&](std::uint16_t desetin, Relace &) {
                return divak.pred_klavesou(t, desetin, [](int) { usleep(10000); });
            });
        });
        // The last frame stays until a key.
        if (!zastaveno) {
            t.ukaz();
            while (!t.kbhit())
                t.spi();
        }
    }
    if (!zastaveno && !v.drzi) {
        vypis_vysledek(v);
        return 1;
    }
    return 0;
}
} // namespace
#endif

#ifdef __EMSCRIPTEN__
namespace {
// Hands the page the result of a daily game to share (UTF-8), when it has asked for it.
EM_JS(void, js_sdileni, (const char *text), {
    if (Module['sdileni'])
        Module['sdileni'](UTF8ToString(text));
});

// The page's --denni [YYYY-MM-DD]: the day of the daily game, today in UTC without a date;
// 0 without the option, or with a date that is none.
std::uint32_t den_z_voleb(int argc, char **argv) {
    for (int a = 1; a < argc; ++a)
        if (!std::strcmp(argv[a], "--denni")) {
            if (a + 1 < argc && argv[a + 1][0] != '-')
                return den_z_textu(argv[a + 1]).value_or(0);
            return den_z_casu(static_cast<std::int64_t>(std::time(nullptr)));
        }
    return 0;
}

// The page's other options: --seed N, --bez-zaznamu, and --over FILE or --prehraj FILE for
// the record the page hands over. The page checks what the player gave; a seed that is none
// here starts from the clock, with a word on the console.
struct VolbyStranky {
    std::optional<std::uint32_t> seminko;
    bool zaznam = true;
    const char *over = nullptr, *prehraj = nullptr;
};

VolbyStranky volby_stranky(int argc, char **argv) {
    VolbyStranky v;
    for (int a = 1; a < argc; ++a) {
        bool chybi = false;
        if (!std::strcmp(argv[a], "--bez-zaznamu"))
            v.zaznam = false;
        else if (const char *s = hodnota_volby("--seed", argc, argv, a, chybi); s && !chybi) {
            v.seminko = cislo_seminka(s);
            if (!v.seminko)
                std::fprintf(stderr, "vorak: %s %s\n",
                             preloz("vystup chyba:160", "semínko musí být číslo 0..4294967295, ne"),
                             s);
        } else if (const char *o = hodnota_volby("--over", argc, argv, a, chybi); o && !chybi)
            v.over = o;
        else if (const char *p = hodnota_volby("--prehraj", argc, argv, a, chybi); p && !chybi)
            v.prehraj = p;
    }
    return v;
}

// The record the page hands over (Module.zaznam, its bytes) into the file `cesta`.
EM_JS(void, js_zaznam_do, (const char *cesta), {
    if (Module['zaznam'])
        FS.writeFile(UTF8ToString(cesta), Module['zaznam']);
});

// Hands the page the record of a run that has ended with a game in it, for the world's hall
// of fame.
EM_JS(void, js_zaznam_hry, (const char *text), {
    if (Module['zaznamHry'])
        Module['zaznamHry'](UTF8ToString(text));
});

// Watching a record in the page: the terminal's keys, on the page's picture, with nothing of
// the replayed run written to the browser's store.
int prehraj_v_prohlizeci(const char *soubor) {
    auto r = std::make_unique<Relace>();
    Prohlizec prohlizec(r->kon); // its end tells the page, which then offers a new game
    js_zaznam_do(soubor);
    const std::optional<Zaznam> z = nacti_zaznam(soubor);
    if (!z)
        return 1;
    Divak divak;
    const Prehrani v = v_prazdnem_adresari([&] {
        return prehraj(*z, *r, &prohlizec, [&](std::uint16_t desetin, Relace &) {
            return divak.pred_klavesou(prohlizec, desetin,
                                       [&](int ms) { prohlizec.cekej_na_klavesu(ms); });
        });
    });
    if (divak.zastaveno)
        return 0;
    vypis_vysledek(v);
    // The last frame stays until a key.
    prohlizec.ukaz();
    prohlizec.getch();
    return v.drzi ? 0 : 1;
}

// The run's record beside the saves in the browser's store, under the tabs' lock.
void uloz_zaznam_stranky(Prohlizec &prohlizec, const Zaznam &z) {
    if (!prohlizec.zamkni_soubory(2000))
        return;
    uloz_zaznam(z);
    prohlizec.uloz_soubory();
    prohlizec.odemkni_soubory();
}
} // namespace
#endif

int main(int argc, char **argv) {
#ifdef __EMSCRIPTEN__
    Prohlizec::nacti_katalog();
    if (const ChybaVolby c = zvol_jazyk(argc, argv); c.zprava) {
        std::fprintf(stderr, "vorak: %s %s\n", c.zprava, c.co);
        return 2;
    }
    adresar_programu = Prohlizec::adresar_programu;
    const VolbyStranky volby = volby_stranky(argc, argv);
    if (volby.over) {
        js_zaznam_do(volby.over);
        return over(volby.over);
    }
    if (volby.prehraj)
        return prehraj_v_prohlizeci(volby.prehraj);
    Relace r;
    // A seed always: the record replays the run from it.
    const std::uint32_t seminko =
        volby.seminko.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
    r.zasej_nahodu(seminko);
    r.den_startu = den_z_voleb(argc, argv);
    r.pri_sdileni = [](const std::string &text) { js_sdileni(text.c_str()); };
    Prohlizec prohlizec(r.kon);
    Zaznamnik zaznamnik(r, prohlizec, seminko, VORAK_VERZE);
    r.nastav_platformu(volby.zaznam ? static_cast<Platforma *>(&zaznamnik) : &prohlizec);
    if (volby.zaznam)
        r.zaznamy = &zaznamnik; // saves and the hall of fame keep their records
    nastav_platformu(&prohlizec); // the page keeps the game's files
    const int kod = hraj(r);
    if (volby.zaznam) {
        const Zaznam z = zaznamnik.zaznam(true);
        uloz_zaznam_stranky(prohlizec, z);
        if (z.zaver)
            js_zaznam_hry(zapis_zaznamu(z).c_str());
    }
    nastav_platformu(nullptr);
    return kod;
#else
    Volby volby;
    if (int kod = zpracuj_volby(argc, argv, volby); kod >= 0)
        return kod;
    switch (volby.prikaz) {
    case Volby::Prikaz::over:
        return over(volby.soubor);
    case Volby::Prikaz::asciicast:
        return asciicast_zaznamu(volby.soubor);
    case Volby::Prikaz::prehraj:
        return prehraj_zaznam(volby.soubor);
    case Volby::Prikaz::hra:
        break;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs(text_prostredi(preloz("vystup chyba:160",
                                         "vorak: hra potřebuje terminál (standardní vstup i "
                                         "výstup musí být terminál).\n"))
                       .c_str(),
                   stderr);
        return 1;
    }
    if (!terminal_vyhovuje())
        return 1;
    adresar_programu = adresar_dat();
    if (int kod = najdi_adresare(volby); kod >= 0)
        return kod;
    Relace r;
    // A seed always: the record replays the run from it.
    const std::uint32_t seminko =
        volby.seminko.value_or(static_cast<std::uint32_t>(std::time(nullptr)));
    r.zasej_nahodu(seminko);
    r.den_startu = volby.den;
    r.adresa_sveta = adresa_sveta(volby);
    std::vector<std::string> zpravy_sveta; // shown once the terminal is the shell's again
    int kod;
    {
        Terminal terminal(r.kon);
        Zaznamnik zaznamnik(r, terminal, seminko, VORAK_VERZE);
        // A game not recorded is not sent: the world board believes only a record.
        std::optional<odesilani::Svet> svet;
        if (volby.zaznam && !r.adresa_sveta.empty()) {
            svet.emplace(
                r.adresa_sveta,
                [&zaznamnik, &r] { return odesilani::zaznam_k_odeslani(zaznamnik, r); },
                zpravy_sveta);
            svet->posli_frontu();
            r.svet = &*svet;
        }
        r.nastav_platformu(volby.zaznam ? static_cast<Platforma *>(&zaznamnik) : &terminal);
        if (volby.zaznam)
            r.zaznamy = &zaznamnik; // saves and the hall of fame keep their records
        nastav_platformu(&terminal); // a recovery tells the platform what it changed
        obnov_po_padu();
        kod = hraj(r);
        if (volby.zaznam)
            uloz_zaznam(zaznamnik.zaznam(true));
        nastav_platformu(nullptr);
        r.svet = nullptr;
    }
    for (const std::string &z : zpravy_sveta)
        std::fprintf(stderr, "%s\n", text_prostredi(z).c_str());
    // The daily game's result to share, once the terminal is the shell's again.
    if (!r.sdileni.empty())
        std::fputs(text_prostredi(r.sdileni).c_str(), stdout); // UTF-8 to the locale's set
    return kod;
#endif
}
