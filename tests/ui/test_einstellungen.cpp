// The settings across restarts, font and background, autostart, the help menu and its text
// windows, the help context numbers and the generated list of shortcuts.

#include "HauptTest.h"

#include "controls/Vorlesen.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/TAnzeige.h"
#include "dialogs/THintergrundForm.h"
#include "mainwindow/Kurztasten.h"
#include "mainwindow/SchriftDialog.h"
#include "mainwindow/TTextFenster.h"
#include "platform/Autostart.h"
#include "platform/Programmordner.h"
#include "platform/Shell.h"
#include "platform/TextDatei.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

namespace {

// The font a user picks in the font dialog; null: the user cancels.
std::optional<QFont> GGewaehlt;
int GSchriftDialoge = 0;
// Takes the place of the font dialog. It changes only the Font member of ASchrift, and on a cancel
// it returns false before touching anything, so the caller's font stays as it was.
bool SchriftWahl(QWidget *, TSchrift &ASchrift) {
    ++GSchriftDialoge;
    if (!GGewaehlt)
        return false;
    ASchrift.Font = *GGewaehlt;
    return true;
}

QList<QUrl> GGeoeffnet;
// Stands in for the desktop that accepts every address: nothing is really opened, and true means
// the request succeeded.
bool Oeffnen(const QUrl &AUrl) {
    GGeoeffnet << AUrl;
    return true;
}

// Puts values into the store before a start, as an earlier run would have left them. The names are
// taken as Latin-1, so a key must not hold other characters.
void Schreiben(const QList<std::pair<const char *, QVariant>> &AWerte) {
    auto Ini = OeffneEinstellungen();
    for (const auto &[Name, Wert] : AWerte)
        Ini->setValue(QString::fromLatin1(Name), Wert);
    // Brings the values to the file before the function returns, so the next Starten() can find
    // them.
    Ini->sync();
}

// Opens the store anew for each question instead of asking the running form, so a test sees what
// was stored and not what the window holds. A missing key gives an invalid QVariant, whose toInt()
// is 0; where presence itself matters, the tests ask contains().
QVariant Gelesen(const char *AName) {
    return OeffneEinstellungen()->value(QString::fromLatin1(AName));
}

} // namespace

// Every test here runs with the font dialog and the opening of addresses replaced by the functions
// above. Their globals outlive a single test, so SetUp clears them and TearDown puts the former
// functions back.
class Einstellungen : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        // Setting a function hands back the one used before, which is kept for TearDown.
        VorherSchrift = SetzeSchriftDialogFunktion(&SchriftWahl);
        VorherOeffnen = SetzeOeffnenFunktion(&Oeffnen);
        GGewaehlt.reset();
        GSchriftDialoge = 0;
        GGeoeffnet.clear();
        // The link's place depends on the path of the running test program and lies outside the
        // settings store. One left by an earlier run would make autostart look switched on from
        // the beginning.
        QFile::remove(AutostartVerknuepfung(QCoreApplication::applicationFilePath()));
    }
    void TearDown() override {
        HauptTest::TearDown();
        SetzeSchriftDialogFunktion(VorherSchrift);
        SetzeOeffnenFunktion(VorherOeffnen);
        QFile::remove(AutostartVerknuepfung(QCoreApplication::applicationFilePath()));
    }

    // Ends the program as the user does (the close query writes the settings).
    void Beenden() {
        Form->close();
        // A close that was refused leaves the window visible. The assertion then returns from this
        // helper before the reset, so the form is not destroyed behind a failed close.
        ASSERT_FALSE(Form->isVisible());
        // From here Form is null until Starten() is called again; a test must not touch the form
        // in between.
        Form.reset();
    }

    // The background chooser answered with keys: AUnten times Down, then Enter (OK) or
    // Escape.
    void HintergrundWaehlen(int AUnten, bool AOkS) {
        // Queued before the menu item is triggered, because trigger() comes back only when the
        // chooser is closed. The timer therefore fires inside the dialog's own event loop. With
        // the form as context object, it is dropped if the form goes away first.
        QTimer::singleShot(0, Form.get(), [this, AUnten, AOkS] {
            THintergrundForm *H = Form->HintergrundForm;
            ASSERT_TRUE(QTest::qWaitForWindowActive(H));
            // An active window need not have given its list the focus yet. Waiting up to two
            // seconds keeps the keys from arriving too early.
            EXPECT_TRUE(
                QTest::qWaitFor([H] { return QApplication::focusWidget() == H->ListBox1; }, 2000));
            // The list starts on the current background, so the steps count from there: from
            // number 1, 13 steps lead to number 14.
            for (int I = 0; I < AUnten; ++I)
                QTest::keyClick(H->ListBox1, Qt::Key_Down);
            QTest::keyClick(H->ListBox1, AOkS ? Qt::Key_Return : Qt::Key_Escape);
        });
        A("MenuEinstAnsHintergrund")->trigger();
    }

    TSchriftDialogFunktion VorherSchrift = nullptr;
    TOeffnenFunktion VorherOeffnen = nullptr;
};

