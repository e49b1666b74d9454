#include "soubory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <utility>

#include "hodiny.h"
#include "platforma.h"

namespace {

// The test seam: the errno a step is to fail with, or 0.
int krok(Krok k, std::string_view jmeno) {
    return zkouska_kroku ? zkouska_kroku(k, jmeno) : 0;
}

std::string adresar_souboru(const std::string &jmeno) {
    std::size_t lomitko = jmeno.rfind('/');
    return lomitko == std::string::npos ? std::string() : jmeno.substr(0, lomitko + 1);
}

// fsync, taken again when a signal interrupted it.
bool synchronizuj(int fd, std::string_view jmeno) {
    for (;;) {
        int r;
        if (int e = krok(Krok::fsync, jmeno))
            errno = e, r = -1;
        else
            r = fsync(fd);
        if (r == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Makes a rename or removal in the file's directory last. Some file systems cannot sync a
// directory; the change is made all the same, so a failure here is not the write's.
void synchronizuj_adresar(const std::string &jmeno) {
    std::string a = adresar_souboru(jmeno);
    int fd = open(a.empty() ? "." : a.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        synchronizuj(fd, ".");
        close(fd);
    }
}

// What a plain fopen would give a new file; the owner may always read and write it.
mode_t vychozi_mod() {
    mode_t maska = umask(0);
    umask(maska);
    return (0666 & ~maska) | S_IRUSR | S_IWUSR;
}

bool prejmenuj(const std::string &z, const std::string &na) {
    if (int e = krok(Krok::prejmenovani, na))
        return errno = e, false;
    return std::rename(z.c_str(), na.c_str()) == 0;
}

bool odstran(const std::string &jmeno, std::string_view pro) {
    if (int e = krok(Krok::odstraneni, pro))
        return errno = e, false;
    return unlink(jmeno.c_str()) == 0 || errno == ENOENT;
}

bool je_tam(const std::string &jmeno) {
    struct stat st {};
    return lstat(jmeno.c_str(), &st) == 0;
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

// Writes the whole content from the file's start.
bool zapis_vse(int fd, const std::string &obsah, std::string_view jmeno) {
    BezSigxfsz bez;
    for (std::size_t hotovo = 0; hotovo < obsah.size();) {
        ssize_t n;
        if (int e = krok(Krok::zapis, jmeno))
            errno = e, n = -1;
        else
            n = pwrite(fd, obsah.data() + hotovo, obsah.size() - hotovo,
                       static_cast<off_t>(hotovo));
        if (n > 0)
            hotovo += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            return false;
    }
    return true;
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
    // mkstemp makes the file private; give it the old file's bits, or what fopen would, and
    // never fewer than the owner's reading and writing (a slot of mode 000 would not load).
    struct stat st {};
    mode_t mod = lstat(jmeno_.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                     ? (st.st_mode & 0777) | S_IRUSR | S_IWUSR
                     : vychozi_mod();
    if (fchmod(fd, mod) != 0) {
        // the file stays readable to its owner, which is all the game needs
    }
    bool ok = zapis_vse(fd, obsah, jmeno_) && synchronizuj(fd, jmeno_);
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
    if (!prejmenuj(docasny_, jmeno_)) {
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

// --- Several files as one step ---

namespace {

// A kept old file or a temporary one: the file's name behind a dot, a dot and six characters,
// as mkstemp makes them.
bool je_pomocny(std::string_view jmeno, std::string_view soubor) {
    if (jmeno.size() != soubor.size() + 8 || jmeno[0] != '.' ||
        jmeno.substr(1, soubor.size()) != soubor || jmeno[soubor.size() + 1] != '.')
        return false;
    for (char c : jmeno.substr(soubor.size() + 2))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The old file kept under a second name beside it: a hard link, which needs no reading, or
// where the file system has none a copy. Empty when that failed.
std::string uschovej(const std::string &jmeno) {
    std::mt19937 nahoda{std::random_device{}()}; // its own for every call: games save side by side
    static const char znaky[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int pokus = 0; pokus < 100; ++pokus) {
        std::string kopie = "." + jmeno + ".";
        for (int k = 0; k < 6; ++k)
            kopie += znaky[nahoda() % (sizeof znaky - 1)];
        int r;
        if (int e = krok(Krok::odkaz, jmeno))
            errno = e, r = -1;
        else
            r = link(jmeno.c_str(), kopie.c_str());
        if (r == 0)
            return kopie;
        if (errno == EEXIST)
            continue;
        if (errno == ENOENT || errno == EINTR)
            return {};
        break;
    }
    std::string obsah;
    if (!precteno_cele(precti_soubor(jmeno.c_str(), obsah, 1u << 20)))
        return {};
    Nahrada n(jmeno);
    if (n.priprav(obsah) != Zapis::ok)
        return {};
    std::string kopie = n.docasny();
    n.opust();
    return kopie;
}

struct Zaznam {
    std::string cil, novy, stary; // stary empty: there was no file
};

std::string text_zurnalu(bool zpet, const std::vector<Zaznam> &z) {
    std::string t = std::string("vorak-zurnal 1\n") + (zpet ? "zpet\n" : "vpred\n");
    for (const Zaznam &r : z)
        t += r.cil + '\t' + r.novy + '\t' + (r.stary.empty() ? "-" : r.stary) + '\n';
    return t + "konec\n";
}

// The journal takes its place by a rename of its own, so that it is there whole or not at all.
// The names it points at reach the disk first: a file system may keep the directory's changes
// in any order until the directory is synced, and a journal whose files never got their names
// would be carried out with some of them missing.
bool zapis_zurnal(const std::string &text) {
    Nahrada n(zurnal);
    if (n.priprav(text) != Zapis::ok)
        return false;
    synchronizuj_adresar(zurnal);
    if (!prejmenuj(n.docasny(), zurnal))
        return false;
    n.opust();
    synchronizuj_adresar(zurnal);
    return true;
}

// A journal read back: only lines that name the game's own files and their helpers are taken.
bool cti_zurnal(std::string_view t, std::initializer_list<const char *> jmena, bool &zpet,
                std::vector<Zaznam> &z) {
    auto radek = [&t]() {
        std::size_t lf = t.find('\n');
        if (lf == std::string_view::npos)
            return std::optional<std::string_view>();
        std::string_view r = t.substr(0, lf);
        t.remove_prefix(lf + 1);
        return std::optional(r);
    };
    if (radek() != std::optional<std::string_view>("vorak-zurnal 1"))
        return false;
    auto smer = radek();
    if (!smer || (*smer != "zpet" && *smer != "vpred"))
        return false;
    zpet = *smer == "zpet";
    for (;;) {
        auto r = radek();
        if (!r)
            return false;
        if (*r == "konec")
            return t.empty();
        std::size_t a = r->find('\t'), b = r->find('\t', a + 1);
        if (b == std::string_view::npos)
            return false;
        Zaznam x{std::string(r->substr(0, a)), std::string(r->substr(a + 1, b - a - 1)),
                 std::string(r->substr(b + 1))};
        if (x.stary == "-")
            x.stary.clear();
        bool znamy = std::any_of(jmena.begin(), jmena.end(),
                                 [&x](const char *j) { return x.cil == j; });
        if (!znamy || !je_pomocny(x.novy, x.cil) ||
            (!x.stary.empty() && !je_pomocny(x.stary, x.cil)))
            return false;
        z.push_back(std::move(x));
    }
}

// Carries a journal out: forward renames what is still waiting, back puts the kept old files
// in place (and removes a file that was new). Every step can be taken again after a crash.
bool proved_zurnal(bool zpet, const std::vector<Zaznam> &z) {
    for (const Zaznam &r : z) {
        if (!zpet) {
            if (je_tam(r.novy) && !prejmenuj(r.novy, r.cil))
                return false;
        } else if (!r.stary.empty()) {
            if (je_tam(r.stary) && !prejmenuj(r.stary, r.cil))
                return false;
        } else if (!je_tam(r.novy) && !odstran(r.cil, r.cil)) {
            return false;
        }
    }
    synchronizuj_adresar(zurnal);
    return true;
}

// A journal that is none (no regular file, or not what this game writes) goes aside under a
// name that says so and that no recovery removes; `kam` gets it. Nothing it names is touched.
bool odloz_zurnal(std::string &kam) {
    for (int k = 0; k < 100; ++k) {
        kam = std::string(zurnal) + ".neplatny" + (k > 0 ? std::to_string(k) : "");
        if (je_tam(kam))
            continue; // one moved aside before stays
        if (!prejmenuj(zurnal, kam))
            break;
        synchronizuj_adresar(zurnal);
        return true;
    }
    kam.clear();
    return false;
}

// After a journal is done: it goes, then what it kept and wrote beside the files.
void uzavri_zurnal(const std::vector<Zaznam> &z) {
    if (!odstran(zurnal, zurnal))
        return; // it stays, done; the next recovery finds nothing left to do and removes it
    synchronizuj_adresar(zurnal);
    for (const Zaznam &r : z) {
        odstran(r.novy, r.cil);
        if (!r.stary.empty())
            odstran(r.stary, r.cil);
    }
}

} // namespace

void Davka::pridej(std::string jmeno, std::string obsah) {
    polozky_.push_back({std::move(jmeno), std::move(obsah)});
}

Zapis Davka::proved() {
    chybny_.clear();
    std::vector<std::unique_ptr<Nahrada>> nove;
    std::vector<Zaznam> z;
    auto selhalo = [this](const std::string &jmeno, Zapis v) {
        chybny_ = jmeno;
        return v;
    };
    for (const Polozka &p : polozky_) {
        nove.push_back(std::make_unique<Nahrada>(p.jmeno));
        if (Zapis v = nove.back()->priprav(p.obsah); v != Zapis::ok)
            return selhalo(p.jmeno, v);
        z.push_back({p.jmeno, nove.back()->docasny(), {}});
    }
    // The kept old files go again, unless a journal names them.
    struct Uschovane {
        std::vector<Zaznam> *z;
        bool plati = true;
        ~Uschovane() {
            for (const Zaznam &r : *z)
                if (plati && !r.stary.empty())
                    unlink(r.stary.c_str());
        }
    } uschovane{&z};
    for (Zaznam &r : z) {
        struct stat st {};
        if (lstat(r.cil.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return selhalo(r.cil, Zapis::neotevren);
            continue;
        }
        if (S_ISDIR(st.st_mode)) // no rename replaces it
            return selhalo(r.cil, Zapis::nezapsan);
        if ((r.stary = uschovej(r.cil)).empty())
            return selhalo(r.cil, Zapis::neotevren);
    }
    if (!zapis_zurnal(text_zurnalu(false, z)))
        return selhalo(zurnal, Zapis::nezapsan);
    uschovane.plati = false;
    for (auto &n : nove)
        n->opust(); // from here the journal knows them

    // What was renamed so far goes back when a rename fails or the platform cannot keep it;
    // the journal says so first, so that a crash in between still ends in the old files.
    auto zpet = [&](std::size_t prejmenovano, const std::string &jmeno, Zapis v) {
        std::vector<Zaznam> vracene(z.begin(), z.begin() + static_cast<long>(prejmenovano));
        if (prejmenovano == 0 ||
            (zapis_zurnal(text_zurnalu(true, z)) && proved_zurnal(true, vracene))) {
            uzavri_zurnal(z);
            if (prejmenovano > 0)
                platforma().uloz_soubory();
        }
        return selhalo(jmeno, v);
    };
    for (std::size_t k = 0; k < z.size(); ++k)
        if (!prejmenuj(z[k].novy, z[k].cil))
            return zpet(k, z[k].cil, Zapis::nezapsan);
    synchronizuj_adresar(zurnal);
    if (!platforma().uloz_soubory())
        return zpet(z.size(), z.front().cil, Zapis::neulozen);
    uzavri_zurnal(z);
    return Zapis::ok;
}

bool obnov_soubory(std::initializer_list<const char *> jmena, std::string *odlozeno) {
    if (odlozeno)
        odlozeno->clear();
    std::string t;
    Precteno p = precti_soubor(zurnal, t);
    bool zmena = false;
    if (p != Precteno::chybi) {
        bool zpet = false;
        std::vector<Zaznam> z;
        // A FIFO, a directory or a link is no journal; neither is a file this game did not
        // write. One that cannot be read (another user's, a read error) may be a real one.
        struct stat st {};
        const bool zadny = lstat(zurnal, &st) == 0 && !S_ISREG(st.st_mode);
        const bool platny = !zadny && precteno_cele(p) && cti_zurnal(t, jmena, zpet, z);
        if (!platny && odlozeno && (zadny || precteno_cele(p))) {
            if (!odloz_zurnal(*odlozeno))
                return false;
        } else {
            if (!platny || !proved_zurnal(zpet, z))
                return false;
            uzavri_zurnal(z);
        }
        zmena = true;
    }
    if (DIR *d = opendir(".")) {
        while (dirent *e = readdir(d)) {
            std::string_view n = e->d_name;
            bool pomocny = je_pomocny(n, zurnal) ||
                           std::any_of(jmena.begin(), jmena.end(),
                                       [n](const char *j) { return je_pomocny(n, j); });
            if (pomocny && odstran(std::string(n), n.substr(1, n.size() - 8)))
                zmena = true;
        }
        closedir(d);
    }
    if (zmena) {
        synchronizuj_adresar(zurnal);
        platforma().uloz_soubory();
    }
    return true;
}

// --- The lock ---

namespace {

Zamek::Stav zamkni(int fd, const std::function<void()> &pri_cekani, int cekani_ms) {
    const std::int64_t zacatek = ted_ms(), konec = zacatek + cekani_ms;
    bool ukazano = false;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Zamek::ziskan;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Zamek::neotevren; // a file system without locks
        std::int64_t ted = ted_ms();
        if (ted >= konec)
            return Zamek::obsazen;
        if (!ukazano && pri_cekani && ted - zacatek >= ukaz_cekani_po_ms) {
            ukazano = true;
            pri_cekani();
        }
        timespec pauza{0, 20 * 1000 * 1000};
        nanosleep(&pauza, nullptr);
    }
}

// Opening the lock file to write it, or to make it; the test seam counts it as an opening.
int otevri_zamek_k_zapisu(int priznaky) {
    if (int e = krok(Krok::otevreni, Zamek::soubor))
        return errno = e, -1;
    return open(Zamek::soubor, priznaky, 0666);
}

// Only a regular file is opened, never through a link and never waiting (a FIFO, a device).
// A lock file this game makes is open to everybody who may write the directory, whatever the
// umask; one of its own that is not gets its bits back. On a read-only file system with no
// lock file -1 with EROFS.
int otevri_zamek() {
    const int priznaky = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (;;) {
        struct stat st {};
        if (lstat(Zamek::soubor, &st) == 0 && !S_ISREG(st.st_mode))
            return errno = EINVAL, -1;
        int fd = otevri_zamek_k_zapisu(O_RDWR | O_CREAT | O_EXCL | priznaky);
        if (fd >= 0) {
            fchmod(fd, 0666);
            return fd;
        }
        const int vytvoreni = errno;
        if (vytvoreni == EEXIST)
            fd = otevri_zamek_k_zapisu(O_RDWR | priznaky);
        // Left by another user, or on a read-only file system: a lock needs no writing.
        if (fd < 0 &&
            (vytvoreni == EROFS || (vytvoreni == EEXIST && (errno == EACCES || errno == EROFS))))
            fd = open(Zamek::soubor, O_RDONLY | priznaky);
        if (fd < 0) {
            if (vytvoreni == EROFS && errno == ENOENT)
                return errno = EROFS, -1; // none there, and none can be made
            if (errno == EINTR || errno == ENOENT)
                continue;
            return -1;
        }
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return errno = EINVAL, -1;
        }
        // Only a lock file as the game makes it: one link (a hard link of another file would
        // open that file to everybody) and nothing in it.
        if (st.st_uid == geteuid() && (st.st_mode & 0666) != 0666 && st.st_nlink == 1 &&
            st.st_size == 0)
            fchmod(fd, (st.st_mode & 07777) | 0666);
        return fd;
    }
}

} // namespace

Zamek::Zamek(const std::function<void()> &pri_cekani, int cekani_ms) {
    const std::int64_t zacatek = ted_ms();
    int fd = otevri_zamek();
    if (fd < 0) {
        if (errno == EROFS)
            stav_ = jen_cteni;
        return;
    }
    stav_ = zamkni(fd, pri_cekani, cekani_ms);
    // A platform whose files other instances share holds its own lock beside this one.
    if (stav_ == ziskan) {
        platforma_ = platforma().zamkni_soubory(
            static_cast<int>(std::max<std::int64_t>(0, cekani_ms - (ted_ms() - zacatek))));
        if (!platforma_)
            stav_ = obsazen;
    }
    if (stav_ == ziskan)
        fd_ = fd;
    else
        close(fd);
}

Zamek::Zamek(int fd, const std::function<void()> &pri_cekani) : vlastni_(false) {
    stav_ = fd < 0 ? neotevren : zamkni(fd, pri_cekani, cekani_na_zamek_ms);
    if (stav_ == ziskan)
        fd_ = fd;
}

// The lock file stays: removing it would let a game lock a new file while another still
// holds the old one.
void Zamek::uvolni() {
    if (fd_ < 0)
        return;
    if (vlastni_)
        close(fd_);
    else
        flock(fd_, LOCK_UN);
    fd_ = -1;
    if (platforma_)
        platforma().odemkni_soubory();
    platforma_ = false;
}

// --- The shared hall of fame ---

namespace {

// FNV-1a over the bytes: a record cut short by a crash does not pass for a whole one.
std::uint64_t otisk(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}


bool zkrat(int fd, std::size_t delka, std::string_view jmeno) {
    if (int e = krok(Krok::zkraceni, jmeno))
        return errno = e, false;
    return ftruncate(fd, static_cast<off_t>(delka)) == 0;
}

// A file's content from its start, at most `nejvic` bytes; false when a read failed or there
// is more.
bool precti_od_zacatku(int fd, std::string &obsah, std::size_t nejvic, std::string_view jmeno) {
    obsah.clear();
    char blok[4096];
    for (;;) {
        ssize_t n;
        if (int e = krok(Krok::cteni, jmeno))
            errno = e, n = -1;
        else
            n = pread(fd, blok, sizeof blok, static_cast<off_t>(obsah.size()));
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        obsah.append(blok, static_cast<std::size_t>(n));
        if (obsah.size() > nejvic)
            return false;
    }
}

// The content a record in the lock file holds, when it is whole.
std::optional<std::string> obsah_zaznamu(const std::string &z) {
    std::size_t lf = z.find('\n');
    unsigned long long delka = 0, h = 0;
    char konec = 0;
    if (lf == std::string::npos ||
        std::sscanf(z.substr(0, lf).c_str(), "vorak-tabulka %llu %llx%c", &delka, &h, &konec) != 2 ||
        z.size() - lf - 1 != delka)
        return std::nullopt;
    std::string obsah = z.substr(lf + 1);
    if (otisk(obsah) != h)
        return std::nullopt;
    return obsah;
}

bool prepis(int fd, const std::string &obsah, std::string_view jmeno) {
    return zapis_vse(fd, obsah, jmeno) && zkrat(fd, obsah.size(), jmeno) &&
           synchronizuj(fd, jmeno);
}

} // namespace

SdilenaTabulka::~SdilenaTabulka() {
    if (tabulka >= 0)
        close(tabulka);
    if (zamek >= 0)
        close(zamek);
}

bool dokonci_tabulku(const SdilenaTabulka &t) {
    std::string z;
    if (!precti_od_zacatku(t.zamek, z, 1u << 17, Zamek::soubor))
        return z.size() > (1u << 17); // a big file in the lock's place holds no record
    if (z.empty())
        return true;
    // A whole record is written again into the table; one cut short was never begun there.
    if (std::optional<std::string> obsah = obsah_zaznamu(z))
        if (!prepis(t.tabulka, *obsah, "tabulka.dat"))
            return false;
    return zkrat(t.zamek, 0, Zamek::soubor) && synchronizuj(t.zamek, Zamek::soubor);
}

Precteno precti_tabulku(const SdilenaTabulka &t, std::string &obsah) {
    if (!precti_od_zacatku(t.tabulka, obsah, 1u << 16, "tabulka.dat")) {
        obsah.clear();
        return Precteno::necteno;
    }
    return Precteno::ok;
}

Zapis zapis_tabulku(const SdilenaTabulka &t, const std::string &obsah) {
    char hlavicka[64];
    std::snprintf(hlavicka, sizeof hlavicka, "vorak-tabulka %zu %llx\n", obsah.size(),
                  static_cast<unsigned long long>(otisk(obsah)));
    if (!prepis(t.zamek, hlavicka + obsah, Zamek::soubor))
        return Zapis::nezapsan; // the table is untouched; a record cut short counts for nothing
    if (!prepis(t.tabulka, obsah, "tabulka.dat"))
        return Zapis::nezapsan; // the whole record stays, and the next game completes it
    zkrat(t.zamek, 0, Zamek::soubor);
    synchronizuj(t.zamek, Zamek::soubor);
    return Zapis::ok;
}

Precteno precti_tabulku_bez_zamku(const SdilenaTabulka &t, std::string &obsah) {
    std::string z;
    if (precti_od_zacatku(t.zamek, z, 1u << 17, Zamek::soubor))
        if (std::optional<std::string> zaznam = obsah_zaznamu(z)) {
            obsah = std::move(*zaznam);
            return Precteno::ok;
        }
    return precti_tabulku(t, obsah);
}

predani::Odpoved pozadej_tabulku(const predani::Zadost &z, const std::function<void()> &pri_cekani) {
#ifdef __EMSCRIPTEN__
    (void)z, (void)pri_cekani;
    return {};
#else
    return predani::pozadej(pomocnik_tabulky, z, pri_cekani, prostredi_pomocnika);
#endif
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
