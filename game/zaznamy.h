// Records of whole games: the recorder that sits between a game and the platform its keys
// come from, and the replay that plays a record again, without drawing (to check it) or
// drawing (to watch or export it). A record is one run from program start, the first market
// drawn from its seed, to its end: its keys replay it exactly. A save keeps the record so far
// beside it, and a run that loads a save its record replays to goes on in that record.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platforma.h"
#include "relace.h"
#include "zaznam.h"

// The digest of a language's compiled catalogue, entry by entry; Czech has none (the digest
// of nothing). 0 for a language the program lacks.
std::uint64_t otisk_katalogu(std::string_view jazyk);
// What this program plays by, on the town list whose digest is otisk_mest.
Pravidla pravidla_programu(std::uint64_t otisk_mest);
// The digest of the town list the game would read now (as the game looks for it), or
// nullopt when there is none to read.
std::optional<std::uint64_t> otisk_seznamu_mest();

// The result of the game as it stands: the fortune as the hall of fame enters it (cash +
// account - debt, held at the limits of 32 bits), voyages and the player.
ZaverHry zaver_hry(const Hra &h, int mesicu);

// Records every code the game reads from the platform it wraps, with the tenths of a second
// since the code before, and ends a month once a voyage has been made, before the next code.
// Set as the game's ZaznamyHry, it keeps the record beside each save and each hall-of-fame
// entry, and replays a save's record as it loads: one that reaches exactly that save's bytes
// makes the game go on as the saved one, in the saved record followed by the keys from then
// on; any other load leaves the record unverified from its months so far.
class Zaznamnik : public Platforma, public ZaznamyHry {
  public:
    Zaznamnik(Relace &r, Platforma &p, std::uint32_t seminko, std::string verze_hry);
    bool kbhit() override { return p_.kbhit(); }
    int getch() override;
    void spi() override { p_.spi(); }
    CasDne cas_dne() override { return p_.cas_dne(); }
    bool uloz_soubory() override { return p_.uloz_soubory(); }
    void ukaz() override { p_.ukaz(); }
    bool zamkni_soubory(int ms) override { return p_.zamkni_soubory(ms); }
    void odemkni_soubory() override { p_.odemkni_soubory(); }

    // The record so far; with its result once the run has ended.
    Zaznam zaznam(bool skoncila);

    Ulozeni pri_ulozeni(Relace &r, const std::string &hra) override;
    Nahrani pri_nahrani(Relace &r, const std::string &hra, const std::optional<std::string> &zaznam,
                        std::uint32_t den) override;
    std::string pri_zapisu_vysledku(Relace &r) override;

  private:
    Relace &r_;
    Platforma &p_;
    Zaznam z_;
    std::uint64_t plaveb_ = 0;                       // of the run, when the last month ended
    std::chrono::steady_clock::time_point posledni_; // the last code read, or the start
    void konec_mesice();
};

// How a replay ended.
struct Prehrani {
    bool drzi = false;      // every month and the result are those the record claims
    int rozdilny_mesic = 0; // the first month that differs, from 1; 0 when none does
    int mesicu = 0;         // months the replay reached
    ZaverHry dosazeno;      // where the replay ended
    bool dohrana = false;   // the run ended as a game ends (not cut off by the record's end)
    // The game file of the save made once the record's last code had been read, and the day
    // of its daily game (0 for a classic one): where a save's record must lead.
    std::optional<std::string> ulozena;
    std::uint32_t den_ulozene = 0;
};

// Called once before each code the replay hands the game, where the game first waits for it
// (asks whether a key is there, or reads it), with its recorded pause in tenths of a second
// (0 for a key's second code) and the game as it stands; false stops the replay there.
using PredKlavesou = std::function<bool(std::uint16_t desetin, Relace &r)>;

// Plays the record again in a fresh game of its language and seed on `zobrazeni` (the console
// shown, the clock read from it) or, without it, on nothing. The game's files are those of
// the current directory: the caller gives it an empty private one.
// `r` is a fresh game, made by the caller so that a platform may show its console.
Prehrani prehraj(const Zaznam &z, Relace &r, Platforma *zobrazeni = nullptr,
                 const PredKlavesou &pred = {});
Prehrani prehraj(const Zaznam &z);

// Runs f in a private empty directory of its own, the current one while f runs, so that the
// saves and the hall of fame a replayed run writes touch none of the player's; it is gone
// afterwards. Throws std::runtime_error when it cannot be made.
template <class F> auto v_prazdnem_adresari(F &&f) -> decltype(f()) {
    const char *tmp = std::getenv("TMPDIR");
    std::string vzor = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/vorak-prehrani-XXXXXX";
    const int puvodni = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (puvodni < 0 || !mkdtemp(vzor.data()) || chdir(vzor.c_str()) != 0) {
        const int e = errno;
        if (puvodni >= 0)
            close(puvodni);
        throw std::runtime_error(std::strerror(e));
    }
    struct Uklid {
        int puvodni;
        std::string adresar;
        ~Uklid() {
            [[maybe_unused]] int r = fchdir(puvodni);
            close(puvodni);
#ifdef __EMSCRIPTEN__
            // The replayed run leaves only files here; without std::filesystem the page's
            // code is a tenth smaller.
            std::vector<std::string> jmena;
            if (DIR *d = opendir(adresar.c_str())) {
                while (const dirent *e = readdir(d))
                    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                        jmena.push_back(adresar + "/" + e->d_name);
                closedir(d);
            }
            for (const std::string &j : jmena)
                unlink(j.c_str());
            rmdir(adresar.c_str());
#else
            std::error_code e;
            std::filesystem::remove_all(adresar, e);
#endif
        }
    } uklid{puvodni, vzor};
    return f();
}
