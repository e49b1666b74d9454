#!/usr/bin/env bash
# Checks the README on a fresh minimal Debian: makes a bookworm root with
# `debootstrap --variant=minbase` in FOLDER, installs there only the README's first
# prerequisites line (what cloning and the run command need) with --no-install-recommends,
# clones this repository's committed HEAD inside the root with the root's own git and runs the
# run command (the game driven from the host's tmux, ended through its main menu), and checks
# that the Debian package's command there stops with the packages it lacks; then it installs
# the second line (the test command's) and runs the test command in that clone, with the
# root bound onto itself as an installed system's / is, then the README's install command and
# both manual pages in a UTF-8 locale; and in a second clone the test command first, in a
# plain chroot whose / is no mount point, and the run command after it.
# Usage, as root on Debian with debootstrap, git, tmux and util-linux:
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
radky_instalace() { sed -n '/^## Prerequisites/,/^## /{/^    apt-get install /p}' "$REPO/README.md" | sed 's/^ *//'; }
PRO_HRU=$(radky_instalace | sed -n 1p)
PRO_TESTY=$(radky_instalace | sed -n 2p)
SPUSTENI=$(readme '/^## The two commands/,/^## /{/^    cmake -S /p}')
TESTY=$(readme '/^## The two commands/,/^## /{/^    \.\/test\.sh/p}')
INSTALACE=$(readme '/^## More commands/,/^## /{/^    cmake --install build --prefix ~\/.local/p}' | sed 's/ && .*//')
for radek in PRO_HRU PRO_TESTY SPUSTENI TESTY INSTALACE; do
    [ -n "${!radek}" ] || { echo "$0: no $radek line found in README.md" >&2; exit 1; }
done
echo "to clone and run: $PRO_HRU"
echo "to test as well:  $PRO_TESTY"
echo "run command:      $SPUSTENI"
echo "test command:     $TESTY"
echo "install command:  $INSTALACE"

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

# Runs a shell script inside the root: its own mount and process namespaces (their mounts
# private), so that /proc, /dev and every process started inside (tmux servers included) end
# with it. With JAKO_SYSTEM=1 the root is bound onto itself first, so that its / is a mount
# point, as an installed system's is; otherwise it is a plain chroot, / a folder of the
# host's file system.
JAKO_SYSTEM=0
v_koreni() {
    unshare --mount --pid --fork --kill-child /bin/sh -c '
        [ "$4" = 0 ] || mount --bind "$1" "$1"
        mount -t proc proc "$1/proc"
        mount --rbind /dev "$1/dev"
        mount --rbind /sys "$1/sys"
        exec chroot "$1" /usr/bin/env -i HOME=/root TERM=xterm-256color \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            DEBIAN_FRONTEND=noninteractive NODE_EXTRA_CA_CERTS="$2" \
            /bin/bash -euo pipefail -c "$3"' sh "$KOREN" "$HOSTITEL_CA" "$1" "$JAKO_SYSTEM"
}

instaluj() {
    krok "apt-get update; ${1/apt-get install/apt-get install -y --no-install-recommends}"
    v_koreni "apt-get update -qq && ${1/apt-get install/apt-get install -y -qq --no-install-recommends} >/dev/null"
}

# The committed HEAD as a bare repository inside the root, cloned there by the root's git.
git clone -q --bare --no-local "$REPO" "$KOREN/srv/vorak.git"
klonuj() {
    krok "clone $1 inside the root"
    v_koreni "git clone -q /srv/vorak.git /root/vorak-$1 && git -C /root/vorak-$1 log --oneline -1"
}

