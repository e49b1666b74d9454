#!/usr/bin/env bash
# End-to-end test of the real program in tmux at 80x25: the picture and its colours, the
# clock, keys, resizing, Ctrl-L, Ctrl-Z, signals, and the way out with the terminal restored.
# Usage: terminal.sh path/to/vorak. Exits 77 (skipped) when tmux is missing.
set -u

# shellcheck source=spolecne.sh
. "$(dirname "$0")/spolecne.sh" # takes this script's arguments

# Rows 7..22 whose cell at column 12 has a cyan background: the menu highlight.
zvyraznene() {
    local r
    for r in $(seq 7 22); do
        [ "$(barva "$1" "$r" 12 | cut -d' ' -f2)" = 46 ] && printf '%s ' "$r"
    done
}
pid_hry() { pgrep -P "$(tm display -p -t "$1" '#{pane_pid}')" -x vorak; }
zvyrazneni_se_posune() { [ "$(zvyraznene "$1")" = "$2 " ]; }

# --- The picture, the clock, keys, resizing, Ctrl-L and the normal way out. ---
spust hra
if ! cekej_na hra "[ESC] Konec"; then
    chyba "the main menu did not appear"
    obrazovka hra
    exit 1
fi
cekej_na hra "Konec ......" 5 || true
over "alternate screen in use" "$(alternativni hra)" 1
over "raw mode" "$(rezim hra)" "-icanon -echo "

r2=$(radek hra 2)
over "title at column 33 of row 2" "${r2:32:17}" "TEXTOVÁ HRA VORAK"
over "title blue on green (first letter)" "$(barva hra 2 33)" "34 42"
over "title blue on green (last letter)" "$(barva hra 2 49)" "34 42"
over "green around the title" "$(barva hra 2 32)" "30 42"
vodorovna() { printf '═%.0s' $(seq "$1"); }
over "title frame, top" "$(radek hra 1)" " ╔$(vodorovna 76)╗"
over "title frame, bottom" "$(radek hra 3)" " ╚$(vodorovna 76)╝"
over "main and status frames, top" "$(radek hra 5)" " ╔$(vodorovna 45)╗ ╔$(vodorovna 28)╗"
over "main and status frames, bottom" "$(radek hra 23)" " ╚$(vodorovna 45)╝ ╚$(vodorovna 28)╝"
r15=$(radek hra 15)
over "frame sides" "${r15:1:1}${r15:47:1}${r15:49:1}${r15:78:1}" "║║║║"
over "frame characters in the console's own colours" "$(barva hra 1 2)" "39 49"
r25=$(radek hra 25)
over "[ESC] Konec at column 69 of row 25" "${r25:68:11}" "[ESC] Konec"

cas1=${r25:53:14}
if [[ $cas1 =~ ^TIME:\ [\ 0-9][0-9]:[0-9]{2}:[0-9]{2}$ ]]; then ok "clock at column 54: '$cas1'"; else chyba "no clock at column 54: '$cas1'"; fi
cas_se_zmeni() { r=$(radek hra 25); [ "${r:53:14}" != "$cas1" ]; }
if cekej_na_podminku 3 cas_se_zmeni; then
    r=$(radek hra 25)
    ok "the clock ticks: '$cas1' -> '${r:53:14}'"
else
    chyba "the clock stands at '$cas1'"
fi

pred=$(zvyraznene hra)
over "one highlighted menu row" "$(echo $pred | wc -w)" 1
pred=${pred%% *}
tm send-keys -t hra Down
if cekej_na_podminku 3 zvyrazneni_se_posune hra $((pred + 1)); then
    ok "Down moves the highlight from row $pred to row $((pred + 1))"
else
    chyba "Down: highlighted rows '$(zvyraznene hra)', expected $((pred + 1))"
fi

