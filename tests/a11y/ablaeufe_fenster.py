"""The flows of the file commands and the windows: save as with the backup, import, the day
information, the previews and their number of days, the autostart question, the help
menu's windows and the mail without a mail program, the messages after an update."""

import os
import shutil

from ablaeufe import HEUTE_ZEILE, ZAHNARZT, Ablauf, S

CHORPROBE = "Mi 16.12.2026 18:00h: Chorprobe"


def einstellungen(buchstabe, sagt):
    """"&Einstellungen" opened, then the item with this letter: what it must say."""
    return [S("down:alt"), S("e", ["Ansicht"]), S("up:alt"), S(buchstabe, sagt)]


def hilfe(buchstabe, sagt):
    """"&Hilfe" opened, then the item with this letter: what it must say."""
    return [S("down:alt"), S("h", ["Hilfe...", "F1"]), S("up:alt"), S(buchstabe, sagt)]


def import_bereit(env, dateien):
    """The import file in the folder the import dialog opens in."""
    shutil.copy(dateien["import"], os.path.join(env["KALVORA_DOCUMENTS_HOME"],
                                                "Kalenderdateien"))


def ohne_mailprogramm(env, dateien):
    """A desktop that knows no program for mail addresses, wherever the flows run."""
    leer = os.path.join(os.path.dirname(env["KALVORA_TEMP_HOME"]), "xdg-leer")
    os.makedirs(leer)
    env["XDG_DATA_DIRS"] = leer
    env["XDG_CONFIG_DIRS"] = leer


def nach_update(ergebnis):
    """The control file Frischler2 leaves in the temporary folder, line 21 its outcome."""
    def vorher(env, dateien):
        zeilen = ["Zeile %d" % i for i in range(1, 21)] + [ergebnis]
        with open(os.path.join(env["KALVORA_TEMP_HOME"], "Kalvora.cfg"), "w",
                  encoding="cp1252", newline="") as f:
            f.write("\r\n".join(zeilen) + "\r\n")
    return vorher


