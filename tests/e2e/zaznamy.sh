#!/usr/bin/env bash
# End-to-end test of the records: a game played in the terminal leaves its record in
# zaznamy/ (none with --bez-zaznamu); --over checks it and names the fortune the game ended
# with; --prehraj shows step by step exactly the frames the player saw (the clock aside);
# --asciicast exports it and asciinema plays that to its end; every bad record gets its own
# message and a non-zero exit code, and no command writes a file.
# Usage: zaznamy.sh path/to/vorak. Exits 77 (skipped) when tmux is missing.
set -u

# shellcheck source=spolecne.sh
. "$(dirname "$0")/spolecne.sh" # takes this script's arguments

# Runs the program in tmux with arguments, in directory $2; its exit code goes to $1.exit.
spust_s() { # session directory arguments...
    local s=$1 d=$2
    shift 2
    printf '#!/bin/sh\ntrap : INT\n"%s"' "$VORAK" >"$PRACE/$s.sh"
    printf ' "%s"' "$@" >>"$PRACE/$s.sh"
    printf '\necho "EXIT=$?" > "%s/%s.exit"\nexec sleep 600\n' "$PRACE" "$s" >>"$PRACE/$s.sh"
    tm new-session -d -x 80 -y 25 -s "$s" -c "$d" "sh '$PRACE/$s.sh'"
}
# The frame as the player sees it, the clock (row 25, columns 54 to 69) left out.
snimek() {
    ustalena "$1" 25 || true
    obrazovka "$1" | awk 'NR < 25 { print; next } { print substr($0, 1, 53) substr($0, 70) }'
}

HRA=$PRACE/hra
mkdir -p "$HRA/zaznamy"
# A hundred older records: the new one takes the oldest one's place.
for i in $(seq 10 109); do : >"$HRA/zaznamy/hra-20000101-000000-$i.txt"; done
# The keys of a short game, one code each: a new game, the name, a voyage, the market, quit.
KLAVESY=(z m Enter W a n g Enter o Enter Enter Enter Enter Escape y Space Space)
spust_s hra "$HRA" --seed 7
cekej_na hra "HLAVNI MENU" || chyba "the game did not start"
: >"$PRACE/snimky.hra"
snimek hra >>"$PRACE/snimky.hra"
for k in "${KLAVESY[@]}"; do
    sleep 0.15
    tm send-keys -t hra "$k"
    # A lone Esc is told from a sequence only after a moment.
    [ "$k" = Escape ] && { cekej_na hra "(y/n)" || chyba "Esc asked nothing"; }
    snimek hra >>"$PRACE/snimky.hra"
    obrazovka hra | grep -qF "Hotovost:" &&
        HOTOVOST=$(obrazovka hra | grep -oE 'Hotovost: +[0-9]+' | grep -oE '[0-9]+$')
done
tm send-keys -t hra Space
cekej_na_podminku 10 skoncil hra || chyba "the game did not end"
mapfile -t ZAZNAMY < <(find "$HRA/zaznamy" -name 'hra-*.txt' ! -name 'hra-2000*' 2>/dev/null)
over "one new record in zaznamy/" "${#ZAZNAMY[@]}" 1
over "a hundred records kept" "$(find "$HRA/zaznamy" -name 'hra-*.txt' | wc -l)" 100
over "the oldest one gone" "$([ -e "$HRA/zaznamy/hra-20000101-000000-10.txt" ] && echo there)" ""
ZAZNAM=${ZAZNAMY[0]:-$HRA/zadny}
over "its first line" "$(head -n 1 "$ZAZNAM")" "vorak-zaznam 1"
over "its seed" "$(grep '^seminko ' "$ZAZNAM")" "seminko 7"

# --- No record with --bez-zaznamu. ---
BEZ=$PRACE/bez
mkdir -p "$BEZ"
spust_s bez "$BEZ" --bez-zaznamu
cekej_na bez "HLAVNI MENU" || chyba "the game without a record did not start"
for k in k Space Space Space; do
    sleep 0.2
    tm send-keys -t bez "$k"
