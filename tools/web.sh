#!/usr/bin/env bash
# Builds the browser edition into build-web/ (static files: the page, its language choice,
# service worker, manifest and icon, the game's vorak.js and vorak.wasm, vorak.wasm.js, the
# same code as a script for sandboxed frames, and the catalogues: katalogy.js naming the
# languages, katalog-<code>.js each the texts of one) and serves it on 127.0.0.1 for trying
# it out.
# Usage: tools/web.sh [--no-serve] [port]   (port 8000 unless given). Needs emscripten,
# terser, nodejs and python3.
set -euo pipefail
cd "$(dirname "$0")/.."

sluzba=1 port=8000
for a in "$@"; do
  case $a in
    --no-serve) sluzba=0 ;;
    [0-9]*) port=$a ;;
    *) echo "usage: $0 [--no-serve] [port]" >&2; exit 2 ;;
  esac
done

# Its prerequisites (the README's line beside this command), each named when it is missing.
chybi=0
for prikaz_balik in emcmake:emscripten terser:terser node:nodejs python3:python3; do
  if ! command -v "${prikaz_balik%%:*}" >/dev/null 2>&1; then
    echo "$0: prerequisite missing: ${prikaz_balik#*:} (apt-get install ${prikaz_balik#*:})" >&2
    chybi=1
  fi
done
[ "$chybi" -eq 0 ] || exit 1

# Debian's emscripten finds its optimiser's JavaScript parser (node-acorn), and terser its
# modules, only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6

emcmake cmake -S . -B build-emscripten -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DVORAK_TESTS=OFF >/dev/null
cmake --build build-emscripten -j "$jobs" --target vorak

rm -rf build-web
mkdir -p build-web
# The scripts go through terser (compressed, their local names shortened: the game's
# vorak.js is Emscripten's without its closure compiler, which Debian does not ship); the
# page goes without its comment lines and indentation (nothing else is touched: a comment
# after code, strings and expressions stay as written).
malo() { terser --compress --mangle --output "build-web/$(basename "$1")" -- "$1"; }
sed -E -e '/^[[:space:]]*\/\/.*$/d' -e 's/^[[:space:]]+//' web/index.html >build-web/index.html
for f in web/obraz.js web/vstup.js web/archiv.js web/svet.js web/stranka.js web/jazyk.js build-emscripten/vorak.js; do
  malo "$f"
done
# The catalogues, written by tools/katalog.py; only the one of the chosen language is
# loaded, and none for Czech.
katalogy=$(mktemp -d)
python3 tools/katalog.py generuj-js "$katalogy" po/*.po
for f in "$katalogy"/*.js; do
  malo "$f"
done
rm -rf "$katalogy"
cp web/manifest.webmanifest web/ikona.svg build-web/
cp build-emscripten/vorak.wasm build-web/
# The code compressed, for pages that unpack it themselves (a third of the bytes on a wire
# that a host does not compress).
gzip -9 -n -c build-emscripten/vorak.wasm >build-web/vorak.wasm.gz
# The same code as a script, for a page that may not fetch vorak.wasm (a sandboxed frame).
printf "self.vorakWasm = '%s';\n" "$(base64 -w0 build-emscripten/vorak.wasm)" >build-web/vorak.wasm.js
# The service worker's cache is named after the build, so that a new build replaces it.
sestaveni=$(cat build-web/* | sha256sum | cut -c1-16)
sed -E -e '/^[[:space:]]*\/\/.*$/d' -e "s/@SESTAVENI@/$sestaveni/" web/sw.js >build-web/sw.js
echo "built: build-web/ ($(du -sk build-web | cut -f1) KB)"

if [ "$sluzba" = 1 ]; then
  echo "serving build-web/ on http://127.0.0.1:$port/ (Ctrl-C ends)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
fi
