// Makes a real record for the server's end-to-end suites: the game played on seeded random
// keys, recorded as the program records it, written to stdout.
//     vorak_server_zaznam SEED KEYS [YYYYMMDD]
// Exit 0 when the run ended (a daily voyage: reached its end), 3 when the keys ran out first.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hra_se_zaznamem.h"

#ifndef VORAK_VERZE
#define VORAK_VERZE "0"
#endif

int main(int argc, char **argv) {
    if (argc < 3 || argc > 4) {
        std::fputs("usage: vorak_server_zaznam SEED KEYS [YYYYMMDD]\n", stderr);
        return 2;
    }
    const auto seminko = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const long klaves = std::strtol(argv[2], nullptr, 10);
    const auto den = argc == 4 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 0;
    const HraSeZaznamem h = hraj_se_zaznamem(seminko, klaves, den, VORAK_VERZE, VORAK_ZDROJE "/data",
                                             std::getenv("PLAVEC") != nullptr);
    const std::string text = zapis_zaznamu(h.zaznam);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return (den ? h.denni_skoncila : h.skoncila) ? 0 : 3;
}
