#!/usr/bin/python3
"""Browser benchmark (not a test) of the page in build-web/, in headless Chromium:
(a) page load to the first complete frame, (b) size of the game's own vorak.wasm + vorak.js,
(c) key to finished frame, (d) main-thread busy time of an idle tab over 10 s.
Usage: bench/prohlizec.py [path/to/build-web]   (run with /usr/bin/python3: selenium)"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from stranka import Keys, Stranka, serve  # noqa: E402

# Before any script of the page: the moment the terminal's rows first show the whole first
# frame of the game (the main menu and the bottom line), in ms from the start of navigation.
PRVNI_SNIMEK = """
window.__vorakPrvni = null;
new MutationObserver((zmeny, pozorovatel) => {
  const r = document.querySelector('.xterm-rows');
  if (r && r.textContent.includes('HLAVNI MENU:') && r.textContent.includes('Konec ......') &&
      r.textContent.includes('[ESC] Konec')) {
    window.__vorakPrvni = performance.now();
    pozorovatel.disconnect();
  }
}).observe(document, {subtree: true, childList: true, characterData: true});
"""

# Times from each keydown to the first change of the terminal's rows 7..22 (the main window
# and the panel; the clock is on row 25) that follows it.
KLAVESA_NA_SNIMEK = """
window.__vorakCasy = [];
let od = null;
document.querySelector('.xterm-helper-textarea').addEventListener('keydown', () => {
  od = performance.now();
}, {capture: true});
const pozorovatel = new MutationObserver(() => {
  if (od !== null) {
    window.__vorakCasy.push(performance.now() - od);
    od = null;
  }
});
const radky = document.querySelector('.xterm-rows').children;
for (let y = 6; y < 22; ++y)
  pozorovatel.observe(radky[y], {subtree: true, childList: true, characterData: true,
                                 attributes: true});
"""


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


def main():
    adresar = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    server, url = serve(adresar)
    s = Stranka(url)
    try:
        # (a) Ten loads; the first one fills the browser's cache and compiles the wasm.
        s.d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PRVNI_SNIMEK})
        casy = []
        for _ in range(10):
            s.otevri()
            casy.append(cekej(lambda: s.js("return window.__vorakPrvni;")))
        print(f"(a) page load to the first complete frame: first {casy[0]:.0f} ms, median of "
              f"the next nine {statistics.median(casy[1:]):.0f} ms, max {max(casy[1:]):.0f} ms "
              f"(target <= 500 ms)")

        # (b) The game's own files; xterm.js and the page are not counted.
        wasm = os.path.getsize(os.path.join(adresar, "vorak.wasm"))
        js = os.path.getsize(os.path.join(adresar, "vorak.js"))
        print(f"(b) size of the game: vorak.wasm {wasm / 1024:.1f} KB + vorak.js {js / 1024:.1f} KB"
              f" = {(wasm + js) / 1024:.1f} KB (target <= 300 KB)")

        # (c) Down and Up in the main menu: the highlight moves, the frame is redrawn.
        s.ustalena()
        s.js(KLAVESA_NA_SNIMEK)
        for i in range(40):
            s.klavesy(Keys.ARROW_DOWN if i % 2 == 0 else Keys.ARROW_UP)
            time.sleep(0.15)
        k = s.js("return window.__vorakCasy;")
        print(f"(c) key to finished frame over {len(k)} arrows: median {statistics.median(k):.1f} ms,"
              f" max {max(k):.1f} ms (target <= 16 ms)")

        # (d) The idle tab at the main menu, the clock ticking: three windows of 10 s.
        s.d.execute_cdp_cmd("Performance.enable", {})
        time.sleep(1)
        okna = [zatizeni(s) for _ in range(3)]
        print(f"(d) main-thread busy time of the idle tab over 10 s: median "
              f"{statistics.median(o[0] for o in okna):.1f} ms of tasks "
              f"({', '.join(f'{o[0]:.1f}' for o in okna)}), of which script "
              f"{statistics.median(o[1] for o in okna):.1f} ms (target <= 50 ms)")
        # For comparison: a blank page with nothing but a focused text field, whose caret
        # blinks; the game's page has one too (the terminal's input field).
        s.d.get("data:text/html,<textarea autofocus></textarea>")
        time.sleep(1)
        print(f"    a blank page with a focused text field: "
              f"{statistics.median(zatizeni(s)[0] for _ in range(3)):.1f} ms")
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
