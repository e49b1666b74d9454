#!/usr/bin/env bash
# End-to-end test of the English edition, played in the real program in tmux at 80x25: the
# language from LANGUAGE, then from --language; a new game, a purchase and a sale, a voyage
# with its statement, the bank, a save, quitting; the save loaded by the Czech game and a
# save of the Czech game loaded by the English one; the hall of fame on the way out. No
# Czech word on any English screen but the town names.
# The words that go with a number take its form (ships counted as ships).
# Usage: hra_en.sh path/to/vorak. Exits 77 (skipped) when tmux is missing.
# shellcheck disable=SC2317 # the predicates below are called through cekej_na_podminku
set -u

# shellcheck source=spolecne.sh
. "$(dirname "$0")/spolecne.sh" # takes this script's arguments
# shellcheck source=hra_pomocne.sh
. "$(dirname "$0")/hra_pomocne.sh"

JMENO="Wang Li"
NAZEV_POZICE="First voyage"
MENU_MESTA="WHAT YOU CAN DO:"
S=en1

# Starts the program in session $1 with the environment and arguments that follow.
spust_s() { # session, env assignments and arguments...
    local s=$1
    shift
    tm new-session -d -x 80 -y 25 -s "$s" -c "$PRACE" \
        "env $* ; echo \"EXIT=\$?\" > '$PRACE/$s.exit'; exec sleep 600"
}
slovo() { if [ "$1" -eq 1 ]; then echo crate; else echo crates; fi; }

# The status panel's labels in English, for cti_panel.
PANEL=("Cash:" "Bank account:" "Debt:" "Town:" "Voyages:" "Date:" "Name:")

# A Czech letter on the screen outside the town names (mesta.dat, beside the program) is a
# text left untranslated.
CESKE='[ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž]'
MESTA=$(iconv -f CP852 -t UTF-8 "$(dirname "$VORAK")/mesta.dat" | tr -s ' \r\n' '|')
MESTA=${MESTA%|}
bez_mest() { obrazovka "$S" | sed -E "s/($MESTA)//g"; }
bez_cestiny() { # popis
    local nalez
    nalez=$(bez_mest | grep -E "$CESKE")
    if [ -z "$nalez" ]; then ok "$1: no Czech letter on the screen"; else chyba "$1: Czech on the screen: $nalez"; fi
}
# Czech words that come without diacritics, from the texts of the Czech game.
CESKA_SLOVA='HLAVNI|OBTIZNOST|PODNIKNOUT|MUZES|Zatim|Hotovost|Konto|Dluh|Mesto|Datum|Mala|Stredni|Velka|NAHODA|Vydej|Urok|Mestska|Konec|Ano|Jmeno|Chces|stiskni|klavesu'
bez_ceskych_slov() { # popis
    local nalez
    nalez=$(bez_mest | grep -owE "$CESKA_SLOVA" | sort -u | tr '\n' ' ')
    if [ -z "$nalez" ]; then ok "$1: no Czech word"; else chyba "$1: Czech words: $nalez"; fi
}
anglicky() { bez_cestiny "$1"; bez_ceskych_slov "$1"; }

# ---------------------------------------------------------------------------------------
# 0. The command line in English, without a terminal.
vystup() { VEN=$(env "$@" </dev/null 2>"$PRACE/chyba"); KOD=$?; CHYBA=$(cat "$PRACE/chyba"); }
vystup LANGUAGE=en "$VORAK" --help
over "--help in English: usage line and exit code" "$(head -n 1 <<<"$VEN") $KOD" "Usage: vorak [OPTION]... 0"
if grep -qF -- "  --directory DIR " <<<"$VEN"; then ok "--help lists --directory"; else chyba "--help: $VEN"; fi
over "--help: no line wider than 80 columns" "$(LANGUAGE=en "$VORAK" --help | awk 'length($0) > 80' | wc -l)" 0
vystup LC_ALL= LANG=en_US.UTF-8 "$VORAK" --bogus
over "an English locale: the error in English" "$CHYBA $KOD" "vorak: unknown option “--bogus” (vorak --help lists the options) 2"
vystup LC_ALL= LANG=en_US.UTF-8 "$VORAK" --jazyk cs --bogus
over "--jazyk cs over an English locale" "$CHYBA" "vorak: neznámá volba „--bogus“ (vorak --help vypíše volby)"
vystup "$VORAK" --bogus --language=en
over "--language counts wherever it stands" "$CHYBA" "vorak: unknown option “--bogus” (vorak --help lists the options)"
vystup "$VORAK" --language de
over "an unknown language: the error and exit code 2" "$CHYBA $KOD" "vorak: jazyk musí být cs nebo en, ne „de“ (vorak --help vypíše volby) 2"
vystup "$VORAK" --language
over "--language without a value" "$CHYBA $KOD" "vorak: volba potřebuje hodnotu: „--language“ (vorak --help vypíše volby) 2"
vystup LANGUAGE=en "$VORAK" --language=en --version
over "--version in any language" "$VEN $KOD" "vorak $("$VORAK" --version | cut -d' ' -f2) 0"

