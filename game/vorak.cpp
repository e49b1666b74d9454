// Vorak: a merchant's trade in the Asian seas of 1738, on a text console.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "mesta.h"
#include "schopnosti.h"
#include "shell.h"
#include "stav.h"
#include "terminal.h"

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
} // namespace

int main() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("vorak: hra potřebuje terminál (standardní vstup i výstup musí být "
                   "terminál).\n",
                   stderr);
        return 1;
    }
    if (!terminal_vyhovuje())
        return 1;
    adresar_programu = adresar_spustitelneho();
    zasej_nahodu(static_cast<std::uint32_t>(std::time(nullptr)));
    Terminal terminal(kon);
    return hraj(terminal);
}
