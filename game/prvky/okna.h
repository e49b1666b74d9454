// The fixed parts of the screen that every screen shares: the main window, the status panel
// on the right and the message line.
#pragma once

#include "mesta.h"
#include "relace.h"

// The width the main window's titles and menu rows are centred in (its 45 columns and one).
inline constexpr int sirka_okna = 46;

// Selects the main window, screen columns 3..47, rows 7..22.
void init_hlavni_okno(Relace &r);
// Where the field of a prompt written at column 1 of main-window row `radek` begins on the
// screen: just after its "[", as the text wraps at the window's 45 columns. A translated
// prompt thus keeps its field inside its brackets.
struct MistoPole {
    int x, y;
};
MistoPole misto_pole(const char *vyzva, int radek);
// Selects the main window one row taller (rows 7..23), where the Ano/Ne choice stands.
void init_okno_souhlasu(Relace &r);
// Selects the status panel, screen columns 51..78, rows 7..22.
void init_okno_panelu(Relace &r);
// Clears the status panel and writes its labels.
void aktualni_stav(Relace &r);
// The status panel's values after a change: the one call the screens make. It only draws.
void tisk_aktualni_stav(Relace &r);
// The values: plain output into the panel, rows 15 and 16 with their labels, without
// clearing it first; the date as the voyage count gives it.
void kresli_hodnoty(Relace &r);
// A message on the message line, white on green, until a key; then the line is erased. The
// key stays unread for whatever comes next.
void oznam(Relace &r, const char *zprava);
