// One game as a value: everything a game changes lives here, and every screen, widget and
// rule is handed it. Games in separate Relace objects share nothing but what is the
// process's (the catalogues, read only; where the files are kept), so each can run on a
// thread of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "MY.h"
#include "denni.h"
#include "obrazovka.h"
#include "stav.h"

// The world's board that the games of this player go to, where one is configured; the
// program gives it.
class SvetovaTabulka {
  public:
    virtual ~SvetovaTabulka() = default;
    // The game has just ended into a hall of fame: its record goes to the world's board, in
    // the background.
    virtual void odesli() = 0;
    // The world rank of the game sent last, once: waits for the answer while its time lasts
    // and gives nullopt when none came in that time (or nothing was sent).
    virtual std::optional<long> poradi() = 0;
};

struct Relace;

// What a program that keeps records of its games does around the files a game writes and
// reads: the record that goes beside a save or a hall-of-fame entry, and the replay of a
// save's record as it loads. The shell sets it; a game without it keeps no record.
struct ZaznamyHry {
    virtual ~ZaznamyHry() = default;
    // A save whose game file holds `hra` is being written: the record to keep beside it
    // (empty for none); jako_nahrana when the game goes on from here as loaded from the save.
    struct Ulozeni {
        std::string zaznam;
        bool jako_nahrana = false;
    };
    virtual Ulozeni pri_ulozeni(Relace &r, const std::string &hra) = 0;
    // A slot is being loaded: `hra` its game file's bytes, `zaznam` the record beside it
    // (nullopt when there is none, empty when it could not be read) and `den` the day of a
    // daily game (0 for a classic one). overena when replaying the record reaches exactly
    // this save: `r` then holds the replay's game, its dice and menu state, to go on as the
    // saved game would have. Otherwise the slot loads as its file says and the game goes on
    // unverified; poskozena when the record itself did not read.
    enum class Nahrani { overena, neoverena, poskozena };
    virtual Nahrani pri_nahrani(Relace &r, const std::string &hra,
                                const std::optional<std::string> &zaznam, std::uint32_t den) = 0;
    // The record of the game as it ends, with its result, for its hall-of-fame entry.
    virtual std::string pri_zapisu_vysledku(Relace &r) = 0;
};

struct Relace : MY {
    Hra hra;   // the game state
    Tok tok;   // the menu state that screens share
    Generator generator;             // the game's dice, seeded by main or a test
    ZdrojNahody *nahoda = &generator; // where the dice come from; a test may script them
    DenniNahoda denni_nahoda;         // the daily voyage's dice, keyed by its day
    std::uint32_t den_startu = 0;     // the day (yyyymmdd) the program starts a daily game of
    std::string sdileni;              // the result to share of the daily game last ended
    void (*pri_sdileni)(const std::string &) = nullptr; // told sdileni as each daily ends
    SvetovaTabulka *svet = nullptr;   // where the games go, when they are sent
    std::string adresa_sveta;         // the world board's page, when one is configured
    ZaznamyHry *zaznamy = nullptr;    // the records kept of the game, when there are
    std::uint64_t otisk_mest = 0;     // of the town list as the program start read it
    std::uint64_t plaveb = 0;         // voyages made since the program started

    explicit Relace(Platforma *p = nullptr) : MY(p) {}
    Relace(const Relace &) = delete;
    Relace &operator=(const Relace &) = delete;

    // Another source of the dice, or nullptr for the game's own generator.
    void nastav_nahodu(ZdrojNahody *z) { nahoda = z ? z : &generator; }
    void zasej_nahodu(std::uint32_t seminko) { generator.zasej(seminko); }
    // The daily game of day `den` (yyyymmdd) is played with its streams from here on.
    void hraj_denni(std::uint32_t den) {
        denni_nahoda.nastav_den(den);
        nahoda = &denni_nahoda;
    }
    // Whether the game in play is a daily one.
    bool denni() const { return nahoda == &denni_nahoda; }
    i32 nahodne(i32 n) { return nahoda->nahodne(n); }
    i32 nahodne_mezi(i32 od, i32 po) { return ::nahodne_mezi(*nahoda, od, po); }
};
