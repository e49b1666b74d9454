// Vorak: a merchant's trade in the Asian seas of 1738, on a text console.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "mesta.h"
#include "shell.h"
#ifdef __EMSCRIPTEN__
#include "prohlizec.h"
#else
#include "terminal.h"
#endif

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
} // namespace
#endif

int main() {
#ifdef __EMSCRIPTEN__
    adresar_programu = Prohlizec::adresar_programu;
    zasej_nahodu(static_cast<std::uint32_t>(std::time(nullptr)));
    Prohlizec prohlizec(kon);
    return hraj(prohlizec);
#else
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("vorak: hra potřebuje terminál (standardní vstup i výstup musí být "
                   "terminál).\n",
                   stderr);
        return 1;
    }
    adresar_programu = adresar_spustitelneho();
    zasej_nahodu(static_cast<std::uint32_t>(std::time(nullptr)));
    Terminal terminal(kon);
    return hraj(terminal);
#endif
}