# The cursor stays hidden but stands on the highlighted row's hotkey letter (column 11 of
# every row of the main menu), for a screen reader to follow.
kurzor() { tm display -p -t "$1" '#{cursor_flag} #{e|+:#{cursor_x},1} #{e|+:#{cursor_y},1}'; }
na_radku() { [ "$(kurzor "$1")" = "0 $2 $3" ]; }
if cekej_na_podminku 3 na_radku hra 11 $((pred + 1)); then ok "the hidden cursor on the highlighted row after Down"; else chyba "cursor after Down: '$(kurzor hra)', expected '0 11 $((pred + 1))'"; fi
tm send-keys -t hra Down
if cekej_na_podminku 3 na_radku hra 11 $((pred + 2)); then ok "... after a second Down"; else chyba "cursor after Down Down: '$(kurzor hra)', expected '0 11 $((pred + 2))'"; fi
tm send-keys -t hra Up
if cekej_na_podminku 3 na_radku hra 11 $((pred + 1)); then ok "... after Up"; else chyba "cursor after Up: '$(kurzor hra)', expected '0 11 $((pred + 1))'"; fi
sleep 1.1 # a clock tick in between: the cursor goes back to the row
over "the hidden cursor stays on the row while the clock ticks" "$(kurzor hra)" "0 11 $((pred + 1))"

tm resize-window -t hra -x 60 -y 20
if cekej_na hra "Okno terminálu je příliš malé." 5; then ok "too small a window shows the notice"; else chyba "no notice in a 60x20 window"; fi
# Keys typed while the notice is shown are dropped: K would say goodbye, Down move the highlight.
tm send-keys -t hra Down K
sleep 0.5
tm resize-window -t hra -x 100 -y 30
if cekej_na hra "TEXTOVÁ HRA VORAK" 5 && zvyrazneni_se_posune hra $((pred + 1)); then
    ok "a large enough window shows the game again, at the top left"
else
    chyba "the game did not come back after the resize"
    obrazovka hra
fi
if obrazovka hra | grep -qF "loučí"; then chyba "a key typed under the notice was acted on"; else ok "keys typed under the notice are dropped"; fi
r2=$(radek hra 2)
over "title still at column 33 in a larger window" "${r2:32:17}" "TEXTOVÁ HRA VORAK"
tm resize-window -t hra -x 80 -y 25
cekej_na hra "[ESC] Konec" 5 || true

tm send-keys -R -t hra # resets tmux's copy of the screen behind the program's back
tm send-keys -t hra C-l
if cekej_na hra "TEXTOVÁ HRA VORAK" 5 && zvyrazneni_se_posune hra $((pred + 1)); then
    ok "Ctrl-L redraws the whole screen"
else
    chyba "Ctrl-L did not redraw"
fi

tm send-keys -t hra K
if cekej_na hra "Hra Vorak se s tebou loučí" 5; then ok "K says goodbye"; else chyba "K: no goodbye"; fi
tm send-keys -t hra Space
if cekej_na hra "Pro ukončení programu stiskni klávesu SPACE!" 5; then ok "K asks for SPACE"; else chyba "K: no SPACE prompt"; fi
for _ in 1 2 3 4 5; do
    obrazovka hra | grep -qF "Testers of this game in alphabet order:" && break
    skoncil hra && break
    tm send-keys -t hra Space
    cekej_na hra "Testers of this game in alphabet order:" 2 && break
done
if obrazovka hra | grep -qF "Testers of this game in alphabet order:"; then ok "the credits"; else chyba "no credits"; fi
tm send-keys -t hra Enter
obnoveno hra "EXIT=0"

# --- Ctrl-Z stops with the terminal given back; fg brings back raw mode and the picture. ---
# Started by an interactive shell with job control, as a user starts it.
tm new-session -d -x 80 -y 25 -s stop -c "$PRACE" "bash --norc --noprofile -i"
tm send-keys -t stop "'$VORAK'" Enter
cekej_na stop "[ESC] Konec" || chyba "stop: no main menu"
cekej_na stop "Konec ......" 5 || true
tm send-keys -t stop C-z
if cekej_na stop "Stopped" 5; then ok "Ctrl-Z stops the program"; else chyba "Ctrl-Z did not stop the program"; fi
over "stopped: alternate screen left" "$(alternativni stop)" 0
tm send-keys -t stop "fg" Enter
v_alt() { [ "$(alternativni stop)" = 1 ]; }
if cekej_na_podminku 5 v_alt && cekej_na stop "TEXTOVÁ HRA VORAK" 5; then
    ok "fg: the picture is redrawn"
