#include "kroky.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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
