"""The flows of the entry editor and the entry commands: every field, the pickers typed and
stepped, each question answered, and the line the user lands on after every command."""

from ablaeufe import Ablauf, S, ZAHNARZT

NEU = "Neuen Eintrag erstellen Dialog"
BEARBEITEN = "Eintrag bearbeiten Dialog"
ERSTELLEN = "Soll der folgende Termin erstellt werden?"
JA = "Ja Druckknopf"
CHOR = "Mi 16.12.2026 18:00h: Chorprobe"



def kurs(intervall):
    """A new series "Kurs" from today, whole day, daily (1) or weekly (2), made with the
    editor; the user lands on its first line."""
    return [
        S("ctrl+n", [NEU, "Von: Text"]),
        S("Tab", ["Ganztägig Kontrollkästchen ausgewählt"]),
        S("Tab", ["Intervall:", "Liste mit 12 Einträgen", "Einmalig"]),
    ] + [S("Down", [name]) for name in ("Täglich", "Wöchentlich")[:intervall]] + [
        S("alt+t", ["Kurztext: Text"]),
        S("type:Kurs"),
        S("Return", [ERSTELLEN, "Mi 16.12.2026: Kurs", JA]),
        S("Return", ["Mi 16.12.2026: Kurs"]),
    ]


ABLAEUFE_EDITOR = [
    # Every field of the editor by its name, kind and value, in the order of Tab; the time
    # and the counter's start value are left out while they are switched off.
    Ablauf("editor_felder", [
        S("ctrl+n", [NEU, "Von: Text", "Mi, 16.12.2026 ausgewählt"]),
        S("Tab", ["Ganztägig Kontrollkästchen ausgewählt"]),
        S("Tab", ["Intervall:", "Liste mit 12 Einträgen", "Einmalig"], ["Uhrzeit"]),
        S("Tab", ["Dauer (Tage):", "1 Einstellknopf"]),
        S("Tab", ["Kalendergrenze für diesen Eintrag: Text", "Fr, 31.12.2100 ausgewählt"]),
        S("Tab", ["Kurztext: Text"]),
        S("Tab", ["Langtext: Text"]),
        S("Tab", ["Eintragstyp:", "Liste mit 3 Einträgen", "Termin"]),
        S("Tab", ["Zählfunktion Kontrollkästchen nicht ausgewählt"]),
        S("Tab", ["Löschfunktion Kontrollkästchen nicht ausgewählt"], ["Startwert"]),
        S("Tab", ["Sounddatei Kontrollkästchen nicht ausgewählt"]),
        S("Tab", ["Sounddatei nur lesbar Text"]),
        S("Tab", ["Durchsuchen... Druckknopf"]),
        S("Tab", ["OK Druckknopf"]),
        S("Tab", ["Abbrechen Druckknopf"]),
        S("Tab", ["Von: Text", "Mi, 16.12.2026 ausgewählt"]),
        S("Escape", [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # A new entry with a time: the day typed, the year stepped up and down with its weekday,
    # the time typed and its minutes stepped; OK asks, Cancel goes back to the short text,
    # Yes lands on the new line.
    Ablauf("editor_neu", [
        S("ctrl+n", [NEU, "Von: Text", "Mi, 16.12.2026 ausgewählt"]),
        S("type:18", ["Fr, 18.12.2026"]),
        S("Right", ["2026"]),
        S("Up", ["2027", "Sa, 18.12.2027"]),
        S("Down", ["2026", "Fr, 18.12.2026"]),
        S("Tab", ["Ganztägig Kontrollkästchen ausgewählt"]),
        S("space", ["Uhrzeit: Text", "07:00 ausgewählt"], schaltet="nicht ausgewählt"),
        S("type:1930", ["19:30"]),
        S("Up", ["31"]),
        S("Down", ["30"]),
        S("alt+t", ["Kurztext: Text"]),
        S("type:Kino"),
        S("Return", [ERSTELLEN, "Fr 18.12.2026 19:30h: Kino", JA]),
        S("Escape", ["Kurztext: Text", "Kino"]),
        S("Return", [ERSTELLEN, JA]),
        S("Return", ["Fr 18.12.2026 19:30h: Kino"], [ZAHNARZT]),
    ], start=[ZAHNARZT]),

    # OK without a short text, a short text that is there already answered Yes, then No to
    # the creation: the editor closes and nothing is created.
    Ablauf("editor_kurztext", [
        S("ctrl+n", [NEU, "Von: Text"]),
        S("Return", ["Es wurde noch kein Kurztext eingegeben!", "OK Druckknopf"]),
        S("Return", ["Kurztext: Text"]),
        S("type:Zahnarzt Dr. Huber"),
        S("Return", ['Der Kurztext "Zahnarzt Dr. Huber" ist bereits vorhanden!',
                     "Soll trotzdem fortgesetzt werden?", JA]),
        S("alt+j", [ERSTELLEN, "Mi 16.12.2026: Zahnarzt Dr. Huber", JA]),
        S("alt+n", [ZAHNARZT]),
        S("Up", ["Di 15.12.2026"], ["Mi 16.12.2026: Zahnarzt"]),
    ], start=[ZAHNARZT]),

    # Editing a one-time entry: OK unchanged says so and goes back to the start date; the
    # time stepped, the question to create it anew answered Cancel, then Yes: the changed
    # line.
    Ablauf("eintrag_bearbeiten", [
        S("ctrl+b", [BEARBEITEN, "Von: Text", "Mi, 16.12.2026 ausgewählt"]),
        S("Return", ["Es wurde keine Änderung vorgenommen!", "OK Druckknopf"]),
        S("Return", ["Von: Text", "Mi, 16.12.2026 ausgewählt"]),
        S("Tab", ["Ganztägig Kontrollkästchen nicht ausgewählt"]),
        S("Tab", ["Uhrzeit: Text", "10:30 ausgewählt"]),
        S("Up", ["11"]),
        S("Return", ["Soll der bearbeitete Termin neu erstellt werden?",
                     "Mi 16.12.2026 11:30h: Zahnarzt Dr. Huber", JA]),
        S("Escape", ["Uhrzeit: Text"]),
        S("Return", ["Soll der bearbeitete Termin neu erstellt werden?", JA]),
        S("Return", ["Mi 16.12.2026 11:30h: Zahnarzt Dr. Huber"]),
    ], start=[ZAHNARZT]),

    # One occurrence of a weekly series: a long text changed (Yes: the whole series), the
    # day moved (No: this one only), the time set (All: every occurrence); the line after
    # each, and the first occurrence with the new time.
    Ablauf("eintrag_serie", kurs(2) + [
        S("ctrl+Right", ["Mi 23.12.2026: Kurs"]),
        S("ctrl+b", [BEARBEITEN, "Mi, 23.12.2026 ausgewählt"]),
        S("alt+x", ["Langtext: Text"]),
        S("type:Raum 2"),
        S("alt+k", ["Sollen die vorgenommenen Änderungen übernommen werden?", JA]),
        S("Return", ["Mi 23.12.2026: Kurs"]),
        S("ctrl+b", [BEARBEITEN, "Mi, 23.12.2026 ausgewählt"]),
        S("Up", ["24", "Do, 24.12.2026"]),
        S("Return", ["Sollen sich die Änderungen auch auf folgende dazugehörige Einträge "
                     "auswirken?", "Nur aktuellen", JA]),
        S("alt+n", ["Do 24.12.2026: Kurs"]),
        S("ctrl+b", [BEARBEITEN, "Do, 24.12.2026 ausgewählt"]),
        S("Tab", ["Ganztägig Kontrollkästchen ausgewählt"]),
        S("space", ["Uhrzeit: Text", "07:00 ausgewählt"], schaltet="nicht ausgewählt"),
        S("Return", ["Sollen sich die Änderungen auch auf dazugehörige Einträge auswirken?",
                     "Alle=Alle berücksichtigen", JA]),
        S("alt+a", ["Do 24.12.2026 07:00h: Kurs"]),
        S("ctrl+Left", ["Mi 16.12.2026 07:00h: Kurs"]),
    ], start=[ZAHNARZT]),

    # Deleting one occurrence of a daily series (No, then Yes: the day's first line) and
    # the whole series from another day (the day's remaining line).
    Ablauf("eintrag_loeschen", kurs(1) + [
        S("ctrl+Right", ["Do 17.12.2026: Kurs"]),
        S("Delete", ["Soll der folgende Eintrag gelöscht werden?", "Do 17.12.2026: Kurs", JA]),
        S("alt+n", ["Do 17.12.2026: Kurs"]),
        S("Delete", ["Soll der folgende Eintrag gelöscht werden?", JA]),
        S("Return", ["Do 17.12.2026."], ["Kurs"]),
        S("Down", ["Fr 18.12.2026: Weihnachtsfeier"]),
        S("Down", ["Fr 18.12.2026: Kurs"]),
        S("shift+Delete", ["Soll der folgende und alle dazugehörigen Einträge gelöscht "
                           "werden?", "Fr 18.12.2026: Kurs", JA]),
        S("Return", ["Fr 18.12.2026: Weihnachtsfeier", "Liste mit 8 Einträgen"], ["Kurs"]),
    ], start=[ZAHNARZT]),

    # Deactivate and activate through "A&ktionen": the question with the line, the line's
    # new mark after Yes, the old one after No.
    Ablauf("eintrag_aktivieren", [
        S("down:alt"),
        S("k", ["Neuer Eintrag...", "Strg+N"]),
        S("up:alt"),
        S("d", ["Soll der folgende Eintrag deaktiviert werden?", ZAHNARZT, JA]),
        S("Return", [ZAHNARZT + " | (T1E-)"]),
        S("down:alt"),
        S("k", ["Neuer Eintrag...", "Strg+N"]),
        S("up:alt"),
        S("a", ["Soll der folgende Eintrag aktiviert werden?", ZAHNARZT, JA]),
        S("alt+n", [ZAHNARZT + " | (T1E-)"]),
        S("down:alt"),
        S("k", ["Neuer Eintrag...", "Strg+N"]),
        S("up:alt"),
        S("a", ["Soll der folgende Eintrag aktiviert werden?", JA]),
        S("Return", [ZAHNARZT + " | (T1E+)"]),
    ], start=[ZAHNARZT]),

    # Hiding an occurrence of a daily series and all after it: the question names the edit
    # command that brings them back; the user lands on the day's first line, and the next
    # day has no "Kurs" either.
    Ablauf("eintrag_ausblenden", kurs(1) + [
        S("ctrl+Right", ["Do 17.12.2026: Kurs"]),
        S("down:alt"),
        S("k", ["Neuer Eintrag...", "Strg+N"]),
        S("up:alt"),
    ] + [S("Down", [t]) for t in ("Eintrag bearbeiten...", "Infos...", "Vorschau von heute",
                                  "Vorschau der nächsten Tage", "Eintrag aktivieren",
                                  "Eintrag deaktivieren",
                                  "Eintrag und alle nachfolgenden Einträge ausblenden")] + [
        S("Return", ["Soll der folgende und alle folgenden Einträge ausgeblendet werden?",
                     'Mit "Eintrag &bearbeiten..." kann die Kalendergrenze wieder geändert '
                     "werden.", "Do 17.12.2026: Kurs", JA]),
        S("Return", ["Do 17.12.2026."], ["Kurs"]),
        S("Down", ["Fr 18.12.2026: Weihnachtsfeier"], ["Kurs"]),
    ], start=[ZAHNARZT]),

    # A holiday of the loaded holiday file taken into the calendar: the item, the question,
    # the notice, the line of the entry now in the calendar.
    Ablauf("eintrag_import", [
        S("ctrl+2", [ZAHNARZT]),
        S("ctrl+Up", ['Di 08.12.2026: "Mariä Empfängnis"']),
        S("down:alt"),
        S("k", ["Neuer Eintrag...", "Strg+N"]),
        S("up:alt"),
        S("Down", ["Infos..."]),
        S("Down", ["Vorschau von heute"]),
        S("Down", ["Vorschau der nächsten Tage"]),
        S("Down", ["Eintrag importieren"]),
        S("Return", ["Soll der folgende Eintrag importiert werden?",
                     'Di 08.12.2026: "Mariä Empfängnis"',
                     "Ja=Nur aktueller; Alle=Aktueller und alle dazugehörigen", JA]),
        S("Return", ["Der Eintrag wurde erfolgreich importiert!", "OK Druckknopf"]),
        # The calendar's own line: without the loaded file's mark "(1*)".
        S("Return", ['Di 08.12.2026: "Mariä Empfängnis"', "Liste mit 2 Einträgen"], ["(1*)"]),
    ], start=[ZAHNARZT]),

    # An expired entry with the deletion function, purged by Ctrl+A: the question, then
    # today's line; the day before has no entry left.
    Ablauf("loeschfunktion", [
        S("ctrl+n", [NEU, "Mi, 16.12.2026 ausgewählt"]),
        S("Down", ["15", "Di, 15.12.2026"]),
        S("alt+t", ["Kurztext: Text"]),
        S("type:Alt"),
        S("Tab", ["Langtext: Text"]),
        S("Tab", ["Eintragstyp:", "Termin"]),
        S("Tab", ["Zählfunktion Kontrollkästchen nicht ausgewählt"]),
        S("Tab", ["Löschfunktion Kontrollkästchen nicht ausgewählt"]),
        S("space", [], schaltet="ausgewählt"),
        S("Return", [ERSTELLEN, "Di 15.12.2026: Alt", JA]),
        S("Return", ["Di 15.12.2026: Alt"]),
        S("ctrl+a", ['Alle mit "Löschfunktion" gekennzeichneten abgelaufenen Einträge '
                     "löschen?", JA]),
        S("Return", [ZAHNARZT]),
        S("Up", ["Di 15.12.2026."], ["Alt"]),
    ], start=[ZAHNARZT]),

    # Copy says what was taken and leaves the line; paste says what was put in and lands on
    # it; cut says what was taken and lands on the day's first line.
    Ablauf("kopieren_einfuegen", [
        S("ctrl+c", ['Der Eintrag "Zahnarzt Dr. Huber" wurde kopiert.']),
        S("Down", [CHOR]),
        S("Down", ["Do 17.12.2026."]),
        S("ctrl+v", ['Der Eintrag "Zahnarzt Dr. Huber" wurde eingefügt.',
                     "Do 17.12.2026 10:30h: Zahnarzt Dr. Huber"]),
        S("Down", ["Fr 18.12.2026: Weihnachtsfeier"]),
        S("ctrl+x", ['Der Eintrag "Weihnachtsfeier" wurde ausgeschnitten.', "Fr 18.12.2026."]),
        S("Down", ["Sa 19.12.2026."]),
        S("ctrl+v", ['Der Eintrag "Weihnachtsfeier" wurde eingefügt.',
                     "Sa 19.12.2026: Weihnachtsfeier"]),
    ], start=[ZAHNARZT]),
]
