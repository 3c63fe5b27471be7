// The file commands of the main window, driven by their shortcuts and menus: open, save
// with the backup copy, save as, close, import, files loaded for display, the holiday file,
// and the recent files.

#include "HauptTest.h"

#include "controls/Vorlesen.h"
#include "data/KalenderDatei.h"
#include "dialogs/DateiDialoge.h"
#include "dialogs/TGeladenForm.h"
#include "mainwindow/Programmstart.h"
#include "platform/Einstellungen.h"
#include "platform/Klang.h"

#include <QListWidget>
#include <QMenu>
#include <QSemaphore>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

// Readable failure messages.
inline void PrintTo(const QString &AText, std::ostream *AAus) {
    *AAus << '"' << AText.toStdString() << '"';
}

namespace {

// Empties the settings store (through the store itself: it keeps what it has read).
void EinstellungenLeeren() {
    auto Ini = OeffneEinstellungen();
    Ini->clear();
    Ini->sync();
}

QByteArray Inhalt(const QString &APfad) {
    QFile F(APfad);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The file dialog as a user answers it: every dialog shown is recorded, the next answers
// are given in order (empty: Cancel).
QList<TDateiDialog> GDialoge;
QStringList GAntworten;
QString DialogAntwort(QWidget *, const TDateiDialog &ADialog) {
    GDialoge << ADialog;
    EXPECT_FALSE(GAntworten.isEmpty()) << "unexpected dialog " << ADialog.Titel.toStdString();
    return GAntworten.isEmpty() ? QString() : GAntworten.takeFirst();
}

const QString Frage = QStringLiteral("Sollen die vorgenommenen Änderungen gespeichert werden?");

QStringList GKlaenge;
bool KlangMerken(const QString &AName, bool) {
    GKlaenge << AName;
    return true;
}

} // namespace

class Datei : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        EinstellungenLeeren();
        GDialoge.clear();
        GAntworten.clear();
        FVorherDialog = SetzeDateiDialogFunktion(&DialogAntwort);
        Alt = KalenderSchreiben(QStringLiteral("Alt.kvk"),
                                EinTermin(QStringLiteral("Alt"), T(2024, 3, 6)));
        Neu = KalenderSchreiben(QStringLiteral("Neu.kvk"),
                                EinTermin(QStringLiteral("Neu"), T(2024, 3, 5)));
    }
    void TearDown() override {
        HauptTest::TearDown();
        SetzeDateiDialogFunktion(FVorherDialog);
        EXPECT_TRUE(GAntworten.isEmpty()) << "dialog answers left over";
        EinstellungenLeeren();
    }

    // A shortcut pressed in the day list.
    void Kurz(int ATaste, Qt::KeyboardModifiers AMod = Qt::ControlModifier) {
        Form->ListBox1->setFocus();
        QApplication::processEvents();
        Leeren();
        Taste(ATaste, AMod);
    }

    // The items of the "&Datei" menu as the user finds them when it opens.
    QStringList DateiMenu() {
        emit Form->MenuDatei->aboutToShow();
        QStringList Texte;
        for (QAction *A : Form->MenuDatei->actions())
            Texte << (A->isSeparator() ? QStringLiteral("-") : A->text());
        return Texte;
    }

    QStringList HistoryWerte() {
        auto Ini = OeffneEinstellungen();
        QStringList Werte;
        for (int I = 1; Ini->contains(QStringLiteral("History%1").arg(I)); ++I)
            Werte << Ini->value(QStringLiteral("History%1").arg(I)).toString();
        return Werte;
    }

    TDateiDialogFunktion FVorherDialog = nullptr;
    QString Alt, Neu;
};

