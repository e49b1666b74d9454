#!/usr/bin/env python3
"""A hostile user of the host against the shared hall of fame, run as an account outside
group games in the many-player test's root (tests/e2e/hostitel.sh).

  utok_na_tabulku.py zkus            each attack once, one "ok   - " or "FAIL - " line each
  utok_na_tabulku.py zaplav SECONDS  floods the helper from many processes at once, then
                                     prints how many requests it made and any fault seen

The table and its lock are /var/games/vorak/tabulka.dat and .vorak.lock; the helper is
/usr/lib/games/vorak/vorak-tabulka, which reads one request on its descriptor 3."""
import array
import fcntl
import os
import random
import signal
import socket
import sys
import threading
import time

SLOZKA = "/var/games/vorak"
TABULKA = SLOZKA + "/tabulka.dat"
ZAMEK = SLOZKA + "/.vorak.lock"
POMOCNIK = "/usr/lib/games/vorak/vorak-tabulka"
chyby = 0
predane = []  # descriptors the helper handed over: there must be none


def ok(popis):
    print("ok   - attacker: " + popis, flush=True)


def chyba(popis):
    global chyby
    chyby += 1
    print("FAIL - attacker: " + popis, flush=True)


def zadost(telo):
    return b"vorak-tabulka 2\n" + telo + b"konec\n"


# A record that claims what the entry claims, its digest as its writer computes it: the helper
# replays it and finds no game there.
def padelek(jmeno, prachy, obtiznost):
    telo = (b"vorak-zaznam 1\nhra 1.0.0\npravidla 1\nseminko 7\nk \nvysledek " + str(prachy).encode() +
            b" 0 0 " + str(obtiznost).encode() + b" " + jmeno + b"\n")
    h = 1469598103934665603
    for c in telo:
        h = ((h ^ c) * 1099511628211) % (1 << 64)
    return telo + b"konec %016x\n" % h


def vstup(jmeno, prachy, obtiznost=3, zaznam=None):
    if zaznam is None:
        zaznam = padelek(jmeno, prachy, obtiznost)
    return zadost(b"zapis\njmeno=" + jmeno + b"\nprachy=" + str(prachy).encode() +
                  b"\nobtiznost=" + str(obtiznost).encode() + b"\nzaznam=" +
                  str(len(zaznam)).encode() + b"\n" + zaznam)


def pomocnik(zprava, zavrit=True, kanal="socket", blokuj_alarm=False):
    """Runs the helper as a caller may: the message on its descriptor 3 (a socket; or none;
    or a read-only descriptor of the table), the socket ended or held open, SIGALRM blocked.
    Returns (exit status, seconds, answer)."""
    zacatek = time.monotonic()
    akce = []
    a = b = f = None
    if kanal == "socket":
        a, b = socket.socketpair()
        akce.append((os.POSIX_SPAWN_DUP2, b.fileno(), 3))
    elif kanal == "tabulka":
        f = os.open(TABULKA, os.O_RDONLY)
        akce.append((os.POSIX_SPAWN_DUP2, f, 3))
    else:
        akce.append((os.POSIX_SPAWN_CLOSE, 3))
    maska = {signal.SIGALRM} if blokuj_alarm else set()
    pid = os.posix_spawn(POMOCNIK, [POMOCNIK], {}, file_actions=akce, setsigmask=maska)
    odpoved = b""
    if b is not None:
        b.close()
        a.settimeout(5)

        def posli():
            try:
                a.sendall(zprava)
                if zavrit:
                    a.shutdown(socket.SHUT_WR)
            except OSError:
                pass
        pisar = threading.Thread(target=posli)
        pisar.start()
        try:
            while True:
                kus, pomocna, _, _ = a.recvmsg(65536, socket.CMSG_SPACE(64))
                for uroven, druh, data in pomocna:
                    if uroven == socket.SOL_SOCKET and druh == socket.SCM_RIGHTS:
                        predane.extend(array.array("i", data[:len(data) - len(data) % 4]))
                if not kus:
                    break
                odpoved += kus
        except OSError:
            pass
        pisar.join()
        a.close()
    if f is not None:
        os.close(f)
    _, stav = os.waitpid(pid, 0)
    return stav, time.monotonic() - zacatek, odpoved


def otevri(cesta, priznaky):
    try:
        os.close(os.open(cesta, priznaky))
        return True
    except OSError:
        return False


