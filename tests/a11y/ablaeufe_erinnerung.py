"""More flows of the reminders (appended to ablaeufe.ABLAEUFE)."""

from ablaeufe import CHOR_ERINNERUNG, ZAHNARZT, Ablauf, S

# The choir practice as kalvora-erinnerung hands it over: series 3 (the third entry of
# calendar.json), day 46372 (16.12.2026), 18:00.
CHOR_UEBERGABE = "/R:3,46372,1080|" + CHOR_ERINNERUNG

ABLAEUFE_ERINNERUNG = [
    # "Später erinnern" in Kalvora's own reminder window, with the calendar named in the
    # settings (kalvora-erinnerung, which Kalvora starts, reminds of it): the window closes,
    # the user hears that the reminder comes again in 5 minutes and is back on the day list's
    # line.
    Ablauf("erinnerung_spaeter", [
        S("Tab", ["Öffnen Druckknopf"]),
        S("alt+s", ["Die Erinnerung kommt in 5 Minuten wieder.", ZAHNARZT],
          ["Kein Kalender", "Fehler"]),
    ], programm="mit_einstellungen",
        app_argumente=["KalFilename={kalender}", "--", CHOR_UEBERGABE],
        start=["Erinnerung Dialog", "Erinnerung nur lesbar Text",
               CHOR_ERINNERUNG + " ausgewählt"]),

    # "Öffnen" with the calendar named in the settings: the day list on the reminder's line.
    Ablauf("erinnerung_oeffnen", [
        S("Tab", ["Öffnen Druckknopf"]),
        S("space", ["Mi 16.12.2026 18:00h: Chorprobe"], ["Erinnerung Dialog"]),
    ], programm="mit_einstellungen",
        app_argumente=["KalFilename={kalender}", "--", CHOR_UEBERGABE],
        start=["Erinnerung Dialog", CHOR_ERINNERUNG + " ausgewählt"]),

    # A new user sets the reminders up: the minutes typed over the selected number (no
    # "Text ist nicht mehr ausgewählt"), OK, and the choir practice, due then, comes in
    # Kalvora's own reminder window (no notification service here); Escape goes back to the
    # day list's line.
    Ablauf("erinnerung_einstellen", [
        S("alt+e", ["Ansicht"]),
        S("e", ["Erinnerungen Dialog"]),
        S("Tab", ["Minuten vor einem Termin:", "15", "Einstellknopf"]),
        S("type:1440"),
        S("Return", ["Erinnerung Dialog", CHOR_ERINNERUNG + " ausgewählt"]),
        S("Escape", [ZAHNARZT], ["Erinnerung Dialog"]),
    ], start=[ZAHNARZT]),
]
