/*
 * Takes the program from the command line to the end of the message loop. KalvoraStarten checks
 * the arguments, sets the clock, tries for the single-instance lock and then either hands its
 * argument to the running instance or builds the main window with its dialogs. The steps that need
 * no display come first, so a hand-off works without one. Its own exit codes are 0 after a
 * hand-off, 2 without a display and 3 when the running instance does not answer; otherwise the
 * argument check or the message loop supplies the code.
 */
#include "Programmstart.h"

#include "TForm1.h"
#include "TRuSplashScreen.h"
#include "controls/Vorlesen.h"
#include "dialogs/TGeheDatumForm.h"
#include "dialogs/TGeladenForm.h"
#include "dialogs/TVortageForm.h"
#include "dialogs/WidgetMeldungen.h"
#include "editor/TNeuForm.h"
#include "infos/TInfosForm.h"
#include "platform/Aufruf.h"
#include "platform/Datumsnamen.h"
#include "platform/Programmordner.h"
#include "platform/TInstanz.h"
#include "search/TSuchKlassenForm.h"
#include "search/TSucheNameForm.h"
#include "search/TSuchenForm.h"

#include "data/DatumZeit.h"
#include "data/Uhr.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <csignal>
#include <cstdio>
#include <limits>
#include <memory>

// Needs a fully constructed main window, because each dialog takes over AForm1.Anzeige here.
void FensterErzeugen(TForm1 &AForm1) {
    AForm1.NeuForm = new TNeuForm(AForm1.Anzeige, &AForm1);
    AForm1.GeheDatumForm = new TGeheDatumForm(AForm1.Anzeige, &AForm1);
    AForm1.VortageForm = new TVortageForm(AForm1.Anzeige, &AForm1);
    AForm1.GeladenForm = new TGeladenForm(AForm1.Anzeige, &AForm1);
    AForm1.InfosForm = new TInfosForm(AForm1.Anzeige, &AForm1);
    AForm1.SucheNameForm = new TSucheNameForm(AForm1.Anzeige, &AForm1);
    AForm1.SuchenForm = new TSuchenForm(AForm1.Anzeige, &AForm1);
    AForm1.SuchKlassenForm = new TSuchKlassenForm(AForm1.Anzeige, &AForm1);
}

