// What the terminal in use understands: its terminfo description and the locale's
// character set. The one place that asks the system about the terminal.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vykreslovac.h"

struct PopisTerminalu {
    Schopnosti vykreslovani;
    std::string vstup;  // takes the screen: the alternate screen where there is one
    std::string obnova; // gives it back: colours, cursor, the main screen (or a clear)
    bool utf8 = true;   // keys come as UTF-8; otherwise one byte each, by `znaky_vstupu`
    // Code page 852 code of each typed byte 128..255 in a single-byte set, -1 for none.
    std::array<int, 128> znaky_vstupu{};
    // In a multi-byte set (GB18030), the typed characters' bytes to a code page 852 code
    // as `DekoderKlaves::vicebajtova_sada` takes them; empty otherwise.
    std::function<int(std::string_view)> prevod_vstupu;
};

// Terminal `term` (a terminfo name, null when unset) with character set `sada` (a name as
// nl_langinfo(CODESET) gives it), in colour unless `bez_barev`; the colours as exact RGB
// where `prime_barvy` says the terminal takes direct colour (COLORTERM) or its entry does
// (RGB, Tc). Empty when the game cannot run there; `chyba` then says why, as a line of
// Czech in UTF-8.
std::optional<PopisTerminalu> popis_terminalu(const char *term, std::string_view sada,
                                              std::string &chyba, bool bez_barev = false,
                                              bool prime_barvy = false);

// The bytes that show each code page 852 byte in character set `sada`: its own byte where
// the set has the character, else a letter without its accent or an ASCII frame piece.
std::array<std::string, 256> znaky_sady(std::string_view sada);

// The character set of the locale the environment asks for (LC_ALL, LC_CTYPE, LANG). The
// program's own locale stays "C", so that nothing else in it changes with the environment.
std::string sada_prostredi();

// A UTF-8 text in the environment's character set, for lines written to stdout or stderr:
// each character as the set has it, else without its accent, else '?'.
std::string text_prostredi(std::string_view utf8);

// This process's terminal: TERM, the environment's locale, NO_COLOR and COLORTERM.
std::optional<PopisTerminalu> popis_tohoto_terminalu(std::string &chyba);

// Whether the game can run on this terminal; if not, says why on stderr.
bool terminal_vyhovuje();
