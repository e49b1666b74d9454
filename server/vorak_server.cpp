// vorak-server, the world hall of fame. Until the engine replays records it knows the rules of
// no version, and refuses every record as one of a version it does not have.
#include "server.h"

int main(int argc, char **argv) {
    const server::BezVerzi overovatel;
    return server::hlavni(argc, argv, overovatel);
}
