#!/usr/bin/python3
"""Browser benchmark (not a test) of the page in build-web/, in headless Chromium, each
figure beside a blank page measured in the same run:
(a) the whole page on the wire: every file the first visit fetched, uncompressed;
(b) page load to the first complete frame, cold (a fresh profile) and warm;
(c) key to finished frame for every kind of key of a round of play (menu moves, the market
    opened and closed, an amount typed, a trade's question answered, a new game begun), by
    kind, also under 4x CPU throttling, in four parts (to the rows changed, on to the next
    frame's start, on to its animation callbacks, the rest of that frame), with a key's
    style and layout (Chromium's metrics);
(d) main-thread busy time of an idle tab over 10 s, at the main menu;
(e) the first visit on the wire in every language the page has;
(f) in Firefox and WebKitGTK too: the first visit on the wire and its first complete frame,
    cold (WebKitGTK where an X server is at DISPLAY, e.g. under xvfb-run -a);
(g) a reload after one visit behind a network that accepts and never answers, and with the
    network refused: to the first complete frame;
(h) the JS heap and the live store connections, channels and wasm memories after 20 games
    one after another in one tab.
Usage: bench/prohlizec.py [path/to/build-web]   (run with /usr/bin/python3: selenium)
       bench/prohlizec.py --srovnej path/to/a path/to/b... [rounds]
           (c) alone for builds of the page (6 rounds unless given), each in a browser of
           its own, their rounds taken in turns at 1x and then at 4x, so that the machine's
           other load falls on all alike)"""

import functools
import http.server
import json
import os
import re
import statistics
import sys
import threading
import time

# The module beside is read, not compiled into a __pycache__ of the clone.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from stranka import Keys, Stranka, TichyHandler  # noqa: E402

# Before any script of the page: the moment the rows first show the whole first frame of the
# game (the main menu and the bottom line), in ms from the start of navigation.
PRVNI_SNIMEK = """
window.__vorakPrvni = null;
new MutationObserver((zmeny, pozorovatel) => {
  const r = document.getElementById('obrazovka');
  if (r && r.textContent.includes('HLAVNI MENU:') && r.textContent.includes('Konec ......') &&
      r.textContent.includes('[ESC] Konec')) {
    window.__vorakPrvni = performance.now();
    pozorovatel.disconnect();
  }
}).observe(document, {subtree: true, childList: true, characterData: true});
"""

# Times from each keydown to the frame it brings: to the rows of the page changed (the
# first change of rows 1..24 is seen once the whole frame is in; the clock is on row 25),
# to the start of the browser's next frame (its animation callbacks, before its style and
# layout), and to the end of that frame's paint. Rows drawn on a canvas are seen changed at
# the end of the task that drew them.
KLAVESA_NA_SNIMEK = """
window.__vorakCasy = [];
let od = null;
document.addEventListener('keydown', () => { od = performance.now(); }, {capture: true});
function zmeneno() {
  if (od === null)
    return;
  const zacatek = od, hotovo = performance.now();
  od = null;
  requestAnimationFrame((zacatekSnimku) => {
    const snimek = performance.now();
    setTimeout(() => window.__vorakCasy.push(
        [hotovo - zacatek, performance.now() - zacatek, snimek - zacatek,
         Math.max(zacatekSnimku, hotovo) - zacatek]));
  });
}
const pozorovatel = new MutationObserver(zmeneno);
// A page that draws rows 1..24 on a canvas: its first drawing after a key, seen as the
// observer sees a change of the rows, once the task that drew it is done.
const obraz = document.querySelector('#obrazovka > canvas.obraz');
if (obraz) {
  const g = obraz.getContext('2d'), kresli = g.fillRect;
  let videno = false;
  g.fillRect = function (...a) {
    if (od !== null && !videno) {
      videno = true;
      queueMicrotask(() => { videno = false; zmeneno(); });
    }
    return kresli.apply(this, a);
  };
}
const radky = document.querySelectorAll('#obrazovka > div:not(#kurzor)');
for (let y = 0; y < 24; ++y)
  pozorovatel.observe(radky[y], {subtree: true, childList: true, characterData: true,
                                 attributes: true, attributeFilter: ["class"]});
"""


class PocitajiciHandler(TichyHandler):
    """Serves the folder and counts the bytes of every body it sends."""
    poslano = {}

    def copyfile(self, zdroj, cil):
        data = zdroj.read()
        PocitajiciHandler.poslano.setdefault(self.path, []).append(len(data))
        cil.write(data)


