#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "cp852.h"

namespace {

// What the terminal shows for each code page 852 byte, as UTF-8. Control bytes show the
// glyphs a DOS screen has for them; 0 is a blank.
const std::array<std::string, 256> &znaky() {
    static const std::array<std::string, 256> tabulka = [] {
        static constexpr char32_t ridici[32] = {
            U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
            U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
            U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
            U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) {
            char32_t c = b < 32     ? ridici[b]
                         : b == 127 ? U'\u2302'
                                    : cp852::na_unicode(static_cast<unsigned char>(b));
            cp852::pridej_utf8(t[b], c);
        }
        return t;
    }();
    return tabulka;
}

// DOS colour numbers in the order of the ANSI ones.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void pridej_kod(std::string &p, int barva, int zaklad) {
    if (!p.empty())
        p += ';';
    int kod = barva < 0   ? zaklad + 9
              : barva < 8 ? zaklad + ansi[barva]
                          : zaklad + 60 + ansi[barva - 8];
    p += std::to_string(kod);
}

void popredi_a_pozadi(std::int16_t atribut, int &popredi, int &pozadi) {
    popredi = atribut < 0 ? -1 : atribut & 0x0F;
    pozadi = atribut < 0 ? -1 : (atribut >> 4) & 0x0F;
}

const char vymaz[] = "\x1b[39;49m\x1b[H\x1b[2J";

// --- State the signal handlers use: set up before they are installed, then only read. ---
const char vstup_sekvence[] = "\x1b[?1049h";
const char obnova_sekvence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";
termios puvodni_rezim{}, surovy_rezim{};
int trubka[2] = {-1, -1}; // wakes the wait loop when a signal arrives
volatile sig_atomic_t zmena_velikosti = 0, pokracovani = 0;

