// vorak-tabulka: the set-group-id helper of the shared hall of fame. It opens the table and
// its lock file in the game's folder under /var/games, gives up its group at once, and then
// carries out the one request of the game that started it: it enters a game into the table,
// once the replay of the game's record has reached the entry, or gives the table to be shown.
// The game never holds the files. It reads no argument and no environment: the town list the
// records are replayed on is the installed one, at the absolute place the build names.
#include "overeni_zapisu.h"
#include "predani.h"

#ifndef VORAK_SIN_SLAVY
#define VORAK_SIN_SLAVY "/var/games/vorak"
#endif
#ifndef VORAK_MESTA
#define VORAK_MESTA "/usr/share/games/vorak/mesta.dat"
#endif

int main() {
    return predani::obsluz(VORAK_SIN_SLAVY, predani::kanal, [](const predani::Zadost &z) {
        return over_zapis(z.zaznam, VORAK_MESTA);
    });
}
