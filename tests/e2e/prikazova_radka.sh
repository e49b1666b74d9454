#!/usr/bin/env bash
# End-to-end test of the command line: --help and --version without a terminal, a one-line
# error and exit code 2 for every wrong option, and --seed: two games with the same seed are
# dealt the same first market and the same destinations, another seed deals others.
# Usage: prikazova_radka.sh path/to/vorak. Exits 77 (skipped) when tmux is missing.
set -u

# shellcheck source=spolecne.sh
. "$(dirname "$0")/spolecne.sh" # takes this script's arguments

# --- Options that end the program at once, with no terminal at all. ---
# Runs the program with the given arguments, stdin from /dev/null; sets KOD, VEN and CHYBA.
spust_bez_terminalu() {
    VEN=$("$VORAK" "$@" </dev/null 2>"$PRACE/chyba")
    KOD=$?
    CHYBA=$(cat "$PRACE/chyba")
}

for volba in --help -h; do
    spust_bez_terminalu "$volba"
    over "$volba: exit code" "$KOD" 0
    over "$volba: nothing on stderr" "$CHYBA" ""
    over "$volba: usage line" "$(head -n 1 <<<"$VEN")" "Použití: vorak [VOLBA]..."
    for v in "--seed N" "-h, --help" "--version" "--svet URL"; do
        if grep -qE -- "(  |\()$v " <<<"$VEN"; then ok "$volba lists '$v'"; else chyba "$volba does not list '$v'"; fi
    done
    if [ "$(wc -l <<<"$VEN")" -le 15 ]; then ok "$volba is short"; else chyba "$volba is $(wc -l <<<"$VEN") lines"; fi
done

# --help and the errors follow the locale's character set, as the game's picture does.
help_v() { LC_ALL=$1 "$VORAK" --help </dev/null | head -n 1 | od -An -tx1 | tr -d ' \n'; }
chyba_v() { LC_ALL=$1 "$VORAK" --bad </dev/null 2>&1 >/dev/null; }
over "--help in LC_ALL=C: ASCII" "$(help_v C)" "$(printf 'Pouziti: vorak [VOLBA]...\n' | od -An -tx1 | tr -d ' \n')"
over "--help in ISO-8859-2: its own bytes" "$(help_v xx_YY.ISO-8859-2)" "$(printf 'Pou\276it\355: vorak [VOLBA]...\n' | od -An -tx1 | tr -d ' \n')"
over "a wrong option in LC_ALL=C: ASCII" "$(chyba_v C)" 'vorak: neznama volba "--bad" (vorak --help vypise volby)'
over "a wrong option in UTF-8" "$(chyba_v C.UTF-8)" 'vorak: neznámá volba „--bad“ (vorak --help vypíše volby)'

spust_bez_terminalu --version
over "--version: exit code" "$KOD" 0
if [[ $VEN =~ ^vorak\ [0-9]+\.[0-9]+\.[0-9]+$ ]]; then ok "--version: '$VEN'"; else chyba "--version printed '$VEN'"; fi
over "--version: nothing on stderr" "$CHYBA" ""
# The first option that ends the program wins, whatever follows it.
spust_bez_terminalu --version --bogus
over "--version before a wrong option: exit code" "$KOD" 0

# Each row: the arguments, then the quoted word the one-line error must name.
while IFS='|' read -r argumenty jmenuje; do
    # shellcheck disable=SC2086 # the row's arguments are split on purpose
    spust_bez_terminalu $argumenty
    over "'$argumenty': exit code" "$KOD" 2
    over "'$argumenty': nothing on stdout" "$VEN" ""
    over "'$argumenty': one line on stderr" "$(wc -l <<<"$CHYBA")" 1
    # shellcheck disable=SC1111 # the Czech quotes are the message's own
    if [[ $CHYBA == "vorak: "*"„$jmenuje“"* ]]; then ok "'$argumenty': names '$jmenuje'"; else chyba "'$argumenty': '$CHYBA'"; fi
done <<'EOF'
-x|-x
--bogus|--bogus
--helpme|--helpme
--sed 5|--sed
hra|hra
--seed|--seed
--seed abc|abc
--seed -1|-1
--seed +5|+5
--seed 4294967296|4294967296
--seed 99999999999999999999999|99999999999999999999999
--seed=|
--seed=12x|12x
--seed 7 navic|navic
--adresar|--adresar
--adresar=|--adresar=
--denni 2027-02-29|2027-02-29
--denni=2026-1-1|2026-1-1
--denni=|
--svet|--svet
--svet ftp://127.0.0.1|ftp://127.0.0.1
--svet=127.0.0.1:8080|127.0.0.1:8080
--svet=http://|http://
--svet http://127.0.0.1/?den=1|http://127.0.0.1/?den=1
EOF

