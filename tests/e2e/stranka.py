"""Drives the browser edition in headless Chromium: serves build-web/ on a loopback port,
opens the page, reads its 80x25 screen through window.vorakObrazovka() and types into the
page. Shared by the end-to-end suite and the browser benchmark."""

import base64
import functools
import http.server
import os
import shutil
import struct
import tempfile
import threading
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

CHROMIUM = os.environ.get("VORAK_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("VORAK_CHROMEDRIVER", "/usr/bin/chromedriver")


class TichyHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def log_message(self, *args):
        pass


def precti_png(data):
    """A non-interlaced 8-bit RGB or RGBA PNG: (width, height, rows of (r, g, b))."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    i, idat = 8, b""
    while i < len(data):
        delka, typ = struct.unpack(">I4s", data[i:i + 8])
        kus = data[i + 8:i + 8 + delka]
        if typ == b"IHDR":
            sirka, vyska, hloubka, barvy, _, _, prokladani = struct.unpack(">IIBBBBB", kus)
            assert hloubka == 8 and barvy in (2, 6) and prokladani == 0
        elif typ == b"IDAT":
            idat += kus
        i += 12 + delka
    b = 3 if barvy == 2 else 4
    surove = zlib.decompress(idat)
    radky, predchozi, j = [], bytearray(sirka * b), 0
    for _ in range(vyska):
        filtr, r = surove[j], bytearray(surove[j + 1:j + 1 + sirka * b])
        j += 1 + sirka * b
        for k in range(len(r)):
            a = r[k - b] if k >= b else 0
            c = predchozi[k - b] if k >= b else 0
            u = predchozi[k]
            if filtr == 1:
                r[k] = (r[k] + a) & 255
            elif filtr == 2:
                r[k] = (r[k] + u) & 255
            elif filtr == 3:
                r[k] = (r[k] + (a + u) // 2) & 255
            elif filtr == 4:
                pa, pb, pc = abs(u - c), abs(a - c), abs(a + u - 2 * c)
                r[k] = (r[k] + (a if pa <= pb and pa <= pc else u if pb <= pc else c)) & 255
        radky.append(bytes(r) if b == 3 else bytes(x for k, x in enumerate(r) if k % 4 != 3))
        predchozi = r
    return sirka, vyska, radky


def serve(adresar, port=0):
    """Serves the folder on 127.0.0.1 on the port (a free one unless given); returns
    (server, url)."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(TichyHandler, directory=adresar))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


class Stranka:
    """One headless Chromium with a fresh profile, on one page of the game. `jazyky` are the
    browser's languages in their order, as Accept-Language and navigator.languages give them
    (Czech unless told, whatever the machine's locale)."""

    def __init__(self, url, sirka=1000, vyska=700, predvolby=None, jazyky="cs"):
        self.url = url
        self.profil = tempfile.mkdtemp(prefix="vorak-chromium-")
        self.stazene = os.path.join(self.profil, "stazene")
        os.mkdir(self.stazene)
        o = webdriver.ChromeOptions()
        o.binary_location = CHROMIUM
        argumenty = ["--headless=new", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run",
                     f"--user-data-dir={self.profil}", f"--window-size={sirka},{vyska}",
                     f"--lang={jazyky.split(',')[0]}"]
        if os.geteuid() == 0:
            argumenty.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        for a in argumenty:
            o.add_argument(a)
        o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        o.add_experimental_option("prefs", {"download.default_directory": self.stazene,
                                            "download.prompt_for_download": False,
                                            "intl.accept_languages": jazyky,
                                            **(predvolby or {})})
        self.d = webdriver.Chrome(service=Service(CHROMEDRIVER), options=o)
        self.d.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": self.stazene})
        self.konzole = []  # every browser console entry so far

    def pred_strankou(self, skript):
        """Runs the script in every page before the page's own scripts."""
        self.d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": skript})

    def telefon(self, sirka, vyska, pomer):
        """Emulates a phone: its screen in CSS pixels, its pixel ratio, touch."""
        self.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": sirka, "height": vyska, "deviceScaleFactor": pomer, "mobile": True})
        self.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                               {"enabled": True, "maxTouchPoints": 5})

    def obdelnik(self, selektor):
        """(left, top, width, height) of the element in CSS pixels, or None."""
        return self.js("""
            const p = document.querySelector(arguments[0]);
            if (!p) return null;
            const r = p.getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];""", selektor)

    def klepni(self, x, y):
        """A tap with a finger at (x, y) in CSS pixels."""
        self.d.execute_cdp_cmd("Input.synthesizeTapGesture",
                               {"x": x, "y": y, "gestureSourceType": "touch"})

    def dotek(self, x, y):
        """A finger put down at (x, y) in CSS pixels and lifted, as touch events: the browser
        makes of them the tap a phone's does, a button's click included (which a synthesized
        tap gesture does not give in headless Chromium)."""
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent",
                               {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def klepni_bunku(self, x, y):
        """A tap on the middle of the screen's cell (x, y), both from 1."""
        l, t, w, h = self.obdelnik("#obrazovka")
        self.klepni(l + (x - 0.5) * w / 80, t + (y - 0.5) * h / 25)

    def klepni_prvek(self, selektor):
        l, t, w, h = self.obdelnik(selektor)
        self.klepni(l + w / 2, t + h / 2)

    def skladej(self, text):
        """Types the text through an input method: composed a character at a time, then
        committed whole, as a phone's keyboard or a desktop input method does."""
        for i in range(1, len(text) + 1):
            self.d.execute_cdp_cmd("Input.imeSetComposition",
                                   {"text": text[:i], "selectionStart": i, "selectionEnd": i})
        self.d.execute_cdp_cmd("Input.insertText", {"text": text})

    def snimek_obrazovky(self, l, t, w, h):
        """The part (l, t, w, h) of the page, in CSS pixels, as the screen shows it in
        device pixels: (width, height, rows of RGB bytes)."""
        png = base64.b64decode(self.d.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": l, "y": t, "width": w, "height": h, "scale": 1},
            "captureBeyondViewport": False})["data"])
        return precti_png(png)

    def zavri(self):
        try:
            self.d.quit()
        finally:
            shutil.rmtree(self.profil, ignore_errors=True)

    def otevri(self):
        self.d.get(self.url)

    def obnov(self):
        self.d.refresh()

    def js(self, skript, *argumenty):
        return self.d.execute_script(skript, *argumenty)

    def zaznamy(self):
        """Console entries since the last call (and keeps them all in self.konzole)."""
        nove = self.d.get_log("browser")
        self.konzole += nove
        return nove

    def chyby(self):
        self.zaznamy()
        return [z for z in self.konzole if z.get("level") == "SEVERE"]

    def obrazovka(self):
        """The 25 rows, each of 80 characters, or [] before the page has its screen."""
        return self.js("return window.vorakObrazovka ? window.vorakObrazovka() : [];") or []

    def dom_radky(self):
        """The 25 rows as the page draws them (its row elements), as text."""
        return self.js("""
            return Array.from(document.querySelectorAll('#obrazovka > div:not(#kurzor)'),
                              (r) => r.textContent);""")

    def pozadi_bunky(self, y, x):
        """The background (0..15) of the drawn cell (x, y), both from 1: the colour most of
        the cell's pixels have on the canvas of rows 1..24, as one of the page's sixteen."""
        return self.js("""
            const [y, x] = arguments;
            const platno = document.querySelector('#obrazovka > canvas.obraz');
            const w = platno.width / 80, h = platno.height / 24;
            const l = Math.round((x - 1) * w), t = Math.round((y - 1) * h);
            const c = document.createElement('canvas');  // a copy, read once
            c.width = Math.round(x * w) - l, c.height = Math.round(y * h) - t;
            const g = c.getContext('2d');
            g.drawImage(platno, -l, -t);
            const d = g.getImageData(0, 0, c.width, c.height).data;
            const pocty = new Map();
            for (let i = 0; i < d.length; i += 4) {
                const v = `rgb(${d[i]}, ${d[i + 1]}, ${d[i + 2]})`;
                pocty.set(v, (pocty.get(v) || 0) + 1);
            }
            const barva = [...pocty].sort((a, b) => b[1] - a[1])[0][0];
            const vzor = document.body.appendChild(document.createElement('span'));
            try {
                for (let i = 0; i < 16; ++i) {
                    vzor.className = `b${i}`;
                    if (getComputedStyle(vzor).backgroundColor === barva)
                        return i;
                }
            } finally {
                vzor.remove();
            }
            return null;""", y, x)

    def radek(self, y):
        """Screen row y (1..25) without its trailing blanks."""
        o = self.obrazovka()
        return o[y - 1].rstrip() if len(o) >= y else ""

    def text(self):
        return "\n".join(self.obrazovka())

    def cekej_na(self, hledany, limit=10.0):
        """Waits until the screen holds the text; False when it did not come in time."""
        konec = time.monotonic() + limit
        while time.monotonic() < konec:
            if hledany in self.text():
                return True
            time.sleep(0.02)
        return False

    def ustalena(self, limit=5.0):
        """Waits until rows 1..24 stay the same for a moment (only the clock moves)."""
        konec = time.monotonic() + limit
        a = self.obrazovka()[:24]
        while time.monotonic() < konec:
            time.sleep(0.06)
            b = self.obrazovka()[:24]
            if a == b:
                return True
            a = b
        return False

    def soubory(self, obsah=False):
        """The names of the files the page keeps in IndexedDB, sorted (or, with obsah, a dict
        of name -> bytes); None when the page's store cannot be opened."""
        vysledek = self.d.execute_async_script("""
            const [obsah, hotovo] = arguments;
            let r;
            try { r = indexedDB.open('vorak'); } catch (e) { return hotovo(null); }
            r.onerror = () => hotovo(null);
            r.onsuccess = () => {
                const db = r.result;
                if (!db.objectStoreNames.contains('soubory'))
                    return hotovo(obsah ? {} : []);
                const u = db.transaction('soubory').objectStore('soubory');
                const k = u.getAllKeys(), h = u.getAll();
                h.onsuccess = () => {
                    db.close();
                    if (!obsah)
                        return hotovo(k.result.map(String).sort());
                    const v = {};
                    k.result.forEach((j, i) => { v[j] = Array.from(h.result[i]); });
                    hotovo(v);
                };
                h.onerror = () => hotovo(null);
            };""", obsah)
        if obsah and vysledek is not None:
            return {k: bytes(v) for k, v in vysledek.items()}
        return vysledek

    def pole(self):
        return self.d.find_element(By.ID, "pole")

    def klavesy(self, *klavesy):
        """Types keys as a player would (text or selenium Keys): into the focused element,
        which is the page's own input field. Some chromedriver versions refuse to type into
        that field by name, as it is transparent and has no size."""
        ActionChains(self.d).send_keys(*klavesy).perform()


__all__ = ["Keys", "Stranka", "serve"]
