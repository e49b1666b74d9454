#include "soubory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "MY.h"

namespace {

// The test seam: the errno a step is to fail with, or 0.
int krok(Krok k, std::string_view jmeno) {
    return zkouska_kroku ? zkouska_kroku(k, jmeno) : 0;
}

std::string adresar_souboru(const std::string &jmeno) {
    std::size_t lomitko = jmeno.rfind('/');
    return lomitko == std::string::npos ? std::string() : jmeno.substr(0, lomitko + 1);
}

// Makes a rename or removal in the file's directory last. Some file systems cannot sync a
// directory; the change is made all the same, so a failure here is not the write's.
void synchronizuj_adresar(const std::string &jmeno) {
    std::string a = adresar_souboru(jmeno);
    int fd = open(a.empty() ? "." : a.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

mode_t vychozi_mod() {
    mode_t maska = umask(0);
    umask(maska);
    return 0666 & ~maska;
}

// SIGXFSZ ignored while it lives: a write past the file-size limit then fails with EFBIG.
class BezSigxfsz {
  public:
    BezSigxfsz() {
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        sigaction(SIGXFSZ, &ign, &puvodni_);
    }
    ~BezSigxfsz() { sigaction(SIGXFSZ, &puvodni_, nullptr); }

  private:
    struct sigaction puvodni_ {};
};

bool zapis_vse(int fd, const std::string &obsah, std::string_view jmeno) {
    BezSigxfsz bez;
    for (std::size_t hotovo = 0; hotovo < obsah.size();) {
        ssize_t n;
        if (int e = krok(Krok::zapis, jmeno))
            errno = e, n = -1;
        else
            n = write(fd, obsah.data() + hotovo, obsah.size() - hotovo);
        if (n > 0)
            hotovo += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            return false;
    }
    return true;
}

std::int64_t ted_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

Precteno precti_soubor(const char *jmeno, std::string &obsah, std::size_t nejvic) {
    obsah.clear();
    int fd;
    do {
        if (int e = krok(Krok::otevreni, jmeno))
            errno = e, fd = -1;
        else // not blocking: a FIFO without a writer would wait for ever
            fd = open(jmeno, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == ENOENT ? Precteno::chybi : Precteno::neotevren;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Precteno::neotevren;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    char blok[4096];
    while (obsah.size() < nejvic) {
        std::size_t kolik = std::min(sizeof blok, nejvic - obsah.size());
        ssize_t n;
        if (int e = krok(Krok::cteni, jmeno))
            errno = e, n = -1;
        else
            n = read(fd, blok, kolik);
        if (n > 0) {
            obsah.append(blok, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            close(fd);
            obsah.clear();
            return Precteno::necteno;
        }
    }
    return close(fd) == 0 ? Precteno::ok : Precteno::neuzavren;
}

Nahrada::Nahrada(std::string jmeno) : jmeno_(std::move(jmeno)) {}

Nahrada::~Nahrada() {
    if (!docasny_.empty())
        unlink(docasny_.c_str());
}

Zapis Nahrada::priprav(const std::string &obsah) {
    if (!docasny_.empty())
        unlink(docasny_.c_str()), docasny_.clear();
    std::size_t lomitko = jmeno_.rfind('/');
    std::string docasny = adresar_souboru(jmeno_) + "." +
                          jmeno_.substr(lomitko == std::string::npos ? 0 : lomitko + 1) + ".XXXXXX";
    int fd;
    if (int e = krok(Krok::vytvoreni, jmeno_))
        errno = e, fd = -1;
    else
        fd = mkstemp(docasny.data());
    if (fd < 0)
        return Zapis::neotevren;
    docasny_ = docasny;
    // mkstemp makes the file private; give it the old file's bits, or what fopen would.
    struct stat st {};
    mode_t mod =
        lstat(jmeno_.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 0777 : vychozi_mod();
    if (fchmod(fd, mod) != 0) {
        // the file stays readable to its owner, which is all the game needs
    }
    bool ok = zapis_vse(fd, obsah, jmeno_);
    if (ok) {
        if (int e = krok(Krok::fsync, jmeno_))
            errno = e, ok = false;
        else
            ok = fsync(fd) == 0;
    }
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(docasny_.c_str());
        docasny_.clear();
        return Zapis::nezapsan;
    }
    return Zapis::ok;
}

Zapis Nahrada::proved() {
    if (docasny_.empty())
        return Zapis::nezapsan;
    bool ok;
    if (int e = krok(Krok::prejmenovani, jmeno_))
        errno = e, ok = false;
    else
        ok = std::rename(docasny_.c_str(), jmeno_.c_str()) == 0;
    if (!ok) {
        unlink(docasny_.c_str());
        docasny_.clear();
        return Zapis::nezapsan;
    }
    docasny_.clear();
    synchronizuj_adresar(jmeno_);
    return platforma().uloz_soubory() ? Zapis::ok : Zapis::neulozen;
}

Zapis zapis_atomicky(const char *jmeno, const std::string &obsah) {
    Nahrada n(jmeno);
    Zapis z = n.priprav(obsah);
    return z == Zapis::ok ? n.proved() : z;
}

bool vrat_soubor(const char *jmeno, const std::optional<std::string> &stary) {
    if (stary)
        return zapis_atomicky(jmeno, *stary) == Zapis::ok;
    if (unlink(jmeno) != 0 && errno != ENOENT)
        return false;
    synchronizuj_adresar(jmeno);
    return platforma().uloz_soubory();
}

// Each try opens the lock file anew: a holder removes it on release, and one who locked the
// removed file sees that it is no longer the one by that name and tries again.
Zamek::Zamek() {
    const std::int64_t konec = ted_ms() + cekani_na_zamek_ms;
    for (;;) {
        int fd = open(soubor, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EACCES) // left by another user: a lock needs no writing
            fd = open(soubor, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            stav_ = neotevren;
            return;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat a {
            }, b{};
            if (fstat(fd, &a) == 0 && stat(soubor, &b) == 0 && a.st_dev == b.st_dev &&
                a.st_ino == b.st_ino) {
                if (!platforma().zamkni_soubory(
                        static_cast<int>(std::max<std::int64_t>(0, konec - ted_ms())))) {
                    close(fd);
                    stav_ = obsazen;
                    return;
                }
                fd_ = fd;
                stav_ = ziskan;
                return;
            }
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            close(fd);
            stav_ = neotevren; // a file system without locks
            return;
        }
        close(fd);
        if (ted_ms() >= konec) {
            stav_ = obsazen;
            return;
        }
        timespec pauza{0, 20 * 1000 * 1000};
        nanosleep(&pauza, nullptr);
    }
}

void Zamek::uvolni() {
    if (fd_ < 0)
        return;
    unlink(soubor); // before the unlock, so that nobody gets a lock on a file about to go
    close(fd_);
    fd_ = -1;
    // A platform that keeps files beyond the process kept the lock file with the files
    // replaced under it; this takes it out of its store again.
    platforma().uloz_soubory();
    platforma().odemkni_soubory();
}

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
