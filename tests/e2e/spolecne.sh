# shellcheck shell=bash
# Helpers for the end-to-end suites that drive the real program in tmux at 80x25.
# Sourced with the suite's own arguments (the program); sets VORAK and PRACE (a fresh
# working directory) and defines the private tmux server, the ok/FAIL report, screen and
# colour readers and waits. Exits 77 (skipped) when tmux is missing.

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipped"
    exit 77
fi
if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/vorak" >&2
    exit 2
fi
VORAK=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
PRACE=$(mktemp -d)

export LC_ALL=C.UTF-8 # ${line:i:n} counts characters, not bytes
unset LANGUAGE         # the game's language is the default one unless a suite picks another
unset COLORTERM        # numbered colours, as the checks read them, unless a suite asks for RGB
SOKET="vorak-e2e-$$"
tm() { tmux -L "$SOKET" -f /dev/null "$@"; }
uklid() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$PRACE"
}
trap uklid EXIT

# shellcheck source=hlaseni.sh
. "$(dirname "${BASH_SOURCE[0]}")/hlaseni.sh"

# The program runs in the working directory, so it finds mesta.dat only beside itself; the
# exit code goes to a file and the pane stays open so that the terminal state can be inspected.
cat >"$PRACE/spust.sh" <<EOS
#!/bin/sh
trap : INT # the shell outlives a Ctrl-C meant for the program and records its code
# shellcheck disable=SC2086 # VORAK_VOLBY: options as words, for a session that needs some
"$VORAK" \${VORAK_VOLBY:-}
echo "EXIT=\$?" > "$PRACE/\$1.exit"
exec sleep 600
EOS
spust() { tm new-session -d -x 80 -y 25 -s "$1" -c "$PRACE" "sh '$PRACE/spust.sh' '$1'"; }

obrazovka() { tm capture-pane -p -t "$1"; }
radek() { obrazovka "$1" | sed -n "${2}p"; }
# "text background" of each cell of row $2, one per line, from the coloured capture.
barvy_radku() {
    tm capture-pane -p -e -t "$1" | perl -CS -ne '
        BEGIN { $f = 39; $b = 49; $r = 0 }
        $r++; chomp;
        while (length) {
            if (s/^\e\[([0-9;]*)m//) {
                for my $p (split /;/, ($1 eq "" ? "0" : $1)) {
                    if ($p == 0) { $f = 39; $b = 49 }
                    elsif (($p >= 30 && $p <= 39) || ($p >= 90 && $p <= 97)) { $f = $p }
                    elsif (($p >= 40 && $p <= 49) || ($p >= 100 && $p <= 107)) { $b = $p }
                }
            } elsif (s/^\e\[[0-9;?]*[A-Za-z]// || s/^[\016\017]//) {
            } else {
                s/^(.)//; print "$f $b\n" if $r == '"$2"';
            }
        }'
}
barva() { barvy_radku "$1" "$2" | sed -n "${3}p"; } # session row column
# Waits up to $3 seconds (default 10) until the screen of session $1 contains $2.
cekej_na() {
    local konec=$((SECONDS + ${3:-10}))
    while [ $SECONDS -le $konec ]; do
        obrazovka "$1" | grep -qF -- "$2" && return 0
        sleep 0.05
    done
    return 1
}
cekej_na_podminku() { # timeout command...
    local konec=$((SECONDS + $1))
    shift
    while [ $SECONDS -le $konec ]; do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
skoncil() { [ -s "$PRACE/$1.exit" ]; }
alternativni() { tm display -p -t "$1" '#{alternate_on}'; }
# "icanon echo" in cooked mode, "-icanon -echo" in raw mode.
rezim() { stty -F "$(tm display -p -t "$1" '#{pane_tty}')" -a | grep -oE -- '-?icanon|-?echo( |$)' | tr -d ' ' | tr '\n' ' '; }
# After the program is gone: the main screen is back, the cursor shows, the code is right.
obnoveno() { # session, expected exit line
    if cekej_na_podminku 5 skoncil "$1"; then
        over "$1: exit code" "$(cat "$PRACE/$1.exit")" "$2"
    else
        chyba "$1: the program did not end"
    fi
    over "$1: alternate screen left" "$(alternativni "$1")" 0
    over "$1: cooked mode" "$(rezim "$1")" "icanon echo "
    over "$1: cursor shown" "$(tm display -p -t "$1" '#{cursor_flag}')" 1
}

# Waits until rows 1..$2 (24 unless given) of session $1 stay the same for a moment: the frame
# that tmux may have received in pieces is complete, and the program waits for a key (only the
# clock on row 25 still moves).
ustalena() {
    local a b konec=$((SECONDS + 5)) radku=${2:-24}
    a=$(obrazovka "$1" | head -n "$radku")
    while [ $SECONDS -le $konec ]; do
        sleep 0.03
        b=$(obrazovka "$1" | head -n "$radku")
        [ "$a" = "$b" ] && return 0
        a=$b
    done
    return 1
}
