#!/usr/bin/env bash
# End-to-end test of the Debian package: unpacks it into a temporary root (dpkg -x), checks
# its files, dependencies and what lintian says, and starts the installed program once in
# tmux, from a directory without a town list, so that it must find the installed mesta.dat
# relative to itself and keep its files in the player's data directory.
# Usage: balicek.sh path/to/vorak_*.deb. Exits 77 (skipped) when tmux is missing.
set -u

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 path/to/vorak.deb" >&2
    exit 2
fi
DEB=$1
DATA="$(cd "$(dirname "$0")/../../data" && pwd)/mesta.dat"
KOREN=$(mktemp -d)
dpkg -x "$DEB" "$KOREN" || exit 1

set -- "$KOREN/usr/games/vorak"
# shellcheck source=spolecne.sh
. "$(dirname "${BASH_SOURCE[0]}")/spolecne.sh" # the installed program
trap 'uklid; rm -rf "$KOREN"' EXIT

# --- What the package holds and needs. ---
for f in usr/games/vorak usr/lib/games/vorak/vorak-tabulka usr/share/games/vorak/mesta.dat \
    usr/share/man/man6/vorak.6.gz usr/share/doc/vorak/copyright usr/share/doc/vorak/changelog.gz; do
    if [ -f "$KOREN/$f" ]; then ok "the package installs /$f"; else chyba "no /$f in the package"; fi
done
if cmp -s "$DATA" "$KOREN/usr/share/games/vorak/mesta.dat"; then ok "the installed town list is data/mesta.dat"; else chyba "the installed town list differs"; fi
if [ ! -e "$KOREN/usr/games/mesta.dat" ]; then ok "no town list beside the installed program"; else chyba "a town list beside the program hides the lookup"; fi
over "package name" "$(dpkg-deb -f "$DEB" Package)" vorak
over "section" "$(dpkg-deb -f "$DEB" Section)" games
zavislosti=$(dpkg-deb -f "$DEB" Depends)
# Every shared library the program loads must come from a package it depends on.
for knihovna in $(readelf -d "$VORAK" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    cesta=$(ldconfig -p | awk -v k="$knihovna" '$1 == k { print $NF; exit }')
    # With /lib merged into /usr, dpkg knows a library under only one of its two paths.
    balik=$({ dpkg -S "$cesta" || dpkg -S "/usr$cesta" || dpkg -S "${cesta#/usr}"; } 2>/dev/null |
        head -n 1 | cut -d: -f1)
    if [ -n "$balik" ] && [[ ", $zavislosti" == *", $balik "* || ", $zavislosti" == *", $balik" ]]; then
        ok "$knihovna comes from $balik, a dependency"
    else
        chyba "$knihovna ($cesta, package '$balik') is not covered by Depends: $zavislosti"
    fi
done
if man -l "$KOREN/usr/share/man/man6/vorak.6.gz" 2>/dev/null | grep -qF -- "--adresar"; then
    ok "the manual page shows --adresar"
elif ! command -v man >/dev/null; then
    ok "the manual page: man is not installed, not shown"
else
    chyba "the manual page does not render"
fi

# Lintian: no error and no warning for what the package installs.
if command -v lintian >/dev/null 2>&1; then
    if lintian --fail-on error,warning "$DEB" >"$KOREN/lintian.log" 2>&1; then
        ok "lintian: no error, no warning"
    else
        chyba "lintian: $(cat "$KOREN/lintian.log")"
    fi
else
    chyba "lintian is not installed (the README's prerequisites)"
fi

# --- The installed program starts with its town list. ---
export XDG_DATA_HOME="$PRACE/data" # the player's saves go there
over "--version of the installed program" "$("$VORAK" --version)" "vorak $(dpkg-deb -f "$DEB" Version)"
spust instalovana
if cekej_na instalovana "HLAVNI MENU:"; then ok "the installed program shows its main menu"; else chyba "no main menu"; obrazovka instalovana; exit 1; fi
if obrazovka instalovana | grep -qF "nešel otevřít"; then chyba "the installed program did not find mesta.dat"; fi
tm send-keys -t instalovana Z
cekej_na instalovana "OBTIZNOST HRY:" || chyba "no difficulty menu"
tm send-keys -t instalovana M
cekej_na instalovana "PROSIM ZADEJTE VASE JMENO:" || chyba "no name prompt"
tm send-keys -t instalovana -l "Wang Li"
tm send-keys -t instalovana Enter
cekej_na instalovana "CO MUZES PODNIKNOUT:" || chyba "no town screen"
tm send-keys -t instalovana O
if cekej_na instalovana "5) "; then
    mesta=$(iconv -f CP852 -t UTF-8 "$DATA")
    for r in 1 2 3 4 5; do
        nazev=$(obrazovka instalovana | sed -n "s/.*$r) \([^ ║]*\).*/\1/p" | head -n 1)
        if [ -n "$nazev" ] && grep -qxF -- "$nazev" <<<"$(tr -s ' \t\r' '\n' <<<"$mesta")"; then
            ok "destination $r is a town of the list: $nazev"
        else
            chyba "destination $r '$nazev' is not in the town list"
        fi
    done
else
    chyba "no destinations"
    obrazovka instalovana
fi

# The installed game keeps its files in the data directory, not where it was started.
if [ -f "$XDG_DATA_HOME/vorak/.vorak.lock" ] && [ -z "$(ls -A "$PRACE" | grep -v '^spust.sh$\|^data$\|\.exit$')" ]; then
    ok "the installed game keeps its files in \$XDG_DATA_HOME/vorak"
else
    chyba "files of the installed game: $(ls -A "$PRACE" "$XDG_DATA_HOME/vorak" 2>&1 | tr '\n' ' ')"
fi

konec_sady
