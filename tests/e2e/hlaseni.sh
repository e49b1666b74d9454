# shellcheck shell=bash
# The ok/FAIL report of the end-to-end suites: each check names itself, and the summary line
# gives the suite's exit code.
CHYBY=0
ok() { echo "ok   - $1"; }
chyba() {
    echo "FAIL - $1"
    CHYBY=$((CHYBY + 1))
}
# Compares a value with the expected one and names the check.
over() { # popis, skutecne, ocekavane
    if [ "$2" = "$3" ]; then ok "$1"; else chyba "$1: got '$2', expected '$3'"; fi
}
# The summary line and the exit code of a suite.
konec_sady() {
    if [ "$CHYBY" -gt 0 ]; then
        echo "$CHYBY check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}
