// The iCalendar commands of "&Datei", driven by the keys a user presses: the menu opened
// with Alt+D and its item chosen by its letter, the questions answered by the test.

#include "HauptTest.h"

#include "data/DateiText.h"
#include "dialogs/DateiDialoge.h"
#include "ical/ICalendar.h"

#include <QMenu>
#include <ctime>

namespace {

// The file dialogs asked for in a test, in their order, and below them the paths to answer with,
// taken from the front.
QList<TDateiDialog> GDialoge;
QStringList GAntworten;
// Records the request and hands out the next prepared path. A dialog nobody prepared for fails the
// test and gets an empty path, because takeFirst must not be called on an empty list.
QString DialogAntwort(QWidget *, const TDateiDialog &ADialog) {
    GDialoge << ADialog;
    EXPECT_FALSE(GAntworten.isEmpty()) << "unexpected dialog " << ADialog.Titel.toStdString();
    return GAntworten.isEmpty() ? QString() : GAntworten.takeFirst();
}

} // namespace

// Drives import and export through the "&Datei" menu. A test first puts the path into GAntworten
// and the answer into Boxen and only then calls MenuTaste, since the dialogs and questions come up
// while the menu letter is being handled.
class ICalMenu : public HauptTest {
protected:
    void SetUp() override {
        // The zone is set before the base class starts its work, and tzset makes the C library
        // read it anew. Vienna keeps the same clock time as Berlin, so 14:30 in the invitation
        // must stay 14:30 in the calendar.
        qputenv("TZ", "Europe/Vienna");
        tzset();
        HauptTest::SetUp();
        // Both lists are file-level and outlive a test, so each test starts by emptying them.
        GDialoge.clear();
        GAntworten.clear();
        FVorherDialog = SetzeDateiDialogFunktion(&DialogAntwort);
    }
    void TearDown() override {
        HauptTest::TearDown();
        SetzeDateiDialogFunktion(FVorherDialog);
        // A path left over means that a dialog the test counted on did not come up.
        EXPECT_TRUE(GAntworten.isEmpty()) << "dialog answers left over";
    }

    // Alt+D opens "&Datei"; the letter chooses the item.
    void MenuTaste(int ABuchstabe) {
        Form->ListBox1->setFocus();
        QApplication::processEvents();
        Leeren();
        QTest::keyClick(Form.get(), Qt::Key_D, Qt::AltModifier);
        // The popup needs time to appear; until then there is no widget that could take the
        // letter.
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
        QWidget *Menu = QApplication::activePopupWidget();
        ASSERT_EQ(Menu, Form->MenuDatei);
        QTest::keyClick(Menu, Qt::Key(ABuchstabe));
        // The command has to be through and the menu gone before the announcements are counted.
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
        QApplication::processEvents();
        // The offscreen platform leaves no window active after a popup; a window manager
        // gives the main window back its activation. The list's report of its line on
        // getting the focus back is not the command's: only the command's reports count.
        const int Befehl = Form->ListBox1->Ansagen_Anzahl() - FAnsagenVorher;
        Aktivieren();
        // Shifts the starting count by what the activation added. With a start of 10 and one
        // report by the command the count is 11 and Befehl is 1; the activation raises it to 12,
        // the start becomes 11, and the difference is 1 again.
        FAnsagenVorher = Form->ListBox1->Ansagen_Anzahl() - Befehl;
    }

    // Writes the bytes unchanged, so that the test decides on line ends and encoding, and returns
    // the full path. The file is closed when F goes out of scope, before the program opens it.
    QString Ics(const QString &AName, const QByteArray &AText) {
        const QString Pfad = Dateien.filePath(AName);
        QFile F(Pfad);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AText);
        return Pfad;
    }

    TDateiDialogFunktion FVorherDialog = nullptr;
};

// One timed and one whole-day entry. DTEND of a whole-day entry is exclusive in iCalendar, so
// "Kur" covers 11 and 12 March. The timed one comes first, and its line is the one expected to be
// chosen.
const QByteArray Einladung =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//DE\r\n"
    "BEGIN:VEVENT\r\nUID:a@test\r\nDTSTAMP:20240101T000000Z\r\n"
    "DTSTART;TZID=Europe/Berlin:20240307T143000\r\nDTEND;TZID=Europe/Berlin:20240307T153000\r\n"
    "SUMMARY:Elternabend\r\nDESCRIPTION:Klasse 3b\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:b@test\r\nDTSTAMP:20240101T000000Z\r\n"
    "DTSTART;VALUE=DATE:20240311\r\nDTEND;VALUE=DATE:20240313\r\nSUMMARY:Kur\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

