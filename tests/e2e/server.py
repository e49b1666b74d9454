#!/usr/bin/env python3
"""vorak-server over real HTTP on loopback, on SQLite: the table of submissions (also run on
PostgreSQL by server_postgres.py), the limits per address and per player, a client holding
connections open while others are answered, slow clients cut off, garbage on the socket, the
program itself replaying real records of the game (made by vorak_server_zaznam), and the
command line.

Usage: server.py SERVER_WITH_TEST_VERIFIER SIGNING_HELPER VORAK_SERVER RECORD_MAKER
"""
import datetime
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
            try:
                c.request(metoda, cesta, body=telo, headers=hlavicky or {})
                r = c.getresponse()
            except (BrokenPipeError, ConnectionResetError):
                # A body the server refuses from its length alone is answered and the
                # connection closed while the rest is still being sent: the answer is there.
                if c.sock is None:
                    raise
                r = http.client.HTTPResponse(c.sock, method=metoda)
                r.begin()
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

    # The program itself: a record of another shape is no record of the game.
    s = Server(skutecny, None, cwd=slozka)
    try:
        status, _, e = s.json("POST", "/api/hry", podepis(podpis, "wang", zaznam("Wang Li", 2, [500])[0]))
        over(status == 400 and "poškozený záznam: není to záznam hry" == e.get("chyba"),
             f"vorak-server reads only the game's records: {status} {e}")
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


def hra(zaznamnik, *argumenty, kod=0):
    """A real record of the game, made by the game's own code (vorak_server_zaznam)."""
    r = subprocess.run([zaznamnik, *map(str, argumenty)], capture_output=True, text=True)
    if r.returncode != kod:
        raise RuntimeError(f"vorak_server_zaznam {argumenty}: {r.returncode} {r.stderr}")
    return r.stdout


def prepis(zaznamnik, z, *upravy):
    """The record edited and written again by the game's writer, its digest made anew."""
    return subprocess.run([zaznamnik, "prepis", *upravy], input=z, capture_output=True,
                          text=True, check=True).stdout


def jmeno_hry(z):
    """The player's name the record's result line gives, as the board shows it (UTF-8)."""
    token = re.search(r"^vysledek \S+ \S+ \S+ \S+ (.*)$", z, re.M).group(1)
    bajty, i = bytearray(), 0
    while i < len(token):
        c = token[i]
        if c == "\\" and token[i + 1] == "x":
            bajty.append(int(token[i + 2:i + 4], 16))
            i += 4
            continue
        if c == "\\":
            bajty += token[i + 1].encode()
            i += 2
            continue
        bajty += b" " if c == "_" else c.encode()
        i += 1
    return bytes(bajty).decode("cp852")


def skutecne_hry(zaznamnik, pocet, od=1):
    """`pocet` real records of games that ended with a name the board takes, from seed `od`:
    (seed, record, name, fortune, difficulty)."""
    hry = []
    seminko = od
    while len(hry) < pocet:
        r = subprocess.run([zaznamnik, str(seminko), "20000"], capture_output=True, text=True)
        if r.returncode == 0 and "\nvysledek " in r.stdout:
            jmeno = jmeno_hry(r.stdout)
            if jmeno.strip() and all(ord(c) >= 0x20 and c != "\x7f" for c in jmeno):
                majetek, _, _, obtiznost = vysledek(r.stdout)
                hry.append((seminko, r.stdout, jmeno, majetek, obtiznost))
        seminko += 1
    return hry


def vysledek(z):
    """The claimed result: fortune, months, voyages, difficulty."""
    m = re.search(r"^vysledek (-?\d+) (\d+) (\d+) (\d)", z, re.M)
    return tuple(int(x) for x in m.groups())