else
    chyba "fg: no picture"
fi
pred=$(zvyraznene stop)
tm send-keys -t stop Down
if cekej_na_podminku 3 zvyrazneni_se_posune stop $((${pred%% *} + 1)); then
    ok "fg: keys arrive one by one again (raw mode)"
else
    chyba "fg: Down did not move the highlight"
fi
# Killed by its own SIGINT, the game makes bash drop the rest of a command list (as a
# shell loop stops on Ctrl-C), so its code is read by a command of its own.
tm send-keys -t stop C-c
hra_skoncila() { [ -z "$(pid_hry stop)" ]; }
cekej_na_podminku 5 hra_skoncila || chyba "stop: Ctrl-C did not end the program"
tm send-keys -t stop "echo EXIT=\$? > '$PRACE/stop.exit'; exec sleep 600" Enter
obnoveno stop "EXIT=130"

# --- Stopped by Ctrl-Z, then killed from the shell: it ends, not stopped again. ---
tm new-session -d -x 80 -y 25 -s stopkill -c "$PRACE" "bash --norc --noprofile -i"
tm send-keys -t stopkill "'$VORAK'" Enter
cekej_na stopkill "[ESC] Konec" || chyba "stopkill: no main menu"
tm send-keys -t stopkill C-z
cekej_na stopkill "Stopped" 5 || chyba "stopkill: Ctrl-Z did not stop the program"
# bash's wait returns at once for a job it still sees as stopped, and a job reaped meanwhile
# has no status left to wait for: so wait for the process to be gone, and let bash's own job
# report say how it ended.
tm send-keys -t stopkill "p=\$(jobs -p %1); kill %1; for i in \$(seq 100); do kill -0 \$p 2>/dev/null || break; sleep 0.05; done; kill -0 \$p 2>/dev/null && r=stale || r=143; echo EXIT=\$r > '$PRACE/stopkill.exit'; jobs; exec sleep 600" Enter
obnoveno stopkill "EXIT=143"
obrazovka stopkill | grep -q "Terminated" || chyba "stopkill: bash did not report the job as ended by SIGTERM"

# --- SIGTERM and SIGHUP restore the terminal and end with 128 + the signal. ---
for s in TERM HUP; do
    spust "sig$s"
    cekej_na "sig$s" "[ESC] Konec" || chyba "sig$s: no main menu"
    kill "-$s" "$(pid_hry "sig$s")"
    obnoveno "sig$s" "EXIT=$((128 + $(kill -l "$s")))"
done

# --- A crash of ours: the terminal is restored and the default action still happens. ---
spust pad
cekej_na pad "[ESC] Konec" || chyba "pad: no main menu"
kill -SEGV "$(pid_hry pad)"
obnoveno pad "EXIT=139"

