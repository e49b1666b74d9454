// The shared hall of fame's helper and the game that asks it: one request and one answer on a
// Unix socket. The game never holds a descriptor of the shared files: it names the entry (or
// asks to see the table), and the helper, with its group, opens, locks, reads, decides and
// writes. Both messages are versioned text, bounded, and checked like any outside input.
//
// The request, version 2, each line ending in LF, nothing before or after:
//   vorak-tabulka 2
//   cteni                  (show the table) or zapis (enter a game), then for zapis:
//   jmeno=NAME             at most 21 bytes, none of them a control byte
//   prachy=N               the worth, a decimal i32 without leading zeros or '+'
//   obtiznost=D            1, 2 or 3 (0 before any game)
//   zaznam=LENGTH          then LENGTH bytes: the game's record with its result
//   konec
// The helper enters a game only as the replay of its record ends it: a record that does not
// hold, or a name, worth or difficulty that its replay does not reach, is refused. A request
// of version 1 (no record) is answered jina_verze.
//
// The answer: "vorak-tabulka 2 RESULT FILE LENGTH" and LF, then LENGTH bytes of the table as
// it stands after the request (only with vstoupil, nevstoupil and precteno).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stav.h"

namespace predani {

// The helper's descriptor of the socket to the game.
inline constexpr int kanal = 3;
// The longest record a request carries, the longest request, and the longest table either
// side takes.
inline constexpr std::size_t nejvic_zaznamu = 1u << 20;
inline constexpr std::size_t nejvic_zadosti = 512 + nejvic_zaznamu;
inline constexpr std::size_t nejvic_tabulky = 1u << 16;
// How long the helper waits for the lock: an entry gives up after this, a view reads the
// table without it.
inline int cekani_zapisu_ms = 1500;
inline int cekani_cteni_ms = 200;
// How long the helper waits for the request to arrive and for the answer to be taken.
inline int cekani_zpravy_ms = 2000;

enum class Ukon { cteni, zapis };

struct Zadost {
    Ukon ukon = Ukon::cteni;
    std::string jmeno;
    i32 prachy = 0;
    int obtiznost = 1;
    std::string zaznam; // the record of the game entered
};
std::string zakoduj(const Zadost &z);
// Only a request exactly as version 2 writes it; nullopt for anything else.
std::optional<Zadost> rozeber_zadost(std::string_view zprava);

enum class Vysledek {
    vstoupil,   // the game entered the table, which was written
    nevstoupil, // it did not beat the fifth place; nothing written
    precteno,   // the table, for the view
    neotevren,  // FILE could not be opened (or is no regular file, or the two are one file)
    necteno,    // reading the table failed or it is too big
    poskozen,   // the table holds a name with a control byte
    nezapsan,   // writing failed; the table is the old one or the new one
    obsazen,    // the lock was not had in time
    chybna_zadost,
    neovereny,  // the record goes on from a save that no record backs
    neplatny,   // the record does not read, its replay parts from it or ends elsewhere
    dlouhy,     // the replay took more time than the helper gives it
    jina_verze, // a request of another version
    bez_pomocnika, // the game's own: the helper did not run or gave no valid answer
};

struct Odpoved {
    Vysledek vysledek = Vysledek::bez_pomocnika;
    std::string soubor = "tabulka.dat"; // the file a failure is about
    std::string tabulka;                // the table's content, with a success
};
std::string zakoduj(const Odpoved &o);
std::optional<Odpoved> rozeber_odpoved(std::string_view zprava);

// What the replay of an entry's record reached: vstoupil when the record holds and its game
// ended (then the name, worth and difficulty are the replay's), else neovereny, neplatny or
// dlouhy.
struct Prehrano {
    Vysledek vysledek = Vysledek::neplatny;
    std::string jmeno;
    i32 prachy = 0;
    int obtiznost = 0;
};
using Overeni = std::function<Prehrano(const Zadost &z)>;

// The helper: opens tabulka.dat and its lock file .vorak.lock in `adresar` (both must be
// there, regular files, not links and not one file), gives up the group it runs with, reads
// one request from `socket`, has `over` replay an entry's record (z.zaznam), carries the request out
// under the lock and answers. The exit code.
int obsluz(const char *adresar, int socket, const Overeni &over);

// The game's side: runs the helper at `pomocnik` with the socket on its descriptor `kanal`,
// no argument and no environment (but `prostredi`, for tests), and gives its answer.
// `pri_cekani` is called once when no answer has come after a quarter of a second.
Odpoved pozadej(const std::string &pomocnik, const Zadost &z,
                const std::function<void()> &pri_cekani = {},
                const std::vector<std::string> &prostredi = {});

} // namespace predani
