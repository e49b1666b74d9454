#!/usr/bin/env python3
"""The server's figures: verified submissions a second with SQLite and with PostgreSQL, against
the bare verification rate of the same records in the same run, and the p50/p99 latency of a
submission under that load. The records are those of the tests' verifier (the engine's real
replay comes with records). Each database starts empty, so every submission is verified and
stored.

Usage: bench/server.py BUILD [N [CLIENTS]]   (BUILD holds vorak-server-zkouska,
       vorak_server_podpis and vorak_server_zatez: cmake --build BUILD --target vorak_server_zatez)
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # the suite's modules leave no __pycache__ in the clone
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import server as S  # noqa: E402
import server_postgres as P  # noqa: E402


def main():
    build = os.path.abspath(sys.argv[1])
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    klientu = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    binar = os.path.join(build, "vorak-server-zkouska")
    zatez = os.path.join(build, "vorak_server_zatez")
    slozka = tempfile.mkdtemp(prefix="vorak-bench-")
    os.chmod(slozka, 0o700)
    klastr = None
    try:
        zaznamy = os.path.join(slozka, "zaznamy")
        os.makedirs(zaznamy)
        subprocess.run([os.path.join(build, "vorak_server_podpis"), "mnoho", str(n), "500", zaznamy],
                       check=True, stdout=subprocess.DEVNULL)
        vlaken = os.cpu_count()
        r = subprocess.run([zatez, "overeni", zaznamy, str(n), str(vlaken)], capture_output=True,
                           text=True, check=True).stdout.split()
        print(f"bare verification (envelope, signature, replay) on {vlaken} threads: {r[2]} records/s")
        volby = ("--za-minutu-adresa", "0", "--za-minutu-hrac", "0", "--max-spojeni-adresa", "1000",
                 "--max-zaznam", "1048576")
        klastr = P.Klastr(slozka)
        for jmeno, db in (("SQLite", os.path.join(slozka, "bench.sqlite")),
                          ("PostgreSQL", klastr.databaze("bench"))):
            s = S.Server(binar, db, *volby)
            try:
                r = subprocess.run([zatez, "podani", str(s.port), zaznamy, str(n), str(klientu)],
                                   capture_output=True, text=True).stdout.split()
            finally:
                s.zastav()
            print(f"{jmeno}: {r[1]} submissions in, {r[2]} verified submissions/s from {klientu} clients,"
                  f" latency p50 {r[3]} ms, p99 {r[4]} ms, {r[5]} not 201")
    finally:
        if klastr:
            klastr.stop()
        shutil.rmtree(slozka, ignore_errors=True)


if __name__ == "__main__":
    main()
