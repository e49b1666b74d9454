#!/usr/bin/env python3
"""The game's message catalogues: po/*.po (one per language, Czech the source language, the
msgid the Czech text) turned into a C++ table compiled into the program, and the checks a
catalogue must pass.

  katalog.py generuj [--bez-textu] VYSTUP.cpp po/en.po ...
                                               writes the table of every catalogue; with
                                               --bez-textu only the languages and their
                                               plural forms (the browser gets the texts
                                               from the page)
  katalog.py generuj-js ADRESAR po/en.po ...   writes the page's files of the catalogues:
                                               katalogy.js, the languages, and one
                                               katalog-<code>.js each, the page's texts
                                               and the game's table
  katalog.py tabulka VYSTUP.bin po/en.po       writes the game's table of one catalogue
  katalog.py sablona-html web/index.html       prints the page's marked texts as a template
  katalog.py stejne A.pot B.pot                fails when two templates hold other messages
  katalog.py kontroluj [--pot SABLONA] [--literaly VSECHNY] po/en.po ...
                                               fails, naming the message, when a text is
                                               wider than its field, a menu row lacks its
                                               hotkey or shares it, a text is missing or
                                               empty, or a character is not in code page
                                               852 (each plural form checked as a text);
                                               with the template, when a catalogue lacks a
                                               text of it, holds one the sources no longer
                                               have, or has plural forms for a text the
                                               sources give no number (or none for one
                                               they do); with every literal of the
                                               sources, when a Czech one is not marked

Every message has a context "field:width" (msgctxt): the field it is shown in and the
columns it has there. Fields whose name begins with "menu" are menu rows: the translation
marks the row's hotkey with "&" before it, and no two rows of one field share a key. Fields
whose name begins with "vystup" are the program's own output on stdout and stderr, kept in
UTF-8, and those beginning with "stranka" are the web page's own, for the browser; everything
else is shown on the console and held as code page 852 bytes.
"""
import re
import sys

KONVERZE = re.compile(r"%(?:%|[-+ 0#']*(\d+)?(?:\.\d+)?(?:hh|h|ll|l|z|j|t)?[diouxXcsfeEgG])")


class Zaznam:
    def __init__(self):
        self.kontext = None
        self.msgid = None
        self.plural = None
        self.preklady = {}
        self.priznaky = set()
        self.radek = 0


def retezec(s, soubor, radek):
    if not (s.startswith('"') and s.endswith('"')):
        raise SystemExit(f"{soubor}:{radek}: a quoted string expected")
    vysledek, i, s = [], 0, s[1:-1]
    unik = {"n": "\n", "t": "\t", "a": "\a", '"': '"', "\\": "\\", "r": "\r"}
    while i < len(s):
        if s[i] == "\\":
            if i + 1 >= len(s) or s[i + 1] not in unik:
                raise SystemExit(f"{soubor}:{radek}: unknown escape in {s!r}")
            vysledek.append(unik[s[i + 1]])
            i += 2
        else:
            vysledek.append(s[i])
            i += 1
    return "".join(vysledek)