TEST_F(Datei, OpenAsksOnlyAfterAChangeAndShowsTheNewCalendar) {
    Starten(Alt);
    Boxen.StrengS = true;
    // Nothing changed: no question; the dialog starts in the calendar's folder.
    GAntworten << Neu;
    Kurz(Qt::Key_O);
    ASSERT_EQ(GDialoge.size(), 1);
    const TDateiDialog &D = GDialoge[0];
    EXPECT_EQ(D.Titel, QStringLiteral("Kalenderdatei öffnen"));
    EXPECT_EQ(D.Ordner, Dateien.path() + QLatin1Char('/'));
    EXPECT_TRUE(D.Name.isEmpty());
    EXPECT_EQ(D.Erweiterung, QStringLiteral("KVK"));
    EXPECT_EQ(D.Filter, LangerFilter());
    EXPECT_EQ(D.FilterIndex, 1);
    EXPECT_FALSE(D.SpeichernS);
    EXPECT_EQ(Form->KalFilename(), Neu);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Neu.kvk - Kalvora V1.02"));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Neu")));
    EXPECT_FALSE(Enthaelt(*Form, QStringLiteral("Alt")));
    // Today (5.3.2024) with the entry of the new calendar is the chosen line.
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Neu")));
    ZeileAngesagt("after opening");
    // Unchanged: "&Speichern" disabled, closing asks nothing.
    DateiMenu();
    EXPECT_FALSE(A("MenuDateiSpeichern")->isEnabled());
    EXPECT_TRUE(A("MenuDateiClose")->isEnabled());

    // A new entry, as the entry editor adds it: "&Speichern" enabled and the question comes.
    Form->Daten.Add(Serie(QStringLiteral("Eingetragen"), {Tag(T(2024, 3, 7))}, 2));
    DateiMenu();
    EXPECT_TRUE(A("MenuDateiSpeichern")->isEnabled());
    Boxen.StrengS = false;
    GAntworten << Alt;
    Boxen.Antworte(TMeldungAntwort::Abbrechen);
    Kurz(Qt::Key_O);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text, Frage);
    // Cancel: the calendar, its change and its name stay.
    EXPECT_EQ(Form->KalFilename(), Neu);
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Eingetragen")));

    // No: opened without saving.
    GAntworten << Alt;
    Boxen.Antworte(TMeldungAntwort::Nein);
    Kurz(Qt::Key_O);
    EXPECT_EQ(Form->KalFilename(), Alt);
    EXPECT_FALSE(Form->Geaendert());
    TDaten Gelesen;
    ASSERT_TRUE(Gelesen.LoadFromFile(Neu, false, 0));
    EXPECT_EQ(Gelesen.Count(), 1);

    // Cancel in the open dialog asks nothing and changes nothing.
    Boxen.Boxen.clear();
    GAntworten << QString();
    Kurz(Qt::Key_O);
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
    EXPECT_EQ(Form->KalFilename(), Alt);
}

TEST_F(Datei, DamagedFileLeavesTheCalendarAndItsChanges) {
    const QString Kaputt = Dateien.filePath(QStringLiteral("Kaputt.kvk"));
    {
        QFile F(Kaputt);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Inhalt(Neu).left(20));
    }
    Starten(Alt);
    Form->Daten.Add(Serie(QStringLiteral("Ungespeichert"), {Tag(T(2024, 3, 8))}, 2));
    // "No" to the save question, then the file cannot be read.
    GAntworten << Kaputt;
    Boxen.Antworte(TMeldungAntwort::Nein);
    Kurz(Qt::Key_O);
    ASSERT_EQ(Boxen.Boxen.size(), 2);
    EXPECT_EQ(Boxen.Boxen[1].Art, QStringLiteral("Fehler"));
    EXPECT_EQ(Form->KalFilename(), Alt);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Alt.kvk - Kalvora V1.02"));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Ungespeichert")));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Alt")));
    EXPECT_TRUE(Form->Geaendert());
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    // Not a recent file.
    EXPECT_EQ(Form->HistoryMenuList.Liste(), QStringList{Alt});
}

