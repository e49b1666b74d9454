// Real records for the server's end-to-end suites and benchmark, made and edited by the game's
// own code (so that an edited record carries the digest its writer computes, as a forger's
// would):
//     vorak_server_zaznam SEED KEYS                  random play, KEYS keys at most
//     vorak_server_zaznam SEED KEYS YYYYMMDD [N]     that day's daily voyage; N > 0: a
//                                                    sailor's N keys first (4000 play it out)
//     vorak_server_zaznam prepis EDIT...             the record on stdin, edited, written again:
//         jmeni=N (the claimed fortune), den=YYYY-MM-DD, hra=VERSION, klic=M (the last key of
//         month M taken away)
// A record goes to stdout. Exit 0 when the run ended (a daily voyage: reached its end), 3 when
// the keys ran out first; 1 for a record on stdin that does not read.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "hra_se_zaznamem.h"

#ifndef VORAK_VERZE
#define VORAK_VERZE "0"
#endif

namespace {

void vypis(const Zaznam &z) {
    const std::string text = zapis_zaznamu(z);
    std::fwrite(text.data(), 1, text.size(), stdout);
}

int prepis(int argc, char **argv) {
    const std::string vstup{std::istreambuf_iterator<char>(std::cin), {}};
    PrectenyZaznam p = cti_zaznam(vstup);
    if (!p) {
        std::fprintf(stderr, "vorak_server_zaznam: the record does not read (line %zu)\n", p.radek);
        return 1;
    }
    Zaznam &z = p.zaznam;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const std::string klic = a.substr(0, a.find('=')), hodnota = a.substr(a.find('=') + 1);
        if (klic == "jmeni" && z.zaver)
            z.zaver->jmeni = std::strtoll(hodnota.c_str(), nullptr, 10);
        else if (klic == "den")
            z.denni = hodnota;
        else if (klic == "hra")
            z.verze_hry = hodnota;
        else if (klic == "klic") {
            const auto m = std::strtoul(hodnota.c_str(), nullptr, 10);
            if (m < 1 || m > z.mesice.size() || z.mesice[m - 1].kody.empty())
                return 1;
            z.mesice[m - 1].kody.pop_back();
            z.mesice[m - 1].casy.pop_back();
        } else {
            std::fprintf(stderr, "vorak_server_zaznam: no such edit: %s\n", a.c_str());
            return 2;
        }
    }
    vypis(z);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && std::string(argv[1]) == "prepis")
        return prepis(argc, argv);
    if (argc < 3 || argc > 5) {
        std::fputs("usage: vorak_server_zaznam SEED KEYS [YYYYMMDD [SAILOR_KEYS]]\n"
                   "       vorak_server_zaznam prepis EDIT... < RECORD\n",
                   stderr);
        return 2;
    }
    const auto seminko = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const long klaves = std::strtol(argv[2], nullptr, 10);
    const auto den = argc >= 4 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 0;
    const std::size_t plavebnich = argc == 5 ? std::strtoul(argv[4], nullptr, 10) : 0;
    const HraSeZaznamem h =
        hraj_se_zaznamem(seminko, klaves, den, VORAK_VERZE, VORAK_ZDROJE "/data", plavebnich);
    vypis(h.zaznam);
    return (den ? h.denni_skoncila : h.skoncila) ? 0 : 3;
}