def cti_po(soubor):
    """The entries of a .po file (obsolete ones left out) and its header."""
    zaznamy, z, pole, cislo = [], Zaznam(), None, 0
    with open(soubor, encoding="utf-8") as f:
        radky = f.read().split("\n")

    def uzavri():
        nonlocal z
        if z.msgid is not None:
            zaznamy.append(z)
        z = Zaznam()

    for cislo, radek in enumerate(radky, 1):
        radek = radek.strip()
        if not radek:
            uzavri()
            pole = None
            continue
        if radek.startswith("#~"):
            continue
        if radek.startswith("#,"):
            z.priznaky |= {p.strip() for p in radek[2:].split(",")}
            continue
        if radek.startswith("#"):
            continue
        if radek.startswith('"'):
            if pole is None:
                raise SystemExit(f"{soubor}:{cislo}: a continuation without a keyword")
            hodnota = retezec(radek, soubor, cislo)
            if pole[0] == "msgstr":
                z.preklady[pole[1]] += hodnota
            else:
                setattr(z, pole[0], getattr(z, pole[0]) + hodnota)
            continue
        klic, _, zbytek = radek.partition(" ")
        if klic == "msgctxt" and z.msgid is not None:
            uzavri()
        hodnota = retezec(zbytek.strip(), soubor, cislo)
        if not z.radek:
            z.radek = cislo
        m = re.fullmatch(r"msgstr\[(\d+)\]", klic)
        if klic == "msgctxt":
            z.kontext, pole = hodnota, ("kontext",)
        elif klic == "msgid":
            z.msgid, pole = hodnota, ("msgid",)
        elif klic == "msgid_plural":
            z.plural, pole = hodnota, ("plural",)
        elif klic == "msgstr":
            z.preklady[0], pole = hodnota, ("msgstr", 0)
        elif m:
            z.preklady[int(m.group(1))], pole = hodnota, ("msgstr", int(m.group(1)))
        else:
            raise SystemExit(f"{soubor}:{cislo}: unknown keyword {klic}")
    uzavri()
    hlavicka = {}
    for z in zaznamy:
        if z.msgid == "" and z.kontext is None:
            for r in z.preklady.get(0, "").split("\n"):
                k, _, v = r.partition(":")
                if k:
                    hlavicka[k.strip()] = v.strip()
    return [z for z in zaznamy if not (z.msgid == "" and z.kontext is None)], hlavicka


def pole_a_sirka(kontext):
    m = re.fullmatch(r"(.+):(\d+)", kontext or "")
    return (m.group(1), int(m.group(2))) if m else (None, None)


def je_menu(kontext):
    return (kontext or "").startswith("menu")


def je_vystup(kontext):
    return (kontext or "").startswith("vystup")


def je_format(z, text):
    return "no-c-format" not in z.priznaky and KONVERZE.search(text) is not None


# The columns a conversion without a width is taken to fill: a number such as an amount
# typed into a four-digit field or a sum of thousands, and a word such as the crate word.
CISLO, SLOVO = 4, 5


def sirka_konverze(m):
    if m.group(0) == "%%":
        return 1
    if m.group(1):
        return int(m.group(1))
    return SLOVO if m.group(0).endswith("s") else CISLO


def sirka(z, text):
    """Columns of the widest line of a text, each conversion at its width or the usual size of
    what it shows."""
    nejvic = 0
    for radek in text.replace("\a", "").split("\n"):
        if je_format(z, text):
            radek = KONVERZE.sub(lambda m: "x" * sirka_konverze(m), radek)
        nejvic = max(nejvic, len(radek))
    return nejvic


# The columns of a row of the main window; a longer text there wraps onto the next row.
RADEK_OKNA = 45


def rozdelene_slovo(z, pole, room, text):
    """The column where a text of the main window's rows (a field of more than one row)
    wraps inside a word, or None: it must break at a blank (before its first conversion,
    where it is known)."""
    if pole != "okno" or room <= RADEK_OKNA or len(text) <= RADEK_OKNA:
        return None
    m = KONVERZE.search(text) if je_format(z, text) else None
    znamo = m.start() if m else len(text)
    for i in range(RADEK_OKNA, znamo, RADEK_OKNA):
        if text[i - 1] != " " and text[i] != " ":
            return i
    return None


def konverze(z, text):
    """The kinds of a format's conversions in order; flags and widths are the translation's."""
    if not je_format(z, text):
        return []
    return [re.sub(r"^%[-+ 0#']*\d*(?:\.\d+)?", "%", m.group(0)) for m in KONVERZE.finditer(text)]


def klavesa(text):
    """A menu translation without its "&", the hotkey and its column from 1; None when the
    text does not mark exactly one key."""
    if text.count("&") != 1:
        return None
    i = text.index("&")
    if i + 1 >= len(text) or not (text[i + 1].isascii() and text[i + 1].isalnum()):
        return None
    return text[:i] + text[i + 1:], text[i + 1], i + 1


