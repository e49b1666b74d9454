// Holding the signals that end the game while its files change.
#include "soubory.h"


namespace {
// What ends the game, and Ctrl-Z; faults (SIGSEGV and the like) are never held.
constexpr int drzene[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGTSTP,   SIGUSR1,
                          SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF};
} // namespace

DrzeniSignalu::DrzeniSignalu() {
    sigset_t m;
    sigemptyset(&m);
    for (int s : drzene)
        sigaddset(&m, s);
    sigprocmask(SIG_BLOCK, &m, &puvodni_);
}

DrzeniSignalu::~DrzeniSignalu() {
    sigprocmask(SIG_SETMASK, &puvodni_, nullptr);
}
