"""The flows of the file commands (appended to ablaeufe.ABLAEUFE)."""

from ablaeufe import HEUTE_ZEILE, ZAHNARZT, Ablauf, S


def _zuletzt(titel, zeile, anderer):
    """A recent-files item from the open "&Datei" menu: the new title, then the line."""
    return [S("alt+d", ["Öffnen...", "Strg+O"]),
            S("2", [titel + " - Kalvora V1.02", zeile], [anderer])]


ABLAEUFE_DATEI = [
    # The recent files: an item opens its calendar with its title and the chosen line, every
    # time, and the arrow keys speak on at once.
    Ablauf("zuletzt", [
        S("ctrl+o", ["Kalenderdatei öffnen Dialog", "Dateiname: Text"]),
        S("type:Neu.kvi"),
        S("Return", ["Neu.kvi - Kalvora V1.02 Rahmen", HEUTE_ZEILE]),
    ] + [s for _ in range(2) for s in
         _zuletzt("Termine.kvk", ZAHNARZT, "Neu.kvi")
         + [S("Down", ["Chorprobe"]), S("Up", [ZAHNARZT])]
         + _zuletzt("Neu.kvi", HEUTE_ZEILE, "Termine.kvk")],
        start=[ZAHNARZT]),
]
