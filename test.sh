#!/usr/bin/env bash
# Builds the game and runs every test: the normal build, then the sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer), each with its ctest, and a ThreadSanitizer
# build of the unit tests with games side by side on threads (the end-to-end suites
# that drive the real program in tmux and in a pseudo-terminal included); the Debian package,
# unpacked and started, then installed for twenty players over sshd; a short run of each fuzz
# target; the browser edition played in headless Chromium; and last, that the run left no
# untracked file in the clone. Warnings are errors here. The folders build-test, build-asan,
# build-tsan, build-fuzz, build-emscripten, build-web and build-logy are its own: the README's run command
# builds in build/.
# The stages are the table ETAPY below: the fuzz and browser stages, and the sanitizer build,
# run beside the normal build, their output kept in build-logy/ and shown when they are done.
# A stage that fails does not end the run: the others go on (those that need it are left
# out), every log is shown, and the last lines list each stage as passed, FAILED or left out;
# the very last is "test.sh: passed" or "test.sh: FAILED", as the exit code says.
# Every prerequisite the README lists must be there: a missing one ends the run at once with
# a line naming it. A stage is left out only when asked, VORAK_PRESKOCIT="fuzz prohlizec
# balicek hostitel" (any of them); the last lines of the run name what was left out.
# shellcheck disable=SC2317 # the stages and checks are called by name, from the table
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

preskocit=" ${VORAK_PRESKOCIT:-} "
for etapa in ${VORAK_PRESKOCIT:-}; do
  case $etapa in
    fuzz | prohlizec | balicek | hostitel) ;;
    *)
      echo "test.sh: VORAK_PRESKOCIT names no stage '$etapa' (fuzz, prohlizec, balicek, hostitel)" >&2
      echo "test.sh: FAILED"
      exit 2
      ;;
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
potreba libcurl4-openssl-dev sh -c 'ls /usr/include/curl/curl.h /usr/include/*/curl/curl.h 2>/dev/null | grep -q .'
potreba gettext prikaz msgfmt
potreba python3 prikaz python3
potreba libgtest-dev test -f /usr/include/gtest/gtest.h
potreba tmux prikaz tmux
potreba asciinema test -x /usr/bin/asciinema
potreba procps prikaz pgrep
potreba perl prikaz perl
potreba libmicrohttpd-dev test -f /usr/include/microhttpd.h
potreba libsodium-dev test -f /usr/include/sodium.h
potreba libsqlite3-dev test -f /usr/include/sqlite3.h
potreba libpq-dev test -f /usr/include/postgresql/libpq-fe.h
potreba postgresql test -x /usr/lib/postgresql/15/bin/initdb
[ ! -e .git ] || potreba git prikaz git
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
  potreba firefox-esr test -x /usr/bin/firefox
  potreba webkit2gtk-driver test -x /usr/bin/WebKitWebDriver
  potreba xvfb prikaz xvfb-run
  potreba xauth prikaz xauth
  potreba python3-websocket /usr/bin/python3 -c 'import websocket'
fi
if [ "$chybi" -gt 0 ]; then
  echo "test.sh: $chybi prerequisite(s) missing; to leave a stage out on purpose, see VORAK_PRESKOCIT in README.md" >&2
  echo "test.sh: FAILED"
  exit 1
fi

