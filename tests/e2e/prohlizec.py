"""End-to-end suite of the browser edition in headless Chromium: the title frame, the main
menu and the ticking clock; a new game, a purchase, a voyage and a save into slot 2; a
reload of the page and the load of slot 2 with every value of the status panel; the hall
of fame on the way out and a new game offered by the page; a save into a full browser
store reported as failed. Any error in the browser console fails the suite. Leaves a
screenshot of the town screen in the page's folder.
Usage: prohlizec.py path/to/build-web"""

import math
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from stranka import Keys, Stranka, serve  # noqa: E402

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


def cti_panel(s):
    """The values of the status panel (screen columns 51..78, rows 7..22) by name."""
    o = s.obrazovka()
    p = {i: o[5 + i][50:78] for i in range(1, 17)}

    def za(r, popisek):
        return p[r][len(popisek):].strip()

    v = {
        "hotovost": za(2, "Hotovost:").rstrip("$").strip(),
        "konto": za(3, "Konto v bance:").rstrip("$").strip(),
        "dluh": za(4, "Dluh lichvářovi:").rstrip("$").strip(),
        "mesto": za(5, "Město:"),
        "plaveb": za(6, "Počet plaveb:"),
        "datum": za(7, "Datum:"),
        "jmeno": za(15, "Jméno:"),
        "obtiznost": p[16][11:19].strip(),
        "popularita": p[16].split("Pop:")[-1].strip(),
    }
    for i in range(5):
        v[f"zbozi{i}"] = p[9 + i][10:14].strip()
        v[f"zbozi{i + 5}"] = p[9 + i][24:28].strip()
    return v