TEST_F(Einstellungen, FirstRunWithAnEmptyStore) {
    // With the supplied holiday file in place, a first start switches the holidays on by itself
    // and takes that file, though the store holds nothing about it.
    FeiertageMitliefern();
    Boxen.StrengS = true;
    Starten();
    EXPECT_TRUE(Form->FeiertagsdateiS);
    EXPECT_EQ(Form->FeiertagsFilename,
              Programm.filePath(QStringLiteral("Kalenderdateien/Oesterreichische Feiertage.kvf")));
    EXPECT_FALSE(Form->SonderdateiS);
    EXPECT_EQ(Form->Vorschautage(), 3);
    EXPECT_TRUE(Form->KwocheS());
    EXPECT_FALSE(Form->KomprimiertS());
    EXPECT_FALSE(Form->SikDateiAnlegenS);
    EXPECT_EQ(Form->Anzeige->Schrift().Font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(Form->Anzeige->Schrift().Font.pointSize(), 12);
    EXPECT_FALSE(Form->Anzeige->Schrift().Font.bold());
    EXPECT_FALSE(Form->Anzeige->Schrift().Font.italic());
    EXPECT_EQ(Form->HintergrundNr(), 1);
    EXPECT_EQ(Form->Anzeige->Hintergrund(), QColor(255, 255, 255));
    // The menu checks are brought in line with the form's state here, so they are compared only
    // after this call.
    Form->MenuUpdate();
    EXPECT_TRUE(A("MenuEinstFeiertagsdatei")->isChecked());
    EXPECT_FALSE(A("MenuEinstSik")->isChecked());
    EXPECT_FALSE(A("MenuEinstAutostart")->isChecked());
    EXPECT_TRUE(A("MenuEinstAnsKwoche")->isChecked());

    // Closing writes every value of the table, in its own names and types.
    Beenden();
    // Reads the file directly as INI instead of through OeffneEinstellungen(), so the key names
    // are checked as they stand in the file.
    QSettings Ini(EinstellungsDatei(), QSettings::IniFormat);
    for (const char *Name :
         {"KomprimiertS", "FeiertagS", "FeiertagsFilename", "SonderS", "SonderFilename",
          "SikDateiAnlegen", "Vorschautage", "KalFilename", "KwocheS", "HintColor", "FontName",
          "FontSize", "FontColor", "FontCharSet", "FontStyle"})
        EXPECT_TRUE(Ini.contains(QString::fromLatin1(Name))) << Name;
    // Switches are stored as the numbers 0 and 1, not as words such as "true".
    EXPECT_EQ(Ini.value(QStringLiteral("FeiertagS")).toInt(), 1);
    EXPECT_EQ(Ini.value(QStringLiteral("Vorschautage")).toInt(), 3);
    // Despite its name this key holds the number of the background in the chooser's list, not a
    // colour value: 1 is white.
    EXPECT_EQ(Ini.value(QStringLiteral("HintColor")).toInt(), 1);
    EXPECT_EQ(Ini.value(QStringLiteral("FontStyle")).toInt(), 0);
    EXPECT_EQ(Ini.value(QStringLiteral("FontName")).toString(), QStringLiteral("Courier New"));
    // No special file was chosen, yet the value is not empty: it is the calendar folder with a
    // closing slash, a path without a file name.
    EXPECT_EQ(Ini.value(QStringLiteral("SonderFilename")).toString(),
              Programm.filePath(QStringLiteral("Kalenderdateien")) + QLatin1Char('/'));
}

TEST_F(Einstellungen, ARestartReturnsToTheLastRun) {
    // The appointment lies on 6 March 2024, one day after the day these tests take as today. It
    // falls into the same week and so shows in the week view after the restart.
    const QString Datei = KalenderSchreiben(QStringLiteral("Termine.kvk"),
                                            EinTermin(QStringLiteral("Zahnarzt"), T(2024, 3, 6)));
    Starten(Datei);
    // The calendar weeks off, the compact mode on, by their shortcuts in the day list.
    Form->ListBox1->setFocus();
    // Both shortcuts are toggles, and the list must have the focus to get them. From the defaults,
    // Ctrl+0 turns the weeks from on to off and Ctrl+K turns the compact mode from off to on.
    Taste(Qt::Key_0, Qt::ControlModifier);
    Taste(Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(Form->KwocheS());
    EXPECT_TRUE(Form->KomprimiertS());
    // Each change is in the store at once.
    EXPECT_EQ(Gelesen("KwocheS").toInt(), 0);
    EXPECT_EQ(Gelesen("KomprimiertS").toInt(), 1);

    GGewaehlt = QFont(QStringLiteral("DejaVu Sans"), 16);
    GGewaehlt->setBold(true);
    A("MenuAnsSchrift")->trigger();
    EXPECT_EQ(GSchriftDialoge, 1);
    EXPECT_EQ(Gelesen("FontName").toString(), QStringLiteral("DejaVu Sans"));
    // The style is one number made of flags: 1 is italic and 2 is bold, so bold alone gives 2.
    EXPECT_EQ(Gelesen("FontStyle").toInt(), 2);
    // The day list has the new font at once, and the focus is back where it was.
    EXPECT_EQ(Form->ListBox1->font().pointSize(), 16);
    EXPECT_TRUE(Form->ListBox1->font().bold());
    EXPECT_TRUE(Form->ListBox1->hasFocus());

    HintergrundWaehlen(13, true); // "Weiß" + 13 = "Rot"
    EXPECT_EQ(Form->HintergrundNr(), 14);
    EXPECT_EQ(Gelesen("HintColor").toInt(), 14);
    // Base is the palette colour that an item view paints behind its entries, so this checks what
    // the list shows and not just the stored number.
    EXPECT_EQ(Form->ListBox1->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Seven differs from the default of 3, so the value found after the restart cannot come from
    // the defaults.
    Form->SetVorschautage(7);
    A("MenuEinstSik")->trigger();
    EXPECT_EQ(Gelesen("SikDateiAnlegen").toInt(), 1);
    Beenden();

    // Started again without an argument.
    Starten();
    // The path was an argument of the first start only; here it can come only from what that run
    // left behind.
    EXPECT_EQ(Form->KalFilename(), Datei);
    EXPECT_TRUE(Enthaelt(*Form, QStringLiteral("Zahnarzt")));
    EXPECT_FALSE(Form->KwocheS());
    EXPECT_TRUE(Form->KomprimiertS());
    EXPECT_TRUE(Form->SikDateiAnlegenS);
    EXPECT_EQ(Form->Vorschautage(), 7);
    EXPECT_EQ(Form->HintergrundNr(), 14);
    EXPECT_EQ(Form->Anzeige->Hintergrund(), QColor(255, 0, 0));
    const QFont Schrift = Form->Anzeige->Schrift().Font;
    EXPECT_EQ(Schrift.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Schrift.pointSize(), 16);
    EXPECT_TRUE(Schrift.bold());
    EXPECT_FALSE(Schrift.italic());
    EXPECT_EQ(Form->ListBox1->font().pointSize(), 16);
    // The file opened last stands at the top of the history, at index 0.
    EXPECT_EQ(Form->HistoryMenuList.Strings(0), Datei);
    // The view is the week of today, the day list on today's line.
    EXPECT_EQ(Form->Tagesansicht(), taWoche);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
}

TEST_F(Einstellungen, CancelledFontAndBackgroundChangeNothing) {
    Starten();
    Form->ListBox1->setFocus();
    GGewaehlt.reset();
    A("PuLb1Schrift")->trigger();
    EXPECT_EQ(GSchriftDialoge, 1);
    EXPECT_EQ(Form->Anzeige->Schrift().Font.family(), QStringLiteral("Courier New"));
    // The selection moves 13 entries down before Escape, so a chooser that took over each step at
    // once would be caught here.
    HintergrundWaehlen(13, false);
    EXPECT_EQ(Form->HintergrundNr(), 1);
    EXPECT_EQ(Form->Anzeige->Hintergrund(), QColor(255, 255, 255));
    // hasFocus() is true only in the active window, so the main window has to be activated before
    // the question makes sense.
    Aktivieren();
    EXPECT_TRUE(Form->ListBox1->hasFocus());
    // Asks for the key itself and not for its value: a cancelled choice must not even write the
    // default.
    EXPECT_FALSE(OeffneEinstellungen()->contains(QStringLiteral("HintColor")));
}

TEST_F(Einstellungen, StoredFontStyleAndBackgroundNumber) {
    // One stored style number and the four font properties expected from it.
    struct TFall {
        int Stil;
        bool Kursiv, Fett, Unter, Durch;
    };
    // The number is a sum of flags. 1 gives italic, 2 bold, and 3 = 1 + 2 gives both. 12 holds
    // neither of these two and gives underline and strike-out together.
    for (const TFall &F :
         {TFall{1, true, false, false, false}, TFall{2, false, true, false, false},
          TFall{3, true, true, false, false}, TFall{12, false, false, true, true}}) {
        SCOPED_TRACE(F.Stil);
        // Each case starts from an empty store, so nothing from the case before can take part in
        // the result.
        QFile::remove(EinstellungsDatei());
        // Besides the style, each case stores a background number outside the list and an empty
        // font name. The number 25 ends as background 0, black, while the empty name falls back to
        // Courier New.
        Schreiben({{"FontStyle", F.Stil}, {"HintColor", 25}, {"FontName", QString()}});
        Starten();
        const QFont S = Form->Anzeige->Schrift().Font;
        EXPECT_EQ(S.italic(), F.Kursiv);
        EXPECT_EQ(S.bold(), F.Fett);
        EXPECT_EQ(S.underline(), F.Unter);
        EXPECT_EQ(S.strikeOut(), F.Durch);
        EXPECT_EQ(S.family(), QStringLiteral("Courier New"));
        EXPECT_EQ(Form->HintergrundNr(), 0);
        EXPECT_EQ(Form->Anzeige->Hintergrund(), QColor(0, 0, 0));
        // Destroyed without being closed, so the close query does not run and write its settings.
        Form.reset();
    }
}

TEST_F(Einstellungen, StoredCalendarWhoseFileIsGone) {
    // This file is never created, but its folder exists.
    const QString Datei = Dateien.filePath(QStringLiteral("Weg.kvk"));
    Schreiben({{"KalFilename", Datei}});
    Starten();
    // The folder of the lost calendar is kept, with a closing slash and no file name. The program
    // starts with an unnamed, empty calendar there.
    EXPECT_EQ(Form->KalFilename(), Dateien.path() + QLatin1Char('/'));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("KeinName - Kalvora V1.02"));
    EXPECT_EQ(Form->Daten.Count(), 0);
    Form.reset();
    // Neither file nor folder: the user's calendar folder.
    Schreiben({{"KalFilename", QStringLiteral("/gibt/es/nicht/Weg.kvk")}});
    Starten();
    EXPECT_EQ(Form->KalFilename(), Form->KalenderUserPath);
}

TEST_F(Einstellungen, GarbageInTheStoreGivesTheDefaults) {
    FeiertageMitliefern();
    // Values of the wrong kind in a store that reads well, and the same in a store whose end
    // is damaged.
    for (const bool KaputtS : {false, true}) {
        SCOPED_TRACE(KaputtS);
        {
            QFile Ini(EinstellungsDatei());
            // The folder of the store may not exist yet, and QFile does not create folders.
            // Opening for writing then empties the file, so the second round does not build on the
            // first.
            QDir().mkpath(QFileInfo(Ini).absolutePath());
            ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
            // The doubled backslashes put single ones into the file, where QSettings reads them as
            // its own escapes. The lines cover several kinds of bad value: words for numbers,
            // numbers out of range, an empty value, a missing file, an unquoted list with commas,
            // and QSettings' own @Variant and @ByteArray forms.
            Ini.write("[General]\n"
                      "Vorschautage=viele\nSikDateiAnlegen=2\nFeiertagS=ja\nKomprimiertS=-1\n"
                      "FeiertagsFilename=/nicht/da.kvf\nSonderS=1\nSonderFilename=\\x01\\x02\n"
                      "KalFilename=a, b, c\nKwocheS=\nHintColor=99999999999999\n"
                      "FontName=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5QFont)\nFontSize=100000\n"
                      "FontColor=rot\nFontCharSet=x\nFontStyle=@ByteArray(\\xff)\n"
                      "History1=@Variant(\\0\\0\\0\\n\\0)\n");
            // The second round adds raw bytes and a section head that is never closed. The
            // expectations stay the same: damage at the end must change nothing in the outcome.
            if (KaputtS)
                Ini.write("\x01\x02\xff\xfe=\n[\n");
        }
        Starten();
        EXPECT_EQ(Form->Vorschautage(), 3);
        // 2 is a number but neither 0 nor 1, and it does not count as on.
        EXPECT_FALSE(Form->SikDateiAnlegenS);
        EXPECT_TRUE(Form->FeiertagsdateiS); // "ja" is no number: the default
        EXPECT_EQ(Form->FeiertagsFilename, Programm.filePath(QStringLiteral(
                                               "Kalenderdateien/Oesterreichische Feiertage.kvf")));
        EXPECT_FALSE(Form->KomprimiertS());
        // The switch itself is stored as 1, a good value, yet the special file stays off: the
        // stored name beside it is unusable.
        EXPECT_FALSE(Form->SonderdateiS);
        // QSettings reads a value with bare commas as a list of strings, which is no path. The
        // program goes to the user's calendar folder.
        EXPECT_EQ(Form->KalFilename(), Form->KalenderUserPath);
        EXPECT_TRUE(Form->KwocheS());
        // The number is too large for an int and gives the default 1. This differs from a readable
        // number outside the list, such as 25, which gives 0.
        EXPECT_EQ(Form->HintergrundNr(), 1);
        EXPECT_EQ(Form->Anzeige->Schrift().Font.family(), QStringLiteral("Courier New"));
        EXPECT_EQ(Form->Anzeige->Schrift().Font.pointSize(), 12);
        EXPECT_FALSE(Form->Anzeige->Schrift().Font.bold());
        EXPECT_EQ(Form->HistoryMenuList.Count(), 0);
        Form->MenuUpdate();
        EXPECT_TRUE(A("MenuAnsKwoche")->isChecked());
        // The next write replaces the damaged store with good values.
        Beenden();
        // Closing has stored the defaults the program was running with, 3 days and background 1,
        // in place of the unreadable values.
        EXPECT_EQ(Gelesen("Vorschautage").toInt(), 3);
        EXPECT_EQ(Gelesen("HintColor").toInt(), 1);
        // Nothing was reported: the damaged store was written anew.
        EXPECT_TRUE(Boxen.Boxen.isEmpty());
    }
}

TEST_F(Einstellungen, AStoreThatCannotBeWrittenIsReportedOnce) {
    // The store's name is taken by a folder: it can neither be read nor written.
    QFile::remove(EinstellungsDatei());
    // A folder cannot be made where a file of the same name lies, hence the removal just before.
    // The assertion stops the test if the obstacle could not be set up.
    ASSERT_TRUE(QDir().mkpath(EinstellungsDatei()));
    Starten();
    EXPECT_EQ(Form->HintergrundNr(), 1);
    // A store that cannot be read is passed over in silence at the start; only a failed write is
    // reported.
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
    // The first change tries to write and fails, which gives the one message. It names the path,
    // so the user knows which file is meant.
    A("MenuEinstSik")->trigger();
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Fehler"));
    EXPECT_TRUE(Boxen.Boxen[0].Text.contains(EinstellungsDatei()));
    // Three more occasions to write follow: this item again, Ctrl+K in the day list, and closing.
    // The count must still be 1 after them.
    A("MenuEinstSik")->trigger();
    Form->ListBox1->setFocus();
    Taste(Qt::Key_K, Qt::ControlModifier);
    Beenden();
    EXPECT_EQ(Boxen.Boxen.size(), 1);
    // The folder goes only after the program has ended, which leaves the name free for a real
    // store again.
    QDir(EinstellungsDatei()).removeRecursively();
}

TEST_F(Einstellungen, ClosingCancelledStillWritesTheSettings) {
    Starten();
    Form->ListBox1->setFocus();
    Taste(Qt::Key_0, Qt::ControlModifier);
    // The added series makes the calendar differ from its saved state, so closing asks a question
    // that can be cancelled.
    Form->Daten.Add(Serie(QStringLiteral("Neu"), {Tag(T(2024, 3, 5))}, 7));
    QFile::remove(EinstellungsDatei());
    // The answer is laid ready before the close, since the question is asked and answered within
    // that call.
    Boxen.Antworte(TMeldungAntwort::Abbrechen);
    Form->close();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Gelesen("KwocheS").toInt(), 0);
    // The calendar is still changed after the cancel, so a No lies ready for the next time the
    // question comes.
    Boxen.Antworte(TMeldungAntwort::Nein);
}

TEST_F(Einstellungen, AutostartAsksBeforeSwitchingOn) {
    Starten();
    const QString Link = AutostartVerknuepfung(QCoreApplication::applicationFilePath());
    // The announcements made so far. Later checks compare the whole list with this one, so an
    // extra or repeated announcement is noticed too.
    const QStringList Vorher = Ansagen(Form.get());
    // No: nothing changes.
    Boxen.Antworte(TMeldungAntwort::Nein);
    A("MenuEinstAutostart")->trigger();
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text, QStringLiteral("Soll der Kalvora und das Vorschaufenster beim "
                                                  "Systemstart aufgerufen werden?"));
    EXPECT_FALSE(QFileInfo::exists(Link));
    // trigger() on a checkable action flips its check before the handler runs, so after a No the
    // check has to be taken back.
    EXPECT_FALSE(A("MenuEinstAutostart")->isChecked());
    EXPECT_EQ(Ansagen(Form.get()), Vorher);
    // Yes: the link starts this program with "/systemstartup"; the new state is heard.
    Boxen.Antworte(TMeldungAntwort::Ja);
    A("MenuEinstAutostart")->trigger();
    ASSERT_TRUE(QFileInfo::exists(Link));
    EXPECT_TRUE(A("MenuEinstAutostart")->isChecked());
    EXPECT_EQ(Ansagen(Form.get()),
              Vorher + QStringList{QStringLiteral("Automatisch beim Hochfahren starten: ein")});
    QFile F(Link);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // The line break at the end of the expected text makes the argument the last thing on the
    // line, right after the program's path.
    EXPECT_TRUE(QString::fromUtf8(F.readAll())
                    .contains(QStringLiteral("Exec=") + QCoreApplication::applicationFilePath() +
                              QStringLiteral(" /systemstartup\n")));
    F.close();
    // The check follows the link, also when it went behind the program's back.
    QFile::remove(Link);
    Form->MenuUpdate();
    EXPECT_FALSE(A("MenuEinstAutostart")->isChecked());
    // The link is gone, so this is a switching on again and asks once more; each question needs
    // its own answer.
    Boxen.Antworte(TMeldungAntwort::Ja);
    A("MenuEinstAutostart")->trigger();
    ASSERT_TRUE(QFileInfo::exists(Link));
    // Off: no question.
    Boxen.StrengS = true;
    A("MenuEinstAutostart")->trigger();
    EXPECT_FALSE(QFileInfo::exists(Link));
    EXPECT_FALSE(A("MenuEinstAutostart")->isChecked());
    // Only the last announcement is compared here, since the earlier switches have added their
    // own.
    EXPECT_EQ(Ansagen(Form.get()).value(Ansagen(Form.get()).size() - 1),
              QStringLiteral("Automatisch beim Hochfahren starten: aus"));
    // Autostart is no value of the settings store.
    EXPECT_FALSE(OeffneEinstellungen()->contains(QStringLiteral("Autostart")));
}