# --- Plain ASCII (LANG=C): letters without their accents, frames in the terminal's own line
# drawing (tmux's plain capture shows those cells as the VT100 letters l q k x, its coloured
# one with the SO and SI around them); + = | where the entry has none (xterm-r5). ---
tm new-session -d -x 80 -y 25 -s ascii -c "$PRACE" "env LC_ALL=C LANG=C sh '$PRACE/spust.sh' ascii"
rovna() { printf "$1%.0s" $(seq "$2"); }
if cekej_na ascii "[ESC] Konec"; then
    cekej_na ascii "Konec ......" 5 || true
    over "ascii: title frame, top, line drawing" "$(radek ascii 1)" " l$(rovna q 76)k"
    over "ascii: main and status frames, top" "$(radek ascii 5)" " l$(rovna q 45)k l$(rovna q 28)k"
    if tm capture-pane -p -e -t ascii | head -n 1 | grep -qF $'\016lqqq'; then ok "ascii: the frame cells are in the line-drawing set"; else chyba "ascii: frame not drawn in the line-drawing set"; fi
    r2=$(radek ascii 2)
    over "ascii: title at column 33 of row 2" "${r2:32:17}" "TEXTOVA HRA VORAK"
    r15=$(radek ascii 15)
    over "ascii: frame sides" "${r15:1:1}${r15:47:1}${r15:49:1}${r15:78:1}" "xxxx"
    if obrazovka ascii | grep -qF "Zacit novou hru"; then ok "ascii: menu rows without accents"; else chyba "ascii: no 'Zacit novou hru'"; fi
    over "ascii: characters outside ASCII on the screen" "$(obrazovka ascii | LC_ALL=C grep -c '[^ -~]')" 0
    over "ascii: title still blue on green" "$(barva ascii 2 33)" "34 42"
else
    chyba "ascii: no main menu"
    obrazovka ascii
fi
tm send-keys -t ascii C-c
obnoveno ascii "EXIT=130"

tm new-session -d -x 80 -y 25 -s r5 -c "$PRACE" "env LC_ALL=C LANG=C TERM=xterm-r5 sh '$PRACE/spust.sh' r5"
if cekej_na r5 "Konec ......"; then
    over "xterm-r5: ASCII frames" "$(radek r5 5)" " +$(rovna = 45)+ +$(rovna = 28)+"
    r15=$(radek r5 15)
    over "xterm-r5: frame sides" "${r15:1:1}${r15:47:1}${r15:49:1}${r15:78:1}" "||||"
else
    chyba "xterm-r5: no main menu"
fi
tm send-keys -t r5 C-c
obnoveno r5 "EXIT=130"

# --- Without colours (a VT100; NO_COLOR): the highlight in reverse video, hotkeys in bold. ---
for s in vt100 nocolor; do
    if [ $s = vt100 ]; then prostredi="TERM=vt100"; else prostredi="NO_COLOR=1"; fi
    tm new-session -d -x 80 -y 25 -s $s -c "$PRACE" "env $prostredi sh '$PRACE/spust.sh' $s"
    if cekej_na $s "Konec ......"; then
        ustalena $s || true
        barevne=$(tm capture-pane -p -e -t $s)
        radek12=$(sed -n 12p <<<"$barevne")
        if grep -qE $'\e\\[([0-9;]*;)?7(;[0-9;]*)?m' <<<"$radek12"; then ok "$s: the highlighted row in reverse video"; else chyba "$s: no reverse video on row 12: $(printf %q "$radek12")"; fi
        if grep -qE $'\e\\[([0-9;]*;)?1(;[0-9;]*)?m' <<<"$(sed -n 13p <<<"$barevne")"; then ok "$s: hotkeys in bold"; else chyba "$s: no bold hotkey on row 13"; fi
        if grep -qE $'\e\\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|10[0-7])(;[0-9;]*)?m' <<<"$barevne"; then chyba "$s: colours sent"; else ok "$s: no colours"; fi
        tm send-keys -t $s Down
        zvyraznen13() { tm capture-pane -p -e -t "$1" | sed -n 13p | grep -qE $'\e\\[([0-9;]*;)?7(;[0-9;]*)?m'; }
        if cekej_na_podminku 3 zvyraznen13 $s; then ok "$s: Down moves the reverse video"; else chyba "$s: Down did not move the reverse video"; fi
    else
        chyba "$s: no main menu"
    fi
    tm send-keys -t $s C-c
    obnoveno $s "EXIT=130"
done