TEST_F(ICalMenu, ImportAsksTellsAndChoosesTheFirstEntry) {
    Starten();
    const QString Datei = Ics(QStringLiteral("einladung.ics"), Einladung);
    GAntworten << Datei;
    Boxen.Antworte(TMeldungAntwort::Ja);
    MenuTaste(Qt::Key_C);
    ASSERT_EQ(GDialoge.size(), 1);
    EXPECT_EQ(GDialoge[0].Titel, QStringLiteral("iCalendar-Datei importieren"));
    EXPECT_EQ(GDialoge[0].Erweiterung, QStringLiteral("ics"));
    EXPECT_FALSE(GDialoge[0].SpeichernS);
    // First the question, then the notice with the result; the file dialog is counted in GDialoge
    // and not here.
    ASSERT_EQ(Boxen.Boxen.size(), 2);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Frage"));
    EXPECT_EQ(Boxen.Boxen[0].Text,
              QStringLiteral("Sollen die Termine der iCalendar-Datei \"%1\" in den Kalender "
                             "importiert werden?")
                  .arg(Datei));
    EXPECT_EQ(Boxen.Boxen[1].Art, QStringLiteral("Information"));
    EXPECT_EQ(Boxen.Boxen[1].Text,
              QStringLiteral("Es wurden 2 Einträge aus der Datei \"%1\" übernommen.").arg(Datei));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Elternabend")));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Kur")));
    EXPECT_TRUE(Form->Geaendert());
    // The first entry taken over is the chosen line, announced once.
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 7));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Elternabend"))) << Zeile().toStdString();
    EXPECT_TRUE(Zeile().contains(QStringLiteral("14:30"))) << Zeile().toStdString();
    ZeileAngesagt("after the import");

    // The second time: nothing is added, and the notice says so.
    const TDaten Vorher(Form->Daten);
    // Emptied so that the indexes below count from this import. GDialoge is not emptied, which
    // makes the second dialog number 1.
    Boxen.Boxen.clear();
    GAntworten << Datei;
    Boxen.Antworte(TMeldungAntwort::Ja);
    MenuTaste(Qt::Key_C);
    // The second dialog starts in the folder that holds the file imported before.
    EXPECT_EQ(GDialoge[1].Ordner, Dateien.path() + QLatin1Char('/'));
    ASSERT_EQ(Boxen.Boxen.size(), 2);
    EXPECT_TRUE(Boxen.Boxen[1].Text.startsWith(QStringLiteral("Es wurden keine Einträge")));
    // Compared with the copy taken before the second import, so a silent change would show even
    // though the notice speaks of none.
    EXPECT_TRUE(Form->Daten.Ident(&Vorher, false));

    // "Nein" imports nothing; a broken file gives its error and changes nothing.
    const QString Kaputt =
        Ics(QStringLiteral("kaputt.ics"), Einladung.left(Einladung.indexOf("END:VEVENT")));
    Boxen.Boxen.clear();
    // Two paths, because the file is chosen before the question is asked: the run answered with
    // "Nein" uses one up as well.
    GAntworten << Kaputt << Kaputt;
    Boxen.Antworte(TMeldungAntwort::Nein);
    Boxen.Antworte(TMeldungAntwort::Ja);
    MenuTaste(Qt::Key_C);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    MenuTaste(Qt::Key_C);
    // One question from the refused run, then the question and the error of the second.
    ASSERT_EQ(Boxen.Boxen.size(), 3);
    EXPECT_EQ(Boxen.Boxen[2].Art, QStringLiteral("Fehler"));
    EXPECT_EQ(Boxen.Boxen[2].Text,
              QStringLiteral("Die Datei \"%1\" kann nicht importiert werden: Zeile 4: "
                             "BEGIN:VEVENT wird nicht mehr beendet (die Datei ist "
                             "unvollständig).")
                  .arg(Kaputt));
    EXPECT_TRUE(Form->Daten.Ident(&Vorher, false));
    EXPECT_TRUE(Form->ListBox1->hasFocus());
}

