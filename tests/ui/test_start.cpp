// Start-up, title, closing, and the messages of a second start, in one process.

#include "HauptTest.h"

#include "dialogs/DateiDialoge.h"
#include "dialogs/TGeladenForm.h"
#include "dialogs/TVortageForm.h"
#include "editor/TNeuForm.h"
#include "mainwindow/Programmstart.h"
#include "mainwindow/TRuSplashScreen.h"
#include "platform/Ordner.h"
#include "platform/Programmordner.h"
#include "platform/TInstanz.h"
#include "platform/TextDatei.h"

#include <QImage>
#include <QTimer>

namespace {

QString GDialogName;
QString DialogAntwort(QWidget *, const TDateiDialog &ADialog) {
    EXPECT_EQ(ADialog.Titel, QStringLiteral("Kalenderdatei speichern unter"));
    EXPECT_TRUE(ADialog.SpeichernS);
    return GDialogName;
}

} // namespace

using Start = HauptTest;

TEST_F(Start, WithoutArgumentTheUserFolderAndKeinName) {
    FeiertageMitliefern();
    Boxen.StrengS = true;
    Starten();
    const QString Benutzer = SpezialOrdner(soDokumente) + QStringLiteral("Kalenderdateien/");
    EXPECT_EQ(Form->KalenderUserPath, Benutzer);
    EXPECT_EQ(Form->KalFilename(), Benutzer);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("KeinName - Kalvora V1.02"));
    EXPECT_FALSE(Form->Geaendert());
    // The delivered holiday file is loaded for display: Easter Monday 2024 has its line.
    EXPECT_EQ(Form->Geladen.Count(), 1);
    EXPECT_TRUE(Form->Daten.Count() > 0);
    PeriodeEingeben(QStringLiteral("W14/2024"));
    bool OstermontagS = false;
    for (const TTagesZeile &Z : Form->Tage())
        OstermontagS |=
            Z.Tag && Z.Datum == T(2024, 4, 1) && Z.Tag->DatenClass->TagTyp == ttFeiertag;
    EXPECT_TRUE(OstermontagS);
    // The folders exist while the program runs and go when it ends, being empty.
    EXPECT_TRUE(QFileInfo(Programm.filePath(QStringLiteral("Sounddateien"))).isDir());
    EXPECT_TRUE(QFileInfo(Benutzer).isDir());
    Form.reset();
    EXPECT_FALSE(QFileInfo::exists(Programm.filePath(QStringLiteral("Sounddateien"))));
    EXPECT_FALSE(QFileInfo::exists(Benutzer));
    // The program's folder of calendar files holds the holiday file and stays.
    EXPECT_TRUE(QFileInfo(Programm.filePath(QStringLiteral("Kalenderdateien"))).isDir());
}

TEST_F(Start, CalendarFromTheFirstArgumentAndTheTitle) {
    Boxen.StrengS = true;
    const QString Datei = KalenderSchreiben(QStringLiteral("Mein Kalender.kvk"),
                                            EinTermin(QStringLiteral("Geburtstag"), T(2024, 3, 6)));
    Starten(Datei);
    EXPECT_EQ(Form->KalFilename(), Datei);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Mein Kalender.kvk - Kalvora V1.02"));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Geburtstag")));
    EXPECT_FALSE(Form->Geaendert());
    // Without a holiday file next to the program, none is loaded.
    EXPECT_EQ(Form->Geladen.Count(), 0);
    Form->SetKalFilename(QStringLiteral("/tmp/Ordner/"));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("KeinName - Kalvora V1.02"));
}

TEST_F(Start, UnknownFormatGivesAnEmptyCalendarNamedAfterItsFolder) {
    const QString Datei = Dateien.filePath(QStringLiteral("Fremd.kvk"));
    QFile F(Datei);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("Dies ist kein Kalender");
    F.close();
    Starten(Datei);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Fehler"));
    EXPECT_EQ(Form->KalFilename(), Dateien.path() + QLatin1Char('/'));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("KeinName - Kalvora V1.02"));
    EXPECT_EQ(Form->Daten.Count(), 0);
}

TEST_F(Start, ImportArgumentAsksAndImports) {
    const QString Import = KalenderSchreiben(
        QStringLiteral("Neu.kvi"), EinTermin(QStringLiteral("Importiert"), T(2024, 3, 5)));
    Boxen.Antworte(TMeldungAntwort::Ja);
    Starten(QStringLiteral("/i:") + Import);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text,
              QStringLiteral("Soll die Datei \"%1\" importiert werden?").arg(Import));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Importiert")));
    EXPECT_TRUE(Form->Geaendert());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("KeinName - Kalvora V1.02"));
    // The day of today shows the imported entry, selected.
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    // An import argument naming a missing file does nothing.
    Form.reset();
    Boxen.Boxen.clear();
    Boxen.StrengS = true;
    Starten(QStringLiteral("/I:") + Dateien.filePath(QStringLiteral("fehlt.kvi")));
    EXPECT_EQ(Form->Daten.Count(), 0);
}