# --- The keypad in application mode, as the game found it; Esc and a key within the wait. ---
tm new-session -d -x 80 -y 25 -s keypad -c "$PRACE" "printf '\033[?1h\033='; sh '$PRACE/spust.sh' keypad"
cekej_na keypad "Konec ......" || chyba "keypad: no main menu"
over "keypad: application mode on before" "$(tm display -p -t keypad '#{keypad_flag}')" 1
tm send-keys -t keypad -l $'\eOM' # keypad Enter on "Začít novou hru"
if cekej_na keypad "Malá" 5 || cekej_na keypad "Mala" 1; then ok "keypad: Enter chooses the row"; else chyba "keypad: Enter did nothing"; obrazovka keypad; fi
tm send-keys -t keypad M
cekej_na keypad "[" 5 || true
sleep 0.3
tm send-keys -t keypad W a n
tm send-keys -t keypad -l $'\eOq\eOr' # keypad 1 and 2
jmeno_je() { r=$(radek keypad 13); [ "${r:13:${#2}}" = "$2" ] && [ "$(kurzor keypad)" = "0 $3 13" ]; }
if cekej_na_podminku 3 jmeno_je keypad "Wan12" 19; then ok "keypad digits in the name; the hidden cursor at the field's end"; else chyba "name row '$(radek keypad 13)', cursor '$(kurzor keypad)', expected Wan12 and 0 19 13"; fi
tm send-keys -t keypad BSpace BSpace
if cekej_na_podminku 3 jmeno_je keypad "Wan  " 17; then ok "Backspace: the cursor follows the insertion point"; else chyba "after Backspace: cursor '$(kurzor keypad)'"; fi
tm send-keys -t keypad Escape
sleep 0.151
tm send-keys -t keypad n
sleep 0.5
if cekej_na_podminku 3 jmeno_je keypad "Wan  " 17; then ok "Esc and n 151 ms later: the quit declined, no letter added"; else chyba "Esc n: name row '$(radek keypad 13)', cursor '$(kurzor keypad)'"; fi
over "Esc and n: the prompt is gone again" "$(radek keypad 24 | tr -d ' ')" ""
# Esc and then a byte that begins a sequence, with no sequence coming of it: Esc, then the key.
for uvod in O '['; do
    tm send-keys -t keypad Escape
    sleep 0.05
    tm send-keys -t keypad -l "$uvod"
    if cekej_na keypad "Chces ukoncit program" 3; then ok "Esc and $uvod 50 ms later: the quit prompt"; else chyba "Esc $uvod: no quit prompt, message row '$(radek keypad 24)'"; fi
    tm send-keys -t keypad n
    if cekej_na_podminku 3 jmeno_je keypad "Wan  " 17; then ok "Esc and $uvod: declined, no letter added"; else chyba "Esc $uvod n: name row '$(radek keypad 13)', cursor '$(kurzor keypad)'"; fi
done
tm send-keys -t keypad Escape
sleep 0.151
tm send-keys -t keypad y
if cekej_na keypad "Press any key to continue..." 5; then ok "Esc and y 151 ms later: the quit"; else chyba "Esc y: no quit"; obrazovka keypad; fi
tm send-keys -t keypad Space
sleep 0.3
tm send-keys -t keypad Space
cekej_na keypad "Testers of this game" 5 || true
tm send-keys -t keypad Space
obnoveno keypad "EXIT=0"
over "keypad: application mode left as it was" "$(tm display -p -t keypad '#{keypad_flag}')" 1

# --- Direct colour where the terminal says it takes it: the DOS colours as exact RGB. ---
tm new-session -d -x 80 -y 25 -s prime -c "$PRACE" "env COLORTERM=truecolor sh '$PRACE/spust.sh' prime"
if cekej_na prime "Konec ......" 5; then
    r2=$(tm capture-pane -p -e -t prime | sed -n 2p)
    case $r2 in
        *'38;2;0;0;170'*'48;2;0;170;0'* | *'48;2;0;170;0'*'38;2;0;0;170'*) ok "COLORTERM=truecolor: the title blue on green as RGB" ;;
        *) chyba "COLORTERM=truecolor: title row $(printf %q "$r2")" ;;
    esac
    case $r2 in
        *'[34'* | *'[42'* | *';34m'* | *';42m'*) chyba "COLORTERM=truecolor: numbered colours left in the title row" ;;
        *) ok "COLORTERM=truecolor: no numbered colours" ;;
    esac
