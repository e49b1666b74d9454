#!/usr/bin/env bash
# Builds the game and runs every test: the normal build, then the sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer), each with its ctest (the end-to-end suites
# that drive the real program in tmux and in a pseudo-terminal included); the Debian package,
# unpacked and started; a short run of each fuzz target; and the browser edition played in
# headless Chromium. Warnings are errors here. The folders build-test, build-asan, build-fuzz,
# build-emscripten and build-web are its own: the README's run command builds in build/.
# The fuzz and browser stages run beside the two builds, their output kept in build-logy/
# and shown when they are done.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

fuzz() {
  # A short bounded run of every fuzz target (libFuzzer, clang) over its seed corpus in tests/,
  # all side by side. A finding leaves its input in build-fuzz/nalezy/ and the whole log is shown.
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORAK_FUZZ=ON \
    -DVORAK_WERROR=ON
  cmake --build build-fuzz -j "$jobs"
  mkdir -p build-fuzz/nalezy build-fuzz/logy
  cile=()
  declare -A procesy
  for korpus in tests/fuzz/korpus/*/; do
    cil=$(basename "$korpus")
    novy=build-fuzz/korpus-$cil
    rm -rf "$novy" && mkdir -p "$novy"
    ./build-fuzz/"fuzz_$cil" "$novy" "$korpus" -max_total_time=10 -print_final_stats=0 \
      -artifact_prefix=build-fuzz/nalezy/"$cil"- >build-fuzz/logy/"$cil".log 2>&1 &
    procesy[$cil]=$!
    cile+=("$cil")
  done
  echo "fuzz: ${cile[*]} for 10 s, side by side"
  selhaly=0
  for cil in "${cile[@]}"; do
    if wait "${procesy[$cil]}"; then
      echo "fuzz_$cil: $(tail -n 1 build-fuzz/logy/"$cil".log)"
    else
      echo "fuzz_$cil FAILED; its whole log (build-fuzz/logy/$cil.log):"
      cat build-fuzz/logy/"$cil".log
      selhaly=$((selhaly + 1))
    fi
  done
  if [ "$selhaly" -gt 0 ]; then
    echo "fuzz: $selhaly target(s) found a fault; inputs in build-fuzz/nalezy/"
    exit 1
  fi
  echo "fuzz: every target ran without a finding"
}

prohlizec() {
  # The browser edition: the page built into build-web/, played in headless Chromium
  # (tests/e2e/prohlizec.sh exits 77 when Chromium or Selenium is missing). The game's files
  # also go to the terminal game and back, so the suite waits for the normal build's program.
  if command -v em++ >/dev/null 2>&1; then
    tools/web.sh --no-serve
    for _ in $(seq 1800); do
      [ -e build-logy/terminal-sestaven ] && break
      sleep 1
    done
    kod=0
    tests/e2e/prohlizec.sh build-web build-test/vorak || kod=$?
    [ "$kod" -eq 0 ] || [ "$kod" -eq 77 ] || exit "$kod"
  else
    echo "browser edition: emscripten is missing: skipped"
  fi
}

mkdir -p build-logy
rm -f build-logy/terminal-sestaven
fuzz >build-logy/fuzz.log 2>&1 &
fuzz_pid=$!
prohlizec >build-logy/prohlizec.log 2>&1 &
prohlizec_pid=$!
# A failing stage in the foreground ends the run; the background ones end with it.
trap 'kill "$fuzz_pid" "$prohlizec_pid" 2>/dev/null || true' EXIT

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORAK_WERROR=ON \
  -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build-test -j "$jobs"
touch build-logy/terminal-sestaven
ctest --test-dir build-test --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORAK_SANITIZE=ON -DVORAK_WERROR=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The Debian package, unpacked into a temporary root, its program started there in tmux.
rm -f build-test/vorak_*.deb
(cd build-test && cpack -G DEB >/dev/null)
bash tests/e2e/balicek.sh build-test/vorak_*.deb

vysledek=0
wait "$fuzz_pid" || vysledek=1
cat build-logy/fuzz.log
wait "$prohlizec_pid" || vysledek=1
cat build-logy/prohlizec.log
trap - EXIT
exit "$vysledek"
