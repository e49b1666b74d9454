// The game's colour pairs by name, and the toolkit's coloured writers taking a pair.
#pragma once

#include "MY.h"

// A colour pair, background first as every writer of the toolkit takes it.
struct Barvy {
    int pozadi, text;
};

namespace barvy {
inline constexpr Barvy okno{barva::zelena, barva::cervena};   // text and hotkeys of the main window
inline constexpr Barvy vyber{barva::azurova, barva::cervena}; // the highlight bar
inline constexpr Barvy hlaska{barva::zelena, barva::bila};    // the message line
inline constexpr Barvy podklad{barva::zelena, barva::cerna};  // labels of menu rows
} // namespace barvy

inline void init(Barvy b) {
    init(b.pozadi, b.text);
}
inline void barva_textxy(int x, int y, const char *text, Barvy b) {
    barva_textxy(x, y, text, b.pozadi, b.text);
}
inline void barva_centr_text(int delka_okna, int y, const char *text, Barvy b) {
    barva_centr_text(delka_okna, y, text, b.pozadi, b.text);
}
inline void hlaska(const char *text, Barvy b) {
    hlaska(text, b.pozadi, b.text);
}
inline void radka(int x, int y, const char *text, int x_pismeno, const char *pismeno, Barvy b) {
    radka(x, y, text, x_pismeno, pismeno, b.pozadi, b.text);
}
inline void barva_radka(int x, int y, const char *text, int x_pismeno, const char *pismeno,
                        Barvy b) {
    barva_radka(x, y, text, x_pismeno, pismeno, b.pozadi, b.text);
}
inline void centr_radka(int delka_okna, int y, const char *text, int x_pismeno, const char *pismeno,
                        Barvy b) {
    centr_radka(delka_okna, y, text, x_pismeno, pismeno, b.pozadi, b.text);
}
inline void barva_centr_radka(int delka_okna, int y, const char *text, int x_pismeno,
                              const char *pismeno, Barvy b) {
    barva_centr_radka(delka_okna, y, text, x_pismeno, pismeno, b.pozadi, b.text);
}
