# shellcheck shell=bash
# Helpers of the whole-game suites (hra.sh, hra_en.sh), after spolecne.sh: keys to the session
# $S, waits for its next screen, and its rows read as text.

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
# The amount a statement row ends in, when the row is the given text then "<digits>$";
# nothing otherwise.
castka() { # row, text before the amount
    local zbytek=${1#"$2"}
    [ "$zbytek" != "$1" ] && [[ $zbytek =~ ^[0-9]+\$$ ]] && echo "${zbytek%\$}"
}

# Reads the status panel (screen columns 51..78, rows 7..22) into HOT, KONTO, DLUH, MESTO,
# PLAVEB, DATUM, ZBOZI[0..9] (holdings by good), JMENO_P, OBT and POP, past the labels of the
# suite's language in PANEL (rows 2 to 7, then 15).
cti_panel() {
    local -a r P
    local i l
    mapfile -t r < <(obrazovka "$S")
    for i in $(seq 1 16); do
        l=${r[$((5 + i))]}
        P[i]=${l:50:28}
    done
    l=${P[2]#"${PANEL[0]}"} && HOT=${l//[ \$]/}
    l=${P[3]#"${PANEL[1]}"} && KONTO=${l//[ \$]/}
    l=${P[4]#"${PANEL[2]}"} && DLUH=${l//[ \$]/}
    MESTO=$(orez "${P[5]#"${PANEL[3]}"}")
    PLAVEB=$(orez "${P[6]#"${PANEL[4]}"}")
    DATUM=$(orez "${P[7]#"${PANEL[5]}"}")
    ZBOZI=()
    for i in 0 1 2 3 4; do
        ZBOZI[i]=$(orez "${P[$((9 + i))]:10:4}")
        ZBOZI[i + 5]=$(orez "${P[$((9 + i))]:24:4}")
    done
    JMENO_P=$(orez "${P[15]#"${PANEL[6]}"}")
    OBT=$(orez "${P[16]:11:8}")
    POP=$(orez "${P[16]#*Pop:}")
}
panel_hotovost_je() { cti_panel && [ "$HOT" = "$1" ]; }
panel_konto_je() { cti_panel && [ "$KONTO" = "$1" ]; }
panel_dluh_je() { cti_panel && [ "$DLUH" = "$1" ]; }

# From the main menu: the program quit with no game to enter, through its last message and
# the credits.
konec_bez_zapisu() {
    klavesy k
    krok "nezapíšeš se však do tabulky"
    klavesy Space
    krok "Pro ukončení programu stiskni klávesu SPACE!"
    klavesy Space
    krok "Testers of this game in alphabet order:"
    klavesy Enter
}
