#pragma once

#include <QStringList>

// The verbs of the information texts: info, preview, moon, nameday, names, and the year
// overviews moonyear and holidays.
int VerbInfo(const QStringList &A);
int VerbPreview(const QStringList &A);
int VerbMoon(const QStringList &A);
int VerbNameday(const QStringList &A);
int VerbNames(const QStringList &A);
int VerbMoonyear(const QStringList &A);
int VerbHolidays(const QStringList &A);
