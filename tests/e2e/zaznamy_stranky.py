"""The page's records, in headless Chromium: every game recorded into the page's store (the
switch turns it off, and is remembered), ?seminko=N, the page's replay of a chosen record
and of its own latest (its keys, nothing written to the store, a bad record refused), and
the same records everywhere: a record made in the page checks with the terminal's
`vorak --over` and with the page's own, a record made by the terminal checks in the page,
each printing the same line, in Czech and in English. Run as part "zaznamy" of
tests/e2e/prohlizec.py, whose helpers it uses (P)."""

import io
import json
import os
import re
import signal
import subprocess
import tarfile
import tempfile
import threading
import time
import urllib.request

from selenium.webdriver.common.by import By
from stranka import Keys, Stranka

PLATI = re.compile(r"Záznam platí: jmění (-?\d+) \$, měsíců (\d+), plaveb (\d+)\.")


def zaznamy_v_ulozisti(s):
    """The page's records (name -> bytes) in its store."""
    return {k: v for k, v in (s.soubory(obsah=True) or {}).items() if k.startswith("zaznamy/")}


def over_v_strance(s, zaznam, katalog=None):
    """The browser build's `vorak --over` on the record, in the page: what it prints and its
    exit status. `katalog` names the language whose texts the program is handed."""
    return s.d.execute_async_script("""
        const [zaznam, jazyk, hotovo] = arguments;
        const vystup = [];
        const tabulka = () => jazyk && self.VORAK_KATALOGY && self.VORAK_KATALOGY[jazyk] ?
            {katalog: self.VORAK_KATALOGY[jazyk].hra} : {};
        const spust = () => VorakHra({
            arguments: ['--jazyk', 'cs', '--over', '/zaznam.txt'],
            zaznam: new Uint8Array(zaznam), ...tabulka(),
            print: (t) => vystup.push(t), printErr: (t) => vystup.push(t),
            instantiateWasm: (importy, dej) => {
                fetch('vorak.wasm').then((r) => r.arrayBuffer())
                    .then((b) => WebAssembly.instantiate(b, importy))
                    .then((v) => dej(v.instance));
                return {};
            },
            onExit: (kod) => hotovo([vystup.join('\\n'), kod]),
            quit: (kod) => hotovo([vystup.join('\\n'), kod]),
        }).catch((e) => hotovo([String(e), -1]));
        // The program's main returns without ending the runtime: its output is all there
        // once the record is checked.
        const cekej = () => setTimeout(() => vystup.length ? hotovo([vystup.join('\\n'), null]) : cekej(), 20);
        if (jazyk && !(self.VORAK_KATALOGY && self.VORAK_KATALOGY[jazyk])) {
            const sk = document.createElement('script');
            sk.src = `katalog-${jazyk}.js`;
            sk.onload = () => { spust(); cekej(); };
            document.head.appendChild(sk);
        } else {
            spust();
            cekej();
        }""", list(zaznam), katalog)


def over_v_terminalu(program, zaznam):
    """The terminal's `vorak --over` on the record: what it prints (the file named as the
    page names its own) and its exit status."""
    with tempfile.NamedTemporaryFile("wb", suffix=".txt", delete=False) as f:
        f.write(zaznam)
    try:
        r = subprocess.run([program, "--jazyk", "cs", "--over", f.name], capture_output=True,
                           text=True, timeout=30, env={**os.environ, "LANG": "C.UTF-8"})
        return (r.stdout + r.stderr).strip().replace(f.name, "/zaznam.txt"), r.returncode
    finally:
        os.unlink(f.name)


