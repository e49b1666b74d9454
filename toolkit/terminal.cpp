#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

#include "schopnosti.h"

namespace {

// --- State the signal handlers use: set up before they are installed, then only read. ---
char vstup_sekvence[256], obnova_sekvence[512];
std::size_t vstup_delka = 0, obnova_delka = 0;
termios puvodni_rezim{}, surovy_rezim{};
int trubka[2] = {-1, -1}; // wakes the wait loop when a signal arrives
volatile sig_atomic_t zmena_velikosti = 0, pokracovani = 0;

// Every signal whose default action ends the process, but SIGKILL; the real-time ones too.
constexpr int smrtelne[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
struct sigaction predtim[NSIG]; // what each signal did before this terminal took it
bool prevzato[NSIG] = {};

void zapis_vse(int fd, const char *s, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        s += w, n -= static_cast<std::size_t>(w);
    }
}

void obnov_terminal() {
    zapis_vse(STDOUT_FILENO, obnova_sekvence, obnova_delka);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &puvodni_rezim);
}

void vzbud() {
    if (trubka[1] >= 0) {
        char c = 0;
        [[maybe_unused]] ssize_t w = write(trubka[1], &c, 1);
    }
}

void nastav_obsluhu(int sig, void (*obsluha)(int)) {
    struct sigaction sa {};
    sa.sa_handler = obsluha;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// Gives the terminal back, then ends the process as the signal itself would (a core dump
// where it dumps one). Signals held off for a while (sigprocmask) arrive here once let through.
void pri_smrtelnem(int sig, siginfo_t *info, void *) {
    // A Ctrl-\ that the terminal driver turned into SIGQUIT (SI_KERNEL) can only come while
    // the Ctrl-Z handler has the original modes back for a moment, as in a terminal without
    // job control: it is a key, and no key ends the game. A SIGQUIT sent by kill() does.
    if (sig == SIGQUIT && info != nullptr && info->si_code == SI_KERNEL)
        return;
    obnov_terminal();
    signal(sig, SIG_DFL);
    raise(sig);
    sigset_t m;
    sigemptyset(&m);
    sigaddset(&m, sig);
    sigprocmask(SIG_UNBLOCK, &m, nullptr); // the raised signal is delivered here
    _exit(128 + sig);
}

// Takes every ending signal that is not ignored (an ignored one, as under nohup, stays so).
void prevezmi_smrtelne() {
    std::vector<int> signaly(std::begin(smrtelne), std::end(smrtelne));
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        signaly.push_back(s);
    struct sigaction sa {};
    sa.sa_sigaction = pri_smrtelnem;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (int s : signaly)
        sigaddset(&sa.sa_mask, s); // one restore at a time
    sigaddset(&sa.sa_mask, SIGTSTP);
    // A game stopped by Ctrl-Z and then killed from the shell (kill %1) gives the modes back
    // from the background: held off, SIGTTOU cannot stop it again on the way out.
    sigaddset(&sa.sa_mask, SIGTTOU);
    for (int s : signaly) {
        if (sigaction(s, nullptr, &predtim[s]) != 0 || predtim[s].sa_handler == SIG_IGN)
            continue;
        prevzato[s] = sigaction(s, &sa, nullptr) == 0;
    }
}

void vrat_smrtelne() {
    for (int s = 1; s < NSIG; ++s)
        if (prevzato[s])
            sigaction(s, &predtim[s], nullptr), prevzato[s] = false;
}

void pri_pokracovani(int) {
    int e = errno;
    pokracovani = 1;
    vzbud();
    errno = e;
}

// Ctrl-Z: give the terminal back, stop, and on resuming take it again; the wait loop
// then redraws the whole picture.
void pri_zastaveni(int) {
    int e = errno;
    obnov_terminal();
    signal(SIGTSTP, SIG_DFL);
    sigset_t m;
    sigemptyset(&m);
    sigaddset(&m, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &m, nullptr);
    raise(SIGTSTP);
    nastav_obsluhu(SIGTSTP, pri_zastaveni);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &surovy_rezim);
    zapis_vse(STDOUT_FILENO, vstup_sekvence, vstup_delka);
    pokracovani = 1;
    vzbud();
    errno = e;
}

void pri_zmene_velikosti(int) {
    int e = errno;
    zmena_velikosti = 1;
    vzbud();
    errno = e;
}

void uloz(char *kam, std::size_t misto, std::size_t &delka, const std::string &co) {
    delka = std::min(co.size(), misto);
    std::memcpy(kam, co.data(), delka);
}

// What main checked already; a terminal it did not check gets an xterm's sequences.
PopisTerminalu popis_nebo_xterm() {
    std::string chyba;
    if (auto p = popis_tohoto_terminalu(chyba))
        return *p;
    PopisTerminalu p;
    p.vstup = "\x1b[?1049h";
    p.obnova = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";
    return p;
}

} // namespace

// --- Terminal ---

