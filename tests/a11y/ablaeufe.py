"""The flows of orca_flows.py: keys, and what Orca must and must not say."""

# The day every flow runs on: a Wednesday in week 51.
HEUTE = "16.12.2026"
HEUTE_ZEILE = "Mi 16.12.2026: Heute"


class Schritt:
    """One key (xdotool syntax; type:TEXT types, down:KEY holds a key, up:KEY lets it go)
    and what Orca must and must not say then."""

    def __init__(self, taste, sagt=(), nicht=(), auswahl=False, schaltet=None):
        self.taste = taste
        self.sagt = list(sagt)
        self.nicht = list(nicht)
        # The step moves a selection in the focused control: its "nicht ausgewählt" and
        # "ausgewählt" are what the user must hear (the pickers).
        self.auswahl = auswahl
        # The step switches a check box: Orca says its new state in the words of a selection
        # ("ausgewählt", "nicht ausgewählt"), alone after the box's focus (this one bare
        # utterance is not stray speech), or at the end of the focus's words when it takes
        # the focus only after the switch. The new state must be heard.
        self.schaltet = schaltet


class Ablauf:
    """A flow: the program's argument, what start-up must and must not say, the steps, and
    texts that must never be spoken during the whole flow."""

    def __init__(self, name, schritte, start=(), start_nicht=(), nie=(), argument=None,
                 programm="Kalvora", app_argumente=(), endet=False, vorher=None):
        self.name = name
        self.schritte = schritte
        self.start = list(start)
        self.start_nicht = list(start_nicht)
        self.nie = list(nie)
        self.argument = argument
        self.programm = programm
        self.app_argumente = list(app_argumente)
        self.endet = endet  # the program ends with the last step
        # vorher(env, files): adds to the run's environment and files before the start.
        self.vorher = vorher


S = Schritt

# What no flow may ever put into a user's ears: selection chatter of controls the user is
# not at ("Selection deleted.", "Text unselected.") ...
STREU = ["Auswahl gelöscht", "Text ist nicht mehr ausgewählt"]
# ... and a bare "ausgewählt" or "nicht ausgewählt" after a fragment ("Di", "15", "2027"):
# the hidden date picker's or a half-read selection.
STREU_ALLEIN = ["ausgewählt", "nicht ausgewählt"]


# The lines and texts the flows meet (calendar.json, today 16.12.2026).
ZAHNARZT = "Mi 16.12.2026 10:30h: Zahnarzt Dr. Huber"

# A reminder as kalvora-erinnerung hands it to Kalvora when no notification service runs:
# the choir practice (series 1, day 46372 = 16.12.2026, 18:00).
CHOR_ERINNERUNG = "Mi 16.12.2026 18:00h: Chorprobe | (T1E+) | Von heute bis heute"

