// The game with a seam for the crash tests (the program vorak_pady): the same main, the hook of
// the file steps set from the environment before it runs.
//   VORAK_PAD_KROK=N        the process kills itself by SIGKILL just before the N-th step
//                           that changes a file (reads are not counted)
//   VORAK_PAD_ZAPIS=FILE    every such step is first appended to FILE as "N step file"
//   VORAK_POMALE_FSYNC_MS=M every fsync takes M ms longer, as on a slow disk
//   VORAK_PAD_POMOCNIK=PATH the hall of fame is the shared one that this helper keeps; the
//                           helper gets the three above, and its own steps count from 1
// The tests' hall-of-fame helper (vorak_tabulka_zkouska) is this main with the helper's work
// in place of the game's.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "soubory.h"

int hlavni_program(int argc, char **argv);

namespace {
const char *nazev(Krok k) {
    switch (k) {
    case Krok::otevreni:
        return "otevreni";
    case Krok::cteni:
        return "cteni";
    case Krok::vytvoreni:
        return "vytvoreni";
    case Krok::zapis:
        return "zapis";
    case Krok::fsync:
        return "fsync";
    case Krok::prejmenovani:
        return "prejmenovani";
    case Krok::odkaz:
        return "odkaz";
    case Krok::odstraneni:
        return "odstraneni";
    case Krok::zkraceni:
        return "zkraceni";
    }
    return "?";
}
} // namespace

int main(int argc, char **argv) {
    const char *k = std::getenv("VORAK_PAD_KROK"), *z = std::getenv("VORAK_PAD_ZAPIS"),
               *p = std::getenv("VORAK_POMALE_FSYNC_MS");
    const long kde = k ? std::atol(k) : 0, ms = p ? std::atol(p) : 0;
    const std::string zapis = z ? z : "";
    zkouska_kroku = [kde, ms, zapis, pocet = 0L](Krok krok, std::string_view jmeno) mutable {
        if (krok == Krok::otevreni || krok == Krok::cteni)
            return 0;
        ++pocet;
        if (!zapis.empty()) {
            std::string r = std::to_string(pocet) + " " + nazev(krok) + " " + std::string(jmeno) + "\n";
            int fd = open(zapis.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (fd >= 0) {
                [[maybe_unused]] ssize_t n = write(fd, r.data(), r.size());
                close(fd);
            }
        }
        if (krok == Krok::fsync && ms > 0) {
            timespec t{ms / 1000, (ms % 1000) * 1000000};
            nanosleep(&t, nullptr);
        }
        if (pocet == kde)
            raise(SIGKILL);
        return 0;
    };
    if (const char *pomocnik = std::getenv("VORAK_PAD_POMOCNIK")) {
        pomocnik_tabulky = pomocnik;
        for (const char *promenna : {"VORAK_PAD_KROK", "VORAK_PAD_ZAPIS", "VORAK_POMALE_FSYNC_MS"})
            if (const char *h = std::getenv(promenna))
                prostredi_pomocnika.push_back(std::string(promenna) + "=" + h);
    }
    return hlavni_program(argc, argv);
}
