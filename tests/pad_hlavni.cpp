// The game's own main under another name, for the program with the crash tests' seam.
#define main hlavni_program
#include "../game/vorak.cpp"