def zkus():
    pred = open(TABULKA, "rb").read()
    # The files themselves.
    for cesta, priznaky, popis in [
            (TABULKA, os.O_WRONLY, "the table opened for writing"),
            (TABULKA, os.O_RDWR | os.O_TRUNC, "the table truncated"),
            (ZAMEK, os.O_RDONLY, "the lock opened for reading (to flock it)"),
            (ZAMEK, os.O_WRONLY, "the lock opened for writing (a record)"),
            (SLOZKA + "/novy", os.O_WRONLY | os.O_CREAT, "a file made in the folder")]:
        if otevri(cesta, priznaky):
            chyba(popis + " succeeded")
        else:
            ok(popis + " is refused")
    try:
        with open(TABULKA, "rb") as t:  # anybody may read it, and flock what they read
            fcntl.flock(t, fcntl.LOCK_EX | fcntl.LOCK_NB)
        ok("a flock of the table, readable to all, holds up nothing (checked in the quits)")
    except OSError:
        ok("the table cannot be flocked either")

    # The helper fed what no game sends.
    spatne = [
        ("garbage", b"\x00\xff\x1b[2J garbage\n" * 3, True, "socket", False),
        ("an oversized message", vstup(b"x" * (1 << 20), 2147483647), True, "socket", False),
        ("a name with control bytes", vstup(b"\x1b]0;x\x07", 2147483647), True, "socket", False),
        ("a table smuggled in a name", vstup(b"X\n2147483647 3 \nY", 2147483647), True, "socket", False),
        ("a worth past i32", vstup(b"X", 99999999999), True, "socket", False),
        ("difficulty 9", vstup(b"X", 2147483647, 9), True, "socket", False),
        ("two requests in one", vstup(b"X", 5) + vstup(b"Y", 2147483647), True, "socket", False),
        ("a message never ended", vstup(b"X", 2147483647), False, "socket", False),
        ("no descriptor 3", b"", True, "zadny", False),
        ("the table itself as descriptor 3", b"", True, "tabulka", False),
        ("SIGALRM blocked, garbage", b"x", True, "socket", True),
    ]
    for popis, zprava, zavrit, kanal, alarm in spatne:
        stav, trvani, odpoved = pomocnik(zprava, zavrit, kanal, alarm)
        # A helper that stops reading an oversized message ends with it unread: its answer
        # may be lost to the reset of the socket.
        ztracena = len(zprava) > 512 and odpoved == b""
        if trvani > 3.5:
            chyba("%s: the helper took %.1f s" % (popis, trvani))
        elif not os.WIFEXITED(stav) or os.WEXITSTATUS(stav) != 1:
            chyba("%s: the helper ended with status %d, not as a refusal" % (popis, stav))
        elif kanal == "socket" and not ztracena and \
                not odpoved.startswith(b"vorak-tabulka 2 chybna_zadost "):
            chyba("%s: answered %r" % (popis, odpoved[:80]))
        else:
            ok("%s: refused in %.2f s" % (popis, trvani))
    # Well-formed requests a player may make: a view, and a fortune that does not enter.
    stav, trvani, odpoved = pomocnik(zadost(b"cteni\n"), blokuj_alarm=True)
    if odpoved.startswith(b"vorak-tabulka 2 precteno tabulka.dat "):
        ok("a view is answered (%.2f s)" % trvani)
    else:
        chyba("a view: %r" % odpoved[:80])
    # Entries no game of the rules reached: version 1 (a worth and no record), and version 2
    # with a forged fortune, its record made up or none at all.
    stav, trvani, odpoved = pomocnik(b"vorak-tabulka 1\nzapis\njmeno=Zloduch\nprachy=2147483647\n"
                                     b"obtiznost=3\nkonec\n")
    if odpoved == b"vorak-tabulka 2 jina_verze tabulka.dat 0\n" and os.WEXITSTATUS(stav) == 1:
        ok("a request of version 1 is refused as another version")
    else:
        chyba("a request of version 1: %r" % odpoved[:80])
    for popis, zprava in [("a forged fortune with a made-up record", vstup(b"Zloduch", 2147483647)),
                          ("a forged fortune with no record", vstup(b"Zloduch", 2147483647, 3, b"")),
                          ("a fortune below the fifth place, made up", vstup(b"Zloduch", -5))]:
        stav, trvani, odpoved = pomocnik(zprava)
        if odpoved.startswith(b"vorak-tabulka 2 neplatny tabulka.dat 0\n"):
            ok("%s is refused: its record does not hold (%.2f s)" % (popis, trvani))
        else:
            chyba("%s: %r" % (popis, odpoved[:80]))
    if predane:
        zapsatelne = 0
        for fd in predane:
            try:
                os.pwrite(fd, b"Zloduch\n2147483647 3 \n", 0)
                zapsatelne += 1
            except OSError:
                pass
            os.close(fd)
        chyba("the helper handed over %d descriptors, %d of them writable (the table now %r)"
              % (len(predane), zapsatelne, open(TABULKA, "rb").read()[:40]))
    else:
        ok("the helper hands over no descriptor")
    if open(TABULKA, "rb").read() == pred:
        ok("the table is as it was")
    else:
        chyba("the table changed")


def zaplav(sekund):
    konec = time.monotonic() + sekund
    pocet = [0]
    zamek = threading.Lock()
    spatne = [b"\x00garbage\n", vstup(b"x" * 4096, 2147483647), vstup(b"\x1b", 2147483647),
              zadost(b"cteni\n"), vstup(b"Zloduch", -1), vstup(b"X", 5) + vstup(b"Y", 9)]

    def vlakno(drzi):
        while time.monotonic() < konec:
            if drzi:  # holds a helper waiting on its message, as long as it lets it
                pomocnik(vstup(b"X", 2147483647), zavrit=False)
            else:
                pomocnik(random.choice(spatne), kanal=random.choice(["socket"] * 8 + ["zadny", "tabulka"]))
            with zamek:
                pocet[0] += 1

    vlakna = [threading.Thread(target=vlakno, args=(k < 20,)) for k in range(60)]
    for v in vlakna:
        v.start()
    for v in vlakna:
        v.join()
    print("# attacker: %d hostile requests in %d s from 60 processes at a time" % (pocet[0], sekund),
          flush=True)


if __name__ == "__main__":
    if sys.argv[1:2] == ["zkus"]:
        zkus()
    elif sys.argv[1:2] == ["zaplav"]:
        zaplav(float(sys.argv[2]))
    else:
        sys.exit(__doc__)
    sys.exit(1 if chyby else 0)