TEST_F(Datei, BackupCopyBeforeSaving) {
    Starten(Alt);
    Boxen.StrengS = true;
    // Switched on through its menu item.
    Form->MenuEinstellungen->aboutToShow();
    EXPECT_FALSE(A("MenuEinstSik")->isChecked());
    A("MenuEinstSik")->trigger();
    Form->MenuEinstellungen->aboutToShow();
    EXPECT_TRUE(A("MenuEinstSik")->isChecked());

    // A read-only backup from before is replaced by the file on disk, then the calendar is
    // written.
    const QString Sicherung = Dateien.filePath(QStringLiteral("Alt.KVO"));
    {
        QFile F(Sicherung);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("alte Sicherung");
    }
    QFile::setPermissions(Sicherung, QFile::ReadOwner);
    const QByteArray AufPlatte = Inhalt(Alt);
    Form->Daten.Add(Serie(QStringLiteral("Dazu"), {Tag(T(2024, 3, 7))}, 2));
    Kurz(Qt::Key_S);
    EXPECT_EQ(Inhalt(Sicherung), AufPlatte);
    EXPECT_NE(Inhalt(Alt), AufPlatte);
    // The user hears where the backup is.
    const auto Zuletzt = [this] {
        return Ansagen(Form.get()).value(Ansagen(Form.get()).size() - 1);
    };
    EXPECT_EQ(Zuletzt(), QStringLiteral("Der Kalender wurde in \"Alt.kvk\" gespeichert; die "
                                        "Sicherungsdatei \"Alt.KVO\" wurde erstellt."));
    EXPECT_FALSE(Form->Geaendert());
    TDaten Gelesen;
    ASSERT_TRUE(Gelesen.LoadFromFile(Alt, false, 0));
    EXPECT_EQ(Gelesen.Count(), 2);

    // Save as: the file open until now goes to its backup, then the new file is written.
    const QByteArray Stand = Inhalt(Alt);
    const QString Anders = Dateien.filePath(QStringLiteral("Anders.kvk"));
    Form->Daten.Add(Serie(QStringLiteral("Noch"), {Tag(T(2024, 3, 9))}, 3));
    GAntworten << Anders;
    Kurz(Qt::Key_U);
    ASSERT_EQ(GDialoge.size(), 1);
    EXPECT_EQ(GDialoge[0].Titel, QStringLiteral("Kalenderdatei speichern unter"));
    EXPECT_EQ(GDialoge[0].Ordner, Dateien.path() + QLatin1Char('/'));
    EXPECT_EQ(Inhalt(Sicherung), Stand);
    EXPECT_EQ(Inhalt(Alt), Stand);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Anders.kvk - Kalvora V1.02"));
    EXPECT_FALSE(QFileInfo::exists(Dateien.filePath(QStringLiteral("Anders.KVO"))));
    EXPECT_EQ(Zuletzt(), QStringLiteral("Der Kalender wurde in \"Anders.kvk\" gespeichert; die "
                                        "Sicherungsdatei \"Alt.KVO\" wurde erstellt."));
    ASSERT_TRUE(Gelesen.LoadFromFile(Anders, false, 0));
    EXPECT_EQ(Gelesen.Count(), 3);

    // A calendar that is a backup itself gets none.
    const QString Kvo = Dateien.filePath(QStringLiteral("Selbst.kvo"));
    GAntworten << Kvo;
    Kurz(Qt::Key_U);
    Form->Daten.Add(Serie(QStringLiteral("Mehr"), {Tag(T(2024, 3, 10))}, 4));
    const QStringList Vorher = QDir(Dateien.path()).entryList(QDir::Files);
    Kurz(Qt::Key_S);
    EXPECT_EQ(QDir(Dateien.path()).entryList(QDir::Files), Vorher);
    EXPECT_EQ(Zuletzt(), QStringLiteral("Der Kalender wurde in \"Selbst.kvo\" gespeichert."));
    ASSERT_TRUE(Gelesen.LoadFromFile(Kvo, false, 0));
    EXPECT_EQ(Gelesen.Count(), 4);
}

TEST_F(Datei, AFailedBackupIsToldAndTheCalendarIsSavedAnyway) {
    Starten(Alt);
    Form->SikDateiAnlegenS = true;
    // The backup name is taken by a folder that cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(Dateien.filePath(QStringLiteral("Alt.KVO/voll"))));
    Form->Daten.Add(Serie(QStringLiteral("Dazu"), {Tag(T(2024, 3, 7))}, 2));
    Kurz(Qt::Key_S);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Information"));
    EXPECT_TRUE(Boxen.Boxen[0].Text.startsWith(
        QStringLiteral("Die Sicherungsdatei \"%1\" konnte nicht erstellt werden")
            .arg(Dateien.filePath(QStringLiteral("Alt.KVO")))))
        << Boxen.Boxen[0].Text.toStdString();
    EXPECT_FALSE(Form->Geaendert());
    TDaten Gelesen;
    ASSERT_TRUE(Gelesen.LoadFromFile(Alt, false, 0));
    EXPECT_EQ(Gelesen.Count(), 2);
}

// Save as: the backup is the one of the file open until then, and the box names it.
TEST_F(Datei, AFailedBackupOfSaveAsNamesTheOldFilesBackup) {
    Starten(Alt);
    Form->SikDateiAnlegenS = true;
    ASSERT_TRUE(QDir().mkpath(Dateien.filePath(QStringLiteral("Alt.KVO/voll"))));
    Form->Daten.Add(Serie(QStringLiteral("Dazu"), {Tag(T(2024, 3, 7))}, 2));
    const QString Kopie = Dateien.filePath(QStringLiteral("Kopie.kvk"));
    GAntworten << Kopie;
    Kurz(Qt::Key_U);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_TRUE(Boxen.Boxen[0].Text.startsWith(
        QStringLiteral("Die Sicherungsdatei \"%1\" konnte nicht erstellt werden")
            .arg(Dateien.filePath(QStringLiteral("Alt.KVO")))))
        << Boxen.Boxen[0].Text.toStdString();
    EXPECT_EQ(Form->KalFilename(), Kopie);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Kopie.kvk - Kalvora V1.02"));
    EXPECT_FALSE(Form->Geaendert());
    EXPECT_FALSE(QFile::exists(Dateien.filePath(QStringLiteral("Kopie.KVO"))));
}