else
    chyba "COLORTERM=truecolor: no main menu"
fi
tm send-keys -t prime C-c
obnoveno prime "EXIT=130"

# --- Erasing and repeating: xterm-256color's el, ech and rep with background-colour erase
# (which tmux does as well) give the picture that tmux-256color's plain blanks give. ---
# One seed for both, so that the two draw the same markets whatever second each starts in.
tm new-session -d -x 80 -y 25 -s bez_bce -c "$PRACE" "env VORAK_VOLBY='--seed 7' sh '$PRACE/spust.sh' bez_bce"
tm new-session -d -x 80 -y 25 -s bce -c "$PRACE" "env VORAK_VOLBY='--seed 7' TERM=xterm-256color sh '$PRACE/spust.sh' bce"
# Rows 1..24 cell by cell: the character, its background, and the text colour where it shows
# (a blank has none to show).
obraz24() {
    tm capture-pane -p -e -t "$1" | sed -n 1,24p | perl -CS -ne '
        BEGIN { $f = 39; $b = 49 }
        chomp;
        while (length) {
            if (s/^\e\[([0-9;]*)m//) {
                for my $p (split /;/, ($1 eq "" ? "0" : $1)) {
                    if ($p == 0) { $f = 39; $b = 49 }
                    elsif (($p >= 30 && $p <= 39) || ($p >= 90 && $p <= 97)) { $f = $p }
                    elsif (($p >= 40 && $p <= 49) || ($p >= 100 && $p <= 107)) { $b = $p }
                }
            } elsif (s/^\e\[[0-9;?]*[A-Za-z]// || s/^[\016\017]//) {
            } else {
                s/^(.)//; print $1, " ", $b, ($1 eq " " ? "" : " $f"), "|";
            }
        }
        print "\n"'
}
stejne() { [ "$(obraz24 bez_bce)" = "$(obraz24 bce)" ]; }
for krok in "main menu|Konec ......|" "difficulty|OBTIZNOST HRY|Z" "name field|PROSIM ZADEJTE|M" \
    "town screen|CO MUZES PODNIKNOUT|Wang Enter" "market|Konzervy|N" "market redrawn|Konzervy|C-l" \
    "bank|V BANCE|Z B"; do
    IFS='|' read -r popis text klavesy <<<"$krok"
    for s in bez_bce bce; do
        # shellcheck disable=SC2086 # the keys are words
        [ -z "$klavesy" ] || tm send-keys -t $s $klavesy
        cekej_na $s "$text" 5 || chyba "$s: no $popis"
    done
    if cekej_na_podminku 3 stejne; then ok "erasing and repeating: the $popis as with blanks"; else chyba "erasing and repeating: the $popis differs"; diff <(obraz24 bez_bce) <(obraz24 bce) | cat -v | head -20; fi
done
for s in bez_bce bce; do
    tm send-keys -t $s C-c
    obnoveno $s "EXIT=130"
done

# --- A terminal that cannot address its cursor: a message and exit code 1. ---
tm new-session -d -x 80 -y 25 -s dumb -c "$PRACE" "env TERM=dumb sh '$PRACE/spust.sh' dumb"
if cekej_na_podminku 5 skoncil dumb; then
    over "TERM=dumb: exit code" "$(cat "$PRACE/dumb.exit")" "EXIT=1"
else
    chyba "TERM=dumb: the program did not end"
fi
if obrazovka dumb | grep -qF "TERM=dumb neumí přesunout kurzor"; then ok "TERM=dumb: the message says why"; else chyba "TERM=dumb: no message"; obrazovka dumb; fi

konec_sady
