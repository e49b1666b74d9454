#!/usr/bin/env bash
# The catalogues in po/: msgfmt --check finds each clean; the template extracted from the
# sources now is the one in po/ (po/vorak.pot is not stale); and tools/katalog.py finds in
# every catalogue each text of the sources translated, no text wider than its field and each
# menu's hotkeys marked and apart. A failure names the message.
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
tools/sablona.sh "$prace/vorak.pot" || exit 1
# Compared without the source references, which move with every edit above a text.
bez_odkazu() { grep -v '^#:' "$1"; }
if diff <(bez_odkazu po/vorak.pot) <(bez_odkazu "$prace/vorak.pot") >"$prace/rozdil"; then
    echo "ok - po/vorak.pot holds the texts of the sources"
else
    echo "not ok - po/vorak.pot is stale (run tools/sablona.sh, then msgmerge each catalogue):"
    cat "$prace/rozdil"
    vysledek=1
fi
if python3 tools/katalog.py kontroluj --pot "$prace/vorak.pot" po/*.po; then
    echo "ok - every catalogue complete, each text within its field, hotkeys apart"
else
    echo "not ok - tools/katalog.py found faults (above)"
    vysledek=1
fi
exit $vysledek
