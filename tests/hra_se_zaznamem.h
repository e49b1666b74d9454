// Real records for the server's tests: a run of the game on seeded random keys, recorded as
// the program records it, in a private directory of its own (never the current one, so that
// runs on several threads stay apart).
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "cp852.h"
#include "nahodna_hra.h"
#include "shell.h"
#include "soubory.h"
#include "zaznamy.h"

struct HraSeZaznamem {
    Zaznam zaznam;
    bool skoncila = false;      // the run ended as the program ends (quit)
    bool denni_skoncila = false; // the daily voyage reached its end screen
};

// A player who sails on and on: a name, then each month to the first destination offered,
// with a key for every message on the way; then random keys.
class Plavec : public Platforma {
  public:
    Plavec(std::uint32_t seminko, long limit) : n_(seminko, limit) {}
    bool kbhit() override { return true; }
    int getch() override {
        static constexpr std::string_view jmeno = "  Wang Li\r", kolo = "o1  ";
        if (i_ < jmeno.size())
            return static_cast<unsigned char>(jmeno[i_++]);
        if (i_ < limit_)
            return static_cast<unsigned char>(kolo[i_++ % kolo.size()]);
        return n_.getch();
    }
    void spi() override {}
    CasDne cas_dne() override { return {12, 0, 0}; }

  private:
    NahodnaPlatforma n_;
    std::size_t i_ = 0, limit_ = std::getenv("LIMIT") ? std::atoi(std::getenv("LIMIT")) : 600;
};

// `den` (yyyymmdd) starts the run with that day's daily voyage. The town list is the one in
// `data`.
inline HraSeZaznamem hraj_se_zaznamem(std::uint32_t seminko, long klaves, std::uint32_t den,
                                      const std::string &verze, const std::string &data,
                                      bool plavba = false) {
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
        Plavec plavec(seminko, klaves);
        Platforma &n = plavba ? static_cast<Platforma &>(plavec) : nahodna;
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
        } s(n, *r);
        Zaznamnik z(*r, s, seminko, verze);
        r->nastav_platformu(&z);
        try {
            hraj(*r);
            h.skoncila = true;
        } catch (const KonecSkriptu &) {
        }
        h.zaznam = z.zaznam(h.skoncila);
        if (std::getenv("LADIT"))
            for (const auto &radek : r->kon.bunky) {
                std::string t;
                for (const Bunka &b : radek)
                    t += static_cast<char>(b.znak);
                std::fprintf(stderr, "%s\n", cp852::do_utf8(t).c_str());
            }
        h.denni_skoncila = s.konec;
    }
    close(fd);
    std::filesystem::remove_all(vzor);
    return h;
}