done
cekej_na_podminku 10 skoncil bez || chyba "the game without a record did not end"
over "--bez-zaznamu: no zaznamy/" "$([ -e "$BEZ/zaznamy" ] && echo there)" ""

# The commands below run in a directory that must stay as it was, with a TMPDIR of their own.
PRAZDNY=$PRACE/prazdny
mkdir -p "$PRAZDNY" "$PRACE/tmp"
cp "$ZAZNAM" "$PRACE/zaznam.txt"
zadny_soubor() { # what
    over "$1: no file written" "$(ls -A "$PRAZDNY")$(ls -A "$PRACE/tmp")" ""
}

# --- --over: the fortune the game ended with. ---
VEN=$(cd "$PRAZDNY" && TMPDIR=$PRACE/tmp "$VORAK" --over "$PRACE/zaznam.txt" 2>&1)
KOD=$?
over "--over: exit code" "$KOD" 0
over "--over: what it reached" "$VEN" "Záznam platí: jmění ${HOTOVOST:-?} $, měsíců 1, plaveb 1."
zadny_soubor "--over"

# --- --prehraj, paused at once and stepped key by key: the frames of the game. ---
spust_s prehraj "$PRAZDNY" --prehraj "$PRACE/zaznam.txt"
tm send-keys -t prehraj Space # the first key came more than a second after the start
cekej_na prehraj "HLAVNI MENU" || chyba "the replay did not start"
: >"$PRACE/snimky.prehraj"
snimek prehraj >>"$PRACE/snimky.prehraj"
for _ in "${KLAVESY[@]}"; do
    tm send-keys -t prehraj .
    sleep 0.1
    snimek prehraj >>"$PRACE/snimky.prehraj"
done
if cmp -s "$PRACE/snimky.hra" "$PRACE/snimky.prehraj"; then
    ok "--prehraj shows the game's frames"
else
    chyba "--prehraj shows other frames:"
    diff "$PRACE/snimky.hra" "$PRACE/snimky.prehraj" | head -20
fi
tm send-keys -t prehraj . # the credits' key: the last frame stays until one more
sleep 0.2
tm send-keys -t prehraj q
cekej_na_podminku 10 skoncil prehraj || chyba "--prehraj did not end"
over "--prehraj: exit code" "$(cat "$PRACE/prehraj.exit" 2>/dev/null)" "EXIT=0"
zadny_soubor "--prehraj"

# --- --asciicast, played by asciinema to its end. ---
(cd "$PRAZDNY" && TMPDIR=$PRACE/tmp "$VORAK" --asciicast "$PRACE/zaznam.txt" >"$PRACE/hra.cast")
over "--asciicast: exit code" "$?" 0
over "--asciicast: its header" "$(head -c 13 "$PRACE/hra.cast")" '{"version": 2'
zadny_soubor "--asciicast"
if command -v asciinema >/dev/null 2>&1; then
    tm new-session -d -x 80 -y 25 -s kino -c "$PRACE" \
        "asciinema play -i 0.05 '$PRACE/hra.cast'; echo \"EXIT=\$?\" > '$PRACE/kino.exit'; exec sleep 600"
    if cekej_na_podminku 60 skoncil kino; then
        over "asciinema plays it to its end" "$(cat "$PRACE/kino.exit")" "EXIT=0"
        if obrazovka kino | grep -qF "Press any key to continue..."; then
            ok "asciinema ends on the credits"
        else
            chyba "asciinema ended on another frame"
        fi
    else
        chyba "asciinema did not end"
    fi
else
    chyba "asciinema is not installed"
fi

# --- Bad records: each command refuses each with its message. ---
python3 - "$PRACE/zaznam.txt" "$PRACE" <<'PY'
import sys
zaznam, prace = sys.argv[1], sys.argv[2]
text = open(zaznam, 'rb').read()
radky = text.split(b'\n')
def fnv(b):
    h = 0xcbf29ce484222325
    for c in b:
        h = ((h ^ c) * 0x100000001b3) & 0xffffffffffffffff
    return h