constexpr int ukoncujici[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int pady[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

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
    zapis_vse(STDOUT_FILENO, obnova_sekvence, sizeof obnova_sekvence - 1);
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

void pri_ukonceni(int sig) {
    obnov_terminal();
    _exit(128 + sig);
}

void pri_padu(int sig) {
    obnov_terminal();
    signal(sig, SIG_DFL);
    raise(sig); // delivered with the default action once this handler returns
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
    zapis_vse(STDOUT_FILENO, vstup_sekvence, sizeof vstup_sekvence - 1);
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

std::int64_t ted_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

// --- Renderer ---

void Vykreslovac::barvy(std::string &ven, std::int16_t atribut) {
    int popredi, pozadi;
    popredi_a_pozadi(atribut, popredi, pozadi);
    std::string p;
    if (popredi != popredi_)
        pridej_kod(p, popredi, 30);
    if (pozadi != pozadi_)
        pridej_kod(p, pozadi, 40);
    if (!p.empty())
        ven += "\x1b[" + p + "m";
    popredi_ = popredi, pozadi_ = pozadi;
}

// Moves the terminal cursor to (x, y) by the shortest means it knows, rewriting a few
// unchanged cells when that is shorter than a cursor move.
void Vykreslovac::presun(std::string &ven, const Konzole &k, int x, int y) {
    if (tx_ == x && ty_ == y)
        return;
    if (ty_ == y && x == 1) {
        ven += '\r';
    } else if (ty_ == y && tx_ > 0 && x > tx_) {
        int n = x - tx_;
        std::string skok = n == 1 ? "\x1b[C" : "\x1b[" + std::to_string(n) + "C";
        std::string mezi;
        for (int c = tx_; c < x && mezi.size() <= skok.size(); ++c) {
            const Bunka &b = k.bunky[y - 1][c - 1];
            int popredi, pozadi;
            popredi_a_pozadi(b.atribut, popredi, pozadi);
            if (popredi != popredi_ || pozadi != pozadi_) {
                mezi.assign(skok.size() + 1, ' ');
                break;
            }
            mezi += znaky()[b.znak];
        }
        ven += mezi.size() <= skok.size() ? mezi : skok;
    } else if (ty_ > 0 && y == ty_ + 1 && x == 1) {
        ven += "\r\n";
    } else if (x == 1 && y == 1) {
        ven += "\x1b[H";
    } else if (x == 1) {
        ven += "\x1b[" + std::to_string(y) + "H";
    } else {
        ven += "\x1b[" + std::to_string(y) + ';' + std::to_string(x) + 'H';
    }
    tx_ = x, ty_ = y;
}

std::string Vykreslovac::snimek(const Konzole &k) {
    std::string ven;
    if (!platne_) {
        ven += vymaz;
        for (auto &r : ukazano_)
            r.fill(Bunka{});
        popredi_ = pozadi_ = -1;
        tx_ = ty_ = 1;
        platne_ = true;
    }
    for (int y = 1; y <= Konzole::vyska; ++y)
        for (int x = 1; x <= Konzole::sirka; ++x) {
            const Bunka &b = k.bunky[y - 1][x - 1];
            if (b == ukazano_[y - 1][x - 1])
                continue;
            presun(ven, k, x, y);
            barvy(ven, b.atribut);
            ven += znaky()[b.znak];
            ukazano_[y - 1][x - 1] = b;
            tx_ = x + 1; // past the last column: only a carriage return or an absolute move
        }
    // A burst of sounds in one frame rings a few times, not a hundred.
    long zvuky = (k.tony - tony_) + (k.zvonky - zvonky_);
    for (long i = 0; i < zvuky && i < 3; ++i)
        ven += '\a';
    tony_ = k.tony, zvonky_ = k.zvonky;

    int viditelny = k.kurzor != 0;
    if (viditelny != viditelny_)
        ven += viditelny ? "\x1b[?25h" : "\x1b[?25l";
    viditelny_ = viditelny;
    if (viditelny) {
        if (k.kurzor != tvar_)
            ven += k.kurzor == 1 ? "\x1b[2 q" : "\x1b[4 q";
        tvar_ = k.kurzor;
        presun(ven, k, k.kx, k.ky);
    }
    return ven;
}

std::string Vykreslovac::upozorneni_male_okno() {
    platne_ = false;
    popredi_ = pozadi_ = -1;
    tx_ = ty_ = 0;
    return std::string(vymaz) + "Okno terminálu je příliš malé.\r\n"
                                "Vorak potřebuje alespoň 80 × 25 znaků.";
}

// --- Terminal ---

// Ctrl-C and Ctrl-Z stay signals (ISIG on); Ctrl-\ is switched off so that it cannot dump
// core past the restore.
Terminal::Terminal(Konzole &model) : model_(model) {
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

    for (int s : ukoncujici)
        nastav_obsluhu(s, pri_ukonceni);
    for (int s : pady)
        nastav_obsluhu(s, pri_padu);
    nastav_obsluhu(SIGTSTP, pri_zastaveni);
    nastav_obsluhu(SIGCONT, pri_pokracovani);
    nastav_obsluhu(SIGWINCH, pri_zmene_velikosti);

    tcsetattr(STDIN_FILENO, TCSADRAIN, &surovy_rezim);
    zapis_vse(STDOUT_FILENO, vstup_sekvence, sizeof vstup_sekvence - 1);
    vykreslovac_.znej_od(model_.tony, model_.zvonky);
    zjisti_velikost();
}

Terminal::~Terminal() {
    for (int s : ukoncujici)
        signal(s, SIG_DFL);
    for (int s : pady)
        signal(s, SIG_DFL);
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
        dekoder_.bajty(std::string_view(buf, static_cast<std::size_t>(n)), ted_ms());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        pri_ukonceni(SIGHUP); // the terminal is gone: reading again would spin
    }
}

void Terminal::cekej(int ms) {
    pollfd f[2] = {{STDIN_FILENO, POLLIN, 0}, {trubka[0], POLLIN, 0}};
    int r = poll(f, trubka[0] >= 0 ? 2 : 1, ms);
    if (r > 0 && (f[0].revents & (POLLIN | POLLHUP | POLLERR)))
        precti_vstup();
    obsluz_signaly();
    dekoder_.cas(ted_ms());
}

void Terminal::vykresli() {
    obsluz_signaly();
    if (dekoder_.prekreslit) {
        dekoder_.prekreslit = false;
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
    if (dekoder_.klavesy.empty())
        cekej(0);
    return !dekoder_.klavesy.empty();
}

int Terminal::getch() {
    for (;;) {
        if (!dekoder_.klavesy.empty()) {
            int k = dekoder_.klavesy.front();
            dekoder_.klavesy.pop_front();
            return k;
        }
        vykresli();
        std::int64_t t = dekoder_.termin();
        cekej(t < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, t - ted_ms())));
    }
}

// Sleeps to the next second of the wall clock, so that the clock drawn after it shows the
// new second; a second that passed since the clock was last read ends the sleep at once.
void Terminal::spi() {
    vykresli();
    timespec r{};
    clock_gettime(CLOCK_REALTIME, &r);
    std::int64_t zbyva = (1000000000 - r.tv_nsec + 999999) / 1000000 + 1;
    if (r.tv_sec != ukazana_sekunda_) {
        ukazana_sekunda_ = r.tv_sec;
        zbyva = 0;
    }
    std::int64_t konec = ted_ms() + zbyva;
    for (;;) {
        std::int64_t ms = konec - ted_ms();
        std::int64_t t = dekoder_.termin();
        if (t >= 0)
            ms = std::min(ms, t - ted_ms());
        cekej(static_cast<int>(std::max<std::int64_t>(0, ms)));
        if (!dekoder_.klavesy.empty() || ted_ms() >= konec)
            return;
        vykresli(); // a redraw asked for while sleeping
    }
}

CasDne Terminal::cas_dne() {
    timespec r{};
    clock_gettime(CLOCK_REALTIME, &r);
    ukazana_sekunda_ = r.tv_sec;
    std::tm m{};
    localtime_r(&r.tv_sec, &m);
    return {m.tm_hour, m.tm_min, m.tm_sec};
}
