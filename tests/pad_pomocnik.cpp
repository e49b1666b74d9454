// The hall-of-fame helper for the tests, with the crash tests' seam (tests/pad.cpp): its
// folder is the directory it is started in, so that every test has a shared table of its own.
// Built twice: vorak_tabulka_prehravajici replays each entry's record as the installed helper
// does (on the source tree's town list); vorak_tabulka_zkouska, for the tests of the files,
// the lock and the messages, takes an entry's name and worth as the request gives them, with
// any record.
#include "predani.h"

#ifdef VORAK_PREHRAVAT
#include "overeni_zapisu.h"
#endif

int hlavni_program(int, char **) {
    return predani::obsluz(".", predani::kanal, [](const predani::Zadost &z) {
#ifdef VORAK_PREHRAVAT
        return over_zapis(z.zaznam, VORAK_PREHRAVAT);
#else
        return predani::Prehrano{predani::Vysledek::vstoupil, z.jmeno, z.prachy, z.obtiznost};
#endif
    });
}
