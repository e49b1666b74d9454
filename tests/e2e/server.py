#!/usr/bin/env python3
"""vorak-server over real HTTP on loopback, on SQLite: the table of submissions (also run on
PostgreSQL by server_postgres.py), the limits per address and per player, a client holding
connections open while others are answered, slow clients cut off, garbage on the socket, the
program's own verifier, and the command line.

Usage: server.py SERVER_WITH_TEST_VERIFIER SIGNING_HELPER VORAK_SERVER
"""
import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

LIMIT_ZAZNAMU = 4096   # --max-zaznam of the servers started here


class Server:
    """One vorak-server on a free loopback port; its log is kept in memory."""

    def __init__(self, binar, databaze, *volby, cwd=None):
        self.log = []
        self.p = subprocess.Popen(
            [binar, "--port", "0", *(["--databaze", databaze] if databaze else []),
             "--max-zaznam", str(LIMIT_ZAZNAMU), *volby],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            text=True, errors="replace", cwd=cwd)
        self.port = None
        pripraven = threading.Event()

        def cti():
            for radek in self.p.stderr:
                self.log.append(radek.rstrip("\n"))
                m = re.search(r"listening on [^ ]*:(\d+),", radek)
                if m:
                    self.port = int(m.group(1))
                    pripraven.set()
            pripraven.set()

        threading.Thread(target=cti, daemon=True).start()
        if not pripraven.wait(30) or self.port is None:
            self.p.kill()
            raise RuntimeError("the server did not start:\n" + "\n".join(self.log))

    def pozadavek(self, metoda, cesta, telo=None, zdroj="127.0.0.1", cas=20, hlavicky=None):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=cas,
                                       source_address=(zdroj, 0))
        try:
            c.request(metoda, cesta, body=telo, headers=hlavicky or {})
            r = c.getresponse()
            return r.status, dict(r.getheaders()), r.read()
        finally:
            c.close()

    def json(self, metoda, cesta, telo=None, **k):
        status, hlavicky, obsah = self.pozadavek(metoda, cesta, telo, **k)
        return status, hlavicky, json.loads(obsah)

    def zastav(self):
        if self.p.poll() is None:
            self.p.send_signal(signal.SIGTERM)
            try:
                return self.p.wait(15)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
                raise
        return self.p.returncode


chyby = []


def over(podminka, popis):
    if not podminka:
        chyby.append(popis)
        print("FAILED:", popis, flush=True)


def zaznam(jmeno, obtiznost, zmeny, tvrdi=None, verze="vorak-zkouska 1", navic=""):
    """A record of the tests' shape; the month lines claim the fortune the replay reaches."""
    z = f"{verze}\njmeno {jmeno}\nobtiznost {obtiznost}\nplaveb {len(zmeny)}\n"
    majetek = 5000
    for i, d in enumerate(zmeny, 1):
        majetek += d
        z += f"mesic {i} {d:+d} {majetek}\n"
    if tvrdi is not None:
        z += f"tvrdi {tvrdi}\n"
    return z + navic, majetek


def podepis(podpis, seminko, z):
    return subprocess.run([podpis, "podepis", seminko], input=z.encode(), capture_output=True,
                          check=True).stdout