def cekej_na_hotovost(s, castka, limit=5.0):
    konec = time.monotonic() + limit
    while time.monotonic() < konec and cti_panel(s)["hotovost"] != str(castka):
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
    over("highlight on the first row", (s.pozadi_dom(12, 11), s.pozadi_dom(13, 11)),
         (3, 2))
    s.klavesy(Keys.ARROW_DOWN)
    konec = time.monotonic() + 3
    while time.monotonic() < konec and s.pozadi_dom(13, 11) != 3:
        time.sleep(0.02)
    over("Down moves the drawn highlight", (s.pozadi_dom(12, 11), s.pozadi_dom(13, 11)),
         (2, 3))
    s.klavesy(Keys.ARROW_UP)
    konec = time.monotonic() + 3
    while time.monotonic() < konec and s.pozadi_dom(12, 11) != 3:
        time.sleep(0.02)
    over("Up moves it back", (s.pozadi_dom(12, 11), s.pozadi_dom(13, 11)),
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


def nova_hra(s):
    """2. A new game of the middle difficulty."""
    s.klavesy("Z")
    krok(s, "OBTIZNOST HRY:")
    s.klavesy("S")
    krok(s, "PROSIM ZADEJTE VASE JMENO:")
    s.klavesy(JMENO, Keys.ENTER)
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


def nakup(s):
    """3. A purchase of Konzervy at the price the market shows."""
    s.klavesy("N")
    krok(s, "N A K U P")
    over("market title", okno(s, 1).strip(), "Trh města Honkong")
    cena = int(ceny_trhu(s)[0])
    sklad = int(re.search(r"Beden ve městě: (\d+)", okno(s, 11)).group(1))
    n = min(3, sklad)
    s.klavesy("0")
    krok(s, "Kolik chceš koupit beden? [    ]")
    s.klavesy(str(n), Keys.ENTER)
    krok(s, "Chystáš se koupit")
    over("purchase: confirmation", okno(s, 15), f"Chystáš se koupit {n} {slovo(n)} za {n * cena}$")
    s.klavesy("A")
    cekej_na_hotovost(s, 5000 - n * cena)
    p = cti_panel(s)
    over("after the purchase: cash", p["hotovost"], str(5000 - n * cena))
    over("after the purchase: Konzervy and empty crates", (p["zbozi0"], p["zbozi4"]),
         (str(n), str(50 - n)))
    s.klavesy("Z")
    krok(s, MENU_MESTA)


def plavba(s):
    """4. A voyage to the second offer: the statement of the month, maybe an event."""
    pred = cti_panel(s)
    s.klavesy("O")
    krok(s, "KAM MUZES ODJET:")
    nabidky = [okno(s, 5 + r).strip()[3:] for r in range(1, 6)]
    over("departure: five different towns", len(set(nabidky)), 5)
    over("departure: Honkong not offered", "Honkong" in nabidky, False)
    s.klavesy("2")
    krok(s, "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:")
    bedny = sum(int(pred[f"zbozi{k}"]) for k in range(9))
    lod, za_bedny = 250 * int(pred["zbozi9"]), 20 * bedny
    dan = max(2, math.ceil((int(pred["hotovost"]) + int(pred["konto"])) // 100 * 1.4))
    over("statement: total", okno(s, 8), f"Celkove naklady(prijem-vydej): {lod + za_bedny + dan}$")
    s.klavesy(Keys.SPACE)
    konec = time.monotonic() + 10
    while time.monotonic() < konec and not re.search(f"NAHODA:|{MENU_MESTA}", s.text()):
        time.sleep(0.02)
    s.ustalena()
    if "NAHODA:" in s.text():
        print(f"# an event at sea: {okno(s, 5).strip()}")
        s.klavesy(Keys.SPACE)
    krok(s, MENU_MESTA)
    p = cti_panel(s)
    over("after the voyage: the chosen town", p["mesto"], nabidky[1])
    over("after the voyage: voyages and date", (p["plaveb"], p["datum"]), ("1", "Únor 1738"))
    s.d.save_screenshot(os.path.join(ADRESAR, "mesto.png"))
    ok("screenshot of the town screen: mesto.png")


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
    s.klavesy(NAZEV_POZICE, Keys.ENTER)
    krok(s, "Hru se nepodařilo uložit.", 20)
    over("a refused flush: the save is reported as failed", s.radek(24),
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
    for f in ("saves", "time"):
        over(f"fresh browser: '{f}.dat' cannot be read, said", f"Soubor {f}.dat nešel otevřít!" in s.text(), True)
    s.klavesy(str(POZICE), Keys.ENTER)
    krok(s, "Napiš, jak se bude jmenovat uložená hra:")
    s.klavesy(NAZEV_POZICE, Keys.ENTER)
    krok(s, "Hra byla uložena.")
    over("save: message", s.radek(24), "Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!")
    over("save: IndexedDB holds the three files and no temporary one", s.soubory(),
         ["save2.dat", "saves.dat", "time.dat"])
    s.klavesy(Keys.SPACE)
    krok(s, "HLAVNI MENU:")
    return ulozeno, ceny


def nahrani(s, ulozeno, ceny):
    """6. After a reload of the page: slot 2 is there and loads every value back."""
    s.obnov()
    krok(s, "HLAVNI MENU:")
    over("after the reload: the panel is empty again", cti_panel(s)["hotovost"], "")
    s.klavesy("N")
    krok(s, "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:")
    radek = okno(s, 4 + POZICE)
    if re.fullmatch(rf"{POZICE}\) +{NAZEV_POZICE} +[ 12]\d:[0-5]\d:[0-5]\d", radek):
        ok(f"after the reload: slot {POZICE} with its name and time: {radek.split()[-1]}")
    else:
        chyba(f"after the reload: slot {POZICE} reads {radek!r}")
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


def esc_a_konec(s):
    """8. Esc in a field, the quit prompt answered "y" (with its bell), and the page again
    offering a new game: a lone Esc is a key at once."""
    s.klavesy(Keys.SPACE)
    krok(s, "HLAVNI MENU:")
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
    s.klavesy(Keys.ENTER)
    konec = time.monotonic() + 5
    while time.monotonic() < konec and s.js("return document.getElementById('znovu').hidden;"):
        time.sleep(0.02)
    over("after the quit prompt the page offers a new game",
         s.js("return document.getElementById('znovu').hidden;"), False)
    s.d.find_element("css selector", "#znovu button").click()
    krok(s, "HLAVNI MENU:")
    over("the button starts a new game, the keyboard on the page's field",
         s.js("return document.activeElement && document.activeElement.id;"), "pole")


ADRESAR = ""


def main():
    global ADRESAR
    if len(sys.argv) != 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        print("usage: prohlizec.py path/to/build-web", file=sys.stderr)
        return 2
    ADRESAR = sys.argv[1]
    server, url = serve(ADRESAR)
    s = Stranka(url)
    try:
        titul_a_menu(s)
        nova_hra(s)
        nakup(s)
        plavba(s)
        ulozeno, ceny = ulozeni(s)
        p = nahrani(s, ulozeno, ceny)
        sin_slavy_a_znovu(s, p)
        esc_a_konec(s)
    except Konec:
        pass
    finally:
        chyby = s.chyby()
        for z in s.konzole:
            print(f"# console {z.get('level')}: {z.get('message')}")
        over("no error in the browser console", [z.get("message") for z in chyby], [])
        s.zavri()
        server.shutdown()
    if CHYBY:
        print(f"{CHYBY} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
