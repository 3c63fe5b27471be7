#pragma once

// How a series is written as VEVENTs, and the two writers of that plan: the iCalendar text
// written directly (what ICalText gives) and the same calendar built as libical components
// and serialised by libical (kept as the reference the direct text is checked against).

#include "ICalSerienPlan.h"
#include "data/TDatenClass.h"

#include <QByteArray>
#include <QList>

class TDaten;

// DTSTAMP of an export: the clock's now, in seconds since 1970 UTC.
qint64 ICalStempelSekunden();

// The edited calendar as iCalendar text (UTF-8, CR LF, lines folded at 75 octets), written
// directly. ICalText gives this.
QByteArray ICalTextDirekt(const TDaten &ADaten);
// The same calendar as libical components serialised by libical.
QByteArray ICalTextUeberLibical(const TDaten &ADaten);