ABLAEUFE_FENSTER = [
    # The backup switched on, then save as: the new title, where the calendar went and the
    # backup of the file open before; the line again.
    Ablauf("sicherung", einstellungen("s", [
        "Sicherungsdatei beim Speichern erstellen: ein", ZAHNARZT]) + [
        S("ctrl+u", ["Kalenderdatei speichern unter Dialog", "Dateiname: Text"],
          ["Dateien des Typs"]),
        S("type:Kopie.kvk"),
        S("Return", ['Der Kalender wurde in "Kopie.kvk" gespeichert; die Sicherungsdatei '
                     '"Termine.KVO" wurde erstellt.', "Kopie.kvk - Kalvora V1.02 Rahmen",
                     ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # "&Datei" › "Importieren...": the dialog, the question with the file, what was done,
    # the user's line, and the imported entry in the list.
    Ablauf("importieren", [
        S("down:alt"),
        S("d", ["Öffnen..."]),
        S("up:alt"),
        S("Down", ["Speichern unter..."]),
        S("Down", ["Anzeigen"]),
        S("Down", ["Importieren..."]),
        S("Return", ["Kalenderdatei importieren Dialog", "Dateiname: Text"],
          ["Dateien des Typs"]),
        S("type:Neu.kvi"),
        S("Return", ['Soll die Datei "', 'Neu.kvi" importiert werden?', "Ja Druckknopf"]),
        S("Return", ['Die Datei "Neu.kvi" wurde importiert.', ZAHNARZT]),
        S("Down", ["Chorprobe"]),
        S("Down", ["Do 17.12.2026 15:00h: Kaffee mit Anna"]),
    ], start=[ZAHNARZT], vorher=import_bereit),

    # Ctrl+I: the day information line by line, with the moon's next phases and the name
    # days (the delivered file); the entry in the lower pane; Escape back on the line.
    Ablauf("infos", [
        S("ctrl+i", ["Informationen Dialog", "Tag nur lesbar Text",
                     "Mittwoch, 16. Dezember 2026"], ["Beenden"]),
        S("ctrl+End"),
        S("Up", ["2026 ist kein Schaltjahr"]),
        S("Up", ["Namenstag haben: Adelheid, Elke, Heidi"]),
        S("Up", ["Mondphase: Zunehmend (nächster Neumond: 7.1.2027, 21:24h; nächster "
                 "Vollmond: 24.12.2026, 2:28h)"]),
        S("Tab", ["Eintrag nur lesbar Text", 'Infos zum Termin "Zahnarzt Dr. Huber":']),
        S("Escape", [ZAHNARZT], ["Informationen"]),
    ], start=[ZAHNARZT]),

    # F4: today's preview line by line; Enter on an event jumps to its line.
    Ablauf("vorschau_heute", [
        S("F4", ["Vorschau von heute Dialog", "Vorschau von heute nur lesbar Text",
                 "Heute ist Mittwoch, der 16. Dezember 2026, 12:00 Uhr"]),
        S("Down"),
        S("Down", ["Heute (Mittwoch) stehen 2 Ereignisse an:"]),
        S("Down", ['1.: "Zahnarzt Dr. Huber"', "10:30 Uhr"]),
        S("Down", ['2.: "Chorprobe"', "18:00 Uhr"]),
        S("Return", [CHORPROBE], ["Vorschau"]),
    ], start=[ZAHNARZT]),

    # The number of preview days: the spin box with its value, the new value, then F8 with
    # that number in its title; Enter on an event of another day jumps to its line.
    Ablauf("vorschautage", einstellungen("v", [
        "Anzahl der Vorschautage Dialog", "Tage: 3 Einstellknopf"]) + [
        S("Down", ["2"]),
        S("Return", [ZAHNARZT], ["Einstellknopf"]),
        S("F8", ["Vorschau der nächsten 2 Tage Dialog", "Heute ist Mittwoch"]),
        S("ctrl+End"),
        S("Up", ['1.: "Weihnachtsfeier"']),
        S("Return", ["Fr 18.12.2026: Weihnachtsfeier"], ["Vorschau"]),
    ], start=[ZAHNARZT]),

    # Autostart: the question before switching on, the new state after it; switching off
    # asks nothing.
    Ablauf("autostart", einstellungen("h", [
        "Soll der Kalvora und das Vorschaufenster beim Systemstart aufgerufen werden?",
        "Ja Druckknopf"]) + [
        S("Return", ["Automatisch beim Hochfahren starten: ein", ZAHNARZT]),
        S("down:alt"),
        S("e", ["Ansicht"]),
        S("up:alt"),
        S("Down", ["Automatisch beim Hochfahren starten ein ausgewählt"]),
        S("Return", ["Automatisch beim Hochfahren starten: aus", ZAHNARZT],
          ["Soll der Kalvora"]),
    ], start=[ZAHNARZT]),

    # The help menu's windows, each read from its first line and closed with Escape back on
    # the line: F1 help, the program information, the shortcut list; the mail to the maker
    # with no mail program says so, with the address.
    Ablauf("hilfe", [
        S("F1", ["Kalvora-Hilfe", "Kalvora-Hilfe nur lesbar Text", "Kalvora V1.02: Hilfe"]),
        S("Escape", [ZAHNARZT], ["nur lesbar Text"]),
    ] + hilfe("i", ["Programm-Info", "Programm-Info nur lesbar Text", "Kalvora V1.02"]) + [
        S("Escape", [ZAHNARZT], ["nur lesbar Text"]),
    ] + hilfe("m", ["Es ist kein Mail-Programm eingerichtet, das die Nachricht an den "
                    "Programmierer öffnen kann.", "Seine Mail-Adresse ist: info@kalvora.at",
                    "OK Druckknopf"]) + [
        S("Return", [ZAHNARZT], ["Mail-Programm"]),
        S("down:alt"),
        S("h", ["Hilfe...", "F1"]),
        S("up:alt"),
        S("Up", ["Spenden..."]),
        S("Up", ["Kurztasten..."]),
        S("Return", ["Kurztasten", "Kurztasten nur lesbar Text", "Kalvora V1.02: Kurztasten"]),
        S("Escape", [ZAHNARZT], ["nur lesbar Text"]),
    ], start=[ZAHNARZT], vorher=ohne_mailprogramm),

    # Started again after an update ("NAME /U"): how it went, then the window and its line.
    Ablauf("aktualisierung", [
        S("Return", ["KeinName - Kalvora V1.02 Rahmen", HEUTE_ZEILE]),
    ], argument="Kalvora.cfg", app_argumente=["/U"], vorher=nach_update("1"),
        start=["Die Programm-Aktualisierung ist gelungen.", "OK Druckknopf"],
        start_nicht=["fehlgeschlagen"]),
    Ablauf("aktualisierung_fehler", [
        S("Return", ["KeinName - Kalvora V1.02 Rahmen", HEUTE_ZEILE]),
    ], argument="Kalvora.cfg", app_argumente=["/U"], vorher=nach_update("-1"),
        start=["Die Programm-Aktualisierung ist fehlgeschlagen!",
               "Das Programm ist nicht ersetzt worden.", "OK Druckknopf"],
        start_nicht=["gelungen"]),
]
