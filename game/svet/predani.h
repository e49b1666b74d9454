// How the hall-of-fame helper hands its two open files to the game: one message on a Unix
// socket, a byte that says what it opened and, when it opened both, the two descriptors.
#pragma once

namespace predani {

// The helper's descriptor of the socket to the game.
inline constexpr int kanal = 3;

enum Co : char { oba = 'o', bez_tabulky = 't', bez_zamku = 'z', chyba = '?' };

struct Vysledek {
    Co co = chyba;
    int tabulka = -1, zamek = -1;
};

// The game's side: waits for the helper's message (the helper's end must be closed here).
Vysledek prijmi(int socket);
// The helper's side: opens tabulka.dat and its lock file in `adresar`, gives up the group the
// program runs with at once, and sends what it has. The exit code of the helper.
int predej(const char *adresar, int socket);

} // namespace predani
