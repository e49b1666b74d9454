// The messages about the game's files, written by plain output at the cursor, each beginning
// with a line end; the action goes on with its next step.
#pragma once

#include "mesta.h"
#include "relace.h"
#include "soubory.h"

// The message of a read: a file that cannot be opened (a missing one too, unless told not
// to), read or closed.
void ohlas_cteni(Relace &r, Precteno p, const char *soubor, bool hlasit_chybejici = true);
// The message of a failed write; true when it succeeded.
bool ohlas_zapis(Relace &r, Zapis z, const char *soubor);
// "The file is damaged".
void ohlas_poskozeny(Relace &r, const char *soubor);
// A file that was not what the game writes, moved aside under the name `odlozen`.
void ohlas_odlozeny(Relace &r, const char *soubor, const char *odlozen);
// The lock of the game's files; false, with its message, when it was not had.
bool ohlas_zamek(Relace &r, const Zamek &z);
bool ohlas_zamek(Relace &r, Zamek::Stav s);

// Reads the town list and prepares the menu rows, with the list's messages.
void init_menu(Relace &r);
