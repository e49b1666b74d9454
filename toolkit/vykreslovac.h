// The diff renderer: the escape bytes that bring a terminal (or a terminal emulator in a
// page) from what it shows to the console model.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model.h"

// What the terminal shows for each code page 852 byte under UTF-8: the letters and frames
// themselves, and for control bytes the glyphs a DOS screen has for them (0 is a blank).
const std::array<std::string, 256> &znaky_utf8();

// What a particular terminal understands, worked out by whoever knows the terminal; the
// renderer itself asks nothing of the system. The defaults are an xterm-like terminal in
// UTF-8. An empty sequence is one the terminal lacks: it is then not sent.
struct Schopnosti {
    std::array<std::string, 256> znaky = znaky_utf8(); // the bytes of each cell's character
    std::string skryj_kurzor = "\x1b[?25l";
    std::string ukaz_kurzor = "\x1b[?25h";
    std::string kurzor_plny = "\x1b[2 q";     // shape 1: a solid block
    std::string kurzor_normalni = "\x1b[4 q"; // shape 2: the usual underline
};

// Keeps what the terminal shows and produces the escape bytes that bring it to the model:
// only changed cells, with as few cursor moves and colour changes as it can.
class Vykreslovac {
  public:
    explicit Vykreslovac(Schopnosti s = {}) : s_(std::move(s)) {}

    // Bytes for one frame; empty when the terminal already shows the model.
    std::string snimek(const Konzole &k);
    // The next frame clears the terminal and draws everything.
    void zneplatni() { platne_ = false; }
    // Clears the terminal and shows the notice that it is too small; the next frame
    // draws everything.
    std::string upozorneni_male_okno();
    // The counts of sounds already played (the first frame plays nothing older).
    void znej_od(long tony, long zvonky) { tony_ = tony, zvonky_ = zvonky; }

  private:
    Schopnosti s_;
    std::array<std::array<Bunka, Konzole::sirka>, Konzole::vyska> ukazano_{};
    bool platne_ = false;
    int popredi_ = -2, pozadi_ = -2; // colours set on the terminal; -1 default, -2 unknown
    int tx_ = 0, ty_ = 0;            // terminal cursor; 0 when unknown
    int viditelny_ = -1, tvar_ = -1; // cursor shown (0/1) and its shape; -1 unknown
    long tony_ = 0, zvonky_ = 0;

    void barvy(std::string &ven, std::int16_t atribut);
    void presun(std::string &ven, const Konzole &k, int x, int y);
};