TEST_F(Datei, CloseKeepsTheFolderAndShowsKeinName) {
    FeiertageMitliefern();
    Starten(Alt);
    Boxen.StrengS = true;
    ASSERT_EQ(Form->Geladen.Count(), 1);
    Kurz(Qt::Key_F4);
    EXPECT_EQ(Form->KalFilename(), Dateien.path() + QLatin1Char('/'));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("KeinName - Kalvora V1.02"));
    EXPECT_FALSE(Enthaelt(*Form, QStringLiteral("Alt")));
    // The holiday file is loaded again; the empty calendar counts as unchanged.
    EXPECT_EQ(Form->Geladen.Count(), 1);
    EXPECT_GT(Form->Daten.Count(), 0);
    EXPECT_FALSE(Form->Geaendert());
    ZeileAngesagt("after closing");
    // The settings were written: the recent files are there.
    EXPECT_EQ(HistoryWerte(), QStringList{Alt});
    // The next dialog starts in that folder; "&Speichern" acts as "Speichern &unter...".
    GAntworten << QString();
    Kurz(Qt::Key_O);
    ASSERT_EQ(GDialoge.size(), 1);
    EXPECT_EQ(GDialoge[0].Ordner, Dateien.path() + QLatin1Char('/'));
    Form->Daten.Add(Serie(QStringLiteral("Frisch"), {Tag(T(2024, 3, 7))}, 0));
    GAntworten << Dateien.filePath(QStringLiteral("Frisch.kvk"));
    Kurz(Qt::Key_S);
    ASSERT_EQ(GDialoge.size(), 2);
    EXPECT_TRUE(GDialoge[1].SpeichernS);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Frisch.kvk - Kalvora V1.02"));
}

TEST_F(Datei, RecentFilesInTheMenu) {
    const QString Drei = KalenderSchreiben(QStringLiteral("Drei & Vier.kvk"),
                                           EinTermin(QStringLiteral("Drei"), T(2024, 3, 5)));
    // A stored spelling in other letters counts as the same file.
    {
        auto Ini = OeffneEinstellungen();
        Ini->setValue(QStringLiteral("History1"), Neu.toUpper());
    }
    Starten(Alt);
    EXPECT_EQ(Form->HistoryMenuList.Liste(), (QStringList{Alt, Neu.toUpper()}));
    for (const QString &Datei : {Neu, Drei, Neu}) {
        GAntworten << Datei;
        Kurz(Qt::Key_O);
    }
    // Neu opened twice: one entry, at the top, in its new spelling.
    EXPECT_EQ(Form->HistoryMenuList.Liste(), (QStringList{Neu, Drei, Alt}));
    const QString Drei2 = QString(Drei).replace(QLatin1Char('&'), QLatin1String("&&"));
    EXPECT_EQ(
        DateiMenu(),
        (QStringList{
            QStringLiteral("Ö&ffnen..."), QStringLiteral("&Speichern"),
            QStringLiteral("Speichern &unter..."), QStringLiteral("-"), QStringLiteral("Anzeigen"),
            QStringLiteral("Importieren..."), QStringLiteral("i&Calendar importieren..."),
            QStringLiteral("iCalendar e&xportieren..."), QStringLiteral("&Abgleichen"),
            QStringLiteral("&Drucken..."), QStringLiteral("Schließen"), QStringLiteral("-"),
            QStringLiteral("&1 ") + Neu, QStringLiteral("&2 ") + Drei2, QStringLiteral("&3 ") + Alt,
            QStringLiteral("-"), QStringLiteral("&Beenden")}));
    const QList<QAction *> Items = Form->MenuDatei->actions();
    for (int I = 12; I <= 15; ++I) {
        EXPECT_EQ(Items[I]->objectName(), QStringLiteral("thistory"));
        EXPECT_EQ(Items[I]->property("HelpContext").toInt(), 41);
    }
    // Opened again, the menu is built anew, not added to.
    EXPECT_EQ(DateiMenu().size(), 17);

    // Choosing the third entry opens it; unchanged, nothing is asked.
    Boxen.StrengS = true;
    Items[14]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Form->KalFilename(), Alt);
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Alt")));
    EXPECT_EQ(Form->HistoryMenuList.Liste(), (QStringList{Alt, Neu, Drei}));
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));

    // An entry whose file has gone: the error, and the calendar stays.
    Boxen.StrengS = false;
    ASSERT_TRUE(QFile::remove(Drei));
    DateiMenu();
    Form->MenuDatei->actions()[14]->trigger();
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Fehler"));
    EXPECT_EQ(Boxen.Boxen[0].Text,
              QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden!").arg(Drei));
    EXPECT_EQ(Form->KalFilename(), Alt);

    // Ending the program writes the list; the next start finds it.
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(HistoryWerte(), (QStringList{Alt, Neu, Drei}));

    // With an empty history there are neither items nor their separator.
    Form.reset();
    EinstellungenLeeren();
    Starten();
    EXPECT_EQ(DateiMenu().size(), 13);
    EXPECT_EQ(DateiMenu().last(), QStringLiteral("&Beenden"));
}

