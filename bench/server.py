#!/usr/bin/env python3
"""The server's figures: verified submissions a second with SQLite and with PostgreSQL, against
the bare verification rate of the same records in the same run, and the p50/p99 latency of a
submission under that load: first vorak-server itself on real records of the game (made by
vorak_server_zaznam, each replayed by the engine), then the service alone with the tests'
verifier on records of its own shape. Each database starts empty, so every submission is
verified and stored.

Usage: bench/server.py BUILD [N [CLIENTS [REAL]]]   (BUILD holds vorak-server,
       vorak-server-zkouska, vorak_server_podpis, vorak_server_zaznam and vorak_server_zatez:
       cmake --build BUILD --target vorak_server_zatez; REAL real records, 3000 unless given)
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
    skutecnych = int(sys.argv[4]) if len(sys.argv) > 4 else 3000
    binar = os.path.join(build, "vorak-server-zkouska")
    zatez = os.path.join(build, "vorak_server_zatez")
    slozka = tempfile.mkdtemp(prefix="vorak-bench-")
    os.chmod(slozka, 0o700)
    klastr = None
    try:
        volby = ("--za-minutu-adresa", "0", "--za-minutu-hrac", "0", "--max-spojeni-adresa", "1000",
                 "--max-zaznam", "1048576")
        vlaken = os.cpu_count()
        klastr = P.Klastr(slozka)

        # The program itself on real records of the game.
        skutecne = os.path.join(slozka, "skutecne")
        os.makedirs(skutecne)
        hry = S.skutecne_hry(os.path.join(build, "vorak_server_zaznam"), skutecnych)
        podpis = os.path.join(build, "vorak_server_podpis")
        bajtu = 0
        for i, (_, z, jmeno, _, _) in enumerate(hry):
            with open(os.path.join(skutecne, f"{i}.zaznam"), "wb") as f:
                telo = S.podepis(podpis, "hrac-" + jmeno, z)
                bajtu += len(telo)
                f.write(telo)
        r = subprocess.run([zatez, "overeni", skutecne, str(len(hry)), str(vlaken),
                            os.path.join(build, "mesta.dat")], capture_output=True, text=True,
                           check=True).stdout.split()
        print(f"real records: {len(hry)}, {bajtu // len(hry)} bytes each on average")
        print(f"bare verification by the engine's replay (envelope, signature, replay) on {vlaken}"
              f" threads: {r[2]} records/s")
        for jmeno, db in (("SQLite", os.path.join(slozka, "skutecne.sqlite")),
                          ("PostgreSQL", klastr.databaze("skutecne"))):
            s = S.Server(os.path.join(build, "vorak-server"), db, *volby)
            try:
                r = subprocess.run([zatez, "podani", str(s.port), skutecne, str(len(hry)), str(klientu)],
                                   capture_output=True, text=True).stdout.split()
            finally:
                s.zastav()
            print(f"vorak-server, {jmeno}: {r[1]} submissions in, {r[2]} verified submissions/s from"
                  f" {klientu} clients, latency p50 {r[3]} ms, p99 {r[4]} ms, {r[5]} not 201")

        # The service around the verifier, with the tests' verifier.
        zaznamy = os.path.join(slozka, "zaznamy")
        os.makedirs(zaznamy)
        subprocess.run([os.path.join(build, "vorak_server_podpis"), "mnoho", str(n), "500", zaznamy],
                       check=True, stdout=subprocess.DEVNULL)
        r = subprocess.run([zatez, "overeni", zaznamy, str(n), str(vlaken)], capture_output=True,
                           text=True, check=True).stdout.split()
        print(f"bare verification by the tests' verifier on {vlaken} threads: {r[2]} records/s")
        for jmeno, db in (("SQLite", os.path.join(slozka, "bench.sqlite")),
                          ("PostgreSQL", klastr.databaze("bench"))):
            s = S.Server(binar, db, *volby)
            try:
                r = subprocess.run([zatez, "podani", str(s.port), zaznamy, str(n), str(klientu)],
                                   capture_output=True, text=True).stdout.split()
            finally:
                s.zastav()
            print(f"the tests' verifier, {jmeno}: {r[1]} submissions in, {r[2]} verified submissions/s from {klientu} clients,"
                  f" latency p50 {r[3]} ms, p99 {r[4]} ms, {r[5]} not 201")
    finally:
        if klastr:
            klastr.stop()
        shutil.rmtree(slozka, ignore_errors=True)


if __name__ == "__main__":
    main()
