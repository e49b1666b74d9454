#!/usr/bin/env bash
# End-to-end suite of the browser edition in headless Chromium, Firefox and WebKitGTK (under
# an X server of its own) (tests/e2e/prohlizec.py), its parts side by side.
# Usage: prohlizec.sh path/to/build-web [path/to/terminal/vorak]
# (the page built by tools/web.sh --no-serve; the terminal game, when given, takes the page's
# files and gives its own back).
# Exits 77 (skipped) when a browser, its driver, Selenium or the X server is missing.
set -u
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -f "$1/index.html" ]; then
    echo "usage: $0 path/to/build-web [path/to/terminal/vorak]" >&2
    exit 2
fi
# Debian's python3-selenium belongs to the system Python, which need not be the first on PATH.
python=/usr/bin/python3
for f in /usr/bin/chromium /usr/bin/chromedriver /usr/bin/firefox /usr/bin/WebKitWebDriver \
         /usr/bin/xvfb-run $python; do
    if [ ! -x "$f" ]; then
        echo "$f is missing: skipped"
        exit 77
    fi
done
for m in selenium websocket; do
    if ! $python -c "import $m" 2>/dev/null; then
        echo "python3-$m is missing: skipped"
        exit 77
    fi
done
# The suite's parts run side by side, each its own browser; their reports follow in order.
casti=(desktop uloziste telefon denni offline sit anglicky pristupnost zaznamy svet chromium firefox webkit)
prace=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$prace"' EXIT
# A part is bounded in time: a browser whose driver never answers (WebKitWebDriver's
# inspector losing its port to another part's start, say) ends the part instead of the run.
cast_spust() { # part, log
    local obal=()
    [ "$1" = webkit ] && obal=(xvfb-run -a) # WebKitGTK draws on an X server
    timeout -k 10 300 "${obal[@]}" $python -B "$(dirname "$0")/prohlizec.py" --cast "$1" "${argumenty[@]}" >"$2" 2>&1
}
argumenty=("$@")
for cast in "${casti[@]}"; do
    cast_spust "$cast" "$prace/$cast" &
    echo $! >"$prace/$cast.pid"
done
vysledek=0
for cast in "${casti[@]}"; do
    if ! wait "$(cat "$prace/$cast.pid")"; then
        # Once more: a part that fails twice has failed; the first run's report is shown
        # either way.
        echo "# part $cast failed among the others; its report, then the part once more:"
        cat "$prace/$cast"
        cast_spust "$cast" "$prace/$cast" || vysledek=1
    fi
    echo "# part $cast"
    cat "$prace/$cast"
done
if [ $vysledek -eq 0 ]; then
    echo "all parts passed"
else
    echo "a part failed (above)"
fi
exit $vysledek