TEST_F(ICalMenu, OlderExportInWindows1252IsImportedAndTheNoticeSaysSo) {
    // An older program's export: Windows-1252, empty values, a Windows zone name.
    Starten();
    const QString Datei =
        Ics(QStringLiteral("alt.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:w@test\r\n"
            "SUMMARY:Caf\xe9 \x96 Eintritt 5 \x80\r\nDESCRIPTION:\r\nLOCATION:\r\n"
            "DTSTART;TZID=W. Europe Standard Time:20240308T190000\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n");
    // The bytes E9, 96 and 80 in the summary are é, an en dash and € in Windows-1252. As they
    // stand here they are not valid UTF-8, which is what leads to the second sentence of the
    // notice.
    GAntworten << Datei;
    Boxen.Antworte(TMeldungAntwort::Ja);
    MenuTaste(Qt::Key_C);
    ASSERT_EQ(Boxen.Boxen.size(), 2);
    EXPECT_EQ(Boxen.Boxen[1].Art, QStringLiteral("Information"));
    EXPECT_EQ(Boxen.Boxen[1].Text,
              QStringLiteral("Es wurde 1 Eintrag aus der Datei \"%1\" übernommen. Die Datei ist "
                             "nicht in UTF-8 geschrieben; sie wurde als Windows-1252 gelesen.")
                  .arg(Datei));
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 8));
    // The Windows zone name stands for Central European time, so in Vienna the hour stays 19:00.
    EXPECT_TRUE(Zeile().contains(QStringLiteral("19:00"))) << Zeile().toStdString();
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Caf"))) << Zeile().toStdString();
    ZeileAngesagt("after the import");
}

TEST_F(ICalMenu, ExportWritesTheCalendar) {
    TDaten D = EinTermin(QStringLiteral("Zahnarzt"), T(2024, 3, 5), 4);
    const QString Kal = KalenderSchreiben(QStringLiteral("Praxis.kvk"), D);
    Starten(Kal);
    const QString Ziel = Dateien.filePath(QStringLiteral("Praxis.ics"));
    GAntworten << Ziel;
    MenuTaste(Qt::Key_X);
    ASSERT_EQ(GDialoge.size(), 1);
    EXPECT_TRUE(GDialoge[0].SpeichernS);
    // The suggested name is that of the calendar file with the other extension.
    EXPECT_EQ(GDialoge[0].Name, QStringLiteral("Praxis.ics"));
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(
        Boxen.Boxen[0].Text,
        QStringLiteral("Der Kalender wurde in die iCalendar-Datei \"%1\" exportiert.").arg(Ziel));
    // The export is read back and judged by its content, so the test does not depend on the exact
    // bytes written.
    const TICalLesen L = ICalLesen(Ziel);
    ASSERT_TRUE(L.Fehler.isEmpty()) << L.Fehler.toStdString();
    ASSERT_EQ(L.Serien.size(), 1u);
    EXPECT_EQ(L.Serien[0].Kurztext, QStringLiteral("Zahnarzt"));
    // Exporting leaves the calendar's state alone: there is nothing new to save.
    EXPECT_FALSE(Form->Geaendert());
    EXPECT_TRUE(Form->ListBox1->hasFocus());

    // Never over the calendar file itself.
    Boxen.Boxen.clear();
    // The target is now the open calendar file. The export must refuse it with an error, and
    // loading the file again afterwards must still give its single entry.
    GAntworten << Kal;
    MenuTaste(Qt::Key_X);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Fehler"));
    TDaten Wieder;
    EXPECT_TRUE(Wieder.LoadFromFile(Kal, false, 0));
    EXPECT_EQ(Wieder.Count(), 1);
}

// Texts the calendar file cannot carry as they are: told in the import's one notice, naming
// the entries, and the calendar holds their stand-ins.
TEST_F(ICalMenu, ImportTellsWhichTextsWereReplaced) {
    Starten();
    const QString Datei = Ics(QStringLiteral("zeichen.ics"),
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//DE\r\n"
                              "BEGIN:VEVENT\r\nUID:z1@test\r\nDTSTAMP:20240101T000000Z\r\n"
                              "DTSTART;VALUE=DATE:20240307\r\nSUMMARY:Eintritt 5€ – Café 😀\r\n"
                              "END:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:z2@test\r\nDTSTAMP:20240101T000000Z\r\n"
                              "DTSTART;VALUE=DATE:20240308\r\nSUMMARY:„Gut“ – ja\r\nEND:VEVENT\r\n"
                              "END:VCALENDAR\r\n");
    // Of the characters in the two summaries only the emoji has no place in Windows-1252; the euro
    // sign, the dashes, the é and the German quotation marks have one.
    GAntworten << Datei;
    Boxen.Antworte(TMeldungAntwort::Ja);
    MenuTaste(Qt::Key_C);
    ASSERT_EQ(Boxen.Boxen.size(), 2);
    EXPECT_EQ(Boxen.Boxen[1].Art, QStringLiteral("Information"));
    // Both entries are taken over, but the hint names only the first, and with its replaced text:
    // "😀" has become "?". The second summary arrives unchanged and is not mentioned.
    EXPECT_EQ(
        Boxen.Boxen[1].Text,
        QStringLiteral("Es wurden 2 Einträge aus der Datei \"%1\" übernommen.\r\n").arg(Datei) +
            ErsetztHinweis({QStringLiteral("Eintritt 5€ – Café ?")}));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Eintritt 5€ – Café ?")));
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("„Gut“ – ja")));
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 7));
}
