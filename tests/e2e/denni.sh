#!/usr/bin/env bash
# End-to-end test of the daily voyage in the real program in tmux at 80x25: vorak --denni
# with a date starts the day's game at once (the name kept from an earlier daily), a daily
# saved before its last voyage loads, its 24th voyage ends it with the result and the day's
# board, the main menu follows, and after quitting the terminal shows the text to share.
# Usage: denni.sh path/to/vorak. Exits 77 (skipped) when tmux is missing.
# shellcheck disable=SC2317 # the predicates below are called through cekej_na_podminku
set -u

# shellcheck source=spolecne.sh
. "$(dirname "$0")/spolecne.sh" # takes this script's arguments
# shellcheck source=hra_pomocne.sh
. "$(dirname "$0")/hra_pomocne.sh"

S=denni
cat >"$PRACE/denni.sh" <<EOS
#!/bin/sh
"$VORAK" --denni 2026-12-31
echo "EXIT=\$?" > "$PRACE/\$1.exit"
exec sleep 600
EOS
printf 'Wang Li\n' >"$PRACE/denni-jmeno.dat"
# The day's game saved in December 1739 (23 voyages made) with the cash for its last one.
printf 'Wang Li\nHonkong 24 1739 2 100 100000 0 0 0 0 0 0 50 0 0 0 0 1 \n12 240 700 1800 4 120 345 1100 2900 19000 ' |
    iconv -f UTF-8 -t CP852 >"$PRACE/save1.dat"
printf '2026-12-31\n' >"$PRACE/save1.denni"
tm new-session -d -x 80 -y 25 -s "$S" -c "$PRACE" "sh '$PRACE/denni.sh' '$S'"

krok "CO MUZES PODNIKNOUT:"
if obrazovka "$S" | grep -qF "Obtížnost: Stredni" && obrazovka "$S" | grep -qF "Leden 1738" &&
    obrazovka "$S" | grep -qF "Jméno:Wang Li" && obrazovka "$S" | grep -qE 'Hotovost: +5000\$'; then
    ok "the daily starts at once: the panel with its labels, medium difficulty, January 1738, the kept name"
else
    chyba "the daily's first town screen"
    obrazovka "$S"
fi
klavesy z
krok "HLAVNI MENU:"
klavesy n
krok "odkud chceš nahrát hru"
napis_enter 1
krok "Hra byla úspešně nahrána"
klavesy Space
krok "Prosinec 1739"
klavesy o
krok "KAM MUZES ODJET:"
klavesy 1
krok "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:"
klavesy Space
# An event at sea may come between the statement and the end.
for _ in 1 2 3; do
    cekej_na "$S" "DNEŠNÍ PLAVBA SKONČILA!" 3 && break
    klavesy Space
done
krok "DNEŠNÍ PLAVBA SKONČILA!"
if obrazovka "$S" | grep -qF "Počet plaveb: 24"; then ok "the result: 24 voyages"; else chyba "the result's voyages"; obrazovka "$S"; fi
MAJETEK=$(obrazovka "$S" | grep -oE 'Tvůj majetek: -?[0-9]+' | grep -oE -- '-?[0-9]+$')
klavesy Space
krok "Gratuluji zapsal jsi se do tabulky nejlepších"
klavesy Space
krok "PLAVBA DNE 2026-12-31->5 NEJLEPSICH"
if obrazovka "$S" | grep -qE "1\) Wang Li +Stredni +$MAJETEK"; then ok "the day's board: Wang Li, $MAJETEK\$"; else chyba "the day's board"; obrazovka "$S"; fi
klavesy Space
krok "HLAVNI MENU:"
klavesy v
krok "Jěště jsi nezačal"
ok "an ended daily cannot be continued"
klavesy Space
krok "HLAVNI MENU:"
konec_bez_zapisu
obnoveno "$S" "EXIT=0"
if cekej_na "$S" "Vorak, dnešní plavba 2026-12-31" 5 &&
    obrazovka "$S" | grep -qF "Majetek $MAJETEK\$ po 24 plavbách, obtížnost Stredni" &&
    obrazovka "$S" | grep -qE "^Otisk hry [0-9a-f]{16}$"; then
    ok "the text to share is printed after the game"
else
    chyba "the text to share"
    obrazovka "$S"
fi
if [ -e "$PRACE/tabulka.dat" ]; then chyba "the classic hall of fame got an entry"; else ok "the classic hall of fame is untouched"; fi
konec_sady