def hra_do_tabulky(P, s, jazyk="cs"):
    """A new game, a purchase, a voyage and quitting into the hall of fame up to the page's
    offer of a new game; gives the fortune the hall of fame shows."""
    en = jazyk == "en"
    k = P.krok_en if en else P.krok
    s.klavesy("N" if en else "Z")
    k(s, "DIFFICULTY OF THE GAME:" if en else "OBTIZNOST HRY:")
    s.klavesy("M" if en else "S")
    k(s, "PLEASE ENTER YOUR NAME:" if en else "PROSIM ZADEJTE VASE JMENO:")
    s.klavesy("Li Pao", Keys.ENTER)
    k(s, P.MENU_MESTA_EN if en else P.MENU_MESTA)
    P.nakup(s, jazyk)
    p = P.plavba(s, jazyk)
    majetek = int(p["hotovost"]) + int(p["konto"]) - int(p["dluh"])
    s.klavesy("M" if en else "Z")
    k(s, "MAIN MENU:" if en else "HLAVNI MENU:")
    s.klavesy("Q" if en else "K")
    k(s, "Press SPACE!" if en else "Gratuluji zapsal jsi se do tabulky nejlepších")
    s.klavesy(Keys.SPACE)
    k(s, "Press SPACE to end the program!" if en else "Pro ukončení programu stiskni klávesu SPACE!")
    s.klavesy(Keys.SPACE)
    P.krok(s, "Testers of this game in alphabet" + ("ical order:" if en else " order:"))
    s.klavesy(Keys.SPACE)
    cekej_na_konec(s)
    return majetek


def cekej_na_konec(s, limit=10.0):
    konec = time.monotonic() + limit
    while time.monotonic() < konec and s.js("return document.getElementById('znovu').hidden;"):
        time.sleep(0.02)
    return not s.js("return document.getElementById('znovu').hidden;")


def stav(s):
    return s.js("return document.getElementById('stav').textContent;")


def cekej_na_stav(s, podminka, limit=20.0):
    konec = time.monotonic() + limit
    while time.monotonic() < konec and not podminka(stav(s)):
        time.sleep(0.05)
    return stav(s)


def zaznam_ze_stranky(P, url, program, jazyk, seminko):
    """A game played in the page from ?seminko=N, quit into the hall of fame: one record in
    the store, of that seed and language, which the terminal's --over and the page's own
    check to the fortune the hall of fame showed, printing the same line."""
    s = Stranka(f"{url}?jazyk={jazyk}&seminko={seminko}")
    zaznam = None
    try:
        s.otevri()
        (P.krok_en if jazyk == "en" else P.krok)(s, "MAIN MENU:" if jazyk == "en" else "HLAVNI MENU:")
        P.over(f"{jazyk}: recording is on by default",
               s.js("return document.getElementById('zaznamenavat').getAttribute('aria-pressed');"), "true")
        majetek = hra_do_tabulky(P, s, jazyk)
        zaznamy = zaznamy_v_ulozisti(s)
        P.over(f"{jazyk}: the ended run left one record in the page's store", len(zaznamy), 1)
        if not zaznamy:
            return None
        zaznam = next(iter(zaznamy.values()))
        text = zaznam.decode("ascii")
        P.over(f"{jazyk}: the record names the seed of the address and the language",
               (re.search(r"^seminko (\d+)$", text, re.M).group(1),
                re.search(r"^jazyk (\w+) ", text, re.M).group(1)), (str(seminko), jazyk))
        terminal = over_v_terminalu(program, zaznam)
        m = PLATI.search(terminal[0])
        P.over(f"{jazyk}: the page's record checks with the terminal's vorak --over "
               "(fortune, months, voyages; exit 0)",
               (m and (int(m.group(1)), int(m.group(2)), int(m.group(3))), terminal[1]),
               ((majetek, 1, 1), 0))
        stranka = over_v_strance(s, zaznam, None if jazyk == "cs" else jazyk)
        P.over(f"{jazyk}: the page's own --over prints the terminal's line", stranka[0], terminal[0])
        P.konec_stranky(s, f"records ({jazyk})")
    except P.Konec:
        s.zavri()
    return zaznam


