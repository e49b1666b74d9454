#!/usr/bin/env bash
# Extracts every translatable text of the sources into the catalogue template (po/vorak.pot
# unless another path is given): the game's texts marked by preloz, preloz_n, preloz_pocet,
# preloz_radek and k_prekladu, the page's by preloz in web/*.js and by data-preklad in
# web/index.html, each with its context "field:width". A translator then merges it into a
# catalogue: msgmerge --update po/en.po po/vorak.pot.
set -euo pipefail
cd "$(dirname "$0")/.."
vystup=${1:-po/vorak.pot}
mapfile -t zdroje < <(find toolkit game -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext --from-code=UTF-8 --language=C++ --keyword= \
  --keyword=preloz:1c,2 --keyword=preloz_n:1c,2,3 --keyword=preloz_pocet:1c,2,2 --keyword=preloz_radek:1c,2 \
  --keyword=k_prekladu:1c,2 --add-comments=TRANSLATORS: --sort-by-file \
  --package-name=vorak --package-version=1.0.0 --msgid-bugs-address= \
  -o "$vystup" "${zdroje[@]}"
[ -f "$vystup" ] || : >"$vystup" # xgettext writes no file when it finds no text
mapfile -t stranka < <(find web -maxdepth 1 -name '*.js' | LC_ALL=C sort)
if [ ${#stranka[@]} -gt 0 ]; then
  xgettext --from-code=UTF-8 --language=JavaScript --keyword= --keyword=preloz:1c,2 \
    --keyword=sPrekladem:1c,2 \
    --sort-by-file --join-existing -o "$vystup" "${stranka[@]}"
fi
if [ -f web/index.html ]; then
  html=$(mktemp)
  python3 tools/katalog.py sablona-html web/index.html >"$html"
  msgcat --use-first --sort-by-file -o "$vystup" "$vystup" "$html"
  rm -f "$html"
fi
