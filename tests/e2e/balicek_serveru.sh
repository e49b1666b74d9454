#!/usr/bin/env bash
# End-to-end test of vorak-server's Debian package: unpacks it (dpkg -x), checks its files,
# conffile, dependencies, unit and manual page and what lintian says, and starts the unpacked
# program with the packaged configuration file pointed at a temporary folder and a free port.
# Usage: balicek_serveru.sh path/to/vorak-server_*.deb
set -u
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 path/to/vorak-server.deb" >&2
    exit 2
fi
DEB=$1
# shellcheck source=hlaseni.sh
. "$(dirname "${BASH_SOURCE[0]}")/hlaseni.sh"
KOREN=$(mktemp -d)
PID=
trap '[ -z "$PID" ] || kill "$PID" 2>/dev/null; rm -rf "$KOREN"' EXIT
dpkg -x "$DEB" "$KOREN" || exit 1

for f in usr/sbin/vorak-server usr/share/man/man8/vorak-server.8.gz lib/systemd/system/vorak-server.service \
    etc/vorak-server.conf usr/share/doc/vorak-server/copyright usr/share/doc/vorak-server/changelog.gz \
    usr/share/vorak-server/mesta.dat; do
    if [ -f "$KOREN/$f" ]; then ok "the package installs /$f"; else chyba "no /$f in the package"; fi
done
over "package name" "$(dpkg-deb -f "$DEB" Package)" vorak-server
over "the configuration file is a conffile" "$(dpkg-deb -I "$DEB" conffiles)" /etc/vorak-server.conf
zavislosti=$(dpkg-deb -f "$DEB" Depends)
for balik in libmicrohttpd12 libsodium23 libsqlite3-0 libpq5; do
    if [[ $zavislosti == *"$balik"* ]]; then ok "depends on $balik"; else chyba "no $balik in Depends: $zavislosti"; fi
done
jednotka=$KOREN/lib/systemd/system/vorak-server.service
for radek in "DynamicUser=yes" "StateDirectory=vorak-server" \
    "ExecStart=/usr/sbin/vorak-server --konfigurace /etc/vorak-server.conf"; do
    if grep -qxF "$radek" "$jednotka"; then ok "the unit: $radek"; else chyba "the unit lacks $radek"; fi
done
# The unit as systemd reads it (where systemd-analyze is there), with the unpacked program.
if command -v systemd-analyze >/dev/null 2>&1; then
    sed "s|/usr/sbin/vorak-server|$KOREN/usr/sbin/vorak-server|" "$jednotka" >"$KOREN/vorak-server.service"
    if vystup=$(systemd-analyze verify --man=no "$KOREN/vorak-server.service" 2>&1) && [ -z "$vystup" ]; then
        ok "systemd-analyze verify: the unit is sound"
    else
        chyba "systemd-analyze verify: $vystup"
    fi
fi
if command -v man >/dev/null && man -l "$KOREN/usr/share/man/man8/vorak-server.8.gz" 2>/dev/null | grep -qF -- "--databaze"; then
    ok "the manual page shows --databaze"
elif command -v man >/dev/null; then
    chyba "the manual page does not render"
fi
if lintian --fail-on error,warning "$DEB" >"$KOREN/lintian.log" 2>&1; then
    ok "lintian: no error, no warning"
else
    chyba "lintian: $(cat "$KOREN/lintian.log")"
fi

# The unpacked program on the packaged configuration, its database and port moved.
sed -e "s|^databaze = .*|databaze = $KOREN/vorak.sqlite|" -e "s|^port = .*|port = 0|" \
    "$KOREN/etc/vorak-server.conf" >"$KOREN/vorak-server.conf"
"$KOREN/usr/sbin/vorak-server" --konfigurace "$KOREN/vorak-server.conf" 2>"$KOREN/log" &
PID=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$KOREN/log")
    [ -z "$port" ] || break
    sleep 0.1
done
if [ -n "$port" ]; then
    zdravi=$(python3 -c "import urllib.request,sys; print(urllib.request.urlopen('http://127.0.0.1:$port/api/zdravi', timeout=10).status)" 2>&1)
    over "the packaged server answers on its configuration" "$zdravi" 200
else
    chyba "the packaged server did not start: $(cat "$KOREN/log")"
fi
kill -TERM "$PID"
wait "$PID"
over "it ends with 0 on SIGTERM" "$?" 0
PID=
if [ -f "$KOREN/vorak.sqlite" ]; then ok "its SQLite database where the configuration says"; else chyba "no database made"; fi
konec_sady