def serve(adresar):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(PocitajiciHandler, directory=adresar))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def cekej(podminka, limit=10.0):
    konec = time.monotonic() + limit
    while time.monotonic() < konec:
        hodnota = podminka()
        if hodnota:
            return hodnota
        time.sleep(0.01)
    raise TimeoutError("the page did not get there")


def zatizeni(s, sekund=10):
    """Main-thread time of the tab over the next `sekund` s: (all tasks, script) in ms."""
    def metriky():
        m = s.d.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return {x["name"]: x["value"] for x in m}
    a = metriky()
    time.sleep(sekund)
    b = metriky()
    return ((b["TaskDuration"] - a["TaskDuration"]) * 1000,
            (b["ScriptDuration"] - a["ScriptDuration"]) * 1000)


def na_obrazovce(s, text):
    cekej(lambda: text in "\n".join(s.obrazovka()))
    time.sleep(0.15)


# One round of play from the town menu, every kind of key: (key, kind, a text of the screen
# it brings or None). The menus and the market opened and closed, the goods and the menus
# moved over, an amount typed, a trade's question answered, and a new game begun: the main
# menu, the difficulty, the name screen and its field.
KOLO = (
    ("N", "screen change", "N A K U P"),
    (Keys.ARROW_DOWN, "menu move", None),
    (Keys.ARROW_UP, "menu move", None),
    ("0", "field asked", "Kolik chceš koupit beden?"),
    ("1", "field key", None),
    (Keys.ENTER, "question asked", "Chceš uskutečnit transakci?"),
    (Keys.ARROW_RIGHT, "answer move", None),
    (Keys.ENTER, "screen change", "Zatím nechci nic kupovat"),
    ("Z", "screen change", "CO MUZES PODNIKNOUT:"),
    (Keys.ARROW_DOWN, "menu move", None),
    (Keys.ARROW_UP, "menu move", None),
    ("Z", "screen change", "HLAVNI MENU:"),
    ("Z", "screen change", "OBTIZNOST HRY:"),
    ("S", "screen change", "PROSIM ZADEJTE VASE JMENO:"),
    ("B", "field key", None),
    (Keys.ENTER, "screen change", "CO MUZES PODNIKNOUT:"),
)
DRUHY = ("menu move", "answer move", "field key", "field asked", "question asked", "screen change")


# The tab's main-thread style and layout, from the browser's own counters (its count of
# script leaves out the game's code, which a key resumes in a microtask).
FAZE = ("RecalcStyleDuration", "LayoutDuration")


def faze(s):
    m = s.d.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    m = {x["name"]: x["value"] * 1000 for x in m}
    return [m[f] for f in FAZE]


def kolo(s, casy):
    """One round of KOLO; appends (kind, ms, main-thread ms by FAZE in the 0.4 s after the
    key) for every key. Nothing asks the page anything while its frame is made and painted:
    a script of the driver's would take its thread."""
    for klavesa, druh, cil in KOLO:
        s.js("window.__vorakCasy = [];")
        pred = faze(s)
        s.klavesy(klavesa)
        time.sleep(0.4)
        vlakno = [b - a for a, b in zip(pred, faze(s))]
        if cil:
            na_obrazovce(s, cil)
        cekej(lambda: s.js("return window.__vorakCasy.length;"), 5)
        time.sleep(0.15)
        casy.append((druh, s.js("return window.__vorakCasy[0];"), vlakno))


def shrn(casy, i):
    vysledek = []
    for druh in DRUHY:
        k = [c[i] for d, c, _ in casy if d == druh]
        vysledek.append(f"{druh} median {statistics.median(k):.1f}, max {max(k):.1f}")
    return "; ".join(vysledek) + f" ms; every key max {max(c[i] for _, c, _ in casy):.1f} ms"


def shrn_useky(casy):
    """Medians by kind of the parts of a key's time to its paint: to the rows changed, on to
    the start of the next frame (the rest of the key's task, the wait for the frame), the
    frame's work before its animation callbacks, and the frame's style, layout, paint and
    commit."""
    vysledek = []
    for druh in DRUHY:
        k = [c for d, c, _ in casy if d == druh]
        radky, zacatek, snimek, konec = (statistics.median(c[i] for c in k) for i in (0, 3, 2, 1))
        vysledek.append(f"{druh} {radky:.1f} + {zacatek - radky:.1f} + {snimek - zacatek:.1f} + "
                        f"{konec - snimek:.1f}")
    return "; ".join(vysledek) + " ms"


def shrn_vlakno(casy):
    """Medians by kind of the main thread's style and layout in the 0.4 s after a key."""
    vysledek = []
    for druh in DRUHY:
        v = [f for d, _, f in casy if d == druh]
        styl, rozvrh = (statistics.median(x[i] for x in v) for i in range(2))
        vysledek.append(f"{druh} {styl:.1f} + {rozvrh:.1f}")
    return "; ".join(vysledek) + " ms"


