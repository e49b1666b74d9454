// vorak-tabulka: the set-group-id helper of the shared hall of fame. It opens the table and
// its lock file in the game's folder under /var/games, gives up its group at once, and then
// carries out the one request of the game that started it: it enters a game into the table
// or gives the table to be shown. The game never holds the files. It reads no argument and no
// environment.
#include "predani.h"

#ifndef VORAK_SIN_SLAVY
#define VORAK_SIN_SLAVY "/var/games/vorak"
#endif

int main() {
    return predani::obsluz(VORAK_SIN_SLAVY, predani::kanal);
}