def s_konec(telo):
    return telo + b'konec %016x\n' % fnv(telo)
telo = text[:text.index(b'konec ')]
# A month's digest edited, its sum made again: it reads, and parts at month 1.
m = [i for i, r in enumerate(radky) if r.startswith(b'm ')][0]
jine = list(radky)
jine[m] = b'm ' + (b'0' if radky[m][2:3] != b'0' else b'1') + radky[m][3:]
open(prace + '/mesic.txt', 'wb').write(s_konec(b'\n'.join(jine[:-2]) + b'\n'))
open(prace + '/useknuty.txt', 'wb').write(b'\n'.join(radky[:5]) + b'\n')
open(prace + '/velky.txt', 'wb').write(text + b'#' * (1 << 20))
upraveny = bytearray(text)
upraveny[text.index(b'seminko 7') + 8] = ord('8')
open(prace + '/upraveny.txt', 'wb').write(bytes(upraveny))
open(prace + '/smeti.txt', 'wb').write(bytes(range(256)) * 4)
open(prace + '/verze.txt', 'wb').write(s_konec(telo.replace(b'vorak-zaznam 1', b'vorak-zaznam 2', 1)))
PY
mkfifo "$PRACE/fifo.txt" # never waited on
cp "$(dirname "$VORAK")/mesta.dat" "$PRACE/mesta.dat"
printf 'Atlantida\n' >>"$PRACE/mesta.dat"
# Each row: the file, then the message it gets, then the directory it is read in.
while IFS='|' read -r soubor zprava kde; do
    for prikaz in --over --prehraj --asciicast; do
        CHYBA=$(cd "${kde:-$PRAZDNY}" && TMPDIR=$PRACE/tmp timeout 20 "$VORAK" "$prikaz" "$PRACE/$soubor" 2>&1 >/dev/null </dev/null)
        KOD=$?
        if [ "$KOD" -ne 0 ] && [ "$KOD" -ne 124 ]; then ok "$prikaz $soubor: exit code $KOD"; else chyba "$prikaz $soubor: exit code $KOD"; fi
        if grep -qF -- "$zprava" <<<"$CHYBA"; then ok "$prikaz $soubor: '$zprava'"; else chyba "$prikaz $soubor: '$CHYBA'"; fi
        zadny_soubor "$prikaz $soubor"
    done
done <<EOF
useknuty.txt|Záznam je useknutý.|
velky.txt|Záznam je příliš velký.|
upraveny.txt|Záznam byl upraven: jeho součet nesouhlasí.|
smeti.txt|Soubor není záznam hry.|
verze.txt|Záznam je v jiné verzi, než jakou tato hra čte.|
zaznam.txt|Záznam je hra s jiným seznamem měst (mesta.dat).|$PRACE
chybi.txt|vorak: záznam nešel přečíst: $PRACE/chybi.txt|
fifo.txt|vorak: záznam nešel přečíst: $PRACE/fifo.txt|
EOF
# A record that reads but does not replay: the month it parts at, on stdout.
VEN=$(cd "$PRAZDNY" && TMPDIR=$PRACE/tmp "$VORAK" --over "$PRACE/mesic.txt" 2>&1)
over "--over of an edited month: exit code" "$?" 1
over "--over of an edited month: the month" "$VEN" "Záznam neplatí: hra se od něj liší v měsíci 1."
zadny_soubor "--over of an edited month"

