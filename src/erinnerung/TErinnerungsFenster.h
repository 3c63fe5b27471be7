#pragma once

#include "Erinnerungsplan.h"
#include "dialogs/TDialogBasis.h"

#include <optional>

class QLineEdit;
class QPushButton;

// Kalvora's own reminder window, in place of the desktop's notification when no notification
// service runs: the reminder's line in a read-only edit line that has the focus (a screen
// reader reads the window's title and the line), "&Öffnen" (to the line), "&Später erinnern"
// (kept in the reminders' state: kalvora-erinnerung reminds again in 5 minutes, also when
// Kalvora has been closed meanwhile) and "S&chließen". Not modal; a further reminder
// while it is open takes the place of the shown one and is read at once. Closed but by
// "Öffnen", it gives the focus back to the control of the program that had it when the
// reminder came (the desktop would give it to the main window).
class TErinnerungsFenster : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 18;

    TErinnerungsFenster(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    QLineEdit *Edit1;
    QPushButton *Button1; // Öffnen
    QPushButton *Button2; // Später erinnern
    QPushButton *Button3; // Schließen

    // Shows AText (with the occurrence it stands for, when there is one) and brings the
    // window to the front.
    void Erinnern(const QString &AText, std::optional<TErinnerungsSchluessel> ASchluessel);
    QString Text() const;

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;
    void done(int AErgebnis) override;

signals:
    // "Öffnen": the main window goes to the occurrence.
    void Oeffnen(const TErinnerungsSchluessel &ASchluessel);
    // "Später erinnern": the main window hands it to kalvora-erinnerung.
    void Spaeter(const TErinnerungsSchluessel &ASchluessel);

protected:
    void FormShow() override;

private:
    std::optional<TErinnerungsSchluessel> FSchluessel;
    QPointer<QWidget> FVorher; // had the focus when the reminder came
};