TEST_F(Einstellungen, MenusHoldTheSettingsItems) {
    Starten();
    // Lists a menu as the user meets it: hidden items are left out and a separator becomes "-".
    // The texts keep their "&", so a moved access letter fails the comparison as well.
    const auto Texte = [](QMenu *M) {
        QStringList T;
        for (QAction *A : M->actions())
            if (A->isVisible())
                T << (A->isSeparator() ? QStringLiteral("-") : A->text());
        return T;
    };
    // The expected list stands in extra parentheses because the preprocessor would otherwise split
    // the macro's arguments at the commas inside the braces.
    EXPECT_EQ(
        Texte(Form->MenuEinstAnsicht),
        (QStringList{QStringLiteral("Kale&nderwochen ein"),
                     QStringLiteral("&Komprimierter Eintragsmodus ein"), QStringLiteral("-"),
                     QStringLiteral("&Schriftart..."), QStringLiteral("Schrift&hintergrund...")}));
    // Only the first seven entries and the last one are fixed; what lies between them is left
    // open.
    QStringList Einst = Texte(Form->MenuEinstellungen);
    EXPECT_EQ(Einst.mid(0, 7),
              (QStringList{QStringLiteral("&Ansicht"), QStringLiteral("-"),
                           QStringLiteral("Automatisch beim &Hochfahren starten ein"),
                           QStringLiteral("&Feiertagsdatei verwenden ein..."),
                           QStringLiteral("S&onderdatei verwenden ein..."),
                           QStringLiteral("&Sicherungsdatei beim Speichern erstellen ein"),
                           QStringLiteral("-")}));
    EXPECT_EQ(Einst.last(), QStringLiteral("Anzahl der &Vorschautage..."));
    EXPECT_EQ(
        Texte(Form->MenuAnsicht).mid(Texte(Form->MenuAnsicht).size() - 2),
        (QStringList{QStringLiteral("&Schriftart..."), QStringLiteral("Schrift&hintergrund...")}));
    // The first three entries are skipped, so the comparison starts at the separator after them.
    EXPECT_EQ(Texte(Form->PuCb1).mid(3),
              (QStringList{QStringLiteral("-"), QStringLiteral("&Schriftart..."),
                           QStringLiteral("Schrift&hintergrund...")}));
    const QStringList Pu = Texte(Form->PuLb1);
    EXPECT_EQ(Pu.mid(Pu.size() - 2), (QStringList{QStringLiteral("&Schriftart..."),
                                                  QStringLiteral("Schrift&hintergrund...")}));
    EXPECT_EQ(
        Texte(Form->MenuHilfe),
        (QStringList{QStringLiteral("&Hilfe..."), QStringLiteral("-"),
                     QStringLiteral("Programm-&Info"), QStringLiteral("Programm-Home&page..."),
                     QStringLiteral("Programm-&Änderungen..."),
                     QStringLiteral("&Mail an den Programmierer..."),
                     QStringLiteral("Kurztasten..."), QStringLiteral("&Spenden..."),
                     QStringLiteral("-"), QStringLiteral("Programm-&Aktualisierung...")}));
}

