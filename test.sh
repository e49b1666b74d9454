#!/usr/bin/env bash
# Builds the game and runs every test: the normal build, then the sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer), each with its ctest (the end-to-end suites
# that drive the real program in tmux and in a pseudo-terminal included); the Debian package,
# unpacked and started, then installed for twenty players over sshd; a short run of each fuzz
# target; and the browser edition played in headless Chromium. Warnings are errors here. The
# folders build-test, build-asan, build-fuzz, build-emscripten and build-web are its own: the
# README's run command builds in build/.
# The fuzz and browser stages, and the sanitizer build, run beside the normal build, their
# output kept in build-logy/ and shown when they are done.
# Every prerequisite the README lists must be there: a missing one ends the run at once with
# a line naming it. A stage is left out only when asked, VORAK_PRESKOCIT="fuzz prohlizec
# balicek hostitel" (any of them); the last lines of the run name what was left out.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

preskocit=" ${VORAK_PRESKOCIT:-} "
for etapa in ${VORAK_PRESKOCIT:-}; do
  case $etapa in
    fuzz | prohlizec | balicek | hostitel) ;;
    *) echo "test.sh: VORAK_PRESKOCIT names no stage '$etapa' (fuzz, prohlizec, balicek, hostitel)" >&2; exit 2 ;;
  esac
done
beze() { [[ $preskocit == *" $1 "* ]]; }

# The README's prerequisites, each checked by what the run uses of it.
chybi=0
potreba() { # package, test...
  local balik=$1
  shift
  if ! "$@" >/dev/null 2>&1; then
    echo "test.sh: prerequisite missing: $balik (apt-get install $balik)" >&2
    chybi=$((chybi + 1))
  fi
}
prikaz() { command -v "$1"; }
potreba cmake prikaz cmake
potreba ninja-build prikaz ninja
potreba g++ prikaz g++
potreba libncurses-dev test -f /usr/include/term.h
potreba gettext prikaz msgfmt
potreba python3 prikaz python3
potreba libgtest-dev test -f /usr/include/gtest/gtest.h
potreba tmux prikaz tmux
potreba asciinema test -x /usr/bin/asciinema
potreba procps prikaz pgrep
potreba perl prikaz perl
if ! beze fuzz; then
  potreba clang prikaz clang++
  potreba libclang-rt-14-dev sh -c 'test -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)"'
fi
if ! beze balicek || ! beze hostitel; then
  potreba dpkg-dev prikaz dpkg-shlibdeps
  potreba file prikaz file
fi
if ! beze balicek; then
  potreba lintian prikaz lintian
fi
if ! beze hostitel; then
  potreba openssh-server test -x /usr/sbin/sshd
  potreba openssh-client prikaz ssh
  potreba python3 prikaz python3
  if [ "$(id -u)" -ne 0 ]; then
    echo "test.sh: the many-player stage (hostitel) needs root: run as root, or leave it out with VORAK_PRESKOCIT=hostitel" >&2
    chybi=$((chybi + 1))
  fi
fi
if ! beze prohlizec; then
  potreba emscripten prikaz em++
  potreba terser prikaz terser
  potreba nodejs prikaz node
  potreba chromium test -x /usr/bin/chromium
  potreba chromium-driver test -x /usr/bin/chromedriver
  potreba python3-selenium /usr/bin/python3 -c 'import selenium'
fi
if [ "$chybi" -gt 0 ]; then
  echo "test.sh: $chybi prerequisite(s) missing; to leave a stage out on purpose, see VORAK_PRESKOCIT in README.md" >&2
  exit 1
fi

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
  # The browser edition: the page built into build-web/, played in headless Chromium (its
  # prerequisites were checked above, so a skip of the suite, 77, is a failure here). The
  # game's files also go to the terminal game and back, so the suite waits for the normal
  # build's program.
  tools/web.sh --no-serve
  for _ in $(seq 1800); do
    [ -e build-logy/terminal-sestaven ] && break
    sleep 1
  done
  tests/e2e/prohlizec.sh build-web build-test/vorak
}

mkdir -p build-logy
rm -f build-logy/terminal-sestaven
fuzz_pid="" prohlizec_pid="" asan_pid=""
if beze fuzz; then echo "fuzz targets: left out (VORAK_PRESKOCIT)" >build-logy/fuzz.log; else
  fuzz >build-logy/fuzz.log 2>&1 &
  fuzz_pid=$!
fi
if beze prohlizec; then echo "browser edition: left out (VORAK_PRESKOCIT)" >build-logy/prohlizec.log; else
  prohlizec >build-logy/prohlizec.log 2>&1 &
  prohlizec_pid=$!
fi
# The sanitizer build compiles beside the normal build and its tests; its output is shown
# once it is needed.
(cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORAK_SANITIZE=ON -DVORAK_WERROR=ON &&
  cmake --build build-asan -j "$jobs") >build-logy/asan-sestaveni.log 2>&1 &
asan_pid=$!
# A failing stage in the foreground ends the run; the background ones end with it.
trap 'kill $fuzz_pid $prohlizec_pid $asan_pid 2>/dev/null || true' EXIT

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORAK_WERROR=ON \
  -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build-test -j "$jobs"
touch build-logy/terminal-sestaven
ctest --test-dir build-test --output-on-failure -j "$jobs" | tee build-logy/ctest-test.log

asan_sestaven=0
wait "$asan_pid" || asan_sestaven=$?
cat build-logy/asan-sestaveni.log
[ "$asan_sestaven" -eq 0 ] || { echo "test.sh: the sanitizer build failed (above)" >&2; exit 1; }
ctest --test-dir build-asan --output-on-failure -j "$jobs" | tee build-logy/ctest-asan.log

# The Debian package, unpacked into a temporary root, its program started there in tmux, and
# lintian's word on it; then installed by dpkg into an overlay root where twenty players log in
# over a real sshd at once (tests/e2e/hostitel.sh, as root, bounded to two minutes).
if ! beze balicek || ! beze hostitel; then
  rm -f build-test/vorak_*.deb
  (cd build-test && cpack -G DEB >/dev/null)
fi
if ! beze balicek; then
  bash tests/e2e/balicek.sh build-test/vorak_*.deb
fi
if ! beze hostitel; then
  timeout 120 bash tests/e2e/hostitel.sh build-test/vorak_*.deb 20
fi

vysledek=0
[ -z "$fuzz_pid" ] || wait "$fuzz_pid" || vysledek=1
cat build-logy/fuzz.log
[ -z "$prohlizec_pid" ] || wait "$prohlizec_pid" || vysledek=1
cat build-logy/prohlizec.log
trap - EXIT

# What this run did not do: the stages left out, and any test that ctest reports as skipped.
echo
preskoceno=$(grep -h -E '\*\*\*(Skipped|Not Run)' build-logy/ctest-test.log build-logy/ctest-asan.log |
  sed -E 's/^.*Test +#[0-9]+: ([^ ]+).*$/\1/' | sort -u | tr '\n' ' ' || true)
for etapa in ${VORAK_PRESKOCIT:-}; do echo "test.sh: left out on purpose: $etapa (VORAK_PRESKOCIT)"; done
[ -z "$preskoceno" ] || echo "test.sh: tests skipped by ctest: $preskoceno"
if [ -z "${VORAK_PRESKOCIT:-}" ] && [ -z "$preskoceno" ]; then echo "test.sh: nothing skipped"; fi
[ "$vysledek" -eq 0 ] && echo "test.sh: passed" || echo "test.sh: FAILED"
exit "$vysledek"