def plural_pocet(hlavicka):
    m = re.search(r"nplurals\s*=\s*(\d+)", hlavicka.get("Plural-Forms", ""))
    return int(m.group(1)) if m else 1


def plural_vyraz(hlavicka, soubor):
    m = re.search(r"plural\s*=\s*([^;]+);?", hlavicka.get("Plural-Forms", ""))
    vyraz = m.group(1).strip() if m else "0"
    # The expression is C, as the catalogue's header has it; only its own characters pass.
    if not re.fullmatch(r"[n0-9\s()?:<>=!&|%+*/-]+", vyraz):
        raise SystemExit(f"{soubor}: Plural-Forms holds more than an expression of n: {vyraz}")
    return vyraz


CESKE = re.compile("[ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž]")


def kontroluj(soubory, pot, literaly=None):
    chyby = []
    sablona = None
    if pot:
        sablona, _ = cti_po(pot)
    if literaly and sablona is not None:
        # Every literal of the sources with a Czech letter is a text for the player, so it
        # must be marked for the catalogue.
        oznacene = {s.msgid for s in sablona} | {s.plural for s in sablona}
        for z in cti_po(literaly)[0]:
            if CESKE.search(z.msgid) and z.msgid not in oznacene:
                chyby.append(f"{literaly}: {z.msgid!r} is a Czech text not marked for translation")
    for soubor in soubory:
        zaznamy, hlavicka = cti_po(soubor)
        nplurals = plural_pocet(hlavicka)
        if any(z.plural is not None for z in zaznamy) and "Plural-Forms" not in hlavicka:
            chyby.append(f"{soubor}: plural forms, but no Plural-Forms in the header")
        klice = {}
        mame = {(z.kontext, z.msgid) for z in zaznamy}
        if sablona is not None:
            ve_zdrojich = {(s.kontext, s.msgid) for s in sablona}
            for s in sablona:
                if (s.kontext, s.msgid) not in mame:
                    chyby.append(f"{soubor}: [{s.kontext}] {s.msgid!r} is missing")
            plural_ve_zdrojich = {(s.kontext, s.msgid): s.plural for s in sablona}
            for z in zaznamy:
                if (z.kontext, z.msgid) not in ve_zdrojich:
                    chyby.append(f"{soubor}:{z.radek}: [{z.kontext}] {z.msgid!r} is no longer "
                                 "in the sources (msgmerge makes it obsolete)")
                elif (plural_ve_zdrojich[(z.kontext, z.msgid)] is None) != (z.plural is None):
                    chyby.append(f"{soubor}:{z.radek}: [{z.kontext}] {z.msgid!r} " + (
                        "goes with a number in the sources: it needs msgid_plural and a "
                        "msgstr[n] for each plural form" if z.plural is None else
                        "has plural forms, but the sources give it no number"))
        for z in zaznamy:
            jmeno = f"{soubor}:{z.radek}: [{z.kontext}] {z.msgid!r}"
            pole, room = pole_a_sirka(z.kontext)
            if pole is None:
                chyby.append(f"{jmeno}: the context is not 'field:width'")
                continue
            tvary = [z.preklady.get(k, "") for k in range(nplurals if z.plural is not None else 1)]
            if "fuzzy" in z.priznaky:
                chyby.append(f"{jmeno}: the translation is fuzzy")
            if any(not t for t in tvary):
                prazdne = [f"msgstr[{i}]" for i, t in enumerate(tvary) if not t]
                chyby.append(f"{jmeno}: the translation is empty"
                             + (f" ({', '.join(prazdne)})" if z.plural is not None else ""))
                continue
            zdroj = [z.msgid] + ([z.plural] if z.plural is not None else [])
            for t in zdroj:
                if rozdelene_slovo(z, pole, room, t) is not None:
                    chyby.append(f"{jmeno}: the Czech text wraps inside a word")
                if sirka(z, t) > room:
                    chyby.append(f"{jmeno}: the Czech text is {sirka(z, t)} columns wide, the field {room}")
            for i, t in enumerate(tvary):
                zobrazeny = t
                tvar = f" (msgstr[{i}])" if z.plural is not None else ""
                if je_menu(z.kontext):
                    k = klavesa(t)
                    if k is None:
                        chyby.append(f"{jmeno}: {t!r} must mark one letter or digit with '&'")
                        continue
                    zobrazeny = k[0]
                    pismeno = k[1].upper()
                    if pismeno in klice.setdefault(pole, {}):
                        chyby.append(f"{jmeno}: hotkey {k[1]!r} is also that of "
                                     f"{klice[pole][pismeno]!r} in {pole}")
                    klice[pole][pismeno] = z.msgid
                rozdeleno = rozdelene_slovo(z, pole, room, zobrazeny)
                if rozdeleno is not None:
                    chyby.append(f"{jmeno}: {zobrazeny!r} wraps inside a word at column "
                                 f"{rozdeleno} of the window")
                w = sirka(z, zobrazeny)
                if w > room:
                    chyby.append(f"{jmeno}: {zobrazeny!r} is {w} columns wide, the field {room}{tvar}")
                if konverze(z, zobrazeny) != konverze(z, z.msgid):
                    chyby.append(f"{jmeno}: {zobrazeny!r} has other conversions than the Czech "
                                 f"text{tvar}")
                if not je_vystup(z.kontext) and not je_stranky(z.kontext):
                    try:
                        zobrazeny.encode("cp852")
                    except UnicodeEncodeError as e:
                        chyby.append(f"{jmeno}: {zobrazeny[e.start]!r} is not in code page 852")
    for c in chyby:
        print(c, file=sys.stderr)
    if chyby:
        print(f"katalog.py: {len(chyby)} fault(s)", file=sys.stderr)
        return 1
    return 0