def tabulka_pripadu(s, podpis):
    """The submissions every storage must answer alike."""
    # A game, and its answer: the entry as the replay found it.
    z, majetek = zaznam("Wang Li", 2, [500, -20, 1000])
    telo = podepis(podpis, "wang", z)
    status, hlavicky, e = s.json("POST", "/api/hry", telo)
    over(status == 201, f"a new game is 201, got {status} {e}")
    over(e.get("jmeno") == "Wang Li" and e.get("majetek") == majetek and e.get("obtiznost") == 2
         and e.get("mesicu") == 3 and e.get("poradi") == 1 and len(e.get("id", "")) == 64,
         f"the entry of a new game: {e}")
    over(hlavicky.get("Location") == "/api/hry/" + e.get("id", ""), f"Location: {hlavicky}")
    prvni = e

    # The same record again: the same entry, 200.
    status, _, e = s.json("POST", "/api/hry", telo)
    over(status == 200 and e == prvni, f"the same record again is 200 and the same entry: {status} {e}")

    # A forged fortune: the claim is ignored, the replay's fortune is ranked.
    z, majetek = zaznam("Wang Li", 2, [300, 200], tvrdi=9999999)
    status, _, e = s.json("POST", "/api/hry", podepis(podpis, "wang", z))
    over(status == 201 and e.get("majetek") == majetek == 5500, f"a forged fortune: {status} {e}")

    # Refusals, each with its status and a reason naming the fault.
    zmeneny_mesic, _ = zaznam("Wang Li", 2, [500, 20])
    zmeneny_mesic = zmeneny_mesic.replace("mesic 2 +20 5520", "mesic 2 +20 9520")
    neznama, _ = zaznam("Wang Li", 1, [1], verze="vorak 99")
    podepsany = podepis(podpis, "wang", zaznam("Wang Li", 3, [7])[0]).decode()
    zmeneny = podepsany.replace("+7 5007", "+7 5008").replace("5007\n", "5008\n")
    jiny_klic = subprocess.run([podpis, "klic", "zlodej"], capture_output=True, text=True,
                               check=True).stdout.strip()
    vlastni_klic = re.search(r"#klic ([0-9a-f]+)", podepsany).group(1)
    cizi_klic = podepsany.replace(vlastni_klic, jiny_klic)
    velky = zaznam("Wang Li", 1, [1] * 300)[0]
    pripady = [
        ("a month that differs", podepis(podpis, "wang", zmeneny_mesic), 422, "měsíc 2 nesouhlasí"),
        ("an unknown version", podepis(podpis, "wang", neznama), 422, "neznámá verze záznamu: vorak 99"),
        ("a record too large", podepis(podpis, "wang", velky), 413, "příliš velký"),
        ("a malformed record", podepis(podpis, "wang", "vorak-zkouska 1\nnesmysl\n"), 400, "poškozený"),
        ("a key without a signature", (zaznam("Wang Li", 1, [1])[0] + "#klic " + "a" * 64 + "\n").encode(),
         400, "klíč bez podpisu"),
        ("not UTF-8", podepis(podpis, "wang", "vorak-zkouska 1\njmeno \xff\n".encode("latin-1").decode("latin-1")),
         400, "poškozený"),
        ("an unsigned record", zaznam("Wang Li", 1, [1])[0].encode(), 403, "není podepsán"),
        ("a record changed after signing", zmeneny.encode(), 403, "podpis záznamu neplatí"),
        ("another key in place of the signer's", cizi_klic.encode(), 403, "podpis záznamu neplatí"),
        ("a name another key has taken", podepis(podpis, "zlodej", zaznam("Wang Li", 2, [90000])[0]), 409,
         "patří jinému klíči"),
        ("a replay out of CPU time", podepis(podpis, "wang", zaznam("Wang Li", 1, [1], navic="pocitej 100000000000\n")[0]),
         422, "překročilo svůj čas"),
        ("an empty body", b"", 400, "prázdný"),
    ]
    for popis, telo, cekany, duvod in pripady:
        status, _, e = s.json("POST", "/api/hry", telo)
        over(status == cekany and duvod in e.get("chyba", ""),
             f"{popis}: expected {cekany} '{duvod}', got {status} {e}")

    # A name of HTML's characters, ranked below on the same board.
    z, _ = zaznam("<Li & 'Wang'>", 2, [-100])
    status, _, spatne = s.json("POST", "/api/hry", podepis(podpis, "html", z))
    over(status == 201 and spatne.get("poradi") == 3, f"a third game of difficulty 2: {status} {spatne}")

    # The board: best first, only the verified games, each once.
    status, _, t = s.json("GET", "/api/tabulka?obtiznost=2")
    over(status == 200 and [x["majetek"] for x in t] == [6480, 5500, 4900]
         and [x["poradi"] for x in t] == [1, 2, 3], f"the board of difficulty 2: {status} {t}")
    status, _, t = s.json("GET", "/api/tabulka?obtiznost=2&obdobi=mesic&hrac=" +
                          urllib.parse.quote("Wang Li"))
    over(status == 200 and [x["majetek"] for x in t] == [6480, 5500], f"the month's board of one player: {t}")
    status, _, t = s.json("GET", "/api/tabulka?obtiznost=3")
    over(status == 200 and t == [], f"an empty board: {status} {t}")
    for spatny in ("obtiznost=4", "obtiznost=x", "obdobi=rok", "pocet=0", "hrac=" + "x" * 73):
        status, _, e = s.json("GET", "/api/tabulka?" + spatny)
        over(status == 400 and "chyba" in e, f"a wrong board query {spatny}: {status} {e}")

    # One game with its record, and the record to download.
    status, _, e = s.json("GET", "/api/hry/" + prvni["id"])
    over(status == 200 and e.get("zaznam") == zaznam("Wang Li", 2, [500, -20, 1000])[0]
         and e.get("majetek") == prvni["majetek"], f"one game with its record: {status} {e}")
    status, hlavicky, obsah = s.pozadavek("GET", "/api/hry/" + prvni["id"] + "/zaznam")
    over(status == 200 and obsah.decode() == e.get("zaznam") and
         "attachment" in hlavicky.get("Content-Disposition", ""), f"the record to download: {status}")
    for cesta in ("/api/hry/" + "0" * 64, "/api/hry/x/zaznam", "/nic"):
        status, _, e = s.json("GET", cesta)
        over(status == 404 and "chyba" in e, f"{cesta}: {status} {e}")

    # The HTML board, without JavaScript: names escaped, links to watch and to download.
    status, hlavicky, obsah = s.pozadavek("GET", "/?obtiznost=2")
    html = obsah.decode()
    over(status == 200 and hlavicky.get("Content-Type", "").startswith("text/html"), f"GET /: {status}")
    over("&lt;Li &amp; &#39;Wang&#39;&gt;" in html and "<Li" not in html, "the HTML board escapes names")
    over(f'/api/hry/{prvni["id"]}/zaznam' in html and "6480$" in html and "<script" not in html,
         "the HTML board links the record and shows the fortune")

    status, _, e = s.json("GET", "/api/zdravi")
    over(status == 200 and e.get("stav") == "v pořádku", f"health: {status} {e}")
    status, hlavicky, _ = s.pozadavek("DELETE", "/api/hry")
    over(status == 405 and hlavicky.get("Allow") == "POST", f"a wrong method: {status}")
    status, _, _ = s.pozadavek("POST", "/api/tabulka", b"x")
    over(status == 405, f"POST to a board: {status}")