// Alt and a letter must lead to one item: a letter that two visible items of one menu share
// (or two menus of the bar) makes the first key choose neither and the next key go astray.
TEST_F(Einstellungen, NoLetterIsUsedTwiceInOneMenu) {
    Starten();
    QStringList Doppelt;
    // Checks one menu by itself, because the same letter may be used again in another menu. Belegt
    // maps each Alt combination to the item that had it first, so a third item with that letter is
    // reported against the first one.
    const auto Pruefen = [&](const QString &AName, const QList<QAction *> &AItems) {
        QMap<QKeySequence, QString> Belegt;
        for (QAction *A : AItems) {
            if (A->isSeparator() || !A->isVisible())
                continue;
            // Gives the combination for the letter after "&", for example Alt+D for "&Datei", and
            // an empty sequence for a text without such a letter.
            const QKeySequence Taste = QKeySequence::mnemonic(A->text());
            if (Taste.isEmpty())
                continue;
            if (Belegt.contains(Taste))
                Doppelt << QStringLiteral("%1: %2 / %3").arg(AName, Belegt[Taste], A->text());
            else
                Belegt[Taste] = A->text();
        }
    };
    // The two context menus do not hang on the menu bar, so they are put in by hand. The bar's
    // menus follow, and submenus are added as they are found.
    QList<QMenu *> Menus{Form->PuLb1, Form->PuCb1};
    for (QAction *A : Form->menuBar()->actions())
        if (A->menu())
            Menus << A->menu();
    Pruefen(QStringLiteral("Menüleiste"), Form->menuBar()->actions());
    // Counts by index because the loop appends to the list it walks through, which would make the
    // iterators of a range-based loop invalid. Submenus of any depth are reached this way.
    for (qsizetype I = 0; I < Menus.size(); ++I) {
        QMenu *M = Menus[I];
        // The menu's items as it shows them when it opens.
        emit M->aboutToShow();
        // A menu without a title is named by its object name, so a clash can still be traced to
        // it.
        Pruefen(M->title().isEmpty() ? M->objectName() : M->title(), M->actions());
        for (QAction *A : M->actions())
            if (A->menu() && A->isVisible())
                Menus << A->menu();
    }
    EXPECT_TRUE(Doppelt.isEmpty()) << Doppelt.join(QLatin1Char('\n')).toStdString();
    // The one letter "&Einstellungen" gives the calendar synchronisation.
    EXPECT_EQ(A("MenuEinstAbgleich")->text(), QStringLiteral("&Kalenderabgleich..."));
}

