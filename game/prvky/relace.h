// One game as a value: everything a game changes lives here, and every screen, widget and
// rule is handed it. Games in separate Relace objects share nothing but what is the
// process's (the catalogues, read only; where the files are kept), so each can run on a
// thread of its own.
#pragma once

#include <cstdint>

#include "MY.h"
#include "obrazovka.h"
#include "stav.h"

struct Relace : MY {
    Hra hra;   // the game state
    Tok tok;   // the menu state that screens share
    Generator generator;             // the game's dice, seeded by main or a test
    ZdrojNahody *nahoda = &generator; // where the dice come from; a test may script them
    std::uint64_t otisk_mest = 0;     // of the town list as the program start read it
    std::uint64_t plaveb = 0;         // voyages made since the program started

    explicit Relace(Platforma *p = nullptr) : MY(p) {}
    Relace(const Relace &) = delete;
    Relace &operator=(const Relace &) = delete;

    // Another source of the dice, or nullptr for the game's own generator.
    void nastav_nahodu(ZdrojNahody *z) { nahoda = z ? z : &generator; }
    void zasej_nahodu(std::uint32_t seminko) { generator.zasej(seminko); }
    i32 nahodne(i32 n) { return nahoda->nahodne(n); }
    i32 nahodne_mezi(i32 od, i32 po) { return ::nahodne_mezi(*nahoda, od, po); }
};
