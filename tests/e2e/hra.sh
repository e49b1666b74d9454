#!/usr/bin/env bash
# End-to-end test of a whole game played in the real program in tmux at 80x25, in a fresh
# directory: a new game, a purchase and a sale, a voyage, the bank, the loan shark, a save,
# a restart with a load, and the hall of fame on the way out.
# Usage: hra.sh path/to/vorak. Exits 77 (skipped) when tmux is missing.
# shellcheck disable=SC2317 # the predicates below are called through cekej_na_podminku
set -u

# shellcheck source=spolecne.sh
. "$(dirname "$0")/spolecne.sh" # takes this script's arguments

JMENO="Wang Čeng" # a Czech letter goes through the terminal's key decoder
NAZEV_POZICE="První plavba"
POZICE=3

S=hra1 # the session the helpers below look at
MENU_MESTA="CO MUZES PODNIKNOUT:"

# Waits for a text of the next screen; without it the game cannot go on, so the suite stops.
krok() { # text [timeout]
    if cekej_na "$S" "$1" "${2:-10}"; then
        ustalena "$S"
        return 0
    fi
    chyba "$S: '$1' did not appear"
    obrazovka "$S"
    exit 1
}
# Waits (at most 5 s) for a condition on the screen, then for the frame to settle.
cekej_az() {
    cekej_na_podminku 5 "$@"
    ustalena "$S"
}
klavesy() { tm send-keys -t "$S" "$@"; }
napis() { tm send-keys -t "$S" -l "$1"; } # literal text
napis_enter() { napis "$1" && klavesy Enter; }