TEST_F(Einstellungen, HelpContextNumbers) {
    Starten();
    // An item without the property gives 0, which is why the walk through the menus below asks for
    // a number above 0.
    const auto Nr = [this](const char *AName) {
        return Form->Aktion(QString::fromLatin1(AName))->property("HelpContext").toInt();
    };
    // A menu's own number sits on its menuAction(), the entry that opens it, and not on one of its
    // items.
    EXPECT_EQ(Form->MenuHilfe->menuAction()->property("HelpContext").toInt(), 21);
    EXPECT_EQ(Nr("MenuHilfeHilfe"), 22);
    EXPECT_EQ(Nr("MenuHilfeinfo"), 23);
    EXPECT_EQ(Nr("MenuHilfeHomepage"), 24);
    EXPECT_EQ(Nr("MenuHilfeMail"), 25);
    EXPECT_EQ(Nr("MenuHilfeKurztasten"), 27);
    EXPECT_EQ(Nr("MenuHilfeAenderungen"), 29);
    EXPECT_EQ(Nr("MenuHilfeUpdate"), 30);
    EXPECT_EQ(Nr("MenuDateiOeffnen"), 32);
    EXPECT_EQ(Nr("MenuDateiBeenden"), 42);
    EXPECT_EQ(Nr("MenuAktNeu"), 72);
    // The same command has the same number in the main menu and in the context menu: 72 here, and
    // 77 for the next pair.
    EXPECT_EQ(Nr("PuLb1Neu"), 72);
    EXPECT_EQ(Nr("MenuAktAkt"), 77);
    EXPECT_EQ(Nr("PuLb1Deakt"), 77);
    EXPECT_EQ(Nr("MenuAktLoeschfunktion"), 83);
    EXPECT_EQ(Nr("MenuSprungHeute"), 92);
    EXPECT_EQ(Nr("PuCb1Monat"), 103);
    EXPECT_EQ(Nr("MenuEinstAnsKwoche"), 112);
    EXPECT_EQ(Nr("MenuAnsSchrift"), 114);
    EXPECT_EQ(Nr("PuLb1Hintergrund"), 115);
    EXPECT_EQ(Form->MenuEinstellungen->menuAction()->property("HelpContext").toInt(), 121);
    EXPECT_EQ(Form->MenuEinstAnsicht->menuAction()->property("HelpContext").toInt(), 122);
    EXPECT_EQ(Nr("MenuEinstAutostart"), 123);
    EXPECT_EQ(Nr("MenuEinstVorschautage"), 127);
    EXPECT_EQ(Form->HintergrundForm->HelpContext(), 7);
    // Every visible item of the main menu and the context menus has its number.
    const std::function<void(QMenu *)> Pruefen = [&](QMenu *M) {
        for (QAction *A : M->actions()) {
            // Separators and hidden items need no number, and the entry named "thistory" is exempt
            // as well.
            if (A->isSeparator() || !A->isVisible() || A->objectName() == QLatin1String("thistory"))
                continue;
            EXPECT_GT(A->property("HelpContext").toInt(), 0) << A->text().toStdString();
            if (A->menu())
                Pruefen(A->menu());
        }
    };
    // Expects a menu under every entry of the bar, since it is passed on without a check.
    for (QAction *A : Form->menuBar()->actions())
        Pruefen(A->menu());
    Pruefen(Form->PuCb1);
    Pruefen(Form->PuLb1);
}

