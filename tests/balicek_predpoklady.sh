#!/usr/bin/env bash
# The check cpack runs before it makes the Debian package (balicek/predpoklady.cmake), each
# time with only some of the tools it looks for on PATH: a missing one ends it, naming the
# package to install, and other generators are not held up.
# Usage: balicek_predpoklady.sh SOURCE-FOLDER
set -u
ZDROJE=$(cd "$1" && pwd)
PRACE=$(mktemp -d)
trap 'rm -rf "$PRACE"' EXIT
# shellcheck source=e2e/hlaseni.sh
. "$ZDROJE/tests/e2e/hlaseni.sh"
CMAKE=$(command -v cmake)

vysledek() { # generator tools...: with only these tools on PATH, "passes" or the line to install
    local generator=$1 nastroj vystup
    shift
    rm -rf "$PRACE/cesta" && mkdir "$PRACE/cesta"
    for nastroj in "$@"; do
        printf '#!/bin/sh\nexit 0\n' >"$PRACE/cesta/$nastroj" && chmod +x "$PRACE/cesta/$nastroj"
    done
    if vystup=$(PATH="$PRACE/cesta" "$CMAKE" -DCPACK_GENERATOR="$generator" \
        -P "$ZDROJE/balicek/predpoklady.cmake" 2>&1); then
        echo passes
    else
        tr '\n' ' ' <<<"$vystup" | tr -s ' ' | grep -oE 'apt-get install [a-z -]*[a-z]' || echo "$vystup"
    fi
}
over "both there" "$(vysledek DEB dpkg-shlibdeps file)" passes
over "no dpkg-dev" "$(vysledek DEB file)" "apt-get install dpkg-dev"
over "no file" "$(vysledek DEB dpkg-shlibdeps)" "apt-get install file"
over "neither" "$(vysledek DEB)" "apt-get install dpkg-dev file"
over "another generator" "$(vysledek TGZ)" passes
konec_sady
