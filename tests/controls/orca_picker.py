#!/usr/bin/python3
"""Listens to both pickers with the Orca screen reader.

Runs picker_host under the headless screen-reader probe of the shared tools
(../shared/tools/a11y/probe.py from the project root, or $KALVORA_A11Y_PROBE)
and checks that Orca speaks the new value of the marked part after every step
(Up, Down, Page Up, Page Down) and the newly marked part after Left, Right,
Home and End. Prints what Orca said for each key. Needs the packages named in
the probe's README (Xvfb, openbox, xdotool, AT-SPI, Orca).

  tests/controls/orca_picker.py build/bin/picker_host
"""

import json
import os
import subprocess
import sys
import tempfile

# key, what Orca must say (one of its utterances for that key)
SCHRITTE = [
    ("Up", "15"), ("Down", "14"), ("Prior", "15"), ("Next", "14"),
    ("Right", "12"), ("Down", "11"), ("Left", "14"), ("End", "2020"),
    ("Up", "2021"), ("Home", "So"), ("Next", "So"), ("Right", "07"),
    ("Tab", "Uhrzeit: text."), ("Up", "08"), ("Next", "02"), ("Prior", "08"),
    ("Right", "00"), ("Down", "59"), ("Up", "00"), ("Home", "08"), ("End", "00"),
]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    host = os.path.abspath(sys.argv[1])
    wurzel = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    probe = os.environ.get("KALVORA_A11Y_PROBE",
                           os.path.join(wurzel, "..", "shared", "tools", "a11y", "probe.py"))
    with tempfile.TemporaryDirectory() as ordner:
        bericht = os.path.join(ordner, "orca.json")
        tasten = ",".join(taste for taste, _ in SCHRITTE)
        lauf = subprocess.run(
            [probe, "--orca", "--no-tree", "--timeout", "120", "--json", bericht,
             "--keys", tasten, "--", host, "14.12.2020", "07:00"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if lauf.returncode != 0 or not os.path.exists(bericht):
            print("probe failed (%d): %s" % (lauf.returncode, lauf.stderr[-2000:]))
            return 1
        with open(bericht, encoding="utf-8") as datei:
            daten = json.load(datei)

    fehler = 0
    start = [s["text"] for s in daten.get("orca_app_start_speech", [])]
    print("start: %s" % " | ".join(start))
    for (taste, erwartet), schritt in zip(SCHRITTE, daten["steps"]):
        gesagt = [s["text"] for s in schritt.get("orca_speech", []) if s.get("kind") == "speech"]
        gut = erwartet in gesagt
        fehler += not gut
        print("%-5s %-6s -> %s%s" % ("ok" if gut else "FAIL", taste, " | ".join(gesagt),
                                     "" if gut else "   (expected %r)" % erwartet))
    print("%d of %d steps as expected" % (len(SCHRITTE) - fehler, len(SCHRITTE)))
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
