#!/usr/bin/python3
"""What a blind user hears: Kalvora's flows checked with the real Orca screen reader.

Every flow starts Kalvora in its own private, headless desktop (Xvfb, openbox, the
accessibility bus and Orca talking to no audio device; see probe.py next to this file),
with private program, documents, temporary and settings folders, a fixed today
(KALVORA_HEUTE) and a calendar written from calendar.json. It presses real keys and, after
each key, waits until Orca has said what it must say and the program's events, Orca's speech
and Orca's own work have been still for half a second (at most a minute from the moment the
key was sent; a flow stops at a key whose texts did not come). A flow fails when a text that
must be spoken is missing, or a text that must not be spoken was spoken. At the end it gives
the time from a key's sending to Orca's first word (median, 90 %, max).

  orca_flows.py BINDIR                  all flows (BINDIR holds Kalvora and kalvora-cli)
  orca_flows.py BINDIR start jumps      only these flows
  orca_flows.py BINDIR --listen 'ctrl+2,ctrl+Down' [--arg X] [--before FLOW] [--prog P]
                                        prints what Orca says for these keys, checks nothing
  orca_flows.py --list                  the names of the flows

Environment: KALVORA_ORCA_PARALLEL (flows at once, default 2), KALVORA_ORCA_LOGS (a folder
that keeps each flow's probe output and Orca's logs).
Needs (Debian 12): xvfb x11-xkb-utils x11-utils x11-xserver-utils openbox xdotool dbus at-spi2-core
python3-pyatspi orca (scripts/install-deps.sh installs them).
"""

import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HIER = os.path.dirname(os.path.abspath(__file__))
PROBE = os.path.join(HIER, "probe.py")
PYTHON = "/usr/bin/python3"

sys.path.insert(0, HIER)
from ablaeufe import ABLAEUFE, HEUTE, STREU, STREU_ALLEIN, Ablauf, S  # noqa: E402


def tagnummer(tt_mm_jjjj):
    """Days since 30.12.1899, as the calendar stores them."""
    import datetime
    t, m, j = (int(x) for x in tt_mm_jjjj.split("."))
    return (datetime.date(j, m, t) - datetime.date(1899, 12, 30)).days


def kalender_json(quelle):
    """calendar.json's short form into the calendar JSON kalvora-cli writes."""
    with open(quelle, encoding="utf-8") as f:
        kurz = json.load(f)
    serien = []
    for nr, e in enumerate(kurz["eintraege"], start=1):
        tag = tagnummer(e["datum"])
        bis = tag + e.get("tage", 1) - 1
        ganz = "zeit" not in e
        serien.append({
            "AnzeigenTyp": 0, "CounterS": False, "CounterStart": 0,
            "EndeDatum": tagnummer("31.12.2100"), "Id": nr, "IdDatei": 0,
            "Kurztext": e["text"], "Langtext": "", "Sounddatei": "", "SounddateiS": False,
            "TagTyp": {"Termin": 0, "Urlaub": 1, "Feiertag": 2}[e.get("typ", "Termin")],
            "records": [{"Datum": d, "VonDatum": tag, "BisDatum": bis,
                         "VonZeit": e.get("zeit", "00:00"), "AktivTyp": 0,
                         "GanzerTagS": ganz, "LoeschenS": False}
                        for d in range(tag, bis + 1)],
        })
    return {"version": 3, "series": serien}


