#!/usr/bin/python3
"""Occurrences of iCalendar files as an independent library computes them.

Usage: korpus_referenz.py FROM-YEAR TO-YEAR FILE...
Prints one JSON object: for each file either {"vorkommen": [[first day, last day, start minute
(-1 for a whole day), active], ...]} with the days as "YYYY-MM-DD" in Europe/Vienna, for every
occurrence that begins in the years FROM-YEAR to TO-YEAR, or {"fehler": "..."} when the library
cannot read it.
"""
import datetime
import json
import sys

import re

import icalendar
import icalendar.prop
import recurring_ical_events

try:
    from zoneinfo import ZoneInfo
except ImportError:  # pragma: no cover
    from backports.zoneinfo import ZoneInfo

WIEN = ZoneInfo("Europe/Vienna")


def ortszeit(wert):
    if isinstance(wert, datetime.datetime):
        if wert.tzinfo is not None:
            return wert.astimezone(WIEN).replace(tzinfo=None)
        return wert
    return wert


def vorkommen(ereignis):
    beginn = ereignis["DTSTART"].dt
    ende_prop = ereignis.get("DTEND")
    ende = ende_prop.dt if ende_prop is not None else None
    aktiv = str(ereignis.get("STATUS", "")).upper() != "CANCELLED"
    if not isinstance(beginn, datetime.datetime):
        if ende is None or not isinstance(ende, datetime.date):
            letzter = beginn
        else:
            if isinstance(ende, datetime.datetime):
                ende = ende.date()
            letzter = max(beginn, ende - datetime.timedelta(days=1))
        return [beginn.isoformat(), letzter.isoformat(), -1, aktiv]
    b = ortszeit(beginn)
    if ende is None:
        e = b
    else:
        if not isinstance(ende, datetime.datetime):
            ende = datetime.datetime.combine(ende, datetime.time(0), beginn.tzinfo)
        if (ende.tzinfo is None) != (beginn.tzinfo is None):
            ende = ende.replace(tzinfo=beginn.tzinfo)
        e = ortszeit(ende)
    if e > b:
        letzter = (e - datetime.timedelta(seconds=1)).date()
    else:
        letzter = b.date()
    return [b.date().isoformat(), max(b.date(), letzter).isoformat(), b.hour * 60 + b.minute,
            aktiv]


def eindeutige_zonen(text):
    """RFC 5545 3.2.19: a TZID beginning with "/" is a globally unique name, here one that ends
    in a name of the zone database ("/mozilla.org/20070129_1/America/New_York"). The library
    knows only plain names and Windows names (its own table); it is told these as well."""
    for tzid in set(re.findall(rb"TZID=\"?(/[^:;\"\r\n]+)", text)):
        teile = tzid.decode("utf-8", "replace").split("/")
        for k in (3, 2, 1):
            name = "/".join(teile[-k:])
            try:
                ZoneInfo(name)
            except Exception:
                continue
            icalendar.prop.WINDOWS_TO_OLSON[tzid.decode("utf-8", "replace")] = name
            break


def datei(name, von, bis):
    with open(name, "rb") as f:
        text = f.read()
    eindeutige_zonen(text)
    kal = icalendar.Calendar.from_ical(text)
    liste = []
    # A month more on both sides: what begins on 31 December in UTC is 1 January here.
    for ereignis in recurring_ical_events.of(kal).between(
            datetime.datetime(von - 1, 12, 1), datetime.datetime(bis + 1, 2, 1)):
        v = vorkommen(ereignis)
        if "%04d-01-01" % von <= v[0] <= "%04d-12-31" % bis:
            liste.append(v)
    liste.sort()
    return {"vorkommen": liste}


def main():
    ergebnis = {}
    von, bis = int(sys.argv[1]), int(sys.argv[2])
    for name in sys.argv[3:]:
        try:
            ergebnis[name] = datei(name, von, bis)
        except Exception as fehler:  # the library's own failure: no reference for this file
            ergebnis[name] = {"fehler": "%s: %s" % (type(fehler).__name__, fehler)}
    json.dump(ergebnis, sys.stdout)


if __name__ == "__main__":
    main()
