#!/usr/bin/python3
"""Listens to both pickers with the Orca screen reader.

Runs picker_host in the private headless desktop of tests/a11y/orca_flows.py (Xvfb,
openbox, the accessibility bus, Orca with no audio) and checks that Orca speaks the new
value of the marked part after every step (Up, Down, Page Up, Page Down) and the newly
marked part after Left, Right, Home and End. Prints what Orca said for each key. Needs the
packages named in orca_flows.py.

  tests/controls/orca_picker.py build/bin/picker_host
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
import orca_flows  # noqa: E402

# key, what Orca must say (one of its utterances for that key)
SCHRITTE = [
    ("Up", "15"), ("Down", "14"), ("Prior", "15"), ("Next", "14"),
    ("Right", "12"), ("Down", "11"), ("Left", "14"), ("End", "2020"),
    ("Up", "2021"), ("Home", "So"), ("Next", "So"), ("Right", "07"),
    ("Tab", "Uhrzeit: Text."), ("Up", "08"), ("Next", "02"), ("Prior", "08"),
    ("Right", "00"), ("Down", "59"), ("Up", "00"), ("Home", "08"), ("End", "00"),
]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    try:
        daten = orca_flows.hoeren(sys.argv[1], ["14.12.2020", "07:00"],
                                  [(taste, [erwartet]) for taste, erwartet in SCHRITTE])
    except RuntimeError as e:
        print(e)
        return 1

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