def literal(text, cp852):
    ven = ['"']
    for c in text:
        ven.append({"\\": "\\\\", '"': '\\"', "\n": "\\n", "\a": "\\a", "\t": "\\t",
                    "\r": "\\r"}.get(c, c))
    ven.append('"_k' if cp852 else '"')
    return "".join(ven)


def jazyk_katalogu(soubor, hlavicka):
    kod = hlavicka.get("Language") or re.sub(r".*/|\.po$", "", soubor)
    if not re.fullmatch(r"[a-z]{2,3}", kod):
        raise SystemExit(f"{soubor}: Language '{kod}' is not a language code")
    return kod


def texty_hry(zaznamy, nplurals):
    """The game's entries of a catalogue (the page's own left out, and those without a whole
    translation, for which the Czech text stands in): (entry, forms, hotkey or None, its
    column), the forms without the hotkey's "&"."""
    for z in zaznamy:
        if je_stranky(z.kontext):
            continue
        tvary = [z.preklady.get(k, "") for k in range(nplurals if z.plural is not None else 1)]
        if any(not t for t in tvary) or "fuzzy" in z.priznaky:
            continue
        pismeno, x = None, 0
        if je_menu(z.kontext) and klavesa(tvary[0]):
            _, pismeno, x = klavesa(tvary[0])
            tvary = [klavesa(t)[0] if klavesa(t) else t for t in tvary]
        yield z, tvary, pismeno, x


def zapis_kdyz_jine(vystup, obsah):
    """Writes the file unless it holds that already, so that the build does not redo what
    depends on it."""
    try:
        with open(vystup, encoding="utf-8") as f:
            if f.read() == obsah:
                return 0
    except OSError:
        pass
    with open(vystup, "w", encoding="utf-8") as f:
        f.write(obsah)
    return 0