TEST_F(Datei, ImportAsksAndMergesOnce) {
    const QString Import = KalenderSchreiben(
        QStringLiteral("Import.kvi"), EinTermin(QStringLiteral("Importiert"), T(2024, 3, 5)));
    Starten(Alt);
    Boxen.Antworte(TMeldungAntwort::Ja);
    GAntworten << Import;
    emit Form->MenuDatei->aboutToShow();
    Form->ListBox1->setFocus();
    A("MenuDateiImportieren")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(GDialoge.size(), 1);
    EXPECT_EQ(GDialoge[0].Titel, QStringLiteral("Kalenderdatei importieren"));
    EXPECT_EQ(GDialoge[0].Erweiterung, QStringLiteral("KVI"));
    EXPECT_EQ(GDialoge[0].FilterIndex, 4);
    EXPECT_EQ(GDialoge[0].Ordner, Form->KalenderUserPath);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text,
              QStringLiteral("Soll die Datei \"%1\" importiert werden?").arg(Import));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Importiert")));
    EXPECT_TRUE(Form->Geaendert());
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    // Heard: the import, besides the line.
    EXPECT_EQ(Ansagen(Form.get()).value(Ansagen(Form.get()).size() - 1),
              QStringLiteral("Die Datei \"Import.kvi\" wurde importiert."));

    // The second time nothing changes; the dialog starts in the folder of the last import.
    const TDaten Vorher(Form->Daten);
    Boxen.Antworte(TMeldungAntwort::Ja);
    GAntworten << Import;
    A("MenuDateiImportieren")->trigger();
    EXPECT_EQ(GDialoge[1].Ordner, Dateien.path() + QLatin1Char('/'));
    EXPECT_TRUE(Form->Daten.Ident(&Vorher, false));
    EXPECT_EQ(Form->Daten.Count(), Vorher.Count());

    // "No" imports nothing; the calendar into itself is refused.
    Boxen.Boxen.clear();
    Boxen.Antworte(TMeldungAntwort::Nein);
    const qsizetype Angesagt = Ansagen(Form.get()).size();
    Form->ImportStarten(Neu);
    EXPECT_FALSE(Enthaelt(*Form, QStringLiteral("Neu")));
    EXPECT_EQ(Ansagen(Form.get()).size(), Angesagt);
    GAntworten << Alt;
    A("MenuDateiImportieren")->trigger();
    ASSERT_EQ(Boxen.Boxen.size(), 2);
    EXPECT_EQ(Boxen.Boxen[1].Art, QStringLiteral("Information"));
    EXPECT_EQ(
        Boxen.Boxen[1].Text,
        QStringLiteral("Die Datei \"%1\" kann nicht in sich selbst importiert werden!").arg(Alt));
    // After an import, closing the program asks.
    Boxen.Boxen.clear();
    Boxen.Antworte(TMeldungAntwort::Abbrechen);
    EXPECT_FALSE(Form->close());
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text, Frage);
}

TEST_F(Datei, ImportArgumentOnlyAtTheStart) {
    const QString Import = KalenderSchreiben(
        QStringLiteral("Import.kvi"), EinTermin(QStringLiteral("Importiert"), T(2024, 3, 5)));
    Boxen.StrengS = true;
    for (const QString &Argument :
         QStringList{QStringLiteral("x/I:") + Import, QStringLiteral(" /I:") + Import,
                     QStringLiteral("/I") + Import}) {
        SCOPED_TRACE(Argument.toStdString());
        Starten(Argument);
        EXPECT_FALSE(Form->DateiImportCheckOk());
        EXPECT_FALSE(Enthaelt(*Form, QStringLiteral("Importiert")));
        Form.reset();
    }
    Boxen.StrengS = false;
    Boxen.Antworte(TMeldungAntwort::Ja);
    Starten(QStringLiteral("/I:") + Import);
    EXPECT_TRUE(Form->DateiImportCheckOk());
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Importiert")));
}

