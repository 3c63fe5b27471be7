#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

// A font together with its text colour. An invalid colour stands for the system's window-text
// colour, so that text follows the desktop's colour scheme until the user picks a colour.
struct TSchrift {
    QFont Font;
    QColor Farbe;
};

// The display font and the display background colour that every window of the program
// shows. The main window owns the one instance; dialogs only read it.
class TAnzeige : public QObject {
    Q_OBJECT
public:
    // "Courier New" at 12 points in the system's text colour, on "Weiß".
    explicit TAnzeige(QObject *AParent = nullptr);

    static TSchrift StandardSchrift();

    const TSchrift &Schrift() const { return FSchrift; }
    const QColor &Hintergrund() const { return FHintergrund; }

    void SetzeSchrift(const TSchrift &ASchrift);
    void SetzeHintergrund(const QColor &AHintergrund);

signals:
    // Font or background changed.
    void Geaendert();

private:
    TSchrift FSchrift;
    QColor FHintergrund;
};