def kalender_schreiben(bindir, quelle, ziel, ordner):
    js = os.path.join(ordner, os.path.basename(ziel) + ".json")
    with open(js, "w", encoding="utf-8") as f:
        json.dump(kalender_json(quelle), f, ensure_ascii=False)
    r = subprocess.run([os.path.join(bindir, "kalvora-cli"), "write", js, ziel],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("kalvora-cli write %s: %s" % (quelle, r.stderr))


def vorbereiten(bindir, ordner):
    """The private folders of one run and its calendar files. Returns (env, files)."""
    programm = os.path.join(ordner, "programm")
    os.makedirs(programm)
    # The delivered holiday file, so that the flows hear holidays as users do.
    quelle = os.path.join(bindir, "Kalenderdateien")
    if os.path.isdir(quelle):
        shutil.copytree(quelle, os.path.join(programm, "Kalenderdateien"))
    # The help texts, so that the help menu's items are there.
    for name in ("KV-Hilfe.txt", "History.txt", "Kurztasten.txt", "Namenstage-LICENSE.txt"):
        if os.path.isfile(os.path.join(bindir, name)):
            shutil.copy(os.path.join(bindir, name), programm)
    env = {"KALVORA_HEUTE": HEUTE, "LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "xcb"}
    for name in ("PROGRAM", "DOCUMENTS", "TEMP", "CONFIG"):
        pfad = programm if name == "PROGRAM" else os.path.join(ordner, name.lower())
        os.makedirs(pfad, exist_ok=True)
        env["KALVORA_%s_HOME" % name] = pfad
    dateien = {"feiertage": os.path.join(programm, "Kalenderdateien",
                                         "Oesterreichische Feiertage.kvf")}
    # An iCalendar invitation, and an older program's export in Windows-1252, in the folder
    # the program's file dialogs open first.
    eigene = os.path.join(env["KALVORA_DOCUMENTS_HOME"], "Kalenderdateien")
    os.makedirs(eigene, exist_ok=True)
    shutil.copy(os.path.join(HIER, "Einladung.ics"), eigene)
    shutil.copy(os.path.join(HIER, "Alt.ics"), eigene)
    for name, quelle_json, ziel in (("kalender", "calendar.json", "Termine.kvk"),
                                    ("import", "import.json", "Neu.kvi")):
        pfad = os.path.join(ordner, ziel)
        kalender_schreiben(bindir, os.path.join(HIER, quelle_json), pfad, ordner)
        dateien[name] = pfad
    return env, dateien


def probe_lauf(bindir, ablauf, ordner, listen=False, vorher=None):
    """Runs one flow in the probe; returns (result JSON, probe output). vorher(env, files),
    when given, adds to the run's folders and files before the program starts."""
    env, dateien = vorbereiten(bindir, ordner)
    if vorher:
        vorher(env, dateien)
    plan = {"start_until": [] if listen else ablauf.start,
            "steps": [{"key": s.taste,
                       "until": [] if listen else s.sagt + ([s.schaltet] if s.schaltet else [])}
                      for s in ablauf.schritte]}
    plan_datei = os.path.join(ordner, "plan.json")
    with open(plan_datei, "w", encoding="utf-8") as f:
        json.dump(plan, f, ensure_ascii=False)
    bericht = os.path.join(ordner, "bericht.json")
    argumente = [a.format(**dateien) for a in ablauf.app_argumente]
    if ablauf.argument is not None:
        argumente.insert(0, ablauf.argument.format(**dateien))
    elif ablauf.programm == "Kalvora":
        argumente.insert(0, dateien["kalender"])
    befehl = [PYTHON, PROBE, "--orca", "--no-tree", "--no-menus", "--no-focus-tree",
              "--quiet-app", "--xkb-layout", "de",
              "--timeout", "600", "--startup-timeout", "40", "--key-max", "60",
              "--key-quiet", "0.5", "--key-min", "0.1", "--plan", plan_datei, "--json", bericht,
              "--orca-logs", os.path.join(ordner, "orca")]
    for k, v in env.items():
        befehl += ["--env", "%s=%s" % (k, v)]
    befehl += ["--", os.path.join(bindir, ablauf.programm)] + argumente
    lauf = subprocess.run(befehl, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=900)
    daten = None
    if os.path.exists(bericht):
        with open(bericht, encoding="utf-8") as f:
            daten = json.load(f)
    return daten, lauf.stdout, lauf.returncode


def gesprochen(liste):
    return [u["text"] for u in liste or [] if u.get("kind") == "speech"]


def pruefen(ablauf, daten):
    """The faults of one run: a list of texts (empty when the flow was heard right)."""
    fehler = []
    if daten is None:
        return ["the probe wrote no result"]
    if daten.get("exit_code"):
        fehler.append("probe exit code %s" % daten["exit_code"])
    if daten.get("leftover_processes"):
        fehler.append("processes left over: %s" % daten["leftover_processes"])
    alles = []

    def vergleichen(wo, gesagt, sagt, nicht, auswahl=False, schaltet=None):
        text = " | ".join(gesagt)
        bloss = [g.strip().rstrip(".") for g in gesagt]
        if schaltet is not None:
            if schaltet in bloss:
                bloss.remove(schaltet)  # the switched check box's new state
            else:
                fehler.append("%s: missing the new state %r alone; Orca said: %s"
                              % (wo, schaltet, text or "(nothing)"))
        for g in bloss:
            if not auswahl and g in STREU_ALLEIN:
                fehler.append("%s: a bare %r; Orca said: %s" % (wo, g, text))
        alles.append(text)
        for s in sagt:
            if s not in text:
                fehler.append("%s: missing %r; Orca said: %s" % (wo, s, text or "(nothing)"))
        for n in nicht:
            if n in text:
                fehler.append("%s: must not say %r; Orca said: %s" % (wo, n, text))

    vergleichen("start-up", gesprochen(daten.get("orca_app_start_speech")), ablauf.start,
                ablauf.start_nicht)
    schritte = daten.get("steps", [])
    if len(schritte) < len(ablauf.schritte):
        fehler.append("only %d of %d steps ran" % (len(schritte), len(ablauf.schritte)))
    for nr, (s, rec) in enumerate(zip(ablauf.schritte, schritte), start=1):
        vergleichen("step %d %s" % (nr, s.taste), gesprochen(rec.get("orca_speech")), s.sagt,
                    s.nicht, s.auswahl, s.schaltet)
    if ablauf.endet and (not schritte or schritte[-1].get("app_exit") != 0):
        fehler.append("the program did not end with the last step")
    elif not ablauf.endet and any("app_exit" in rec for rec in schritte):
        fehler.append("the program ended unexpectedly")
    gesamt = " | ".join(alles)
    for n in ablauf.nie + STREU:
        if n in gesamt and not any(n in f for f in fehler):
            fehler.append("flow: must never say %r; Orca said: %s" % (n, gesamt))
    return fehler


def protokoll(ablauf, daten):
    zeilen = []
    if daten is None:
        return zeilen
    zeilen.append("  start        -> %s" % " | ".join(gesprochen(daten.get("orca_app_start_speech"))))
    for s, rec in zip(ablauf.schritte, daten.get("steps", [])):
        zeilen.append("  %-12s -> %s" % (s.taste, " | ".join(gesprochen(rec.get("orca_speech")))))
    return zeilen


def ein_ablauf(bindir, ablauf, logs):
    t = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="kalvora-orca-") as ordner:
        daten, ausgabe, code = probe_lauf(bindir, ablauf, ordner)
        fehler = pruefen(ablauf, daten)
        if logs:
            ziel = os.path.join(logs, ablauf.name)
            os.makedirs(ziel, exist_ok=True)
            with open(os.path.join(ziel, "probe.txt"), "w", encoding="utf-8") as f:
                f.write(ausgabe)
            for name in os.listdir(ordner):
                if name.startswith("orca.") or name == "bericht.json":
                    shutil.copy(os.path.join(ordner, name), ziel)
    if fehler and daten is None:
        fehler.append("probe (exit %s) said: %s" % (code, ausgabe[-3000:]))
    return ablauf, daten, fehler, time.monotonic() - t


def hoeren(programm, argumente, schritte, vorher=None):
    """A run of its own for the listening scripts next to other tests: PROGRAMM (a path in
    the build's bin folder) with ARGUMENTE (they may name the run's files: {kalender},
    {import}, {feiertage}, and those vorher adds) in the flows' private desktop and folders;
    SCHRITTE are (key, texts Orca must have said before the next key). Returns the probe's
    result, or raises RuntimeError with the probe's output."""
    bindir, name = os.path.split(os.path.abspath(programm))
    ablauf = Ablauf(name, [S(taste, sagt) for taste, sagt in schritte], programm=name,
                    argument=argumente[0] if argumente else None, app_argumente=argumente[1:])
    with tempfile.TemporaryDirectory(prefix="kalvora-orca-") as ordner:
        daten, ausgabe, code = probe_lauf(bindir, ablauf, ordner, vorher=vorher)
    if daten is None:
        raise RuntimeError("probe (exit %s) said: %s" % (code, ausgabe[-3000:]))
    return daten


def listen(bindir, tasten, argument, vorher, programm="Kalvora"):
    schritte = []
    if vorher:
        schritte = [S(s.taste) for s in next(a for a in ABLAEUFE if a.name == vorher).schritte]
    schritte += [S(t.strip()) for t in tasten.split(",") if t.strip()]
    argumente = argument.split(" ") if argument and programm != "Kalvora" else []
    ablauf = Ablauf("listen", schritte, argument=None if argumente else argument,
                    programm=programm, app_argumente=argumente)
    with tempfile.TemporaryDirectory(prefix="kalvora-orca-") as ordner:
        daten, ausgabe, code = probe_lauf(bindir, ablauf, ordner, listen=True)
        logs = os.environ.get("KALVORA_ORCA_LOGS")
        if logs:
            os.makedirs(logs, exist_ok=True)
            with open(os.path.join(logs, "probe.txt"), "w", encoding="utf-8") as f:
                f.write(ausgabe)
            for name in os.listdir(ordner):
                if name.startswith("orca."):
                    shutil.copy(os.path.join(ordner, name), logs)
    if daten is None:
        print(ausgabe)
        return 1
    print("\n".join(protokoll(ablauf, daten)))
    for zeile in ausgabe.splitlines():
        if zeile.startswith(("== TIMING", "ERROR", "WARN", "== CLEANUP")):
            print(zeile)
    for rec in daten.get("steps", []):
        print("  %-12s waited %s s, spoke after %s s" % (rec.get("step"), rec.get("waited"),
                                                         rec.get("speech_after")))
        for zeile in rec.get("app_output") or []:
            print("      program: %s" % zeile.rstrip())
    return 0


def main(argv):
    if argv[:1] == ["--list"]:
        print("\n".join(a.name for a in ABLAEUFE))
        return 0
    if not argv:
        print(__doc__)
        return 2
    bindir = os.path.abspath(argv[0])
    rest = argv[1:]
    if rest[:1] == ["--listen"]:
        argument = rest[rest.index("--arg") + 1] if "--arg" in rest else None
        vorher = rest[rest.index("--before") + 1] if "--before" in rest else None
        programm = rest[rest.index("--prog") + 1] if "--prog" in rest else "Kalvora"
        return listen(bindir, rest[1], argument, vorher, programm)
    gewaehlt = [a for a in ABLAEUFE if not rest or a.name in rest]
    unbekannt = [n for n in rest if n not in {a.name for a in ABLAEUFE}]
    if unbekannt or not gewaehlt:
        print("unknown flows: %s" % " ".join(unbekannt))
        return 2
    logs = os.environ.get("KALVORA_ORCA_LOGS")
    parallel = max(1, int(os.environ.get("KALVORA_ORCA_PARALLEL", "2")))
    t = time.monotonic()
    schlecht = 0
    erste = []  # per key with speech: from the key's sending to Orca's first word
    with concurrent.futures.ThreadPoolExecutor(parallel) as pool:
        for ablauf, daten, fehler, dauer in pool.map(lambda a: ein_ablauf(bindir, a, logs),
                                                     gewaehlt):
            print("%s %s (%.1f s)" % ("FAIL" if fehler else "ok  ", ablauf.name, dauer))
            print("\n".join(protokoll(ablauf, daten)))
            for f in fehler:
                print("    " + f)
            schlecht += bool(fehler)
            erste += [rec["speech_after"][0] for rec in (daten or {}).get("steps", [])
                      if rec.get("speech_after")]
            sys.stdout.flush()
    print("%d of %d flows heard right in %.1f s (%d at once)" % (
        len(gewaehlt) - schlecht, len(gewaehlt), time.monotonic() - t, parallel))
    if erste:
        erste.sort()
        print("from a key's sending to Orca's first word: median %.2f s, 90%% %.2f s, max %.2f s"
              " (%d keys)" % (erste[len(erste) // 2], erste[int(len(erste) * 0.9)], erste[-1],
                              len(erste)))
    return 1 if schlecht else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
