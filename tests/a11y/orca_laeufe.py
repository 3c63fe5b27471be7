#!/usr/bin/python3
"""The screen-reader suite run again and again: does it hold, run after run?

  orca_laeufe.py BINDIR [--runs N] [--streams S] [--keep DIR] [FLOW...]

Runs orca_flows.py BINDIR (all flows, or only FLOW...) N times (default 20), S runs at once
(default 3; each run has its own temporary folder, and so its own private desktops and
KALVORA_*_HOME folders). A run that fails keeps its output and every flow's probe output
and Orca logs in DIR/lauf-NN (default: a new folder under /tmp); a clean run leaves
nothing. At the end: how many runs were clean, the longest row of clean runs in the order
they were started, the load average before and after, and each run's key-to-speech median.
Exit code 0 only when every run was clean.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import time

HIER = os.path.dirname(os.path.abspath(__file__))
FLOWS = os.path.join(HIER, "orca_flows.py")
PYTHON = "/usr/bin/python3"


def last(bindir, nr, flows, keep):
    """One run of the suite; returns (nr, clean, seconds, summary lines)."""
    t = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="kalvora-laeufe-") as ordner:
        logs = os.path.join(ordner, "logs")
        temp = os.path.join(ordner, "tmp")
        os.makedirs(temp)
        env = dict(os.environ, TMPDIR=temp, KALVORA_ORCA_LOGS=logs)
        lauf = subprocess.run([PYTHON, FLOWS, bindir] + flows, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
        sauber = lauf.returncode == 0
        zeilen = [z for z in lauf.stdout.splitlines()
                  if z.startswith("FAIL") or z.startswith("    ") or "heard right" in z or
                  "first word" in z or z.startswith("unknown")]
        if not sauber:
            ziel = os.path.join(keep, "lauf-%02d" % nr)
            os.makedirs(ziel)
            with open(os.path.join(ziel, "ausgabe.txt"), "w", encoding="utf-8") as f:
                f.write(lauf.stdout)
            if os.path.isdir(logs):
                shutil.copytree(logs, os.path.join(ziel, "logs"))
    return nr, sauber, time.monotonic() - t, zeilen


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("bindir")
    p.add_argument("flows", nargs="*")
    p.add_argument("--runs", type=int, default=20)
    p.add_argument("--streams", type=int, default=3)
    p.add_argument("--keep")
    a = p.parse_intermixed_args(argv)
    keep = a.keep or tempfile.mkdtemp(prefix="kalvora-laeufe-fehler-")
    os.makedirs(keep, exist_ok=True)
    bindir = os.path.abspath(a.bindir)
    vorher = os.getloadavg()
    ergebnis = {}
    with concurrent.futures.ThreadPoolExecutor(max(1, a.streams)) as pool:
        for nr, sauber, dauer, zeilen in pool.map(
                lambda n: last(bindir, n, a.flows, keep), range(1, a.runs + 1)):
            ergebnis[nr] = sauber
            print("run %2d %s (%.0f s)" % (nr, "clean" if sauber else "FAILED", dauer))
            for z in zeilen:
                print("  " + z)
            sys.stdout.flush()
    reihe = laengste = 0
    for nr in sorted(ergebnis):
        reihe = reihe + 1 if ergebnis[nr] else 0
        laengste = max(laengste, reihe)
    sauber = sum(ergebnis.values())
    print("%d of %d runs clean, at most %d clean in a row (%d at once); load before %s, after %s"
          % (sauber, a.runs, laengste, a.streams, " ".join("%.2f" % x for x in vorher),
             " ".join("%.2f" % x for x in os.getloadavg())))
    if sauber < a.runs:
        print("the failed runs' logs: %s" % keep)
    else:
        shutil.rmtree(keep, ignore_errors=True)
    return 0 if sauber == a.runs else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
