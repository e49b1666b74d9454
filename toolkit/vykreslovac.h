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

// The sequences of an xterm-like terminal with 16 colours, by DOS colour number.
std::array<std::string, 16> barvy_ansi(int zaklad);

// The sixteen DOS colours as the screen of a PC shows them (and the page draws them), red,
// green and blue 0..255 each.
struct Rgb {
    int r, g, b;
};
inline constexpr Rgb paleta_dos[16] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// The same colours for a terminal that takes direct colour: "ESC [ 38;2;r;g;b m" for the
// text (`zaklad` 38), 48 for the background; the terminal's own palette does not apply.
std::array<std::string, 16> barvy_prime(int zaklad);

// What a particular terminal understands, worked out by whoever knows the terminal; the
// renderer itself asks nothing of the system. The defaults are an xterm-like terminal in
// UTF-8. An empty sequence is one the terminal lacks: it is then not sent.
struct Schopnosti {
    std::array<std::string, 256> znaky = znaky_utf8(); // the bytes of each cell's character
    // Cells whose bytes above are a character of the terminal's line-drawing set, which
    // `cary_zapni` selects and `cary_vypni` leaves.
    std::array<bool, 256> cara{};
    std::string cary_zapni, cary_vypni;

    std::string skryj_kurzor = "\x1b[?25l";
    std::string ukaz_kurzor = "\x1b[?25h";
    std::string kurzor_plny = "\x1b[2 q";     // shape 1: a solid block
    std::string kurzor_normalni = "\x1b[4 q"; // shape 2: the usual underline

    std::string smaz = "\x1b[H\x1b[2J";         // clears the screen, the cursor home
    std::string puvodni_barvy = "\x1b[39;49m";  // the terminal's own colours back
    std::string bez_atributu = "\x1b[m";        // every attribute off (and the colours)
    // Text and background colour by DOS number 0..15; an empty one is shown as the same
    // colour without its brightness (8 + c as c), in bold for a text colour.
    std::array<std::string, 16> popredi = barvy_ansi(30), pozadi = barvy_ansi(40);
    // Without colours the highlight bar (a background other than the screen's) is reverse
    // video and text in a colour other than the screen's is bold, or underlined.
    bool barevny = true;
    std::string tucne = "\x1b[1m", inverzni = "\x1b[7m", podtrzene = "\x1b[4m";

    // Shorter ways to write a run of cells, where the terminal has them (none by default):
    // erasing to the end of the row (`el`), erasing n cells ("ESC [ n X", `ech`) and
    // repeating the character before ("ESC [ n b", `rep`). Erased cells take the current
    // background where the terminal erases in it (`bce`), else the terminal's own one.
    std::string smaz_do_konce;
    bool smaz_znaky = false, opakuj = false, maze_v_pozadi = false;
};

// Keeps what the terminal shows and produces the escape bytes that bring it to the model:
// only changed cells, with as few cursor moves and colour changes as it can. Where the model
// has a focus, the cursor is hidden and stands there, for a screen reader to follow.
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
    // How a cell looks on this terminal: colours (-1 the terminal's own), attributes and
    // whether its character is one of the line-drawing set.
    struct Vzhled {
        int popredi = -1, pozadi = -1;
        int atributy = 0; // bits: 1 bold, 2 reverse video, 4 underlined
        bool cara = false;
        bool operator==(const Vzhled &) const = default;
    };

    Schopnosti s_;
    std::array<std::array<Bunka, Konzole::sirka>, Konzole::vyska> ukazano_{};
    bool platne_ = false;
    Vzhled stav_;                    // what the terminal has set
    int tx_ = 0, ty_ = 0;            // terminal cursor; 0 when unknown
    int viditelny_ = -1, tvar_ = -1; // cursor shown (0/1) and its shape; -1 unknown
    long tony_ = 0, zvonky_ = 0;

    Vzhled vzhled(const Konzole &k, const Bunka &b) const;
    void nastav(std::string &ven, const Vzhled &v);
    void vymaz(std::string &ven);
    void presun(std::string &ven, const Konzole &k, int x, int y);
    std::string skok(const Konzole &k, int z_x, int z_y, int x, int y) const;
    int beh(std::string &ven, const Konzole &k, int x, int y);
    bool mazatelna(const Konzole &k, const Bunka &b, const Vzhled &v) const;
};
