"""More flows of the reminders (appended to ablaeufe.ABLAEUFE)."""

from ablaeufe import CHOR_ERINNERUNG, ZAHNARZT, Ablauf, S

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
        app_argumente=["KalFilename={kalender}", "--", "/R:1,46372,1080|" + CHOR_ERINNERUNG],
        start=["Erinnerung Dialog", "Erinnerung nur lesbar Text",
               CHOR_ERINNERUNG + " ausgewählt"]),
]
