#!/usr/bin/env bash
# End-to-end test of the terminal game sending its games to a world hall of fame, a real
# vorak-server on loopback started and stopped here: a game quit into the hall of fame appears
# on the world board with the fortune the server's replay reached and the hall of fame shows
# its world rank; with the server down the game ends at once and keeps the record queued,
# and the next start sends it; a listener that takes the connection and never answers keeps
# the game waiting less than a second, and SIGTERM during such a transfer keeps the record; a
# name another player's key holds is refused and the reason is in svet.log; a damaged key is
# kept, sends nothing and is reported; --bez-zaznamu sends nothing and makes no key.
# Usage: svet.sh path/to/vorak path/to/vorak-server. Exits 77 (skipped) when tmux is missing.
# shellcheck disable=SC2317 # the predicates below are called through cekej_na_podminku
set -u
SERVER=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
set -- "$1"
# shellcheck source=spolecne.sh
. "$(dirname "$0")/spolecne.sh" # takes this script's arguments
# shellcheck source=hra_pomocne.sh
. "$(dirname "$0")/hra_pomocne.sh"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY all_proxy # loopback only

SERVER_PID=
NASLOUCHAC_PID=
zastav_server() {
    [ -n "$SERVER_PID" ] || return 0
    kill -TERM "$SERVER_PID" 2>/dev/null
    wait "$SERVER_PID" 2>/dev/null
    SERVER_PID=
}
uklid_svet() {
    zastav_server
    [ -z "$NASLOUCHAC_PID" ] || kill "$NASLOUCHAC_PID" 2>/dev/null
    uklid
}
trap uklid_svet EXIT

# Starts vorak-server on the port given (0: a free one) and sets PORT from its log.
spust_server() {
    : >"$PRACE/server.log"
    "$SERVER" --port "$1" --databaze "$PRACE/svet.sqlite" </dev/null 2>"$PRACE/server.log" &
    SERVER_PID=$!
    cekej_na_podminku 30 grep -q "listening on" "$PRACE/server.log" ||
        { chyba "vorak-server did not start"; cat "$PRACE/server.log"; exit 1; }
    PORT=$(grep -oE 'listening on 127\.0\.0\.1:[0-9]+' "$PRACE/server.log" | grep -oE '[0-9]+$')
}

# The game in tmux in directory $2 with options; its exit code goes to $1.exit.
spust_s() { # session directory options...
    local s=$1 d=$2
    shift 2
    mkdir -p "$d"
    printf '#!/bin/sh\ntrap : INT\n"%s"' "$VORAK" >"$PRACE/$s.sh"
    printf ' "%s"' "$@" >>"$PRACE/$s.sh"
    printf '\necho "EXIT=$?" > "%s/%s.exit"\nexec sleep 600\n' "$PRACE" "$s" >>"$PRACE/$s.sh"
    tm new-session -d -x 80 -y 25 -s "$s" -c "$d" "sh '$PRACE/$s.sh'"
}
ms() { date +%s%3N; }
fronta() { find "$1/svet-fronta" -name 'hra-*.txt' 2>/dev/null | wc -l; }
prazdna_fronta() { [ "$(fronta "$1")" = 0 ]; }
# The board of a difficulty as "name fortune" lines, best first.
tabulka() {
    python3 -c '
import json, sys, urllib.request
with urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/api/tabulka?obtiznost=1", timeout=10) as r:
    for e in json.load(r):
        print(e["jmeno"], e["majetek"])' "$PORT"
}