bool HeuteAusUmgebung() {
    const QString Text = qEnvironmentVariable("KALVORA_HEUTE").trimmed();
    if (Text.isEmpty())
        return false;
    TDateTime Tag = 0;
    // A text that is no date or lies outside KalMinDatum to KalMaxDatum is reported, and the clock
    // stays as it was.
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
    // installTranslator does not take ownership, so the application is made the parent; a
    // translator that fails to load is deleted at once.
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
    // A file size limit makes a save fail with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    TAufruf Aufruf;
    Aufruf.Hilfe =
        "Aufruf: Kalvora [DATEI | /I:DATEI]\n"
        "Der Terminkalender. DATEI wird als Kalender geöffnet, /I:DATEI in den Kalender\n"
        "importiert. Läuft Kalvora schon, kommt es nach vorn und bekommt den Aufruf.\n"
        "  -h, --help   zeigt diese Hilfe\n"
        "  --version    zeigt Namen und Version\n"
        "Dazu die Optionen von Qt wie -platform, -style und -reverse.\n";
    Aufruf.Version = "Kalvora " KALVORA_VERSION "\n";
    // Surplus arguments are no error: a start after an update brings two or three.
    Aufruf.MaxArgumente = std::numeric_limits<int>::max();
    // Qt takes these out of the command line itself.
    Aufruf.Durchlassen = {{"platform", 1},
                          {"platformpluginpath", 1},
                          {"platformtheme", 1},
                          {"plugin", 1},
                          {"qwindowgeometry", 1},
                          {"qwindowicon", 1},
                          {"qwindowtitle", 1},
                          {"reverse", 0},
                          {"session", 1},
                          {"style", 1},
                          {"stylesheet", 1},
                          {"widgetcount", 0},
                          {"display", 1},
                          {"geometry", 1},
                          {"name", 1},
                          {"title", 1},
                          {"nograb", 0},
                          {"dograb", 0},
                          {"sync", 0},
                          {"qmljsdebugger", 0}};
    QStringList Argumente;
    // A result of 0 or more is the exit code and ends the start here; a negative one lets it go
    // on.
    if (const int Ende = AufrufPruefen(AArgc, AArgv, Aufruf, Argumente); Ende >= 0)
        return Ende;

    DatumsnamenAnpassen();
    // Set before any window exists, so that all of them see the same today from the beginning.
    HeuteAusUmgebung();
    // Only the first argument counts, except after an update: Frischler2 starts the program
    // again with the name of its control file and "/U" (and "/M"), which is no calendar.
    const bool NachUpdateS =
        Argumente.value(1).compare(QLatin1String("/U"), Qt::CaseInsensitive) == 0;
    // value() gives an empty text for a missing argument, so a start without arguments and one
    // after an update go the same way from here on.
    const QString Argument = NachUpdateS ? QString() : Argumente.value(0);

    auto Instanz = std::make_unique<TInstanz>(QStringLiteral("Kalvora V1.02"));
    TInstanz::TSperre Sperre = Instanz->Sperren();
    if (Sperre == TInstanz::TSperre::Belegt) {
        // A second start: the running instance comes to the front and gets the argument,
        // a file name made absolute here (the running instance works in another folder).
        bool UebergebenS = false;
        {
            // The hand-off needs no windows, so the core application will do. The inner block
            // destroys it before QApplication is created below, as Qt allows only one application
            // object at a time.
            QCoreApplication App(AArgc, AArgv);
            UebergebenS =
                Instanz->Uebergeben(TInstanz::ArgumentAufloesen(Argument, QDir::currentPath()),
                                    TInstanz::UebergabeDatei(ProgrammDatei()));
        }
        if (UebergebenS)
            return 0;
        // The running instance ended meanwhile: this one takes its place.
        Sperre = Instanz->Sperren();
        // With the lock obtained, this start goes on as the first instance; without it the other
        // one still holds the lock but did not take the argument.
        if (Sperre != TInstanz::TSperre::Erhalten) {
            std::fputs("Kalvora läuft bereits, antwortet aber nicht; der Aufruf wurde nicht "
                       "übergeben. Bitte versuchen Sie es gleich noch einmal.\n",
                       stderr);
            return 3;
        }
        // A hand-off file left by the attempt is removed, because this instance gives the argument
        // to Form1 itself.
        QFile::remove(TInstanz::UebergabeDatei(ProgrammDatei()));
    }

    // QApplication aborts the process when it can start no platform, so the plain case is caught
    // before it with a readable message.
    if (!AnzeigeVorhanden()) {
        std::fputs("Kalvora braucht eine grafische Anzeige, aber DISPLAY, WAYLAND_DISPLAY und "
                   "QT_QPA_PLATFORM sind leer.\n",
                   stderr);
        return 2;
    }

    QApplication App(AArgc, AArgv);
    QApplication::setApplicationName(QStringLiteral("Kalvora"));
    // The result is not needed: without the translation Qt's own texts merely stay untranslated.
    QtUebersetzungLaden(App);
    VorlesehilfenEinrichten();
    TWidgetMeldungen Boxen;
    // The message boxes of a test go before the program's own. Boxen is a local object, so the
    // pointer is cleared again before this function returns.
    SetzeMeldungen(AHaken && AHaken->Meldungen ? AHaken->Meldungen : &Boxen);
    // Only the holder of the lock opens the channel on which later starts hand over their
    // arguments.
    if (Sperre == TInstanz::TSperre::Erhalten)
        Instanz->KanalOeffnen();

    // The splash is left out when a file was named; after an update it is shown, since Argument is
    // empty then.
    if (Argument.isEmpty())
        SplashZeigen(ProgrammDateiMit(QStringLiteral(".ss")));

    int Ergebnis = 0;
    {
        // The inner block destroys the main window, and with it the dialogs it owns, while App,
        // the message boxes and the instance still exist.
        TForm1 Form1(Argument);
        if (NachUpdateS)
            Form1.UpdateSteuername = Argumente.value(0);
        FensterErzeugen(Form1);
        // The hook comes after the dialogs are created and before the window is connected to the
        // instance and shown.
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
