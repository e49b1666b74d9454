"""The three browser engines the page is played in, each behind the same few calls: open a
page, run a script in it, size its window, click at a point, type keys, read the console's
errors. Chromium and WebKitGTK are driven by Selenium (chromedriver, WebKitWebDriver under
an X server), Firefox over WebDriver BiDi, its own protocol, by a small client here.
Shared by the end-to-end suite and the browser benchmark."""

import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import time

FIREFOX = os.environ.get("VORAK_FIREFOX", "/usr/bin/firefox")
WEBKITDRIVER = os.environ.get("VORAK_WEBKITDRIVER", "/usr/bin/WebKitWebDriver")

# Keys as WebDriver names them (both protocols).
ENTER, MEZERA = "\ue007", " "


class Motor:
    """What the suite needs of an engine. `js` runs the body of a function (which may await
    and returns a JSON-able value) with `args` bound to the arguments."""
    jmeno = ""

    def otevri(self, url):
        raise NotImplementedError

    def js(self, telo, *argumenty):
        raise NotImplementedError

    def okno(self, sirka, vyska):
        raise NotImplementedError

    def klikni(self, x, y):
        raise NotImplementedError

    def klavesy(self, text):
        raise NotImplementedError

    def chyby(self):
        return []

    def zavri(self):
        pass

    def obrazovka(self):
        return self.js("return window.vorakObrazovka ? window.vorakObrazovka() : [];") or []


class _Selenium(Motor):
    def otevri(self, url):
        self.d.get(url)

    def js(self, telo, *argumenty):
        return self.d.execute_script(f"const args = arguments; {telo}", *argumenty)

    def okno(self, sirka, vyska):
        self.d.set_window_size(sirka, vyska)

    def klikni(self, x, y):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        a = ActionBuilder(self.d)
        a.pointer_action.move_to_location(int(round(x)), int(round(y)))
        a.pointer_action.click()
        a.perform()

    def klavesy(self, text):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.d).send_keys(text).perform()

    def zavri(self):
        try:
            self.d.quit()
        finally:
            shutil.rmtree(self.profil, ignore_errors=True)


class Chromium(_Selenium):
    jmeno = "Chromium"

    def okno(self, sirka, vyska):
        # The window's inner size, as the other engines set it (a headless window's outer
        # size includes room for a toolbar it does not draw).
        self.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": sirka, "height": vyska, "deviceScaleFactor": 0, "mobile": False})

    def __init__(self, zoom=1.0):
        """`zoom`: the browser's zoom of every page (1.0 is 100 %)."""
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from stranka import CHROMEDRIVER, CHROMIUM
        self.profil = tempfile.mkdtemp(prefix="vorak-chromium-")
        if zoom != 1.0:
            # Chromium keeps its default zoom as a level, each step a factor of 1.2.
            os.mkdir(os.path.join(self.profil, "Default"))
            with open(os.path.join(self.profil, "Default", "Preferences"), "w", encoding="utf-8") as f:
                json.dump({"partition": {"default_zoom_level": {"x": math.log(zoom) / math.log(1.2)}}}, f)
        o = webdriver.ChromeOptions()
        o.binary_location = CHROMIUM
        for a in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", f"--user-data-dir={self.profil}", "--window-size=1000,700",
                  "--lang=cs"] + (["--no-sandbox"] if os.geteuid() == 0 else []):
            o.add_argument(a)
        o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        o.add_experimental_option("prefs", {"intl.accept_languages": "cs"})
        self.d = webdriver.Chrome(service=Service(CHROMEDRIVER), options=o)

    def chyby(self):
        return [z.get("message") for z in self.d.get_log("browser") if z.get("level") == "SEVERE"]


class WebKitGTK(_Selenium):
    """WebKitGTK's own browser under the X server of DISPLAY (xvfb-run gives one); in
    automation it keeps its site data for the session alone."""
    jmeno = "WebKitGTK"

    def __init__(self):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        self.profil = tempfile.mkdtemp(prefix="vorak-webkit-")
        if os.geteuid() == 0:
            # WebKit's sandbox (bubblewrap) cannot set itself up for root.
            os.environ["WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"] = "1"
        o = Options()
        o.add_argument("--automation")
        self.d = webdriver.WebKitGTK(executable_path=WEBKITDRIVER, options=o)