def skutecne_pripady(skutecny, podpis, zaznamnik, slozka, databaze):
    """vorak-server replaying records the game made: the board, the same record twice, a
    forged fortune, an edited key, another version, the limits, and the board of each day."""
    dnes = datetime.datetime.now(datetime.timezone.utc).date()
    vcera = dnes - datetime.timedelta(days=1)
    klasicka = hra(zaznamnik, 44, 20000)
    druha = hra(zaznamnik, 19, 20000)
    denni = hra(zaznamnik, 2, 0, vcera.strftime("%Y%m%d"), 4000)
    dlouha = hra(zaznamnik, 3, 0, vcera.strftime("%Y%m%d"), 150000)
    over(len(dlouha) < 1000000, f"the long record fits the body: {len(dlouha)}")
    s = Server(skutecny, databaze, "--max-zaznam", "1048576")
    try:
        majetek, mesicu, plaveb, obtiznost = vysledek(klasicka)
        status, _, e = s.json("POST", "/api/hry", podepis(podpis, "m", klasicka))
        over(status == 201 and e.get("majetek") == majetek and e.get("mesicu") == mesicu
             and e.get("plaveb") == plaveb and e.get("obtiznost") == obtiznost
             and e.get("jmeno") == "m+" and e.get("den") is None and e.get("verze") == "1.0.0",
             f"a real game is ranked at what its replay reached: {status} {e}")
        prvni = e
        status, _, e = s.json("POST", "/api/hry", podepis(podpis, "m", klasicka))
        over(status == 200 and e == prvni, f"the same real record again: {status} {e}")
        d_majetek = vysledek(druha)[0]
        status, _, e = s.json("POST", "/api/hry", podepis(podpis, "u", druha))
        over(status == 201 and e.get("majetek") == d_majetek, f"a second real game: {status} {e}")
        status, _, t = s.json("GET", f"/api/tabulka?obtiznost={obtiznost}")
        over(status == 200 and sorted(x["majetek"] for x in t) == sorted([majetek, d_majetek])
             and t[0]["majetek"] == max(majetek, d_majetek), f"the board of real games: {t}")

        # A forged fortune: the claimed result raised and the record's digest made again, so that
        # the reader takes it; the replay does not reach it, and nothing of it is ranked.
        vyssi = prepis(zaznamnik, klasicka, f"jmeni={majetek + 1000000}")
        pripady = [
            ("a forged fortune", vyssi, 422, f"liší ve výsledku (po měsíci {mesicu})"),
            ("a key taken away in month 2", prepis(zaznamnik, klasicka, "klic=2"), 422,
             "hra se od záznamu liší v měsíci 2"),
            ("a version the server has no rules for", prepis(zaznamnik, klasicka, "hra=0.9.0"),
             422, "neznámá verze záznamu: vorak-zaznam 1, hra 0.9.0, pravidla 1"),
            ("another day's name on a daily", prepis(zaznamnik, denni,
                                                      "den=" + (vcera - datetime.timedelta(days=1)).isoformat()),
             422, "hra se od záznamu liší v měsíci 1"),
            ("an edited line", klasicka.replace("seminko 44", "seminko 45"), 400, "součet nesouhlasí"),
            ("a record too large", klasicka + "?x " + "a" * 1100000 + "\n", 413, "příliš velký"),
        ]
        for popis, z, cekany, duvod in pripady:
            status, _, e = s.json("POST", "/api/hry", podepis(podpis, "m", z))
            over(status == cekany and duvod in e.get("chyba", ""),
                 f"{popis}: expected {cekany} '{duvod}', got {status} {e}")
        status, _, t = s.json("GET", f"/api/tabulka?obtiznost={obtiznost}&pocet=1000")
        over(len(t) == 2 and all(x["majetek"] != majetek + 1000000 for x in t),
             f"nothing forged on the board: {t}")

        # Yesterday's daily voyage, sent today: on yesterday's board, on no classic one.
        status, _, e = s.json("POST", "/api/hry", podepis(podpis, "wang", denni))
        over(status == 201 and e.get("den") == vcera.isoformat() and e.get("plaveb") == 24
             and e.get("obtiznost") == 2 and e.get("jmeno") == "Wang Li" and e.get("poradi") == 1,
             f"yesterday's daily voyage: {status} {e}")
        denni_id = e.get("id")
        status, _, t = s.json("GET", "/api/tabulka?den=" + vcera.isoformat())
        over(status == 200 and [x["id"] for x in t] == [denni_id], f"yesterday's board: {t}")
        status, _, t = s.json("GET", "/api/tabulka?den=" + dnes.isoformat())
        over(status == 200 and t == [], f"today's board is another: {t}")
        for o in (1, 2, 3):
            for obdobi in ("vse", "mesic"):
                status, _, t = s.json("GET", f"/api/tabulka?obtiznost={o}&obdobi={obdobi}")
                over(denni_id not in [x["id"] for x in t], f"a daily on a classic board {o} {obdobi}")
        for spatny in ("2026-02-30", "x", "2026-12-31T00", ""):
            status, _, e = s.json("GET", "/api/tabulka?den=" + urllib.parse.quote(spatny))
            over(status == 400 and "datum" in e.get("chyba", ""), f"a day that is no date {spatny!r}: {status} {e}")
        status, _, e = s.json("GET", "/api/hry/" + denni_id)
        over(status == 200 and e.get("den") == vcera.isoformat() and e.get("zaznam") == denni,
             f"the daily's entry carries its day: {status}")
        status, _, obsah = s.pozadavek("GET", "/?den=" + vcera.isoformat())
        html = obsah.decode()
        over(status == 200 and f"Plavba dne {vcera.isoformat()}" in html and "Wang Li" in html
             and f'href="/?den={vcera.isoformat()}"' in html, "the HTML board of the day")
        status, _, obsah = s.pozadavek("GET", "/?obtiznost=2")
        over(f'href="/?den={vcera.isoformat()}"' in obsah.decode() and "Wang Li" not in obsah.decode(),
             "the classic HTML board links the day and does not show the daily")
        status, _, obsah = s.pozadavek("GET", "/?den=2026-13-01")
        over(status == 400, f"the HTML board of no date: {status}")

        # The long daily is accepted within the default limits.
        status, _, e = s.json("POST", "/api/hry", podepis(podpis, "wang", dlouha))
        over(status == 201 and e.get("den") == vcera.isoformat(), f"a long daily: {status} {e}")
    finally:
        over(s.zastav() == 0, "the real server ends with 0 on SIGTERM")

    # The same long record over a replay's limits of CPU time and keys (a database of their
    # own, where it is not already on the board).
    for volba, hodnota, duvod in (("--cpu-ms", "1", "přehrání záznamu trvalo příliš dlouho"),
                                  ("--max-klaves", "1000", "příliš mnoho kláves")):
        s = Server(skutecny, os.path.join(slozka, f"meze{volba}.sqlite"), "--max-zaznam",
                   "1048576", volba, hodnota)
        try:
            status, _, e = s.json("POST", "/api/hry", podepis(podpis, "wang", dlouha))
            over(status == 422 and duvod in e.get("chyba", ""), f"{volba} {hodnota}: {status} {e}")
            status, _, t = s.json("GET", "/api/tabulka?den=" + vcera.isoformat())
            over(t == [], f"nothing ranked over the limits: {t}")
        finally:
            s.zastav()


def main():
    binar, podpis, skutecny, zaznamnik = (os.path.abspath(a) for a in sys.argv[1:5])
    slozka = tempfile.mkdtemp(prefix="vorak-server-")
    try:
        s = Server(binar, os.path.join(slozka, "tabulka.sqlite"), "--cpu-ms", "200")
        try:
            tabulka_pripadu(s, podpis)
        finally:
            over(s.zastav() == 0, "the server ends with 0 on SIGTERM")
        jen_serveru(binar, podpis, skutecny, slozka)
        skutecne_pripady(skutecny, podpis, zaznamnik, slozka, os.path.join(slozka, "skutecne.sqlite"))
    finally:
        shutil.rmtree(slozka, ignore_errors=True)
    if chyby:
        print(f"server.py: {len(chyby)} check(s) FAILED")
        sys.exit(1)
    print("server.py: every check passed")


if __name__ == "__main__":
    main()