def generuj(vystup, soubory, bez_textu=False):
    radky = ["// Generated by tools/katalog.py from the catalogues in po/; do not edit.",
             '#include "cp852.h"', '#include "katalog.h"', "", "namespace {"]
    jazyky = []
    for soubor in soubory:
        zaznamy, hlavicka = cti_po(soubor)
        kod = jazyk_katalogu(soubor, hlavicka)
        nplurals = plural_pocet(hlavicka)
        polozky = []
        for i, (z, tvary, pismeno, x) in enumerate([] if bez_textu else texty_hry(zaznamy, nplurals)):
            cp852 = not je_vystup(z.kontext)
            klic = literal(pismeno, cp852) if pismeno else "nullptr"
            radky.append(f"const char *const {kod}_{i}[] = {{"
                         + ", ".join(literal(t, cp852) for t in tvary) + "};")
            polozky.append(f"    {{{literal(z.kontext, False)}, {literal(z.msgid, cp852)}, "
                           f"{kod}_{i}, {len(tvary)}, {klic}, {x}}},")
        if polozky:
            radky.append(f"const ZaznamKatalogu {kod}_zaznamy[] = {{")
            radky += polozky
            radky.append("};")
            tabulka = f"{kod}_zaznamy, sizeof {kod}_zaznamy / sizeof *{kod}_zaznamy"
        else:
            tabulka = "nullptr, 0"
        radky.append(f"int {kod}_tvar(unsigned long n) {{ return static_cast<int>("
                     f"{plural_vyraz(hlavicka, soubor)}); }}")
        jazyky.append(f"    {{\"{kod}\", {tabulka}, {nplurals}, {kod}_tvar}},")
    radky += ["} // namespace", "", "const KatalogJazyka katalogy_jazyku[] = {"] + jazyky
    radky += ["};", "const std::size_t pocet_katalogu = sizeof katalogy_jazyku / sizeof *katalogy_jazyku;", ""]
    return zapis_kdyz_jine(vystup, "\n".join(radky))


# The game's table of one catalogue as bytes, as the browser hands it to the program (and
# preklad.cpp reads it): the header, the language's code, then one entry after another, each
# its context, Czech text, hotkey (empty for none), the hotkey's column and the number of
# forms, then the forms; every part ends with a NUL byte, numbers are decimal. Texts are in
# code page 852 as the program's literals, those of the program's own output in UTF-8.
HLAVICKA_TABULKY = b"VORAK KATALOG 1\0"


def tabulka(soubor):
    zaznamy, hlavicka = cti_po(soubor)
    kod = jazyk_katalogu(soubor, hlavicka)

    def cast(text, kontext):
        return text.encode("utf-8" if je_vystup(kontext) else "cp852") + b"\0"

    data = bytearray(HLAVICKA_TABULKY + kod.encode() + b"\0")
    for z, tvary, pismeno, x in texty_hry(zaznamy, plural_pocet(hlavicka)):
        data += z.kontext.encode() + b"\0" + cast(z.msgid, z.kontext)
        data += cast(pismeno or "", z.kontext) + f"{x}\0{len(tvary)}\0".encode()
        for t in tvary:
            data += cast(t, z.kontext)
    return kod, bytes(data)


def zapis_tabulku(vystup, soubor):
    _, data = tabulka(soubor)
    with open(vystup, "wb") as f:
        f.write(data)
    return 0


def je_stranky(kontext):
    return (kontext or "").startswith("stranka")


def generuj_js(adresar, soubory):
    """The page's files of the catalogues: katalogy.js, loaded on every visit, names the
    languages besides Czech; katalog-<code>.js, loaded only for its language, holds the
    page's own texts (contexts "stranka...") and the game's table, a string of one character
    a byte."""
    import json
    import os
    jazyky = []
    for soubor in soubory:
        zaznamy, hlavicka = cti_po(soubor)
        kod, data = tabulka(soubor)
        jazyky.append(kod)
        texty = {}
        for z in zaznamy:
            preklad = z.preklady.get(0, "")
            if je_stranky(z.kontext) and preklad and "fuzzy" not in z.priznaky:
                texty[z.kontext + "\x04" + z.msgid] = preklad
        obsah = ("// Generated by tools/katalog.py from " + os.path.basename(soubor) + "; do not edit.\n"
                 f"(self.VORAK_KATALOGY = self.VORAK_KATALOGY || {{}})[{json.dumps(kod)}] = {{\n"
                 "stranka: " + json.dumps(texty, ensure_ascii=False, sort_keys=True) + ",\n"
                 "hra: " + json.dumps(data.decode("latin-1"), ensure_ascii=False) + "};\n")
        zapis_kdyz_jine(os.path.join(adresar, f"katalog-{kod}.js"), obsah)
    return zapis_kdyz_jine(os.path.join(adresar, "katalogy.js"),
                           "// Generated by tools/katalog.py from the catalogues in po/; do not edit.\n"
                           f"var VORAK_JAZYKY = {json.dumps(jazyky)};\n")