TEST_F(Start, CloseWithUnsavedChanges) {
    const QString Datei =
        KalenderSchreiben(QStringLiteral("K.kvk"), EinTermin(QStringLiteral("Alt"), T(2024, 3, 6)));
    Starten(Datei);
    Form->Daten.Add(Serie(QStringLiteral("Neu"), {Tag(T(2024, 3, 7))}, 2));
    ASSERT_TRUE(Form->Geaendert());
    const QString Frage = QStringLiteral("Sollen die vorgenommenen Änderungen gespeichert werden?");

    // Cancel (Alt+F4): the program keeps running.
    Boxen.Antworte(TMeldungAntwort::Abbrechen);
    Taste(Qt::Key_F4, Qt::AltModifier);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text, Frage);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Form->IsClosing);

    // Yes: saved, then closed.
    Boxen.Antworte(TMeldungAntwort::Ja);
    EXPECT_TRUE(Form->close());
    EXPECT_FALSE(Form->isVisible());
    TDaten Gelesen;
    ASSERT_TRUE(Gelesen.LoadFromFile(Datei, false, 0));
    EXPECT_EQ(Gelesen.Count(), 2);

    // No: closed without saving; nothing asked when nothing changed.
    Form.reset();
    Starten(Datei);
    Boxen.Boxen.clear();
    Boxen.StrengS = true;
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(Start, CloseWithoutFileNameAsksForOne) {
    Starten();
    Form->Daten.Add(Serie(QStringLiteral("Neu"), {Tag(T(2024, 3, 7))}, 1));
    const auto Vorher = SetzeDateiDialogFunktion(&DialogAntwort);
    // Cancelling the save dialog cancels the close.
    GDialogName.clear();
    Boxen.Antworte(TMeldungAntwort::Ja);
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->isVisible());
    // A name given: saved there, and the title follows.
    GDialogName = Dateien.filePath(QStringLiteral("Gespeichert.kvk"));
    Boxen.Antworte(TMeldungAntwort::Ja);
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Gespeichert.kvk - Kalvora V1.02"));
    EXPECT_TRUE(QFileInfo::exists(GDialogName));
    SetzeDateiDialogFunktion(Vorher);
}

TEST_F(Start, WindowsCreatedAfterTheMainWindow) {
    Starten();
    FensterErzeugen(*Form);
    ASSERT_FALSE(Form->VortageForm.isNull());
    ASSERT_FALSE(Form->GeladenForm.isNull());
    EXPECT_EQ(Form->VortageForm->parentWidget(), Form.get());
    EXPECT_EQ(Form->GeladenForm->parentWidget(), Form.get());
    EXPECT_FALSE(Form->VortageForm->isVisible());
}

TEST_F(Start, EntryEditorMadeReadyAfterTheStartUpWork) {
    // As the program does: the dialogs exist before the window is shown.
    Form = std::make_unique<TForm1>(QString());
    FensterErzeugen(*Form);
    TNeuForm *N = Form->NeuForm;
    ASSERT_NE(N, nullptr);
    EXPECT_FALSE(N->Vorbereitet());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->Gestartet(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([N] { return N->Vorbereitet(); }, 2000));
    // Nothing of it is shown, the day list keeps the focus.
    EXPECT_FALSE(N->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Form->ListBox1);
    EXPECT_EQ(QApplication::activeWindow(), Form.get());
    // Laid out as the opening lays it out (which knows the window frame's width too).
    const QRect Vorher = N->Edit1->geometry();
    QRect Offen;
    QTimer::singleShot(0, Form.get(), [&] {
        Offen = N->Edit1->geometry();
        EXPECT_TRUE(N->isVisible());
        N->reject();
    });
    Taste(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Offen.topLeft(), Vorher.topLeft());
    EXPECT_EQ(Offen.height(), Vorher.height());
    EXPECT_NEAR(Offen.width(), Vorher.width(), 4);
    EXPECT_FALSE(N->isVisible());
}

// The running instance and a second start inside one process: two channel objects.
class Uebergabe : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        ASSERT_EQ(Erste.Sperren(), TInstanz::TSperre::Erhalten);
        ASSERT_TRUE(Erste.KanalOeffnen());
        Alt = KalenderSchreiben(QStringLiteral("Alt.kvk"),
                                EinTermin(QStringLiteral("Alt"), T(2024, 3, 6)));
        Neu = KalenderSchreiben(QStringLiteral("Neu.kvk"),
                                EinTermin(QStringLiteral("Neu"), T(2024, 3, 7)));
        Starten(Alt);
        Form->InstanzVerbinden(&Erste);
        Datei = TInstanz::UebergabeDatei(ProgrammDatei());
    }

    // A second start with this argument; waits until the running instance has handled it.
    void ZweiterStart(const QString &AArgument) {
        TInstanz Zweite(Erste.Name());
        ASSERT_EQ(Zweite.Sperren(), TInstanz::TSperre::Belegt);
        ASSERT_TRUE(Zweite.Uebergeben(AArgument, Datei));
        if (!AArgument.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return !QFileInfo::exists(Datei); }, 5000));
        }
        QTest::qWait(50);
    }

    TInstanz Erste{QStringLiteral("Kalvora Test Hauptfenster")};
    QString Alt, Neu, Datei;
};

