// The start-up work, the messages of a second start, and closing.

#include "TForm1.h"

#include "TPeriodenFeld.h"
#include "TTagesListBox.h"
#include "editor/TNeuForm.h"
#include "platform/Fenster.h"
#include "platform/Meldungen.h"
#include "platform/Programmordner.h"
#include "platform/TInstanz.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>

namespace {

// A message that arrives while a dialog is open waits this long before it is tried again.
constexpr int Nachher = 200;

} // namespace

void TForm1::StartTimerTimer() {
    StartTimer->stop();

    HilfenummernZuweisen();
    // The settings of the last run, with the calendar from the command line or the settings.
    RegistryLadenSpeichern(true);

    Timer1Timer();

    // An unknown or damaged file gives an empty calendar named after its folder.
    KalenderOeffnen(KalFilename(), TOeffnenWeg::Start);

    SetTagesansicht(taWoche);
    if (DateiImportCheckOk())
        ImportStarten(Argument.mid(3));
    MenuSprungHeuteClick();
    ErinnerungZeigen(Argument);
    SetHistoryMenuList();
    ErinnerungStarten();

    FGestartetS = true;
    // The entry editor is made ready once the window has had its say.
    QTimer::singleShot(0, this, [this] {
        if (NeuForm)
            NeuForm->Vorbereiten();
    });
    emit StartFertig();
    if (!UpdateSteuername.isEmpty())
        UpdateErgebnisMelden();
}

void TForm1::InstanzVerbinden(TInstanz *AInstanz) {
    connect(AInstanz, &TInstanz::NachVorn, this, &TForm1::NachVorn);
    connect(AInstanz, &TInstanz::Uebergabe, this, &TForm1::Uebergabe);
    connect(AInstanz, &TInstanz::Beenden, this, &TForm1::Beenden);
}

void TForm1::NachVorn() {
    AnwendungNachVorn(this);
}

void TForm1::Uebergabe() {
    // Not in the middle of another message, a question or a dialog: later.
    if (FBeschaeftigtS || !FGestartetS || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
        QTimer::singleShot(Nachher, this, &TForm1::Uebergabe);
        return;
    }
    FBeschaeftigtS = true;
    const QString Datei = TInstanz::UebergabeDatei(ProgrammDatei());
    ParameterFilename = TInstanz::UebergabeLesen(Datei);
    // Taken: the file goes before the calendar changes (whoever waits for the new title
    // finds it gone).
    QFile::remove(Datei);
    if (ParameterFilename.startsWith(QLatin1String("/I:"), Qt::CaseInsensitive))
        ImportStarten(ParameterFilename.mid(3));
    else if (ErinnerungZeigen(ParameterFilename))
        ;
    else
        KalenderOeffnen(ParameterFilename, TOeffnenWeg::Uebergabe);
    FBeschaeftigtS = false;
}

void TForm1::Beenden() {
    if (FBeschaeftigtS || !FGestartetS || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
        QTimer::singleShot(Nachher, this, &TForm1::Beenden);
        return;
    }
    MenuDateiBeendenClick();
}

void TForm1::MenuDateiBeendenClick() {
    close();
}

bool TForm1::FormCloseQuery() {
    // A save from the question is synchronised by the run before the end.
    const bool VorherS = FOhneAbgleichS;
    FOhneAbgleichS = true;
    const bool SchliessenS = SpeichernFrage();
    FOhneAbgleichS = VorherS;
    // Written also when the user cancels the end.
    RegistryLadenSpeichern(false);
    return SchliessenS;
}

void TForm1::closeEvent(QCloseEvent *AEvent) {
    if (!FormCloseQuery()) {
        AEvent->ignore();
        return;
    }
    // The last automatic synchronisation, of what is saved.
    AbgleichStill();
    IsClosing = true;
    AEvent->accept();
}

bool TForm1::eventFilter(QObject *AObjekt, QEvent *AEvent) {
    if (AObjekt == centralWidget() && AEvent->type() == QEvent::Resize) {
        SchalterEinrichten();
        return false;
    }
    if (AEvent->type() == QEvent::ShortcutOverride && AObjekt->isWidgetType() &&
        static_cast<QWidget *>(AObjekt)->window() == this) {
        auto *Taste = static_cast<QKeyEvent *>(AEvent);
        if (MenuStatusVorKurztaste(Taste, AObjekt == QApplication::focusWidget())) {
            // Not taken by the control: the shortcut runs.
            Taste->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(AObjekt, AEvent);
}
