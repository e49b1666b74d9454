#!/usr/bin/env bash
# Many players on one host over a real sshd. The Debian package is installed by dpkg into a
# temporary root (an overlay over this machine's root, in a mount namespace of its own, so
# nothing here changes), real user accounts are made there, and sshd listens on a loopback
# port with the game as every player's forced command. Each player logs in over ssh in a tmux
# pane, starts a new game (recorded, as every game is), saves it into a slot of their own data
# directory, and then all of them quit at the same moment into the hall of fame, whose helper
# replays each game's record before it enters it: each keeps their own slots, and the one
# table holds five of their equal fortunes, the five told they entered, none lost. One of them
# loads instead a save whose cash was edited by hand: they are told that an unverified game
# cannot enter, and the table never shows it. A hostile account outside group
# games tries the files and feeds the helper what no game sends, then floods it while the
# players quit: the table stays as the players made it, and every quit is answered at once.
# Usage: hostitel.sh path/to/vorak_*.deb [players]  (root; tmux, openssh-server, openssh-client)
set -u

if [ "${1:-}" = --uvnitr ]; then
    shift
    UVNITR=1
else
    UVNITR=0
fi
if [ $# -lt 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 path/to/vorak.deb [players]" >&2
    exit 2
fi
DEB=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
HRACU=${2:-20}

if [ "$(id -u)" -ne 0 ]; then
    echo "FAIL - the many-player test needs root (a mount namespace, chroot, user accounts)"
    exit 1
fi
for prikaz in tmux sshd ssh ssh-keygen unshare chroot; do
    if ! command -v "$prikaz" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$prikaz" ]; then
        echo "FAIL - $prikaz is missing (the README's prerequisites: tmux, openssh-server, openssh-client)"
        exit 1
    fi
done
if [ "$UVNITR" -eq 0 ]; then
    # Everything mounted below vanishes with the namespace, whatever ends the script, and
    # none of it reaches the outside. Where / is not a mount point (a plain chroot) its
    # propagation cannot be changed; the mounts of such a root are then taken as they are if
    # none that shows is shared with another namespace (the root made in a mount namespace
    # of its own, private, as tools/minimalni-debian.sh does).
    if unshare --mount --propagation private true 2>/dev/null; then
        exec unshare --mount --propagation private bash "$0" --uvnitr "$DEB" "$HRACU"
    fi
    if [ ! -r /proc/self/mountinfo ] || grep -q ' shared:' /proc/self/mountinfo; then
        echo "FAIL - / is not a mount point here (a chroot?) and its mounts may be shared, so the test's mounts could reach the outside: bind the root onto itself before entering it (mount --bind DIR DIR), or enter it from a mount namespace of its own (unshare --mount chroot DIR), with /proc mounted inside"
        exit 1
    fi
    exec unshare --mount --propagation unchanged bash "$0" --uvnitr "$DEB" "$HRACU"
fi

PRACE=$(mktemp -d /var/tmp/vorak-hostitel.XXXXXX)
KOREN=$PRACE/koren
SOKET="vorak-hostitel-$$"
tm() { tmux -L "$SOKET" -f /dev/null "$@"; }
uklid() {
    tm kill-server >/dev/null 2>&1
    [ -f "$KOREN/run/sshd-vorak.pid" ] && kill "$(cat "$KOREN/run/sshd-vorak.pid")" 2>/dev/null
    sleep 0.2
    umount -R "$KOREN" 2>/dev/null || umount -lR "$KOREN" 2>/dev/null
    rm -rf "$PRACE"
}
trap uklid EXIT

# shellcheck source=hlaseni.sh
. "$(dirname "${BASH_SOURCE[0]}")/hlaseni.sh"
v_koreni() { chroot "$KOREN" "$@"; }

# --- The temporary root with the package installed. ---
mkdir -p "$PRACE/horni" "$PRACE/prace" "$KOREN"
mount -t overlay overlay -o "lowerdir=/,upperdir=$PRACE/horni,workdir=$PRACE/prace" "$KOREN" ||
    { echo "FAIL - no overlay root"; exit 1; }
mount --bind /proc "$KOREN/proc"
mount --rbind /dev "$KOREN/dev"
mount -t tmpfs tmpfs "$KOREN/run"
mount -t tmpfs tmpfs "$KOREN/tmp"
mkdir -p "$KOREN/run/sshd"
cp "$DEB" "$KOREN/tmp/vorak.deb"
if v_koreni dpkg -i /tmp/vorak.deb >"$PRACE/dpkg.log" 2>&1; then
    ok "dpkg installs the package in the temporary root"
else
    chyba "dpkg -i failed"; cat "$PRACE/dpkg.log"; exit 1
fi
over "the helper is set-group-id games" "$(stat -c '%A %U:%G' "$KOREN/usr/lib/games/vorak/vorak-tabulka")" \
    "-rwxr-sr-x root:games"
over "the shared table" "$(stat -c '%a %U:%G' "$KOREN/var/games/vorak/tabulka.dat")" "664 root:games"
over "its lock file, the helper's alone" "$(stat -c '%a %U:%G' "$KOREN/var/games/vorak/.vorak.lock")" "660 root:games"
over "its folder is root's" "$(stat -c '%a %U:%G' "$KOREN/var/games/vorak")" "755 root:root"
# An upgrade from a package that left the lock open to every player closes it.
chmod 0664 "$KOREN/var/games/vorak/.vorak.lock"
v_koreni /var/lib/dpkg/info/vorak.postinst configure
over "configured again, the lock is closed again" "$(stat -c '%a %U:%G' "$KOREN/var/games/vorak/.vorak.lock")" "660 root:games"

# --- A hostile user outside group games, against the files and the helper. ---
v_koreni useradd -M -s /bin/sh zloduch || exit 1
UTOK=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/utok_na_tabulku.py
cp "$UTOK" "$KOREN/tmp/utok.py"
jako_zloduch() { chroot --userspec=zloduch:zloduch "$KOREN" "$@"; }
over "the attacker is not of group games" "$(jako_zloduch id -Gn)" "zloduch"
jako_zloduch python3 /tmp/utok.py zkus >"$PRACE/utok.log" 2>&1
grep -v '^FAIL' "$PRACE/utok.log"
while IFS= read -r r; do chyba "${r#FAIL - }"; done < <(grep '^FAIL' "$PRACE/utok.log")
grep -q '^ok' "$PRACE/utok.log" || chyba "the attacks did not run: $(tail -n 3 "$PRACE/utok.log")"

# --- Accounts, keys and sshd on a free loopback port. ---
ssh-keygen -q -t ed25519 -N '' -f "$PRACE/klic" || exit 1
DATA="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)"
hrac() { printf 'hrac%02d' "$1"; }
for i in $(seq 1 "$HRACU"); do
    u=$(hrac "$i")
    v_koreni useradd -m -s /bin/sh "$u" || exit 1
    v_koreni usermod -p '*' "$u" # no password, yet not locked: keys only
    d="$KOREN/home/$u"
    mkdir -p "$d/.ssh" "$d/.local/share/vorak"
    cp "$PRACE/klic.pub" "$d/.ssh/authorized_keys"
    # Slot 1 of the first player: the known game with their name and a million in cash typed
    # in by hand (no record backs it).
    if [ "$i" -eq 1 ]; then
        { printf 'Hrac %02d\n' "$i"; sed -n 2p "$DATA/save_znama.dat" |
            awk '{ $6 = 1000000; $7 = 0; $8 = 0; print $0 " " }'; sed -n 3p "$DATA/save_znama.dat" | tr -d '\n'; } \
            >"$d/.local/share/vorak/save1.dat"
    fi
    printf 'Moje\n\n\n\n\n\n\n\n\n\n' >"$d/.local/share/vorak/saves.dat"
    printf ' 8:00:00\n\n\n\n\n\n\n\n\n\n' >"$d/.local/share/vorak/time.dat"
    chmod 700 "$d/.ssh"
    chmod 600 "$d/.ssh/authorized_keys"
    v_koreni chown -R "$u:$u" "/home/$u"
done
v_koreni ssh-keygen -A >/dev/null
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$KOREN/etc/ssh/sshd_config_vorak" <<EOF
Port $PORT
ListenAddress 127.0.0.1
PidFile /run/sshd-vorak.pid
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PubkeyAuthentication yes
AcceptEnv LANG LC_*
MaxStartups 100
PerSourceMaxStartups none
Match User hrac*
    ForceCommand /usr/games/vorak
EOF
v_koreni /usr/sbin/sshd -f /etc/ssh/sshd_config_vorak -E /tmp/sshd.log || { chyba "sshd did not start"; exit 1; }
for _ in $(seq 50); do (: </dev/tcp/127.0.0.1/"$PORT") 2>/dev/null && break; sleep 0.1; done

# --- The players, each over ssh in a pane of 80 x 25. ---
# A login that ssh itself gives up (exit code 255: no connection, no key exchange) is tried
# again twice, and each such try is reported below with ssh's own words.
export LC_ALL=C.UTF-8
tm new-session -d -x 80 -y 25 -s zaklad "sleep 600"
for i in $(seq 1 "$HRACU"); do
    tm new-session -d -x 80 -y 25 -s "$(hrac "$i")" \
        "for n in 1 2 3; do ssh -tt -o LogLevel=ERROR -E $PRACE/ssh-$(hrac "$i").log -p $PORT -i $PRACE/klic -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o SendEnv=LC_ALL $(hrac "$i")@127.0.0.1; r=\$?; echo ssh ended: \$r; [ \$r -eq 255 ] || break; sleep 1; done; sleep 600"
done
obrazovka() { tm capture-pane -p -t "$1"; }
cekej_na() { # session text [seconds]
    local konec=$((SECONDS + ${3:-20}))
    while [ $SECONDS -le $konec ]; do
        obrazovka "$1" | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}
krok() { # session keys text: sends the keys, then waits for the text
    tm send-keys -t "$1" -l "$2"
    cekej_na "$1" "$3" || { chyba "$1: no '$3' after '$2'"; obrazovka "$1"; return 1; }
}
hraj_do_menu() { # a new game (the first player loads slot 1), saved into slot 2, back in the main menu
    local s=$1
    cekej_na "$s" "HLAVNI MENU:" 30 || {
        chyba "$s: no main menu over ssh"; obrazovka "$s" | grep -v '^$'
        return 1
    }
    if [ "$s" = "$(hrac 1)" ]; then
        krok "$s" N "ZDE SI MUZES NAHRAT HRU" &&
            krok "$s" 1 "Zadej pozici" && tm send-keys -t "$s" Enter &&
            cekej_na "$s" "Hra byla úspešně nahrána" && krok "$s" " " "CO MUZES PODNIKNOUT:"
    else
        krok "$s" Z "OBTIZNOST HRY:" && krok "$s" S "PROSIM ZADEJTE VASE JMENO:" &&
            krok "$s" "Hrac ${s#hrac}" "Hrac ${s#hrac}" && tm send-keys -t "$s" Enter &&
            cekej_na "$s" "CO MUZES PODNIKNOUT:"
    fi &&
        krok "$s" Z "HLAVNI MENU:" && krok "$s" U "ZDE SI MŮŽEŠ ULOŽIT HRU" &&
        krok "$s" 2 "Zadej pozici" && tm send-keys -t "$s" Enter &&
        cekej_na "$s" "Napiš, jak se bude jmenovat" && krok "$s" "Kopie $s" "Kopie $s" &&
        tm send-keys -t "$s" Enter && cekej_na "$s" "Hra byla uložena" &&
        krok "$s" " " "HLAVNI MENU:"
}
ms() { echo $(($(date +%s%N) / 1000000)); }
ZACATEK=$(ms)
procesy=()
for i in $(seq 1 "$HRACU"); do
    hraj_do_menu "$(hrac "$i")" >"$PRACE/hrac$i.log" 2>&1 &
    procesy+=($!)
done
for p in "${procesy[@]}"; do wait "$p"; done
cat "$PRACE"/hrac*.log
for i in $(seq 1 "$HRACU"); do
    u=$(hrac "$i")
    if [ -s "$PRACE/ssh-$u.log" ]; then sed "s/^/# $u, ssh: /" "$PRACE/ssh-$u.log"; fi
done
pripraveno=$(grep -c FAIL "$PRACE"/hrac*.log | awk -F: '{ s += $2 } END { print s + 0 }')
over "every player logged in, started a game (one loaded) and saved over ssh" "$pripraveno" 0
echo "# $HRACU players logged in, started a game (one loaded) and saved, side by side, in $(($(ms) - ZACATEK)) ms"
if [ "$pripraveno" -gt 0 ]; then # the rest needs every player in the game: sshd's word, and end
    tail -n 20 "$KOREN/tmp/sshd.log" | sed 's/^/# sshd: /'
    konec_sady
fi

# Each keeps their own slots, in their own data directory, owned by them.
for i in $(seq 1 "$HRACU"); do
    u=$(hrac "$i")
    d="$KOREN/home/$u/.local/share/vorak"
    jmena=$(sed -n 3p "$d/saves.dat" 2>/dev/null)
    over "$u: slot 2 holds their own save" "$jmena" "Kopie $u"
    over "$u: the saved game is theirs" "$(head -n 1 "$d/save2.dat" 2>/dev/null)" "$(printf 'Hrac %02d' "$i")"
    over "$u: their files are theirs" \
        "$(v_koreni stat -c %U "/home/$u/.local/share/vorak/save2.dat" "/home/$u/.local/share/vorak/saves.dat" | sort -u)" "$u"
done

# --- All of them quit at the same moment, in a shuffled order, while the attacker floods the
# helper from sixty processes, holds a flock of the table (anybody may read it) and tries to
# hold one of the lock. ---
jako_zloduch python3 /tmp/utok.py zaplav 3 >"$PRACE/zaplava.log" 2>&1 &
ZAPLAVA=$!
jako_zloduch flock -s /var/games/vorak/tabulka.dat sleep 5 &
DRZI=$!
jako_zloduch flock -x /var/games/vorak/.vorak.lock sleep 5 2>/dev/null &
DRZI_ZAMEK=$!
sleep 0.5
ZACATEK=$(ms)
for i in $(seq 1 "$HRACU" | shuf); do tm send-keys -t "$(hrac "$i")" K; done
vstoupili=0
zapsani=""
for i in $(seq 1 "$HRACU"); do
    u=$(hrac "$i")
    konec=$((SECONDS + 60))
    vysledek=""
    while [ $SECONDS -le $konec ] && [ -z "$vysledek" ]; do
        o=$(obrazovka "$u")
        if grep -qF "Gratuluji zapsal jsi se" <<<"$o"; then vysledek=vstoupil
        elif grep -qF "nezapíšeš se však" <<<"$o"; then vysledek=nevstoupil
        elif grep -qF "Hra z neověřené uložené hry do tabulky nevstoupí" <<<"$o"; then vysledek=neoverena
        elif grep -qF "Záznam hry neplatí" <<<"$o"; then vysledek=neplatna
        elif grep -qF "Zápis do tabulky se nepodařil" <<<"$o"; then vysledek=selhal
        else sleep 0.1; fi
    done
    [ "$vysledek" = vstoupil ] && vstoupili=$((vstoupili + 1)) && zapsani+="$(printf 'Hrac %s' "${u#hrac}")"$'\n'
    if [ "$i" -eq 1 ]; then
        over "$u (cash edited into the save) is told the game is unverified" "$vysledek" neoverena
    elif [ "$vysledek" != vstoupil ] && [ "$vysledek" != nevstoupil ]; then
        chyba "$u: '$vysledek'"; obrazovka "$u"
    fi
done
TRVANI=$(($(ms) - ZACATEK))
echo "# $HRACU players quit at once under the flood: $vstoupili entered the table, all answered within $TRVANI ms"
over "every quit answered within 2.5 s under the flood" "$([ "$TRVANI" -le 2500 ] && echo yes || echo "no, $TRVANI ms")" yes
wait "$ZAPLAVA"
kill "$DRZI" "$DRZI_ZAMEK" 2>/dev/null; wait "$DRZI" "$DRZI_ZAMEK" 2>/dev/null
cat "$PRACE/zaplava.log"
grep -q '^# attacker: [1-9]' "$PRACE/zaplava.log" || chyba "the flood did not run"
# Every new game has the same fortune: the first five to quit enter, the others equal the
# fifth and stay out. The table holds exactly the five told they entered, at that fortune.
over "five players entered" "$vstoupili" 5
over "the one table holds the five who entered, none lost" \
    "$(sed -n '1~2p' "$KOREN/var/games/vorak/tabulka.dat" | sort)" "$(printf '%s' "$zapsani" | sort)"
over "each at the fortune their replayed game reached" \
    "$(sed -n '2~2p' "$KOREN/var/games/vorak/tabulka.dat" | sort -u)" "5000 2 "
over "the edited save never reached the table" \
    "$(grep -c "$(printf 'Hrac %02d' 1)" "$KOREN/var/games/vorak/tabulka.dat")" 0
over "the table is still root's and the group's" "$(stat -c '%a %U:%G' "$KOREN/var/games/vorak/tabulka.dat")" "664 root:games"
over "the lock is still the group's alone" "$(stat -c '%a %U:%G' "$KOREN/var/games/vorak/.vorak.lock")" "660 root:games"
over "nothing else in the shared folder" "$(ls -A "$KOREN/var/games/vorak" | tr '\n' ' ')" ".vorak.lock tabulka.dat "
over "the lock holds no record" "$(stat -c %s "$KOREN/var/games/vorak/.vorak.lock")" 0

[ "$CHYBY" -eq 0 ] || tail -n 20 "$KOREN/tmp/sshd.log"
konec_sady