oriznout() { # drops the trailing blanks
    local x=$1
    echo "${x%"${x##*[! ]}"}"
}
orez() { # drops the leading and trailing blanks
    local x=$1
    x=${x#"${x%%[! ]*}"}
    echo "${x%"${x##*[! ]}"}"
}
# Row $1 (1..16) of the main window, screen columns 3..47, without its trailing blanks.
okno() {
    local l
    l=$(radek "$S" $((6 + $1)))
    oriznout "${l:2:45}"
}
radek24() { oriznout "$(radek "$S" 24)"; }
# The 1-based column of the first $2 on screen row $1.
sloupec() {
    local l pred
    l=$(radek "$S" "$1")
    pred=${l%%"$2"*}
    [ "$pred" = "$l" ] && { echo 0; return; }
    echo $((${#pred} + 1))
}
# Crate words: "bedna" in the trade messages, "bednu" in the info lines of the market.
slovo() { if [ "$1" -eq 1 ]; then echo bedna; elif [ "$1" -ge 2 ] && [ "$1" -le 4 ]; then echo bedny; else echo beden; fi; }
slovo_info() { if [ "$1" -eq 1 ]; then echo bednu; else slovo "$1"; fi; }
# The amount a statement row ends in, when the row is the given text then "<digits>$";
# nothing otherwise.
castka() { # row, text before the amount
    local zbytek=${1#"$2"}
    [ "$zbytek" != "$1" ] && [[ $zbytek =~ ^[0-9]+\$$ ]] && echo "${zbytek%\$}"
}
je_castka() { # popis, amount read by castka, the row
    if [ -n "$2" ]; then ok "$1: $2\$"; else chyba "$1: row '$3'"; fi
}
min() { if [ "$1" -lt "$2" ]; then echo "$1"; else echo "$2"; fi; }

# Reads the status panel (screen columns 51..78, rows 7..22) into HOT, KONTO, DLUH, MESTO,
# PLAVEB, DATUM, ZBOZI[0..9] (holdings by good), JMENO_P, OBT and POP.
cti_panel() {
    local -a r P
    local i l
    mapfile -t r < <(obrazovka "$S")
    for i in $(seq 1 16); do
        l=${r[$((5 + i))]}
        P[i]=${l:50:28}
    done
    l=${P[2]#Hotovost:} && HOT=${l//[ \$]/}
    l=${P[3]#Konto v bance:} && KONTO=${l//[ \$]/}
    l=${P[4]#Dluh lichvářovi:} && DLUH=${l//[ \$]/}
    MESTO=$(orez "${P[5]#Město:}")
    PLAVEB=$(orez "${P[6]#Počet plaveb:}")
    DATUM=$(orez "${P[7]#Datum:}")
    ZBOZI=()
    for i in 0 1 2 3 4; do
        ZBOZI[i]=$(orez "${P[$((9 + i))]:10:4}")
        ZBOZI[i + 5]=$(orez "${P[$((9 + i))]:24:4}")
    done
    JMENO_P=$(oriznout "${P[15]#Jméno:}")
    OBT=$(orez "${P[16]:11:8}")
    POP=$(orez "${P[16]#*Pop:}")
}
panel_hotovost_je() { cti_panel && [ "$HOT" = "$1" ]; }
panel_konto_je() { cti_panel && [ "$KONTO" = "$1" ]; }
panel_dluh_je() { cti_panel && [ "$DLUH" = "$1" ]; }

# Reads the market list (main window rows 4..8, two columns) into CENY[0..9] and the town's
# stock of the highlighted item 0 into SKLAD0.
cti_trh() {
    local r l
    local -a c
    CENY=()
    for r in 0 1 2 3 4; do
        l=$(okno $((4 + r)))
        mapfile -t c < <(grep -oE '[0-9]+\$' <<<"$l" | tr -d '$')
        CENY[r]=${c[0]:-?}
        CENY[r + 5]=${c[1]:-?}
    done
    l=$(okno 11)
    SKLAD0=${l##*Beden ve městě: }
    SKLAD0=${SKLAD0%% *}
}

# Compares a file byte for byte with a text given in UTF-8 and stored in code page 852.
soubor_je() { # popis, file, expected text
    local ocek="$PRACE/ocekavany"
    printf '%s' "$3" | iconv -f UTF-8 -t CP852 >"$ocek"
    if cmp -s "$ocek" "$2"; then
        ok "$1"
    else
        chyba "$1: the file differs"
        echo "  got:      $(iconv -f CP852 -t UTF-8 <"$2" 2>/dev/null | od -An -c | tr -s ' \n' ' ')"
        echo "  expected: $(printf '%s' "$3" | od -An -c | tr -s ' \n' ' ')"
    fi
}

# ---------------------------------------------------------------------------------------
# 1. A new game.
spust "$S"
krok "HLAVNI MENU:"
over "a fresh directory holds no game files" "$(cd "$PRACE" && ls ./*.dat 2>/dev/null)" ""
klavesy Z
krok "OBTIZNOST HRY:"
klavesy S
krok "PROSIM ZADEJTE VASE JMENO:"
napis_enter "$JMENO"
krok "$MENU_MESTA"
cti_panel
over "new game: town" "$MESTO" "Honkong"
over "new game: cash" "$HOT" 5000
over "new game: bank and debt" "$KONTO $DLUH" "0 0"
over "new game: voyages and date" "$PLAVEB / $DATUM" "0 / Leden 1738"
over "new game: holdings" "${ZBOZI[*]}" "0 0 0 0 50 0 0 0 0 1"
over "new game: name" "$JMENO_P" "$JMENO"
over "new game: difficulty and popularity" "$OBT / $POP" "Stredni / 100"
l=$(radek "$S" 8)
over "panel row 'Hotovost:'" "${l:50:28}" "Hotovost:              5000\$"
over "town menu row 1" "$(okno 6)" "        Nákup zboží ..............."
x=$(sloupec 12 "Nákup")
over "town menu: highlight bar, hotkey red on cyan" "$(barva "$S" 12 "$x")" "31 46"
over "town menu: highlight bar, text black on cyan" "$(barva "$S" 12 $((x + 1)))" "30 46"
over "town menu: plain row, hotkey red on green" "$(barva "$S" 13 "$x")" "31 42"
over "town menu: plain row, text black on green" "$(barva "$S" 13 $((x + 1)))" "30 42"
over "town menu: title red on green" "$(barva "$S" 11 "$(sloupec 11 CO)")" "31 42"
over "status panel values in the console's own colours" "$(barva "$S" 8 78)" "39 49"

# ---------------------------------------------------------------------------------------
# 2. A purchase and a sale of Konzervy; the price and the stock are read from the screen.
klavesy N
krok "N A K U P"
cti_trh
over "market title" "$(orez "$(okno 1)")" "Trh města Honkong"
P0=${CENY[0]}
if [[ $P0 =~ ^[0-9]+$ ]] && [ "$P0" -ge 7 ] && [ "$P0" -le 68 ]; then ok "Konzervy cost $P0\$"; else chyba "Konzervy price '$P0'"; fi
if [[ $SKLAD0 =~ ^[0-9]+$ ]]; then ok "town stock of Konzervy: $SKLAD0"; else chyba "no stock of Konzervy: '$SKLAD0'"; SKLAD0=1; fi
x=$(sloupec 10 "0) Konzervy")
over "market: highlighted row, hotkey red on cyan" "$(barva "$S" 10 "$x")" "31 46"
over "market: highlighted row, text black on cyan" "$(barva "$S" 10 $((x + 3)))" "30 46"
over "market: highlight bar up to the \$ of the price" "$(barva "$S" 10 $((x + 17)))" "30 46"
x=$(sloupec 10 "5) Zbraně")
over "market: plain row, hotkey red on green" "$(barva "$S" 10 "$x")" "31 42"
over "market: plain row, text black on green" "$(barva "$S" 10 $((x + 3)))" "30 42"
over "market: info line" "$(okno 12)" "Za    5000\$ si koupíš maximálně $(printf '%4d' $((5000 / P0))) beden."

N=$(min 3 "$SKLAD0")
klavesy 0
krok "Kolik chceš koupit beden? [    ]"
napis_enter 9999
krok "Ve městě je jen"
over "more than the town holds: message" "$(radek24)" "Ve městě je jen $SKLAD0 $(slovo "$SKLAD0"), nemůžeš koupit víc!"
over "messages are white on green" "$(barva "$S" 24 1)" "97 42"
napis_enter "$N"
krok "Chystáš se koupit"
over "purchase: confirmation" "$(okno 15)" "Chystáš se koupit $N $(slovo "$N") za $((N * P0))\$"
over "purchase: question and Ano/Ne" "$(okno 16)" "Chceš uskutečnit transakci?            Ano Ne"
over "the refusal message is gone with the next key" "$(radek24)" ""
over "Ano highlighted: hotkey red on cyan" "$(barva "$S" 22 42)" "31 46"
over "Ano highlighted: text black on cyan" "$(barva "$S" 22 43)" "30 46"
over "Ne plain: hotkey red on green" "$(barva "$S" 22 46)" "31 42"
klavesy A
HOT=$((5000 - N * P0))
cekej_az panel_hotovost_je "$HOT"
cti_panel
over "after the purchase: cash" "$HOT" $((5000 - N * P0))
over "after the purchase: Konzervy and empty crates" "${ZBOZI[0]} ${ZBOZI[4]}" "$N $((50 - N))"
over "after the purchase: the market afresh, no prompt" "$(okno 14)" ""
over "after the purchase: stock one lower" "$(okno 11 | grep -oE 'městě: [0-9]+')" "městě: $((SKLAD0 - N))"
klavesy Z
krok "$MENU_MESTA"

klavesy P
krok "P R O D E J"
over "sell screen: holding line" "$(okno 12)" "Máš $N $(slovo_info "$N"), prodejem získáš $(printf '%8d' $((N * P0)))\$."
over "sell screen: after-tax line" "$(okno 13)" "Po zdanění zisku dostaneš $(printf '%8d' $((N * P0 - (N * P0 + 3) / 4)))\$."
klavesy 0
krok "Kolik chceš prodat beden? [    ]"
napis_enter 1
krok "po zdanění"
DAN=$(((P0 + 3) / 4))
over "sale: confirmation" "$(okno 15)" "1 bedna za $P0\$, po zdanění $((P0 - DAN))\$"
klavesy A
HOT1=$((5000 - N * P0 + P0 - DAN))
cekej_az panel_hotovost_je "$HOT1"
cti_panel
over "after the sale: cash (price less the 25% tax)" "$HOT" "$HOT1"
over "after the sale: Konzervy and empty crates" "${ZBOZI[0]} ${ZBOZI[4]}" "$((N - 1)) $((51 - N))"
over "after the sale: popularity" "$POP" 99
klavesy Z
krok "$MENU_MESTA"

# ---------------------------------------------------------------------------------------
# 3. A voyage: five offers, the statement of the month, maybe an event, the new town.
cti_panel
PRED_HOT=$HOT PRED_ZBOZI="${ZBOZI[*]}"
klavesy O
krok "KAM MUZES ODJET:"
NABIDKY=()
for r in 1 2 3 4 5; do
    l=$(orez "$(okno $((5 + r)))")
    NABIDKY[r]=${l#"$r) "}
    [ "$l" = "$r) ${NABIDKY[r]}" ] || chyba "offer $r: '$l'"
done
over "departure: stay row" "$(okno 11)" "              Zatím nechci nikam jet ..."
over "departure: five different towns" "$(printf '%s\n' "${NABIDKY[@]}" | sort -u | wc -l)" 5
over "departure: Honkong is not offered" "$(printf '%s\n' "${NABIDKY[@]}" | grep -cx Honkong)" 0
CIL=2
klavesy $CIL
krok "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:"
BEDNY=0
for k in 0 1 2 3 4 5 6 7 8; do BEDNY=$((BEDNY + ZBOZI[k])); done
# The amounts are the program's: read from the statement, then checked to add up and to be
# what the cash pays.
LOD=$(castka "$(okno 5)" "Vydej za ${ZBOZI[9]} lod: ")
ZA_BEDNY=$(castka "$(okno 6)" "Vydej za $BEDNY beden: ")
DAN_M=$(castka "$(okno 7)" "Mestska dan z aktiv: ")
CELKEM=$(castka "$(okno 8)" "Celkove naklady(prijem-vydej): ")
over "statement: title" "$(orez "$(okno 3)")" "TVÉ PŘÍJMY A VÝDAJE ZA TENTO MÉSÍC:"
je_castka "statement: ships" "$LOD" "$(okno 5)"
je_castka "statement: crates" "$ZA_BEDNY" "$(okno 6)"
je_castka "statement: town tax" "$DAN_M" "$(okno 7)"
je_castka "statement: total" "$CELKEM" "$(okno 8)"
if [ "${DAN_M:-0}" -gt 0 ]; then ok "statement: a town tax is charged"; else chyba "statement: no town tax"; fi
over "statement: the total adds up the costs" "${CELKEM:-?}" "$((${LOD:-0} + ${ZA_BEDNY:-0} + ${DAN_M:-0}))"
over "statement: row 9 empty" "$(okno 9)" ""
over "statement: debt interest" "$(okno 10)" "Urok 5 procent lichvarovi z dluhu: 0\$"
over "statement: bank interest" "$(okno 11)" "Urok 1 procento z bankovniho konta: 0\$"
over "statement: message" "$(radek24)" "Jakmile si prectes info, zmackni klavesu SPACE!"
klavesy Space
udalost_nebo_mesto() { obrazovka "$S" | grep -qE "NAHODA:|$MENU_MESTA"; }
cekej_na_podminku 10 udalost_nebo_mesto || krok "$MENU_MESTA"
ustalena "$S"
# The panel is redrawn once the statement is read; an event at sea changes it only on the way
# to the town screen. So here the cash is what the statement left.
cti_panel
over "statement: the cash falls by exactly the total" "$HOT" "$((PRED_HOT - ${CELKEM:-0}))"
UDALOST=0
if obrazovka "$S" | grep -qF "NAHODA:"; then
    UDALOST=1
    echo "# an event at sea: $(okno 5)"
    over "event: message" "$(radek24)" "Pro pokračování stiskni klávesu SPACE!"
    klavesy Space # left queued for the town menu, which ignores it
    krok "$MENU_MESTA"
fi
cti_panel
over "after the voyage: the chosen town" "$MESTO" "${NABIDKY[CIL]}"
if [ -n "$MESTO" ] && [ "$MESTO" != Honkong ]; then ok "after the voyage: no longer in Honkong"; else chyba "after the voyage: town '$MESTO'"; fi
over "after the voyage: voyages and date" "$PLAVEB / $DATUM" "1 / Únor 1738"
if [ "$UDALOST" = 0 ]; then
    over "after a quiet voyage: cash less the statement's total" "$HOT" $((PRED_HOT - ${CELKEM:-0}))
    over "after a quiet voyage: holdings unchanged" "${ZBOZI[*]}" "$PRED_ZBOZI"
fi
over "after the voyage: debt" "$DLUH" 0
klavesy N
krok "Trh města $MESTO"
cti_trh
CENY_MESTA="${CENY[*]}"
if [[ $CENY_MESTA =~ ^([0-9]+\ ){9}[0-9]+$ ]]; then ok "the new market: $CENY_MESTA"; else chyba "the new market: '$CENY_MESTA'"; fi
klavesy Z
krok "$MENU_MESTA"

# ---------------------------------------------------------------------------------------
# 4. A deposit of half the cash.
cti_panel
C=$HOT K0=$KONTO
VKLAD=$((C / 2))
klavesy B
krok "CO MUZES PODNIKNOUT V BANCE:"
klavesy U
krok "Kolik si chceš uložit peněz? ["
napis_enter "$VKLAD"
krok "Chystáš si uložit"
over "deposit: confirmation" "$(okno 15)" "Chystáš si uložit $VKLAD\$ 'na 1%' úrok."
klavesy A
cekej_az panel_konto_je $((K0 + VKLAD))
cti_panel
over "after the deposit: 'Konto v bance:'" "$KONTO" $((K0 + VKLAD))
over "after the deposit: cash" "$HOT" $((C - VKLAD))
over "after the deposit: the bank menu again" "$(okno 14)" ""
klavesy Z
krok "$MENU_MESTA"

# ---------------------------------------------------------------------------------------
# 5. A loan and its repayment, after a refused amount above five times the cash.
C=$HOT
LIMIT=$((5 * C))
PUJCKA=$(min 2000 "$LIMIT")
klavesy L
krok "CO MUŽEŠ PODNIKNOUT U LICHVÁŘE:"
klavesy 1
krok "Kolik si chceš půjčit peněz na rok? ["
napis_enter $((LIMIT + 1))
krok "Nemůžeš si půjčit"
over "loan above the limit: message" "$(radek24)" "Nemůžeš si půjčit víc než petinásobek Tvé hotovosti tzn. maximálně: $LIMIT\$"
napis_enter "$PUJCKA"
krok "Chystáš si půjčit"
over "loan: confirmation" "$(okno 15)" "Chystáš si půjčit $PUJCKA\$ 'na 60%' úrok."
klavesy A
cekej_az panel_dluh_je "$PUJCKA"
cti_panel
over "after the loan: 'Dluh lichvářovi:'" "$DLUH" "$PUJCKA"
over "after the loan: cash" "$HOT" $((C + PUJCKA))
# Pirates who took every dollar leave a limit of 0: then only 0 can be borrowed.
if [ "$PUJCKA" -eq 0 ] || [ "$DLUH" -gt 0 ] 2>/dev/null; then ok "the debt went up"; else chyba "the debt did not go up: '$DLUH'"; fi
klavesy 2
krok "Kolik chceš vrátit peněz? ["
napis_enter "$PUJCKA"
krok "Chystáš se vrátit"
over "repayment: confirmation" "$(okno 15)" "Chystáš se vrátit $PUJCKA\$."
klavesy A
cekej_az panel_dluh_je 0
cti_panel
over "after the repayment: 'Dluh lichvářovi:'" "$DLUH" 0
over "after the repayment: cash" "$HOT" "$C"
klavesy Z
krok "$MENU_MESTA"

# ---------------------------------------------------------------------------------------
# 6. A save into slot 3.
cti_panel
ULOZENO=("$HOT" "$KONTO" "$DLUH" "$MESTO" "$PLAVEB" "$DATUM" "${ZBOZI[*]}" "$JMENO_P" "$OBT" "$POP")
klavesy Z
krok "HLAVNI MENU:"
over "back in the main menu, the panel keeps its values" "$(cti_panel && echo "$HOT $MESTO")" "${ULOZENO[0]} ${ULOZENO[3]}"
klavesy U
krok "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:"
# A fresh directory has no slot list yet: an empty one, nothing said about it.
if obrazovka "$S" | grep -qF "nešel otevřít"; then chyba "fresh directory: a file message on the save screen"; obrazovka "$S"; else ok "fresh directory: the save screen says nothing about the missing lists"; fi
over "save: slot 3 empty" "$(okno 7)" "3)"
napis_enter $POZICE
krok "Napiš, jak se bude jmenovat uložená hra:"
napis_enter "$NAZEV_POZICE"
krok "Hra byla uložena."
over "save: message" "$(radek24)" "Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"
NL=$'\n'
soubor_je "saves.dat: the name in slot 3, two line ends per slot" "$PRACE/saves.dat" \
    "$NL$NL$NL$NL$NAZEV_POZICE$NL$NL$NL$NL$NL$NL"
CAS=$(perl -0777 -ne 'print $1 if /\A\n\n\n\n([ 12][0-9]:[0-5][0-9]:[0-5][0-9])\n\n\n\n\n\n\z/' "$PRACE/time.dat" 2>/dev/null)
if [ -n "$CAS" ]; then ok "time.dat: the time '$CAS' in slot 3"; else chyba "time.dat: '$(od -An -c "$PRACE/time.dat" 2>&1 | tr -s ' \n' ' ')'"; fi
SAVE="$PRACE/save$POZICE.dat"
over "save$POZICE.dat: three lines, the last without a line end" "$(wc -l <"$SAVE" 2>&1) $(tail -c1 "$SAVE" | od -An -c | tr -d ' ')" "2 "
over "save$POZICE.dat: lines 2 and 3 end in a space" "$(LC_ALL=C sed -n '2,3s/.*\(.\)$/[\1]/p' "$SAVE" | tr -d '\n')" "[ ][ ]"
read -r -a z <<<"${ULOZENO[6]}"
soubor_je "save$POZICE.dat: name, town, counters, money, holdings, prices" "$SAVE" \
    "$JMENO$NL${ULOZENO[3]} 2 1738 2 ${ULOZENO[9]} ${ULOZENO[0]} ${ULOZENO[1]} ${ULOZENO[2]} ${z[*]} $NL$CENY_MESTA "
klavesy Space
krok "HLAVNI MENU:"

# ---------------------------------------------------------------------------------------
# 7. Quitting through Esc in a field, a restart in the same directory and the load.
klavesy N
krok "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:"
klavesy Escape
krok "Chces ukoncit program (y/n)?"
klavesy y
krok "Press any key to continue..."
klavesy Space
bez_vyzvy() { ! radek "$S" 24 | grep -qF "Press any key"; }
cekej_na_podminku 5 bez_vyzvy || chyba "the 'Press any key' prompt stayed"
klavesy Space
krok "Testers of this game in alphabet order:"
klavesy Space
obnoveno "$S" "EXIT=0"

S=hra2
spust "$S"
krok "HLAVNI MENU:"
klavesy N
krok "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:"
over "load: slot 3 with its name and time" "$(okno 7)" "3)            $NAZEV_POZICE           $CAS"
over "load: slot 1 empty" "$(okno 5)" "1)"
napis_enter $POZICE
krok "Hra byla úspešně nahrána."
over "load: message" "$(radek24)" "Hra byla úspešně nahrána. Pro pokračování stiskni klávesu SPACE!"
klavesy Space
krok "$MENU_MESTA"
cti_panel
over "loaded: cash" "$HOT" "${ULOZENO[0]}"
over "loaded: bank and debt" "$KONTO $DLUH" "${ULOZENO[1]} ${ULOZENO[2]}"
over "loaded: town" "$MESTO" "${ULOZENO[3]}"
over "loaded: voyages and date" "$PLAVEB / $DATUM" "${ULOZENO[4]} / ${ULOZENO[5]}"
over "loaded: holdings" "${ZBOZI[*]}" "${ULOZENO[6]}"
over "loaded: name" "$JMENO_P" "${ULOZENO[7]}"
over "loaded: difficulty and popularity" "$OBT / $POP" "${ULOZENO[8]} / ${ULOZENO[9]}"
klavesy N
krok "Trh města ${ULOZENO[3]}"
cti_trh
over "loaded: the saved prices" "${CENY[*]}" "$CENY_MESTA"
klavesy Z
krok "$MENU_MESTA"
cti_panel
over "loaded: the town stays after the market" "$MESTO" "${ULOZENO[3]}"

# ---------------------------------------------------------------------------------------
# 8. Quitting into the hall of fame.
MAJETEK=$((HOT + KONTO - DLUH))
klavesy Z
krok "HLAVNI MENU:"
klavesy K
krok "Gratuluji zapsal jsi se do tabulky nejlepších"
over "hall of fame: entered" "$(radek24)" "Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"
if obrazovka "$S" | grep -qF "nešel otevřít"; then chyba "the first quit: a file message"; obrazovka "$S"; else ok "the first quit: nothing said about the missing tabulka.dat"; fi
klavesy Space
krok "Pro ukončení programu stiskni klávesu SPACE!"
over "hall of fame: title" "$(orez "$(okno 1)")" "SIN SLAVY->5 NEJLEPSICH OBCHODNIKU VSECH DOB!"
over "hall of fame: header" "$(okno 3)" "Jméno a pořadí         Obtížnost   Majetek"
prvni="1) $JMENO                     "
over "hall of fame: first place" "$(okno 5)" "$(oriznout "${prvni:0:23}$(printf '%-7s     %-10d' Stredni "$MAJETEK")")"
for i in 2 3 4 5; do
    r=$(okno $((4 + i)))
    if [[ $r =~ ^$i\)\ {21}.{7}\ {5}0$ ]]; then ok "hall of fame: place $i empty"; else chyba "hall of fame: place $i '$r'"; fi
done
soubor_je "tabulka.dat: ten lines, the player first with the worth on line 2" "$PRACE/tabulka.dat" \
    "$JMENO$NL$MAJETEK 2 $NL$NL""0 0 $NL$NL""0 0 $NL$NL""0 0 $NL$NL""0 0 $NL"
klavesy Space
krok "Testers of this game in alphabet order:"
klavesy Enter
obnoveno "$S" "EXIT=0"

konec_sady
