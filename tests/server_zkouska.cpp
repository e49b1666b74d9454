// vorak-server with the tests' verifier (tests/overovatel_zkouska.h), for the tests and the
// benchmark only.
#include "overovatel_zkouska.h"
#include "server.h"

int main(int argc, char **argv) {
    const OverovatelZkouska overovatel;
    return server::hlavni(argc, argv, overovatel);
}
