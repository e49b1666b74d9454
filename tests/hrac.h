// A scripted player for tests that play whole runs through the real screens, and the steps
// of a plan such a player takes in town.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "pomocne.h"
#include "shell.h"
#include "zaznamy.h"

// Plays as a player who knows what he wants: the first keys, then one step of the plan each
// time the town's menu waits (an empty one stops there), a space to every other wait. Without
// `dohrat` the run stops once the plan is done; with it, spaces take it to the end of the
// program.
class Hrac : public Platforma {
  public:
    Hrac(const Konzole &k, std::vector<int> prvni, std::vector<std::vector<int>> plan, bool dohrat)
        : k_(k), fronta_(prvni.begin(), prvni.end()), plan_(plan.begin(), plan.end()),
          dohrat_(dohrat) {}
    // Every screen a wait for a key showed, one after another.
    std::string videno;
    bool kbhit() override {
        videno += vypis_obrazovky(k_);
        return true;
    }
    void spi() override {}
    CasDne cas_dne() override { return {10, 0, 0}; }
    int getch() override {
        if (fronta_.empty()) {
            if ((plan_.empty() && (!dohrat_ || ++dohrano_ > 200)) || ++mezer_ > 5000)
                throw KonecSkriptu(); // a plan stuck on a screen it does not know ends too
            if (!plan_.empty() && v_meste()) {
                fronta_.assign(plan_.front().begin(), plan_.front().end());
                plan_.pop_front();
                if (fronta_.empty()) // an empty step: the run stops in town
                    throw KonecSkriptu();
            } else {
                return klavesa::mezera;
            }
        }
        const int k = fronta_.front();
        fronta_.pop_front();
        return k;
    }

  private:
    bool v_meste() const {
        for (int y = 1; y <= Konzole::vyska; ++y)
            if (k_.radek(y).find("CO MUZES PODNIKNOUT:") != std::string::npos)
                return true;
        return false;
    }
    const Konzole &k_;
    std::deque<int> fronta_;
    std::deque<std::vector<int>> plan_;
    bool dohrat_;
    int dohrano_ = 0, mezer_ = 0;
};

inline const std::vector<int> nova_hra = sled('z', 'm', 'L', 'i', klavesa::enter);
inline const std::vector<int> plavba = sled('o', klavesa::enter);
inline const std::vector<int> konec = sled('z', 'k');

// One run of the program in the current directory, recorded as the program records it: a
// player with `prvni` and `plan` (see Hrac), the run a daily voyage of `den` when it is given.
struct Beh {
    Zaznam zaznam;         // of the whole run, with its result when it ended
    std::string obrazovka; // the screen when the run stopped
    std::string videno;    // every screen a wait for a key showed
    ZaverHry zaver;        // the game in play then
    bool skoncila = false; // the run ended as the program ends
};
inline Beh hraj_beh(std::uint32_t seminko, const std::vector<int> &prvni,
                    const std::vector<std::vector<int>> &plan, bool dohrat, std::uint32_t den = 0) {
    auto r = std::make_unique<Relace>();
    r->zasej_nahodu(seminko);
    r->den_startu = den;
    Hrac h(r->kon, prvni, plan, dohrat);
    Zaznamnik z(*r, h, seminko, "zkouska");
    r->nastav_platformu(&z);
    r->zaznamy = &z;
    Beh b;
    try {
        hraj(*r);
        b.skoncila = true;
    } catch (const KonecSkriptu &) {
    }
    b.zaznam = z.zaznam(b.skoncila);
    b.obrazovka = vypis_obrazovky(r->kon);
    b.videno = h.videno;
    b.zaver = zaver_hry(r->hra, 0);
    return b;
}
