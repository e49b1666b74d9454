/*
 * Passes two open files between processes over a Unix socket. In the helper, predej opens them,
 * drops its group and sends one status byte, attaching both descriptors only if both opened. In
 * the game, prijmi turns that message into a Vysledek, whose descriptors are set only when co is
 * oba.
 */
#include "predani.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace predani {

namespace {

// Neither a link nor anything but a regular file, and no wait on a FIFO or a device. Players
// of the group write both files, so whatever the umask they are made writable to the group.
int otevri(const std::string &jmeno) {
    int fd;
    do
        fd = open(jmeno.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0664);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    // The flag sits in the open file description, which the receiving process will share, so it is
    // cleared before the hand-over.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

Vysledek prijmi(int socket) {
    Vysledek v;
    char co = chyba;
    iovec io{&co, 1};
    alignas(cmsghdr) char ridici[CMSG_SPACE(2 * sizeof(int))];
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = ridici;
    m.msg_controllen = sizeof ridici;
    ssize_t n;
    do
        n = recvmsg(socket, &m, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    // Zero means the other end closed without sending; v then still says chyba, with both
    // descriptors -1.
    if (n != 1)
        return v;
    cmsghdr *c = CMSG_FIRSTHDR(&m);
    if (co == oba) {
        if (!c || c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS ||
            c->cmsg_len != CMSG_LEN(2 * sizeof(int)))
            return v;
        int fd[2];
        std::memcpy(fd, CMSG_DATA(c), sizeof fd);
        v.tabulka = fd[0], v.zamek = fd[1];
    }
    v.co = co == oba || co == bez_tabulky || co == bez_zamku ? static_cast<Co>(co) : chyba;
    return v;
}

int predej(const char *adresar, int socket) {
    // With a umask of 022 the mode 0664 would create files as 0644, without group writing.
    umask(002);
    const std::string a(adresar);
    int tabulka = otevri(a + "/tabulka.dat");
    int zamek = tabulka < 0 ? -1 : otevri(a + "/.vorak.lock");
    // The group was needed for these two opens only.
    gid_t g = getgid();
    // The saved group changes too, or the process could switch back. On failure nothing is sent.
    if (setresgid(g, g, g) != 0 || getegid() != g)
        return 1;
    // The table is tested first, since zamek is also -1 when the table failed.
    char co = tabulka < 0 ? bez_tabulky : zamek < 0 ? bez_zamku : oba;
    iovec io{&co, 1};
    alignas(cmsghdr) char ridici[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    if (co == oba) {
        m.msg_control = ridici;
        m.msg_controllen = sizeof ridici;
        cmsghdr *c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(2 * sizeof(int));
        // Table first, lock second: prijmi tells them apart by position alone.
        int fd[2] = {tabulka, zamek};
        std::memcpy(CMSG_DATA(c), fd, sizeof fd);
    }
    ssize_t n;
    do
        n = sendmsg(socket, &m, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n == 1 ? 0 : 1;
}

} // namespace predani
