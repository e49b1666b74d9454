// Random play: the whole game driven on the model by a seeded stream of keys a player might
// press. Shared by the random-play test and the benchmark.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platforma.h"
#include "relace.h"

class NahodnaPlatforma : public Platforma {
  public:
    NahodnaPlatforma(std::uint32_t seminko, long limit) : g_(seminko), limit_(limit) {}
    long klaves = 0;
    std::uintptr_t nejhlubsi = 0; // lowest stack address seen in a key read
    // When set, every key read folds the whole console model (cells, cursor, window,
    // sounds) into `otisk` first: a digest of every frame the player would see.
    bool otiskovat = false;
    std::uint64_t otisk = 14695981039346656037ull;
    const Konzole *kon = nullptr; // the console of the game being played, for the digest
    const Hra *hra = nullptr;     // and its state

    bool kbhit() override { return true; }
    void spi() override {}
    CasDne cas_dne() override { return {static_cast<int>(klaves / 3600 % 24), 5, 7}; }
    int getch() override;

  private:
    std::mt19937 g_;
    long limit_;
    std::vector<int> fronta_; // second codes of extended keys
    int dalsi();
    void otiskni();
};

struct VysledekHry {
    long her = 0, obrazovek = 0;
};

// Plays until the platform's keys run out, one program run after another from a fresh start,
// each a new game in `jazyk` whose dice go on from the generator seeded with `kostky`; calls
// po_obrazovce after every screen (it may stop the play by returning false).
VysledekHry hraj_nahodne(NahodnaPlatforma &p, std::uint32_t kostky,
                         bool (*po_obrazovce)(Relace &) = nullptr, const char *jazyk = "cs");