# --- A game saved in one run and loaded in the next goes on in the saved record. ---
ULO=$PRACE/ulozeni
mkdir -p "$ULO"
# Sends keys one by one, then waits for a text.
klavesy() { # session text keys...
    local s=$1 t=$2
    shift 2
    for k in "$@"; do
        sleep 0.15
        tm send-keys -t "$s" "$k"
    done
    cekej_na "$s" "$t"
}
# Presses Space until the program has ended.
dohraj() { # session
    for _ in $(seq 20); do
        skoncil "$1" && return 0
        tm send-keys -t "$1" Space
        sleep 0.3
    done
    skoncil "$1"
}
spust_s ulozi "$ULO" --seed 7
cekej_na ulozi "HLAVNI MENU" || chyba "the saving run did not start"
# A voyage: the destination, then the message of the month, back in town.
klavesy ulozi "CO MUZES PODNIKNOUT" z m Enter W a n g Enter o Enter Enter ||
    chyba "no voyage before the save"
klavesy ulozi "Hra byla uložena" z u 1 Enter a Enter || chyba "the game was not saved"
tm kill-session -t ulozi # the save is whole; the run's own record is not needed
over "the save's record beside it" "$(head -n 1 "$ULO/save1.zaznam" 2>/dev/null)" "vorak-zaznam 1"
# The fortune the last line of a run's hall-of-fame entry gives, and the run's newest record.
posledni_zaznam() { find "$ULO/zaznamy" -name 'hra-*.txt' -newer "$1" | head -n 1; }
nahraj_a_skonci() { # session seed
    spust_s "$1" "$ULO" --seed "$2"
    cekej_na "$1" "HLAVNI MENU" || chyba "$1: the run did not start"
    klavesy "$1" "úspešně nahrána" n 1 Enter || chyba "$1: the slot did not load"
    klavesy "$1" "CO MUZES PODNIKNOUT" Space || chyba "$1: no town after the load"
    klavesy "$1" "Počet plaveb:              2" o Enter Enter || chyba "$1: no voyage"
    klavesy "$1" "Gratuluji" z k || chyba "$1: the game did not enter the hall of fame"
    dohraj "$1" || chyba "$1: the run did not end"
}
touch "$PRACE/pred-nahranim"
nahraj_a_skonci nahraje 9
SPOJENY=$(posledni_zaznam "$PRACE/pred-nahranim")
over "the loaded run's record names the load" "$(grep -c '^nahrano ' "${SPOJENY:-/dev/null}")" 1
over "it goes on from the saved seed" "$(grep '^seminko ' "${SPOJENY:-/dev/null}")" "seminko 7"
JMENI=$(sed -n 2p "$ULO/tabulka.dat" | cut -d' ' -f1)
VEN=$(cd "$PRAZDNY" && TMPDIR=$PRACE/tmp "$VORAK" --over "${SPOJENY:-/dev/null}" 2>&1)
over "--over of the saved and loaded game: exit code" "$?" 0
over "--over of the saved and loaded game: the hall of fame's fortune" "$VEN" \
    "Záznam platí: jmění $JMENI $, měsíců 2, plaveb 2."
VEN=$(cd "$PRAZDNY" && TMPDIR=$PRACE/tmp "$VORAK" --over "$ULO/tabulka-1.zaznam" 2>&1)
over "--over of the entry's record beside the table: exit code" "$?" 0
zadny_soubor "--over of the loaded game"

# The cash of the save edited by hand: the slot loads, the game is unverified.
awk 'NR == 2 { $6 += 1000; printf "%s \n", $0; next } { print }' "$ULO/save1.dat" >"$ULO/upravena"
mv "$ULO/upravena" "$ULO/save1.dat"
touch "$PRACE/pred-upravou"
nahraj_a_skonci upravena 11
UPRAVENY=$(posledni_zaznam "$PRACE/pred-upravou")
over "the edited save's record: unverified" "$(grep -c '^?neovereno 0$' "${UPRAVENY:-/dev/null}")" 1
CHYBA=$(cd "$PRAZDNY" && TMPDIR=$PRACE/tmp "$VORAK" --over "${UPRAVENY:-/dev/null}" 2>&1)
over "--over of the edited save's game: exit code" "$?" 1
if grep -qF "Záznam je neověřený" <<<"$CHYBA"; then ok "--over says it is unverified"; else chyba "--over: '$CHYBA'"; fi

konec_sady