// Ctrl-C and Ctrl-Z stay signals (ISIG on); Ctrl-\ is switched off, a key like any other.
Terminal::Terminal(Konzole &model)
    : model_(model), popis_(popis_nebo_xterm()), vykreslovac_(popis_.vykreslovani) {
    if (popis_.prevod_vstupu)
        klavesy_.dekoder.vicebajtova_sada(popis_.prevod_vstupu);
    else if (!popis_.utf8)
        klavesy_.dekoder.jednobajtova_sada(popis_.znaky_vstupu);
    uloz(vstup_sekvence, sizeof vstup_sekvence, vstup_delka, popis_.vstup);
    uloz(obnova_sekvence, sizeof obnova_sekvence, obnova_delka, popis_.obnova);
    tcgetattr(STDIN_FILENO, &puvodni_rezim);
    surovy_rezim = puvodni_rezim;
    surovy_rezim.c_iflag &=
        ~tcflag_t(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | PARMRK);
    surovy_rezim.c_oflag &= ~tcflag_t(OPOST);
    surovy_rezim.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
    surovy_rezim.c_cflag |= CS8;
    surovy_rezim.c_cc[VMIN] = 1;
    surovy_rezim.c_cc[VTIME] = 0;
    surovy_rezim.c_cc[VQUIT] = _POSIX_VDISABLE;
    if (pipe(trubka) == 0)
        for (int fd : trubka)
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK), fcntl(fd, F_SETFD, FD_CLOEXEC);

    prevezmi_smrtelne();
    nastav_obsluhu(SIGTSTP, pri_zastaveni);
    nastav_obsluhu(SIGCONT, pri_pokracovani);
    nastav_obsluhu(SIGWINCH, pri_zmene_velikosti);

    tcsetattr(STDIN_FILENO, TCSADRAIN, &surovy_rezim);
    zapis_vse(STDOUT_FILENO, vstup_sekvence, vstup_delka);
    vykreslovac_.znej_od(model_.tony, model_.zvonky);
    zjisti_velikost();
}

Terminal::~Terminal() {
    vrat_smrtelne();
    for (int s : {SIGTSTP, SIGCONT, SIGWINCH})
        signal(s, SIG_DFL);
    obnov_terminal();
    for (int &fd : trubka)
        if (fd >= 0)
            close(fd), fd = -1;
}

void Terminal::zjisti_velikost() {
    winsize w{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0)
        male_ = w.ws_col < Konzole::sirka || w.ws_row < Konzole::vyska;
    else
        male_ = false;
}

void Terminal::obsluz_signaly() {
    char odpad[64];
    while (trubka[0] >= 0 && read(trubka[0], odpad, sizeof odpad) > 0) {
    }
    if (zmena_velikosti) {
        zmena_velikosti = 0;
        zjisti_velikost();
        vykreslovac_.zneplatni();
        upozorneni_ukazano_ = false;
    }
    if (pokracovani) {
        pokracovani = 0;
        zjisti_velikost();
        vykreslovac_.zneplatni();
        upozorneni_ukazano_ = false;
    }
}

void Terminal::precti_vstup() {
    char buf[256];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
        klavesy_.dekoder.bajty(std::string_view(buf, static_cast<std::size_t>(n)), ted_ms());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        pri_smrtelnem(SIGHUP, nullptr, nullptr); // the terminal is gone: reading again would spin
    }
}

// Keys read while the too-small notice is shown are dropped: the player cannot see what
// they would act on. A resize that came with them counts first.
void Terminal::cekej(int ms) {
    pollfd f[2] = {{STDIN_FILENO, POLLIN, 0}, {trubka[0], POLLIN, 0}};
    int r = poll(f, trubka[0] >= 0 ? 2 : 1, ms);
    obsluz_signaly();
    if (r > 0 && (f[0].revents & (POLLIN | POLLHUP | POLLERR)))
        precti_vstup();
    klavesy_.dekoder.cas(ted_ms());
    if (male_)
        klavesy_.zahod();
}

void Terminal::vykresli() {
    obsluz_signaly();
    if (klavesy_.dekoder.prekreslit) {
        klavesy_.dekoder.prekreslit = false;
        vykreslovac_.zneplatni();
        upozorneni_ukazano_ = false;
    }
    std::string ven;
    if (male_) {
        if (!upozorneni_ukazano_)
            ven = vykreslovac_.upozorneni_male_okno();
        upozorneni_ukazano_ = true;
        vykreslovac_.znej_od(model_.tony, model_.zvonky);
    } else {
        ven = vykreslovac_.snimek(model_);
    }
    if (!ven.empty())
        zapis_vse(STDOUT_FILENO, ven.data(), ven.size());
}

bool Terminal::kbhit() {
    return klavesy_.je_klavesa([this](int ms) { cekej(ms); });
}

int Terminal::getch() {
    return klavesy_.vezmi([this] { vykresli(); }, [this](int ms) { cekej(ms); });
}

// Sleeps to the next second of the wall clock, so that the clock drawn after it shows the
// new second; a second that passed since the clock was last read ends the sleep at once.
void Terminal::spi() {
    vykresli();
    std::int64_t zbyva = hodiny_.do_dalsi_sekundy();
    std::int64_t konec = ted_ms() + zbyva;
    for (;;) {
        std::int64_t ms = konec - ted_ms();
        std::int64_t t = klavesy_.dekoder.termin();
        if (t >= 0)
            ms = std::min(ms, t - ted_ms());
        cekej(static_cast<int>(std::max<std::int64_t>(0, ms)));
        if (!klavesy_.prazdna() || ted_ms() >= konec)
            return;
        vykresli(); // a redraw asked for while sleeping
    }
}

CasDne Terminal::cas_dne() {
    return hodiny_.cas_dne();
}
