// The reference for the renderer's byte counts: ncurses drawing the same frames of the
// console model. Apart from the game's code, as curses' names would clash with the
// console's (getch, window, ...).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One frame of the console model as the reference draws it.
struct Obraz {
    unsigned char znak[25][80];
    std::int16_t atribut[25][80]; // background * 16 + text, -1 for the terminal's own colours
    int fx = 0, fy = 0;           // the focus, screen positions; 0 for none
    int kx = 1, ky = 1, kurzor = 0;
    bool cely = false; // drawn afresh, as after Ctrl-L
};

// The bytes ncurses writes for each frame in turn on terminal `term`, each cell's character
// being `znaky` of its byte (UTF-8); empty when ncurses cannot show the colours there.
std::vector<std::size_t> bajty_ncurses(const char *term, const std::array<std::string, 256> &znaky,
                                       const std::vector<Obraz> &obrazy);
