#include "ukladani.h"

Obrazovka save_game() { return Obrazovka::hlavni_menu; }
Obrazovka load_game() { return Obrazovka::hlavni_menu; }
void zapis_do_tabulky() { hra.ano = 0; }
void cist_tabulka() {}
