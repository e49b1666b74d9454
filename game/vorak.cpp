// Vorak: a merchant's trade in the Asian seas of 1738, on a text console.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "MY.h"
#include "mesta.h"
#include "preklad.h"
#include "shell.h"
#include "stav.h"
#ifdef __EMSCRIPTEN__
#include "prohlizec.h"
#else
#include "schopnosti.h"
#include "terminal.h"
#endif

#ifndef VORAK_VERZE
#define VORAK_VERZE "0"
#endif

// The language options, read by the terminal and the browser alike (the page passes its
// choice as --jazyk).
namespace {
int chybna_volba(const char *zprava, const char *co) {
    std::fprintf(stderr, preloz("vystup chyba:160", "vorak: %s „%s“ (vorak --help vypíše volby)\n"),
                 zprava, co);
    return 2;
}

// The value of an option that takes one, as "--volba HODNOTA" or "--volba=HODNOTA"; nullptr
// when argv[a] is not the option. *chybi is set when the value is missing.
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

// The language: from the environment, then from --jazyk or --language wherever they stand
// before an option that ends the program, so that every other message is in it already.
// The page chooses for the browser's program (its environment is Emscripten's own), so that
// one reads only the option. Returns the exit code of a wrong language option, or -1.
int zvol_jazyk(int argc, char **argv) {
#ifndef __EMSCRIPTEN__
    nastav_jazyk(jazyk_z_prostredi([](const char *j) -> const char * { return std::getenv(j); }));
#endif
    for (int a = 1; a < argc; ++a) {
        const char *v = argv[a];
        if (!std::strcmp(v, "--help") || !std::strcmp(v, "-h") || !std::strcmp(v, "--version"))
            break;
        if (!std::strcmp(v, "--seed")) {
            ++a; // its value is no option
            continue;
        }
        bool chybi = false;
        const char *jazyk = nullptr;
        for (const char *jmeno : {"--jazyk", "--language"})
            if (!jazyk)
                jazyk = hodnota_volby(jmeno, argc, argv, a, chybi);
        if (chybi)
            return chybna_volba(preloz("vystup chyba:160", "volba potřebuje hodnotu:"), v);
        if (jazyk && !nastav_jazyk(jazyk))
            return chybna_volba(preloz("vystup chyba:160", "jazyk musí být cs nebo en, ne"), jazyk);
    }
    return -1;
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

// The program's own output is UTF-8 whatever the terminal shows: its texts are in the
// catalogue's "vystup" fields, which stay UTF-8.
const char *napoveda() {
    return preloz("vystup:80",
                  "Použití: vorak [VOLBA]...\n"
                  "Obchodní hra na textové konzoli (80 × 25): čínský kupec v roce 1738.\n"
                  "\n"
                  "  --seed N     rozdá trhy, cíle plaveb a události podle semínka N\n"
                  "               (0..4294967295); bez něj podle hodin\n"
                  "  --jazyk J    jazyk hry: cs (čeština) nebo en (angličtina); bez té volby\n"
                  "               podle LANGUAGE, LC_ALL, LC_MESSAGES a LANG (též --language J)\n"
                  "  -h, --help   vypíše tuto nápovědu a skončí\n"
                  "  --version    vypíše verzi a skončí\n"
                  "\n"
                  "Hry a síň slávy se ukládají do adresáře, ve kterém byla hra spuštěna.\n"
                  "Více v manuálové stránce vorak(6).\n");
}

struct Volby {
    std::optional<std::uint32_t> seminko; // without it, the clock seeds the game
};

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

// Reads the command line into volby. Returns the exit code when the program is to end at
// once (0 after --help or --version, 2 after a wrong option), or -1 to start the game.
int zpracuj_volby(int argc, char **argv, Volby &volby) {
    if (int kod = zvol_jazyk(argc, argv); kod >= 0)
        return kod;
    for (int a = 1; a < argc; ++a) {
        const char *v = argv[a];
        if (!std::strcmp(v, "--help") || !std::strcmp(v, "-h")) {
            std::fputs(napoveda(), stdout);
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
} // namespace
#endif

int main(int argc, char **argv) {
#ifdef __EMSCRIPTEN__
    if (int kod = zvol_jazyk(argc, argv); kod >= 0)
        return kod;
    adresar_programu = Prohlizec::adresar_programu;
    zasej_nahodu(static_cast<std::uint32_t>(std::time(nullptr)));
    Prohlizec prohlizec(kon);
    return hraj(prohlizec);
#else
    Volby volby;
    if (int kod = zpracuj_volby(argc, argv, volby); kod >= 0)
        return kod;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs(preloz("vystup chyba:160", "vorak: hra potřebuje terminál (standardní vstup i "
                                              "výstup musí být terminál).\n"),
                   stderr);
        return 1;
    }
    if (!terminal_vyhovuje())
        return 1;
    adresar_programu = adresar_dat();
    zasej_nahodu(volby.seminko.value_or(static_cast<std::uint32_t>(std::time(nullptr))));
    Terminal terminal(kon);
    return hraj(terminal);
#endif
}
