#include "kroky.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {
// The directory of the game on this thread. Thread-local by design: each thread's game works
// in a directory of its own, and one thread setting it never moves another's files.
thread_local int adresar_vlakna = AT_FDCWD;
} // namespace

AdresarHry::AdresarHry(int fd) : predchozi_(adresar_vlakna) { adresar_vlakna = fd; }
AdresarHry::~AdresarHry() { adresar_vlakna = predchozi_; }
int AdresarHry::fd() { return adresar_vlakna; }

SoukromyAdresar::SoukromyAdresar(const std::string &zaklad, const char *predpona) {
    std::string vzor = zaklad + "/" + predpona + "-XXXXXX";
    if (!mkdtemp(vzor.data()))
        return;
    fd_ = open(vzor.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        const int e = errno;
        rmdir(vzor.c_str());
        errno = e;
        return;
    }
    cesta_ = std::move(vzor);
}

SoukromyAdresar::~SoukromyAdresar() {
    if (fd_ < 0)
        return;
    vyprazdni();
    close(fd_);
    rmdir(cesta_.c_str());
}

void SoukromyAdresar::vyprazdni(std::string_view krome) const {
    if (fd_ < 0)
        return;
    const int kopie = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (kopie < 0)
        return;
    DIR *d = fdopendir(kopie);
    if (!d) {
        close(kopie);
        return;
    }
    std::vector<std::string> jmena;
    while (const dirent *e = readdir(d)) {
        const std::string_view n = e->d_name;
        if (n != "." && n != ".." && n != krome)
            jmena.emplace_back(n);
    }
    closedir(d);
    for (const std::string &n : jmena)
        if (unlinkat(fd_, n.c_str(), 0) != 0 && errno == EISDIR)
            unlinkat(fd_, n.c_str(), AT_REMOVEDIR);
}

namespace kroky {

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
    if (a.empty() && AdresarHry::fd() != AT_FDCWD) {
        synchronizuj(AdresarHry::fd(), ".");
        return;
    }
    int fd = openat(AdresarHry::fd(), a.empty() ? "." : a.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    return renameat(AdresarHry::fd(), z.c_str(), AdresarHry::fd(), na.c_str()) == 0;
}

bool odstran(const std::string &jmeno, std::string_view pro) {
    if (int e = krok(Krok::odstraneni, pro))
        return errno = e, false;
    return unlinkat(AdresarHry::fd(), jmeno.c_str(), 0) == 0 || errno == ENOENT;
}

bool je_tam(const std::string &jmeno) {
    struct stat st {};
    return lstat_v(jmeno.c_str(), st) == 0;
}

int open_v(const char *jmeno, int priznaky, mode_t mod) {
    return openat(AdresarHry::fd(), jmeno, priznaky, mod);
}

int lstat_v(const char *jmeno, struct stat &st) {
    return fstatat(AdresarHry::fd(), jmeno, &st, AT_SYMLINK_NOFOLLOW);
}

int unlink_v(const char *jmeno) {
    return unlinkat(AdresarHry::fd(), jmeno, 0);
}

int link_v(const char *z, const char *na) {
    return linkat(AdresarHry::fd(), z, AdresarHry::fd(), na, 0);
}

DIR *opendir_v() {
    const int fd = openat(AdresarHry::fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    DIR *d = fdopendir(fd);
    if (!d)
        close(fd);
    return d;
}

std::string nahodna_pripona() {
    // Its own generator for every call: games on several threads make names side by side.
    std::mt19937 nahoda{std::random_device{}()};
    static const char znaky[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    for (int k = 0; k < 6; ++k)
        s += znaky[nahoda() % (sizeof znaky - 1)];
    return s;
}

int vytvor_docasny(const std::string &zacatek, std::string &jmeno) {
    for (int pokus = 0; pokus < 100; ++pokus) {
        jmeno = zacatek + nahodna_pripona();
        const int fd = open_v(jmeno.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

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

} // namespace kroky
