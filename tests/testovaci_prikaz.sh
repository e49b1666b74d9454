#!/usr/bin/env bash
# The test command's own course: a copy of test.sh in a git clone of its own, where cmake and
# ctest are small stand-ins on PATH that fail, dawdle or leave a file when told to, and the
# stages that need more than those two are left out. Whichever stage fails, the others still
# run and their output is shown, each stage is listed as passed, FAILED or left out, and the
# last line and the exit code give the verdict.
# Usage: testovaci_prikaz.sh SOURCE-FOLDER
set -u
if [ $# -ne 1 ] || [ ! -f "$1/test.sh" ]; then
    echo "usage: $0 SOURCE-FOLDER" >&2
    exit 2
fi
ZDROJE=$(cd "$1" && pwd)
PRACE=$(mktemp -d)
trap 'rm -rf "$PRACE"' EXIT
# shellcheck source=e2e/hlaseni.sh
. "$ZDROJE/tests/e2e/hlaseni.sh"

# The stand-ins. ZKOUSKA_SELZE: a pattern of cmake's arguments that fail (after the stand-in
# has written a line, so that its output can be looked for); ZKOUSKA_POMALU: a pattern of
# those that take two seconds; ZKOUSKA_SOUBOR: a file that ctest leaves in the clone;
# ZKOUSKA_KOD: ctest's exit code.
mkdir -p "$PRACE/nastroje"
cat >"$PRACE/nastroje/cmake" <<'EOF'
#!/bin/sh
case "$*" in *${ZKOUSKA_POMALU:-"-nothing-"}*) sleep 2 ;; esac
case "$*" in *${ZKOUSKA_SELZE:-"-nothing-"}*) echo "stand-in cmake fails: $*"; exit 1 ;; esac
echo "stand-in cmake: $*"
EOF
cat >"$PRACE/nastroje/ctest" <<'EOF'
#!/bin/sh
[ -z "${ZKOUSKA_SOUBOR:-}" ] || : >"$ZKOUSKA_SOUBOR"
echo "100% tests passed, 0 tests failed out of 2 ($*)"
exit "${ZKOUSKA_KOD:-0}"
EOF
chmod +x "$PRACE/nastroje/cmake" "$PRACE/nastroje/ctest"

# One run in a fresh clone: its output in $PRACE/vystup, its exit code in $PRACE/kod.
beh() { # VAR=value... for the stand-ins
    rm -rf "$PRACE/klon"
    mkdir -p "$PRACE/klon"
    cp "$ZDROJE/test.sh" "$ZDROJE/.gitignore" "$PRACE/klon/"
    if ! { git -C "$PRACE/klon" init -q && git -C "$PRACE/klon" add -A &&
        git -C "$PRACE/klon" -c user.name=zkouska -c user.email=zkouska@localhost commit -q -m zkouska; }; then
        chyba "no clone for the run"
        return 1
    fi
    env "$@" PATH="$PRACE/nastroje:$PATH" VORAK_PRESKOCIT="fuzz prohlizec balicek hostitel" \
        bash "$PRACE/klon/test.sh" </dev/null >"$PRACE/vystup" 2>&1
    echo $? >"$PRACE/kod"
}
# The state of stage $1 in the summary: "passed", "FAILED" or "left out".
stav_etapy() {
    sed -n '/^test.sh: summary of the stages$/,$p' "$PRACE/vystup" |
        sed -nE "s/^  (passed|FAILED|left out) +$1 .*/\1/p"
}
# Checks the states of the stages, the last line and the exit code of the last run.
ocekavej() { # name verdict code stage=state...
    local jmeno=$1 verdikt=$2 kod=$3 par e s
    shift 3
    over "$jmeno: last line" "$(tail -n 1 "$PRACE/vystup")" "test.sh: $verdikt"
    over "$jmeno: exit code" "$(cat "$PRACE/kod")" "$kod"
    for par in "$@"; do
        e=${par%%=*} s=${par#*=}
        over "$jmeno: stage $e" "$(stav_etapy "$e")" "$s"
    done
}
obsahuje() { # name text: the output of the last run holds the text
    if grep -qF -- "$2" "$PRACE/vystup"; then ok "$1"; else chyba "$1: no '$2' in:"; cat "$PRACE/vystup"; fi
}

beh
ocekavej "all pass" passed 0 sestaveni_asan=passed sestaveni=passed testy=passed \
    testy_asan=passed cisty=passed fuzz="left out" prohlizec="left out" deb="left out" \
    balicek="left out" hostitel="left out"
obsahuje "all pass: the sanitizer build's output shown" "stand-in cmake: --build build-asan"

# Only the first command of the stage fails: the stage fails all the same.
beh ZKOUSKA_SELZE="-B build-asan"
ocekavej "sanitizer build fails" FAILED 1 sestaveni_asan=FAILED testy_asan="left out" \
    sestaveni=passed testy=passed cisty=passed
obsahuje "sanitizer build fails: its output shown" "stand-in cmake fails: -S . -B build-asan"
obsahuje "sanitizer build fails: its tests named as left out" "needs sestaveni_asan, which did not pass"

# The normal build fails while the sanitizer build beside it is still at work.
beh ZKOUSKA_SELZE="--build build-test" ZKOUSKA_POMALU="--build build-asan"
ocekavej "normal build fails" FAILED 1 sestaveni=FAILED testy="left out" \
    sestaveni_asan=passed testy_asan=passed cisty=passed
obsahuje "normal build fails: the build beside it shown to its end" "stand-in cmake: --build build-asan"

# A suite's own "skipped" (77) is no reason to leave a stage out: its prerequisites were checked.
beh ZKOUSKA_KOD=77
ocekavej "a stage ends with 77" FAILED 1 sestaveni=passed testy=FAILED testy_asan=FAILED

beh ZKOUSKA_SOUBOR=zbytek.txt
ocekavej "a file left in the clone" FAILED 1 testy=passed cisty=FAILED
obsahuje "a file left in the clone: named" "  zbytek.txt"

# The summary closes the run: after it only its own lines, the notes of what was left out,
# and the verdict.
beh ZKOUSKA_SELZE="-B build-asan"
over "the summary closes the run" \
    "$(sed -n '/^test.sh: summary of the stages$/,$p' "$PRACE/vystup" | grep -cvE '^(  (passed|FAILED|left out) |test.sh: )')" 0

konec_sady