ABLAEUFE = [
    # Start-up: the window, the day list, today's line; nothing from the hidden dialogs.
    Ablauf("start", [
        S("Down", ["Chorprobe"]),
        S("Up", [ZAHNARZT]),
    ], start=["Termine.kvk - Kalvora V1.02 Rahmen", "Tage.", "Liste mit 8 Einträgen", ZAHNARZT],
        start_nicht=["Gehe zu Datum", "ausgewählt", "Schrifthintergrund", "Zeitraum",
                     "Geladene Dateien"]),

    # Paging and the three views: every view switch keeps the user's line.
    Ablauf("ansichten", [
        S("Down", ["Chorprobe"]),
        S("ctrl+j", ["Chorprobe"], ["Tage."]),
        S("ctrl+m", ["Chorprobe"]),
        S("ctrl+w", ["Chorprobe"]),
        S("ctrl+Down", ["21.12.2026"]),
        S("ctrl+Up", ["14.12.2026"]),
        S("ctrl+m", ["14.12.2026"]),
        S("ctrl+Down", ["01.01.2027"]),
        S("ctrl+j", ["01.01.2027"]),
        S("ctrl+Up", ["01.01.2026"]),
        S("ctrl+w", ["01.01.2026"]),
    ], start=[ZAHNARZT]),

    # The jumps: calendar end and start with Alt held, today. Letting Alt go after the jump
    # must not open the menu bar.
    Ablauf("spruenge", [
        S("alt+End", ["31.12.2100"], ["Datei"]),
        S("alt+Home", ["01.01.1900"], ["Datei"]),
        S("ctrl+h", [ZAHNARZT]),
        S("ctrl+g", ["Gehe zu Datum Dialog"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # Empty periods are announced every time: which period, and that it has no lines.
    Ablauf("leer", [
        S("ctrl+2", [ZAHNARZT]),
        S("ctrl+Up", ["Mariä Empfängnis"]),
        S("ctrl+Up", ["W49/2026, keine Einträge"]),
        S("ctrl+Up", ["W48/2026, keine Einträge"]),
        S("ctrl+Down", ["W49/2026, keine Einträge"]),
        S("ctrl+Down", ["Mariä Empfängnis"]),
    ], start=[ZAHNARZT]),

    # The period field: its label read whole and once, a label spoken as it is picked,
    # Enter; no selection chatter.
    Ablauf("zeitraum", [
        S("Tab", ["Zeitraum Text", "W51/2026 ausgewählt"], ["W51/202 ausgewählt"]),
        S("Down", ["W52/2026"], ["Auswahl gelöscht", "nicht ausgewählt"]),
        S("Down", ["W53/2026-2027"], ["Auswahl gelöscht", "-2027 | ausgewählt"]),
        S("Return", ["28.12.2026"], ["Text ist nicht mehr ausgewählt"]),
        S("shift+Tab", ["Zeitraum Text", "W53/2026-2027 ausgewählt"],
          ["W53/2026-202 ausgewählt"]),
        S("Up", ["W52/2026"], ["Auswahl gelöscht", "nicht ausgewählt"]),
        S("Tab", ["Tage.", "21.12.2026"], ["Text ist nicht mehr ausgewählt"]),
        S("ctrl+j", ["21.12.2026"]),
        S("shift+Tab", ["Zeitraum Text", "2026 ausgewählt"], ["202 ausgewählt"]),
    ], start=[ZAHNARZT]),

    # Menus: every item with its shortcut, and the menu focus always heard. Alt is held as
    # a step of its own: pressed together with the letter in one go, the test desktop now
    # and then takes the menu's focus away again at once.
    Ablauf("menues", [
        S("Down", ["Chorprobe"]),
        S("down:alt"),
        S("a", ["Jahresansicht", "Strg+J"]),
        S("up:alt"),
        S("Down", ["Monatsansicht", "Strg+M"]),
        S("Escape", ["Ansicht"]),
        S("Escape", ["Chorprobe"]),
    ], start=[ZAHNARZT]),
    Ablauf("untermenue", [
        S("Down", ["Chorprobe"]),
        S("down:alt"),
        S("e", ["Ansicht"]),
        S("up:alt"),
        S("Right", ["Kalenderwochen ein", "Strg+0"]),
        S("Left", ["Ansicht"]),
        S("Escape", ["Einstellungen"]),
        S("Escape", ["Chorprobe"]),
    ], start=[ZAHNARZT]),

    # Context menus: Shift+F10 and the context-menu key open them with an item spoken; the
    # focus is heard again when they close.
    Ablauf("kontext", [
        S("Tab", ["Zeitraum Text"]),
        S("shift+F10", ["Jahresansicht"]),
        S("Down", ["Monatsansicht"]),
        S("Escape", ["Zeitraum"]),
        S("Menu", ["Jahresansicht"]),
        S("Escape", ["Zeitraum"]),
        S("Tab", [ZAHNARZT], ["Text ist nicht mehr ausgewählt"]),
    ], start=[ZAHNARZT]),

    # Ctrl+G: the dialog's title and field first, the picker's steps, OK and Cancel back to
    # the day list; the hidden picker never speaks.
    Ablauf("gehezu", [
        S("ctrl+g", ["Gehe zu Datum Dialog", "Datum:", "16.12.2026 ausgewählt"],
          ["16 | ausgewählt"]),
        S("Up", ["17", "Do, 17.12.2026"]),
        S("Right", ["12"], ["nicht ausgewählt"]),
        S("Right", ["2026"], ["nicht ausgewählt"]),
        S("Up", ["2027", "Fr, 17.12.2027"]),
        S("Return", ["17.12.2027"], ["2027 | ausgewählt", "2027 ausgewählt"]),
        S("ctrl+g", ["Gehe zu Datum Dialog", "17.12.2027 ausgewählt"], ["17 | ausgewählt"]),
        S("Escape", ["17.12.2027"], ["ausgewählt"]),
    ], start=[ZAHNARZT]),

    # Ctrl+F: the search dialog's field and choices, the found list line by line with the
    # entry's information reachable by Tab, the jump to the chosen line; F3 and Escape.
    Ablauf("suchen", [
        S("ctrl+f", ["Suche nach Einträgen Dialog", "Suchbegriff:"]),
        S("type:Arzt"),
        S("Tab", ["Suche in", "Kurztext", "ausgewählt Radioknopf"]),
        S("Return", ["Gefundene Einträge Dialog", "Einträge:", "Liste mit 2 Einträgen",
                     '"Augenarzt"']),
        S("Down", ['"Zahnarzt Dr. Huber"']),
        S("Tab", ["Eintraginfos:", 'Infos zum Termin "Zahnarzt Dr. Huber"']),
        S("shift+Tab", ['"Zahnarzt Dr. Huber"']),
        S("Up", ['"Augenarzt"']),
        S("Return", ["Mo 11.01.2027 08:15h: Augenarzt"]),
        S("F3", ["Gefundene Einträge Dialog", '"Augenarzt"']),
        S("Escape", ["Mo 11.01.2027 08:15h: Augenarzt"]),
    ], start=[ZAHNARZT]),

    # The background chooser: its list says the selected line on opening and again after
    # Cancel and a new opening.
    Ablauf("hintergrund", [
        S("Down", ["Gelb"]),
        S("Escape", ["Öffnen"]),
        S("space", ["Schrifthintergrund wählen Dialog", "Weiß"]),
        S("Escape", ["Öffnen"]),
    ], programm="dialog_host", app_argumente=["hintergrund"],
        start=["Schrifthintergrund wählen Dialog", "Weiß"]),

    # The background through "&Einstellungen" › "&Ansicht" in the real program: the submenu's
    # last item, the chooser with its selected line, OK back on the user's line.
    Ablauf("einstellungen_hintergrund", [
        S("down:alt"),
        S("e", ["Ansicht"]),
        S("up:alt"),
        S("Right", ["Kalenderwochen ein", "Strg+0"]),
        S("Up", ["Schrifthintergrund..."]),
        S("Return", ["Schrifthintergrund wählen Dialog", "Weiß"]),
        S("Down", ["Gelb"]),
        S("Return", [ZAHNARZT], nicht=["Weiß", "Gelb"]),
    ], start=[ZAHNARZT]),

    # The loaded-files list: its selected line on opening and after the question.
    Ablauf("geladen", [
        S("alt+e", ["Soll die Datei", "entfernt werden?"]),
        S("Return", ["Oesterreichische Feiertage.kvf"]),
        S("Escape", ["Öffnen"]),
    ], programm="dialog_host", app_argumente=["geladen", "{kalender}", "{feiertage}"],
        start=["Geladene Dateien aus Liste entfernen Dialog", "Termine.kvk"]),

    # The overviews of "E&xtras": the moon phases read line by line, the "no printer" message
    # with its offer of a PDF file, declined (the test desktop has no printer), the save dialog of the information window, the
    # shown days by F9; the focus back on the line each time.
    Ablauf("uebersichten", [
        S("down:alt"),
        S("x", ["Mondphasen im Überblick"]),
        S("up:alt"),
        S("Return", ["Mondphasen des Jahres 2026 im Überblick Dialog", "Neumond:"]),
        S("Down", ["18.01.2026", "h - 03.01.2026"]),
        S("ctrl+p", ["Es ist kein Drucker installiert!", "Sollen die Seiten stattdessen als PDF-Datei gespeichert werden?", "Ja Druckknopf"]),
        S("Escape", ["18.01.2026"]),
        S("ctrl+u", ["Speichern unter Dialog", "Dateiname: Text"]),
        S("Escape", ["18.01.2026"]),
        S("Escape", [ZAHNARZT]),
        S("F9", ["Angezeigte Kalendertage im Überblick Dialog"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # "&Datei" › "iCalendar importieren...": the item, Qt's open dialog with its name field
    # (the invitation Einladung.ics lies in the folder it opens in), the question, the notice
    # with the number of entries, then the first entry taken over as the selected line; an
    # older program's export in Windows-1252 (with empty values): the notice
    # says how it was read.
    # "iCalendar exportieren...": the item (one further down: "Speichern" is enabled now),
    # the save dialog with the proposed name read whole, the notice, the line again.
    Ablauf("icalendar", [
        S("down:alt"),
        S("d", ["Öffnen..."]),
        S("up:alt"),
        S("Down", ["Speichern unter..."]),
        S("Down", ["Anzeigen"]),
        S("Down", ["Importieren..."]),
        S("Down", ["iCalendar importieren..."]),
        S("Return", ["iCalendar-Datei importieren Dialog", "Dateiname: Text"]),
        S("type:Einladung.ics"),
        S("Return", ["Sollen die Termine der iCalendar-Datei", "Einladung.ics",
                     "in den Kalender importiert werden?", "Ja Druckknopf"]),
        S("Return", ["Es wurden 2 Einträge aus der Datei", "Einladung.ics", "übernommen.",
                     "OK Druckknopf"]),
        S("Return", ["Do 17.12.2026 16:00h: Weihnachtsmarkt mit Eva"], [ZAHNARZT]),
        S("down:alt"),
        S("d", ["Öffnen..."]),
        S("up:alt"),
        S("Down", ["Speichern"]),
        S("Down", ["Speichern unter..."]),
        S("Down", ["Anzeigen"]),
        S("Down", ["Importieren..."]),
        S("Down", ["iCalendar importieren..."]),
        S("Return", ["iCalendar-Datei importieren Dialog", "Dateiname: Text"]),
        S("type:Alt.ics"),
        S("Return", ["Sollen die Termine der iCalendar-Datei", "Alt.ics",
                     "in den Kalender importiert werden?", "Ja Druckknopf"]),
        S("Return", ["Es wurde 1 Eintrag aus der Datei", "Alt.ics", "übernommen.",
                     "Die Datei ist nicht in UTF-8 geschrieben; sie wurde als Windows-1252 "
                     "gelesen.", "OK Druckknopf"]),
        S("Return", ["Fr 18.12.2026 15:00h: Café im Park"]),
        S("down:alt"),
        S("d", ["Öffnen..."]),
        S("up:alt"),
        S("Down", ["Speichern"]),
        S("Down", ["Speichern unter..."]),
        S("Down", ["Anzeigen"]),
        S("Down", ["Importieren..."]),
        S("Down", ["iCalendar importieren..."]),
        S("Down", ["iCalendar exportieren..."]),
        S("Return", ["iCalendar-Datei exportieren Dialog", "Dateiname: Text",
                     "Termine.ics ausgewählt"]),
        S("Return", ["Der Kalender wurde in die iCalendar-Datei", "Termine.ics",
                     "exportiert.", "OK Druckknopf"]),
        S("Return", ["Fr 18.12.2026 15:00h: Café im Park"]),
    ], start=[ZAHNARZT]),

    # A new entry whose short text holds characters the calendar file cannot carry: OK
    # tells which entry changed, in a box of its own before the question, and the question
    # and the field then read the stand-ins.
    Ablauf("zeichen", [
        S("ctrl+n", ["Neuen Eintrag erstellen Dialog"]),
        S("alt+t", ["Kurztext: Text"]),
        S("type:Łódź 😀"),
        S("Return", ["Im folgenden Eintrag wurden Zeichen, die der Kalender nicht speichern "
                     "kann, ersetzt", "Lódz ?", "OK Druckknopf"]),
        S("Return", ["Soll der folgende Termin erstellt werden?", "Lódz ?", "Ja Druckknopf"]),
        S("Escape", ["Kurztext: Text", "Lódz"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # The calendar synchronisation: F5 with nothing set up opens its dialog; every field is
    # named when Tab reaches it, the check box of the automatic runs with its state, the
    # minutes with their number and what 0 means, the read-only status line too. Alt+U
    # switches the automatic runs off and Tab then passes over the minutes; switched on
    # again, Alt+M reaches them with the number set. Escape goes back to the line.
    Ablauf("abgleich_dialog", [
        S("F5", ["Kalenderabgleich Dialog", "Adresse der Kalendersammlung:", "Text"]),
        S("type:https://dav.example/cal/"),
        S("Tab", ["Benutzername:", "Text"]),
        S("type:anna"),
        S("Tab", ["Passwort:", "Passworttext"]),
        S("Tab", ["Automatisch abgleichen Kontrollkästchen ausgewählt"]),
        S("Tab", ["Abgleich alle Minuten:", "15 Einstellknopf",
                  "0: nur beim Start, nach dem Speichern und vor dem Beenden"]),
        S("Up", ["16"]),
        S("Tab", ["Status:", "nur lesbar Text"]),
        S("Tab", ["Jetzt abgleichen Druckknopf"]),
        S("Tab", ["OK Druckknopf"]),
        S("alt+u", ["Automatisch abgleichen Kontrollkästchen"], schaltet="nicht ausgewählt"),
        S("Tab", ["Status:", "nur lesbar Text"], ["Einstellknopf"]),
        S("alt+u", ["Automatisch abgleichen Kontrollkästchen"], schaltet="ausgewählt"),
        S("alt+m", ["Abgleich alle Minuten:", "16 Einstellknopf"]),
        S("alt+d", ["Adresse der Kalendersammlung:", "https://dav.example/cal/ ausgewählt"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT], nie=["anna ausgewählt"]),

    # The dialog's status line speaks what a run reports while it waits for the network,
    # and the result ("Jetzt abgleichen" in the dialog host reports as a run does).
    Ablauf("abgleich_status", [
        S("type:https://dav.example/cal/"),
        S("Tab", ["Benutzername:"]),
        S("type:anna"),
        S("alt+j", ["Status:", "Verbinde mit dav.example ...", "Lade 2 Termine herunter ...",
                    "Abgleich beendet: 1 hochgeladen, 2 heruntergeladen, 0 Konflikte."]),
        S("Return", ["Öffnen"]),
    ], programm="dialog_host", app_argumente=["abgleich"],
        start=["Kalenderabgleich Dialog", "Adresse der Kalendersammlung:"]),

    # The import question at the start, the close question with Cancel, the German save
    # dialog, and No, which ends the program.
    Ablauf("schliessen", [
        S("Return", ["KeinName - Kalvora V1.02 Rahmen", HEUTE_ZEILE]),
        S("alt+F4", ["Sollen die vorgenommenen Änderungen gespeichert werden?"]),
        S("Escape", [HEUTE_ZEILE]),
        S("alt+F4", ["Sollen die vorgenommenen Änderungen gespeichert werden?"]),
        S("Return", ["speichern unter Dialog", "Dateiname: Text"],
          ["File name", "Cancel", "Save As"]),
        S("Escape", [HEUTE_ZEILE], ["File name"]),
        S("alt+F4", ["Sollen die vorgenommenen Änderungen gespeichert werden?"]),
        S("alt+n", []),
    ], argument="/I:{import}", start=["Soll die Datei", "importiert werden?", "Ja Druckknopf"],
        endet=True),

    # Open: after the dialog the window is heard again with its title and line, every time
    # (the desktop sometimes left no window active).
    Ablauf("oeffnen", [S(t, sagt, nicht) for _ in range(3) for t, sagt, nicht in (
        ("ctrl+o", ["Kalenderdatei öffnen Dialog", "Dateiname: Text"], ["Dateien des Typs"]),
        ("type:Termine.kvk", [], []),
        ("Return", ["Termine.kvk - Kalvora V1.02 Rahmen", ZAHNARZT], []),
        ("Down", ["Chorprobe"], []),
        ("Up", [ZAHNARZT], []))], start=[ZAHNARZT]),

    # The menu bar: each menu reached (Alt+letter, Left, Right, Alt then Down, F10) is named
    # before its active item (never the day list), Escape names the menu, a lone Alt and F10
    # lead into the menu bar.
    Ablauf("menueleiste", [
        S("down:alt"),
        S("d", ["Datei Menü | Öffnen...", "Strg+O"]),
        S("up:alt"),
        S("Right", ["Bearbeiten Menü | Kopieren", "Strg+C"], ["Tage.", "Liste mit", "Datei"]),
        S("Right", ["Suchen Menü | Text in Einträgen...", "Strg+F"], ["Tage.", "Liste mit"]),
        S("Right", ["Aktionen Menü | Neuer Eintrag...", "Strg+N"], ["Tage.", "Liste mit"]),
        S("Right", ["Sprünge Menü | Sprung zum heutigen Tag", "Strg+H"], ["Tage.", "Liste mit"]),
        # Within a menu only the item, never the menu again.
        S("Down", ["Sprung zum Kalenderanfang"], ["Menü", "Tage."]),
        S("Up", ["Sprung zum heutigen Tag"], ["Menü", "Tage."]),
        S("Left", ["Aktionen Menü | Neuer Eintrag...", "Strg+N"], ["Tage.", "Liste mit"]),
        S("Left", ["Suchen Menü | Text in Einträgen...", "Strg+F"], ["Tage.", "Liste mit"]),
        S("Left", ["Bearbeiten Menü | Kopieren", "Strg+C"], ["Tage.", "Liste mit"]),
        S("Escape", ["Bearbeiten"], ["Menü"]),
        S("Escape", [ZAHNARZT], ["Menü"]),
        S("alt", ["Datei"], ["Menü"]),
        S("Down", ["Datei Menü | Öffnen...", "Strg+O"], ["Tage."]),
        S("Escape", ["Datei"], ["Menü"]),
        S("Escape", [ZAHNARZT]),
        S("F10", ["Datei Menü | Öffnen...", "Strg+O"], ["Tage."]),
        S("Escape", ["Datei"], ["Menü"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # The order of "A&ktionen" and of the day list's context menu: the information and the
    # previews right after edit.
    Ablauf("aktionen_reihe", [
        S("Menu", ["Neuer Eintrag..."], ["Infos..."]),
        S("Down", ["Eintrag bearbeiten..."]),
        S("Down", ["Infos..."]),
        S("Escape", [ZAHNARZT]),
        S("down:alt"),
        S("k", ["Neuer Eintrag...", "Strg+N"]),
        S("up:alt"),
        S("Down", ["Eintrag bearbeiten...", "Strg+B"]),
        S("Down", ["Infos...", "Strg+I"]),
        S("Down", ["Vorschau von heute", "F4"]),
        S("Down", ["Vorschau der nächsten Tage", "F8"]),
        S("Down", ["Eintrag aktivieren"]),
        S("Escape", ["Aktionen"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # The font dialog: each list by its name with its value on entering, the new value on
    # a move, and no other list speaking meanwhile.
    Ablauf("schriftart", [
        S("down:alt"),
        S("e", ["Ansicht"]),
        S("up:alt"),
        S("Right", ["Kalenderwochen ein", "Strg+0"]),
        S("Down", ["Komprimierter Eintragsmodus ein"]),
        S("Down", ["Schriftart..."]),
        S("Return", ["Schriftart Dialog", "Schriftart.", "Sans Serif"]),
        S("Down", [], ["Größe", "Liste mit"]),
        S("Tab", ["Schriftstil.", "Normal"]),
        S("Tab", ["Größe.", "12"]),
        S("Down", ["14"], ["Liste mit"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # Saving, the switches and closing are heard.
    Ablauf("speichern", [
        S("ctrl+s", ["Keine Änderungen zu speichern."]),
        S("ctrl+n", ["Neuen Eintrag erstellen Dialog", "Von: Text"]),
        S("Tab", ["Ganztägig"]),
        S("Tab", ["Intervall:"]),
        S("Tab", ["Dauer (Tage):"]),
        S("Tab", ["Kalendergrenze für diesen Eintrag:"]),
        S("Tab", ["Kurztext: Text"]),
        S("type:Test"),
        S("Return", ["Soll der folgende Termin erstellt werden?", "Ja Druckknopf"]),
        S("Return", ["Mi 16.12.2026: Test"]),
        S("ctrl+s", ['Der Kalender wurde in "Termine.kvk" gespeichert.']),
        S("ctrl+0", ["Kalenderwochen: aus"]),
        S("ctrl+0", ["Kalenderwochen: ein"]),
        S("ctrl+k", ["Komprimierter Eintragsmodus: ein"]),
        S("ctrl+k", ["Komprimierter Eintragsmodus: aus"]),
        S("ctrl+F4", ["KeinName - Kalvora V1.02", HEUTE_ZEILE]),
    ], start=[ZAHNARZT]),

    # Escape on the file dialog's last tool button closes it at once.
    Ablauf("dateidialog_escape", [
        S("ctrl+u", ["Kalenderdatei speichern unter Dialog", "Dateiname: Text"],
          ["Dateien des Typs"]),
        S("Tab", ["Kalenderdateien (*.KVK *.kvk) Kombinationsfeld"]),
        # Backwards: the buttons before the folder field come and go with the history.
        S("shift+Tab", ["Dateiname:"]),
        S("shift+Tab", ["Dateien Baum"]),
        S("shift+Tab", ["Seitenleiste"]),
        S("shift+Tab", ["Details Druckknopf"]),
        S("Escape", ["Termine.kvk - Kalvora V1.02 Rahmen", ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # The pickers: the new value, the weekday that changed with the day, typed minutes, and
    # the marked part moved without the part left behind.
    Ablauf("picker", [
        S("ctrl+n", ["Neuen Eintrag erstellen Dialog", "Von: Text", "Mi, 16.12.2026 ausgewählt"]),
        S("Up", ["17", "Do, 17.12.2026"]),
        S("Up", ["18", "Fr, 18.12.2026"]),
        S("Tab", ["Ganztägig Kontrollkästchen ausgewählt"]),
        S("space", ["Uhrzeit: Text", "07:00 ausgewählt"], schaltet="nicht ausgewählt"),
        S("Right", ["00"], ["nicht ausgewählt", "07"]),
        S("type:3", ["07:3_"]),
        S("type:0", ["07:30"]),
        S("Left", ["07"], ["nicht ausgewählt", "30"]),
        S("Right", ["30"], ["nicht ausgewählt", "07"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # A short text that is there already: after No the whole text is read, selected.
    Ablauf("kurztext_vorhanden", [
        S("ctrl+n", ["Neuen Eintrag erstellen Dialog"]),
        S("Tab"), S("Tab"), S("Tab"), S("Tab"),
        S("Tab", ["Kurztext: Text"]),
        S("type:Zahnarzt Dr. Huber"),
        S("alt+k", ['Der Kurztext "Zahnarzt Dr. Huber" ist bereits vorhanden!',
                    "Ja Druckknopf"]),
        S("Escape", ["Kurztext: Text", "Zahnarzt Dr. Huber ausgewählt"],
          ["Dr. Hube ausgewählt"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # A reminder's notice with a notification service (notification-daemon): spoken when it
    # appears, while the day list keeps the focus.
    Ablauf("erinnerung_mitteilung", [
        S("Down", ["Chorprobe"], ["Benachrichtigung"]),
    ], programm="mit_mitteilungen", app_argumente=["{kalender}"],
        start=[ZAHNARZT, "Benachrichtigung " + CHOR_ERINNERUNG]),

    # Kalvora's own reminder window: the line is read at once, the buttons by name, "Öffnen"
    # goes to the day list on that day.
    Ablauf("erinnerung_fenster", [
        S("Tab", ["Öffnen Druckknopf"]),
        S("Tab", ["Später erinnern Druckknopf"]),
        S("shift+Tab", ["Öffnen Druckknopf"]),
        S("space", [HEUTE_ZEILE], ["Erinnerung Dialog"]),
    ], argument="/R:1,46372,1080|" + CHOR_ERINNERUNG,
        start=["Erinnerung Dialog", "Erinnerung nur lesbar Text",
               CHOR_ERINNERUNG + " ausgewählt"]),

    # The reminder settings: every control says its name and value; Escape changes nothing.
    Ablauf("erinnerung_einstellungen", [
        S("alt+e", ["Ansicht"]),
        S("e", ["Erinnerungen Dialog", "Erinnerungen ein Kontrollkästchen ausgewählt"]),
        S("Tab", ["Minuten vor einem Termin:", "15", "Einstellknopf"]),
        S("Tab", ["An ganztägige Einträge erinnern Kontrollkästchen ausgewählt"]),
        S("Tab", ["Uhrzeit für ganztägige Einträge:", "08:00 ausgewählt"]),
        S("Tab", ["Auch nach der Anmeldung erinnern, ohne Kalvora zu öffnen Kontrollkästchen "
                  "nicht ausgewählt"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),
]

from ablaeufe_datei import ABLAEUFE_DATEI  # noqa: E402
ABLAEUFE += ABLAEUFE_DATEI
from ablaeufe_erinnerung import ABLAEUFE_ERINNERUNG  # noqa: E402
ABLAEUFE += ABLAEUFE_ERINNERUNG
from ablaeufe_fenster import ABLAEUFE_FENSTER  # noqa: E402
ABLAEUFE += ABLAEUFE_FENSTER
from ablaeufe_editor import ABLAEUFE_EDITOR  # noqa: E402
ABLAEUFE += ABLAEUFE_EDITOR
