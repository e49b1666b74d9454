"""End-to-end suite of the browser edition in headless Chromium: the title frame, the main
menu and the ticking clock; a new game (its name pasted), a purchase, a voyage and a save
into slot 2; a reload of the page and the load of slot 2 with every value of the status
panel; the hall of fame on the way out and a new game offered by the page; a save into a
full browser store reported as failed and left out of the list. Then the files exported,
loaded and saved by the terminal game in tmux, and imported into a fresh browser; two tabs
sharing the store; a browser without IndexedDB, one with site data blocked and the page in
a sandboxed frame; a phone playing by taps and the key bar in both orientations; the rows
without seams at pixel ratios 1 to 3; the page offline and a new build replacing the cached
one. Then in English: a browser whose language is en-US gets the English page and game
without ?jazyk and plays one game (a new game, a purchase, a voyage, a save, a reload and the
load, the hall of fame); ?jazyk chooses over the browser's languages and is remembered; the
English page in a sandboxed frame and offline, its catalogue kept by a new build too. The
Czech page fetches no language's catalogue. Behind a network that accepts and never answers,
and with the network refused, the page starts from its cache within a second; a host that
serves .wasm with another type, or refuses the code as a file, leaves the page playing offline;
a new build arriving during a game leaves it be. In Chromium, Firefox and WebKitGTK
(tests/e2e/motory.py) a game by the mouse on the drawn words at three window sizes, the text,
the canvas, the cursor and the field on their cells within a pixel, a voyage, a save and the
load after the page is opened anew; in Chromium zoomed to 200 % the letters twice as large.
For assistive technology: what the accessibility
tree reads at the menu, the name field, the amount prompt, the confirmation, the statement
after a voyage and the slot prompt (the question, no frame character or dot leader), Tab out
of the game to the page's buttons and back, forced colours by pixels, and twenty games in
one tab leaving one connection to the store and one channel open. The daily voyage of a
fixed day (?denni) from its button to its end, on a desktop by keys and on a phone by taps
only (every tap on its cell): its first month, a save made before its last voyage carried in
by "Nahrát hry", the result, the text to share copied (or selected where the clipboard is
refused), the day's board, the main menu; the terminal game with the same files and keys
shows the same screens and prints the same text, and the page opened anew keeps the day's
board and name. Any error in a browser console fails the suite.
Leaves screenshots of the town screen and of the phone in the page's folder.
Usage: prohlizec.py path/to/build-web [path/to/terminal/vorak]"""

import functools
import http.server
import math
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions as EC  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402
from stranka import Keys, Stranka, TichyHandler, serve  # noqa: E402
import zaznamy_stranky  # noqa: E402

CHYBY = 0
MENU_MESTA = "CO MUZES PODNIKNOUT:"
JMENO = "Wang Čeng"  # a Czech letter goes through the terminal and the key decoder
NAZEV_POZICE = "Druhá plavba"
POZICE = 2


def ok(popis):
    print(f"ok   - {popis}")


def chyba(popis):
    global CHYBY
    CHYBY += 1
    print(f"FAIL - {popis}")


def over(popis, skutecne, ocekavane):
    if skutecne == ocekavane:
        ok(popis)
    else:
        chyba(f"{popis}: got {skutecne!r}, expected {ocekavane!r}")


class Konec(Exception):
    """The game cannot go on: the suite stops here."""


def krok(s, text, limit=10.0):
    """Waits for a text of the next screen, then for the frame to settle; the rows the page
    draws must then read as the terminal's screen does."""
    if not s.cekej_na(text, limit):
        chyba(f"{text!r} did not appear")
        print(s.text())
        raise Konec()
    s.ustalena()
    if not vykresleno_jako_obrazovka(s):
        chyba(f"{text!r}: the page draws other rows than the screen holds")


def vykresleno_jako_obrazovka(s):
    """The drawn rows match the screen, but for the clock, which may tick between reads."""
    for _ in range(3):
        o, d = s.obrazovka(), s.dom_radky()
        if [r.rstrip() for r in o[:24]] == [r.rstrip() for r in d[:24]]:
            return True
        time.sleep(0.1)
    return False


def okno(s, r):
    """Row r (1..16) of the main window, screen columns 3..47, without trailing blanks."""
    return s.obrazovka()[5 + r][2:47].rstrip()


# The status panel's labels in each language: cash, bank, debt, town, voyages, date, name.
POPISKY_PANELU = {
    "cs": ("Hotovost:", "Konto v bance:", "Dluh lichvářovi:", "Město:", "Počet plaveb:",
           "Datum:", "Jméno:"),
    "en": ("Cash:", "Bank account:", "Debt:", "Town:", "Voyages:", "Date:", "Name:"),
}


def cti_panel(s, jazyk="cs"):
    """The values of the status panel (screen columns 51..78, rows 7..22) by name, read after
    the labels of the language."""
    o = s.obrazovka()
    p = {i: o[5 + i][50:78] for i in range(1, 17)}
    hotovost, konto, dluh, mesto, plaveb, datum, jmeno = POPISKY_PANELU[jazyk]

    def za(r, popisek):
        return p[r][len(popisek):].strip()

    v = {
        "hotovost": za(2, hotovost).rstrip("$").strip(),
        "konto": za(3, konto).rstrip("$").strip(),
        "dluh": za(4, dluh).rstrip("$").strip(),
        "mesto": za(5, mesto),
        "plaveb": za(6, plaveb),
        "datum": za(7, datum),
        "jmeno": za(15, jmeno),
        "obtiznost": p[16][11:19].strip(),
        "popularita": p[16].split("Pop:")[-1].strip(),
    }
    for i in range(5):
        v[f"zbozi{i}"] = p[9 + i][10:14].strip()
        v[f"zbozi{i + 5}"] = p[9 + i][24:28].strip()
    return v


def nactene_katalogy(s):
    """The names of the languages' catalogues (katalog-*.js) the page fetched since it was
    opened, each once (a page the service worker took fetches its own again, to be kept)."""
    return sorted({n.rsplit("/", 1)[-1] for n in s.js(
        "return performance.getEntriesByType('resource').map((e) => e.name);")
        if re.search(r"/katalog-[^/]*\.js$", n)})


def cekej_na_hotovost(s, castka, limit=5.0, jazyk="cs"):
    konec = time.monotonic() + limit
    while time.monotonic() < konec and cti_panel(s, jazyk)["hotovost"] != str(castka):
        time.sleep(0.02)
    s.ustalena()


def cas_hodin(s):
    m = re.search(r"TIME: +(\d+:\d\d:\d\d)", s.radek(25))
    return m.group(1) if m else None


def ceny_trhu(s):
    ceny = []
    for r in range(4, 9):
        ceny.append(re.findall(r"(\d+)\$", okno(s, r)))
    vlevo = [c[0] if c else "?" for c in ceny]
    vpravo = [c[1] if len(c) > 1 else "?" for c in ceny]
    return vlevo + vpravo


def slovo(n):
    return "bedna" if n == 1 else "bedny" if 2 <= n <= 4 else "beden"


def titul_a_menu(s):
    """1. The first frame: the title frame, the main menu, the clock; focus on the terminal."""
    s.otevri()
    krok(s, "HLAVNI MENU:")
    o = s.obrazovka()
    over("25 rows of 80 columns", [len(r) for r in o], [80] * 25)
    over("a Czech browser: the page in Czech, no language's catalogue fetched",
         (s.js("return document.documentElement.lang;"), nactene_katalogy(s)), ("cs", []))
    over("title frame: top", o[0], " ╔" + "═" * 76 + "╗ ")
    over("title frame: title", o[1].strip(), "║" + " " * 30 + "TEXTOVÁ HRA VORAK" + " " * 29 + "║")
    over("title frame: bottom", o[2], " ╚" + "═" * 76 + "╝ ")
    over("main menu: title", okno(s, 5).strip(), "HLAVNI MENU:")
    over("main menu: first row", okno(s, 6), "        Začít novou hru ............")
    over("main menu: last row", okno(s, 14), "        Konec ......................")
    over("bottom line: copyright", s.radek(25)[:14], "(c) 2026 Vorak")
    over("bottom line: quit key", s.radek(25)[-11:], "[ESC] Konec")
    over("keyboard focus on the page's field from the first frame",
         s.js("return document.activeElement && document.activeElement.id;"), "pole")
    vejde = """
        const r = document.getElementById('obrazovka').getBoundingClientRect();
        return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight &&
               Math.max(r.width / innerWidth, r.height / innerHeight) > 0.85;"""
    over("the 80x25 picture fills the window, whole", s.js(vejde), True)
    velikost = s.d.get_window_size()
    s.d.set_window_size(700, 480)
    konec = time.monotonic() + 3
    while time.monotonic() < konec and not s.js(vejde):
        time.sleep(0.05)
    over("a smaller window: the picture shrinks with it", s.js(vejde), True)
    s.d.set_window_size(velikost["width"], velikost["height"])
    s.ustalena()

    # Only the colours of two rows change: the page redraws them.
    over("highlight on the first row", (s.pozadi_bunky(12, 11), s.pozadi_bunky(13, 11)),
         (3, 2))
    s.klavesy(Keys.ARROW_DOWN)
    konec = time.monotonic() + 3
    while time.monotonic() < konec and s.pozadi_bunky(13, 11) != 3:
        time.sleep(0.02)
    over("Down moves the drawn highlight", (s.pozadi_bunky(12, 11), s.pozadi_bunky(13, 11)),
         (2, 3))
    over("the live region announces the highlighted row",
         s.js("return document.getElementById('oznameni').textContent;"),
         "Vrátit se k aktuální hře")
    s.klavesy(Keys.ARROW_UP)
    konec = time.monotonic() + 3
    while time.monotonic() < konec and s.pozadi_bunky(12, 11) != 3:
        time.sleep(0.02)
    over("Up moves it back", (s.pozadi_bunky(12, 11), s.pozadi_bunky(13, 11)),
         (3, 2))
    # Ctrl-L, Ctrl-Z and Ctrl-C are not the game's: the terminal leaves them to the browser.
    s.js("""
        window.vorakTestKlavesy = [];
        document.addEventListener('keydown', (e) => {
            if (e.ctrlKey && e.key !== 'Control')
                setTimeout(() => window.vorakTestKlavesy.push([e.key, e.defaultPrevented]));
        }, {capture: true});""")
    for k in "lzca":
        ActionChains(s.d).key_down(Keys.CONTROL).send_keys(k).key_up(Keys.CONTROL).perform()
    s.ustalena()
    over("Ctrl-L, Ctrl-Z and Ctrl-C go to the browser, Ctrl-A to the terminal",
         s.js("return window.vorakTestKlavesy;"),
         [["l", False], ["z", False], ["c", False], ["a", True]])
    prvni = cas_hodin(s)
    konec = time.monotonic() + 3
    while time.monotonic() < konec and cas_hodin(s) == prvni:
        time.sleep(0.05)
    druhy = cas_hodin(s)
    if prvni and druhy and druhy != prvni:
        ok(f"the clock ticks: {prvni} -> {druhy}")
    else:
        chyba(f"the clock stands: {prvni!r} -> {druhy!r}")
    spodni_radek(s)


def bunky_platna(s):
    """The bottom row as its canvas shows it, with the screen's text of that row: for each
    cell, whether the inside of its box holds more than one colour (a glyph), and a digest
    of its pixels."""
    return s.js("""
        const platno = document.querySelector('#obrazovka canvas');
        const c = document.createElement('canvas');  // a copy, read once
        c.width = platno.width, c.height = platno.height;
        const g = c.getContext('2d');
        g.drawImage(platno, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        const bunky = [];
        for (let x = 0; x < 80; ++x) {
            const l = Math.round(x * c.width / 80) + 1, r = Math.round((x + 1) * c.width / 80) - 1;
            let prvni = -1, vic = false, otisk = 0;
            for (let y = 0; y < c.height; ++y)
                for (let i = l; i < r; ++i) {
                    const k = (y * c.width + i) * 4, v = d[k] << 16 | d[k + 1] << 8 | d[k + 2];
                    if (prvni < 0) prvni = v; else if (v !== prvni) vic = true;
                    otisk = (otisk * 31 + v) >>> 0;
                }
            bunky.push([vic, otisk]);
        }
        return [bunky, window.vorakObrazovka()[24]];""")


def spodni_radek(s):
    """The bottom row is drawn on a canvas: a glyph in exactly the cells that hold a
    character, and a tick redraws the clock's changed cells and nothing else."""
    pred, text = bunky_platna(s)
    over("the bottom row's canvas: a glyph in exactly the cells of a character",
         "".join("x" if v else " " for v, _ in pred), "".join(" " if z == " " else "x" for z in text))
    konec = time.monotonic() + 3
    while time.monotonic() < konec and bunky_platna(s)[1] == text:
        time.sleep(0.05)
    po, text_po = bunky_platna(s)
    zmenene = [x for x in range(80) if text[x] != text_po[x]]
    prekreslene = [x for x in range(80) if pred[x][1] != po[x][1]]
    if zmenene and prekreslene == zmenene:
        ok(f"the tick redrew the clock's cells {zmenene} on the canvas, nothing else")
    else:
        chyba(f"the tick: cells changed {zmenene}, cells redrawn {prekreslene}")
    for _ in range(3):  # the clock may tick between the two reads
        text = s.obrazovka()[24]
        uzly = s.d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        nalezen = any(n.get("name", {}).get("value") == text and not n.get("ignored")
                      for n in uzly)
        if nalezen:
            break
    over("the bottom row's text is there for assistive technology", nalezen, True)


def nova_hra(s):
    """2. A new game of the middle difficulty."""
    s.klavesy("Z")
    krok(s, "OBTIZNOST HRY:")
    s.klavesy("S")
    krok(s, "PROSIM ZADEJTE VASE JMENO:")
    psani_mimo_pole(s)
    # A paste types its first line: the newline is no Enter, the rest no hotkeys.
    s.js("""
        const dt = new DataTransfer();
        dt.setData('text/plain', arguments[0]);
        document.getElementById('pole').dispatchEvent(
            new ClipboardEvent('paste', {clipboardData: dt, bubbles: true, cancelable: true}));""",
         JMENO + "\nLi")
    s.ustalena()
    over("a paste with a newline: its first line in the field, still the name prompt",
         (okno(s, 7).strip(), "PROSIM ZADEJTE VASE JMENO:" in s.text()),
         (f"[{JMENO:<21}]", True))
    s.klavesy(Keys.ENTER)
    krok(s, MENU_MESTA)
    p = cti_panel(s)
    over("new game: town", p["mesto"], "Honkong")
    over("new game: cash, bank and debt", (p["hotovost"], p["konto"], p["dluh"]),
         ("5000", "0", "0"))
    over("new game: voyages and date", (p["plaveb"], p["datum"]), ("0", "Leden 1738"))
    over("new game: holdings", [p[f"zbozi{i}"] for i in range(10)],
         ["0", "0", "0", "0", "50", "0", "0", "0", "0", "1"])
    over("new game: name", p["jmeno"], JMENO)
    over("new game: difficulty and popularity", (p["obtiznost"], p["popularita"]),
         ("Stredni", "100"))


def psani_mimo_pole(s):
    """Letters typed on the keyboard, and text a phone's keyboard inserts without naming a
    key, reach the game's field, while the page's own field is never edited (an edit would
    have the browser lay the page out within the key); Backspace takes them back."""
    s.js("""window.vorakTestUpravy = 0;
            document.getElementById('pole').addEventListener('input', () => { ++vorakTestUpravy; });""")
    s.klavesy("Li")
    s.d.execute_cdp_cmd("Input.insertText", {"text": "x"})
    s.ustalena()
    over("letters typed and inserted: in the game's field, the page's field never edited",
         (okno(s, 7).strip(), s.js("return [vorakTestUpravy, document.getElementById('pole').value];")),
         (f"[{'Lix':<21}]", [0, ""]))
    s.klavesy(Keys.BACKSPACE * 3)
    s.ustalena()
    over("Backspace takes them back", okno(s, 7).strip(), f"[{'':<21}]")