# The run command in clone $1, in the host's tmux at 80x25 (the root need not have tmux):
# waits for the main menu, then leaves through "Konec" and the credits and expects exit code 0.
SOKET="vorak-min-$$"
tm() { tmux -L "$SOKET" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true' EXIT
spust_hru() {
    krok "clone $1: the run command"
    cat >"$KOREN/tmp/spust-$1.sh" <<EOS
cd /root/vorak-$1
$SPUSTENI
echo "EXIT=\$?" >/tmp/hra-$1.exit
sleep 600
EOS
    rm -f "$KOREN/tmp/hra-$1.exit"
    tm new-session -d -x 80 -y 25 -s "hra$1" \
        "unshare --mount --pid --fork --kill-child /bin/sh -c 'mount -t proc proc \"\$1/proc\"; mount --rbind /dev \"\$1/dev\"; exec chroot \"\$1\" /usr/bin/env -i HOME=/root TERM=tmux-256color PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/sh /tmp/spust-$1.sh' sh '$KOREN'"
    local start
    start=$(date +%s)
    for _ in $(seq 1200); do
        tm capture-pane -p -t "hra$1" | grep -qF "HLAVNI MENU:" && break
        sleep 0.1
    done
    if ! tm capture-pane -p -t "hra$1" | grep -qF "HLAVNI MENU:"; then
        echo "the run command did not show the main menu:"
        tm capture-pane -p -t "hra$1"
        exit 1
    fi
    echo "run command: main menu after $(($(date +%s) - start)) s"
    tm send-keys -t "hra$1" K
    for _ in $(seq 60); do
        [ -s "$KOREN/tmp/hra-$1.exit" ] && break
        sleep 0.3
        tm send-keys -t "hra$1" Space
    done
    tm kill-session -t "hra$1"
    if [ "$(cat "$KOREN/tmp/hra-$1.exit" 2>/dev/null)" != "EXIT=0" ]; then
        echo "the game did not end with 0: $(cat "$KOREN/tmp/hra-$1.exit" 2>/dev/null)"
        exit 1
    fi
    echo "run command: the game ended with exit code 0"
    v_koreni "/root/vorak-$1/build/vorak --version"
}

SPUST_TESTY='
cd "/root/vorak-$1"
if mountpoint -q /; then echo "/ is a mount point"; else echo "/ is no mount point (a plain chroot)"; fi
start=$(date +%s)
'"$TESTY"' </dev/null >/tmp/testy-$1.log 2>&1 || { cat /tmp/testy-$1.log; echo "the test command failed"; exit 1; }
grep -E "tests passed|all checks passed|fuzz: every|test.sh: |^  (passed|FAILED|left out) " /tmp/testy-$1.log
echo "test command: passed in $(( $(date +%s) - start )) s"
'

# The package command of the README in a root with only the first line: cpack stops and
# names what it lacks, rather than making a package that depends on nothing.
BALIK_BEZ='
cd /root/vorak-1/build
if cpack -G DEB >/tmp/cpack.log 2>&1; then cat /tmp/cpack.log; echo "cpack made a package without dpkg-dev"; exit 1; fi
grep -F "apt-get install dpkg-dev file" /tmp/cpack.log
'
# The README's install command, and both manual pages through man in a UTF-8 locale, the
# Czech one with every letter of its name line.
MANUAL='
cd /root/vorak-1
'"$INSTALACE"' >/dev/null
export PATH=/root/.local/bin:$PATH LANG=C.UTF-8
man 6 vorak >/tmp/man-en.txt 2>&1
grep -m1 -F "merchant" /tmp/man-en.txt
man -L cs 6 vorak >/tmp/man-cs.txt 2>&1
grep -m1 -F "čínský kupec" /tmp/man-cs.txt
'

instaluj "$PRO_HRU"
klonuj 1
spust_hru 1
krok "clone 1: the package command without dpkg-dev and file"
v_koreni "$BALIK_BEZ"
instaluj "$PRO_TESTY"
krok "clone 1: then the test command, / a mount point"
JAKO_SYSTEM=1 v_koreni "set -- 1; $SPUST_TESTY"
krok "clone 1: the install command and the manual pages"
v_koreni "$MANUAL"
klonuj 2
krok "clone 2: the test command, in a plain chroot"
v_koreni "set -- 2; $SPUST_TESTY"
spust_hru 2

krok "green: both commands pass in a minimal Debian bookworm root, in either order ($(date -u +%F))"
