#!/usr/bin/env bash
# Checks the README on a fresh minimal Debian: makes a bookworm root with
# `debootstrap --variant=minbase` in FOLDER, installs exactly the README's prerequisites there
# with --no-install-recommends, and runs the README's two commands in fresh clones of this
# repository's committed HEAD, in both orders: clone 1 the run command (the game started in
# tmux and ended through its main menu) and then the test command; clone 2 the other way round.
# Usage, as root on Debian with debootstrap, git and util-linux:
#   tools/minimalni-debian.sh FOLDER      (FOLDER must not exist yet; it is kept afterwards)
# shellcheck disable=SC2016 # the scripts in single quotes expand inside the root
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 FOLDER" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: debootstrap and chroot need root" >&2
    exit 2
fi
if [ -e "$1" ]; then
    echo "$0: $1 exists; give a new folder" >&2
    exit 2
fi
REPO=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
KOREN=$(cd "$1" && pwd)

# The README's lines, so that the check runs what a reader types.
readme() { sed -n "$1" "$REPO/README.md" | head -n 1 | sed 's/^ *//'; }
PREDPOKLADY=$(readme '/^## Prerequisites/,/^## /{/^    apt-get install /p}')
SPUSTENI=$(readme '/^## The two commands/,/^## /{/^    cmake -S /p}')
TESTY=$(readme '/^## The two commands/,/^## /{/^    \.\/test\.sh/p}')
for radek in PREDPOKLADY SPUSTENI TESTY; do
    [ -n "${!radek}" ] || { echo "$0: no $radek line found in README.md" >&2; exit 1; }
done
echo "prerequisites: $PREDPOKLADY"
echo "run command:   $SPUSTENI"
echo "test command:  $TESTY"

krok() { echo; echo "=== $(date +%T) $*"; }

krok "debootstrap --variant=minbase bookworm $KOREN"
debootstrap --variant=minbase bookworm "$KOREN" >"$KOREN.debootstrap.log" 2>&1 ||
    { tail -n 30 "$KOREN.debootstrap.log"; exit 1; }
cp /etc/resolv.conf "$KOREN/etc/resolv.conf"
# An installed Debian takes its security and point-release updates too; debootstrap sets up
# only the release itself.
cat >"$KOREN/etc/apt/sources.list" <<'EOS'
deb http://deb.debian.org/debian bookworm main
deb http://deb.debian.org/debian bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOS
# debootstrap writes no /etc/hosts, which an installed system has: without it "localhost",
# where the browser suite's driver listens, does not resolve.
[ -e "$KOREN/etc/hosts" ] ||
    printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$KOREN/etc/hosts"
# A network that intercepts TLS (a company proxy, a sandbox) has an authority of its own that
# only the host trusts: the root gets the host's list as an extra one for Node (npm).
HOSTITEL_CA=/etc/ssl/certs/hostitel-ca.crt
mkdir -p "$KOREN/etc/ssl/certs"
cp "${NODE_EXTRA_CA_CERTS:-/etc/ssl/certs/ca-certificates.crt}" "$KOREN$HOSTITEL_CA" 2>/dev/null ||
    : >"$KOREN$HOSTITEL_CA"

# Runs a shell script inside the root: its own mount and process namespaces, so that /proc,
# /dev and every process started inside (tmux servers included) end with it.
v_koreni() {
    unshare --mount --pid --fork --kill-child /bin/sh -c '
        mount -t proc proc "$1/proc"
        mount --rbind /dev "$1/dev"
        mount --rbind /sys "$1/sys"
        exec chroot "$1" /usr/bin/env -i HOME=/root TERM=xterm-256color \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            DEBIAN_FRONTEND=noninteractive NODE_EXTRA_CA_CERTS="$2" \
            /bin/bash -euo pipefail -c "$3"' sh "$KOREN" "$HOSTITEL_CA" "$1"
}

krok "apt-get update; ${PREDPOKLADY/apt-get install/apt-get install -y --no-install-recommends}"
v_koreni "apt-get update -qq && ${PREDPOKLADY/apt-get install/apt-get install -y -qq --no-install-recommends} >/dev/null"

for klon in 1 2; do
    git clone -q --no-local "$REPO" "$KOREN/root/vorak-$klon"
done

# The run command in tmux at 80x25 in clone $1: waits for the main menu, then leaves through
# "Konec" and the credits and expects exit code 0.
SPUST_HRU='
cd "/root/vorak-$1"
cat >/tmp/spust-$1.sh <<EOS
cd /root/vorak-$1
'"$SPUSTENI"'
echo "EXIT=\$?" >/tmp/hra-$1.exit
sleep 600
EOS
tmux -L min -f /dev/null new-session -d -x 80 -y 25 -s hra$1 "sh /tmp/spust-$1.sh"
start=$(date +%s)
for _ in $(seq 1200); do
    tmux -L min capture-pane -p -t hra$1 | grep -qF "HLAVNI MENU:" && break
    sleep 0.1
done
if ! tmux -L min capture-pane -p -t hra$1 | grep -qF "HLAVNI MENU:"; then
    echo "the run command did not show the main menu:"; tmux -L min capture-pane -p -t hra$1
    exit 1
fi
echo "run command: main menu after $(( $(date +%s) - start )) s"
tmux -L min send-keys -t hra$1 K
for _ in $(seq 60); do
    [ -s /tmp/hra-$1.exit ] && break
    sleep 0.3
    tmux -L min send-keys -t hra$1 Space
done
tmux -L min kill-server
if [ "$(cat /tmp/hra-$1.exit 2>/dev/null)" != "EXIT=0" ]; then
    echo "the game did not end with 0: $(cat /tmp/hra-$1.exit 2>/dev/null)"; exit 1
fi
echo "run command: the game ended with exit code 0"
./build/vorak --version
'
SPUST_TESTY='
cd "/root/vorak-$1"
start=$(date +%s)
'"$TESTY"' </dev/null >/tmp/testy-$1.log 2>&1 || { cat /tmp/testy-$1.log; echo "the test command failed"; exit 1; }
grep -E "tests passed|all checks passed|fuzz: every" /tmp/testy-$1.log
echo "test command: passed in $(( $(date +%s) - start )) s"
'

krok "clone 1: the run command"
v_koreni "set -- 1; $SPUST_HRU"
krok "clone 1: then the test command"
v_koreni "set -- 1; $SPUST_TESTY"
krok "clone 2: the test command"
v_koreni "set -- 2; $SPUST_TESTY"
krok "clone 2: then the run command"
v_koreni "set -- 2; $SPUST_HRU"

krok "green: both commands pass in a minimal Debian bookworm root, in either order ($(date -u +%F))"
