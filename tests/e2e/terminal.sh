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

tm resize-window -t hra -x 60 -y 20
if cekej_na hra "Okno terminálu je příliš malé." 5; then ok "too small a window shows the notice"; else chyba "no notice in a 60x20 window"; fi
tm resize-window -t hra -x 100 -y 30
if cekej_na hra "TEXTOVÁ HRA VORAK" 5 && zvyrazneni_se_posune hra $((pred + 1)); then
    ok "a large enough window shows the game again, at the top left"
else
    chyba "the game did not come back after the resize"
    obrazovka hra
fi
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
# Started by an interactive shell with job control, as a user starts it; fg then reports
# its exit code.
tm new-session -d -x 80 -y 25 -s stop -c "$PRACE" "bash --norc --noprofile -i"
tm send-keys -t stop "'$VORAK'" Enter
cekej_na stop "[ESC] Konec" || chyba "stop: no main menu"
cekej_na stop "Konec ......" 5 || true
tm send-keys -t stop C-z
if cekej_na stop "Stopped" 5; then ok "Ctrl-Z stops the program"; else chyba "Ctrl-Z did not stop the program"; fi
over "stopped: alternate screen left" "$(alternativni stop)" 0
tm send-keys -t stop "fg; echo EXIT=\$? > '$PRACE/stop.exit'; exec sleep 600" Enter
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
tm send-keys -t stop C-c
obnoveno stop "EXIT=130"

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

konec_sady
