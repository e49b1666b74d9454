// Reading a file whole, never waiting on a FIFO or a device.
#include "soubory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "kroky.h"

using namespace kroky;

// Takes at most nejvic bytes; a longer file is cut there and still reported as ok. A failed read
// empties obsah, but a failed close leaves the content in place.
Precteno precti_soubor(const char *jmeno, std::string &obsah, std::size_t nejvic) {
    obsah.clear();
    int fd;
    do {
        // A nonzero krok stands in for the call and its errno, so EINTR from it is retried too.
        if (int e = krok(Krok::otevreni, jmeno))
            errno = e, fd = -1;
        else // not blocking: a FIFO without a writer would wait for ever
            fd = open_v(jmeno, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == ENOENT ? Precteno::chybi : Precteno::neotevren;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Precteno::neotevren;
    }
    // Nonblocking mode was needed only for the open.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    char blok[4096];
    while (obsah.size() < nejvic) {
        // With nejvic 5000, full reads ask for 4096 bytes and then 904.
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