# A short game of session $S: a new one at low difficulty under the name $1, one voyage,
# back to the main menu; then quitting, up to the hall of fame's entry. Sets KONEC (ms) to the
# moment the quit key went.
hraj_a_skonci() {
    krok "HLAVNI MENU:"
    klavesy z
    krok "OBTIZNOST HRY:"
    klavesy m
    krok "PROSIM ZADEJTE VASE JMENO:"
    napis_enter "$1"
    krok "CO MUZES PODNIKNOUT:"
    klavesy o
    krok "KAM MUZES ODJET:"
    klavesy 1
    for _ in 1 2 3 4 5 6; do
        cekej_na "$S" "CO MUZES PODNIKNOUT:" 2 && break
        klavesy Space
        sleep 0.2
    done
    krok "CO MUZES PODNIKNOUT:"
    klavesy z
    krok "HLAVNI MENU:"
    KONEC=$(ms)
    klavesy k
}
# After the hall of fame's entry: its table, then the end. Sets TABULKA (ms) to when the
# table stood, and RADEK_SVETA to its world rank line (empty without one).
tabulka_a_konec() {
    krok "Gratuluji zapsal jsi se do tabulky nejlepších"
    klavesy Space
    krok "SIN SLAVY->5 NEJLEPSICH"
    TABULKA=$(ms)
    ustalena "$S"
    RADEK_SVETA=$(okno 11)
    MAJETEK=$(okno 5 | grep -oE '[0-9]+$')
    # The key that went on from the entry's message is left for this one.
    krok "Pro ukončení programu stiskni klávesu SPACE!"
    klavesy Space
    krok "Testers of this game in alphabet order:"
    POSLEDNI=$(ms)
    klavesy Enter
    cekej_na_podminku 5 skoncil "$S"
    KONEC_HRY=$(ms)
}

HRAC=$PRACE/hrac
spust_server 0
URL=http://127.0.0.1:$PORT