TEST_F(Datei, FilesForDisplayLeaveTheCalendarUnchanged) {
    const QString Anzeige = KalenderSchreiben(QStringLiteral("Anzeige.kvk"),
                                              EinTermin(QStringLiteral("Fremd"), T(2024, 3, 5)));
    const QString Feiertage = Dateien.filePath(QStringLiteral("Meine Feiertage.kvf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALVORA_PROGRAM_DIR) +
                                QStringLiteral("/Kalenderdateien/Oesterreichische Feiertage.kvf"),
                            Feiertage));
    Starten(Alt);
    FensterErzeugen(*Form);
    // No holiday file next to the program: none in use.
    ASSERT_EQ(Form->Geladen.Count(), 0);

    // Nothing loaded: Ctrl+D tells so.
    Kurz(Qt::Key_D);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text,
              QStringLiteral("Es ist keine zusätzliche Kalenderdatei geladen!"));
    Boxen.Boxen.clear();
    Boxen.StrengS = true;

    // Ctrl+L: shown, not part of the calendar.
    GAntworten << Anzeige;
    Kurz(Qt::Key_L);
    ASSERT_EQ(GDialoge.size(), 1);
    EXPECT_EQ(GDialoge[0].Titel, QStringLiteral("Kalenderdatei hinzuladen"));
    EXPECT_EQ(GDialoge[0].FilterIndex, 4);
    EXPECT_EQ(GDialoge[0].Ordner, Form->KalenderUserPath);
    EXPECT_EQ(Form->Geladen.Count(), 1);
    EXPECT_FALSE(Form->Geaendert());
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Fremd")));
    ZeileAngesagt("after loading for display");

    // The holiday file switched on, first cancelled: unchecked, no settings written.
    emit Form->MenuEinstellungen->aboutToShow();
    EXPECT_FALSE(A("MenuEinstFeiertagsdatei")->isChecked());
    GAntworten << QString();
    A("MenuEinstFeiertagsdatei")->trigger();
    ASSERT_EQ(GDialoge.size(), 2);
    EXPECT_EQ(GDialoge[1].Titel, QStringLiteral("Feiertagsdatei hinzuladen"));
    EXPECT_EQ(GDialoge[1].Erweiterung, QStringLiteral("KVF"));
    EXPECT_EQ(GDialoge[1].FilterIndex, 3);
    EXPECT_EQ(GDialoge[1].Ordner, Form->KalenderProgPath);
    EXPECT_EQ(GDialoge[1].Name, QStringLiteral("Oesterreichische Feiertage.kvf"));
    emit Form->MenuEinstellungen->aboutToShow();
    EXPECT_FALSE(A("MenuEinstFeiertagsdatei")->isChecked());
    EXPECT_TRUE(HistoryWerte().isEmpty());

    // Then chosen: checked, its holidays shown, still unchanged, settings written.
    GAntworten << Feiertage;
    A("MenuEinstFeiertagsdatei")->trigger();
    emit Form->MenuEinstellungen->aboutToShow();
    EXPECT_TRUE(A("MenuEinstFeiertagsdatei")->isChecked());
    EXPECT_EQ(Form->FeiertagsFilename, Feiertage);
    EXPECT_EQ(Form->Geladen.Count(), 2);
    EXPECT_FALSE(Form->Geaendert());
    EXPECT_EQ(HistoryWerte(), QStringList{Alt});
    PeriodeEingeben(QStringLiteral("W14/2024"));
    bool OstermontagS = false;
    for (const TTagesZeile &Z : Form->Tage())
        OstermontagS |= Z.Tag && Z.Datum == T(2024, 4, 1);
    EXPECT_TRUE(OstermontagS);

    // Ctrl+D lists both; removing one with Delete jumps to today.
    Boxen.StrengS = false;
    Boxen.Antworte(TMeldungAntwort::Ja);
    bool GezeigtS = false;
    Form->ListBox1->setFocus();
    QApplication::processEvents();
    QTimer::singleShot(0, Form->GeladenForm, [&] {
        GezeigtS = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form->GeladenForm));
        EXPECT_EQ(Form->GeladenForm->ListBox1->count(), 2);
        QTest::keyClick(Form->GeladenForm->ListBox1, Qt::Key_Delete);
        QTest::keyClick(Form->GeladenForm->ListBox1, Qt::Key_Escape);
        if (Form->GeladenForm->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            Form->GeladenForm->reject();
        }
    });
    Taste(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(GezeigtS);
    EXPECT_EQ(Form->Geladen.Count(), 1);
    EXPECT_FALSE(Form->Geaendert());
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    EXPECT_FALSE(Zeile().contains(QStringLiteral("Fremd")));

    // Switched off: its series go, the name stays for the next time.
    A("MenuEinstFeiertagsdatei")->trigger();
    EXPECT_EQ(Form->Geladen.Count(), 0);
    EXPECT_EQ(Form->FeiertagsFilename, Feiertage);
    for (int I = 0; I < Form->Daten.Count(); ++I)
        EXPECT_EQ(Form->Daten[I]->IdDatei, 0);
    EXPECT_FALSE(Form->Geaendert());
}