# The stages, in the order of their reports: name, how it runs, the stages it needs (comma
# separated, - for none) and what it is.
#   vedle   starts at once and runs beside the rest, its output kept in build-logy/NAME.log
#           and shown when a stage in turn needs it, or at the end;
#   poradi  runs in the foreground in its turn, once the stages it needs have passed;
#   konec   runs after every other stage has ended.
# A stage is the shell function etapa_NAME, run with set -e in force: any failing command
# fails it. A stage beside the rest that needs another only part of the way waits for it
# there (potrebuje NAME), and is left out when that one did not pass. A stage whose every user
# is left out on purpose is left out too. To add a stage: its function below and its row
# here, its prerequisites above; one that may be left out on purpose also goes into the list
# of VORAK_PRESKOCIT at the top and into the README.
ETAPY='
sestaveni_asan vedle  -              the sanitizer build (build-asan)
fuzz           vedle  -              the fuzz targets, a short run of each (build-fuzz)
prohlizec      vedle  -              the browser edition in headless Chromium, Firefox and WebKitGTK (build-web)
sestaveni      poradi -              the normal build (build-test)
testy          poradi sestaveni      the tests of the normal build (ctest)
testy_asan     poradi sestaveni_asan the tests of the sanitizer build (ctest)
sestaveni_tsan vedle  -              the ThreadSanitizer build of the unit tests (build-tsan)
testy_tsan     poradi sestaveni_tsan games side by side on threads, and the unit tests, under it
deb            poradi sestaveni      the Debian packages of the game and the server (cpack)
balicek        poradi deb            the packages unpacked, started and checked by lintian
hostitel       poradi deb            the package installed for twenty players over sshd
cisty          konec  -              no untracked file left in the clone
'
PRESKOCITELNE=" fuzz prohlizec balicek hostitel "

etapa_sestaveni_asan() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORAK_SANITIZE=ON -DVORAK_WERROR=ON
  cmake --build build-asan -j "$jobs"
}

# ThreadSanitizer: the unit tests' programs only, for games side by side on threads (a race
# between two games' state is a failure), the server's replays on several workers, and the
# unit tests of the screens and rules.
etapa_sestaveni_tsan() {
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORAK_TSAN=ON -DVORAK_WERROR=ON
  cmake --build build-tsan -j "$jobs" --target vorak_tests vorak_server_tests
}