# --- A game quit into the hall of fame: on the world board, its rank shown. ---
S=prvni
spust_s $S "$HRAC" --seed 7 --svet "$URL"
hraj_a_skonci "Wang Li"
tabulka_a_konec
obnoveno $S "EXIT=0"
over "the world rank under the table" "$RADEK_SVETA" "Světové pořadí: 1."
over "the board holds the game at the fortune the replay reached" "$(tabulka)" "Wang Li $MAJETEK"
over "the queue is empty once it is on the board" "$(fronta "$HRAC")" 0
over "the player's key is private to the player" "$(stat -c %a "$HRAC/svet.klic" 2>&1)" 600
KLIC=$(cat "$HRAC/svet.klic")
over "nothing refused" "$(cat "$HRAC/svet.log" 2>/dev/null)" ""
if grep -qF "$(cut -c1-20 <<<"${KLIC#*$'\n'}")" "$PRACE/server.log" <(tm capture-pane -p -S - -t $S); then
    chyba "the secret key was shown"
else
    ok "the secret key is shown nowhere"
fi

# The hall of fame came within 1.5 s of the quit and the program ended within a second of
# the last key: the game did not wait on the network.
bez_cekani() {
    local jak="$1: the table after $((TABULKA - KONEC)) ms, the end $((KONEC_HRY - POSLEDNI)) ms after the last key"
    if [ $((TABULKA - KONEC)) -lt 1500 ] && [ $((KONEC_HRY - POSLEDNI)) -lt 1000 ]; then
        ok "$jak"
    else
        chyba "$jak"
    fi
}

# --- The server down: the game ends at once and the record stays queued. ---
zastav_server
S=dole
spust_s $S "$HRAC" --seed 8 --svet "$URL"
hraj_a_skonci "Wang Li"
tabulka_a_konec
obnoveno $S "EXIT=0"
over "no world rank without an answer" "$RADEK_SVETA" ""
bez_cekani "the server down"
over "the record stays queued" "$(fronta "$HRAC")" 1
over "the key is kept" "$(cat "$HRAC/svet.klic")" "$KLIC"

# --- The server back: the next start sends the queue in the background. The server takes
# a new port (its old one may still be held by closing connections); the queue goes to the
# world the next start is given. ---
spust_server 0
URL=http://127.0.0.1:$PORT
S=znovu
spust_s $S "$HRAC" --svet "$URL"
krok "HLAVNI MENU:"
if cekej_na_podminku 15 prazdna_fronta "$HRAC"; then ok "the next start sent the queued record"; else chyba "the queue was not sent: $(fronta "$HRAC") left"; fi
over "both games on the board" "$(tabulka | wc -l)" 2
konec_bez_zapisu
obnoveno $S "EXIT=0"

# --- A listener that takes the connection and never answers. ---
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
spojeni = []
while True:
    c, _ = s.accept()
    spojeni.append(c)
    open(sys.argv[2], "w").write(str(len(spojeni)))
' "$PRACE/mlcici.port" "$PRACE/mlcici.spojeni" &
NASLOUCHAC_PID=$!
cekej_na_podminku 10 test -s "$PRACE/mlcici.port" || chyba "the silent listener did not start"
MLCICI=$PRACE/mlcici
S=mlci
spust_s $S "$MLCICI" --seed 9 --svet "http://127.0.0.1:$(cat "$PRACE/mlcici.port")"
hraj_a_skonci "Chen"
# Straight on, so that the game would wait for the answer if it did.
tabulka_a_konec
obnoveno $S "EXIT=0"
over "the listener was reached" "$(cat "$PRACE/mlcici.spojeni" 2>/dev/null)" 1
over "no world rank from a listener that never answers" "$RADEK_SVETA" ""
bez_cekani "no answer"
over "the record unanswered stays queued" "$(fronta "$MLCICI")" 1

# --- SIGTERM while the queue's transfer hangs: the terminal is restored, the record kept. ---
S=mlci_term
spust_s $S "$MLCICI" --svet "http://127.0.0.1:$(cat "$PRACE/mlcici.port")"
krok "HLAVNI MENU:"
cekej_na_podminku 10 grep -qx 2 "$PRACE/mlcici.spojeni" || chyba "the next start did not send the queue"
kill -TERM "$(pgrep -P "$(tm display -p -t $S '#{pane_pid}')" -x vorak)"
obnoveno $S "EXIT=143"
over "SIGTERM: the record stays queued" "$(fronta "$MLCICI")" 1

# --- A name another player's key holds: refused, the reason kept in svet.log. ---
CIZI=$PRACE/cizi
S=cizi
spust_s $S "$CIZI" --seed 10 --svet "$URL"
hraj_a_skonci "Wang Li"
tabulka_a_konec
obnoveno $S "EXIT=0"
over "no world rank for a refused game" "$RADEK_SVETA" ""
over "a refused record leaves the queue" "$(fronta "$CIZI")" 0
if grep -qE " 409 hra-[0-9-]+\.txt: .+" "$CIZI/svet.log" 2>/dev/null; then
    ok "the refusal and its reason in svet.log: $(cat "$CIZI/svet.log")"
else
    chyba "svet.log: '$(cat "$CIZI/svet.log" 2>&1)'"
fi
over "the board keeps the name's own games only" "$(tabulka | wc -l)" 2

# --- A damaged key: kept as it is, nothing sent, and said once the terminal is back. ---
POSKOZENY=$PRACE/poskozeny
mkdir -p "$POSKOZENY"
printf 'vorak-klic 1\nnesmysl\n' >"$POSKOZENY/svet.klic"
S=poskozeny
spust_s $S "$POSKOZENY" --seed 12 --svet "$URL"
hraj_a_skonci "Poskozeny"
tabulka_a_konec
obnoveno $S "EXIT=0"
if obrazovka $S | grep -qF "svet.klic: klíč hráče je poškozený"; then
    ok "a damaged key is reported after the game"
else
    chyba "no message of the damaged key: $(obrazovka $S)"
fi
over "a damaged key is kept" "$(cat "$POSKOZENY/svet.klic")" "$(printf 'vorak-klic 1\nnesmysl')"
over "a damaged key: nothing queued" "$(fronta "$POSKOZENY")" 0
over "a damaged key: nothing on the board" "$(tabulka | grep -c '^Poskozeny ')" 0

# --- --bez-zaznamu: nothing sent, no key made. ---
BEZ=$PRACE/bez
S=bez
spust_s $S "$BEZ" --seed 11 --bez-zaznamu --svet "$URL"
hraj_a_skonci "Bez"
tabulka_a_konec
obnoveno $S "EXIT=0"
over "--bez-zaznamu: no key, no queue, no log" \
    "$(ls -A "$BEZ" | grep -E '^svet' | tr '\n' ' ')" ""
over "--bez-zaznamu: nothing on the board" "$(tabulka | grep -c '^Bez ')" 0

konec_sady