// What happens without a dialog is said: saved, nothing to save, a switch's new state, the
// title after closing; a command that cannot run now sounds the desktop's beep.
TEST_F(Datei, SavingSwitchesAndClosingAreHeard) {
    GKlaenge.clear();
    const TKlangFunktion VorherKlang = SetzeKlangFunktion(&KlangMerken);
    Starten(Alt);
    Boxen.StrengS = true;
    const auto Zuletzt = [this] {
        return Ansagen(Form.get()).value(Ansagen(Form.get()).size() - 1);
    };
    Kurz(Qt::Key_S);
    EXPECT_EQ(Zuletzt(), QStringLiteral("Keine Änderungen zu speichern."));
    EXPECT_TRUE(GKlaenge.isEmpty());
    Form->Daten.Add(Serie(QStringLiteral("Dazu"), {Tag(T(2024, 3, 7))}, 2));
    Kurz(Qt::Key_S);
    EXPECT_EQ(Zuletzt(), QStringLiteral("Der Kalender wurde in \"Alt.kvk\" gespeichert."));
    EXPECT_FALSE(Form->Geaendert());

    for (const auto &[Taste, Name] :
         {std::pair{Qt::Key_0, QStringLiteral("Kalenderwochen")},
          std::pair{Qt::Key_K, QStringLiteral("Komprimierter Eintragsmodus")}}) {
        Kurz(Taste);
        const QString Erst = Zuletzt();
        EXPECT_TRUE(Erst == Name + QStringLiteral(": ein") ||
                    Erst == Name + QStringLiteral(": aus"))
            << Erst.toStdString();
        Kurz(Taste);
        EXPECT_EQ(Zuletzt(),
                  Name + (Erst.endsWith(QLatin1String("ein")) ? QStringLiteral(": aus")
                                                              : QStringLiteral(": ein")));
    }
    A("MenuEinstSik")->trigger();
    EXPECT_EQ(Zuletzt(),
              QStringLiteral("Sicherungsdatei beim Speichern erstellen: ") +
                  (Form->SikDateiAnlegenS ? QStringLiteral("ein") : QStringLiteral("aus")));

    Kurz(Qt::Key_F4);
    EXPECT_EQ(Zuletzt(), QStringLiteral("KeinName - Kalvora V1.02"));
    // Today's line has no entry: edit, delete and copy cannot run; each key beeps once.
    ASSERT_TRUE(GKlaenge.isEmpty());
    Kurz(Qt::Key_B);
    Kurz(Qt::Key_Delete, Qt::NoModifier);
    Kurz(Qt::Key_C);
    EXPECT_EQ(GKlaenge, QStringList(3, QStringLiteral("default")));
    // A command that can run does not beep.
    Kurz(Qt::Key_H);
    EXPECT_EQ(GKlaenge.size(), 3);
    SetzeKlangFunktion(VorherKlang);
}