# A valid seed still needs a terminal: the not-a-terminal exit, not an option error.
spust_bez_terminalu --seed 4294967295
over "--seed 4294967295 without a terminal: exit code" "$KOD" 1
spust_bez_terminalu --seed=0
over "--seed=0 without a terminal: exit code" "$KOD" 1
spust_bez_terminalu --denni 2028-02-29
over "--denni 2028-02-29 without a terminal: exit code" "$KOD" 1
spust_bez_terminalu --denni
over "--denni without a terminal: exit code" "$KOD" 1

# --- The same seed deals the same game. ---
cat >"$PRACE/se_seminkem.sh" <<EOS
#!/bin/sh
exec "$VORAK" --seed "\$1"
EOS
okno() { # the main window, screen columns 3..47 of rows 7..22
    local l
    obrazovka "$1" | sed -n '7,22p' | while IFS= read -r l; do echo "${l:2:45}"; done
}
krok() { # session, text
    if cekej_na "$1" "$2" && ustalena "$1" 22; then return 0; fi
    chyba "$1: '$2' did not appear"
    obrazovka "$1"
    exit 1
}
# Plays a new game with seed $2 up to the departure screen; leaves the market's and the
# departure's main window in $PRACE/$1.trh and $PRACE/$1.odjezd.
rozdej() { # session, seed
    mkdir -p "$PRACE/$1"
    tm new-session -d -x 80 -y 25 -s "$1" -c "$PRACE/$1" "sh '$PRACE/se_seminkem.sh' '$2'"
    krok "$1" "HLAVNI MENU:"
    tm send-keys -t "$1" Z
    krok "$1" "OBTIZNOST HRY:"
    tm send-keys -t "$1" M
    krok "$1" "PROSIM ZADEJTE VASE JMENO:"
    tm send-keys -t "$1" -l "Wang Li"
    tm send-keys -t "$1" Enter
    krok "$1" "CO MUZES PODNIKNOUT:"
    tm send-keys -t "$1" N
    krok "$1" "N A K U P"
    okno "$1" >"$PRACE/$1.trh"
    tm send-keys -t "$1" Z
    krok "$1" "CO MUZES PODNIKNOUT:"
    tm send-keys -t "$1" O
    krok "$1" "KAM MUZES ODJET:"
    okno "$1" >"$PRACE/$1.odjezd"
}
rozdej prvni 1738
sleep 1 # another second of the clock: only the seed can make the games alike
rozdej druha 1738
rozdej jina 1739
if grep -qE '[0-9]+\$' "$PRACE/prvni.trh"; then ok "the market shows prices"; else chyba "no prices on the market"; cat "$PRACE/prvni.trh"; fi
if grep -qE '^ *5\) ' "$PRACE/prvni.odjezd"; then ok "five destinations"; else chyba "no destinations"; cat "$PRACE/prvni.odjezd"; fi
over "seed 1738 twice: the same first market" "$(cat "$PRACE/druha.trh")" "$(cat "$PRACE/prvni.trh")"
over "seed 1738 twice: the same destinations" "$(cat "$PRACE/druha.odjezd")" "$(cat "$PRACE/prvni.odjezd")"
if [ "$(cat "$PRACE/jina.trh" "$PRACE/jina.odjezd")" != "$(cat "$PRACE/prvni.trh" "$PRACE/prvni.odjezd")" ]; then
    ok "seed 1739 deals another market or other destinations"
else
    chyba "seeds 1738 and 1739 deal the same game: the seed does not reach the dice"
fi

# --- --adresar DIR: every file of the game in DIR, made when missing. ---
tm new-session -d -x 80 -y 25 -s adresar -c "$PRACE" "'$VORAK' --adresar '$PRACE/jinde/hry'; sleep 600"
krok adresar "HLAVNI MENU:"
tm send-keys -t adresar T
krok adresar "SIN SLAVY->5 NEJLEPSICH OBCHODNIKU VSECH DOB!"
if [ -d "$PRACE/jinde/hry" ] && [ -f "$PRACE/jinde/hry/.vorak.lock" ]; then
    ok "--adresar makes DIR and keeps the lock there"
else
    chyba "--adresar: $(ls -A "$PRACE/jinde/hry" 2>&1)"
fi
over "--adresar: nothing in the directory it was started from" "$(ls -A "$PRACE" | grep -c '^\.vorak\|\.dat$')" 0

konec_sady
