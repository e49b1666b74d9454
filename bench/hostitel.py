#!/usr/bin/env python3
"""What a player costs a host (a benchmark, not a test).

  bench/hostitel.py necinne [PROGRAM] [GAMES] [SECONDS]
      GAMES games (100) idle at once at the main menu, each in its own pseudo-terminal and
      directory: the memory of one game (proportional set size, and resident size) and the
      CPU time of all of them together over SECONDS seconds (30), the clock ticking.
  bench/hostitel.py ukladani [PROGRAM] [SAVES]
      SAVES saves (200) into an occupied slot in one game, each from the Enter that ends the
      slot's name to the message that it was saved: the median and the maximum.

PROGRAM defaults to build/vorak; run from the build tree, every game keeps its files in its
own directory. To compare with the save of an earlier tree, build that tree and pass its
program. Only the standard library is needed.
"""
import os
import pty
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MENU = b"HLAVNI MENU:"
ULOZENO = "Hra byla uložena".encode()


class Hra:
    """One game on a pseudo-terminal of 80 x 25, whose output is always read."""

    def __init__(self, program, adresar):
        self.master, slave = pty.openpty()
        os.set_blocking(self.master, False)
        import fcntl
        import struct
        import termios
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
        self.proces = subprocess.Popen([program], stdin=slave, stdout=slave, stderr=slave,
                                       cwd=adresar, env=env, start_new_session=True)
        os.close(slave)
        self.vystup = bytearray()

    def cti(self):
        try:
            while True:
                kus = os.read(self.master, 65536)
                if not kus:
                    return
                self.vystup += kus
        except (BlockingIOError, OSError):
            pass

    def cekej_na(self, text, od=0, mez=20.0):
        konec = time.monotonic() + mez
        while self.vystup.find(text, od) < 0:
            if time.monotonic() > konec:
                raise RuntimeError("no %r on the screen" % text)
            select.select([self.master], [], [], 0.05)
            self.cti()

    def posli(self, bajty):
        os.write(self.master, bajty)

    def konec(self):
        self.proces.kill()
        self.proces.wait()
        os.close(self.master)


DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data")
SEZNAMY = (("saves.dat", b"Stara\n\nDruha\n\n\n\n\n\n\n\n"),
           ("time.dat", b" 8:00:00\n\n 9:00:00\n\n\n\n\n\n\n\n"))


def predloha(jmeno):
    with open(os.path.join(DATA, jmeno), "rb") as f:
        return f.read()


def priprav_pozice(d, prvni, druha):
    """Slot 1 and slot 2 with their games, named "Stara" and "Druha"."""
    for jmeno, obsah in (("save1.dat", prvni), ("save2.dat", druha)) + SEZNAMY:
        with open(os.path.join(d, jmeno), "wb") as f:
            f.write(obsah)


def klavesy(h, sled):
    """Each key sent, then its text waited for."""
    for k, cekej in sled:
        od = len(h.vystup)
        h.posli(k)
        h.cekej_na(cekej, od)


# From the main menu: slot 2 loaded, back in the main menu with that game in play.
NAHRAJ_DRUHOU = ((b"N", b"NAHRAT HRU"), (b"2\r", "nahrána".encode()),
                 (b" ", b"CO MUZES PODNIKNOUT:"), (b"Z", MENU))
# From the main menu: the save screen, slot 1, waiting for the slot's name.
DO_JMENA = ((b"U", "ULOŽIT HRU".encode()), (b"1\r", "jmenovat".encode()))


def na_cpu(pid):
    """Seconds on the CPU: /proc/PID/schedstat in nanoseconds (utime + stime count whole
    clock ticks, too coarse for an idle game)."""
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[0]) / 1e9


def pamet(pid):
    hodnoty = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for radek in f:
            casti = radek.split()
            if len(casti) >= 2 and casti[0] in ("Rss:", "Pss:"):
                hodnoty[casti[0][:-1]] = int(casti[1])
    return hodnoty["Pss"], hodnoty["Rss"]


def necinne(program, kolik, sekund):
    with tempfile.TemporaryDirectory() as koren:
        hry = []
        try:
            for k in range(kolik):
                d = os.path.join(koren, "hra%03d" % k)
                os.mkdir(d)
                hry.append(Hra(program, d))
            for h in hry:
                h.cekej_na(MENU)
            time.sleep(1)
            pred = sum(na_cpu(h.proces.pid) for h in hry)
            konec = time.monotonic() + sekund
            while time.monotonic() < konec:  # the output is read, as a terminal would
                select.select([h.master for h in hry], [], [], 0.2)
                for h in hry:
                    h.cti()
            po = sum(na_cpu(h.proces.pid) for h in hry)
            pss, rss = zip(*(pamet(h.proces.pid) for h in hry))
            print("%d games idle at the main menu, each in its own pty:" % kolik)
            print("  memory of one game: proportional set size median %.0f KiB (max %d), "
                  "resident size median %.0f KiB (max %d)"
                  % (statistics.median(pss), max(pss), statistics.median(rss), max(rss)))
            print("  CPU of all %d over %d s: %.3f s (%.3f %% of one core; %.2f ms a game)"
                  % (kolik, sekund, po - pred, 100.0 * (po - pred) / sekund,
                     1000.0 * (po - pred) / kolik))
        finally:
            for h in hry:
                h.konec()


def ukladani(program, kolik):
    with tempfile.TemporaryDirectory() as d:
        hra = predloha("save_znama.dat")
        priprav_pozice(d, hra, hra)
        h = Hra(program, d)
        try:
            h.cekej_na(MENU)
            klavesy(h, NAHRAJ_DRUHOU)
            casy = []
            for k in range(kolik):
                klavesy(h, DO_JMENA)
                h.posli(b"Pozice %d" % k)
                time.sleep(0.01)
                h.cti()
                od = len(h.vystup)
                zacatek = time.perf_counter()
                h.posli(b"\r")
                h.cekej_na(ULOZENO, od)
                casy.append(time.perf_counter() - zacatek)
                od = len(h.vystup)
                h.posli(b" ")
                h.cekej_na(MENU, od)
        finally:
            h.konec()
    casy_ms = [1000 * c for c in casy]
    print("%d saves into an occupied slot (Enter to the message): median %.2f ms, max %.2f ms"
          % (kolik, statistics.median(casy_ms), max(casy_ms)))


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in ("necinne", "ukladani"):
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/vorak")
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    if sys.argv[1] == "necinne":
        necinne(program, int(sys.argv[3]) if len(sys.argv) > 3 else 100,
                int(sys.argv[4]) if len(sys.argv) > 4 else 30)
    else:
        ukladani(program, int(sys.argv[3]) if len(sys.argv) > 3 else 200)
    return 0


if __name__ == "__main__":
    sys.exit(main())
