#pragma once

#include <QByteArray>
#include <QStringList>

// What the verbs print goes through Ausgabe: the texts' lines end with LF, or with CR LF
// after SetzeCrLf(true) (the option --crlf).
void SetzeCrLf(bool ACrLfS);
void Ausgabe(const QByteArray &A);
void Ausgabe(const QString &AText);

// Whether ADatei is a file that can be read as a calendar; otherwise says why on stderr
// (there is no such file, or it is a folder) and gives false.
bool DateiVorhanden(const QString &ADatei);

// The verbs of the information texts: info, preview, moon, nameday, names, and the year
// overviews moonyear and holidays.
int VerbInfo(const QStringList &A);
int VerbPreview(const QStringList &A);
int VerbMoon(const QStringList &A);
int VerbNameday(const QStringList &A);
int VerbNames(const QStringList &A);
int VerbMoonyear(const QStringList &A);
int VerbHolidays(const QStringList &A);
