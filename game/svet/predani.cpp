#include "predani.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "formaty.h"
#include "hodiny.h"
#include "soubory.h"

namespace predani {

namespace {

constexpr std::string_view hlavicka = "vorak-tabulka 2";

// A decimal i32 as the messages write it: an optional '-', digits, no leading zero.
std::optional<i32> cislo(std::string_view t) {
    bool zaporne = !t.empty() && t.front() == '-';
    if (zaporne)
        t.remove_prefix(1);
    if (t.empty() || t.size() > 10 || (t.size() > 1 && t.front() == '0') || (zaporne && t == "0"))
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    v = zaporne ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<i32>(v);
}

// Takes the next line (without its LF) off the front of t; nullopt when no LF is left.
std::optional<std::string_view> radek(std::string_view &t) {
    std::size_t lf = t.find('\n');
    if (lf == std::string_view::npos)
        return std::nullopt;
    std::string_view r = t.substr(0, lf);
    t.remove_prefix(lf + 1);
    return r;
}

// The value of "klic=VALUE" on the next line.
std::optional<std::string_view> pole(std::string_view &t, std::string_view klic) {
    std::optional<std::string_view> r = radek(t);
    if (!r || r->size() < klic.size() + 1 || r->substr(0, klic.size()) != klic ||
        (*r)[klic.size()] != '=')
        return std::nullopt;
    return r->substr(klic.size() + 1);
}

constexpr const char *nazvy[] = {"vstoupil",      "nevstoupil", "precteno", "neotevren",
                                 "necteno",       "poskozen",   "nezapsan", "obsazen",
                                 "chybna_zadost", "neovereny",  "neplatny", "dlouhy",
                                 "jina_verze"};

bool ma_tabulku(Vysledek v) {
    return v == Vysledek::vstoupil || v == Vysledek::nevstoupil || v == Vysledek::precteno;
}

std::int64_t zbyva(std::int64_t konec) {
    std::int64_t z = konec - ted_ms();
    return z < 0 ? 0 : z;
}

// Reads fd to its end, at most `nejvic` bytes, within `ms`; false when it holds more, a read
// fails or the end does not come in time. Whatever fd is (a socket, a pipe, a file, a
// terminal, nothing), it never waits longer.
bool precti_vse(int fd, std::string &s, std::size_t nejvic, int ms,
                const std::function<void()> &pri_cekani = {}) {
    s.clear();
    const std::int64_t zacatek = ted_ms(), konec = zacatek + ms;
    bool ukazano = !pri_cekani;
    char blok[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        std::int64_t cekej = zbyva(konec);
        if (!ukazano)
            cekej =
                std::min<std::int64_t>(cekej, std::max<std::int64_t>(0, zacatek + 250 - ted_ms()));
        int r = poll(&p, 1, static_cast<int>(cekej));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || (r > 0 && (p.revents & POLLNVAL)))
            return false;
        if (r == 0) {
            if (!ukazano && ted_ms() - zacatek >= 250) {
                ukazano = true;
                pri_cekani();
                continue;
            }
            if (zbyva(konec) == 0)
                return false;
            continue;
        }
        ssize_t n = read(fd, blok, std::min(sizeof blok, nejvic + 1 - s.size()));
        if (n == 0)
            return true;
        if (n < 0) {
            // a descriptor that says it is ready and then is not cannot spin past the time
            if ((errno == EINTR || errno == EAGAIN) && zbyva(konec) > 0)
                continue;
            return false;
        }
        s.append(blok, static_cast<std::size_t>(n));
        if (s.size() > nejvic)
            return false;
    }
}

// Writes the whole of s within `ms`.
bool zapis_vse(int fd, std::string_view s, int ms) {
    const std::int64_t konec = ted_ms() + ms;
    while (!s.empty()) {
        pollfd p{fd, POLLOUT, 0};
        int r = poll(&p, 1, static_cast<int>(zbyva(konec)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || (p.revents & (POLLNVAL | POLLERR | POLLHUP)))
            return false;
        ssize_t n = send(fd, s.data(), s.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == ENOTSOCK)
            n = write(fd, s.data(), s.size());
        if (n < 0) {
            if ((errno == EINTR || errno == EAGAIN) && zbyva(konec) > 0)
                continue;
            return false;
        }
        s.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Only an existing regular file, never through a link, never waiting on a FIFO or a device,
// and never made: the package makes both files.
int otevri(const std::string &jmeno, struct stat &st) {
    int fd;
    do
        fd = open(jmeno.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void budik(int) {}

// flock that waits at most `ms`: the wait is in the kernel, broken off by a timer that rings
// every 50 ms until the time is up. False with errno EWOULDBLOCK when the time ran out.
bool zamkni(int fd, int ms) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK || ms <= 0)
        return false;
    struct sigaction sa {};
    struct sigaction puvodni {};
    sa.sa_handler = budik;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, &puvodni); // no SA_RESTART: the signal ends the wait
    const itimerval tik{{0, 50000}, {0, 50000}}, stop{};
    setitimer(ITIMER_REAL, &tik, nullptr);
    const std::int64_t konec = ted_ms() + ms;
    bool ok = false;
    for (;;) {
        if (flock(fd, LOCK_EX) == 0) {
            ok = true;
            break;
        }
        if (errno != EINTR)
            break;
        if (zbyva(konec) == 0) {
            errno = EWOULDBLOCK;
            break;
        }
    }
    int e = errno;
    setitimer(ITIMER_REAL, &stop, nullptr);
    sigaction(SIGALRM, &puvodni, nullptr);
    errno = e;
    return ok;
}

// The request carried out on the two open files. The lock is held only for the work itself.
Odpoved proved(const Zadost &z, const SdilenaTabulka &t) {
    Odpoved o;
    if (!zamkni(t.zamek, z.ukon == Ukon::zapis ? cekani_zapisu_ms : cekani_cteni_ms)) {
        if (errno != EWOULDBLOCK) { // a file system without locks
            o.vysledek = Vysledek::neotevren;
            o.soubor = Zamek::soubor;
        } else if (z.ukon == Ukon::zapis) {
            // A game that would not enter is told so all the same: that writes nothing.
            std::array<Tabulka, 5> tabulka{};
            bool nevstoupi = precti_tabulku_bez_zamku(t, o.tabulka) == Precteno::ok &&
                             cti_tabulku(o.tabulka, tabulka) &&
                             !zarad_do_tabulky(tabulka, z.jmeno, z.prachy, z.obtiznost);
            o.vysledek = nevstoupi ? Vysledek::nevstoupil : Vysledek::obsazen;
        } else {
            o.vysledek = precti_tabulku_bez_zamku(t, o.tabulka) == Precteno::ok ? Vysledek::precteno
                                                                                : Vysledek::necteno;
        }
        if (!ma_tabulku(o.vysledek))
            o.tabulka.clear();
        return o;
    }
    std::array<Tabulka, 5> tabulka{};
    if (!dokonci_tabulku(t))
        o.vysledek = Vysledek::nezapsan;
    else if (precti_tabulku(t, o.tabulka) != Precteno::ok)
        o.vysledek = Vysledek::necteno;
    else if (z.ukon == Ukon::cteni)
        o.vysledek = Vysledek::precteno; // the game reads it as it shows it
    else if (!cti_tabulku(o.tabulka, tabulka))
        o.vysledek = Vysledek::poskozen;
    else if (!zarad_do_tabulky(tabulka, z.jmeno, z.prachy, z.obtiznost))
        o.vysledek = Vysledek::nevstoupil;
    else if (std::string nova = zapis_tabulky(tabulka); zapis_tabulku(t, nova) != Zapis::ok)
        o.vysledek = Vysledek::nezapsan;
    else
        o.vysledek = Vysledek::vstoupil, o.tabulka = std::move(nova);
    flock(t.zamek, LOCK_UN);
    if (!ma_tabulku(o.vysledek))
        o.tabulka.clear();
    return o;
}

} // namespace

std::string zakoduj(const Zadost &z) {
    std::string s(hlavicka);
    s += '\n';
    if (z.ukon == Ukon::cteni) {
        s += "cteni\n";
    } else {
        s += "zapis\njmeno=";
        s += z.jmeno;
        s += "\nprachy=" + std::to_string(z.prachy) + "\nobtiznost=" + std::to_string(z.obtiznost) +
             "\nzaznam=" + std::to_string(z.zaznam.size()) + "\n";
        s += z.zaznam;
    }
    return s + "konec\n";
}

std::optional<Zadost> rozeber_zadost(std::string_view t) {
    if (t.size() > nejvic_zadosti || radek(t) != std::optional(hlavicka))
        return std::nullopt;
    Zadost z;
    std::optional<std::string_view> ukon = radek(t);
    if (ukon == std::optional<std::string_view>("zapis")) {
        z.ukon = Ukon::zapis;
        std::optional<std::string_view> jmeno = pole(t, "jmeno");
        if (!jmeno)
            return std::nullopt;
        if (jmeno->size() > 21 || !tisknutelny(*jmeno))
            return std::nullopt;
        z.jmeno = *jmeno;
        std::optional<std::string_view> prachy = pole(t, "prachy");
        std::optional<i32> p = prachy ? cislo(*prachy) : std::nullopt;
        std::optional<std::string_view> obtiznost = pole(t, "obtiznost");
        if (!p || !obtiznost || obtiznost->size() != 1 || (*obtiznost)[0] < '0' ||
            (*obtiznost)[0] > '3')
            return std::nullopt;
        z.prachy = *p;
        z.obtiznost = (*obtiznost)[0] - '0';
        // The record's bytes as they are: its own reader judges them.
        std::optional<std::string_view> delka = pole(t, "zaznam");
        std::optional<i32> d = delka ? cislo(*delka) : std::nullopt;
        if (!d || *d < 0 || static_cast<std::size_t>(*d) > nejvic_zaznamu ||
            static_cast<std::size_t>(*d) > t.size())
            return std::nullopt;
        z.zaznam = t.substr(0, static_cast<std::size_t>(*d));
        t.remove_prefix(static_cast<std::size_t>(*d));
    } else if (ukon != std::optional<std::string_view>("cteni")) {
        return std::nullopt;
    }
    if (radek(t) != std::optional<std::string_view>("konec") || !t.empty())
        return std::nullopt;
    return z;
}

std::string zakoduj(const Odpoved &o) {
    const std::string &tabulka = ma_tabulku(o.vysledek) ? o.tabulka : std::string();
    return std::string(hlavicka) + " " + nazvy[static_cast<int>(o.vysledek)] + " " + o.soubor +
           " " + std::to_string(tabulka.size()) + "\n" + tabulka;
}

std::optional<Odpoved> rozeber_odpoved(std::string_view t) {
    std::optional<std::string_view> r = radek(t);
    if (!r || r->substr(0, hlavicka.size() + 1) != std::string(hlavicka) + " ")
        return std::nullopt;
    std::string_view zbytek = r->substr(hlavicka.size() + 1);
    std::size_t a = zbytek.find(' '), b = zbytek.find(' ', a + 1);
    if (b == std::string_view::npos)
        return std::nullopt;
    Odpoved o;
    std::string_view nazev = zbytek.substr(0, a), soubor = zbytek.substr(a + 1, b - a - 1);
    std::optional<i32> delka = cislo(zbytek.substr(b + 1));
    bool znamy = false;
    for (int k = 0; k < static_cast<int>(std::size(nazvy)); ++k)
        if (nazev == nazvy[k])
            o.vysledek = static_cast<Vysledek>(k), znamy = true;
    if (!znamy || (soubor != "tabulka.dat" && soubor != Zamek::soubor) || !delka || *delka < 0 ||
        static_cast<std::size_t>(*delka) != t.size() ||
        static_cast<std::size_t>(*delka) > nejvic_tabulky ||
        (*delka > 0 && !ma_tabulku(o.vysledek)))
        return std::nullopt;
    o.soubor = soubor;
    o.tabulka = t;
    return o;
}

int obsluz(const char *adresar, int socket, const Overeni &over) {
    // Without the socket a file opened below could take its number and get the answer.
    if (fcntl(socket, F_GETFD) < 0)
        return 1;
    // Nothing the caller set may change the course: every signal comes as it would, and a
    // write to a closed socket or pipe is an error, not the end.
    sigset_t zadne;
    sigemptyset(&zadne);
    sigprocmask(SIG_SETMASK, &zadne, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // Its answer never waits on a reader that does not read.
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);

    const std::string a(adresar);
    SdilenaTabulka t;
    struct stat st_tabulky {
    }, st_zamku{};
    Odpoved o;
    t.tabulka = otevri(a + "/tabulka.dat", st_tabulky);
    if (t.tabulka >= 0)
        t.zamek = otevri(a + "/" + Zamek::soubor, st_zamku);
    if (t.tabulka < 0) {
        o.vysledek = Vysledek::neotevren;
    } else if (t.zamek < 0 ||
               (st_tabulky.st_dev == st_zamku.st_dev && st_tabulky.st_ino == st_zamku.st_ino)) {
        o.vysledek =
            Vysledek::neotevren; // a lock that is the table itself would be written over it
        o.soubor = Zamek::soubor;
    }
    // The group was needed for these two opens only.
    gid_t g = getgid();
    if (setresgid(g, g, g) != 0 || getegid() != g)
        return 1;

    // A replay that would not end is ended by the kernel: the caller may only lower these.
    rlimit cpu{};
    if (getrlimit(RLIMIT_CPU, &cpu) == 0) {
        const rlim_t nejvic = 10;
        if (cpu.rlim_max == RLIM_INFINITY || cpu.rlim_max > nejvic)
            cpu.rlim_max = nejvic;
        if (cpu.rlim_cur == RLIM_INFINITY || cpu.rlim_cur > cpu.rlim_max)
            cpu.rlim_cur = cpu.rlim_max;
        setrlimit(RLIMIT_CPU, &cpu);
    }

    std::string vstup;
    std::optional<Zadost> z;
    const bool precteno = precti_vse(socket, vstup, nejvic_zadosti, cekani_zpravy_ms);
    if (precteno)
        z = rozeber_zadost(vstup);
    if (!z) {
        o.vysledek = precteno && vstup.rfind("vorak-tabulka 1\n", 0) == 0 ? Vysledek::jina_verze
                                                                           : Vysledek::chybna_zadost;
    } else if (o.vysledek == Vysledek::bez_pomocnika && z->ukon == Ukon::zapis) {
        // The files are open and the group is given up: only now is the record played.
        const Prehrano p = over(*z);
        // An entry keeps a name's first 20 bytes.
        const std::size_t delka = sizeof(Tabulka::jmeno) - 1;
        if (p.vysledek != Vysledek::vstoupil)
            o.vysledek = p.vysledek;
        else if (p.jmeno.substr(0, delka) != z->jmeno.substr(0, delka) ||
                 p.prachy != z->prachy || p.obtiznost != z->obtiznost)
            o.vysledek = Vysledek::neplatny; // not the game its record plays
        else
            o = proved(*z, t);
    } else if (o.vysledek == Vysledek::bez_pomocnika) {
        o = proved(*z, t);
    }
    zapis_vse(socket, zakoduj(o), cekani_zpravy_ms);
    return z ? 0 : 1;
}

Odpoved pozadej(const std::string &pomocnik, const Zadost &z,
                const std::function<void()> &pri_cekani,
                const std::vector<std::string> &prostredi) {
    Odpoved nic;
    int s[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s) != 0)
        return nic;
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_adddup2(&akce, s[1], kanal);
    char *argv[] = {const_cast<char *>(pomocnik.c_str()), nullptr};
    std::vector<char *> envp;
    for (const std::string &p : prostredi)
        envp.push_back(const_cast<char *>(p.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    int r = posix_spawn(&pid, pomocnik.c_str(), &akce, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&akce);
    close(s[1]);
    std::string odpoved;
    // The helper's own waits bound this one; a disk that takes long to sync may take more.
    bool precteno = r == 0 && zapis_vse(s[0], zakoduj(z), cekani_zpravy_ms) &&
                    shutdown(s[0], SHUT_WR) == 0 &&
                    precti_vse(s[0], odpoved, nejvic_tabulky + 128, 60000, pri_cekani);
    close(s[0]);
    if (r == 0) {
        if (!precteno)
            kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    std::optional<Odpoved> o = precteno ? rozeber_odpoved(odpoved) : std::nullopt;
    return o ? *o : nic;
}

} // namespace predani
