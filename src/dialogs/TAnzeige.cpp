/*
 * Holds the current font with its text colour and the current background, and emits Geaendert only
 * when a setter brings a value that differs from the stored one.
 */
#include "TAnzeige.h"

#include "Hintergrundfarben.h"

TAnzeige::TAnzeige(QObject *AParent) : QObject(AParent), FSchrift(StandardSchrift()) {
    const THintergrundfarbe &F = Hintergrundfarbe(HintergrundStandard);
    FHintergrund = QColor(F.Rot, F.Gruen, F.Blau);
}

TSchrift TAnzeige::StandardSchrift() {
    QFont Font(QStringLiteral("Courier New"), 12);
    // Where the face is missing, fall back to a fixed-pitch face rather than any face.
    Font.setStyleHint(QFont::TypeWriter);
    return TSchrift{Font, QColor()};
}

void TAnzeige::SetzeSchrift(const TSchrift &ASchrift) {
    // Both parts are compared, so a new text colour with an unchanged font still counts as a
    // change.
    if (ASchrift.Font == FSchrift.Font && ASchrift.Farbe == FSchrift.Farbe)
        return;
    FSchrift = ASchrift;
    emit Geaendert();
}

void TAnzeige::SetzeHintergrund(const QColor &AHintergrund) {
    if (AHintergrund == FHintergrund)
        return;
    FHintergrund = AHintergrund;
    emit Geaendert();
}