etapa_fuzz() {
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

etapa_prohlizec() {
  # The browser edition: the page built into build-web/, played in headless Chromium,
  # Firefox and WebKitGTK (its
  # prerequisites were checked above, so a skip of the suite, 77, is a failure here). The
  # game's files and records also go to the terminal game and back, and the page submits to
  # the normal build's vorak-server, so the suite waits for the normal build.
  tools/web.sh --no-serve
  potrebuje sestaveni
  tests/e2e/prohlizec.sh build-web build-test/vorak
}

etapa_sestaveni() {
  cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORAK_WERROR=ON \
    -DCMAKE_INSTALL_PREFIX=/usr
  cmake --build build-test -j "$jobs"
}

etapa_testy() {
  ctest --test-dir build-test --output-on-failure -j "$jobs" | tee build-logy/ctest-test.log
}

etapa_testy_asan() {
  ctest --test-dir build-asan --output-on-failure -j "$jobs" | tee build-logy/ctest-asan.log
}

etapa_testy_tsan() {
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build-tsan \
    --output-on-failure -j "$jobs" -R '^(SoubezneHry|Prehravac|NahodnaHra\.OtiskSnimku|Trh|Shell|Finance|Plavba|Popularita|Toolkit|Jazyk|Stav|Klavesy|OdesilaniNaPozadi)' |
    tee build-logy/ctest-tsan.log
}

# The Debian package, unpacked into a temporary root, its program started there in tmux, and
# lintian's word on it; then installed by dpkg into an overlay root where twenty players log in
# over a real sshd at once (tests/e2e/hostitel.sh, as root, bounded to two minutes).
etapa_deb() {
  rm -f build-test/vorak_*.deb build-test/vorak-server_*.deb
  (cd build-test && cpack -G DEB >/dev/null)
  # The world hall of fame server's own package, from the same build.
  (cd build-test && cpack -G DEB --config CPackServerConfig.cmake >/dev/null)
}

etapa_balicek() {
  bash tests/e2e/balicek.sh build-test/vorak_*.deb
  bash tests/e2e/balicek_serveru.sh build-test/vorak-server_*.deb
}

etapa_hostitel() {
  timeout 120 bash tests/e2e/hostitel.sh build-test/vorak_*.deb 20
}

# Untracked files (not ignored by .gitignore) in the clone, one a line.
nesledovane() { git status --porcelain --untracked-files=all | sed -n 's/^?? //p' | sort; }

etapa_cisty() {
  if [ ! -e .git ]; then
    echo "not a git clone: nothing to compare" >build-logy/stav/cisty.proc
    return 1
  fi
  nesledovane >build-logy/nesledovane-po
  local nove
  nove=$(comm -13 build-logy/nesledovane-pred build-logy/nesledovane-po)
  if [ -n "$nove" ]; then
    echo "the run left untracked files in the clone:"
    sed 's/^/  /' <<<"$nove"
    return 1
  fi
  echo "the clone holds no untracked file the run made"
}

# --- The runner. ---
declare -A zpusob potreby popis pid ukazano
poradi=()
while read -r jmeno jak potrebne text; do
  [ -n "$jmeno" ] || continue
  poradi+=("$jmeno")
  zpusob[$jmeno]=$jak
  potreby[$jmeno]=${potrebne//,/ }
  [ "${potreby[$jmeno]}" != - ] || potreby[$jmeno]=""
  popis[$jmeno]=$text
done <<<"$ETAPY"

rm -rf build-logy/stav build-logy/ctest-test.log build-logy/ctest-asan.log build-logy/ctest-tsan.log
mkdir -p build-logy/stav
[ ! -e .git ] || nesledovane >build-logy/nesledovane-pred
stav() { cat "build-logy/stav/$1" 2>/dev/null; } # "passed|FAILED|left out: why" and "|seconds"
zapis() { echo "$2" >"build-logy/stav/$1.novy" && mv "build-logy/stav/$1.novy" "build-logy/stav/$1"; }

# Waits until stage $1 has ended; true when it passed. Left out of the caller's stage when not.
# shellcheck disable=SC2153 # ETAPA is set for each stage by behni
potrebuje() {
  while [ ! -e "build-logy/stav/$1" ]; do sleep 1; done
  case $(stav "$1") in
    passed*) return 0 ;;
  esac
  echo "needs $1, which did not pass" >"build-logy/stav/$ETAPA.proc"
  echo "test.sh: $ETAPA goes no further: $1 did not pass"
  exit 1
}

# Runs stage $1 and writes down how it ended: passed, FAILED, or left out when the stage
# wrote down why (build-logy/stav/NAME.proc) before it ended; any other exit code, 77 of a
# suite that skips itself too, is a failure. behni is never called as a condition, so that
# set -e holds inside the stage.
behni() {
  local e=$1 rc=0 zacatek=$SECONDS
  ETAPA=$e "etapa_$e" &
  echo $! >"build-logy/stav/$e.pid"
  wait $! || rc=$?
  if [ "$rc" -eq 0 ]; then
    zapis "$e" "passed|$((SECONDS - zacatek))"
  elif [ -e "build-logy/stav/$e.proc" ]; then # the stage said why it goes no further
    zapis "$e" "left out: $(cat "build-logy/stav/$e.proc")|$((SECONDS - zacatek))"
  else
    zapis "$e" "FAILED|$((SECONDS - zacatek))"
  fi
}

# A stage that is not to run: left out on purpose, or no stage that would use it runs.
vynechat() {
  local e=$1 uzivatel uzivatele=0
  if [[ $PRESKOCITELNE == *" $e "* ]] && beze "$e"; then
    zapis "$e" "left out: on purpose (VORAK_PRESKOCIT)|0"
    return 0
  fi
  for uzivatel in "${poradi[@]}"; do
    [[ " ${potreby[$uzivatel]} " == *" $e "* ]] || continue
    uzivatele=$((uzivatele + 1))
    [[ $PRESKOCITELNE == *" $uzivatel "* ]] && beze "$uzivatel" || return 1
  done
  if [ "$uzivatele" -gt 0 ]; then
    zapis "$e" "left out: every stage that uses it is left out|0"
    return 0
  fi
  return 1
}

# Shows the output of stage $1 that ran beside the rest, once, after it has ended.
ukaz() {
  local e=$1
  [ -n "${pid[$e]:-}" ] && [ -z "${ukazano[$e]:-}" ] || return 0
  ukazano[$e]=1
  wait "${pid[$e]}" || true
  echo
  echo "=== ${popis[$e]} [$e], beside the rest: $(stav "$e" | cut -d'|' -f1)"
  cat "build-logy/$e.log" 2>/dev/null || true
}

# Runs stage $1 in its turn, once the stages it needs have passed.
vporadi() {
  local e=$1 p
  for p in ${potreby[$e]}; do
    ukaz "$p"
    case $(stav "$p") in
      passed*) ;;
      *)
        zapis "$e" "left out: needs $p, which did not pass|0"
        return 0
        ;;
    esac
  done
  echo
  echo "=== ${popis[$e]} [$e]"
  behni "$e" 2>&1 | tee "build-logy/$e.log"
}

