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

// The period lists of the three view modes over the whole calendar range. Each list is
// built when it is first asked for (Liste, FindeLabel), so that a start in the week view
// does not build the year and month lists.
class TKalenderlisten {
public:
    QList<TPeriode> Jahresliste;
    QList<TPeriode> Monatsliste;
    QList<TPeriode> Wochenliste;

    // Builds the three lists (201, 2412 and 10488 periods) at once.
    void KalenderlisteErstellen();

    // The list of the view mode, built first when it is not there yet.
    const QList<TPeriode> &Liste(TTagesansicht AAnsicht);
    // Index of the period with this label (without regard to case and surrounding blanks)
    // in the list of the view mode, or -1.
    int FindeLabel(TTagesansicht AAnsicht, const QString &ALabel);

private:
    // Builds the list of one view mode (0 years, 1 months, 2 weeks) and its label index.
    void Erstellen(int AArt);

    QHash<QString, int> FIndex[3];
    bool FErstelltS[3] = {false, false, false};
};

// The label of the period of the view mode that holds the day.
QString DatumInTagesansicht(TDateTime ADatum, TTagesansicht AAnsicht);