# The terminal game's keys and screens for a short game, by language.
TERMINAL = {
    "cs": {"menu": "HLAVNI MENU:", "nova": "Z", "obtiznost": ("OBTIZNOST HRY:", "S"),
           "jmeno": "PROSIM ZADEJTE VASE JMENO:", "mesto": "CO MUZES PODNIKNOUT:",
           "odjezd": ("O", "KAM MUZES ODJET:"), "vypis": "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:",
           "nahoda": "NAHODA:", "zpet": "Z", "konec": ("K", "Gratuluji")},
    "en": {"menu": "MAIN MENU:", "nova": "N", "obtiznost": ("DIFFICULTY OF THE GAME:", "M"),
           "jmeno": "PLEASE ENTER YOUR NAME:", "mesto": "WHAT YOU CAN DO:",
           "odjezd": ("T", "WHERE YOU CAN SAIL:"), "vypis": "YOUR INCOME AND COSTS THIS MONTH:",
           "nahoda": "AT SEA:", "zpet": "M", "konec": ("Q", "Press SPACE")},
}


def zaznam_z_terminalu(P, program, adresar, jazyk):
    """A short game played by the terminal game in tmux from --seed, in `jazyk`: its record."""
    k = TERMINAL[jazyk]
    os.makedirs(adresar, exist_ok=True)
    t = P.Terminal(f"{os.path.abspath(program)} --jazyk {jazyk} --seed 31337", adresar)
    slozka = os.path.join(adresar, "zaznamy")
    try:
        t.cekej_na(k["menu"])
        t.klavesy(k["nova"])
        t.cekej_na(k["obtiznost"][0])
        t.klavesy(k["obtiznost"][1])
        t.cekej_na(k["jmeno"])
        t.klavesy("Wu")
        t.klavesa("Enter")
        t.cekej_na(k["mesto"])
        t.klavesy(k["odjezd"][0])
        t.cekej_na(k["odjezd"][1])
        t.klavesy("3")
        t.cekej_na(k["vypis"])
        t.klavesy(" ")
        konec = time.monotonic() + 10
        while time.monotonic() < konec and k["mesto"] not in t.text():
            if k["nahoda"] in t.text():
                t.klavesy(" ")
            time.sleep(0.2)
        t.cekej_na(k["mesto"])
        t.klavesy(k["zpet"])
        t.cekej_na(k["menu"])
        t.klavesy(k["konec"][0])
        t.cekej_na(k["konec"][1])
        konec = time.monotonic() + 15
        while time.monotonic() < konec and not (os.path.isdir(slozka) and os.listdir(slozka)):
            t.klavesy(" ")
            time.sleep(0.3)
    finally:
        t.zavri()
    jmena = sorted(os.listdir(slozka)) if os.path.isdir(slozka) else []
    P.over(f"the terminal game's run in {jazyk} left its record", len(jmena), 1)
    if not jmena:
        return None
    with open(os.path.join(slozka, jmena[0]), "rb") as f:
        return f.read()


def krizove(P, url, program, zaznamy):
    """Records made in either build check in the other to the same line, and a record
    edited in one key is refused by both alike."""
    s = Stranka(url)
    try:
        s.otevri()
        P.krok(s, "HLAVNI MENU:")
        for popis, zaznam, jazyk in zaznamy:
            terminal = over_v_terminalu(program, zaznam)
            stranka = over_v_strance(s, zaznam, None if jazyk == "cs" else jazyk)
            P.over(f"{popis}: the terminal's --over holds (exit 0)",
                   (bool(PLATI.search(terminal[0])), terminal[1]), (True, 0))
            P.over(f"{popis}: the page's --over prints the same line", stranka[0], terminal[0])
        # One key of the last record changed: both name the same first month that differs.
        popis, zaznam, jazyk = zaznamy[0]
        text = zaznam.decode("ascii")
        m = re.search(r"^m \S+ (\S)", text, re.M)
        if m:
            i = m.start(1)
            upraveny = (text[:i] + ("7" if text[i] != "7" else "8") + text[i + 1:]).encode()
            terminal = over_v_terminalu(program, upraveny)
            stranka = over_v_strance(s, upraveny, None if jazyk == "cs" else jazyk)
            P.over(f"{popis}, edited: the terminal refuses it", terminal[1] != 0, True)
            P.over(f"{popis}, edited: the page says what the terminal says", stranka[0], terminal[0])
        P.konec_stranky(s, "records checked in the page")
    except P.Konec:
        s.zavri()