# Everything still running ends with the run, whatever ends it.
ukonci() {
  local f
  for f in build-logy/stav/*.pid; do
    if [ -e "$f" ]; then kill "$(cat "$f")" 2>/dev/null || true; fi
  done
  for f in "${pid[@]}"; do kill "$f" 2>/dev/null || true; done
}
trap ukonci EXIT

for e in "${poradi[@]}"; do
  if vynechat "$e"; then continue; fi
  if [ "${zpusob[$e]}" = vedle ]; then
    behni "$e" >"build-logy/$e.log" 2>&1 &
    pid[$e]=$!
  fi
done
for e in "${poradi[@]}"; do
  if [ "${zpusob[$e]}" = poradi ] && [ ! -e "build-logy/stav/$e" ]; then vporadi "$e"; fi
done
for e in "${poradi[@]}"; do ukaz "$e"; done
for e in "${poradi[@]}"; do
  if [ "${zpusob[$e]}" = konec ] && [ ! -e "build-logy/stav/$e" ]; then vporadi "$e"; fi
done
trap - EXIT

# The summary: every stage, then what this run did not do (any test that ctest reports as
# skipped too), and last the verdict.
echo
echo "test.sh: summary of the stages"
vysledek=0
for e in "${poradi[@]}"; do
  IFS='|' read -r jak trvani <<<"$(stav "$e")"
  case $jak in
    passed) printf '  passed    %-15s %s, %s s\n' "$e" "${popis[$e]}" "$trvani" ;;
    left\ out*) printf '  left out  %-15s %s: %s\n' "$e" "${popis[$e]}" "${jak#left out: }" ;;
    *)
      printf '  FAILED    %-15s %s, after %s s (its output: build-logy/%s.log)\n' "$e" "${popis[$e]}" "${trvani:-0}" "$e"
      vysledek=1
      ;;
  esac
done
preskoceno=$(cat build-logy/ctest-test.log build-logy/ctest-asan.log build-logy/ctest-tsan.log 2>/dev/null |
  grep -E '\*\*\*(Skipped|Not Run)' | sed -E 's/^.*Test +#[0-9]+: ([^ ]+).*$/\1/' | sort -u |
  tr '\n' ' ' || true)
for etapa in ${VORAK_PRESKOCIT:-}; do echo "test.sh: left out on purpose: $etapa (VORAK_PRESKOCIT)"; done
[ -z "$preskoceno" ] || echo "test.sh: tests skipped by ctest: $preskoceno"
if [ -z "${VORAK_PRESKOCIT:-}" ] && [ -z "$preskoceno" ]; then echo "test.sh: nothing skipped"; fi
[ "$vysledek" -eq 0 ] && echo "test.sh: passed" || echo "test.sh: FAILED"
exit "$vysledek"
