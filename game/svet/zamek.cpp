// The advisory lock of the game's files in a directory.
#include "soubory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "hodiny.h"
#include "kroky.h"
#include "platforma.h"

using namespace kroky;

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
    return open_v(Zamek::soubor, priznaky, 0666);
}

// Only a regular file is opened, never through a link and never waiting (a FIFO, a device).
// A lock file this game makes is open to everybody who may write the directory, whatever the
// umask; one of its own that is not gets its bits back. On a read-only file system with no
// lock file -1 with EROFS.
int otevri_zamek() {
    const int priznaky = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (;;) {
        struct stat st {};
        if (lstat_v(Zamek::soubor, st) == 0 && !S_ISREG(st.st_mode))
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
            fd = open_v(Zamek::soubor, O_RDONLY | priznaky);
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
