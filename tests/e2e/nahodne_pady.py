#!/usr/bin/env python3
"""Random kills of the real program during a save (a soak, not part of the test command).

  tests/e2e/nahodne_pady.py [PROGRAM] [ROUNDS] [MAX_MS]

Each round loads slot 2 in a fresh directory whose slot 1 holds an older game, saves it into
slot 1, and kills the program by SIGKILL a random 0..MAX_MS ms (25) after the Enter that
starts the save. Then the program starts again in that directory: once it shows its main
menu, slot 1's name, time and game must belong together (all old or all new), slot 2 must be
untouched, and no temporary file nor journal may be left. PROGRAM defaults to build/vorak,
ROUNDS to 300. Prints how many rounds ended old, new and broken; exits 1 on any broken one.
"""
import os
import random
import re
import signal
import sys
import tempfile
import time

# The module beside is read, not compiled into a __pycache__ of the clone.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
# The pty game of the host benchmark, and its slots and keys.
from hostitel import DO_JMENA, MENU, NAHRAJ_DRUHOU, SEZNAMY, Hra, klavesy, predloha, priprav_pozice  # noqa: E402


def cti(d, jmeno):
    try:
        with open(os.path.join(d, jmeno), "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/vorak")
    kol = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    mez = float(sys.argv[3]) if len(sys.argv) > 3 else 25.0
    nova, stara = predloha("save_znama.dat"), predloha("save_znama_crlf.dat")
    vysledky = {"old": 0, "new": 0, "broken": 0}
    for kolo in range(kol):
        with tempfile.TemporaryDirectory() as d:
            priprav_pozice(d, stara, nova)
            h = Hra(program, d)
            h.cekej_na(MENU)
            klavesy(h, NAHRAJ_DRUHOU + DO_JMENA)
            h.posli(b"Nova")
            time.sleep(0.01)
            h.posli(b"\r")
            time.sleep(random.uniform(0, mez) / 1000)
            os.kill(h.proces.pid, signal.SIGKILL)
            h.konec()
            dalsi = Hra(program, d)
            dalsi.cekej_na(MENU)
            jmena, casy, hra = cti(d, "saves.dat"), cti(d, "time.dat"), cti(d, "save1.dat")
            zbyva = sorted(n for n in os.listdir(d)
                           if n not in ("save1.dat", "save2.dat", "saves.dat", "time.dat",
                                        ".vorak.lock"))
            dalsi.konec()
            stary = (jmena, casy) == (SEZNAMY[0][1], SEZNAMY[1][1]) and hra == stara
            novy = (jmena == b"Nova\n\nDruha\n\n\n\n\n\n\n\n" and hra == nova and casy is not None
                    and re.fullmatch(rb"[ 12]\d:\d\d:\d\d\n\n 9:00:00\n\n\n\n\n\n\n\n", casy)
                    and not casy.startswith(b" 8:00:00"))
            spravne = (stary or novy) and not zbyva and cti(d, "save2.dat") == nova
            vysledek = "broken" if not spravne else "old" if stary else "new"
            vysledky[vysledek] += 1
            if vysledek == "broken":
                print("round %d broken: names %r, times %r, left %r" % (kolo, jmena, casy, zbyva))
    print("%d rounds, SIGKILL 0..%g ms after the Enter of a save into an occupied slot: "
          "%d old, %d new, %d broken" % (kol, mez, vysledky["old"], vysledky["new"],
                                          vysledky["broken"]))
    return 1 if vysledky["broken"] else 0


if __name__ == "__main__":
    sys.exit(main())