def nakup(s, jazyk="cs"):
    """3. A purchase of the first good (Konzervy, tins) at the price the market shows, in the
    page's language (NAKUP)."""
    t = NAKUP[jazyk]
    k = krok if jazyk == "cs" else krok_en
    s.klavesy(t["klavesa"])
    k(s, t["titul"])
    over(t["popis"] + "market title", okno(s, 1).strip(), t["trh"])
    cena = int(ceny_trhu(s)[0])
    sklad = int(re.search(t["sklad"], okno(s, 11)).group(1))
    n = min(3, sklad)
    s.klavesy("0")
    k(s, t["otazka"])
    s.klavesy(str(n), Keys.ENTER)
    k(s, t["chystas"])
    over(t["popis"] + "purchase: confirmation and question", (okno(s, 15), okno(s, 16).split("  ")[0]),
         (t["veta"](n, cena), t["transakce"]))
    s.klavesy(t["ano"])
    cekej_na_hotovost(s, 5000 - n * cena, jazyk=jazyk)
    p = cti_panel(s, jazyk)
    over(t["popis"] + "after the purchase: cash, the good and empty crates",
         (p["hotovost"], p["zbozi0"], p["zbozi4"]), (str(5000 - n * cena), str(n), str(50 - n)))
    s.klavesy(t["zpet"])
    k(s, t["menu"])


