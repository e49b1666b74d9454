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