TEST_F(Uebergabe, FileOpensAfterTheQuestion) {
    Form->Daten.Add(Serie(QStringLiteral("Ungespeichert"), {Tag(T(2024, 3, 8))}, 5));
    Boxen.Antworte(TMeldungAntwort::Nein);
    ZweiterStart(Neu);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Form->KalFilename(), Neu);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Neu.kvk - Kalvora V1.02"));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Neu")));
    EXPECT_FALSE(Enthaelt(*Form, QStringLiteral("Alt")));
    EXPECT_FALSE(Form->Geaendert());
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    EXPECT_FALSE(QFileInfo::exists(Datei));

    // Cancel keeps the calendar.
    Form->Daten.Add(Serie(QStringLiteral("Ungespeichert"), {Tag(T(2024, 3, 8))}, 5));
    Boxen.Antworte(TMeldungAntwort::Abbrechen);
    ZweiterStart(Alt);
    EXPECT_EQ(Form->KalFilename(), Neu);
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Ungespeichert")));
}

TEST_F(Uebergabe, ImportAndForeignInput) {
    const QString Import = KalenderSchreiben(
        QStringLiteral("Import.kvi"), EinTermin(QStringLiteral("Importiert"), T(2024, 3, 9)));
    Boxen.Antworte(TMeldungAntwort::Ja);
    ZweiterStart(QStringLiteral("/i:") + Import);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text,
              QStringLiteral("Soll die Datei \"%1\" importiert werden?").arg(Import));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Importiert")));
    EXPECT_EQ(Form->KalFilename(), Alt);

    // Names of missing files, folders, several lines, a file too large to be a hand-off:
    // nothing happens and the hand-off file goes.
    Boxen.StrengS = true;
    const QString Zeilen = Neu + QStringLiteral("\r\n") + Neu;
    const QStringList Argumente = {
        Dateien.filePath(QStringLiteral("fehlt.kvk")), Dateien.path(), Zeilen,
        QStringLiteral("/I:") + Dateien.filePath(QStringLiteral("fehlt.kvi")),
        QString(70000, u'x')};
    for (const QString &Argument : Argumente) {
        ZweiterStart(Argument);
        EXPECT_EQ(Form->KalFilename(), Alt);
    }
    // A 1424 without a hand-off file.
    TInstanz Zweite(Erste.Name());
    ASSERT_TRUE(Zweite.NachrichtSenden(TInstanz::NachrichtUebergabe));
    QTest::qWait(100);
    EXPECT_EQ(Form->KalFilename(), Alt);
}

TEST_F(Uebergabe, WithoutArgumentAndClose) {
    Boxen.StrengS = true;
    ZweiterStart(QString());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->KalFilename(), Alt);
    // 1124 ends the program as "&Beenden" does.
    TInstanz Zweite(Erste.Name());
    ASSERT_TRUE(Zweite.NachrichtSenden(TInstanz::NachrichtBeenden));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->isVisible(); }, 5000));
}

TEST(Splash, JpegElseBitmapThroughTheImageReaders) {
    QTemporaryDir Ordner;
    QImage Bild(64, 32, QImage::Format_RGB32);
    Bild.fill(Qt::darkBlue);
    const QString Jpeg = Ordner.filePath(QStringLiteral("a.ss"));
    const QString Bmp = Ordner.filePath(QStringLiteral("b.ss"));
    const QString Png = Ordner.filePath(QStringLiteral("c.ss"));
    ASSERT_TRUE(Bild.save(Jpeg, "JPEG"));
    ASSERT_TRUE(Bild.save(Bmp, "BMP"));
    ASSERT_TRUE(Bild.save(Png, "PNG"));
    for (const QString &Datei : {Jpeg, Bmp}) {
        TRuSplashScreen Splash(Datei);
        EXPECT_TRUE(Splash.Geladen());
        EXPECT_EQ(Splash.size(), QSize(64, 32));
    }
    // Each reader takes its own format only.
    EXPECT_TRUE(TRuSplashScreen::BildLesen(Bmp, "jpeg").isNull());
    EXPECT_TRUE(TRuSplashScreen::BildLesen(Jpeg, "bmp").isNull());
    // Neither JPEG nor bitmap: the window closes itself once shown.
    TRuSplashScreen Splash(Png);
    EXPECT_FALSE(Splash.Geladen());
    Splash.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Splash.isVisible(); }, 1000));
}