# Before any script of the page: counts of the store's connections and the channels that are
# open (the game opens its store with a version).
OTEVRENE = """
window.__vorakOtevrene = {db: 0, kanaly: 0};
const otevri = IDBFactory.prototype.open;
IDBFactory.prototype.open = function (...a) {
  const r = otevri.apply(this, a);
  if (a.length > 1)
    r.addEventListener('success', () => { ++__vorakOtevrene.db; });
  return r;
};
const zavriDb = IDBDatabase.prototype.close;
IDBDatabase.prototype.close = function () { --__vorakOtevrene.db; return zavriDb.call(this); };
const Kanal = BroadcastChannel;
window.BroadcastChannel = class extends Kanal {
  constructor(...a) { super(...a); ++__vorakOtevrene.kanaly; }
  close() { --__vorakOtevrene.kanaly; return super.close(); }
};
"""


def pamet(s):
    """(JS heap and array buffers in use in MB after a full collection, open connections to
    the store, open channels)."""
    s.d.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    h = s.d.execute_cdp_cmd("Runtime.getHeapUsage", {})
    o = s.js("return window.__vorakOtevrene;")
    return ((h["usedSize"] + h.get("backingStorageSize", 0)) / 1e6, o["db"], o["kanaly"])


def dohraj(s):
    """From the main menu: the quit prompt answered, the credits, and a new game from the page."""
    s.klavesy("N")
    na_obrazovce(s, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
    s.klavesy(Keys.ESCAPE)
    na_obrazovce(s, "Chces ukoncit program (y/n)?")
    s.klavesy("y")
    na_obrazovce(s, "Press any key to continue...")
    s.klavesy(Keys.SPACE)
    cekej(lambda: "Press any key" not in s.obrazovka()[23])
    s.klavesy(Keys.SPACE)
    na_obrazovce(s, "Testers of this game in alphabet order:")
    s.klavesy(Keys.SPACE)
    cekej(lambda: not s.js("return document.getElementById('znovu').hidden;"))
    s.klavesy("x")
    na_obrazovce(s, "HLAVNI MENU:")


def na_drate(adresar, otevri):
    """The bytes of every file a first visit fetched (the largest body of each path), in KiB,
    by path, with a server of its own counting them."""
    PocitajiciHandler.poslano = {}
    server, url = serve(adresar)
    try:
        otevri(url)
        time.sleep(2)  # the service worker installs and keeps the files
        return {p: max(v) / 1024 for p, v in PocitajiciHandler.poslano.items()}
    finally:
        server.shutdown()


def popis_souboru(soubory):
    return (f"{sum(soubory.values()):.1f} KB in {len(soubory)} files (" +
            ", ".join(f"{p} {n:.1f}" for p, n in sorted(soubory.items(), key=lambda x: -x[1])) + ")")


def jazyky_stranky(adresar):
    with open(os.path.join(adresar, "katalogy.js"), encoding="utf-8") as f:
        m = re.search(r"VORAK_JAZYKY\s*=\s*(\[[^\]]*\])", f.read())
    return ["cs"] + (json.loads(m.group(1)) if m else [])


def v_jazycich(adresar):
    for jazyk in jazyky_stranky(adresar):
        s = Stranka("", jazyky=jazyk)
        try:
            def otevri(url):
                s.d.get(url)
                cekej(lambda: "[ESC]" in "".join(s.obrazovka()))
            print(f"(e) the first visit in {jazyk}, on the wire, uncompressed: "
                  f"{popis_souboru(na_drate(adresar, otevri))} (target <= 300 KB)")
        finally:
            s.zavri()


def v_motorech(adresar):
    from motory import Firefox, WebKitGTK
    for trida in (Firefox, WebKitGTK):
        if trida is WebKitGTK and not os.environ.get("DISPLAY"):
            print("(f) WebKitGTK: no X server at DISPLAY, left out (run under xvfb-run -a)")
            continue
        m = trida()
        try:
            cas = []

            def otevri(url):
                m.otevri(url + "?jazyk=cs")
                cas.append(cekej(lambda: m.js(
                    "const r = window.vorakObrazovka ? window.vorakObrazovka().join('') : '';"
                    "return r.includes('HLAVNI MENU:') && r.includes('[ESC] Konec') && performance.now();")))
            bajty = na_drate(adresar, otevri)
            print(f"(f) {m.jmeno}: the first visit on the wire {popis_souboru(bajty)}; page load to "
                  f"the first complete frame, cold, about {cas[0]:.0f} ms (read by polling)")
        finally:
            m.zavri()


class VisiciHandler(TichyHandler):
    """Serves the folder, or while `visi` is set accepts and never answers."""
    visi = threading.Event()
    uvolni = threading.Event()

    def handle(self):
        if VisiciHandler.visi.is_set():
            VisiciHandler.uvolni.wait(60)
            return
        super().handle()


def bez_site(adresar):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(VisiciHandler, directory=adresar))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    s = Stranka(f"http://127.0.0.1:{server.server_address[1]}/", jazyky="cs")
    try:
        s.pred_strankou(PRVNI_SNIMEK)
        s.otevri()
        cekej(lambda: s.js("return window.__vorakPrvni;"))
        cekej(lambda: s.js("return !!navigator.serviceWorker.controller;"))
        time.sleep(1)
        casy = {}
        VisiciHandler.visi.set()
        for jmeno in ("a hanging network", "the network refused"):
            if jmeno == "the network refused":
                VisiciHandler.uvolni.set()
                server.shutdown()
                server.server_close()
            vysledky = []
            for _ in range(5):
                s.obnov()
                vysledky.append(cekej(lambda: s.js("return window.__vorakPrvni;")))
            casy[jmeno] = vysledky
        print("(g) a reload after one visit, to the first complete frame: " + "; ".join(
            f"{j} median {statistics.median(v):.0f} ms, max {max(v):.0f} ms" for j, v in casy.items()) +
            " (target <= 1000 ms)")
    finally:
        VisiciHandler.uvolni.set()
        s.zavri()


