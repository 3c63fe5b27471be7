#!/usr/bin/python3
"""Listens to the file commands with the Orca screen reader.

Starts the program (build/bin/Kalvora) in the private headless desktop of
tests/a11y/orca_flows.py (Xvfb, openbox, the accessibility bus, Orca with no audio) with
the import argument "/I:", and checks what Orca says: the import question, the open dialog
with its file name field (Ctrl+O), the save question with its default button after the file
name was typed and Enter pressed, and the new window title after "Nein" (Alt+N). Prints what
Orca said for each key. Needs the packages named in orca_flows.py.

  tests/ui/orca_datei.py build/bin/Kalvora
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
import orca_flows  # noqa: E402

# key, what Orca must say for it (a part of one of its utterances); None: nothing checked.
# Each key waits until Orca said it and fell quiet. The file name is typed key by key: under
# load a typed text can lose or double keys.
SCHRITTE = [
    ("Return", "KeinName - Kalvora V1.02 Rahmen."),
    ("ctrl+o", "Kalenderdatei öffnen Dialog"),
    ("N", None), ("e", None), ("u", None), ("period", None),
    ("k", None), ("v", None), ("k", None),
    ("Return", "Sollen die vorgenommenen Änderungen gespeichert werden?"),
    ("alt+n", "Neu.kvk - Kalvora V1.02 Rahmen."),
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
    heute = orca_flows.tagnummer(orca_flows.HEUTE)

    def vorher(env, dateien):
        # The calendar to open lies in the folder the open dialog starts in.
        ordner = os.path.join(env["KALVORA_DOCUMENTS_HOME"], "Kalenderdateien")
        os.makedirs(ordner, exist_ok=True)
        kalender(cli, os.path.join(ordner, "Neu.kvk"), "Geburtstag Anna", heute)
        dateien["termine"] = os.path.join(ordner, "Termine.kvi")
        kalender(cli, dateien["termine"], "Friseur", heute + 1)

    try:
        daten = orca_flows.hoeren(
            programm, ["/I:{termine}"],
            [(taste, [erwartet] if erwartet else []) for taste, erwartet in SCHRITTE], vorher)
    except RuntimeError as e:
        print(e)
        return 1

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