def prehrani(P, url, zaznam, cesta):
    """The page's replay: a record chosen in the file input plays its keys in the page (the
    key bar offers +, - and .), Space pauses it, + makes it faster, it ends with the line of
    its check; the latest of the page's own records plays from its button; q quits; a garbled
    record is refused with the reader's reason. The store is left as it was."""
    s = Stranka(url)
    try:
        s.otevri()
        P.krok(s, "HLAVNI MENU:")
        P.over("the file input for records is hidden from assistive technology, its button named",
               (s.js("return document.getElementById('soubor-zaznamu').getAttribute('aria-hidden');"),
                s.js("return document.getElementById('prehraj').getAttribute('aria-label');")),
               ("true", "Přehrát záznam"))
        # The record comes into the page's store as an archive of the game's files carries it.
        archiv = os.path.join(os.path.dirname(cesta), "vorak-hry.tar")
        with tarfile.open(archiv, "w", format=tarfile.USTAR_FORMAT) as tar:
            clen = tarfile.TarInfo("zaznamy/hra-20270101-000000-1.txt")
            clen.size = len(zaznam)
            tar.addfile(clen, io.BytesIO(zaznam))
        s.d.find_element(By.ID, "soubor").send_keys(archiv)
        P.over("an archive carries a record into the page's store",
               cekej_na_stav(s, lambda t: t.startswith("Nahráno"), 10),
               "Nahráno: zaznamy/hra-20270101-000000-1.txt")
        pred = s.soubory(obsah=True)
        P.over("the uploaded record is stored byte for byte",
               pred.get("zaznamy/hra-20270101-000000-1.txt"), zaznam)
        with open(cesta, "wb") as f:
            f.write(zaznam)
        s.d.find_element(By.ID, "soubor-zaznamu").send_keys(cesta)
        P.krok(s, "HLAVNI MENU:")
        P.over("replay: the key bar holds + - and . while a record plays",
               s.js("return document.getElementById('klavesnice').classList.contains('prehravani');"), True)
        # Paused, the picture stands still; the replay's keys come again after Space.
        s.klavesy(Keys.SPACE)
        s.ustalena()
        a = s.obrazovka()[:24]
        time.sleep(1.5)
        P.over("replay: paused, the picture does not move", s.obrazovka()[:24], a)
        s.klavesy(".")
        s.klavesy(Keys.SPACE, "+", "+", "+", "+", "+", "+")
        vysledek = cekej_na_stav(s, lambda t: "Záznam" in t, 60)
        P.over("replay: played to its end, the status says the record holds",
               bool(PLATI.search(vysledek)), True)
        P.over("replay: the game's town screen and hall of fame were shown on the way",
               "Testers of this game" in s.text() or "SIN SLAVY" in s.text() or "Gratuluji" in s.text(), True)
        s.klavesy(Keys.SPACE)
        P.over("replay: after its last frame the page offers a new game", cekej_na_konec(s), True)
        P.over("replay: the page's store is as it was", s.soubory(obsah=True), pred)

        s.klavesy("x")
        P.krok(s, "HLAVNI MENU:")
        s.d.find_element(By.ID, "posledni").click()
        P.krok(s, "HLAVNI MENU:")
        time.sleep(0.3)
        s.klavesy("q")
        P.over("replay of the page's latest: q quits it, the page offers a new game",
               (cekej_na_konec(s), stav(s)), (True, ""))

        s.klavesy("x")
        P.krok(s, "HLAVNI MENU:")
        with open(cesta, "wb") as f:
            f.write(zaznam[:len(zaznam) // 2] + b"\x00garbled\n" + zaznam[len(zaznam) // 2:])
        s.d.find_element(By.ID, "soubor-zaznamu").send_keys(cesta)
        duvod = cekej_na_stav(s, lambda t: "zaznam.txt" in t, 10)
        P.over("a garbled record: refused with its reason in the status, a new game offered",
               (bool(re.search(r"vorak: /zaznam\.txt: .+", duvod)), cekej_na_konec(s)), (True, True))
        P.over("after the replays the page's store is as it was", s.soubory(obsah=True), pred)
        P.konec_stranky(s, "replay")
    except P.Konec:
        s.zavri()


def prepinac_a_seminko(P, url):
    """The switch turns recording off, is remembered over a reload, and a run ended then
    leaves no record; on again, a run's record goes in and the oldest beyond the latest
    hundred out of the store; a bad ?seminko is named in the status and the game starts."""
    s = Stranka(f"{url}?seminko=12x")
    try:
        s.otevri()
        P.krok(s, "HLAVNI MENU:")
        P.over("a bad seed: the status says so, the game starts",
               cekej_na_stav(s, lambda t: t, 5), "Semínko musí být 0..4294967295; hra začne bez něj.")
        s.d.find_element(By.ID, "zaznamenavat").click()
        s.obnov()
        P.krok(s, "HLAVNI MENU:")
        P.over("recording off: remembered over a reload",
               s.js("return document.getElementById('zaznamenavat').getAttribute('aria-pressed');"), "false")
        P.az_po_titulky(s, Keys.SPACE)
        P.over("recording off: the run ended without a record", zaznamy_v_ulozisti(s), {})
        # A hundred older records in the store: the next run's record takes the oldest's place.
        stare = [f"zaznamy/hra-20260101-00{i // 60:02d}{i % 60:02d}-7.txt" for i in range(100)]
        with tempfile.TemporaryDirectory(prefix="vorak-stare-") as prace:
            archiv = os.path.join(prace, "stare.tar")
            with tarfile.open(archiv, "w", format=tarfile.USTAR_FORMAT) as tar:
                for j in stare:
                    clen = tarfile.TarInfo(j)
                    clen.size = 2
                    tar.addfile(clen, io.BytesIO(b"x\n"))
            s.d.find_element(By.ID, "soubor").send_keys(archiv)
            cekej_na_stav(s, lambda t: t.startswith("Nahráno"), 10)
        P.over("a hundred older records uploaded", sorted(zaznamy_v_ulozisti(s)) == stare, True)
        s.d.find_element(By.ID, "zaznamenavat").click()
        s.js("document.getElementById('pole').focus();")
        s.klavesy("x")
        P.krok(s, "HLAVNI MENU:")
        P.az_po_titulky(s, Keys.SPACE)
        po = sorted(zaznamy_v_ulozisti(s))
        P.over("recording on again: the run's record kept, the oldest of the hundred gone, "
               "the latest hundred stay", (len(po), po[:99] == stare[1:], bool(re.fullmatch(
                   r"zaznamy/hra-\d{8}-\d{6}-1\d{3}\.txt", po[-1]))), (100, True, True))
        P.konec_stranky(s, "the switch and the seed")
    except P.Konec:
        s.zavri()


def zaznamy(P, url, program):
    if not program:
        P.chyba("records: the terminal game is needed to check the page's records")
        return
    with tempfile.TemporaryDirectory(prefix="vorak-zaznamy-") as prace:
        cs = zaznam_ze_stranky(P, url, program, "cs", 4242)
        en = zaznam_ze_stranky(P, url, program, "en", 77)
        terminalu = {}
        for jazyk in ("cs", "en"):
            try:
                terminalu[jazyk] = zaznam_z_terminalu(P, program, os.path.join(prace, jazyk), jazyk)
            except P.Konec:
                terminalu[jazyk] = None
        krizove(P, url, program, [z for z in (
            ("the terminal's Czech record", terminalu["cs"], "cs"),
            ("the terminal's English record", terminalu["en"], "en"),
            ("the page's Czech record", cs, "cs"),
            ("the page's English record", en, "en")) if z[1]])
        if cs:
            prehrani(P, url, cs, os.path.join(prace, "hra.txt"))
        prepinac_a_seminko(P, url)


# ---- The page submitting to the server that serves it ----

class Server:
    """vorak-server serving the page under /hra/ and the API on one loopback origin, on a
    fresh SQLite file; `port` 0 takes a free port (the log names it)."""

    def __init__(self, binar, stranka, adresar, port=0):
        self.log = []
        self.p = subprocess.Popen(
            [binar, "--port", str(port), "--adresa", "127.0.0.1", "--databaze",
             os.path.join(adresar, "vorak.sqlite"), "--stranka", os.path.abspath(stranka)],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            text=True, errors="replace", cwd=adresar)
        self.port = None
        konec = time.monotonic() + 30
        while time.monotonic() < konec and self.port is None:
            radek = self.p.stderr.readline()
            if not radek:
                break
            self.log.append(radek.rstrip("\n"))
            m = re.search(r"listening on [^ ]*:(\d+),", radek)
            if m:
                self.port = int(m.group(1))
        if self.port is None:
            self.p.kill()
            raise RuntimeError("vorak-server did not start:\n" + "\n".join(self.log))
        threading.Thread(target=lambda: [self.log.append(r.rstrip("\n")) for r in self.p.stderr],
                         daemon=True).start()

    def tabulka(self, obtiznost=2):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/api/tabulka?obtiznost={obtiznost}",
                                    timeout=10) as r:
            return json.loads(r.read())

    def zastav(self):
        self.p.send_signal(signal.SIGTERM)
        try:
            self.p.wait(15)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()


def na_tabulce(server, jmeno, limit=20.0):
    """The board's entries of the name, once there are any (or after `limit`)."""
    konec = time.monotonic() + limit
    while True:
        v = server.tabulka()
        hry = [h for h in (v if isinstance(v, list) else v.get("hry", [])) if h.get("jmeno") == jmeno]
        if hry or time.monotonic() > konec:
            return hry
        time.sleep(0.2)


def fronta(s):
    """The records the page has queued for the server, as text."""
    return s.d.execute_async_script("""
        const hotovo = arguments[0];
        const r = indexedDB.open('vorak-svet');
        r.onerror = () => hotovo(null);
        r.onsuccess = () => {
            const db = r.result;
            if (!db.objectStoreNames.contains('fronta'))
                return (db.close(), hotovo([]));
            const q = db.transaction('fronta').objectStore('fronta').getAll();
            q.onsuccess = () => { db.close(); hotovo(q.result); };
        };""")


def svet(P, url, program):
    """The page served by vorak-server (a fresh SQLite file) submits each game ended into the
    hall of fame, signed with a key pair kept in IndexedDB, its private key not extractable:
    the entry is on GET /api/tabulka with the fortune the game's hall of fame showed, and the
    page shows its world rank. With the server stopped, the next game's record stays queued;
    the server back, the page sends it. A browser without Ed25519 submits nothing and says
    nothing; a page on a plain host asks no server (the other parts: no error in a console).
    The board's link to watch a game plays the server's record in the page."""
    binar = os.path.join(os.path.dirname(os.path.abspath(program or ".")), "vorak-server")
    if not os.access(binar, os.X_OK):
        P.chyba(f"world hall of fame: {binar} is not built")
        return
    with tempfile.TemporaryDirectory(prefix="vorak-svet-") as prace:
        server = Server(binar, P.ADRESAR, prace)
        s = Stranka(f"http://127.0.0.1:{server.port}/hra/")
        try:
            s.otevri()
            P.krok(s, "HLAVNI MENU:")
            majetek = hra_do_tabulky(P, s)
            hry = na_tabulce(server, "Li Pao")
            P.over("the page's game is on the server's board with the fortune its hall of fame showed",
                   [(h.get("majetek"), h.get("mesicu")) for h in hry], [(majetek, 1)])
            konec = time.monotonic() + 10
            while time.monotonic() < konec and s.js("return document.getElementById('svet').hidden;"):
                time.sleep(0.1)
            P.over("the page shows the world rank the server answered",
                   s.js("return document.getElementById('svet').textContent;"),
                   f"Světová síň slávy: {hry[0].get('poradi') if hry else '?'}. místo")
            P.over("the player's key pair: Ed25519, the private key not extractable", s.d.execute_async_script("""
                const hotovo = arguments[0];
                indexedDB.open('vorak-svet').onsuccess = (e) => {
                    const db = e.target.result;
                    const q = db.transaction('klic').objectStore('klic').get('hrac');
                    q.onsuccess = () => {
                        db.close();
                        const k = q.result;
                        hotovo(k && [k.privateKey.algorithm.name, k.privateKey.extractable, k.publicKey.type]);
                    };
                };"""), ["Ed25519", False, "public"])
            P.over("nothing left in the queue", fronta(s), [])

            # The server gone: the next game's record waits in the page.
            port = server.port
            server.zastav()
            s.klavesy("x")
            P.krok(s, "HLAVNI MENU:")
            druhy = hra_do_tabulky(P, s)
            konec = time.monotonic() + 10
            while time.monotonic() < konec and len(fronta(s) or []) != 1:
                time.sleep(0.2)
            cekajici = fronta(s) or []
            P.over("the server stopped: the record stays queued, signed",
                   [bool(re.search(r"\n#klic [0-9a-f]{64}\n#podpis [0-9a-f]{128}\n$", t)) for t in cekajici], [True])
            server = Server(binar, P.ADRESAR, prace, port)
            s.obnov()
            P.krok(s, "HLAVNI MENU:")
            hry = na_tabulce(server, "Li Pao", 5)
            konec = time.monotonic() + 20
            while time.monotonic() < konec and len(hry) < 2:
                hry = na_tabulce(server, "Li Pao", 1)
            P.over("the server back: the queued record is sent and on the board",
                   sorted(h.get("majetek") for h in hry), sorted([majetek, druhy]))
            P.over("the queue is empty again", fronta(s), [])
            # The board's link to watch a game: the page plays the server's record back.
            prvni = [h for h in hry if h.get("majetek") == majetek][:1]
            if prvni:
                s.d.get(f"http://127.0.0.1:{server.port}/hra/?zaznam=/api/hry/{prvni[0]['id']}/zaznam")
                P.krok(s, "HLAVNI MENU:")
                s.klavesy(*["+"] * 7)
                vysledek = cekej_na_stav(s, lambda t: "Záznam" in t, 60)
                m = PLATI.search(vysledek)
                P.over("the board's link plays the game back in the page, to the fortune ranked",
                       m and int(m.group(1)), majetek)
            P.konec_stranky(s, "world hall of fame", dovolena="ERR_CONNECTION_REFUSED")
        except P.Konec:
            s.zavri()

        # No Ed25519 in this browser's WebCrypto: no submission, no word of it.
        s = Stranka(f"http://127.0.0.1:{server.port}/hra/")
        try:
            s.pred_strankou("""
                const vytvor = SubtleCrypto.prototype.generateKey;
                SubtleCrypto.prototype.generateKey = function (a, ...z) {
                    if (a && (a === 'Ed25519' || a.name === 'Ed25519'))
                        return Promise.reject(new DOMException('Algorithm: Unrecognized name', 'NotSupportedError'));
                    return vytvor.call(this, a, ...z);
                };""")
            s.otevri()
            P.krok(s, "HLAVNI MENU:")
            pred = len(server.tabulka())
            hra_do_tabulky(P, s)
            time.sleep(2)
            P.over("without Ed25519: nothing sent, nothing queued, nothing said",
                   (len(server.tabulka()), fronta(s), s.js("return document.getElementById('svet').hidden;")),
                   (pred, [], True))
            P.konec_stranky(s, "world hall of fame without Ed25519")
        except P.Konec:
            s.zavri()
        server.zastav()