def sablona_html(soubory):
    """The texts of web pages marked for the catalogue, as a template on stdout: an element's
    text when it has data-preklad="context", its aria-label with data-preklad-popis."""
    from html.parser import HTMLParser

    class Cteni(HTMLParser):
        def __init__(self, soubor):
            super().__init__(convert_charrefs=True)
            self.soubor, self.zpravy, self.otevrene = soubor, [], []

        def handle_starttag(self, tag, attrs):
            a = dict(attrs)
            radek = self.getpos()[0]
            if "data-preklad-popis" in a and a.get("aria-label"):
                self.zpravy.append((a["data-preklad-popis"], a["aria-label"], radek))
            self.otevrene.append((tag, a.get("data-preklad"), radek, []))

        def handle_endtag(self, tag):
            while self.otevrene:
                t, kontext, radek, text = self.otevrene.pop()
                if kontext and "".join(text).strip():
                    self.zpravy.append((kontext, " ".join("".join(text).split()), radek))
                if self.otevrene:
                    self.otevrene[-1][3].extend(text)
                if t == tag:
                    break

        def handle_data(self, data):
            if self.otevrene:
                self.otevrene[-1][3].append(data)

    print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for soubor in soubory:
        c = Cteni(soubor)
        with open(soubor, encoding="utf-8") as f:
            c.feed(f.read())
        for kontext, text, radek in c.zpravy:
            print(f"#: {soubor}:{radek}\nmsgctxt {json_po(kontext)}\nmsgid {json_po(text)}\n"
                  'msgstr ""\n')
    return 0


def json_po(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def stejne(a, b):
    """Whether two templates hold the same messages, whatever their order and references."""
    def zpravy(soubor):
        return {(z.kontext, z.msgid, z.plural, tuple(sorted(z.priznaky))) for z in cti_po(soubor)[0]}
    ma, mb = zpravy(a), zpravy(b)
    for z in sorted(ma - mb, key=str):
        print(f"only in {a}: [{z[0]}] {z[1]!r}", file=sys.stderr)
    for z in sorted(mb - ma, key=str):
        print(f"only in {b}: [{z[0]}] {z[1]!r}", file=sys.stderr)
    return 0 if ma == mb else 1


def main(argv):
    if len(argv) >= 3 and argv[1] == "sablona-html":
        return sablona_html(argv[2:])
    if len(argv) >= 3 and argv[1] == "generuj-js":
        return generuj_js(argv[2], argv[3:])
    if len(argv) == 4 and argv[1] == "stejne":
        return stejne(argv[2], argv[3])
    if len(argv) == 4 and argv[1] == "tabulka":
        return zapis_tabulku(argv[2], argv[3])
    if len(argv) >= 4 and argv[1] == "generuj" and argv[2] == "--bez-textu":
        return generuj(argv[3], argv[4:], bez_textu=True)
    if len(argv) >= 3 and argv[1] == "generuj":
        return generuj(argv[2], argv[3:])
    if len(argv) >= 2 and argv[1] == "kontroluj":
        pot, literaly, soubory = None, None, argv[2:]
        while soubory[:1] in (["--pot"], ["--literaly"]):
            if soubory[0] == "--pot":
                pot = soubory[1]
            else:
                literaly = soubory[1]
            soubory = soubory[2:]
        return kontroluj(soubory, pot, literaly)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