// A save that outlasts half a second says so in the status line while it runs, takes no key
// meanwhile, and says when it is done: two announcements, no more. The save's stand-in
// waits until the check in the save's own event loop let it go, so the save is "slow" for
// sure; a failed one tells its error once and leaves the change unsaved.
TEST_F(Datei, ALongSaveIsToldWhileItRuns) {
    const QString Wird = QStringLiteral("Der Kalender wird gespeichert ...");
    const QString Wurde = QStringLiteral("Der Kalender wurde in \"Alt.kvk\" gespeichert.");
    const QString Kaputt = QStringLiteral("Die Datei \"Alt.kvk\" kann nicht geschrieben werden.");
    struct TFall {
        bool OkS;
        QStringList Angesagt;
        QStringList Fehler;
        QString StatusDanach;
    };
    for (const TFall &Fall :
         {TFall{true, {Wird, Wurde}, {}, Wurde}, TFall{false, {Wird}, {Kaputt}, QString()}}) {
        SCOPED_TRACE(Fall.OkS ? "saved" : "failed");
        Starten(Alt);
        const int SerienVorher = Form->Daten.Count();
        Form->Daten.Add(Serie(QStringLiteral("Dazu"), {Tag(T(2024, 3, 7))}, 2));
        QSemaphore Frei;
        Form->SpeicherLauf = [&](const TDaten &ADaten, const QString &AName, QString *AFehler) {
            // Bounded, so that a save whose wait never runs the check fails, not hangs.
            if (!Frei.tryAcquire(1, 20000))
                return false;
            if (!Fall.OkS) {
                *AFehler = Kaputt;
                return false;
            }
            return TKalenderDatei::Speichern(ADaten, AName, AFehler);
        };
        const qsizetype Vorher = Ansagen(Form.get()).size();
        const int ZeileVorher = Form->ListBox1->currentRow();
        QString StatusWaehrend;
        int ZeileWaehrend = -1;
        // Looks until the save has said it is running (at most some 10 s, so that a save
        // that never says so fails instead of hanging), presses a key, lets the save go on.
        int Runden = 0;
        std::function<void()> Pruefen = [&] {
            if (Form->statusBar()->currentMessage() != Wird && ++Runden < 1000) {
                QTimer::singleShot(10, Form.get(), Pruefen);
                return;
            }
            StatusWaehrend = Form->statusBar()->currentMessage();
            QTest::keyClick(Form->ListBox1, Qt::Key_Down);
            ZeileWaehrend = Form->ListBox1->currentRow();
            Frei.release();
        };
        QTimer::singleShot(0, Form.get(), Pruefen);
        Kurz(Qt::Key_S);
        EXPECT_EQ(StatusWaehrend, Wird);
        EXPECT_EQ(ZeileWaehrend, ZeileVorher);
        EXPECT_EQ(Form->ListBox1->currentRow(), ZeileVorher);
        EXPECT_EQ(Ansagen(Form.get()).mid(Vorher), Fall.Angesagt);
        EXPECT_EQ(Form->statusBar()->currentMessage(), Fall.StatusDanach);
        QStringList Fehler;
        for (const auto &B : Boxen.Boxen)
            Fehler << B.Art + QStringLiteral(": ") + B.Text;
        QStringList Erwartet;
        for (const QString &F : Fall.Fehler)
            Erwartet << QStringLiteral("Fehler: ") + F;
        EXPECT_EQ(Fehler, Erwartet);
        EXPECT_EQ(Form->Geaendert(), !Fall.OkS);
        TDaten Gelesen;
        ASSERT_TRUE(Gelesen.LoadFromFile(Alt, false, 0));
        EXPECT_EQ(Gelesen.Count(), SerienVorher + (Fall.OkS ? 1 : 0));
        Boxen.Boxen.clear();
        Form.reset();
    }
}

// A recent-files item chosen with the keys: the new title is said, the day list has the
// focus with today's line chosen and reported once.
TEST_F(Datei, ARecentFileSaysItsTitleAndLine) {
    Starten(Alt);
    Boxen.StrengS = true;
    GAntworten << Neu;
    Kurz(Qt::Key_O);
    ASSERT_EQ(Form->HistoryMenuList.Liste(), (QStringList{Neu, Alt}));
    Leeren();
    const qsizetype Vorher = Ansagen(Form.get()).size();
    // Alt+D opens "&Datei"; "2" is the mnemonic of the second recent file.
    QTest::keyClick(Form.get(), Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->MenuDatei->isVisible(); }, 2000));
    QTest::keyClick(Form->MenuDatei, Qt::Key_2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->KalFilename() == Alt; }, 2000));
    QApplication::processEvents();
    EXPECT_FALSE(Form->MenuDatei->isVisible());
    EXPECT_EQ(Ansagen(Form.get()).mid(Vorher),
              QStringList{QStringLiteral("Alt.kvk - Kalvora V1.02")});
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    // The day list is the window's focus again, with its chosen line reported once (the
    // offscreen platform leaves the closed menu the active window, so Qt's own focus test
    // cannot be used here).
    EXPECT_EQ(Form->focusWidget(), Form->ListBox1);
    const int Row = Form->ListBox1->currentRow();
    ASSERT_GE(Row, 0);
    EXPECT_TRUE(Form->ListBox1->Gewaehlt(Row));
    EXPECT_EQ(Form->ListBox1->Ansagen_Anzahl() - FAnsagenVorher, 1);
}
