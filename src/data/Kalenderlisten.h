#pragma once

#include "ResConst.h"
#include "TTagClass.h"

#include <QHash>
#include <QList>
#include <QString>

// One period of a view mode: its label ("2024", "3/2024", "W10/2024", "W1/2024-2025") and
// its days.
struct TPeriode {
    QString Label;
    TVonBisClass VonBis;
};

// The period lists of the three view modes over the whole calendar range.
class TKalenderlisten {
public:
    QList<TPeriode> Jahresliste;
    QList<TPeriode> Monatsliste;
    QList<TPeriode> Wochenliste;

    // Builds the three lists (201, 2412 and 10488 periods).
    void KalenderlisteErstellen();

    const QList<TPeriode> &Liste(TTagesansicht AAnsicht) const;
    // Index of the period with this label (without regard to case and surrounding blanks)
    // in the list of the view mode, or -1.
    int FindeLabel(TTagesansicht AAnsicht, const QString &ALabel) const;

private:
    QHash<QString, int> FIndex[3];
};

// The label of the period of the view mode that holds the day.
QString DatumInTagesansicht(TDateTime ADatum, TTagesansicht AAnsicht);
