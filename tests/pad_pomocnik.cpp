// The hall-of-fame helper for the tests, with the crash tests' seam (tests/pad.cpp): its
// folder is the directory it is started in, so that every test has a shared table of its own.
#include "predani.h"

int hlavni_program(int, char **) {
    return predani::obsluz(".", predani::kanal);
}
