#pragma once

#include <QChar>
#include <QString>

// True for a letter or digit; with ADruckbarS also for the characters 32 to 126 (blank to
// tilde).
bool IstZeichen(QChar AZeichen, bool ADruckbarS);

// AText without any "&" (an "&&" loses both characters).
QString OhneUndZeichen(const QString &AText);

// True if ATitel is not empty and the first occurrence of AText in it is at its very end
// (the title ends with AText and contains it nowhere before).
bool TitelEndetMit(const QString &ATitel, const QString &AText);
