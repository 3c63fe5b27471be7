#include "Programmstart.h"

#include "Programmordner.h"
#include "TForm1.h"
#include "TRuSplashScreen.h"
#include "controls/Vorlesen.h"
#include "dialogs/TGeheDatumForm.h"
#include "dialogs/TGeladenForm.h"
#include "dialogs/TVortageForm.h"
#include "platform/Datumsnamen.h"
#include "platform/TInstanz.h"
#include "platform/WidgetMeldungen.h"

#include "data/DatumZeit.h"
#include "data/Uhr.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <memory>

void FensterErzeugen(TForm1 &AForm1) {
    AForm1.GeheDatumForm = new TGeheDatumForm(AForm1.Anzeige, &AForm1);
    AForm1.VortageForm = new TVortageForm(AForm1.Anzeige, &AForm1);
    AForm1.GeladenForm = new TGeladenForm(AForm1.Anzeige, &AForm1);
}

bool HeuteAusUmgebung() {
    const QString Text = qEnvironmentVariable("KALVORA_HEUTE").trimmed();
    if (Text.isEmpty())
        return false;
    TDateTime Tag = 0;
    if (!DatumAusText(Text, Tag) || Tag < KalMinDatum || Tag > KalMaxDatum) {
        std::fprintf(stderr, "KALVORA_HEUTE: \"%s\" ist kein Datum TT.MM.JJJJ.\n",
                     qPrintable(Text));
        return false;
    }
    // Noon of that day; the clock stands still.
    SetzeUhr(GanzerTag(Tag) + 0.5);
    return true;
}

bool QtUebersetzungLaden(QCoreApplication &AApp) {
    auto *Uebersetzung = new QTranslator(&AApp);
    if (!Uebersetzung->load(QStringLiteral("qtbase_de"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete Uebersetzung;
        return false;
    }
    AApp.installTranslator(Uebersetzung);
    return true;
}

bool AnzeigeVorhanden() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int KalvoraStarten(int &AArgc, char **AArgv, const TStartHaken *AHaken) {
    DatumsnamenAnpassen();
    HeuteAusUmgebung();
    // Only the first argument counts.
    const QString Argument = AArgc > 1 ? QString::fromLocal8Bit(AArgv[1]) : QString();

    auto Instanz = std::make_unique<TInstanz>(QStringLiteral("Kalvora V1.02"));
    const TInstanz::TSperre Sperre = Instanz->Sperren();
    if (Sperre == TInstanz::TSperre::Belegt) {
        // A second start: the running instance comes to the front and gets the argument.
        QCoreApplication App(AArgc, AArgv);
        Instanz->Uebergeben(Argument, TInstanz::UebergabeDatei(ProgrammDatei()));
        return 0;
    }

    if (!AnzeigeVorhanden()) {
        std::fputs("Kalvora braucht eine grafische Anzeige, aber DISPLAY, WAYLAND_DISPLAY und "
                   "QT_QPA_PLATFORM sind leer.\n",
                   stderr);
        return 2;
    }

    QApplication App(AArgc, AArgv);
    QApplication::setApplicationName(QStringLiteral("Kalvora"));
    QtUebersetzungLaden(App);
    VorlesehilfenEinrichten();
    TWidgetMeldungen Boxen;
    SetzeMeldungen(AHaken && AHaken->Meldungen ? AHaken->Meldungen : &Boxen);
    if (Sperre == TInstanz::TSperre::Erhalten)
        Instanz->KanalOeffnen();

    if (Argument.isEmpty())
        SplashZeigen(ProgrammDateiMit(QStringLiteral(".ss")));

    int Ergebnis = 0;
    {
        TForm1 Form1(Argument);
        FensterErzeugen(Form1);
        if (AHaken && AHaken->FensterDa)
            AHaken->FensterDa(Form1, *Instanz);
        Form1.InstanzVerbinden(Instanz.get());
        Form1.showMaximized();
        Ergebnis = App.exec();
    }
    SetzeMeldungen(nullptr);
    // The lock goes with the end of the message loop.
    Instanz.reset();
    return Ergebnis;
}
