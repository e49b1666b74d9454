#!/usr/bin/env bash
# Builds the game and runs every test: the normal build, then the sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer). Each build's ctest includes the
# end-to-end suite that drives the real program in tmux.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORAK_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# A short bounded run of each fuzz target (libFuzzer, clang) over its seed corpus in tests/.
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORAK_FUZZ=ON
cmake --build build-fuzz -j "$jobs"
for korpus in tests/fuzz/korpus/*/; do
  cil=$(basename "$korpus")
  novy=$(mktemp -d)
  echo "fuzz_$cil: 10 s"
  ./build-fuzz/"fuzz_$cil" "$novy" "$korpus" -max_total_time=10 -print_final_stats=0 2>&1 | tail -n 2
  rm -rf "$novy"
done
echo "fuzz: every target ran without a finding"

# The browser edition: the page built into build-web/, played in headless Chromium
# (tests/e2e/prohlizec.sh exits 77 when Chromium or Selenium is missing).
if command -v em++ >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  tools/web.sh --no-serve
  kod=0
  tests/e2e/prohlizec.sh build-web || kod=$?
  [ "$kod" -eq 0 ] || [ "$kod" -eq 77 ] || exit "$kod"
else
  echo "browser edition: emscripten or npm is missing: skipped"
fi
