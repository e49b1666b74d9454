#!/usr/bin/env bash
# The catalogues in po/: msgfmt --check finds each clean; the template extracted from the
# sources now is the one in po/ (po/vorak.pot is not stale); and tools/katalog.py finds in
# every catalogue each text of the sources translated (in plural forms where the sources give
# it a number), no text or form wider than its field and each menu's hotkeys marked and apart.
# A failure names the message.
# Usage: katalogy.sh build-folder
set -u
cd "$(dirname "$0")/.."
prace=${1:-.}/katalogy-test
mkdir -p "$prace"
vysledek=0
for po in po/*.po; do
    if msgfmt --check -o /dev/null "$po"; then
        echo "ok - msgfmt --check $po"
    else
        echo "not ok - msgfmt --check $po"
        vysledek=1
    fi
done
# xgettext warns of every msgid that is not ASCII, which a Czech source always is: its words
# are shown only when it fails.
tools/sablona.sh "$prace/vorak.pot" 2>"$prace/xgettext.log" || { cat "$prace/xgettext.log"; exit 1; }
# Every string literal of the sources, to find a Czech one left unmarked.
mapfile -t zdroje < <(find toolkit game -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext --from-code=UTF-8 --language=C++ --extract-all \
  -o "$prace/literaly.pot" "${zdroje[@]}" 2>"$prace/xgettext.log" || { cat "$prace/xgettext.log"; exit 1; }
mapfile -t stranka < <(find web -maxdepth 1 -name '*.js' | LC_ALL=C sort)
xgettext --from-code=UTF-8 --language=JavaScript --extract-all --join-existing \
  -o "$prace/literaly.pot" "${stranka[@]}" 2>"$prace/xgettext.log" || { cat "$prace/xgettext.log"; exit 1; }
# Compared as sets of messages: their order and source references move with every edit.
if python3 tools/katalog.py stejne po/vorak.pot "$prace/vorak.pot"; then
    echo "ok - po/vorak.pot holds the texts of the sources"
else
    echo "not ok - po/vorak.pot is stale (run tools/sablona.sh, then msgmerge each catalogue)"
    vysledek=1
fi
if python3 tools/katalog.py kontroluj --pot "$prace/vorak.pot" --literaly "$prace/literaly.pot" po/*.po; then
    echo "ok - every catalogue complete, each text within its field, hotkeys apart"
else
    echo "not ok - tools/katalog.py found faults (above)"
    vysledek=1
fi
# The checker itself names each fault of a catalogue made of faults, one a message.
python3 tools/katalog.py kontroluj tests/data/katalog_chybny.po 2>"$prace/chyby" && {
    echo "not ok - tools/katalog.py passed a catalogue of faults"
    vysledek=1
}
for chyba in "is 63 columns wide, the field 45" "must mark one letter or digit with '&'" \
    "hotkey 'L' is also that of 'Nahrát již uloženou hru ....' in menu hlavni" \
    "the translation is empty" "'€' is not in code page 852" \
    "has other conversions than the Czech text" "the context is not 'field:width'" \
    "wraps inside a word at column 45 of the window" "katalog.py: 8 fault(s)"; do
    if grep -qF -- "$chyba" "$prace/chyby"; then
        echo "ok - the checker says: $chyba"
    else
        echo "not ok - the checker does not say: $chyba"
        vysledek=1
    fi
done
# ... and each fault of the plural forms, against a template of its own.
python3 tools/katalog.py kontroluj --pot tests/data/katalog_tvary.pot tests/data/katalog_tvary.po \
    2>"$prace/chyby_tvaru" && {
    echo "not ok - tools/katalog.py passed plural forms of faults"
    vysledek=1
}
for chyba in "is 51 columns wide, the field 45 (msgstr[1])" "the translation is empty (msgstr[1])" \
    "'Koupíš %ld bodů.' goes with a number in the sources: it needs msgid_plural" \
    "'Jen jeden tvar' has plural forms, but the sources give it no number" "katalog.py: 4 fault(s)"; do
    if grep -qF -- "$chyba" "$prace/chyby_tvaru"; then
        echo "ok - the checker says: $chyba"
    else
        echo "not ok - the checker does not say: $chyba"
        vysledek=1
    fi
done
exit $vysledek
