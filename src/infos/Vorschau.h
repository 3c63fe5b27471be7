#pragma once

#include "data/TDaten.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One line of the preview. An event line carries a copy of its series whose date list holds
// only the occurrence shown, and that occurrence's position in the full series (the entry
// line text needs it for the counter).
struct TVorschauZeile {
    QString Text;
    std::shared_ptr<const TDatenClass> Eintrag;
    int DatumNr = -1;
};

struct TVorschau {
    QList<TVorschauZeile> Zeilen;
    bool NurHeuteS = false;
    // The collection held no series (the caller sounds the exclamation).
    bool LeerS = false;
    // Today's preview: the existing sound files of today's events in line order.
    QStringList Sounddateien;

    // The text of the lines joined by CR LF.
    QString Text() const;
};

// The preview of today (ATage = 0) or of the ATage days after today: per day a header with
// the day word and the count of events, one line per active appointment or vacation day
// (public holidays never), a line of twenty hyphens and an empty line; the last empty line
// is left out.
TVorschau VorschauInText(const TDaten &ADaten, int ATage);
