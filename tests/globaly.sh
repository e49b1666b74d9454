#!/usr/bin/env bash
# Fails, naming each, when the game's libraries hold a variable that can change and is not a
# game's own: one at namespace scope or a static one, in the writable sections of an object
# (.bss, .data and their thread-local forms; .data.rel.ro is read only once loaded). Every
# game keeps what it changes in its Relace. What stays is the process's configuration, set
# once by main before any game starts, and one seam of the tests, each named below with why.
# Run as: globaly.sh OBJDUMP LIBRARY...
set -euo pipefail
objdump=$1
shift
# name (demangled, as objdump and c++filt show it): why it may stay
povolene=(
  "adresar_programu[abi:cxx11]"  # where the program lives, found by main from argv[0]
  "pomocnik_tabulky[abi:cxx11]"  # the shared hall of fame's helper, found by main
  "cekani_na_zamek_ms"           # how long the files' lock is waited for; the tests shorten it
  "ukaz_cekani_po_ms"            # when the wait for the lock is shown
  "zkouska_kroku"                # the tests' seam that makes a step on a file fail
  "prostredi_pomocnika[abi:cxx11]" # the tests' environment for the hall of fame's helper
  "predani::cekani_zapisu_ms"    # how long the helper waits for the shared table's lock
  "predani::cekani_cteni_ms"     # the same, for a view of the table
  "predani::cekani_zpravy_ms"    # how long the helper waits for a request and its answer
  "(anonymous namespace)::adresar_vlakna" # thread-local: the directory of the game on each thread
)
nalezeno=$(for knihovna in "$@"; do
  "$objdump" -t "$knihovna" | awk '
    # objdump flags a thread-local object by its section only, not with O
    / O / || / \.t(data|bss)[. \t]/ {
      s = ""
      for (i = 1; i <= NF; i++) if ($i ~ /^\./) s = $i
      if (s ~ /^\.(bss|data|tbss|tdata)(\.|$)/ && s !~ /^\.data\.rel\.ro/) print $NF
    }'
done | c++filt | sed 's/^guard variable for //' | sort -u)
chyby=0
while IFS= read -r jmeno; do
  [ -n "$jmeno" ] || continue
  povoleno=0
  for p in "${povolene[@]}"; do
    [ "$jmeno" = "$p" ] && povoleno=1
  done
  if [ $povoleno -eq 0 ]; then
    echo "a variable outside the game's Relace: $jmeno"
    chyby=$((chyby + 1))
  fi
done <<<"$nalezeno"
[ $chyby -eq 0 ] || { echo "globaly: $chyby variable(s) every game would share (above)"; exit 1; }
echo "globaly: none but the process's configuration"
