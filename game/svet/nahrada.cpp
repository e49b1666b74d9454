// One file replaced by way of a temporary file beside it and a rename.
#include "soubory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "kroky.h"
#include "platforma.h"

using namespace kroky;

Nahrada::Nahrada(std::string jmeno) : jmeno_(std::move(jmeno)) {}

Nahrada::~Nahrada() {
    if (!docasny_.empty())
        unlink_v(docasny_.c_str());
}

Zapis Nahrada::priprav(const std::string &obsah) {
    if (!docasny_.empty())
        unlink_v(docasny_.c_str()), docasny_.clear();
    std::size_t lomitko = jmeno_.rfind('/');
    const std::string zacatek = adresar_souboru(jmeno_) + "." +
                                jmeno_.substr(lomitko == std::string::npos ? 0 : lomitko + 1) + ".";
    std::string docasny;
    int fd;
    if (int e = krok(Krok::vytvoreni, jmeno_))
        errno = e, fd = -1;
    else
        fd = vytvor_docasny(zacatek, docasny);
    if (fd < 0)
        return Zapis::neotevren;
    docasny_ = docasny;
    // The file is made private; give it the old file's bits, or what fopen would, and
    // never fewer than the owner's reading and writing (a slot of mode 000 would not load).
    struct stat st {};
    mode_t mod = lstat_v(jmeno_.c_str(), st) == 0 && S_ISREG(st.st_mode)
                     ? (st.st_mode & 0777) | S_IRUSR | S_IWUSR
                     : vychozi_mod();
    if (fchmod(fd, mod) != 0) {
        // the file stays readable to its owner, which is all the game needs
    }
    bool ok = zapis_vse(fd, obsah, jmeno_) && synchronizuj(fd, jmeno_);
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink_v(docasny_.c_str());
        docasny_.clear();
        return Zapis::nezapsan;
    }
    return Zapis::ok;
}

Zapis Nahrada::proved() {
    if (docasny_.empty())
        return Zapis::nezapsan;
    if (!prejmenuj(docasny_, jmeno_)) {
        unlink_v(docasny_.c_str());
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
    if (unlink_v(jmeno) != 0 && errno != ENOENT)
        return false;
    synchronizuj_adresar(jmeno);
    return platforma().uloz_soubory();
}
