// The formats of the game's files as pure functions over bytes: the slot lists, a saved game
// and the hall of fame, and the entry of a finished game into the hall of fame. The readers
// take LF or CR LF and never store more than a field holds.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "stav.h"

// Copies a text into a fixed field, cut to what the field holds.
template <std::size_t N> void kopiruj(char (&cil)[N], std::string_view z) {
    std::size_t n = z.size() < N - 1 ? z.size() : N - 1;
    std::memset(cil, 0, N);
    std::memcpy(cil, z.data(), n);
}

// A fixed field's text, up to its terminating 0 or its end.
template <std::size_t N> std::string_view text(const char (&pole)[N]) {
    return {pole, strnlen(pole, N)};
}

// saves.dat / time.dat: five entries, each a line and an empty separator line. A slot the
// content holds no line for keeps its text. False (and nothing changed) when a line holds a
// control byte.
bool cti_seznam(std::string_view obsah, char (*texty)[26]);
std::string zapis_seznamu(const char (*texty)[26]);

// saveN.dat: the player's name on the first line; then the town, pocet_plaveb, rok,
// obtiznost, popularita and the 13 slots of stav; then the ten prices. Every item is followed
// by a blank, and the last line has no line end.
namespace ulozena_hra {
inline constexpr int pocet_plaveb = 0, rok = 1, obtiznost = 2, popularita = 3;
inline constexpr int stav = 4;                         // stav[s] is number stav + s
inline constexpr int ceny = stav + 13;                 // the price of good k is number ceny + k
inline constexpr int pocet_cisel = ceny + pocet_zbozi; // the numbers after the town
} // namespace ulozena_hra
// All or nothing; false (and h untouched) unless every field reads and holds a value a game
// can reach; the town must be Honkong or on h's town list.
bool cti_hru(std::string_view obsah, Hra &h);
std::string zapis_hry(const Hra &h);

// tabulka.dat, best first; an entry or field the content does not hold keeps its value.
// False (and z untouched) when a name holds a control byte.
bool cti_tabulku(std::string_view obsah, std::array<Tabulka, 5> &z);
// Writes z[4] down to z[0]: z is sorted ascending, the file best first.
std::string zapis_tabulky(const std::array<Tabulka, 5> &z);
// Enters a game worth `majetek` into z (ascending, as read) when it beats the fifth entry;
// true when it entered. The name keeps its first 20 characters. Given `puvod`, it is told
// where each entry was before (5 for the new one).
bool zarad_do_tabulky(std::array<Tabulka, 5> &z, std::string_view jmeno, i32 majetek,
                      int obtiznost, std::array<int, 5> *puvod = nullptr);