class Firefox(Motor):
    """Headless Firefox with a fresh profile, over WebDriver BiDi (a WebSocket on loopback)."""
    jmeno = "Firefox"

    def __init__(self):
        import websocket
        self.profil = tempfile.mkdtemp(prefix="vorak-firefox-")
        predvolby = {
            "intl.accept_languages": "cs", "browser.shell.checkDefaultBrowser": False,
            "browser.startup.homepage_override.mstone": "ignore", "app.update.disabledForTesting": True,
            "datareporting.policy.dataSubmissionEnabled": False, "toolkit.telemetry.enabled": False,
            "network.captive-portal-service.enabled": False, "network.connectivity-service.enabled": False,
            "browser.safebrowsing.malware.enabled": False, "browser.safebrowsing.phishing.enabled": False,
            "extensions.update.enabled": False, "browser.region.network.url": "",
            "browser.topsites.contile.enabled": False, "remote.prefs.recommended": True,
        }
        with open(os.path.join(self.profil, "user.js"), "w", encoding="utf-8") as f:
            for k, v in predvolby.items():
                f.write(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n")
        prostredi = dict(os.environ)
        if os.geteuid() == 0:
            # Firefox's content sandbox needs user namespaces that root here does not get.
            prostredi["MOZ_DISABLE_CONTENT_SANDBOX"] = "1"
        self.log = open(os.path.join(self.profil, "stderr.log"), "w+", encoding="utf-8")
        self.p = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profil,
             "--remote-debugging-port", "0", "--width", "1000", "--height", "700", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=self.log, env=prostredi)
        adresa, konec = None, time.monotonic() + 30
        while adresa is None and time.monotonic() < konec:
            time.sleep(0.1)
            self.log.seek(0)
            m = re.search(r"WebDriver BiDi listening on (ws://127\.0\.0\.1:\d+)", self.log.read())
            adresa = m and m.group(1)
            if self.p.poll() is not None:
                break
        if not adresa:
            self.zavri()
            raise RuntimeError("Firefox did not start its WebDriver BiDi listener")
        # Firefox refuses a connection that names an origin (a web page's).
        self.ws = websocket.create_connection(adresa + "/session", timeout=60, suppress_origin=True)
        self.cislo, self.udalosti = 0, []
        self.prikaz("session.new", {"capabilities": {}})
        self.prikaz("session.subscribe", {"events": ["log.entryAdded"]})
        self.kontext = self.prikaz("browsingContext.getTree", {})["contexts"][0]["context"]

    def prikaz(self, metoda, parametry):
        self.cislo += 1
        self.ws.send(json.dumps({"id": self.cislo, "method": metoda, "params": parametry}))
        while True:
            z = json.loads(self.ws.recv())
            if z.get("type") == "event":
                self.udalosti.append(z)
            elif z.get("id") == self.cislo:
                if z.get("type") == "error":
                    raise RuntimeError(f"{metoda}: {z.get('error')}: {z.get('message')}")
                return z["result"]

    def otevri(self, url):
        self.prikaz("browsingContext.navigate", {"context": self.kontext, "url": url, "wait": "complete"})

    def js(self, telo, *argumenty):
        r = self.prikaz("script.callFunction", {
            "functionDeclaration": "(...a) => JSON.stringify(((args) => { " + telo + " })("
                                   "a.map((x) => JSON.parse(x))) ?? null)",
            "arguments": [{"type": "string", "value": json.dumps(a)} for a in argumenty],
            "target": {"context": self.kontext}, "awaitPromise": True, "resultOwnership": "none"})
        if r.get("type") == "exception":
            raise RuntimeError(f"script: {r['exceptionDetails'].get('text')}")
        return json.loads(r["result"]["value"])

    def okno(self, sirka, vyska):
        self.prikaz("browsingContext.setViewport",
                    {"context": self.kontext, "viewport": {"width": sirka, "height": vyska}})

    def klikni(self, x, y):
        self.prikaz("input.performActions", {"context": self.kontext, "actions": [{
            "type": "pointer", "id": "mys", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": int(round(x)), "y": int(round(y))},
                        {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}]})

    def klavesy(self, text):
        kroky = []
        for z in text:
            kroky += [{"type": "keyDown", "value": z}, {"type": "keyUp", "value": z}]
        self.prikaz("input.performActions", {"context": self.kontext, "actions": [
            {"type": "key", "id": "klavesnice", "actions": kroky}]})

    def chyby(self):
        chyby = [u["params"].get("text") for u in self.udalosti
                 if u.get("method") == "log.entryAdded" and u["params"].get("level") == "error"]
        self.udalosti = []
        return chyby

    def zavri(self):
        try:
            if getattr(self, "ws", None):
                try:
                    self.prikaz("browser.close", {})
                except Exception:
                    pass
                self.ws.close()
        finally:
            try:
                self.p.wait(10)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
            self.log.close()
            shutil.rmtree(self.profil, ignore_errors=True)


MOTORY = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKitGTK}
