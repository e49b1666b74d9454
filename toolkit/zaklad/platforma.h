// Where keys and the time of day come from, and where the console model is shown.
// The real terminal is one platform; tests use a scripted one.
#pragma once

#include <deque>
#include <stdexcept>

class Konzole;

struct CasDne {
    int hodina = 0, minuta = 0, sekunda = 0;
};

class Platforma {
  public:
    virtual ~Platforma() = default;
    // Is a key code waiting? Never blocks.
    virtual bool kbhit() = 0;
    // The next key code; shows the model and blocks until one is there.
    // A key without a character comes as 0 followed by its second code.
    virtual int getch() = 0;
    // Shows the model, then sleeps until a key is waiting or the clock reaches its next second.
    virtual void spi() = 0;
    virtual CasDne cas_dne() = 0;
    // Called after the game has replaced one of its files: makes the change last where the
    // platform keeps files beyond the process (the browser's store). False when that failed;
    // the game then reports the write as failed.
    virtual bool uloz_soubory() { return true; }
    // Shows the model now, for a message put up while the program waits on something else
    // than a key.
    virtual void ukaz() {}
    // Called when the game has taken the lock of its files and before it lets it go. A
    // platform whose files other instances share (the browser's tabs) holds its own lock
    // across them meanwhile and first brings the files up to date; false when that lock was
    // not had within `ms`.
    virtual bool zamkni_soubory(int /*ms*/) { return true; }
    virtual void odemkni_soubory() {}
};

// The platform where the process keeps the game's files (its uloz_soubory, zamkni_soubory and
// odemkni_soubory): the files are the process's, shared by every game it runs. main sets it
// once, before any game starts; unset, or reset with nullptr, the files are only on disk.
// Each game's keys, clock and screen go through the platform its own toolkit holds.
void nastav_platformu(Platforma *p);
Platforma &platforma();

// Thrown by the scripted platform when a test's keys have run out.
struct KonecSkriptu : std::runtime_error {
    KonecSkriptu() : std::runtime_error("skript klaves dosel") {}
};

// Keys from a list, a clock that stands still unless told otherwise. `pauza` in the list
// makes one wait pass without a key (the clock moves on one second).
class SkriptovanaPlatforma : public Platforma {
  public:
    static constexpr int pauza = -1;
    std::deque<int> klavesy;
    CasDne cas{12, 0, 0};
    long cekani = 0; // how often the program slept waiting for a key

    bool kbhit() override { return !klavesy.empty() && klavesy.front() != pauza; }
    int getch() override {
        while (!klavesy.empty() && klavesy.front() == pauza)
            klavesy.pop_front();
        if (klavesy.empty())
            throw KonecSkriptu();
        int k = klavesy.front();
        klavesy.pop_front();
        return k;
    }
    void spi() override {
        ++cekani;
        if (klavesy.empty())
            throw KonecSkriptu();
        if (klavesy.front() == pauza) {
            klavesy.pop_front();
            if (++cas.sekunda == 60) {
                cas.sekunda = 0;
                if (++cas.minuta == 60)
                    cas.minuta = 0, cas.hodina = (cas.hodina + 1) % 24;
            }
        }
    }
    CasDne cas_dne() override { return cas; }
};