def zacni_v_meste(s):
    """From the main menu a game begun, at the town menu, its keys timed."""
    na_obrazovce(s, "HLAVNI MENU:")
    s.klavesy("Z")
    na_obrazovce(s, "OBTIZNOST HRY:")
    s.klavesy("S")
    na_obrazovce(s, "PROSIM ZADEJTE VASE JMENO:")
    s.klavesy("Bench", Keys.ENTER)
    na_obrazovce(s, "CO MUZES PODNIKNOUT:")
    s.js(KLAVESA_NA_SNIMEK)
    s.d.execute_cdp_cmd("Performance.enable", {})


def do_mesta(url):
    """A page of its own with a game begun, at the town menu, timing its keys."""
    s = Stranka(url, jazyky="cs")
    s.otevri()
    zacni_v_meste(s)
    return s


def srovnej(adresare, kol):
    """(c) for builds side by side: their rounds in turns (the order swapped each round),
    first unthrottled, then under 4x CPU throttling."""
    servery, strany = [], []
    try:
        for a in adresare:
            server, url = serve(a)
            servery.append(server)
            strany.append(do_mesta(url))
        for rychlost, pocet in ((1, kol), (4, kol)):
            for s in strany:
                s.d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": rychlost})
            casy = [[] for _ in strany]
            for i in range(pocet):
                poradi = list(range(len(strany)))
                if i % 2:
                    poradi.reverse()
                for j in poradi:
                    kolo(strany[j], casy[j])
            for a, c in zip(adresare, casy):
                print(f"(c) {rychlost}x {a}, over {len(c)} keys, key to rows: {shrn(c, 0)}")
                print(f"    to the end of its paint: {shrn(c, 1)}")
                print(f"    key to rows + to the next frame's start + to its callbacks + that frame, "
                      f"median: {shrn_useky(c)}")
                print(f"    style + layout of a key, median: {shrn_vlakno(c)}")
        for s in strany:
            chyby = s.chyby()
            if chyby:
                print(f"console errors: {[z.get('message') for z in chyby]}")
                return 1
    finally:
        for s in strany:
            s.zavri()
        for server in servery:
            server.shutdown()
    return 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--srovnej":
        kol = int(sys.argv[-1]) if sys.argv[-1].isdigit() else 6
        return srovnej([a for a in sys.argv[2:] if not a.isdigit()], kol)
    adresar = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    bez_site(adresar)
    v_jazycich(adresar)
    v_motorech(adresar)
    PocitajiciHandler.poslano = {}
    server, url = serve(adresar)
    # A Czech browser whatever the machine's locale: the figures are of the Czech page, which
    # loads no language's catalogue.
    s = Stranka(url, jazyky="cs")
    try:
        # (a) and (b) cold: a fresh profile's first visit.
        s.pred_strankou(PRVNI_SNIMEK)
        s.otevri()
        cold = cekej(lambda: s.js("return window.__vorakPrvni;"))
        time.sleep(2)  # the service worker installs and keeps the files
        soubory = {p: max(v) for p, v in PocitajiciHandler.poslano.items()}
        celkem = sum(sum(v) for v in PocitajiciHandler.poslano.values())
        print(f"(a) the whole page on the wire, uncompressed: {sum(soubory.values()) / 1024:.1f} KB "
              f"in {len(soubory)} files ({', '.join(f'{p} {n / 1024:.1f}' for p, n in sorted(soubory.items()))}); "
              f"{celkem / 1024:.1f} KB sent in all, the service worker's copies included "
              f"(target <= 300 KB; a blank page: 0 KB)")
        warm = []
        for _ in range(9):
            s.otevri()
            warm.append(cekej(lambda: s.js("return window.__vorakPrvni;")))
        print(f"(b) page load to the first complete frame: cold {cold:.0f} ms, warm median "
              f"{statistics.median(warm):.0f} ms, max {max(warm):.0f} ms (target cold <= 200 ms)")

        # (c) A game in the town, then rounds of play, normal and under 4x throttling.
        zacni_v_meste(s)
        casy = []
        for _ in range(10):
            kolo(s, casy)
        print(f"(c) key to finished frame over {len(casy)} keys: {shrn(casy, 0)} (target <= 16 ms)")
        print(f"    and to the end of its paint: {shrn(casy, 1)}")
        print("    key to rows + to the next frame's start + to its callbacks + that frame, median: "
              f"{shrn_useky(casy)}")
        print(f"    style + layout of a key, median: {shrn_vlakno(casy)}")
        s.d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        casy = []
        for _ in range(5):
            kolo(s, casy)
        s.d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
        print(f"    under 4x CPU throttling over {len(casy)} keys: {shrn(casy, 0)} (target <= 33 ms)")
        print(f"    and to the end of its paint: {shrn(casy, 1)}")
        print("    key to rows + to the next frame's start + to its callbacks + that frame, median: "
              f"{shrn_useky(casy)}")
        print(f"    style + layout of a key, median: {shrn_vlakno(casy)}")

        # (h) Twenty games one after another in a tab of its own: what the finished ones leave.
        s.klavesy("Z")
        na_obrazovce(s, "HLAVNI MENU:")
        hry = Stranka(url, jazyky="cs")
        try:
            hry.pred_strankou(OTEVRENE)
            hry.otevri()
            na_obrazovce(hry, "HLAVNI MENU:")
            dohraj(hry)
            pred = pamet(hry)
            for _ in range(19):
                dohraj(hry)
            po = pamet(hry)
        finally:
            hry.zavri()
        print(f"(h) 20 games in one tab: JS heap and buffers {pred[0]:.2f} MB after the first, "
              f"{po[0]:.2f} MB after the 20th ({(po[0] - pred[0]) / 19:+.3f} MB a game); open "
              f"connections to the store {pred[1]} -> {po[1]}, channels {pred[2]} -> {po[2]} "
              f"(target: as after the first)")

        # (d) The idle tab at the main menu, the clock ticking, and beside it, in a browser of
        # its own over the same three windows of 10 s, a blank page with nothing but a
        # focused text field, whose caret blinks: the machine's other load falls on both.
        prazdna = Stranka(url, jazyky="cs")
        try:
            prazdna.d.get("data:text/html,<textarea autofocus></textarea>")
            for x in (s, prazdna):
                x.d.execute_cdp_cmd("Performance.enable", {})
            time.sleep(1)
            okna = []
            for _ in range(3):
                vysledky = {}
                vlakna = [threading.Thread(target=lambda x=x: vysledky.__setitem__(x, zatizeni(x)))
                          for x in (s, prazdna)]
                for v in vlakna:
                    v.start()
                for v in vlakna:
                    v.join()
                okna.append((vysledky[s], vysledky[prazdna]))
        finally:
            prazdna.zavri()
        hra = statistics.median(o[0][0] for o in okna)
        nad = statistics.median(o[0][0] - o[1][0] for o in okna)
        print(f"(d) main-thread busy time of the idle tab over 10 s: median {hra:.1f} ms of tasks "
              f"({', '.join(f'{o[0][0]:.1f}' for o in okna)}), of which script "
              f"{statistics.median(o[0][1] for o in okna):.1f} ms; a blank page with a focused "
              f"text field beside it {', '.join(f'{o[1][0]:.1f}' for o in okna)} ms: median "
              f"{nad:+.1f} ms above it (target <= +7 ms)")
        chyby = s.chyby()
        if chyby:
            print(f"console errors: {[z.get('message') for z in chyby]}")
            return 1
    finally:
        s.zavri()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