def naklady_mesice(pred):
    """The month's costs of a voyage that begins with the panel `pred`: the ships, the
    crates aboard and the tax on the money."""
    bedny = sum(int(pred[f"zbozi{k}"]) for k in range(9))
    lod, za_bedny = 250 * int(pred["zbozi9"]), 20 * bedny
    dan = max(2, math.ceil((int(pred["hotovost"]) + int(pred["konto"])) // 100 * 1.4))
    return lod + za_bedny + dan


def plavba(s, jazyk="cs"):
    """4. A voyage to the second offer: the statement of the month, maybe an event, in the
    page's language (PLAVBA); returns the panel after it."""
    t = PLAVBA[jazyk]
    k = krok if jazyk == "cs" else krok_en
    pred = cti_panel(s, jazyk)
    s.klavesy(t["klavesa"])
    k(s, t["nabidka"])
    nabidky = [okno(s, 5 + r).strip()[3:] for r in range(1, 6)]
    over(t["popis"] + "departure: five different towns, Honkong not offered",
         (len(set(nabidky)), "Honkong" in nabidky), (5, False))
    s.klavesy("2")
    k(s, t["vypis"])
    over(t["popis"] + "statement: total and message", (okno(s, 8), s.radek(24)),
         (t["celkem"] + f"{naklady_mesice(pred)}$", t["precteno"]))
    s.klavesy(Keys.SPACE)
    konec = time.monotonic() + 10
    while time.monotonic() < konec and not re.search(f"{t['nahoda']}|{t['menu']}", s.text()):
        time.sleep(0.02)
    s.ustalena()
    if t["nahoda"] in s.text():
        print(f"# an event at sea: {okno(s, 5).strip()}")
        k(s, t["nahoda"])
        s.klavesy(Keys.SPACE)
    k(s, t["menu"])
    p = cti_panel(s, jazyk)
    over(t["popis"] + "after the voyage: the chosen town, voyages and date",
         (p["mesto"], p["plaveb"], p["datum"]), (nabidky[1], "1", t["unor"]))
    return p


def ulozeni(s):
    """5. A save into slot 2; returns the panel and the prices that were saved."""
    s.klavesy("N")
    krok(s, "Trh města")
    ceny = ceny_trhu(s)
    s.klavesy("Z")
    krok(s, MENU_MESTA)
    ulozeno = cti_panel(s)
    s.klavesy("Z")
    krok(s, "HLAVNI MENU:")

    # A browser store that is full: the save is reported as failed.
    s.js("""
        const puvodni = IDBObjectStore.prototype.put;
        window.vorakTestObnov = () => { IDBObjectStore.prototype.put = puvodni; };
        IDBObjectStore.prototype.put = function () {
            throw new DOMException('plno', 'QuotaExceededError');
        };""")
    s.klavesy("U")
    krok(s, "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:")
    s.klavesy(str(POZICE), Keys.ENTER)
    krok(s, "Napiš, jak se bude jmenovat uložená hra:")
    s.skladej(NAZEV_POZICE)  # through an input method, as composed text
    s.ustalena()
    over("a composed name arrives whole", NAZEV_POZICE in okno(s, 14), True)
    s.klavesy(Keys.ENTER)
    krok(s, "Hru se nepodařilo uložit.", 20)
    over("a refused flush: the save is reported as failed", s.radek(24),
         "Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!")
    over("the live region announces the message line",
         s.js("return document.getElementById('oznameni').textContent;"),
         "Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!")
    # The game file is written first, so it is the one whose flush is refused.
    over("a refused flush: the message of the file", "Soubor save2.dat nešel uzavřít!" in s.text(), True)
    over("a refused flush: nothing reached IndexedDB", s.soubory(), [])
    s.js("window.vorakTestObnov();")
    s.klavesy(Keys.SPACE)
    krok(s, "HLAVNI MENU:")
    s.klavesy("N")
    krok(s, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
    over("a refused save: the load list shows the slot as it was", okno(s, 4 + POZICE), f"{POZICE})")
    s.klavesy(str(POZICE), Keys.ENTER)
    krok(s, "Pozice je prázdná")
    s.klavesy(Keys.SPACE)
    krok(s, "HLAVNI MENU:")

    s.klavesy("U")
    krok(s, "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:")
    over("fresh browser: nothing said about the lists not there yet", "nešel otevřít" in s.text(), False)
    s.klavesy(str(POZICE), Keys.ENTER)
    krok(s, "Napiš, jak se bude jmenovat uložená hra:")
    s.klavesy(NAZEV_POZICE, Keys.ENTER)
    krok(s, "Hra byla uložena.")
    over("save: message", s.radek(24), "Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!")
    # The lock across tabs is a Web Lock: the lock file, temporaries and the journal stay in
    # the tab's memory, only the game's files are stored.
    over("save: IndexedDB holds the save with its record and the lists, no lock file, temporary "
         "or journal", s.soubory(), ["save2.dat", "save2.zaznam", "saves.dat", "time.dat"])
    s.klavesy(Keys.SPACE)
    krok(s, "HLAVNI MENU:")
    return ulozeno, ceny


def pozice_v_seznamu(s, popis, pozice, nazev):
    """The slot's row of the load list: its number, the saved game's name and a time."""
    radek = okno(s, 4 + pozice)
    if re.fullmatch(rf"{pozice}\) +{re.escape(nazev)} +[ 12]\d:[0-5]\d:[0-5]\d", radek):
        ok(f"{popis}: slot {pozice} with its name and time: {radek.split()[-1]}")
    else:
        chyba(f"{popis}: slot {pozice} reads {radek!r}")


def nahrani(s, ulozeno, ceny):
    """6. After a reload of the page: slot 2 is there and loads every value back."""
    s.obnov()
    krok(s, "HLAVNI MENU:")
    over("after the reload: the panel is empty again", cti_panel(s)["hotovost"], "")
    s.klavesy("N")
    krok(s, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
    pozice_v_seznamu(s, "after the reload", POZICE, NAZEV_POZICE)
    over("after the reload: slot 1 empty", okno(s, 5), "1)")
    s.klavesy(str(POZICE), Keys.ENTER)
    krok(s, "Hra byla úspešně nahrána.")
    s.klavesy(Keys.SPACE)
    krok(s, MENU_MESTA)
    p = cti_panel(s)
    for klic in ulozeno:
        over(f"loaded: {klic}", p[klic], ulozeno[klic])
    s.klavesy("N")
    krok(s, f"Trh města {ulozeno['mesto']}")
    over("loaded: the saved prices", ceny_trhu(s), ceny)
    s.klavesy("Z")
    krok(s, MENU_MESTA)
    return p


def sin_slavy_a_znovu(s, p):
    """7. Quitting into the hall of fame, the credits, and a new game from the page."""
    majetek = int(p["hotovost"]) + int(p["konto"]) - int(p["dluh"])
    s.klavesy("Z")
    krok(s, "HLAVNI MENU:")
    s.klavesy("K")
    krok(s, "Gratuluji zapsal jsi se do tabulky nejlepších")
    s.klavesy(Keys.SPACE)
    krok(s, "Pro ukončení programu stiskni klávesu SPACE!")
    over("hall of fame: first place", okno(s, 5),
         f"{('1) ' + JMENO).ljust(23)}{'Stredni':<7}     {majetek}")
    s.klavesy(Keys.SPACE)
    krok(s, "Testers of this game in alphabet order:")
    over("credits: no offer of a new game yet",
         s.js("return document.getElementById('znovu').hidden;"), True)
    s.klavesy(Keys.SPACE)
    konec = time.monotonic() + 5
    while time.monotonic() < konec and s.js("return document.getElementById('znovu').hidden;"):
        time.sleep(0.02)
    over("after the credits the page offers a new game",
         s.js("return document.getElementById('znovu').hidden;"), False)
    over("the credits stay on the screen", "Testers of this game" in s.text(), True)
    s.klavesy("x")
    krok(s, "HLAVNI MENU:")
    over("new game from the page: the offer is gone",
         s.js("return document.getElementById('znovu').hidden;"), True)
    over("new game from the page: a fresh state, the panel empty", cti_panel(s)["hotovost"], "")
    s.klavesy("V")  # back to a game: a fresh state has none
    krok(s, "Jěště jsi nezačal.")
    over("new game from the page: a fresh state, no game to go back to", s.radek(24),
         "Jěště jsi nezačal. Radím začít novou hru. Pro pokračování stiskni klávesu SPACE!")
    s.klavesy(Keys.SPACE)
    s.ustalena()
    s.klavesy("T")
    krok(s, "SIN SLAVY->5 NEJLEPSICH OBCHODNIKU VSECH DOB!")
    over("the hall of fame is kept in the browser", okno(s, 5).startswith(f"1) {JMENO}"), True)


def nove_sestaveni(kopie, jmeno):
    """A new build in the served copy: the page's title changed and the worker's build named
    `jmeno`, as a deployment of a new version would."""
    with open(os.path.join(kopie, "index.html"), encoding="utf-8") as f:
        html = f.read()
    with open(os.path.join(kopie, "index.html"), "w", encoding="utf-8") as f:
        f.write(html.replace("<title>Vorak</title>", "<title>Vorak nový</title>"))
    with open(os.path.join(kopie, "sw.js"), encoding="utf-8") as f:
        sw = f.read()
    with open(os.path.join(kopie, "sw.js"), "w", encoding="utf-8") as f:
        f.write(re.sub(r"const SESTAVENI = '[^']*'", f"const SESTAVENI = '{jmeno}'", sw))


def az_po_titulky(s, klavesa):
    """From the main menu: Esc in the load screen's field, the quit prompt answered "y", the
    credits, and `klavesa` on them; then waits for the page to offer a new game."""
    s.klavesy("N")
    krok(s, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
    s.klavesy(Keys.ESCAPE)
    krok(s, "Chces ukoncit program (y/n)?", 2)
    s.klavesy("y")
    krok(s, "Press any key to continue...")
    s.klavesy(Keys.SPACE)  # ends the prompt; the credits come with the next key
    konec = time.monotonic() + 5
    while time.monotonic() < konec and "Press any key" in s.radek(24):
        time.sleep(0.02)
    s.klavesy(Keys.SPACE)
    krok(s, "Testers of this game in alphabet order:")
    s.klavesy(klavesa)
    konec = time.monotonic() + 5
    while time.monotonic() < konec and s.js("return document.getElementById('znovu').hidden;"):
        time.sleep(0.02)


def esc_a_konec(s):
    """8. Esc in a field, the quit prompt answered "y" (with its bell), and the page again
    offering a new game: a lone Esc is a key at once."""
    s.klavesy(Keys.SPACE)
    krok(s, "HLAVNI MENU:")
    az_po_titulky(s, Keys.ENTER)
    over("after the quit prompt the page offers a new game",
         s.js("return document.getElementById('znovu').hidden;"), False)
    s.d.find_element("css selector", "#znovu button").click()
    krok(s, "HLAVNI MENU:")
    over("the button starts a new game, the keyboard on the page's field",
         s.js("return document.activeElement && document.activeElement.id;"), "pole")


def denni_plavba(s):
    """The page's daily voyage button: a fresh program on today's daily, which asks no
    difficulty, only the name, and starts in Honkong in January 1738 at medium; no result
    to share is offered before that daily ends."""
    s.d.find_element(By.ID, "denni").click()
    krok(s, "PROSIM ZADEJTE VASE JMENO:")
    over("the daily asks no difficulty", "OBTIZNOST HRY:" in s.text(), False)
    s.klavesy(JMENO, Keys.ENTER)
    krok(s, MENU_MESTA)
    p = cti_panel(s)
    over("daily: town, voyages, date and difficulty",
         (p["mesto"], p["plaveb"], p["datum"], p["obtiznost"]),
         ("Honkong", "0", "Leden 1738", "Stredni"))
    over("daily: the keyboard on the page's field, no result to share yet",
         s.js("return [document.activeElement && document.activeElement.id,"
              " document.getElementById('sdileni').hidden];"), ["pole", True])


# ---- The page on a phone: touch, the key bar, the fit, composed text ----

def najdi(s, text, od_radku=1):
    """The cell (x, y), from 1, of the first character of the text on the screen."""
    for y, r in enumerate(s.obrazovka(), 1):
        if y >= od_radku and text in r:
            return r.index(text) + 1, y
    return None


def klepni_na(s, text, od_radku=1):
    bunka = najdi(s, text, od_radku)
    if not bunka:
        chyba(f"no {text!r} on the screen to tap")
        print(s.text())
        raise Konec()
    s.klepni_bunku(bunka[0] + 1, bunka[1])


def tlacitko(s, k):
    s.klepni_prvek(f'#klavesnice button[data-k="{k}"]')


def vejde_se(s):
    """The picture and the key bar lie whole inside the viewport and nothing scrolls (given
    a moment after a turn of the phone)."""
    konec = time.monotonic() + 2
    while not vejde_se_ted(s) and time.monotonic() < konec:
        time.sleep(0.05)
    return vejde_se_ted(s)


def vejde_se_ted(s):
    return s.js("""
        const v = (id) => { const p = document.getElementById(id); return p.hidden ? null :
                            p.getBoundingClientRect(); };
        const uvnitr = (r) => !r || (r.left >= -0.5 && r.top >= -0.5 &&
                                     r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5);
        const e = document.documentElement;
        return uvnitr(v('obrazovka')) && uvnitr(v('klavesnice')) && uvnitr(v('lista')) &&
               e.scrollWidth <= innerWidth && e.scrollHeight <= innerHeight &&
               innerWidth === e.clientWidth;""")


def rozmery(s):
    return s.js("""
        const r = document.getElementById('obrazovka').getBoundingClientRect();
        const k = document.getElementById('klavesnice');
        return {sirka: r.width, vyska: r.height, bunka: r.height / 25, klavesnice: !k.hidden,
                otoc: !document.getElementById('otoc').hidden, w: innerWidth, h: innerHeight};""")


def cekej_na_rozmer(s, sirka, vyska):
    konec = time.monotonic() + 3
    while time.monotonic() < konec:
        r = rozmery(s)
        if r["w"] == sirka and r["h"] == vyska:
            break
        time.sleep(0.05)
    time.sleep(0.2)


def telefon_vejde(s):
    """Both orientations at pixel ratios 1 to 3: the whole picture and the key bar without
    scrolling; standing, the picture at full width with the hint to turn the phone; lying,
    every cell at least 12 px high."""
    for pomer in (1, 2, 3):
        for sirka, vyska in ((390, 844), (844, 390)):
            s.telefon(sirka, vyska, pomer)
            cekej_na_rozmer(s, sirka, vyska)
            r = rozmery(s)
            jmeno = f"{sirka}x{vyska} at ratio {pomer}"
            over(f"{jmeno}: picture and key bar fit, nothing scrolls", vejde_se(s), True)
            over(f"{jmeno}: the key bar shows", r["klavesnice"], True)
            if sirka < vyska:
                over(f"{jmeno}: the picture at full width", r["sirka"] >= sirka - 8, True)
                over(f"{jmeno}: the hint to turn the phone", r["otoc"], True)
            else:
                over(f"{jmeno}: cells at least 12 px high", r["bunka"] >= 12, True)
                over(f"{jmeno}: no hint to turn", r["otoc"], False)


def telefon(url):
    """A phone at 390x844, ratio 3, with touch: a new game, a purchase, a voyage, a save and
    a load by taps and the key bar only, the name typed through an input method."""
    s = Stranka(url)
    try:
        s.telefon(390, 844, 3)
        s.otevri()
        krok(s, "HLAVNI MENU:")
        over("phone: the key bar shows", rozmery(s)["klavesnice"], True)
        over("phone: no field has the focus (the phone's keyboard stays closed)",
             s.js("return document.activeElement === document.getElementById('pole');"), False)
        klepni_na(s, "Začít novou hru")
        krok(s, "OBTIZNOST HRY:")
        # A row below the highlight: the highlight walks there, then Enter.
        klepni_na(s, "Střední obtižnost")
        krok(s, "PROSIM ZADEJTE VASE JMENO:")
        over("phone: a text field shows no digits in the key bar",
             s.js("return getComputedStyle(document.querySelector('[data-k=\"5\"]')).display;"), "none")
        klepni_na(s, "[")
        over("phone: a tap on the field gives it the focus (the phone's keyboard)",
             s.js("return [document.activeElement.id, document.activeElement.inputMode];"),
             ["pole", "text"])
        s.skladej("Wang")
        s.ustalena()
        over("phone: the composed name arrives whole", okno(s, 7).strip(), "[Wang                 ]")
        tlacitko(s, "enter")
        krok(s, MENU_MESTA)
        over("phone: the name in the panel", cti_panel(s)["jmeno"], "Wang")
        over("phone: the field gone, the keyboard goes",
             s.js("return document.activeElement === document.getElementById('pole');"), False)
        s.d.save_screenshot(os.path.join(ADRESAR, "telefon-na-vysku.png"))

        klepni_na(s, "Nákup zboží")
        krok(s, "N A K U P")
        cena = int(ceny_trhu(s)[0])
        klepni_na(s, "Konzervy")
        krok(s, "Kolik chceš koupit beden? [    ]")
        over("phone: a number field shows the digits",
             s.js("return getComputedStyle(document.querySelector('[data-k=\"5\"]')).display;"), "block")
        over("phone: a number field asks for the numeric keyboard",
             s.js("return document.getElementById('pole').inputMode;"), "numeric")
        cislicnik(s, "phone standing")
        tlacitko(s, "2")
        tlacitko(s, "enter")
        krok(s, "Chystáš se koupit")
        # "Ne" beside the highlighted "Ano": the highlight moves right, then Enter.
        klepni_na(s, "Ne", 22)
        konec = time.monotonic() + 5
        while time.monotonic() < konec and "Chystáš se koupit" in s.text():
            time.sleep(0.02)
        s.ustalena()
        over("phone: a tap on Ne turns the purchase down", cti_panel(s)["hotovost"], "5000")
        klepni_na(s, "Konzervy")
        krok(s, "Kolik chceš koupit beden? [    ]")
        tlacitko(s, "2")
        tlacitko(s, "enter")
        krok(s, "Chystáš se koupit")
        klepni_na(s, "Ano", 22)
        cekej_na_hotovost(s, 5000 - 2 * cena)
        over("phone: bought two crates by taps", cti_panel(s)["zbozi0"], "2")
        klepni_na(s, "Zatím nechci nic kupovat")
        krok(s, MENU_MESTA)

        klepni_na(s, "Odjezd do jiného města")
        krok(s, "KAM MUZES ODJET:")
        cil = okno(s, 7).strip()[3:]
        klepni_na(s, cil)
        krok(s, "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:")
        tlacitko(s, "mezera")
        konec = time.monotonic() + 10
        while time.monotonic() < konec and not re.search(f"NAHODA:|{MENU_MESTA}", s.text()):
            time.sleep(0.02)
        s.ustalena()
        if "NAHODA:" in s.text():
            tlacitko(s, "mezera")
        krok(s, MENU_MESTA)
        over("phone: the voyage went to the tapped town", cti_panel(s)["mesto"], cil)
        ulozeno = cti_panel(s)

        klepni_na(s, "Zpátky do hlavního menu")
        krok(s, "HLAVNI MENU:")
        klepni_na(s, "Uložit aktuální hru")
        krok(s, "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:")
        tlacitko(s, "4")
        tlacitko(s, "enter")
        krok(s, "Napiš, jak se bude jmenovat uložená hra:")
        klepni_na(s, "[", 14)
        s.skladej("Telefon")
        tlacitko(s, "enter")
        krok(s, "Hra byla uložena.")
        tlacitko(s, "mezera")
        krok(s, "HLAVNI MENU:")
        # Turned: the landscape picture, with its screenshot.
        s.telefon(844, 390, 3)
        cekej_na_rozmer(s, 844, 390)
        over("phone lying: everything fits", vejde_se(s), True)
        s.d.save_screenshot(os.path.join(ADRESAR, "telefon-na-sirku.png"))
        klepni_na(s, "Nahrát již uloženou hru")
        krok(s, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
        over("phone: the slot saved by taps", okno(s, 8).split()[:2], ["4)", "Telefon"])
        cislicnik(s, "phone lying")
        tlacitko(s, "4")
        tlacitko(s, "enter")
        krok(s, "Hra byla úspešně nahrána.")
        tlacitko(s, "mezera")
        krok(s, MENU_MESTA)
        p = cti_panel(s)
        over("phone: the loaded game is the saved one", p, ulozeno)
        ok("screenshots of the phone: telefon-na-vysku.png, telefon-na-sirku.png")
        telefon_vejde(s)
    except Konec:
        pass
    finally:
        konec_stranky(s, "phone")


def cislicnik(s, jmeno):
    """While a number is asked the key bar's digits are a phone's number pad (1 2 3 over
    4 5 6 over 7 8 9, 0 under 8), and every key of the bar is at least 44 px high."""
    k = s.js("""
        const r = (b) => b.getBoundingClientRect();
        const c = {};
        for (const b of document.querySelectorAll('#klavesnice button'))
            if (getComputedStyle(b).display !== 'none') c[b.dataset.k] = [r(b).left, r(b).top, r(b).height];
        return c;""")
    sloupec = lambda d: round(k[d][0])
    radek = lambda d: round(k[d][1])
    mrizka = all(radek(a) == radek(b) == radek(c) for a, b, c in ("123", "456", "789")) and \
        all(sloupec(a) == sloupec(b) == sloupec(c) for a, b, c in ("147", "258", "369")) and \
        sloupec("1") < sloupec("2") < sloupec("3") and radek("1") < radek("4") < radek("7")
    over(f"{jmeno}: the digits are a number pad, 0 under 8",
         (mrizka, sloupec("0") == sloupec("8") and radek("0") > radek("8")), (True, True))
    over(f"{jmeno}: every key of the bar at least 44 px high",
         [d for d, v in k.items() if v[2] < 44], [])


def konec_stranky(s, jmeno, dovolena=None):
    chyby = [z for z in s.chyby() if not dovolena or dovolena not in z.get("message", "")]
    for z in s.konzole:
        print(f"# {jmeno}: console {z.get('level')}: {z.get('message')}")
    over(f"{jmeno}: no error in the browser console", [z.get("message") for z in chyby], [])
    s.zavri()


# ---- Tabs that share one store ----

def zacni(s, jmeno):
    s.klavesy("Z")
    krok(s, "OBTIZNOST HRY:")
    s.klavesy("S")
    krok(s, "PROSIM ZADEJTE VASE JMENO:")
    s.klavesy(jmeno, Keys.ENTER)
    krok(s, MENU_MESTA)
    s.klavesy("Z")
    krok(s, "HLAVNI MENU:")


def uloz(s, pozice, nazev):
    s.klavesy("U")
    krok(s, "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:")
    s.klavesy(str(pozice), Keys.ENTER)
    krok(s, "Napiš, jak se bude jmenovat uložená hra:")
    s.klavesy(nazev, Keys.ENTER)
    krok(s, "Hra byla uložena.")
    s.klavesy(Keys.SPACE)
    krok(s, "HLAVNI MENU:")


def do_tabulky(s):
    s.klavesy("K")
    krok(s, "Gratuluji zapsal jsi se do tabulky nejlepších")
    s.klavesy(Keys.SPACE)
    krok(s, "Pro ukončení programu stiskni klávesu SPACE!")
    tabulka = [okno(s, 4 + i)[3:23].strip() for i in range(1, 6)]
    s.klavesy(Keys.SPACE)
    krok(s, "Testers of this game in alphabet order:")
    s.klavesy(Keys.SPACE)
    # The run's end (its record kept) before the page offers a new game.
    konec = time.monotonic() + 5
    while time.monotonic() < konec and s.js("return document.getElementById('znovu').hidden;"):
        time.sleep(0.02)
    s.klavesy("x")
    krok(s, "HLAVNI MENU:")
    return tabulka


def nazvy_pozic(s, prazdna=5):
    """The names in the load list; then the empty slot `prazdna` is asked for, which leads
    back to the main menu."""
    s.klavesy("N")
    krok(s, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
    nazvy = [" ".join(okno(s, 4 + i).split()[1:-1]) for i in range(1, 6)]
    s.klavesy(str(prazdna), Keys.ENTER)
    krok(s, "Pozice je prázdná")
    s.klavesy(Keys.SPACE)
    krok(s, "HLAVNI MENU:")
    return nazvy


def karty(url):
    """Two tabs of one browser: saves into other slots, the hall of fame from both, and an
    old tab quitting after the other saved: nothing either wrote is lost."""
    s = Stranka(url)
    try:
        s.pred_strankou("""
            window.vorakTestTrvale = 0;
            if (navigator.storage)
                navigator.storage.persist = () => {
                    ++window.vorakTestTrvale;
                    return Promise.resolve(true);
                };""")
        s.otevri()
        krok(s, "HLAVNI MENU:")
        a = s.d.current_window_handle
        s.d.switch_to.new_window("tab")
        b = s.d.current_window_handle
        s.otevri()
        krok(s, "HLAVNI MENU:")
        zacni(s, "Beta")
        s.d.switch_to.window(a)
        zacni(s, "Alfa")
        over("persistent storage: not asked before a save", s.js("return window.vorakTestTrvale;"), 0)
        uloz(s, 1, "Alfova")
        over("persistent storage: asked at the first save", s.js("return window.vorakTestTrvale;"), 1)
        s.d.switch_to.window(b)
        uloz(s, 2, "Betova")
        over("two tabs: slots 1 and 2 both stored", s.soubory(),
             ["save1.dat", "save1.zaznam", "save2.dat", "save2.zaznam", "saves.dat", "time.dat"])
        s.d.switch_to.window(a)
        over("two tabs: A's slot list shows B's save too", nazvy_pozic(s)[:2], ["Alfova", "Betova"])
        # Both quit into the hall of fame, one after the other.
        do_tabulky(s)
        over("persistent storage: asked once a game", s.js("return window.vorakTestTrvale;"), 1)
        s.d.switch_to.window(b)
        tabulka = do_tabulky(s)
        over("two tabs: both entered in the hall of fame", sorted(t for t in tabulka if t),
             ["Alfa", "Beta"])
        # B plays again and saves into both slots; A, opened earlier, then quits.
        zacni(s, "Gama")
        uloz(s, 1, "Gama jedna")
        uloz(s, 2, "Gama dva")
        ulozene = s.soubory(obsah=True)
        s.d.switch_to.window(a)
        zacni(s, "Delta")
        do_tabulky(s)
        po = s.soubory(obsah=True)
        over("two tabs: an old tab quitting keeps every save of the other",
             {k: po.get(k) for k in ("save1.dat", "save2.dat", "saves.dat", "time.dat")},
             {k: ulozene[k] for k in ("save1.dat", "save2.dat", "saves.dat", "time.dat")})
        over("two tabs: the hall of fame has all three", b"Delta" in po["tabulka.dat"] and
             b"Alfa" in po["tabulka.dat"] and b"Beta" in po["tabulka.dat"], True)
    except Konec:
        pass
    finally:
        konec_stranky(s, "two tabs")


# ---- No store ----

def bez_uloziste(url, jmeno, skript=None, predvolby=None, ram=False):
    """A browser without a store: the game starts and plays; a save is refused with the
    game's message, the slot list stays empty, the page says once that it keeps nothing.
    With `ram` the page is in a sandboxed frame, an origin of its own, which may neither
    keep files nor fetch the game's code from the plain server."""
    s = Stranka(url, predvolby=predvolby)
    ramec = None
    try:
        if skript:
            s.pred_strankou(skript)
        if ram:
            ramec = Ram(s, url)
        else:
            s.otevri()
        krok(s, "HLAVNI MENU:")
        over(f"{jmeno}: the page says it keeps nothing", s.js(
            "return document.getElementById('stav').textContent;"),
            "Tento prohlížeč hry neukládá: uložit nepůjde.")
        zacni(s, "Bez")
        s.klavesy("U")
        krok(s, "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:")
        s.klavesy("3", Keys.ENTER)
        krok(s, "Napiš, jak se bude jmenovat uložená hra:")
        s.klavesy("Nikde", Keys.ENTER)
        krok(s, "Hru se nepodařilo uložit.")
        s.klavesy(Keys.SPACE)
        krok(s, "HLAVNI MENU:")
        over(f"{jmeno}: the refused slot is not listed", nazvy_pozic(s), [""] * 5)
        s.klavesy("V")
        krok(s, MENU_MESTA)
        over(f"{jmeno}: the game goes on", cti_panel(s)["jmeno"], "Bez")
    except Konec:
        pass
    finally:
        # In the frame the browser reports the refused fetch of the code, which the page
        # then loads as a script.
        konec_stranky(s, jmeno, "vorak.wasm" if ram else None)
        if ramec:
            ramec.zavri()


class Ram:
    """The page in a sandboxed frame that may run scripts only (an origin of its own) of a
    page on another server; the browser's focus in the frame."""

    def __init__(self, s, url):
        self.obal = tempfile.mkdtemp(prefix="vorak-ram-")
        with open(os.path.join(self.obal, "index.html"), "w", encoding="utf-8") as f:
            f.write('<!doctype html><link rel="icon" href="data:,"><iframe id="ram" '
                    f'sandbox="allow-scripts" src="{url}" width="1000" height="650"></iframe>')
        self.server, ram_url = serve(self.obal)
        s.d.get(ram_url)
        s.d.switch_to.frame(s.d.find_element(By.ID, "ram"))

    def zavri(self):
        self.server.shutdown()
        shutil.rmtree(self.obal, ignore_errors=True)


# ---- Saves a player can carry: export, the terminal game, import ----

HERNI = ("save1.dat", "save2.dat", "save3.dat", "save4.dat", "save5.dat", "saves.dat",
         "time.dat", "tabulka.dat") + tuple(f"save{i}.zaznam" for i in range(1, 6)) + \
        tuple(f"tabulka-{i}.zaznam" for i in range(1, 6))


def cekej_na_soubor(cesta, limit=10.0):
    konec = time.monotonic() + limit
    while time.monotonic() < konec:
        if os.path.isfile(cesta) and not os.path.exists(cesta + ".crdownload"):
            return True
        time.sleep(0.05)
    return False


def vyvoz(s):
    """The page's files as one download: a tar archive of exactly the stored bytes."""
    s.d.find_element(By.ID, "stahni").click()
    cesta = os.path.join(s.stazene, "vorak-hry.tar")
    if not cekej_na_soubor(cesta):
        chyba("export: no vorak-hry.tar was downloaded")
        raise Konec()
    time.sleep(0.2)
    with tarfile.open(cesta) as t:
        archiv = {m.name: t.extractfile(m).read() for m in t.getmembers() if m.isfile()}
    over("export: the archive holds the stored files byte for byte", archiv,
         s.soubory(obsah=True))
    return archiv


class Terminal:
    """The terminal game in a private tmux server, in a folder of its own."""

    def __init__(self, program, adresar, volby=""):
        self.soket = f"vorak-prohlizec-{os.getpid()}"
        self.tm("new-session", "-d", "-s", "hra", "-x", "80", "-y", "25", "-c", adresar,
                f"env TERM=xterm-256color LANG=C.UTF-8 {program} {volby}")
        # What the program prints after restoring the terminal stays on the screen.
        self.tm("set-option", "-t", "hra", "remain-on-exit", "on")

    def tm(self, *argumenty):
        return subprocess.run(["tmux", "-L", self.soket, "-f", "/dev/null", *argumenty],
                              capture_output=True, text=True, check=False).stdout

    def text(self):
        return self.tm("capture-pane", "-p", "-t", "hra")

    def klavesy(self, *k):
        for x in k:
            self.tm("send-keys", "-t", "hra", *(["-l", x] if len(x) > 1 or x == " " else [x]))
            time.sleep(0.05)

    def klavesa(self, jmeno):
        self.tm("send-keys", "-t", "hra", jmeno)

    def cekej_na(self, text, limit=10.0):
        konec = time.monotonic() + limit
        while time.monotonic() < konec:
            if text in self.text():
                time.sleep(0.2)
                return True
            time.sleep(0.05)
        chyba(f"terminal: {text!r} did not appear")
        print(self.text())
        raise Konec()

    def kurzor(self):
        """(shown, column, row) of the cursor, from 1; a hidden one at (0, 0)."""
        x, y, vidi = self.tm("display", "-p", "-t", "hra",
                             "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return (True, int(x) + 1, int(y) + 1) if vidi == "1" else (False, 0, 0)

    def zavri(self):
        self.tm("kill-server")


def kurzor_stranky(s):
    """(shown, column, row) of the page's cursor, from 1; a hidden one at (0, 0)."""
    return tuple(s.js("""
        const k = document.getElementById('kurzor'), r = k.getBoundingClientRect();
        const o = document.getElementById('obrazovka').getBoundingClientRect();
        if (k.hidden) return [false, 0, 0];
        return [true, Math.round((r.left - o.left) / (o.width / 80)) + 1,
                Math.round((r.bottom - o.top) / (o.height / 25))];"""))


def panel_terminalu(text):
    radky = text.split("\n")
    return {"hotovost": radky[7][50:78].split(":")[1].rstrip("$ ").strip(),
            "jmeno": radky[20][50:78].split(":", 1)[1].strip()}


def prenos(url, s, ulozeno, program):
    """A game moves from the page to the terminal game and back."""
    archiv = vyvoz(s)
    if not program:
        print("# no terminal program given: the move to the terminal and back skipped")
        return
    adresar = tempfile.mkdtemp(prefix="vorak-prenos-")
    t = s2 = None
    try:
        over("the archive carries the page's records of its runs in zaznamy/",
             any(re.fullmatch(r"zaznamy/hra-\d{8}-\d{6}-\d+\.txt", j) for j in archiv), True)
        for j, data in archiv.items():  # as tar -x would unpack it
            os.makedirs(os.path.dirname(os.path.join(adresar, j)), exist_ok=True)
            with open(os.path.join(adresar, j), "wb") as f:
                f.write(data)
        t = Terminal(os.path.abspath(program), adresar)
        t.cekej_na("HLAVNI MENU:")
        over("the page's cursor stands where the terminal game shows it, as it shows it",
             kurzor_stranky(s), t.kurzor())
        t.klavesy("N")
        t.cekej_na("ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
        over("terminal: the page's slot in the list", NAZEV_POZICE in t.text(), True)
        t.klavesy(str(POZICE))
        t.klavesa("Enter")
        t.cekej_na("Hra byla úspešně nahrána.")
        t.klavesy(" ")
        t.cekej_na(MENU_MESTA)
        p = panel_terminalu(t.text())
        over("terminal: the page's game loaded, cash and name", p,
             {"hotovost": ulozeno["hotovost"], "jmeno": JMENO})
        t.klavesy("Z")
        t.cekej_na("HLAVNI MENU:")
        t.klavesy("U")
        t.cekej_na("ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:")
        t.klavesy("3")
        t.klavesa("Enter")
        t.cekej_na("Napiš, jak se bude jmenovat uložená hra:")
        t.klavesy("Z terminalu")
        t.klavesa("Enter")
        t.cekej_na("Hra byla uložena.")
        t.klavesy(" ")
        t.cekej_na("HLAVNI MENU:")
        t.zavri()
        t = None
        soubory = {j: open(os.path.join(adresar, j), "rb").read()
                   for j in HERNI if os.path.isfile(os.path.join(adresar, j))}
        over("terminal: it kept the page's files and wrote its save beside them",
             sorted(soubory), sorted({j for j in archiv if not j.startswith("zaznamy/")} | {"save3.dat", "save3.zaznam"}))
        cesta = os.path.join(adresar, "z-terminalu.tar")
        with tarfile.open(cesta, "w") as tar:
            for j in sorted(soubory):
                tar.add(os.path.join(adresar, j), arcname=j)

        # A fresh browser takes the terminal's files in, asking before it replaces any.
        s2 = Stranka(url)
        s2.otevri()
        krok(s2, "HLAVNI MENU:")
        s2.d.find_element(By.ID, "soubor").send_keys(cesta)
        konec = time.monotonic() + 5
        while time.monotonic() < konec and "Nahráno" not in s2.js(
                "return document.getElementById('stav').textContent;"):
            time.sleep(0.05)
        over("import: the terminal's files stored byte for byte", s2.soubory(obsah=True), soubory)
        s2.d.find_element(By.ID, "soubor").send_keys(cesta)
        WebDriverWait(s2.d, 5).until(EC.alert_is_present())
        s2.d.switch_to.alert.dismiss()
        konec = time.monotonic() + 5
        while time.monotonic() < konec and "Nic" not in s2.js(
                "return document.getElementById('stav').textContent;"):
            time.sleep(0.05)
        over("import again: declined, nothing replaced", s2.js(
            "return document.getElementById('stav').textContent;"), "Nic nebylo nahráno.")
        s2.klavesy("N")
        krok(s2, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
        over("import: the terminal's slot in the page's list", "Z terminalu" in okno(s2, 7), True)
        s2.klavesy("3", Keys.ENTER)
        krok(s2, "Hra byla úspešně nahrána.")
        s2.klavesy(Keys.SPACE)
        krok(s2, MENU_MESTA)
        p = cti_panel(s2)
        over("import: the terminal's save loads in the page", (p["hotovost"], p["jmeno"]),
             (ulozeno["hotovost"], JMENO))
    except Konec:
        pass
    finally:
        if t:
            t.zavri()
        if s2:
            konec_stranky(s2, "import")
        shutil.rmtree(adresar, ignore_errors=True)


# ---- Offline, and a new build replacing the cached one ----

# A language's main menu, a key of it and the screen the key leads to.
MENU_JAZYKA = {"cs": ("HLAVNI MENU:", "Z", "OBTIZNOST HRY:"),
               "en": ("MAIN MENU:", "N", "DIFFICULTY OF THE GAME:")}


def kesovane(s, cache):
    """The file names the service worker's cache holds."""
    return s.d.execute_async_script("""
        const [jmeno, hotovo] = arguments;
        caches.open(jmeno).then((c) => c.keys())
            .then((k) => hotovo(k.map((r) => new URL(r.url).pathname.split('/').pop()).sort()));""",
                                    cache)


def offline(adresar, jazyky="cs"):
    """The page offline after one visit, then a new build replacing the cached one. In an
    English browser the English catalogue is kept too, and by the new build."""
    jazyk = jazyky[:2]
    menu, klavesa, dalsi = MENU_JAZYKA[jazyk]
    kopie = tempfile.mkdtemp(prefix="vorak-offline-")
    shutil.copytree(adresar, kopie, dirs_exist_ok=True)
    server, url = serve(kopie)
    port = server.server_address[1]
    s = Stranka(url, jazyky=jazyky)
    jmeno = "offline" if jazyk == "cs" else "offline in English"
    try:
        s.otevri()
        krok(s, menu)
        konec = time.monotonic() + 10
        while time.monotonic() < konec and not s.js(
                "return !!(navigator.serviceWorker && navigator.serviceWorker.controller);"):
            time.sleep(0.1)
        if jazyk != "cs":
            konec = time.monotonic() + 10
            while time.monotonic() < konec and f"katalog-{jazyk}.js" not in sum(
                    (kesovane(s, k) for k in s.d.execute_async_script(
                        "caches.keys().then(arguments[arguments.length - 1]);")), []):
                time.sleep(0.1)
        manifest = s.d.execute_async_script("""
            const hotovo = arguments[arguments.length - 1];
            fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json())
                .then((m) => hotovo([m.name, m.start_url, m.display, m.icons.length > 0]),
                      (e) => hotovo(String(e)));""")
        over("the web app manifest: the title alone (the same in every language), a start, standalone, an icon", manifest,
             ["Vorak", "./", "standalone", True])
        server.shutdown()
        server.server_close()
        s.obnov()
        krok(s, menu)
        s.klavesy(klavesa)
        krok(s, dalsi)
        ok(f"{jmeno}: the page starts and plays from its cache")
        over(f"{jmeno}: the page's language", s.js("return document.documentElement.lang;"), jazyk)
        # A new build on the server: the next visit gets it, and it replaces the cache.
        nove_sestaveni(kopie, "novy")
        server, _ = serve(kopie, port)
        s.obnov()
        krok(s, menu)
        # The visit starts from the cache; the new build, once the browser has it, takes the
        # page before its first key.
        konec = time.monotonic() + 10
        while time.monotonic() < konec and s.d.title != "Vorak nový":
            time.sleep(0.1)
        over(f"{jmeno}, a new build: the visit shows it before its first key", s.d.title, "Vorak nový")
        krok(s, menu)
        konec = time.monotonic() + 10
        klice = None
        while time.monotonic() < konec:
            klice = s.d.execute_async_script(
                "caches.keys().then(arguments[arguments.length - 1]);")
            if klice == ["vorak-novy"]:
                break
            time.sleep(0.1)
        over(f"{jmeno}, a new build: its cache replaced the old one", klice, ["vorak-novy"])
        katalogy = [f for f in kesovane(s, "vorak-novy") if f.startswith("katalog-")]
        over(f"{jmeno}, a new build: the catalogues it keeps", katalogy,
             [] if jazyk == "cs" else [f"katalog-{jazyk}.js"])
        server.shutdown()
        server.server_close()
        s.obnov()
        krok(s, menu)
        over(f"{jmeno}, a new build: offline it is the new one, in its language",
             (s.d.title, s.js("return document.documentElement.lang;")), ("Vorak nový", jazyk))
    except Konec:
        pass
    finally:
        konec_stranky(s, jmeno)
        shutil.rmtree(kopie, ignore_errors=True)


def server_kopie(adresar, typy=None, odmita=()):
    """Serves a copy of the page's folder on loopback; `typy` names other content types by
    suffix, `odmita` suffixes the server answers 403 to. Returns (server, url, copy, hang):
    while the event `hang` is set, the server accepts every connection and never answers."""
    kopie = tempfile.mkdtemp(prefix="vorak-sit-")
    shutil.copytree(adresar, kopie, dirs_exist_ok=True)
    visi, konec = threading.Event(), threading.Event()

    class Handler(TichyHandler):
        extensions_map = {**TichyHandler.extensions_map, **(typy or {})}

        def handle(self):
            if visi.is_set():
                konec.wait(60)  # the connection stays open, unanswered
                return
            super().handle()

        def send_head(self):
            if self.path.split("?")[0].endswith(tuple(odmita)):
                self.send_error(403)
                return None
            return super().send_head()

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=kopie))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    server.uvolni = konec
    return server, f"http://127.0.0.1:{server.server_address[1]}/", kopie, visi


def pod_workerem(s):
    konec = time.monotonic() + 10
    while time.monotonic() < konec and not s.js(
            "return !!(navigator.serviceWorker && navigator.serviceWorker.controller);"):
        time.sleep(0.1)
    time.sleep(0.5)  # what the page fetches again through it


def start_po_obnoveni(s, jmeno, limit=10.0):
    """Reloads the page; the main menu must come from the cache without waiting on the
    network, within `limit` seconds of the navigation's start (the page's own clock; a page
    that waits on a hanging network waits minutes; how fast it starts is the benchmark's),
    and a key must lead on."""
    s.d.set_page_load_timeout(20)
    try:
        s.obnov()
    except TimeoutException:
        chyba(f"{jmeno}: the page did not load in 20 s")
        return
    if not s.cekej_na("HLAVNI MENU:", 20):
        chyba(f"{jmeno}: the game did not start")
        print(s.text())
        return
    ms = s.js("return performance.now();")
    over(f"{jmeno}: the game starts without waiting on the network ({ms:.0f} ms)", ms <= limit * 1000, True)
    s.ustalena()
    s.klavesy("Z")
    krok(s, "OBTIZNOST HRY:")


def nactene_soubory(s):
    return sorted({n.rsplit("/", 1)[-1].split("?")[0] for n in s.js(
        "return performance.getEntriesByType('resource').map((e) => e.name);")})


def zavisla_sit(adresar):
    """After one visit, the page behind a network that accepts and never answers (a captive
    portal, a dead Wi-Fi) and with the network refused: the game starts from the cache either
    way, without waiting on the network."""
    server, url, kopie, visi = server_kopie(adresar)
    s = Stranka(url)
    jmeno = "a hanging network"
    try:
        s.otevri()
        krok(s, "HLAVNI MENU:")
        pod_workerem(s)
        visi.set()
        start_po_obnoveni(s, jmeno)
        server.uvolni.set()
        server.shutdown()
        server.server_close()
        start_po_obnoveni(s, "the network refused")
    except Konec:
        pass
    finally:
        server.uvolni.set()
        konec_stranky(s, jmeno)
        shutil.rmtree(kopie, ignore_errors=True)


def kod_jinak(adresar, jmeno, typy=None, odmita=(), skript=False):
    """A host that serves the game's code otherwise than the page asks it: the page plays,
    offline too, from whichever form of the code it used (the script form only where it had
    to)."""
    server, url, kopie, _ = server_kopie(adresar, typy, odmita)
    s = Stranka(url)
    try:
        s.otevri()
        krok(s, "HLAVNI MENU:")
        pod_workerem(s)
        over(f"{jmeno}: the code as a script fetched only where the page had to",
             "vorak.wasm.js" in nactene_soubory(s), skript)
        server.shutdown()
        server.server_close()
        start_po_obnoveni(s, f"{jmeno}, offline")
        over(f"{jmeno}, offline: no failure to load", "Hru se nepodařilo načíst." in
             s.js("return document.getElementById('stav').textContent;"), False)
    except Konec:
        pass
    finally:
        konec_stranky(s, jmeno, "vorak.wasm" if odmita else None)
        shutil.rmtree(kopie, ignore_errors=True)


def novy_build_ve_hre(adresar):
    """A new build arriving while a game is going on does not take the page from under it:
    the game stays where it was, and the next visit is the new build."""
    server, url, kopie, _ = server_kopie(adresar)
    s = Stranka(url)
    jmeno = "a new build during a game"
    try:
        s.otevri()
        krok(s, "HLAVNI MENU:")
        pod_workerem(s)
        s.obnov()  # a visit that the worker serves from the start
        krok(s, "HLAVNI MENU:")
        s.klavesy("Z")
        krok(s, "OBTIZNOST HRY:")
        nove_sestaveni(kopie, "behem")
        s.d.execute_async_script("""
            const hotovo = arguments[arguments.length - 1];
            navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => hotovo(), () => hotovo());""")
        konec = time.monotonic() + 10
        while time.monotonic() < konec and s.d.execute_async_script(
                "caches.keys().then(arguments[arguments.length - 1]);") != ["vorak-behem"]:
            time.sleep(0.1)
        time.sleep(0.5)
        over(f"{jmeno}: the new build is in, the game goes on where it was",
             (s.d.execute_async_script("caches.keys().then(arguments[arguments.length - 1]);"),
              "OBTIZNOST HRY:" in s.text(), s.d.title), (["vorak-behem"], True, "Vorak"))
        s.obnov()
        krok(s, "HLAVNI MENU:")
        over(f"{jmeno}: the next visit is the new build", s.d.title, "Vorak nový")
    except Konec:
        pass
    finally:
        konec_stranky(s, jmeno)
        server.shutdown()
        shutil.rmtree(kopie, ignore_errors=True)


# ---- No seams between the rows ----

def svy(url):
    """At pixel ratios 1, 2 and 3, on a desktop window and on a phone lying, no dark line of
    pixels crosses the main window's green: every pixel row of it keeps most of the green
    that the rows around it have (a seam, even a half-covered one, darkens the whole row)."""
    s = Stranka(url)
    try:
        s.otevri()
        krok(s, "HLAVNI MENU:")
        for pomer in (1, 2, 3):
            for telefon, sirka_okna, vyska_okna in ((False, 844, 390), (True, 844, 390),
                                                    (True, 390, 844)):
                s.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": sirka_okna, "height": vyska_okna, "deviceScaleFactor": pomer,
                    "mobile": telefon})
                s.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": telefon})
                cekej_na_rozmer(s, sirka_okna, vyska_okna)
                l, t, w, h = s.obdelnik("#obrazovka")
                cw, ch = w / 80, h / 25
                sirka, vyska, radky = s.snimek_obrazovky(l + 3 * cw, t + 6 * ch, 43 * cw, 16 * ch)
                zelene = [sum(1 for x in range(0, len(r), 3) if r[x + 1] >= 140) for r in radky]
                prumer = sorted(zelene)[len(zelene) // 2]
                # The clip's first and last pixel rows may take a part of the frame around.
                svy_ = [y for y, n in enumerate(zelene) if 0 < y < vyska - 1 and n < 0.6 * prumer]
                jmeno = ("a desktop window" if not telefon else
                         "a phone lying" if sirka_okna > vyska_okna else "a phone standing")
                over(f"ratio {pomer}, {jmeno}: no dark pixel row inside the green picture "
                     f"({sirka}x{vyska} pixels)", svy_, [])
    except Konec:
        pass
    finally:
        konec_stranky(s, "seams")


# ---- The English page: chosen by the browser's language, or by the address ----

ANGLICKY = "en-US,en"  # a browser whose languages are American English, then English
MENU_MESTA_EN = "WHAT YOU CAN DO:"
JMENO_EN = "Wang Li"
NAZEV_POZICE_EN = "English voyage"
POZICE_EN = 3
CESKE = re.compile("[ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž]")


def mesta():
    """The towns of the game (data/mesta.dat), the only Czech words an English screen has."""
    cesta = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "mesta.dat")
    with open(cesta, encoding="cp852") as f:
        return sorted((m.strip() for m in f.read().splitlines() if m.strip()), key=len, reverse=True)


MESTA = mesta()

# The purchase's words and keys in each language: its menu key, the screens it waits for,
# the confirmation, Yes and the way back to the town menu.
NAKUP = {
    "cs": {"popis": "", "klavesa": "N", "titul": "N A K U P", "trh": "Trh města Honkong",
           "sklad": r"Beden ve městě: (\d+)", "otazka": "Kolik chceš koupit beden? [    ]",
           "chystas": "Chystáš se koupit",
           "veta": lambda n, cena: f"Chystáš se koupit {n} {slovo(n)} za {n * cena}$",
           "transakce": "Chceš uskutečnit transakci?", "ano": "A", "zpet": "Z", "menu": MENU_MESTA},
    "en": {"popis": "English ", "klavesa": "B", "titul": "B U Y I N G", "trh": "The market of Honkong",
           "sklad": r"Crates in town: (\d+)", "otazka": "How many crates will you buy? [    ]",
           "chystas": "You will buy",
           "veta": lambda n, cena: f"You will buy {n} {'crate' if n == 1 else 'crates'} for {n * cena}$",
           "transakce": "Do you agree to this?", "ano": "Y", "zpet": "N",
           "menu": MENU_MESTA_EN},
}
# The voyage's words and keys in each language.
PLAVBA = {
    "cs": {"popis": "", "klavesa": "O", "nabidka": "KAM MUZES ODJET:",
           "vypis": "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:", "celkem": "Celkove naklady(prijem-vydej): ",
           "precteno": "Jakmile si prectes info, zmackni klavesu SPACE!", "nahoda": "NAHODA:",
           "menu": MENU_MESTA, "unor": "Únor 1738"},
    "en": {"popis": "English ", "klavesa": "T", "nabidka": "WHERE YOU CAN SAIL:",
           "vypis": "YOUR INCOME AND COSTS THIS MONTH:", "celkem": "Costs of the voyage in all: ",
           "precteno": "Once you have read this, press SPACE!", "nahoda": "AT SEA:",
           "menu": MENU_MESTA_EN, "unor": "February 1738"},
}
CESKE_OBRAZOVKY = []  # the English screens that showed a Czech letter


def krok_en(s, text, limit=10.0):
    """krok() on an English screen: it must hold no Czech letter but in the town names."""
    krok(s, text, limit)
    zbytek = s.text()
    for m in MESTA:
        zbytek = zbytek.replace(m, "")
    ceske = [r.strip() for r in zbytek.split("\n") if CESKE.search(r)]
    if ceske:
        CESKE_OBRAZOVKY.append(text)
        chyba(f"{text!r}: Czech on an English screen: {ceske}")


TEXTY_STRANKY = """
    const t = (id) => document.getElementById(id).textContent.trim();
    const popis = (s) => document.querySelector(s).getAttribute('aria-label');
    return [document.documentElement.lang, t('stahni'), t('nahraj'),
            document.querySelector('[data-k=mezera]').textContent, t('otoc'),
            popis('#obrazovka'), popis('#pole'), popis('[data-k=backspace]'),
            document.getElementById('stav').textContent];"""


def anglicka_stranka(s):
    """The browser's languages begin with en-US: the page, its texts and the game are
    English without any ?jazyk, and only the English catalogue is fetched."""
    s.otevri()
    krok_en(s, "MAIN MENU:")
    over("an English browser: the page's language and texts", s.js(TEXTY_STRANKY),
         ["en", "Download games", "Upload games", "Space",
          "Turn the phone sideways for bigger letters.", "Game screen", "Game keyboard",
          "Delete", ""])
    over("an English browser: the English catalogue fetched, no other",
         nactene_katalogy(s), ["katalog-en.js"])
    o = s.obrazovka()
    over("English title frame", o[1].strip().strip("║").strip(), "VORAK, A TEXT GAME")
    over("English main menu: title, first and last row", (okno(s, 5).strip(), okno(s, 6), okno(s, 14)),
         ("MAIN MENU:", "        New game ...................", "        Quit ......................."))
    over("English bottom line: the quit key", s.radek(25)[-10:], "[ESC] Quit")
    over("English: the live region announces the highlighted row",
         s.js("return document.getElementById('oznameni').textContent;"),
         "New game")


def anglicka_hra(s):
    """A game played in English: a new game with a name, a purchase, a voyage with its
    statement, a save; after a reload (still English) the load, and quitting into the hall
    of fame, after which the page offers a new game in English."""
    s.klavesy("N")
    krok_en(s, "DIFFICULTY OF THE GAME:")
    s.klavesy("M")
    krok_en(s, "PLEASE ENTER YOUR NAME:")
    s.klavesy(JMENO_EN, Keys.ENTER)
    krok_en(s, MENU_MESTA_EN)
    p = cti_panel(s, "en")
    over("English new game: town, cash, bank and debt",
         (p["mesto"], p["hotovost"], p["konto"], p["dluh"]), ("Honkong", "5000", "0", "0"))
    over("English new game: voyages, date, name, difficulty",
         (p["plaveb"], p["datum"], p["jmeno"], p["obtiznost"]), ("0", "January 1738", JMENO_EN, "Medium"))

    nakup(s, "en")
    ulozeno = plavba(s, "en")

    s.klavesy("M")
    krok_en(s, "MAIN MENU:")
    s.klavesy("S")
    krok_en(s, "HERE YOU CAN SAVE THE GAME INTO A SLOT:")
    over("English save: the slot list's headings", okno(s, 3), "Slot          Saved game             Time")
    s.klavesy(str(POZICE_EN), Keys.ENTER)
    krok_en(s, "Write a name for the saved game:")
    s.klavesy(NAZEV_POZICE_EN, Keys.ENTER)
    krok_en(s, "The game has been saved.")
    s.klavesy(Keys.SPACE)
    krok_en(s, "MAIN MENU:")

    s.obnov()
    krok_en(s, "MAIN MENU:")
    over("English after the reload: still English, the panel empty",
         (s.js("return document.documentElement.lang;"), cti_panel(s, "en")["hotovost"]), ("en", ""))
    s.klavesy("L")
    krok_en(s, "HERE YOU CAN LOAD A GAME FROM A SLOT:")
    pozice_v_seznamu(s, "English load", POZICE_EN, NAZEV_POZICE_EN)
    s.klavesy(str(POZICE_EN), Keys.ENTER)
    krok_en(s, "The game has been loaded.")
    s.klavesy(Keys.SPACE)
    krok_en(s, MENU_MESTA_EN)
    p = cti_panel(s, "en")
    over("English load: every value of the panel as saved", p, ulozeno)

    majetek = int(p["hotovost"]) + int(p["konto"]) - int(p["dluh"])
    s.klavesy("M")
    krok_en(s, "MAIN MENU:")
    s.klavesy("Q")
    krok_en(s, "Press SPACE!")
    s.klavesy(Keys.SPACE)
    krok_en(s, "Press SPACE to end the program!")
    over("English hall of fame: title and header", (okno(s, 1).strip(), okno(s, 3)),
         ("HALL OF FAME->5 BEST MERCHANTS OF ALL TIME!", "Rank and name          Difficulty  Worth"))
    if re.fullmatch(rf"1\) {JMENO_EN} +Medium +{majetek}", okno(s, 5)):
        ok("English hall of fame: the first place, its difficulty in English, its worth")
    else:
        chyba(f"English hall of fame: first place reads {okno(s, 5)!r}, worth {majetek}")
    s.klavesy(Keys.SPACE)
    krok(s, "Testers of this game in alphabetical order:")
    s.klavesy(Keys.SPACE)
    konec = time.monotonic() + 5
    while time.monotonic() < konec and s.js("return document.getElementById('znovu').hidden;"):
        time.sleep(0.02)
    over("English: the page offers a new game in English", s.js("""
        const z = document.getElementById('znovu');
        return [z.hidden, ...Array.from(z.children, (p) => p.textContent.trim()).filter(Boolean)];"""),
         [False, "The game is over.", "New game", "(or press a key)"])
    s.klavesy("x")
    krok_en(s, "MAIN MENU:")
    over("English: no Czech letter on any English screen but in town names", CESKE_OBRAZOVKY, [])


def anglicky(url):
    s = Stranka(url, jazyky=ANGLICKY)
    try:
        anglicka_stranka(s)
        anglicka_hra(s)
    except Konec:
        pass
    finally:
        konec_stranky(s, "English")


def jazyk_z_adresy(url):
    """In an English browser ?jazyk chooses and is remembered for the visits without it; a
    language the game lacks is no choice."""
    s = Stranka(url, jazyky=ANGLICKY)
    try:
        for adresa, menu, jazyk, katalogy in (
                ("?jazyk=cs", "HLAVNI MENU:", "cs", []),
                ("", "HLAVNI MENU:", "cs", []),
                ("?jazyk=de", "HLAVNI MENU:", "cs", []),
                ("?jazyk=en", "MAIN MENU:", "en", ["katalog-en.js"]),
                ("", "MAIN MENU:", "en", ["katalog-en.js"])):
            s.d.get(url + adresa)
            krok(s, menu)
            over(f"an English browser, visit {adresa or 'without ?jazyk'}: the page's language, "
                 "its button, the catalogues fetched",
                 (s.js("return document.documentElement.lang;"),
                  s.js("return document.getElementById('stahni').textContent;"),
                  nactene_katalogy(s)),
                 (jazyk, "Stáhnout hry" if jazyk == "cs" else "Download games", katalogy))
    except Konec:
        pass
    finally:
        konec_stranky(s, "?jazyk")


def anglicky_v_ramu(url):
    """The English page in a sandboxed frame, which may not fetch from the server and has no
    store: the catalogue still comes (as a script), the game and the page's words are English."""
    s = Stranka(url, jazyky=ANGLICKY)
    ramec = None
    try:
        ramec = Ram(s, url)
        krok_en(s, "MAIN MENU:")
        over("English in a sandboxed frame: the language and the page's message",
             (s.js("return document.documentElement.lang;"),
              s.js("return document.getElementById('stav').textContent;")),
             ("en", "This browser keeps no games: saving will fail."))
    except Konec:
        pass
    finally:
        konec_stranky(s, "English in a sandboxed frame", "vorak.wasm")
        if ramec:
            ramec.zavri()


# ---- The same picture in every engine ----

# How far, in CSS pixels, the drawn picture strays from its grid of 80 x 25 cells, the grid
# being the picture's box divided evenly: every run of text of rows 1..24 (its left and right
# edge at its columns' edges, its top at its row's), the canvases of the picture and of the
# bottom row, the cursor and the page's hidden field (on the cell after a field's "["), and
# whether the picture lies inside the window; and the blank cells that show ink on the
# picture's canvas.
GEOMETRIE = """
const o = document.getElementById('obrazovka').getBoundingClientRect();
const w = o.width / 80, h = o.height / 25;
const radky = [...document.querySelectorAll('#obrazovka > div:not(#kurzor)')];
let odchylka = 0, kde = '';
const vedle = (a, b, co) => { if (Math.abs(a - b) > odchylka) odchylka = Math.abs(a - b), kde = co; };
radky.slice(0, 24).forEach((r, y) => {
  let sloupec = 0;
  for (const s of r.children) {
    const n = [...s.textContent].length, b = s.getBoundingClientRect();
    vedle(b.left - o.left, sloupec * w, `row ${y + 1} column ${sloupec + 1}`);
    vedle(b.right - o.left, (sloupec + n) * w, `row ${y + 1} column ${sloupec + n}`);
    vedle(b.top - o.top, y * h, `row ${y + 1}`);
    sloupec += n;
  }
});
const c = radky[24].querySelector('canvas').getBoundingClientRect();
vedle(c.left, o.left, 'canvas'); vedle(c.width, o.width, 'canvas'); vedle(c.top - o.top, 24 * h, 'canvas');
const p = document.querySelector('#obrazovka > canvas.obraz'), pb = p.getBoundingClientRect();
vedle(pb.left, o.left, 'picture canvas'); vedle(pb.width, o.width, 'picture canvas');
vedle(pb.top, o.top, 'picture canvas'); vedle(pb.height, 24 * h, 'picture canvas');
// On the picture's canvas no ink in a blank cell (the inside of its box, a device pixel in
// from each edge): glyphs that drift from their cells show there.
const kopie = document.createElement('canvas');  // a copy, read once
kopie.width = p.width, kopie.height = p.height;
kopie.getContext('2d').drawImage(p, 0, 0);
const d = kopie.getContext('2d').getImageData(0, 0, p.width, p.height).data, obrazovka = window.vorakObrazovka();
const inkoust = [];
for (let y = 0; y < 24; ++y) {
  const t = Math.round(y * p.height / 24) + 1, b = Math.round((y + 1) * p.height / 24) - 1;
  for (let x = 0; x < 80; ++x) {
    if (obrazovka[y][x] !== ' ' || inkoust.length >= 5)
      continue;
    const l = Math.round(x * p.width / 80) + 1, r = Math.round((x + 1) * p.width / 80) - 1;
    const prvni = (t * p.width + l) * 4;
    let ink = false;
    for (let j = t; j < b && !ink; ++j)
      for (let i = l; i < r && !ink; ++i) {
        const q = (j * p.width + i) * 4;
        ink = d[q] !== d[prvni] || d[q + 1] !== d[prvni + 1] || d[q + 2] !== d[prvni + 2];
      }
    if (ink)
      inkoust.push(`row ${y + 1} column ${x + 1}`);
  }
}
const k = document.getElementById('kurzor');
if (!k.hidden) {
  const b = k.getBoundingClientRect(), x = (b.left - o.left) / w;
  vedle(b.left - o.left, Math.round(x) * w, 'cursor'); vedle(b.width, w, 'cursor');
}
const obr = window.vorakObrazovka();
let poleUvnitr = null;
for (let y = 6; y < 23; ++y) {
  const l = obr[y].indexOf('[', 2);
  if (l >= 2 && l < 47 && obr[y].indexOf(']', l) > l) {
    const p = document.getElementById('pole').getBoundingClientRect();
    vedle(p.left - o.left, (l + 1) * w, 'field'); vedle(p.top - o.top, y * h, 'field');
    poleUvnitr = p.top >= 0 && p.bottom <= innerHeight && p.left >= 0 && p.right <= innerWidth;
  }
}
const uvnitr = o.left >= -0.5 && o.top >= -0.5 && o.right <= innerWidth + 0.5 && o.bottom <= innerHeight + 0.5;
return {odchylka, kde, uvnitr, poleUvnitr, inkoust, w: innerWidth, h: innerHeight, bunka: [w, h]};
"""

# The middle of the drawn text of n cells from cell (x, y) (from 1), as the engine laid the
# text out (a range over those characters), in CSS pixels of the window, scrolled into sight.
STRED_TEXTU = """
const [x, y, n] = args;
const r = document.querySelectorAll('#obrazovka > div:not(#kurzor)')[y - 1];
const rozsah = document.createRange();
let sloupec = 0;
for (const s of r.children) {
  const t = s.firstChild, delka = t.data.length;
  if (sloupec <= x - 1 && x - 1 < sloupec + delka)
    rozsah.setStart(t, x - 1 - sloupec);
  if (sloupec < x - 1 + n && x - 1 + n <= sloupec + delka)
    rozsah.setEnd(t, x - 1 + n - sloupec);
  sloupec += delka;
}
let b = rozsah.getBoundingClientRect();
if (b.left < 0 || b.top < 0 || b.right > innerWidth || b.bottom > innerHeight) {
  // out of sight on a page larger than the window (zoomed in): scrolled to it, as a player would
  document.getElementById('hra').scrollBy(b.left + b.width / 2 - innerWidth / 2,
                                          b.top + b.height / 2 - innerHeight / 2);
  b = rozsah.getBoundingClientRect();
}
return [b.left + b.width / 2, b.top + b.height / 2];
"""


def cekej_motor(m, podminka, limit=10.0):
    konec = time.monotonic() + limit
    while time.monotonic() < konec:
        if podminka("\n".join(m.obrazovka())):
            return True
        time.sleep(0.03)
    return False


def motor_krok(m, text, limit=10.0):
    if not cekej_motor(m, lambda t: text in t, limit):
        chyba(f"{m.jmeno}: {text!r} did not appear")
        print("\n".join(m.obrazovka()))
        raise Konec()
    time.sleep(0.15)


def klikni_na_slovo(m, text, od_radku=1):
    """A click in the middle of the drawn word: the game must take it as a click on it."""
    for y, r in enumerate(m.obrazovka(), 1):
        if y >= od_radku and text in r:
            m.klikni(*m.js(STRED_TEXTU, r.index(text) + 1, y, len(text)))
            return
    chyba(f"{m.jmeno}: no {text!r} on the screen to click")
    raise Konec()


def motor_hotovost(m):
    r = m.obrazovka()
    return r[7][50:78][len("Hotovost:"):].strip().rstrip("$").strip() if len(r) > 7 else ""


def over_geometrii(m, popis):
    # After a change of the window the page fits itself in a frame of its own: the picture is
    # given a few seconds to settle.
    konec = time.monotonic() + 5
    while True:
        g = m.js(GEOMETRIE)
        if (g["odchylka"] <= 1 and g["uvnitr"]) or time.monotonic() > konec:
            break
        time.sleep(0.1)
    over(f"{m.jmeno} {g['w']}x{g['h']}, {popis}: text, canvas, cursor and field on the cells "
         f"within 1 px (worst: {g['odchylka']:.2f} px at {g['kde']}), the picture inside the window",
         (g["odchylka"] <= 1, g["uvnitr"]), (True, True))
    over(f"{m.jmeno} {g['w']}x{g['h']}, {popis}: no ink in a blank cell of the picture's canvas",
         g["inkoust"], [])


def motor_plavba_a_ulozeni(m, url):
    """A voyage by a click on a town, a save into slot 3, the page opened anew and the slot
    loaded with its cash and town: the engine's store keeps the game."""
    from motory import ENTER, MEZERA
    klikni_na_slovo(m, "Odjezd do jiného města")
    motor_krok(m, "KAM MUZES ODJET:")
    cil = m.obrazovka()[11][2:47].strip()[3:]
    klikni_na_slovo(m, cil)
    motor_krok(m, "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:")
    m.klavesy(MEZERA)
    cekej_motor(m, lambda t: "NAHODA:" in t or MENU_MESTA in t)
    if "NAHODA:" in "\n".join(m.obrazovka()):
        time.sleep(0.15)
        m.klavesy(MEZERA)
    motor_krok(m, MENU_MESTA)
    mesto = m.obrazovka()[10][50:78][len("Město:"):].strip()
    over(f"{m.jmeno}: the voyage by a click on the town", mesto, cil)
    hotovost = motor_hotovost(m)
    m.klavesy("Z")
    motor_krok(m, "HLAVNI MENU:")
    m.klavesy("U")
    motor_krok(m, "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:")
    m.klavesy("3" + ENTER)
    motor_krok(m, "Napiš, jak se bude jmenovat uložená hra:")
    m.klavesy(m.jmeno + ENTER)
    motor_krok(m, "Hra byla uložena.")
    m.klavesy(MEZERA)
    motor_krok(m, "HLAVNI MENU:")
    m.otevri(url + "?jazyk=cs")
    motor_krok(m, "HLAVNI MENU:")
    m.klavesy("N")
    motor_krok(m, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
    m.klavesy("3" + ENTER)
    motor_krok(m, "Hra byla úspešně nahrána.")
    m.klavesy(MEZERA)
    motor_krok(m, MENU_MESTA)
    over(f"{m.jmeno}: the page opened anew loads the saved game",
         (motor_hotovost(m), m.obrazovka()[10][50:78][len("Město:"):].strip()), (hotovost, cil))


# The window sizes the engines play at: the small one where a click on "Ano" went wrong.
OKNA_MOTORU = ((510, 400), (1000, 700), (760, 560))


def hra_v_motoru(url, klic):
    """The desktop game in one engine, by the mouse on the drawn words: a new game, then at
    each of three window sizes a purchase confirmed by a click on "Ano" (and at the first one
    turned down by a click on "Ne"); at every size the text, the canvas, the cursor and the
    field agree with the cells, and a click lands on the cell it was made on."""
    from motory import ENTER, MOTORY
    try:
        m = MOTORY[klic]()
    except Exception as e:  # noqa: BLE001 - the engine's own message says why
        chyba(f"{klic}: the engine did not start: {e}")
        return
    try:
        m.okno(*OKNA_MOTORU[0])
        m.otevri(url + "?jazyk=cs")  # the engine's languages follow the machine's locale
        motor_krok(m, "HLAVNI MENU:")
        over_geometrii(m, "the main menu")
        # Whether the page could sign for the world's hall of fame here (it submits only then).
        m.js("window.vorakTestEd25519 = null; crypto.subtle.generateKey({name: 'Ed25519'}, false, ['sign'])"
             ".then(() => { window.vorakTestEd25519 = true; }, () => { window.vorakTestEd25519 = false; });")
        konec = time.monotonic() + 5
        while m.js("return window.vorakTestEd25519;") is None and time.monotonic() < konec:
            time.sleep(0.05)
        print(f"# {m.jmeno}: Ed25519 in WebCrypto: {m.js('return window.vorakTestEd25519;')}")
        klikni_na_slovo(m, "Začít novou hru")
        motor_krok(m, "OBTIZNOST HRY:")
        klikni_na_slovo(m, "Střední obtižnost")
        motor_krok(m, "PROSIM ZADEJTE VASE JMENO:")
        over_geometrii(m, "the name field")
        # The window shrinks below the field (as for a phone's on-screen keyboard): the
        # picture and the field go into what is left.
        m.okno(510, 170)
        konec = time.monotonic() + 5  # the page fits itself to the window in a frame of its own
        while True:
            time.sleep(0.1)
            g = m.js(GEOMETRIE)
            if (g["odchylka"] <= 1 and g["poleUvnitr"]) or time.monotonic() > konec:
                break
        over(f"{m.jmeno}: the window shrunk to 170 px, the field on its cell (worst: "
             f"{g['odchylka']:.2f} px at {g['kde']}) and inside the window",
             (g["odchylka"] <= 1, g["poleUvnitr"]), (True, True))
        m.okno(*OKNA_MOTORU[0])
        time.sleep(0.3)
        m.klavesy("Motor" + ENTER)
        motor_krok(m, MENU_MESTA)
        over(f"{m.jmeno}: the new game by clicks and keys", motor_hotovost(m), "5000")
        klikni_na_slovo(m, "Nákup zboží")
        motor_krok(m, "N A K U P")
        hotovost = 5000
        for i, (sirka, vyska) in enumerate(OKNA_MOTORU):
            m.okno(sirka, vyska)
            time.sleep(0.3)
            over_geometrii(m, "the market")
            cena = int(re.findall(r"(\d+)\$", m.obrazovka()[9][2:47])[0])
            for slovo_, koupeno in (("Ne", False), ("Ano", True)) if i == 0 else (("Ano", True),):
                klikni_na_slovo(m, "Konzervy")
                motor_krok(m, "Kolik chceš koupit beden? [    ]")
                over_geometrii(m, "the amount field")
                m.klavesy("1" + ENTER)
                motor_krok(m, "Chystáš se koupit")
                klikni_na_slovo(m, slovo_, 22)
                cil = hotovost - cena if koupeno else hotovost
                cekej_motor(m, lambda t: "Chystáš se koupit" not in t and motor_hotovost(m) == str(cil), 5)
                over(f"{m.jmeno} {sirka}x{vyska}: a click on the drawn {slovo_!r}", motor_hotovost(m), str(cil))
                hotovost = cil
        klikni_na_slovo(m, "Zatím nechci nic kupovat")
        motor_krok(m, MENU_MESTA)
        over(f"{m.jmeno}: back in town by a click", MENU_MESTA in "\n".join(m.obrazovka()), True)
        motor_plavba_a_ulozeni(m, url)
    except Konec:
        pass
    finally:
        over(f"{m.jmeno}: no error in the console", m.chyby(), [])
        m.zavri()


# What a letter of the picture measures on the screen, in device pixels, and whether the whole
# picture can be reached by scrolling (the page scrolled to its start and to its end).
PISMENO_A_DOSAH = """
const o = document.getElementById('obrazovka'), hra = document.getElementById('hra');
const pismeno = parseFloat(getComputedStyle(o).fontSize) * devicePixelRatio;
hra.scrollTo(0, 0);
const a = o.getBoundingClientRect();
hra.scrollTo(hra.scrollWidth, hra.scrollHeight);
const b = o.getBoundingClientRect();
hra.scrollTo(0, 0);
return {pismeno, dosah: a.left >= -0.5 && a.top >= -0.5 && b.right <= innerWidth + 0.5 &&
        b.bottom <= innerHeight + 0.5, zoom: devicePixelRatio};
"""


def priblizeni(url):
    """The browser zoomed to 200 %: the game's letters twice as large on the screen as at
    100 %, the whole picture reachable by scrolling, and a click on a drawn word still lands
    on it."""
    from motory import Chromium
    pismena = {}
    for zoom in (1.0, 2.0):
        m = Chromium(zoom=zoom)
        try:
            m.otevri(url + "?jazyk=cs")
            motor_krok(m, "HLAVNI MENU:")
            v = m.js(PISMENO_A_DOSAH)
            pismena[zoom] = v["pismeno"]
            over(f"zoom {zoom:.0%}: the whole picture within reach", (v["dosah"], v["zoom"]), (True, zoom))
            if zoom > 1:
                over(f"zoom {zoom:.0%}: the letters twice as large on the screen as at 100 % "
                     f"({pismena[1.0]:.1f} and {v['pismeno']:.1f} device px)",
                     abs(v["pismeno"] / pismena[1.0] - zoom) < 0.1, True)
                g = m.js(GEOMETRIE)
                over(f"zoom {zoom:.0%}: text, canvas and cursor on the cells within 1 px (worst: "
                     f"{g['odchylka']:.2f} px at {g['kde']})", g["odchylka"] <= 1, True)
                klikni_na_slovo(m, "Začít novou hru")
                motor_krok(m, "OBTIZNOST HRY:")
                ok(f"zoom {zoom:.0%}: a click on a drawn word lands on it")
        except Konec:
            pass
        finally:
            over(f"zoom {zoom:.0%}: no error in the console", m.chyby(), [])
            m.zavri()


# ---- The page for assistive technology, the keyboard alone and high contrast ----

OZDOBY = re.compile(r"[\u2500-\u259f]|_{3}|(^|\s)\.{2}")


def precteno(s):
    """What assistive technology gets from the page (Chromium's accessibility tree): the
    live region's words, and the names of every node it reads."""
    uzly = s.d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    podle_id = {u["nodeId"]: u for u in uzly}

    def texty(u):
        if u.get("ignored"):
            return []
        if u.get("role", {}).get("value") == "StaticText":
            return [u.get("name", {}).get("value", "")]
        return [t for c in u.get("childIds", []) if c in podle_id for t in texty(podle_id[c])]
    oblast = [u for u in uzly if not u.get("ignored") and any(
        v.get("name") == "live" and v.get("value", {}).get("value") == "polite"
        for v in u.get("properties", []))]
    ohlas = " ".join(t for u in oblast for t in texty(u))
    jmena = [u.get("name", {}).get("value", "") for u in uzly if not u.get("ignored")]
    return ohlas, jmena


def cekej_na_ohlas(s, podminka, limit=3.0):
    konec = time.monotonic() + limit
    while True:
        ohlas, jmena = precteno(s)
        if podminka(ohlas) or time.monotonic() > konec:
            return ohlas, jmena
        time.sleep(0.05)


def over_ohlas(s, popis, cekany):
    """The live region says `cekany` (a text, or a function of it that must hold), and no
    node of the page reads out a frame character, a rule or a dot leader."""
    podminka = cekany if callable(cekany) else (lambda t: t == cekany)
    ohlas, jmena = cekej_na_ohlas(s, podminka)
    if podminka(ohlas):
        ok(f"{popis}: announced {ohlas!r}")
    else:
        chyba(f"{popis}: announced {ohlas!r}")
    over(f"{popis}: nothing read holds a frame character or a dot leader",
         sorted({j for j in jmena if OZDOBY.search(j)})[:5], [])


def pristupnost(url):
    """What is announced at each kind of question, the file input labelled in the page's
    language, Tab out of the game to the page's buttons and back, and high contrast."""
    s = Stranka(url)
    try:
        s.otevri()
        krok(s, "HLAVNI MENU:")
        over_ohlas(s, "main menu", "Začít novou hru")
        over("the page's controls are read by their names, the file input not at all",
             sorted(j for u in s.d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
                    if not u.get("ignored") and u.get("role", {}).get("value") == "button"
                    for j in [u.get("name", {}).get("value", "")]),
             ["Dnešní plavba", "Nahrát hry", "Přehrát poslední", "Přehrát záznam", "Stáhnout hry",
              "Záznam"])
        klavesnice_ven_a_zpet(s)
        vysoky_kontrast(s)
        s.klavesy("Z")
        krok(s, "OBTIZNOST HRY:")
        s.klavesy("S")
        krok(s, "PROSIM ZADEJTE VASE JMENO:")
        over_ohlas(s, "the name field", "PROSIM ZADEJTE VASE JMENO:")
        s.klavesy("Li")
        over_ohlas(s, "the name field, typed into", "Li")
        s.klavesy(Keys.ENTER)
        krok(s, MENU_MESTA)
        s.klavesy("N")
        krok(s, "N A K U P")
        s.klavesy("0")
        krok(s, "Kolik chceš koupit beden?")
        over_ohlas(s, "the amount prompt", "Kolik chceš koupit beden?")
        s.klavesy("1", Keys.ENTER)
        krok(s, "Chystáš se koupit")
        over_ohlas(s, "the confirmation", lambda t: re.fullmatch(
            r"Chystáš se koupit 1 bedn[auy] za \d+\$ Chceš uskutečnit transakci\? Ano", t))
        s.klavesy(Keys.ARROW_RIGHT)
        over_ohlas(s, "the confirmation's other answer", "Ne")
        s.klavesy(Keys.ENTER)
        s.ustalena()
        s.klavesy("Z")
        krok(s, MENU_MESTA)
        s.klavesy("O")
        krok(s, "KAM MUZES ODJET:")
        s.klavesy("2")
        krok(s, "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:")
        over_ohlas(s, "the statement after a voyage", lambda t: t.startswith(
            "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC: Vydej za 1 lod: 250$") and
            "Celkove naklady(prijem-vydej):" in t and
            t.endswith("Jakmile si prectes info, zmackni klavesu SPACE!"))
        s.klavesy(Keys.SPACE)
        konec = time.monotonic() + 10
        while time.monotonic() < konec and not re.search(f"NAHODA:|{MENU_MESTA}", s.text()):
            time.sleep(0.02)
        s.ustalena()
        if "NAHODA:" in s.text():
            s.klavesy(Keys.SPACE)
        krok(s, MENU_MESTA)
        s.klavesy("Z")
        krok(s, "HLAVNI MENU:")
        s.klavesy("U")
        krok(s, "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:")
        over_ohlas(s, "the slot prompt", "Zadej pozici <1,5>, kam si chceš uložit hru:")
    except Konec:
        pass
    finally:
        konec_stranky(s, "assistive technology")


def klavesnice_ven_a_zpet(s):
    """Tab takes the keyboard from the game to the page's buttons, Shift+Tab to the last of
    them; Tab from there comes back to the game, which then has the keys again."""
    aktivni = "return document.activeElement && document.activeElement.id;"
    cesta = []
    for k in [Keys.TAB] * 7:
        s.klavesy(k)
        cesta.append(s.js(aktivni))
    ActionChains(s.d).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
    cesta.append(s.js(aktivni))
    time.sleep(0.1)
    cesta.append(s.js(aktivni))  # the field does not take it back
    s.klavesy(Keys.TAB)
    cesta.append(s.js(aktivni))
    over("Tab: to the buttons and back to the game; Shift+Tab: to the last button",
         cesta, ["stahni", "nahraj", "denni", "prehraj", "posledni", "zaznamenavat", "pole",
                 "zaznamenavat", "zaznamenavat", "pole"])
    s.klavesy(Keys.ARROW_DOWN)
    konec = time.monotonic() + 3
    while time.monotonic() < konec and s.pozadi_bunky(13, 11) != 3:
        time.sleep(0.02)
    over("back in the game, the keys move the highlight", s.pozadi_bunky(13, 11), 3)
    s.klavesy(Keys.ARROW_UP)
    s.ustalena()


def barvy_bunky(s, x, y):
    """The background and the foreground of the cell (x, y), from 1, as drawn: the most
    frequent colour of its pixels and the most frequent other one (None for a blank)."""
    l, t, w, h = s.obdelnik("#obrazovka")
    bw, bh = w / 80, h / 25
    _, _, radky = s.snimek_obrazovky(l + (x - 1) * bw, t + (y - 1) * bh, bw, bh)
    pocty = {}
    for r in radky:
        for i in range(0, len(r), 3):
            pocty[r[i:i + 3]] = pocty.get(r[i:i + 3], 0) + 1
    poradi = sorted(pocty, key=pocty.get, reverse=True)
    return poradi[0], poradi[1] if len(poradi) > 1 else None


def po_dvaceti_hrach(url):
    """Twenty games one after another in one tab: each finished program has closed its
    store's connection and its channel to the other tabs."""
    s = Stranka(url)
    try:
        s.pred_strankou("""
            window.vorakTestOtevrene = {db: 0, kanaly: 0};
            const otevri = IDBFactory.prototype.open;
            IDBFactory.prototype.open = function (...a) {
                const r = otevri.apply(this, a);
                if (a.length > 1)  // the game's own, with its version
                    r.addEventListener('success', () => { ++vorakTestOtevrene.db; });
                return r;
            };
            const zavriDb = IDBDatabase.prototype.close;
            IDBDatabase.prototype.close = function () { --vorakTestOtevrene.db; return zavriDb.call(this); };
            const Kanal = BroadcastChannel;
            window.BroadcastChannel = class extends Kanal {
                constructor(...a) { super(...a); ++vorakTestOtevrene.kanaly; }
                close() { --vorakTestOtevrene.kanaly; return super.close(); }
            };""")
        s.otevri()
        krok(s, "HLAVNI MENU:")
        for _ in range(20):
            az_po_titulky(s, Keys.SPACE)
            s.klavesy("x")
            krok(s, "HLAVNI MENU:")
        over("after 20 games one connection to the store and one channel are open, the game's",
             s.js("return vorakTestOtevrene;"), {"db": 1, "kanaly": 1})
    except Konec:
        pass
    finally:
        konec_stranky(s, "twenty games")


def vysoky_kontrast(s):
    """Forced colours (Windows' high contrast), at the main menu: the highlighted row keeps a
    background of its own, a hotkey a colour other than its label's."""
    s.d.execute_cdp_cmd("Emulation.setEmulatedMedia",
                        {"features": [{"name": "forced-colors", "value": "active"}]})
    try:
        time.sleep(0.3)
        over("forced colours are on", s.js("return matchMedia('(forced-colors: active)').matches;"), True)
        vybrany, dalsi = barvy_bunky(s, 20, 12), barvy_bunky(s, 20, 13)
        if vybrany[0] != dalsi[0]:
            ok(f"forced colours: the highlighted row's background {vybrany[0].hex()}, the next row's {dalsi[0].hex()}")
        else:
            chyba(f"forced colours: the highlighted row's background is the other rows' {dalsi[0].hex()}")
        pismeno, popisek = barvy_bunky(s, 11, 13)[1], barvy_bunky(s, 12, 13)[1]
        if pismeno and popisek and pismeno != popisek:
            ok(f"forced colours: a hotkey {pismeno.hex()}, its label {popisek.hex()}")
        else:
            chyba(f"forced colours: a hotkey {pismeno and pismeno.hex()} as its label {popisek and popisek.hex()}")
    finally:
        s.d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


# ---- The daily voyage whole: the button, a save before its last voyage carried in, its end,
# the result to share copied, the day's board; the terminal game alike ----

DEN = "2026-12-31"
# The day's game saved in December 1739 (23 voyages made) with the cash for its last one.
POZDNI_DENNI = {
    "save1.dat": ("Wang Li\nHonkong 24 1739 2 100 100000 0 0 0 0 0 0 50 0 0 0 0 1 \n"
                  "12 240 700 1800 4 120 345 1100 2900 19000 ").encode("cp852"),
    "save1.denni": f"{DEN}\n".encode(),
}


def archiv_souboru(soubory):
    """A tar archive of the files in a folder of its own: (folder, path)."""
    adresar = tempfile.mkdtemp(prefix="vorak-denni-")
    for j, data in soubory.items():
        with open(os.path.join(adresar, j), "wb") as f:
            f.write(data)
    cesta = os.path.join(adresar, "denni.tar")
    with tarfile.open(cesta, "w") as tar:
        for j in sorted(soubory):
            tar.add(os.path.join(adresar, j), arcname=j)
    return adresar, cesta


def nahraj_archiv(s, cesta):
    """The archive through "Nahrát hry"'s file input; returns the page's status line."""
    s.d.find_element(By.ID, "soubor").send_keys(cesta)
    konec = time.monotonic() + 5
    while time.monotonic() < konec and "Nahráno" not in stav(s):
        time.sleep(0.05)
    return stav(s)


def stav(s):
    return s.js("return document.getElementById('stav').textContent;")


def sdileni(s):
    """(shown, text) of the page's box with the result to share."""
    return tuple(s.js("const p = document.getElementById('sdileni');"
                      "return [!p.hidden, p.querySelector('textarea').value];"))


def radky_obrazovky(radky):
    """Rows 1..24 without trailing blanks (the clock's row left out)."""
    return [r.rstrip() for r in radky[:24]]


class Klavesnice:
    """Plays by the keyboard: a menu row by its hotkey, a key by its name."""

    def __init__(self, s):
        self.s = s

    def radek(self, text, klavesa, od_radku=1):
        self.s.klavesy(klavesa)

    def klavesa(self, k):
        self.s.klavesy({"mezera": Keys.SPACE, "enter": Keys.ENTER}.get(k, k))


class Prsty:
    """Plays by taps only: a menu row tapped on its words, a key tapped on the key bar."""

    def __init__(self, s):
        self.s = s

    def radek(self, text, klavesa, od_radku=1):
        klepni_na(self.s, text, od_radku)

    def klavesa(self, k):
        tlacitko(self.s, k)


def do_konce_mesice(s, h):
    """From the statement after a voyage: its key, and the key of an event at sea, until the
    next screen that is neither."""
    h.klavesa("mezera")
    for _ in range(4):
        konec = time.monotonic() + 10
        while time.monotonic() < konec and not re.search(
                f"NAHODA:|{MENU_MESTA}|DNEŠNÍ PLAVBA SKONČILA!", s.text()):
            time.sleep(0.02)
        s.ustalena()
        if "NAHODA:" not in s.text():
            return
        h.klavesa("mezera")


def popisky_panelu(s):
    """The status panel's labels of cash, bank, debt, town, voyages and date: on their rows?"""
    o = s.obrazovka()
    return [o[7 + i][50:78].startswith(p) for i, p in enumerate(POPISKY_PANELU["cs"][:6])]


def prvni_mesic(s, h, jmeno):
    """The daily's first month, from its town screen (the panel with its labels): the
    destinations offered, a voyage to the first, and the town screen of the second month; the
    screens on the way."""
    over(f"{jmeno}: the panel's labels on the first town screen", popisky_panelu(s), [True] * 6)
    obrazovky = [radky_obrazovky(s.obrazovka())]
    h.radek("Odjezd do jiného města", "o")
    krok(s, "KAM MUZES ODJET:")
    obrazovky.append(radky_obrazovky(s.obrazovka()))
    cil = okno(s, 6).strip()[3:]
    h.radek(cil, "1", 6)
    krok(s, "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:")
    obrazovky.append(radky_obrazovky(s.obrazovka()))
    do_konce_mesice(s, h)
    krok(s, MENU_MESTA)
    obrazovky.append(radky_obrazovky(s.obrazovka()))
    over(f"{jmeno}: the first voyage went to the chosen town", cti_panel(s)["mesto"], cil)
    return obrazovky


def posledni_plavba(s, h, jmeno, adresa=None):
    """From the main menu, the late save in slot 1 carried in already: loaded, its last
    voyage, the result, the day's board, the main menu. The text to share ends with the
    board's address where one is given. Returns (fortune, text to share)."""
    h.radek("Nahrát již uloženou hru", "N")
    krok(s, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
    h.klavesa("1")
    h.klavesa("enter")
    krok(s, "Hra byla úspešně nahrána.")
    h.klavesa("mezera")
    krok(s, MENU_MESTA)
    p = cti_panel(s)
    over(f"{jmeno}: the daily saved in December 1739 loads as the day's",
         (p["datum"], p["obtiznost"]), ("Prosinec 1739", "Stredni"))
    h.radek("Odjezd do jiného města", "o")
    krok(s, "KAM MUZES ODJET:")
    h.radek(okno(s, 6).strip()[3:], "1", 6)
    krok(s, "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:")
    do_konce_mesice(s, h)
    krok(s, "DNEŠNÍ PLAVBA SKONČILA!")
    text = s.text()
    majetek = re.search(r"Tvůj majetek: (-?\d+)\$", text)
    over(f"{jmeno}: the result after the 24th voyage, of the day",
         ("Počet plaveb: 24" in text, f"Plavba dne {DEN}" in text, bool(majetek)),
         (True, True, True))
    majetek = majetek.group(1) if majetek else "?"
    over(f"{jmeno}: nothing to share before the result's key", sdileni(s)[0], False)
    h.klavesa("mezera")
    krok(s, "Gratuluji zapsal jsi se do tabulky nejlepších")
    zobrazeno, text = sdileni(s)
    radky = text.split("\n")
    over(f"{jmeno}: the result to share: the day, the fortune after 24 voyages at medium",
         (zobrazeno, radky[:2]),
         (True, [f"Vorak, dnešní plavba {DEN}", f"Majetek {majetek}$ po 24 plavbách, obtížnost Stredni"]))
    over(f"{jmeno}: the result to share ends with the game's digest"
         + (", then the day's board's address" if adresa else ""),
         (len(radky), bool(re.fullmatch("Otisk hry [0-9a-f]{16}", radky[2])), radky[3:]),
         (4 if adresa else 3, True, [adresa] if adresa else []))
    h.klavesa("mezera")
    krok(s, f"PLAVBA DNE {DEN}->5 NEJLEPSICH")
    over(f"{jmeno}: the day's board: Wang Li first, at medium, with the fortune",
         okno(s, 5).split(), ["1)", "Wang", "Li", "Stredni", majetek])
    h.klavesa("mezera")
    krok(s, "HLAVNI MENU:")
    over(f"{jmeno}: back at the main menu, the result still to copy", sdileni(s), (True, text))
    return majetek, text


def schranka(s):
    """The clipboard's text, read by the page (the permission granted); None if refused."""
    return s.d.execute_async_script("""
        const hotovo = arguments[0];
        navigator.clipboard.readText().then(hotovo, () => hotovo(null));""")


def povol_schranku(s, povoleno):
    puvod = s.js("return location.origin;")
    if povoleno:
        s.d.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": puvod, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    else:
        s.d.execute_cdp_cmd("Browser.resetPermissions", {})
        s.d.execute_cdp_cmd("Browser.setPermission", {
            "origin": puvod, "permission": {"name": "clipboard-write"}, "setting": "denied"})


def kopirovani(s, jmeno, klepni=None):
    """ "Kopírovat" puts exactly the shown text on the clipboard; where the browser refuses, the
    text is selected to copy by hand."""
    text = sdileni(s)[1]
    zmackni = klepni or (lambda: s.d.find_element(By.CSS_SELECTOR, "#sdileni button").click())
    povol_schranku(s, True)
    s.js("return navigator.clipboard.writeText('-');")
    zmackni()
    konec = time.monotonic() + 3
    while time.monotonic() < konec and schranka(s) != text:
        time.sleep(0.05)
    over(f"{jmeno}: \"Kopírovat\" puts exactly the text on the clipboard", schranka(s), text)
    povol_schranku(s, False)
    zmackni()
    konec = time.monotonic() + 3
    vybrano = None
    while time.monotonic() < konec and vybrano != [0, len(text)]:
        time.sleep(0.05)
        vybrano = s.js("const t = document.querySelector('#sdileni textarea');"
                       "return [t.selectionStart, t.selectionEnd];")
    over(f"{jmeno}: the clipboard refused, the text is selected", vybrano, [0, len(text)])


def terminal_denni(program, jmeno):
    """The same day in the terminal game in tmux with the same files and keys: the first
    month's screens (a voyage to the first destination), then the late save loaded and
    sailed to its end, and the text printed to share after quitting."""
    adresar, _ = archiv_souboru({**POZDNI_DENNI, "denni-jmeno.dat": f"{jmeno}\n".encode("cp852")})
    t = Terminal(os.path.abspath(program), adresar, f"--denni {DEN}")
    try:
        t.cekej_na(MENU_MESTA)
        obrazovky = [radky_obrazovky(t.text().split("\n"))]
        t.klavesy("o")
        t.cekej_na("KAM MUZES ODJET:")
        obrazovky.append(radky_obrazovky(t.text().split("\n")))
        t.klavesy("1")
        t.cekej_na("TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:")
        obrazovky.append(radky_obrazovky(t.text().split("\n")))
        while True:
            t.klavesy(" ")
            konec = time.monotonic() + 5
            while time.monotonic() < konec and not re.search(f"NAHODA:|{MENU_MESTA}", t.text()):
                time.sleep(0.05)
            time.sleep(0.2)
            if "NAHODA:" not in t.text():
                break
        t.cekej_na(MENU_MESTA)
        obrazovky.append(radky_obrazovky(t.text().split("\n")))
        t.klavesy("z")
        t.cekej_na("HLAVNI MENU:")
        t.klavesy("n")
        t.cekej_na("ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
        t.klavesy("1")
        t.klavesa("Enter")
        t.cekej_na("Hra byla úspešně nahrána")
        t.klavesy(" ")
        t.cekej_na("Prosinec 1739")
        t.klavesy("o")
        t.cekej_na("KAM MUZES ODJET:")
        t.klavesy("1")
        t.cekej_na("TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:")
        for _ in range(4):
            t.klavesy(" ")
            konec = time.monotonic() + 5
            while time.monotonic() < konec and not re.search("NAHODA:|DNEŠNÍ PLAVBA SKONČILA!", t.text()):
                time.sleep(0.05)
            time.sleep(0.2)
            if "DNEŠNÍ PLAVBA SKONČILA!" in t.text():
                break
        t.cekej_na("DNEŠNÍ PLAVBA SKONČILA!")
        t.klavesy(" ")
        t.cekej_na("Gratuluji zapsal jsi se do tabulky nejlepších")
        t.klavesy(" ")
        t.cekej_na(f"PLAVBA DNE {DEN}->5 NEJLEPSICH")
        t.klavesy(" ")
        t.cekej_na("HLAVNI MENU:")
        t.klavesy("k")
        t.cekej_na("nezapíšeš se však do tabulky")
        t.klavesy(" ")
        t.cekej_na("Pro ukončení programu stiskni klávesu SPACE!")
        t.klavesy(" ")
        t.cekej_na("Testers of this game in alphabet order:")
        t.klavesa("Enter")
        t.cekej_na("Otisk hry")
        radky = t.tm("capture-pane", "-p", "-S", "-100", "-t", "hra").split("\n")
        i = max(i for i, r in enumerate(radky) if r.startswith("Vorak, dnešní plavba"))
        return obrazovky, "\n".join(r.rstrip() for r in radky[i:i + 3])
    finally:
        t.zavri()
        shutil.rmtree(adresar, ignore_errors=True)


def zacni_denni(s, jmeno):
    """The page opened, "Dnešní plavba" clicked and the name given: the daily's first town.
    Returns the page's key bar."""
    s.otevri()
    krok(s, "HLAVNI MENU:")
    h = Klavesnice(s)
    s.d.find_element(By.ID, "denni").click()
    krok(s, "PROSIM ZADEJTE VASE JMENO:")
    s.klavesy(jmeno, Keys.ENTER)
    krok(s, MENU_MESTA)
    return h


def denni(url, program):
    """The daily on a desktop: "Dnešní plavba" on the address's day, its first month, a save
    made before its last voyage carried in by "Nahrát hry", that voyage, the result, the day's
    board and the main menu; the result copied. The terminal game plays the same day with the
    same files and keys to the same screens and the same text. The page opened anew keeps the
    day's files: the board, and the name, which the next daily asks no more. Returns the
    terminal's text to share (None without the terminal game)."""
    s = Stranka(url + f"?denni={DEN}")
    adresar = terminal_text = None
    try:
        h = zacni_denni(s, JMENO)
        stranka_mesic = prvni_mesic(s, h, "daily")
        adresar, cesta = archiv_souboru(POZDNI_DENNI)
        over("daily: the save and its day carried in", nahraj_archiv(s, cesta),
             "Nahráno: save1.dat, save1.denni")
        h.klavesa("z")
        krok(s, "HLAVNI MENU:")
        majetek, text = posledni_plavba(s, h, "daily")
        s.klavesy("v")
        krok(s, "Jěště jsi nezačal")
        ok("daily: an ended daily cannot be continued")
        s.klavesy(Keys.SPACE)
        krok(s, "HLAVNI MENU:")
        kopirovani(s, "daily")
        if program:
            terminal_mesic, terminal_text = terminal_denni(program, JMENO)
            over("the terminal's first month of the day: the same screens", stranka_mesic,
                 terminal_mesic)
            over("the terminal's result of the same day and keys: the same text", text,
                 terminal_text)
        else:
            print("# no terminal program given: the terminal's daily left out")
        ulozene = s.soubory()
        over("daily: the store keeps the day's board, the name and the save's day",
             [j for j in (f"denni-{DEN}.dat", "denni-jmeno.dat", "save1.denni") if j in ulozene],
             [f"denni-{DEN}.dat", "denni-jmeno.dat", "save1.denni"])
        s.obnov()
        krok(s, "HLAVNI MENU:")
        tabulka = s.soubory(obsah=True).get(f"denni-{DEN}.dat", b"")
        over("daily: the page opened anew keeps the day's board",
             b"Wang Li" in tabulka and majetek.encode() in tabulka, True)
        s.d.find_element(By.ID, "denni").click()
        krok(s, MENU_MESTA)
        p = cti_panel(s)
        over("daily: the page opened anew asks the name no more, the day's first month again",
             (p["jmeno"], p["plaveb"], radky_obrazovky(s.obrazovka()), popisky_panelu(s)),
             (JMENO, "0", stranka_mesic[0], [True] * 6))
    except Konec:
        pass
    finally:
        konec_stranky(s, "daily")
        if adresar:
            shutil.rmtree(adresar, ignore_errors=True)
    return terminal_text


def denni_ze_serveru(program):
    """The page served by vorak-server (under /hra/, on loopback, a fresh database): the daily's
    text to share ends with the address of the day's board on that origin."""
    binar = program and os.path.join(os.path.dirname(os.path.abspath(program)), "vorak-server")
    if not binar or not os.access(binar, os.X_OK):
        print("# no vorak-server beside the terminal program: the page from the server left out")
        return
    from server import Server  # noqa: E402 (only this part needs the server's driver)
    slozka = tempfile.mkdtemp(prefix="vorak-denni-server-")
    server = Server(binar, os.path.join(slozka, "svet.sqlite"), "--stranka", os.path.abspath(ADRESAR))
    puvod = f"http://127.0.0.1:{server.port}"
    s = Stranka(f"{puvod}/hra/?denni={DEN}")
    adresar = None
    try:
        h = zacni_denni(s, "Wang Li")
        adresar, cesta = archiv_souboru(POZDNI_DENNI)
        nahraj_archiv(s, cesta)
        h.klavesa("z")
        krok(s, "HLAVNI MENU:")
        posledni_plavba(s, h, "daily from the server", f"{puvod}/?den={DEN}")
        kopirovani(s, "daily from the server")
    except Konec:
        pass
    finally:
        konec_stranky(s, "daily from the server")
        server.zastav()
        shutil.rmtree(slozka, ignore_errors=True)
        if adresar:
            shutil.rmtree(adresar, ignore_errors=True)


def den_v_adrese(url):
    """?denni takes a date of the calendar as the game's --denni does; another value is named
    in the status line (and the button plays today's)."""
    s = Stranka(url)
    try:
        for hodnota, zprava in (("2024-02-29", ""),
                                ("2026-02-30", "Den plavby v adrese musí být RRRR-MM-DD, ne 2026-02-30"),
                                ("2026-1-05", "Den plavby v adrese musí být RRRR-MM-DD, ne 2026-1-05"),
                                ("0000-01-01", "Den plavby v adrese musí být RRRR-MM-DD, ne 0000-01-01"),
                                ("zitra", "Den plavby v adrese musí být RRRR-MM-DD, ne zitra")):
            s.d.get(url + f"?denni={hodnota}")
            krok(s, "HLAVNI MENU:")
            over(f"?denni={hodnota}: the status line", stav(s), zprava)
    except Konec:
        pass
    finally:
        konec_stranky(s, "the day in the address")


def denni_telefon(url, terminal_text):
    """The daily on a phone by taps only (touch events on the drawn screen and the key bar):
    the button, the name through the phone's keyboard, the first voyage; then the late save
    carried in, loaded and sailed to its end, the result (the terminal's text, when given)
    and the board, the copy tapped. Every tap on the screen lands on the cell aimed at."""
    s = Stranka(url + f"?denni={DEN}")
    adresar = None
    try:
        s.pred_strankou("""
            window.vorakTestBunky = [];
            document.addEventListener('pointerup', (e) => {
                if (e.target.closest && e.target.closest('#obrazovka'))
                    vorakTestBunky.push(VorakObraz.bunkaNa(e.clientX, e.clientY));
            }, true);""")
        # Every tap a finger's touch events; each cell aimed at noted.
        s.klepni = s.dotek
        mirene = []
        klepni_bunku = s.klepni_bunku

        def na_bunku(x, y):
            mirene.append({"x": x, "y": y})
            klepni_bunku(x, y)
        s.klepni_bunku = na_bunku
        s.telefon(390, 844, 3)
        s.otevri()
        krok(s, "HLAVNI MENU:")
        h = Prsty(s)
        s.klepni_prvek("#denni")
        krok(s, "PROSIM ZADEJTE VASE JMENO:")
        klepni_na(s, "[")
        s.skladej("Wang")
        tlacitko(s, "enter")
        krok(s, MENU_MESTA)
        p = cti_panel(s)
        over("phone daily: town, voyages, date, difficulty and the name",
             (p["mesto"], p["plaveb"], p["datum"], p["obtiznost"], p["jmeno"]),
             ("Honkong", "0", "Leden 1738", "Stredni", "Wang"))
        prvni_mesic(s, h, "phone daily")
        adresar, cesta = archiv_souboru(POZDNI_DENNI)
        nahraj_archiv(s, cesta)
        h.radek("Zpátky do hlavního menu", "z")
        krok(s, "HLAVNI MENU:")
        _, text = posledni_plavba(s, h, "phone daily")
        if terminal_text:
            over("phone daily: the terminal's text to share of the same save and keys", text,
                 terminal_text)
        over("phone daily: the picture, the key bar and the result fit, nothing scrolls",
             vejde_se(s), True)
        kopirovani(s, "phone daily", lambda: s.klepni_prvek("#sdileni button"))
        s.telefon(844, 390, 3)
        cekej_na_rozmer(s, 844, 390)
        over("phone daily lying: the picture, the key bar and the result fit, nothing scrolls",
             vejde_se(s), True)
        over("phone daily: every tap landed on its cell",
             s.js("return window.vorakTestBunky;"), mirene)
    except Konec:
        pass
    finally:
        konec_stranky(s, "phone daily")
        if adresar:
            shutil.rmtree(adresar, ignore_errors=True)


ADRESAR = ""


def desktop(url, program):
    """The desktop game in Czech, its files through the terminal game and back."""
    s = Stranka(url)
    try:
        titul_a_menu(s)
        nova_hra(s)
        nakup(s)
        plavba(s)
        s.d.save_screenshot(os.path.join(ADRESAR, "mesto.png"))
        ok("screenshot of the town screen: mesto.png")
        ulozeno, ceny = ulozeni(s)
        p = nahrani(s, ulozeno, ceny)
        sin_slavy_a_znovu(s, p)
        esc_a_konec(s)
        prenos(url, s, ulozeno, program)
        denni_plavba(s)
    except Konec:
        pass
    finally:
        konec_stranky(s, "desktop")


# The suite's parts: each stands alone (a browser profile, a server port and a tmux socket of
# its own), so prohlizec.sh runs them side by side.
CASTI = {
    "desktop": lambda url, program: desktop(url, program),
    "uloziste": lambda url, program: (
        karty(url),
        bez_uloziste(url, "no IndexedDB",
                     skript="Object.defineProperty(window, 'indexedDB', {value: undefined});"),
        bez_uloziste(url, "site data blocked",
                     predvolby={"profile.default_content_setting_values.cookies": 2}),
        bez_uloziste(url, "a sandboxed frame", ram=True)),
    "telefon": lambda url, program: telefon(url),
    "denni": lambda url, program: (denni_telefon(url, denni(url, program)), den_v_adrese(url),
                                   denni_ze_serveru(program)),
    "offline": lambda url, program: (svy(url), offline(ADRESAR), offline(ADRESAR, ANGLICKY)),
    "sit": lambda url, program: (
        zavisla_sit(ADRESAR),
        kod_jinak(ADRESAR, ".wasm served as application/octet-stream",
                  typy={".wasm": "application/octet-stream", ".gz": "application/octet-stream"}),
        kod_jinak(ADRESAR, "the code refused as a file", odmita=(".wasm", ".wasm.gz"), skript=True),
        novy_build_ve_hre(ADRESAR)),
    "anglicky": lambda url, program: (anglicky(url), jazyk_z_adresy(url), anglicky_v_ramu(url)),
    "chromium": lambda url, program: (hra_v_motoru(url, "chromium"), priblizeni(url)),
    "firefox": lambda url, program: hra_v_motoru(url, "firefox"),
    "webkit": lambda url, program: hra_v_motoru(url, "webkit"),
    "pristupnost": lambda url, program: (pristupnost(url), po_dvaceti_hrach(url)),
    "zaznamy": lambda url, program: zaznamy_stranky.zaznamy(sys.modules[__name__], url, program),
    "svet": lambda url, program: zaznamy_stranky.svet(sys.modules[__name__], url, program),
}


def main():
    global ADRESAR
    argumenty = sys.argv[1:]
    casti = list(CASTI)
    if argumenty[:1] == ["--cast"] and len(argumenty) >= 2 and argumenty[1] in CASTI:
        casti, argumenty = [argumenty[1]], argumenty[2:]
    if len(argumenty) not in (1, 2) or not os.path.isfile(os.path.join(argumenty[0], "index.html")):
        print("usage: prohlizec.py [--cast " + "|".join(CASTI) + "] path/to/build-web "
              "[path/to/terminal/vorak]", file=sys.stderr)
        return 2
    ADRESAR = argumenty[0]
    program = argumenty[1] if len(argumenty) == 2 else None
    server, url = serve(ADRESAR)
    try:
        for cast in casti:
            CASTI[cast](url, program)
    finally:
        server.shutdown()
    if CHYBY:
        print(f"{CHYBY} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
