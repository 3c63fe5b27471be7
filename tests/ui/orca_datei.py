#!/usr/bin/python3
"""Listens to the file commands with the Orca screen reader.

Starts the program (build/bin/Kalvora) with private folders under the headless
screen-reader probe of the shared tools (../shared/tools/a11y/probe.py from the
project root, or $KALVORA_A11Y_PROBE) with the import argument "/I:", and
checks what Orca says: the import question, the open dialog with its file name
field (Ctrl+O), the save question with its default button after the file name
was typed and Enter pressed, and the new window title after "Nein" (Alt+N).
Prints what Orca said for each key. Needs the packages named in the probe's
README (Xvfb, openbox, xdotool, AT-SPI, Orca).

  tests/ui/orca_datei.py build/bin/Kalvora
"""

import datetime
import json
import os
import subprocess
import sys
import tempfile

# key, what Orca must say for it (a part of one of its utterances); None: nothing checked.
# The file name is typed key by key: under load a typed text can lose or double keys.
SCHRITTE = [
    ("sleep:2", None),
    ("Return", "KeinName - Kalvora V1.02 frame."),
    ("sleep:1", None),
    ("ctrl+o", "Kalenderdatei öffnen dialog"),
    ("sleep:1", None),
    ("N", None), ("e", None), ("u", None), ("period", None),
    ("k", None), ("v", None), ("k", None),
    ("sleep:1", None),
    ("Return", "Sollen die vorgenommenen Änderungen gespeichert werden?"),
    ("sleep:3", None),
    ("alt+n", "Neu.kvk - Kalvora V1.02 frame."),
    ("sleep:3", None),
]


def kalender(cli, pfad, text, tag):
    serie = {"AnzeigenTyp": 0, "CounterS": False, "CounterStart": 0, "EndeDatum": 73415,
             "Id": 0, "IdDatei": 0, "Kurztext": text, "Langtext": "", "Sounddatei": "",
             "SounddateiS": False, "TagTyp": 0,
             "records": [{"Datum": tag, "VonDatum": tag, "BisDatum": tag, "VonZeit": "09:00",
                          "AktivTyp": 0, "GanzerTagS": False, "LoeschenS": False}]}
    json_pfad = pfad + ".json"
    with open(json_pfad, "w", encoding="utf-8") as datei:
        json.dump({"version": 3, "series": [serie]}, datei)
    subprocess.run([cli, "write", json_pfad, pfad], check=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    programm = os.path.abspath(sys.argv[1])
    cli = os.path.join(os.path.dirname(programm), "kalvora-cli")
    wurzel = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    probe = os.environ.get("KALVORA_A11Y_PROBE",
                           os.path.join(wurzel, "..", "shared", "tools", "a11y", "probe.py"))
    heute = (datetime.date.today() - datetime.date(1899, 12, 30)).days
    with tempfile.TemporaryDirectory() as ordner:
        umgebung = []
        for name, unter in (("PROGRAM", "prog"), ("DOCUMENTS", "docs"), ("TEMP", "temp"),
                            ("CONFIG", "config")):
            os.makedirs(os.path.join(ordner, unter))
            umgebung += ["--env", "KALVORA_%s_HOME=%s" % (name, os.path.join(ordner, unter))]
        kalender_ordner = os.path.join(ordner, "docs", "Kalenderdateien")
        os.makedirs(kalender_ordner)
        kalender(cli, os.path.join(kalender_ordner, "Neu.kvk"), "Geburtstag Anna", heute)
        importdatei = os.path.join(kalender_ordner, "Termine.kvi")
        kalender(cli, importdatei, "Friseur", heute + 1)

        bericht = os.path.join(ordner, "orca.json")
        tasten = ",".join(taste for taste, _ in SCHRITTE)
        lauf = subprocess.run(
            [probe, "--orca", "--xkb-layout", "de", "--no-tree", "--timeout", "850",
             "--json", bericht, "--keys", tasten] + umgebung +
            ["--", programm, "/I:" + importdatei],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if lauf.returncode != 0 or not os.path.exists(bericht):
            print("probe failed (%d): %s" % (lauf.returncode, lauf.stderr[-2000:]))
            return 1
        with open(bericht, encoding="utf-8") as datei:
            daten = json.load(datei)

    fehler = 0
    start = [s["text"] for s in daten.get("orca_app_start_speech", [])]
    gut = any("importiert werden?" in s for s in start)
    fehler += not gut
    print("%-5s start  -> %s" % ("ok" if gut else "FAIL", " | ".join(start)))
    for (taste, erwartet), schritt in zip(SCHRITTE, daten["steps"]):
        gesagt = [s["text"] for s in schritt.get("orca_speech", []) if s.get("kind") == "speech"]
        gut = erwartet is None or any(erwartet in s for s in gesagt)
        fehler += not gut
        print("%-5s %-7s -> %s%s" % ("ok" if gut else "FAIL", taste, " | ".join(gesagt),
                                      "" if gut else "   (expected %r)" % erwartet))
    print("%d failures" % fehler)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