TEST_F(Einstellungen, HelpTextsOpenOnceInTheirOwnWindow) {
    // Without the files the items are disabled.
    Starten();
    Form->MenuUpdate();
    EXPECT_FALSE(A("MenuHilfeHilfe")->isEnabled());
    EXPECT_FALSE(A("MenuHilfeAenderungen")->isEnabled());
    EXPECT_FALSE(A("MenuHilfeKurztasten")->isEnabled());
    // Written with Windows line ends and umlauts in UTF-8, so that both the line breaks and the
    // decoding are tested when the window shows the text.
    ASSERT_TRUE(TextDateiSchreiben(Programm.filePath(QStringLiteral("KV-Hilfe.txt")),
                                   QStringLiteral("Kalvora-Hilfe\r\nZweite Zeile: Grüße\r\n"),
                                   kdUtf8));
    // The items are enabled by whether their file exists, which is looked up again on this call.
    // Only the help file was added, so the list of shortcuts stays disabled.
    Form->MenuUpdate();
    EXPECT_TRUE(A("MenuHilfeHilfe")->isEnabled());
    EXPECT_FALSE(A("MenuHilfeKurztasten")->isEnabled());

    // F1 in the day list.
    Form->ListBox1->setFocus();
    Taste(Qt::Key_F1);
    // The text windows are asked for by number; 1 is the help and 8 the program information.
    TTextFenster *F = Form->TextFenster(1);
    ASSERT_NE(F, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(F));
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Kalvora-Hilfe"));
    // Each CR LF pair of the file has become a single line feed.
    EXPECT_EQ(F->RichEdit1->toPlainText(), QStringLiteral("Kalvora-Hilfe\nZweite Zeile: Grüße\n"));
    EXPECT_TRUE(F->RichEdit1->hasFocus());
    EXPECT_TRUE(F->RichEdit1->isReadOnly());
    EXPECT_EQ(F->RichEdit1->textCursor().position(), 0);
    // The caret walks line by line.
    QTest::keyClick(F->RichEdit1, Qt::Key_Down);
    // Blocks count from 0, so block 1 is the second line.
    EXPECT_EQ(F->RichEdit1->textCursor().blockNumber(), 1);
    EXPECT_EQ(F->RichEdit1->font().family(), Form->Anzeige->Schrift().Font.family());

    // A second request returns to the same window, with the caret where it was.
    Aktivieren();
    Form->ListBox1->setFocus();
    Taste(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(F));
    // The text windows are children of the form, so counting them shows whether a second one was
    // made.
    EXPECT_EQ(Form->findChildren<TTextFenster *>().size(), 1);
    EXPECT_EQ(F->RichEdit1->textCursor().blockNumber(), 1);

    // Escape closes it; the main window is left as it was.
    QTest::keyClick(F->RichEdit1, Qt::Key_Escape);
    EXPECT_FALSE(F->isVisible());
    EXPECT_TRUE(Form->isVisible());
    // Opened again, it is the same window, at the start of the text.
    A("MenuHilfeHilfe")->trigger();
    EXPECT_TRUE(F->isVisible());
    EXPECT_EQ(Form->findChildren<TTextFenster *>().size(), 1);
    EXPECT_EQ(F->RichEdit1->textCursor().position(), 0);
    // A new background reaches the open window.
    HintergrundWaehlen(1, true);
    EXPECT_EQ(F->RichEdit1->palette().color(QPalette::Base), QColor(255, 255, 0));
}

