// Real records for the server's tests: a run of the game recorded as the program records it,
// in a private directory of its own (never the current one, so that runs on several threads
// stay apart). The keys are seeded random play, or a sailor who plays a daily voyage through.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "nahodna_hra.h"
#include "shell.h"
#include "soubory.h"
#include "zaznamy.h"

// A player who sails on and on: a name, a loan that pays for two years of voyages, then each
// month to the first destination offered, with a key for every message on the way, for
// `plavebnich` keys; then random keys (none when `klaves` is 0).
class Plavec : public Platforma {
  public:
    Plavec(std::uint32_t seminko, long klaves, std::size_t plavebnich)
        : n_(seminko, klaves), plavebnich_(plavebnich) {}
    bool kbhit() override { return true; }
    int getch() override {
        static constexpr std::string_view zacatek = "Wang Li\rl120000\raz", kolo = "o1  ";
        if (i_ < zacatek.size())
            return static_cast<unsigned char>(zacatek[i_++]);
        if (i_ < zacatek.size() + plavebnich_)
            return static_cast<unsigned char>(kolo[(i_++ - zacatek.size()) % kolo.size()]);
        return n_.getch();
    }
    void spi() override {}
    CasDne cas_dne() override { return {12, 0, 0}; }

  private:
    NahodnaPlatforma n_;
    std::size_t i_ = 0, plavebnich_;
};

struct HraSeZaznamem {
    Zaznam zaznam;
    bool skoncila = false;       // the run ended as the program ends (quit)
    bool denni_skoncila = false; // the daily voyage reached its end screens
};

// `den` (yyyymmdd) starts the run with that day's daily voyage; `plavebnich` > 0 has the
// sailor play it. The town list is mesta.dat in `data`.
inline HraSeZaznamem hraj_se_zaznamem(std::uint32_t seminko, long klaves, std::uint32_t den,
                                      const std::string &verze, const std::string &data,
                                      std::size_t plavebnich = 0) {
    std::string vzor = (std::filesystem::temp_directory_path() / "vorak-zaznam-XXXXXX").string();
    if (!mkdtemp(vzor.data()))
        return {};
    const int fd = open(vzor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    HraSeZaznamem h;
    {
        const AdresarHry tady(fd);
        std::string mesta;
        precti_soubor((data + "/mesta.dat").c_str(), mesta, 1u << 20);
        zapis_atomicky("mesta.dat", mesta);
        auto r = std::make_unique<Relace>();
        r->zasej_nahodu(seminko);
        r->den_startu = den;
        NahodnaPlatforma nahodna(seminko, klaves);
        Plavec plavec(seminko, klaves, plavebnich);
        Platforma &klavesy = plavebnich ? static_cast<Platforma &>(plavec) : nahodna;
        // Notes whether the daily voyage reached its end.
        struct Sledujici : Platforma {
            Platforma &p;
            Relace &r;
            bool konec = false;
            Sledujici(Platforma &p, Relace &r) : p(p), r(r) {}
            bool kbhit() override { return p.kbhit(); }
            int getch() override {
                konec = konec || (r.denni() && r.hra.pocet_plaveb > 24);
                return p.getch();
            }
            void spi() override {}
            CasDne cas_dne() override { return p.cas_dne(); }
        } s(klavesy, *r);
        Zaznamnik z(*r, s, seminko, verze);
        r->nastav_platformu(&z);
        try {
            hraj(*r);
            h.skoncila = true;
        } catch (const KonecSkriptu &) {
        }
        h.zaznam = z.zaznam(h.skoncila);
        h.denni_skoncila = s.konec;
    }
    close(fd);
    std::filesystem::remove_all(vzor);
    return h;
}