def surovy(port, data, zdroj="127.0.0.1", cas=5):
    """Sends raw bytes and returns what came back before the server closed or cas passed."""
    with socket.create_connection(("127.0.0.1", port), timeout=cas, source_address=(zdroj, 0)) as c:
        try:
            c.sendall(data)
            c.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        odpoved = b""
        try:
            while (kus := c.recv(65536)):
                odpoved += kus
        except OSError:
            pass
        return odpoved


def jen_serveru(binar, podpis, skutecny, slozka):
    """What one server does on its own: limits, floods, slow clients, garbage."""
    # Limits per address and per player.
    s = Server(binar, os.path.join(slozka, "limity.sqlite"), "--za-minutu-adresa", "3",
               "--za-minutu-hrac", "2")
    try:
        vysledky = [s.json("POST", "/api/hry", podepis(podpis, "a", zaznam("Limit A", 1, [i])[0]))[0]
                    for i in range(1, 4)]
        status, hlavicky, e = s.json("POST", "/api/hry", podepis(podpis, "b", zaznam("Limit B", 1, [9])[0]))
        over(vysledky == [201, 201, 429], f"the player's limit (2 a minute): {vysledky}")
        over(status == 429 and "adresy" in e.get("chyba", "") and "Retry-After" in hlavicky,
             f"the address's limit (3 a minute): {status} {e}")
        status, _, e = s.json("POST", "/api/hry", podepis(podpis, "b", zaznam("Limit B", 1, [9])[0]),
                              zdroj="127.0.0.2")
        over(status == 201, f"another address is not limited by the first: {status} {e}")
    finally:
        over(s.zastav() == 0, "the server ends with 0 on SIGTERM")

    # One client holds every connection it may and trickles bytes; the others are answered,
    # and the slow ones are cut off after the idle time.
    s = Server(binar, os.path.join(slozka, "zaplava.sqlite"), "--max-spojeni-adresa", "8",
               "--casovy-limit", "2")
    drzene = []
    try:
        for _ in range(20):
            try:
                c = socket.create_connection(("127.0.0.1", s.port), timeout=5,
                                             source_address=("127.0.0.3", 0))
                c.sendall(b"POST /api/hry HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\nvorak")
                drzene.append(c)
            except OSError:
                pass
        zacatek = time.monotonic()
        for _ in range(20):
            status, _, _ = s.pozadavek("GET", "/api/tabulka?obtiznost=1", cas=5)
            over(status == 200, f"another client during the flood: {status}")
        over(time.monotonic() - zacatek < 5, "twenty boards during the flood within 5 s")
        # The flooder's connections beyond its 8 were refused or closed at once.
        otevrene = 0
        for c in drzene:
            c.settimeout(0.2)
            try:
                if c.recv(1) == b"":
                    continue
            except socket.timeout:
                otevrene += 1
            except OSError:
                continue
        over(otevrene == 8, f"one address holds at most 8 connections, held {otevrene}")
        # After the idle time the server closes what they left unfinished.
        time.sleep(3.5)
        zavrene = 0
        for c in drzene:
            c.settimeout(2)
            try:
                while c.recv(4096):
                    pass
                zavrene += 1
            except ConnectionResetError:
                zavrene += 1
            except socket.timeout:
                pass
        over(zavrene == len(drzene), f"slow clients are cut off: {zavrene} of {len(drzene)}")

        # Garbage on the socket: each answered with an error or closed, and the server lives.
        smeti = [
            b"\x00\xff" * 1000,
            b"GET / HTTP/1.1\r\n" + b"X: " + b"a" * 100000 + b"\r\n\r\n",
            b"GET /" + b"a" * 100000 + b" HTTP/1.1\r\nHost: x\r\n\r\n",
            b"POST /api/hry HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n",
            b"POST /api/hry HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n",
            b"POST /api/hry HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999999999999\r\n\r\n",
            b"POST /api/hry HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
            + b"1000\r\n" + b"a" * 4096 + b"\r\n" + b"1000\r\n" + b"a" * 4096 + b"\r\n0\r\n\r\n",
            b"GET /api/tabulka?obtiznost=%00%ff HTTP/1.1\r\nHost: x\r\n\r\n",
            b"GET /hra/../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n",
        ]
        for data in smeti:
            odpoved = surovy(s.port, data)
            over(odpoved == b"" or re.match(rb"HTTP/1\.[01] [45]\d\d", odpoved),
                 f"garbage answered with an error: {data[:60]!r} -> {odpoved[:80]!r}")
        over(s.p.poll() is None, "the server lives after the garbage")
        status, _, _ = s.pozadavek("GET", "/api/zdravi")
        over(status == 200, f"health after the garbage: {status}")
    finally:
        for c in drzene:
            c.close()
        over(s.zastav() == 0, "the server ends with 0 on SIGTERM after the flood")

    # The page's folder on the same origin; nothing outside it.
    stranka = os.path.join(slozka, "stranka")
    os.makedirs(stranka)
    with open(os.path.join(stranka, "index.html"), "w") as f:
        f.write("<!DOCTYPE html><title>Vorak</title>")
    with open(os.path.join(slozka, "tajne"), "w") as f:
        f.write("tajne")
    os.symlink(os.path.join(slozka, "tajne"), os.path.join(stranka, "odkaz"))
    s = Server(binar, os.path.join(slozka, "stranka.sqlite"), "--stranka", stranka)
    try:
        status, hlavicky, obsah = s.pozadavek("GET", "/hra/")
        over(status == 200 and b"<title>Vorak" in obsah and hlavicky.get("Content-Type", "").startswith("text/html"),
             f"the page under /hra/: {status} {obsah[:40]!r}")
        for cesta in ("/hra/odkaz", "/hra/%2e%2e/tajne", "/hra//etc/passwd", "/hra/nic.js"):
            status, _, obsah = s.pozadavek("GET", cesta)
            over(status == 404 and b"tajne" not in obsah and b"root:" not in obsah,
                 f"{cesta} stays inside the page's folder: {status}")
        odpoved = surovy(s.port, b"GET /hra/../tajne HTTP/1.1\r\nHost: x\r\n\r\n")
        over(b"tajne\n" not in odpoved and not odpoved.endswith(b"tajne"), "a raw .. stays inside")
        status, hlavicky, _ = s.pozadavek("GET", "/hra")
        over(status == 301 and hlavicky.get("Location") == "/hra/", f"/hra to /hra/: {status}")
    finally:
        s.zastav()

    # The program itself: without the engine's rules it refuses every record as unknown.
    s = Server(skutecny, None, cwd=slozka)
    try:
        status, _, e = s.json("POST", "/api/hry", podepis(podpis, "wang", zaznam("Wang Li", 2, [500])[0]))
        over(status == 422 and "neznámá verze záznamu: vorak-zkouska 1" == e.get("chyba"),
             f"vorak-server knows no version yet: {status} {e}")
        over(os.path.exists(os.path.join(slozka, "vorak.sqlite")), "the default database beside it")
        over(any(r.startswith("<5>") and "listening on" in r for r in s.log) and
             all(re.match(r"<[3-6]>", r) for r in s.log) and not any(r.startswith(("<3>", "<4>")) for r in s.log),
             f"journald's priorities, and no warning at a plain start: {s.log[:3]}")
    finally:
        s.zastav()
    # An IPv6 loopback address.
    s = Server(skutecny, os.path.join(slozka, "ipv6.sqlite"), "--adresa", "::1")
    try:
        c = http.client.HTTPConnection("::1", s.port, timeout=10)
        c.request("GET", "/api/zdravi")
        over(c.getresponse().status == 200, "--adresa ::1 answers over IPv6")
        c.close()
        over(any("listening on [::1]:" in r for r in s.log), "the log names the IPv6 address")
    finally:
        s.zastav()
    r = subprocess.run([skutecny, "--help"], capture_output=True, text=True)
    over(r.returncode == 0 and "--databaze" in r.stdout and "--stranka" in r.stdout, "--help")
    r = subprocess.run([skutecny, "--port", "x"], capture_output=True, text=True)
    over(r.returncode == 2 and "--port" in r.stderr, f"a wrong option: {r.returncode} {r.stderr}")
    r = subprocess.run([skutecny, "--adresa", "localhost"], capture_output=True, text=True)
    over(r.returncode == 2, f"a name in place of an address: {r.returncode}")


def main():
    binar, podpis, skutecny = (os.path.abspath(a) for a in sys.argv[1:4])
    slozka = tempfile.mkdtemp(prefix="vorak-server-")
    try:
        s = Server(binar, os.path.join(slozka, "tabulka.sqlite"), "--cpu-ms", "200")
        try:
            tabulka_pripadu(s, podpis)
        finally:
            over(s.zastav() == 0, "the server ends with 0 on SIGTERM")
        jen_serveru(binar, podpis, skutecny, slozka)
    finally:
        shutil.rmtree(slozka, ignore_errors=True)
    if chyby:
        print(f"server.py: {len(chyby)} check(s) FAILED")
        sys.exit(1)
    print("server.py: every check passed")


if __name__ == "__main__":
    main()
