"""Drives the browser edition in headless Chromium: serves build-web/ on a loopback port,
opens the page, reads its 80x25 screen through window.vorakObrazovka() and types into the
page. Shared by the end-to-end suite and the browser benchmark."""

import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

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


def serve(adresar):
    """Serves the folder on 127.0.0.1 on a free port; returns (server, url)."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(TichyHandler, directory=adresar))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


class Stranka:
    """One headless Chromium with a fresh profile, on one page of the game."""

    def __init__(self, url, sirka=1000, vyska=700):
        self.url = url
        self.profil = tempfile.mkdtemp(prefix="vorak-chromium-")
        o = webdriver.ChromeOptions()
        o.binary_location = CHROMIUM
        argumenty = ["--headless=new", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run",
                     f"--user-data-dir={self.profil}", f"--window-size={sirka},{vyska}"]
        if os.geteuid() == 0:
            argumenty.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        for a in argumenty:
            o.add_argument(a)
        o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.d = webdriver.Chrome(service=Service(CHROMEDRIVER), options=o)
        self.konzole = []  # every browser console entry so far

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

    def pozadi_dom(self, y, x):
        """The background (0..15) of the drawn cell (x, y), both from 1."""
        return self.js("""
            const [y, x] = arguments;
            let sloupec = 0;
            for (const s of document.querySelectorAll('#obrazovka > div:not(#kurzor)')[y - 1].children) {
                sloupec += [...s.textContent].length;
                if (sloupec >= x)
                    return Number((s.className.match(/\\bb(\\d+)/) || [])[1]);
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