# ---------------------------------------------------------------------------------------
# 1. English from LANGUAGE (the locale stays C.UTF-8, so the picture stays UTF-8).
spust_s "$S" LANGUAGE=de:en "'$VORAK'"
krok "MAIN MENU:"
over "title frame" "$(orez "$(radek "$S" 2 | tr -d '║')")" "VORAK, A TEXT GAME"
over "main menu row 1" "$(orez "$(okno 6)")" "New game ..................."
over "main menu: the story" "$(orez "$(okno 12)")" "The story .................."
over "the bottom line" "$(radek "$S" 25 | grep -oF '[ESC] Quit')" "[ESC] Quit"
anglicky "main menu"
# Up and Down move the bar; Delete (whose second code is S) and PgUp (I) are no hotkeys.
klavesy Down
cekej_az true
over "Down moves the bar" "$(barva "$S" 13 "$(sloupec 13 Return)")" "31 46"
klavesy DC
klavesy PPage
sleep 0.3
over "Delete and PgUp act as no hotkey" "$(orez "$(okno 5)")" "MAIN MENU:"
klavesy N
krok "DIFFICULTY OF THE GAME:"
anglicky "difficulty menu"
klavesy M
krok "PLEASE ENTER YOUR NAME:"
napis_enter "$JMENO"
krok "$MENU_MESTA"
anglicky "town screen"
cti_panel
over "new game: town, cash, bank, debt" "$MESTO $HOT $KONTO $DLUH" "Honkong 5000 0 0"
over "new game: voyages and date" "$PLAVEB / $DATUM" "0 / January 1738"
over "new game: holdings" "${ZBOZI[*]}" "0 0 0 0 50 0 0 0 0 1"
over "new game: name, difficulty, popularity" "$JMENO_P / $OBT / $POP" "$JMENO / Medium / 100"