TEST_F(Einstellungen, ProgramInformationAndLinks) {
    // The licence text is copied into the program folder first, because the information window is
    // expected to show it. The macro is a string literal and joins with the file name at compile
    // time.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALVORA_PROGRAM_DIR "/Namenstage-LICENSE.txt"),
                            Programm.filePath(QStringLiteral("Namenstage-LICENSE.txt"))));
    Starten();
    A("MenuHilfeinfo")->trigger();
    TTextFenster *F = Form->TextFenster(8);
    ASSERT_NE(F, nullptr);
    const QString Text = F->RichEdit1->toPlainText();
    EXPECT_TRUE(Text.startsWith(QStringLiteral("Kalvora V1.02\n")));
    EXPECT_TRUE(Text.contains(QStringLiteral("The MIT License")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Copyright (c) xnekv03")));
    EXPECT_TRUE(Text.contains(QStringLiteral("GNU Lesser General Public License")));
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Programm-Info"));

    A("MenuHilfeHomepage")->trigger();
    A("MenuHilfeSpenden")->trigger();
    A("MenuHilfeMail")->trigger();
    ASSERT_EQ(GGeoeffnet.size(), 3);
    EXPECT_EQ(GGeoeffnet[0], QUrl(QStringLiteral("https://www.kalvora.at")));
    EXPECT_EQ(GGeoeffnet[1], QUrl(QStringLiteral("https://www.kalvora.at/spenden")));
    // The mail address is compared in its parts: the scheme, the recipient as the path, and the
    // subject as the query.
    EXPECT_EQ(GGeoeffnet[2].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(GGeoeffnet[2].path(), QStringLiteral("info@kalvora.at"));
    // Fully decoded, so the space in the subject is compared as a space and not as its percent
    // code.
    EXPECT_EQ(GGeoeffnet[2].query(QUrl::FullyDecoded), QStringLiteral("subject=Kalvora V1.02"));
}

// With no mail program or browser the desktop refuses the address: the user hears the
// address instead of nothing.
TEST_F(Einstellungen, LinksThatCannotOpenSayTheAddress) {
    Starten();
    SetzeOeffnenFunktion([](const QUrl &AUrl) {
        GGeoeffnet << AUrl;
        return false;
    });
    const struct {
        const char *Aktion;
        QString Text;
    } Faelle[] = {
        {"MenuHilfeMail", QStringLiteral("Es ist kein Mail-Programm eingerichtet, das die "
                                         "Nachricht an den Programmierer öffnen kann.\r\nSeine "
                                         "Mail-Adresse ist: info@kalvora.at")},
        {"MenuHilfeHomepage", QStringLiteral("Es ist kein Web-Browser eingerichtet, der die Seite "
                                             "öffnen kann.\r\nIhre Adresse ist: "
                                             "https://www.kalvora.at")},
        {"MenuHilfeSpenden", QStringLiteral("Es ist kein Web-Browser eingerichtet, der die Seite "
                                            "öffnen kann.\r\nIhre Adresse ist: "
                                            "https://www.kalvora.at/spenden")},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Aktion);
        // Each case counts its own messages, so those of the case before are cleared away.
        Boxen.Boxen.clear();
        A(F.Aktion)->trigger();
        ASSERT_EQ(Boxen.Boxen.size(), 1);
        EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Information"));
        EXPECT_EQ(Boxen.Boxen[0].Text, F.Text);
    }
    // Every refused address was still tried exactly once.
    EXPECT_EQ(GGeoeffnet.size(), 3);
    // Accepted, an address says nothing more.
    SetzeOeffnenFunktion(&Oeffnen);
    Boxen.Boxen.clear();
    // The same three items again, now accepted: the addresses grow from 3 to 6 and no message
    // appears.
    for (const auto &F : Faelle)
        A(F.Aktion)->trigger();
    EXPECT_EQ(GGeoeffnet.size(), 6);
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(Einstellungen, TheShortcutListNamesEveryShortcutOfTheMenus) {
    Starten();
    // The file the build wrote from the menus.
    QString Datei;
    ASSERT_TRUE(TextDateiLesen(QStringLiteral(KALVORA_PROGRAM_DIR "/Kurztasten.txt"), Datei));
    // The file must match the text made from the running menus character for character. A changed
    // item or shortcut therefore fails here until the file is written anew.
    EXPECT_EQ(Datei, KurztastenText(Form->menuBar()));
    int Anzahl = 0;
    // Goes the other way round, from the actions to the file, to find shortcuts the list forgot.
    // Hidden actions and those whose shortcut does not apply to the whole window are passed over.
    for (QAction *A : Form->findChildren<QAction *>()) {
        if (A->shortcut().isEmpty() || !A->isVisible() ||
            A->shortcutContext() != Qt::WindowShortcut)
            continue;
        // Keys for which there is no name to print are not expected in the list.
        if (TastenText(A->shortcut()).isEmpty())
            continue;
        ++Anzahl;
        // Builds the line as the list has it: the item's text without its access letter, a colon
        // and the key names, for example "Hilfe...: F1".
        const QString Zeile =
            OhneKuerzel(A->text()) + QStringLiteral(": ") + TastenText(A->shortcut());
        // The line end belongs to the search, so a shortcut cannot be matched by a longer one that
        // merely begins the same way.
        EXPECT_TRUE(Datei.contains(Zeile + QStringLiteral("\r\n"))) << Zeile.toStdString();
    }
    // Guards the loop itself: if its conditions skipped nearly everything, it would pass without
    // having compared much.
    EXPECT_GT(Anzahl, 30);
    EXPECT_TRUE(Datei.contains(QStringLiteral("Hilfe...: F1\r\n")));
    EXPECT_TRUE(Datei.contains(QStringLiteral("Eintrag und alle dazugehörigen Einträge löschen: "
                                              "Umschalt+Entf\r\n")));
    EXPECT_TRUE(Datei.contains(QStringLiteral("Menü Datei (Alt+D)\r\n")));
    EXPECT_EQ(TastenText(QKeySequence(Qt::CTRL | Qt::Key_Home)), QStringLiteral("Strg+Pos1"));
    // No line may name an item and then leave its keys empty.
    EXPECT_FALSE(Datei.contains(QStringLiteral(": \r\n")));
}

TEST_F(Einstellungen, MaximisedWindowSitsAtTheWorkAreaCorner) {
    Starten();
    Form->showMaximized();
    // Maximising is carried out by the window system and may take effect only after the call, so
    // it gets a moment.
    QTest::qWait(50);
    // Makes the window 10 pixels smaller each way while it is maximised; its corner must still be
    // at the top left of the area that panels and taskbars leave free.
    Form->resize(Form->width() - 10, Form->height() - 10);
    QApplication::processEvents();
    const QRect Arbeit = Form->screen()->availableGeometry();
    EXPECT_EQ(Form->pos(), Arbeit.topLeft());
}
