#!/usr/bin/env python3
"""vorak-server on a PostgreSQL cluster of this test's own (initdb and pg_ctl in a temporary
folder, as an unprivileged user, on a loopback port): the table of submissions of server.py,
then three servers on one database under 10,000 submissions from 50 clients at once, one
server killed with SIGKILL and the database restarted (immediate mode) during the load. Every
acknowledged submission must be on the board exactly once, every client that met an error
must succeed on a retry, and the three servers must show the same boards. Then the program
itself on PostgreSQL: the cases of real records of server.py, and three servers replaying
real records of the game from 20 clients at once, with the same checks.

Usage: server_postgres.py SERVER_WITH_TEST_VERIFIER SIGNING_HELPER VORAK_SERVER RECORD_MAKER
"""
import http.client
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server as S  # noqa: E402

BIN = "/usr/lib/postgresql/15/bin"
PODANI = int(os.environ.get("VORAK_PODANI", "10000"))
KLIENTU = 50
LHUTA = 200   # seconds for the whole load
SKUTECNYCH = 300  # real records replayed by three servers


def volny_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Klastr:
    """A cluster in a temporary folder, run by nobody when the test runs as root (initdb
    refuses root)."""

    def __init__(self, slozka):
        self.data = os.path.join(slozka, "data")
        self.log = os.path.join(slozka, "postgres.log")
        self.port = volny_port()
        self.jako = ["runuser", "-u", "nobody", "--"] if os.geteuid() == 0 else []
        if os.geteuid() == 0:
            os.chown(slozka, 65534, 65534)
        self.spust(f"{BIN}/initdb", "-D", self.data, "-U", "vorak", "--auth=trust", "-E", "UTF8",
                   "--no-locale", "--no-sync")
        self.start()

    def spust(self, *prikaz):
        subprocess.run([*self.jako, *prikaz], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.STDOUT, timeout=120)

    def start(self, pokusu=3):
        """Starts the cluster on its port. A port that another process took after volny_port()
        let it go is given up for a new one (only before any server knows the port); any other
        failure shows the cluster's log."""
        for pokus in range(pokusu):
            try:
                self.spust(f"{BIN}/pg_ctl", "-D", self.data, "-l", self.log, "-w", "-t", "60", "-o",
                           f"-c listen_addresses=127.0.0.1 -p {self.port} -c unix_socket_directories={self.data}"
                           " -c max_connections=200", "start")
                return
            except subprocess.CalledProcessError:
                with open(self.log, encoding="utf-8", errors="replace") as f:
                    log = f.read()
                if pokus + 1 < pokusu and "could not bind" in log:
                    self.port = volny_port()
                    continue
                print(f"pg_ctl start failed; the cluster's log:\n{log[-4000:]}", file=sys.stderr)
                raise

    def restartuj(self):
        self.spust(f"{BIN}/pg_ctl", "-D", self.data, "-m", "immediate", "-w", "-t", "60", "stop")
        self.start(pokusu=1)  # the servers know this port

    def stop(self):
        subprocess.run([*self.jako, f"{BIN}/pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT, timeout=60)

    def databaze(self, jmeno):
        self.spust(f"{BIN}/createdb", "-h", "127.0.0.1", "-p", str(self.port), "-U", "vorak", jmeno)
        return f"postgresql://vorak@127.0.0.1:{self.port}/{jmeno}"


def cela_tabulka(s, obtiznost):
    """The whole board of a difficulty, page by page (bounded)."""
    vse = []
    for strana in range(100):
        status, _, t = s.json("GET", f"/api/tabulka?obtiznost={obtiznost}&pocet=1000&od={strana * 1000}")
        if status != 200:
            raise RuntimeError(f"the board: {status} {t}")
        vse += t
        if len(t) < 1000:
            return vse
    raise RuntimeError("the board has more than 100 pages")


def tabule_serveru(servery, popis):
    """The three boards of each server, checked to be the same on all; gives the first
    server's boards and the ids of the games on them."""
    tabulky = [[cela_tabulka(s, o) for o in (1, 2, 3)] for s in servery]
    for t in tabulky[1:]:
        S.over(t == tabulky[0], f"the three servers show the same boards{popis}")
    return tabulky[0], [e["id"] for t in tabulky[0] for e in t]


def zatez(binar, podpis, klastr, slozka):
    url = klastr.databaze("zatez")
    zaznamy = os.path.join(slozka, "zaznamy")
    os.makedirs(zaznamy)
    ocekavane = {}
    vystup = subprocess.run([podpis, "mnoho", str(PODANI), "200", zaznamy], capture_output=True,
                            text=True, check=True).stdout
    for radek in vystup.splitlines():
        i, zbytek = radek.split(" ", 1)
        jmeno, majetek, obtiznost = zbytek.rsplit(" ", 2)
        ocekavane[int(i)] = (jmeno, int(majetek), int(obtiznost))
    tela = {}
    for i in ocekavane:
        with open(os.path.join(zaznamy, f"{i}.zaznam"), "rb") as f:
            tela[i] = f.read()

    volby = ("--za-minutu-adresa", "0", "--za-minutu-hrac", "0", "--max-spojeni-adresa", "500",
             "--spojeni-databaze", "8")
    servery = [S.Server(binar, url, *volby) for _ in range(3)]
    zamek = threading.Lock()
    potvrzene = {}        # record -> the entry's id as acknowledged
    chyby_klientu = {}    # record -> errors met before its success
    konec = time.monotonic() + LHUTA

    def klient(k):
        for i in range(k, PODANI, KLIENTU):
            pokusu = 0
            while time.monotonic() < konec:
                with zamek:
                    s = servery[(i + pokusu) % len(servery)]
                try:
                    status, _, e = s.json("POST", "/api/hry", tela[i], cas=30)
                except (OSError, ValueError, http.client.HTTPException):
                    status, e = None, None
                if status in (200, 201):
                    with zamek:
                        potvrzene[i] = e
                        if pokusu:
                            chyby_klientu[i] = pokusu
                    break
                pokusu += 1
                time.sleep(0.05)

    vlakna = [threading.Thread(target=klient, args=(k,)) for k in range(KLIENTU)]
    zacatek = time.monotonic()
    for v in vlakna:
        v.start()

    def ceka_na(n):
        while len(potvrzene) < n and time.monotonic() < konec:
            time.sleep(0.01)

    # The events of the load: a server killed, the database restarted, the server back.
    ceka_na(PODANI * 3 // 10)
    zabity = servery[0]
    zabity.p.send_signal(signal.SIGKILL)
    zabity.p.wait()
    pri_zabiti = len(potvrzene)
    ceka_na(PODANI * 5 // 10)
    klastr.restartuj()
    pri_restartu = len(potvrzene)
    novy = S.Server(binar, url, *volby)
    with zamek:
        servery[0] = novy
    for v in vlakna:
        v.join(max(1, konec - time.monotonic()))
    trvani = time.monotonic() - zacatek
    print(f"load: {len(potvrzene)} of {PODANI} acknowledged in {trvani:.1f} s from {KLIENTU} clients;"
          f" a server killed at {pri_zabiti}, the database restarted at {pri_restartu};"
          f" {len(chyby_klientu)} submissions met an error and succeeded on a retry", flush=True)
    S.over(not any(v.is_alive() for v in vlakna), "every client finished within the time")
    S.over(len(potvrzene) == PODANI, f"every submission succeeded, at last on a retry: {len(potvrzene)}")
    S.over(0 < pri_zabiti < PODANI and pri_restartu < PODANI, "the events came during the load")
    S.over(len(chyby_klientu) > 0, "the kill and the restart were met by some clients")
    for i, e in potvrzene.items():
        jmeno, majetek, obtiznost = ocekavane[i]
        if (e["jmeno"], e["majetek"], e["obtiznost"]) != (jmeno, majetek, obtiznost):
            S.over(False, f"record {i} acknowledged as {e}, expected {ocekavane[i]}")
            break

    # Every acknowledged game is on the board exactly once, and every server shows the same.
    tabulka, na_tabulce = tabule_serveru(servery, "")
    S.over(len(na_tabulce) == len(set(na_tabulce)), "no game twice on the board")
    S.over(set(na_tabulce) == {e["id"] for e in potvrzene.values()},
           f"the board holds exactly the acknowledged games: {len(set(na_tabulce))} against {len(potvrzene)}")
    for t in tabulka:
        S.over([e["poradi"] for e in t] == list(range(1, len(t) + 1)) and
               all(a["majetek"] >= b["majetek"] for a, b in zip(t, t[1:])), "each board ranked, best first")
    # Three servers given the same new record at the same moment: one stores it (201), the
    # others answer with that entry (200). Two keys taking one new name at the same moment:
    # one of them gets it, the other is refused.
    def naraz(tela):
        vysledky = [None] * len(tela)
        brana = threading.Barrier(len(tela))

        def posli(k):
            brana.wait()
            vysledky[k] = servery[k % 3].json("POST", "/api/hry", tela[k], cas=30)[:3:2]

        vl = [threading.Thread(target=posli, args=(k,)) for k in range(len(tela))]
        for v in vl:
            v.start()
        for v in vl:
            v.join(60)
        return vysledky

    for kolo in range(10):
        telo = S.podepis(podpis, "naraz", S.zaznam("Naráz", 1, [kolo + 1])[0])
        v = naraz([telo] * 3)
        S.over(sorted(st for st, _ in v) == [200, 200, 201] and len({e["id"] for _, e in v}) == 1,
               f"one record at once on three servers is one entry: {v}")
        v = naraz([S.podepis(podpis, f"klic-{kolo}-{k}", S.zaznam(f"Nové jméno {kolo}", 1, [k])[0])
                   for k in range(3)])
        S.over(sorted(st for st, _ in v) == [201, 409, 409], f"one new name taken at once by three keys: {v}")
    for s in servery:
        S.over(s.zastav() == 0, "a server ends with 0 on SIGTERM after the load")


def skutecna_zatez(skutecny, podpis, zaznamnik, klastr):
    """Three servers replaying real records on one database, 20 clients at once."""
    url = klastr.databaze("skutecna_zatez")
    hry = S.skutecne_hry(zaznamnik, SKUTECNYCH)
    # A name belongs to one key: each name signs with a key of its own.
    tela = [S.podepis(podpis, "hrac-" + jmeno, z) for _, z, jmeno, _, _ in hry]
    volby = ("--za-minutu-adresa", "0", "--za-minutu-hrac", "0", "--max-zaznam", "1048576")
    servery = [S.Server(skutecny, url, *volby) for _ in range(3)]
    potvrzene, zamek = {}, threading.Lock()

    def klient(k):
        for i in range(k, len(tela), 20):
            for pokus in range(20):
                try:
                    status, _, e = servery[(i + pokus) % 3].json("POST", "/api/hry", tela[i], cas=30)
                except (OSError, ValueError, http.client.HTTPException):
                    status, e = None, None
                if status in (200, 201):
                    with zamek:
                        potvrzene[i] = e
                    break
                time.sleep(0.05)

    zacatek = time.monotonic()
    vlakna = [threading.Thread(target=klient, args=(k,)) for k in range(20)]
    for v in vlakna:
        v.start()
    for v in vlakna:
        v.join(120)
    print(f"real records: {len(potvrzene)} of {len(tela)} replayed and acknowledged in"
          f" {time.monotonic() - zacatek:.1f} s by three servers", flush=True)
    S.over(len(potvrzene) == len(tela), f"every real record acknowledged: {len(potvrzene)}")
    for i, e in potvrzene.items():
        _, _, jmeno, majetek, obtiznost = hry[i]
        if (e["jmeno"], e["majetek"], e["obtiznost"]) != (jmeno, majetek, obtiznost):
            S.over(False, f"real record {i} acknowledged as {e}, expected {hry[i][2:]}")
            break
    _, na_tabulce = tabule_serveru(servery, " of real games")
    S.over(len(na_tabulce) == len(set(na_tabulce)) and
           set(na_tabulce) == {e["id"] for e in potvrzene.values()},
           "every real game on the board exactly once")
    for s in servery:
        S.over(s.zastav() == 0, "a real server ends with 0 on SIGTERM")


def main():
    binar, podpis, skutecny, zaznamnik = (os.path.abspath(a) for a in sys.argv[1:5])
    for potreba in ("initdb", "pg_ctl", "createdb"):
        if not os.access(f"{BIN}/{potreba}", os.X_OK):
            print(f"server_postgres.py: {BIN}/{potreba} missing (apt-get install postgresql)")
            sys.exit(1)
    slozka = tempfile.mkdtemp(prefix="vorak-postgres-")
    os.chmod(slozka, 0o700)
    klastr = None
    try:
        klastr = Klastr(slozka)
        s = S.Server(binar, klastr.databaze("pripady"), "--cpu-ms", "200")
        try:
            S.tabulka_pripadu(s, podpis)
        finally:
            S.over(s.zastav() == 0, "the server ends with 0 on SIGTERM")
        zatez(binar, podpis, klastr, slozka)
        S.skutecne_pripady(skutecny, podpis, zaznamnik, slozka, klastr.databaze("skutecne"))
        skutecna_zatez(skutecny, podpis, zaznamnik, klastr)
    finally:
        if klastr:
            klastr.stop()
        shutil.rmtree(slozka, ignore_errors=True)
    if S.chyby:
        print(f"server_postgres.py: {len(S.chyby)} check(s) FAILED")
        sys.exit(1)
    print("server_postgres.py: every check passed")


if __name__ == "__main__":
    main()