# ---------------------------------------------------------------------------------------
# 2. A purchase and a sale of tins.
klavesy B
krok "B U Y I N G"
anglicky "market"
over "market title" "$(orez "$(okno 1)")" "The market of Honkong"
l=$(okno 4)
P0=$(grep -oE '[0-9]+\$' <<<"$l" | head -n 1 | tr -d '$')
l=$(okno 11)
SKLAD0=${l##*Crates in town: }
SKLAD0=${SKLAD0%% *}
over "market: info line" "$(okno 12)" "For    5000\$ you can buy at most $(printf '%4d' $((5000 / P0))) $(slovo $((5000 / P0)))."
klavesy 0
krok "How many crates will you buy? [    ]"
napis_enter 9999
krok "The town has only"
over "more than the town holds" "$(radek24)" "The town has only $SKLAD0 $(slovo "$SKLAD0"), you cannot buy more!"
napis_enter 2
krok "You will buy"
over "purchase: confirmation" "$(okno 15)" "You will buy 2 crates for $((2 * P0))\$"
over "purchase: question and Yes/No" "$(okno 16)" "Do you agree to this?                  Yes No"
anglicky "purchase"
klavesy Y
cekej_az panel_hotovost_je $((5000 - 2 * P0))
cti_panel
over "after the purchase: cash and tins" "$HOT ${ZBOZI[0]}" "$((5000 - 2 * P0)) 2"
klavesy N
krok "$MENU_MESTA"
klavesy S
krok "S E L L I N G"
anglicky "sell screen"
klavesy 0
krok "How many crates will you sell? [    ]"
napis_enter 1
krok "after tax"
DAN=$(((P0 + 3) / 4))
over "sale: confirmation" "$(okno 15)" "1 crate for $P0\$, after tax $((P0 - DAN))\$"
klavesy Y
HOT=$((5000 - 2 * P0 + P0 - DAN))
cekej_az panel_hotovost_je "$HOT"
klavesy N
krok "$MENU_MESTA"
# Ships are counted as ships, in the form their number takes.
klavesy B
krok "B U Y I N G"
klavesy 9
krok "How many ships will you buy? [    ]"
over "ships: info line" "$(okno 12)" "For $(printf '%7d' "$HOT")\$ you can buy at most    0 ships."
over "ships: demand line" "$(okno 11 | grep -oE 'Ships in town: [0-9]+' | cut -d: -f1)" "Ships in town"
napis_enter 0
krok "You will buy 0"
over "ships: confirmation" "$(okno 15)" "You will buy 0 ships for 0\$"
klavesy N
krok "B U Y I N G"
klavesy N
krok "$MENU_MESTA"

# ---------------------------------------------------------------------------------------
# 3. A voyage with its statement.
cti_panel
PRED_HOT=$HOT
klavesy T
krok "WHERE YOU CAN SAIL:"
anglicky "departure"
over "departure: stay row" "$(okno 11)" "              Stay here for now ..."
klavesy 3
krok "YOUR INCOME AND COSTS THIS MONTH:"
anglicky "statement"
CELKEM=$(castka "$(okno 8)" "Costs of the voyage in all: ")
if [ -n "$CELKEM" ]; then ok "statement: total $CELKEM\$"; else chyba "statement: total row '$(okno 8)'"; fi
over "statement: one ship" "$(okno 5 | cut -d: -f1)" "Upkeep of 1 ship"
over "statement: debt interest" "$(okno 10)" "Moneylender's interest, 5 per cent: 0\$"
over "statement: message" "$(radek24)" "Once you have read this, press SPACE!"
klavesy Space
udalost_nebo_mesto() { obrazovka "$S" | grep -qE "AT SEA:|$MENU_MESTA"; }
cekej_na_podminku 10 udalost_nebo_mesto || krok "$MENU_MESTA"
ustalena "$S"
cti_panel
over "statement: the cash falls by the total" "$HOT" "$((PRED_HOT - ${CELKEM:-0}))"
if obrazovka "$S" | grep -qF "AT SEA:"; then
    anglicky "event at sea"
    over "event: message" "$(radek24)" "Press SPACE to go on!"
    klavesy Space
    krok "$MENU_MESTA"
fi
cti_panel
over "after the voyage: voyages and date" "$PLAVEB / $DATUM" "1 / February 1738"

# ---------------------------------------------------------------------------------------
# 4. A deposit.
C=$HOT
VKLAD=$((C / 2))
klavesy A
krok "WHAT YOU CAN DO IN THE BANK:"
anglicky "bank"
klavesy D
krok "How much will you deposit? ["
napis_enter "$VKLAD"
krok "You will deposit"
over "deposit: confirmation" "$(okno 15)" "You will deposit $VKLAD\$ at 1% a month."
klavesy Y
cekej_az panel_konto_je "$VKLAD"
klavesy N
krok "$MENU_MESTA"
klavesy L
krok "WHAT YOU CAN DO AT THE MONEYLENDER'S:"
anglicky "moneylender"
klavesy N
krok "$MENU_MESTA"

# ---------------------------------------------------------------------------------------
# 5. A save into slot 2, then quitting through Esc in a field.
cti_panel
ULOZENO="$HOT $KONTO $DLUH $MESTO $PLAVEB ${ZBOZI[*]}"
klavesy M
krok "MAIN MENU:"
klavesy S
krok "HERE YOU CAN SAVE THE GAME INTO A SLOT:"
anglicky "save screen"
over "save screen: the slot list's headings" "$(okno 3)" "Slot          Saved game             Time"
napis_enter 2
krok "Write a name for the saved game:"
napis_enter "$NAZEV_POZICE"
krok "The game has been saved."
klavesy Space
krok "MAIN MENU:"
klavesy L
krok "HERE YOU CAN LOAD A GAME FROM A SLOT:"
klavesy Escape
krok "Do you want to quit (y/n)?"
klavesy y
krok "Press any key to continue..."
klavesy Space
sleep 0.3
klavesy Space
krok "Testers of this game in alphabetical order:"
klavesy Space
cekej_na_podminku 5 skoncil "$S" || chyba "$S: the program did not end"

# ---------------------------------------------------------------------------------------
# 6. The Czech game loads the English save; the file is the Czech game's own format.
S=cs1
spust_s "$S" "'$VORAK'"
krok "HLAVNI MENU:"
klavesy N
krok "ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:"
over "Czech load: slot 2 holds the English save" "$(okno 6 | cut -c1-26)" "2)            $NAZEV_POZICE"
napis_enter 2
krok "Hra byla úspešně nahrána."
klavesy Space
krok "CO MUZES PODNIKNOUT:"
mapfile -t r < <(obrazovka "$S")
l=${r[7]:50:28} && hot=${l#Hotovost:} && hot=${hot//[ \$]/}
l=${r[8]:50:28} && konto=${l#Konto v bance:} && konto=${konto//[ \$]/}
over "Czech load: the cash and the bank of the English game" "$hot $konto" "$(cut -d' ' -f1,2 <<<"$ULOZENO")"
# A save by the Czech game into slot 4, for the English game to load.
klavesy Z
krok "HLAVNI MENU:"
klavesy U
krok "ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:"
napis_enter 4
krok "Napiš, jak se bude jmenovat uložená hra:"
napis_enter "Ceska hra"
krok "Hra byla uložena."
klavesy Space
krok "HLAVNI MENU:"
klavesy K
krok "Stiskni"
klavesy Space
krok "Pro ukončení programu stiskni klávesu SPACE!"
klavesy Space
krok "Testers of this game in alphabet order:"
klavesy Space
cekej_na_podminku 5 skoncil "$S" || chyba "$S: the program did not end"

# ---------------------------------------------------------------------------------------
# 7. --language en over a Czech locale: the Czech save loads, then the hall of fame.
S=en2
spust_s "$S" LANG=cs_CZ.UTF-8 "'$VORAK'" --language en
krok "MAIN MENU:"
klavesy L
krok "HERE YOU CAN LOAD A GAME FROM A SLOT:"
over "English load: slot 4 holds the Czech save" "$(okno 8 | cut -c1-23)" "4)            Ceska hra"
napis_enter 4
krok "The game has been loaded."
klavesy Space
krok "$MENU_MESTA"
cti_panel
over "English load: the Czech game's cash and bank" "$HOT $KONTO" "$(cut -d' ' -f1,2 <<<"$ULOZENO")"
over "English load: the same town" "$MESTO" "$(cut -d' ' -f4 <<<"$ULOZENO")"
klavesy M
krok "MAIN MENU:"
klavesy Q
krok "Press SPACE!" 
anglicky "hall of fame message"
klavesy Space
krok "Press SPACE to end the program!"
over "hall of fame: title" "$(orez "$(okno 1)")" "HALL OF FAME->5 BEST MERCHANTS OF ALL TIME!"
over "hall of fame: header" "$(okno 3)" "Rank and name          Difficulty  Worth"
if okno 5 | grep -qE "^1\) ($JMENO|Wang Li) +Medium "; then ok "hall of fame: the first place, difficulty in English"; else chyba "hall of fame: '$(okno 5)'"; fi
anglicky "hall of fame"
klavesy Space
krok "Testers of this game in alphabetical order:"
klavesy Space
cekej_na_podminku 5 skoncil "$S" || chyba "$S: the program did not end"
over "$S: exit code" "$(cat "$PRACE/$S.exit" 2>/dev/null)" "EXIT=0"

# ---------------------------------------------------------------------------------------
# 8. --directory DIR, the English name of --adresar: every file of the game in DIR.
S=en3
spust_s "$S" "'$VORAK'" --language en --directory "'$PRACE/jinde/hry'"
krok "MAIN MENU:"
klavesy f
krok "HALL OF FAME->5 BEST MERCHANTS OF ALL TIME!"
if [ -f "$PRACE/jinde/hry/.vorak.lock" ]; then
    ok "--directory makes DIR and keeps the lock there"
else
    chyba "--directory: $(ls -A "$PRACE/jinde/hry" 2>&1)"
fi
vystup "$VORAK" --directory
over "--directory without a value" "$CHYBA $KOD" "vorak: volba potřebuje hodnotu: „--directory“ (vorak --help vypíše volby) 2"
vystup "$VORAK" --directory=
over "--directory= empty" "$CHYBA $KOD" "vorak: adresář nesmí být prázdný: „--directory=“ (vorak --help vypíše volby) 2"

konec_sady
