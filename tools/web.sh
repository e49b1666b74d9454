#!/usr/bin/env bash
# Builds the browser edition into build-web/ (static files: the page, the game's vorak.js
# and vorak.wasm, xterm.js) and serves it on 127.0.0.1 for trying it out.
# Usage: tools/web.sh [--no-serve] [port]   (port 8000 unless given). Needs emscripten and npm.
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

# Debian's emscripten finds its optimiser's JavaScript parser (node-acorn) only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6

emcmake cmake -S . -B build-emscripten -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DVORAK_TESTS=OFF >/dev/null
cmake --build build-emscripten -j "$jobs" --target vorak

# xterm.js as the lock file pins it, installed outside the sources.
npm_dir=build-emscripten/npm
mkdir -p "$npm_dir"
cp web/package.json web/package-lock.json "$npm_dir/"
if ! cmp -s web/package-lock.json "$npm_dir/node_modules/.package-lock.json.kopie" 2>/dev/null; then
  (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json "$npm_dir/node_modules/.package-lock.json.kopie"
fi
xterm=$npm_dir/node_modules/@xterm/xterm

rm -rf build-web
mkdir -p build-web
cp web/index.html web/stranka.js build-web/
cp build-emscripten/vorak.js build-emscripten/vorak.wasm build-web/
cp "$xterm/lib/xterm.js" "$xterm/lib/xterm.js.map" "$xterm/css/xterm.css" build-web/
cp "$xterm/LICENSE" build-web/xterm-LICENSE.txt
echo "built: build-web/ ($(du -sk build-web | cut -f1) KB)"

if [ "$sluzba" = 1 ]; then
  echo "serving build-web/ on http://127.0.0.1:$port/ (Ctrl-C ends)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
fi
