// Reminders from the main window: the settings dialog by keys, the autostart entry of
// kalvora-erinnerung, its start, and "Öffnen" (the hand-off "/E:...") going to the line.

#include "HauptTest.h"

#include "controls/TTimePicker.h"
#include "controls/Vorlesen.h"
#include "dialogs/DateiDialoge.h"
#include "dialogs/TSpinEdit.h"
#include "erinnerung/ErinnerungsStand.h"
#include "erinnerung/Erinnerungswerte.h"
#include "erinnerung/TErinnerungenForm.h"
#include "erinnerung/TErinnerungsFenster.h"
#include "mainwindow/TTextFenster.h"
#include "platform/Autostart.h"
#include "platform/TextDatei.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>

namespace {

class Erinnerungen : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        QFile::remove(ErinnerungsAutostartDatei());
    }
    void TearDown() override {
        HauptTest::TearDown();
        QFile::remove(ErinnerungsAutostartDatei());
    }
    // Opens the dialog and runs AKeys in it once it is active.
    void Dialog(std::function<void(TErinnerungenForm *)> ATasten) {
        QTimer::singleShot(0, Form.get(), [this, ATasten] {
            TErinnerungenForm *F = Form->ErinnerungenForm;
            ASSERT_TRUE(F);
            ASSERT_TRUE(QTest::qWaitForWindowActive(F));
            EXPECT_TRUE(
                QTest::qWaitFor([F] { return QApplication::focusWidget() == F->CheckBox1; }, 2000));
            ATasten(F);
            // A key that did not close it fails the test, not the run.
            if (!QTest::qWaitFor([F] { return !F->isVisible(); }, 2000)) {
                ADD_FAILURE() << "the dialog is still open";
                F->reject();
            }
        });
        A("MenuEinstErinnerungen")->trigger();
    }
    static void Taste(Qt::Key ATaste) { QTest::keyClick(QApplication::focusWidget(), ATaste); }
};

TEST_F(Erinnerungen, TheMenuItemAndTheProgramStartsWithTheWindow) {
    Starten();
    // Reminders are on by default: kalvora-erinnerung was started once.
    EXPECT_EQ(HauptTestHilfen::GErinnerungsStarts, 1);
    QStringList Texte;
    QString Buchstaben;
    for (QAction *Item : Form->MenuEinstellungen->actions()) {
        if (Item->isSeparator() || !Item->isVisible())
            continue;
        Texte << Item->text();
        const qsizetype Und = Item->text().indexOf(QLatin1Char('&'));
        if (Und >= 0)
            Buchstaben += Item->text().at(Und + 1).toLower();
    }
    const qsizetype Stelle = Texte.indexOf(QStringLiteral("&Erinnerungen..."));
    ASSERT_GE(Stelle, 0) << Texte.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Texte.value(Stelle + 1), QStringLiteral("Anzahl der &Vorschautage..."));
    EXPECT_EQ(Buchstaben.count(QLatin1Char('e')), 1) << Buchstaben.toStdString();
    EXPECT_EQ(A("MenuEinstErinnerungen")->property("HelpContext").toInt(), 129);

    // Switched off in the dialog: the next start starts nothing.
    Dialog([](TErinnerungenForm *F) {
        EXPECT_EQ(QApplication::focusWidget(), F->CheckBox1);
        Taste(Qt::Key_Space);
        EXPECT_FALSE(F->SpinEdit1->isEnabled());
        Taste(Qt::Key_Return);
    });
    EXPECT_FALSE(ErinnerungsWerteLesen(*OeffneEinstellungen()).AnS);
    EXPECT_EQ(HauptTestHilfen::GErinnerungsStarts, 1);
    Form.reset();
    Starten();
    EXPECT_EQ(HauptTestHilfen::GErinnerungsStarts, 1);
}

TEST_F(Erinnerungen, TheDialogByKeysAndTheLoginEntryAsksFirst) {
    Starten();
    Boxen.StrengS = false;
    // Minutes 30, whole-day time 09:00, after login on: asked, and "Nein" keeps it off.
    Boxen.Antworte(TMeldungAntwort::Nein);
    Dialog([](TErinnerungenForm *F) {
        EXPECT_EQ(F->HelpContext(), 17);
        EXPECT_EQ(F->SpinEdit1->accessibleName(), QStringLiteral("Minuten vor einem Termin:"));
        EXPECT_EQ(F->SpinEdit1->value(), 15);
        Taste(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), F->SpinEdit1);
        QTest::keyClicks(F->SpinEdit1, QStringLiteral("30"));
        Taste(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), F->CheckBox2);
        Taste(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), F->TimePicker1);
        Taste(Qt::Key_Up);
        Taste(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), F->CheckBox3);
        Taste(Qt::Key_Space);
        Taste(Qt::Key_Return);
    });
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text,
              QStringLiteral("Soll Kalvora auch nach der Anmeldung an Termine "
                             "erinnern, ohne dass Kalvora ge\u00f6ffnet wird?"));
    TErinnerungsWerte W = ErinnerungsWerteLesen(*OeffneEinstellungen());
    EXPECT_TRUE(W.AnS);
    EXPECT_EQ(W.Vorlauf, 30);
    EXPECT_EQ(W.GanztagMinute, 9 * 60);
    EXPECT_FALSE(W.NachAnmeldungS);
    EXPECT_FALSE(QFileInfo::exists(ErinnerungsAutostartDatei()));
    Aktivieren();
    EXPECT_EQ(Fokus(), Form->ListBox1);

    // "Ja": the entry starts kalvora-erinnerung at login.
    Boxen.Antworte(TMeldungAntwort::Ja);
    Dialog([](TErinnerungenForm *F) {
        EXPECT_EQ(F->SpinEdit1->value(), 30);
        F->CheckBox3->setFocus();
        Taste(Qt::Key_Space);
        Taste(Qt::Key_Return);
    });
    ASSERT_EQ(Boxen.Boxen.size(), 2);
    QFile Eintrag(ErinnerungsAutostartDatei());
    ASSERT_TRUE(Eintrag.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(Eintrag.readAll())
                    .contains(QStringLiteral("Exec=") + ErinnerungsProgramm() + QLatin1Char('\n')));
    EXPECT_TRUE(ErinnerungsWerteLesen(*OeffneEinstellungen()).NachAnmeldungS);

    // Escape changes nothing; off again asks nothing and removes the entry.
    Dialog([](TErinnerungenForm *F) {
        QTest::keyClicks(F->SpinEdit1, QStringLiteral("5"));
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(ErinnerungsWerteLesen(*OeffneEinstellungen()).Vorlauf, 30);
    Boxen.StrengS = true;
    Dialog([](TErinnerungenForm *F) {
        EXPECT_TRUE(F->CheckBox3->isChecked());
        F->CheckBox3->setFocus();
        Taste(Qt::Key_Space);
        Taste(Qt::Key_Return);
    });
    EXPECT_FALSE(QFileInfo::exists(ErinnerungsAutostartDatei()));
    EXPECT_FALSE(ErinnerungsWerteLesen(*OeffneEinstellungen()).NachAnmeldungS);
}

TEST_F(Erinnerungen, OpenGoesToTheLineOfTheOccurrence) {
    TDaten D;
    D.Add(Serie(QStringLiteral("Zahnarzt"),
                {Rec(T(2024, 4, 9), T(2024, 4, 9), T(2024, 4, 9), KodiereZeit(10, 0))}, 7));
    D.Add(Serie(QStringLiteral("Friseur"),
                {Rec(T(2024, 4, 9), T(2024, 4, 9), T(2024, 4, 9), KodiereZeit(8, 0))}, 8));
    const QString Datei = KalenderSchreiben(QStringLiteral("k.kvk"), D);
    Starten(Datei);
    // Named in the settings for kalvora-erinnerung, which was started.
    EXPECT_EQ(OeffneEinstellungen()->value(QStringLiteral("KalFilename")).toString(), Datei);
    EXPECT_EQ(HauptTestHilfen::GErinnerungsStarts, 1);
    const TErinnerungsSchluessel K{7, int(T(2024, 4, 9)), 600};
    EXPECT_TRUE(Form->ErinnerungZeigen(ErinnerungOeffnenArgument(K)));
    // (The line begins with the week column.)
    EXPECT_EQ(Zeile().trimmed(),
              QStringLiteral("Di 09.04.2024 10:00h: Zahnarzt | (T1E+) | Von 09.04.2024 "
                             "bis 09.04.2024"));
    EXPECT_EQ(Fokus(), Form->ListBox1);
    // Gone since: its day.
    EXPECT_TRUE(Form->ErinnerungZeigen(QStringLiteral("/E:9,%1,600").arg(int(T(2024, 4, 10)))));
    EXPECT_EQ(ZeilenTag(), T(2024, 4, 10));
    // Not such a text.
    EXPECT_FALSE(Form->ErinnerungZeigen(QStringLiteral("/I:x")));
    EXPECT_TRUE(Form->ErinnerungZeigen(QStringLiteral("/E:7,99999999,600")));
    EXPECT_EQ(ZeilenTag(), T(2024, 4, 10));

    // As the first argument of a start (the calendar from the settings).
    Form.reset();
    OeffneEinstellungen()->setValue(QStringLiteral("KalFilename"), Datei);
    Starten(ErinnerungOeffnenArgument(K));
    EXPECT_EQ(ZeilenTag(), T(2024, 4, 9));
}

QString GSpeichernUnter;
QString SpeichernUnterAntwort(QWidget *, const TDateiDialog &) {
    return GSpeichernUnter;
}

// The running kalvora-erinnerung follows the calendar named in the settings: each change of
// the window's calendar names the new one there at once.
TEST_F(Erinnerungen, EveryChangeOfTheCalendarIsNamedInTheSettingsAtOnce) {
    const QString Erster = KalenderSchreiben(QStringLiteral("a.kvk"), TDaten());
    const QString Zweiter = KalenderSchreiben(QStringLiteral("b.kvk"), TDaten());
    GSpeichernUnter = QFileInfo(Erster).absolutePath() + QStringLiteral("/c.kvk");
    const TDateiDialogFunktion Vorher = SetzeDateiDialogFunktion(&SpeichernUnterAntwort);
    Starten(Erster);
    const auto Genannt = [] {
        return OeffneEinstellungen()->value(QStringLiteral("KalFilename")).toString();
    };
    EXPECT_EQ(Genannt(), Erster);
    const std::pair<const char *, std::function<void()>> Schritte[] = {
        {"open", [&] { EXPECT_TRUE(Form->Oeffne(Zweiter)); }},
        {"save as", [&] { A("MenuDateiSpeichernUnter")->trigger(); }},
        {"close", [&] { A("MenuDateiClose")->trigger(); }},
    };
    const QString Erwartet[] = {Zweiter, GSpeichernUnter,
                                QFileInfo(Erster).absolutePath() + QLatin1Char('/')};
    for (int i = 0; i < 3; ++i) {
        Schritte[i].second();
        EXPECT_EQ(Genannt(), Erwartet[i]) << Schritte[i].first;
    }
    SetzeDateiDialogFunktion(Vorher);
}

// Kalvora's own reminder window (no notification service): its line has the focus; "Öffnen"
// goes to the line, "Später erinnern" is handed to kalvora-erinnerung, a second reminder
// takes the place.
TEST_F(Erinnerungen, TheOwnReminderWindow) {
    TDaten D;
    D.Add(Serie(QStringLiteral("Zahnarzt"),
                {Rec(T(2024, 4, 9), T(2024, 4, 9), T(2024, 4, 9), KodiereZeit(10, 0))}, 7));
    const QString Datei = KalenderSchreiben(QStringLiteral("k.kvk"), D);
    Starten(Datei);
    const QString Text = QStringLiteral("Di 09.04.2024 10:00h: Zahnarzt | (T1E+) | Von 09.04.2024 "
                                        "bis 09.04.2024");
    EXPECT_TRUE(
        Form->ErinnerungZeigen(QStringLiteral("/R:7,%1,600|").arg(int(T(2024, 4, 9))) + Text));
    TErinnerungsFenster *F = Form->ErinnerungsFenster;
    ASSERT_TRUE(F);
    ASSERT_TRUE(QTest::qWaitForWindowActive(F));
    EXPECT_FALSE(F->isModal());
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Erinnerung"));
    EXPECT_TRUE(QTest::qWaitFor([F] { return QApplication::focusWidget() == F->Edit1; }, 2000));
    EXPECT_EQ(F->Text(), Text);
    EXPECT_EQ(F->Edit1->selectedText(), Text);

    // "Später erinnern" (Alt+S): gone, said, the day list has the focus again, and handed to
    // kalvora-erinnerung for the calendar it reminds of, which takes it into the reminders'
    // state.
    const int Starts = HauptTestHilfen::GErinnerungsStarts;
    QTest::keyClick(F->Edit1, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([F] { return !F->isVisible(); }, 2000));
    // kalvora-erinnerung is started, in case the one that showed it has ended meanwhile (a
    // second one ends at once).
    EXPECT_EQ(HauptTestHilfen::GErinnerungsStarts, Starts + 1);
    EXPECT_EQ(Ansagen(Form.get()).value(Ansagen(Form.get()).size() - 1),
              QStringLiteral("Die Erinnerung kommt in 5 Minuten wieder."));
    Aktivieren();
    EXPECT_EQ(Fokus(), Form->ListBox1);
    TErinnerungsStand Stand;
    ASSERT_TRUE(ErinnerungSpaeterUebernehmen(ErinnerungsStandDatei(Datei), Stand, 1000));
    ASSERT_EQ(Stand.Spaeter.size(), 1);
    EXPECT_EQ(Stand.Spaeter[0].Schluessel, (TErinnerungsSchluessel{7, int(T(2024, 4, 9)), 600}));
    EXPECT_EQ(Stand.Spaeter[0].Zeit, 1000 + SpaeterAbstand);
    EXPECT_FALSE(ErinnerungSpaeterUebernehmen(ErinnerungsStandDatei(Datei), Stand, 1000));
    EXPECT_TRUE(
        Form->ErinnerungZeigen(QStringLiteral("/R:7,%1,600|").arg(int(T(2024, 4, 9))) + Text));
    ASSERT_TRUE(QTest::qWaitFor([F] { return F->isVisible(); }, 2000));
    EXPECT_EQ(F->Text(), Text);
    ASSERT_TRUE(QTest::qWaitFor([F] { return QApplication::focusWidget() == F->Edit1; }, 2000));

    // Missed ones: no occurrence to open.
    EXPECT_TRUE(Form->ErinnerungZeigen(QStringLiteral("/R:|Verpasste Erinnerungen: X")));
    EXPECT_EQ(F->Text(), QStringLiteral("Verpasste Erinnerungen: X"));
    EXPECT_FALSE(F->Button1->isEnabled());
    EXPECT_TRUE(
        Form->ErinnerungZeigen(QStringLiteral("/R:7,%1,600|").arg(int(T(2024, 4, 9))) + Text));
    EXPECT_TRUE(F->Button1->isEnabled());
    // "Öffnen" (Alt+Ö): the day list on the line.
    F->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(0xd6), Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([F] { return !F->isVisible(); }, 2000));
    EXPECT_EQ(Zeile().trimmed(), Text);

    // A reminder over another window of the program (a help text): "Später erinnern" and
    // "Schließen" give that window its focus back.
    ASSERT_TRUE(TextDateiSchreiben(Programm.filePath(QStringLiteral("KV-Hilfe.txt")),
                                   QStringLiteral("Hilfe\r\n"), kdUtf8));
    Form->MenuUpdate();
    for (const Qt::Key Taste : {Qt::Key_S, Qt::Key_C}) {
        A("MenuHilfeHilfe")->trigger();
        TTextFenster *Hilfe = Form->TextFenster(1);
        ASSERT_TRUE(Hilfe);
        ASSERT_TRUE(QTest::qWaitForWindowActive(Hilfe));
        EXPECT_TRUE(
            Form->ErinnerungZeigen(QStringLiteral("/R:7,%1,600|").arg(int(T(2024, 4, 9))) + Text));
        ASSERT_TRUE(QTest::qWaitFor([F] { return QApplication::focusWidget() == F->Edit1; }, 2000));
        QTest::keyClick(F->Edit1, Taste, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([F] { return !F->isVisible(); }, 2000));
        EXPECT_TRUE(
            QTest::qWaitFor([Hilfe] { return QApplication::activeWindow() == Hilfe; }, 2000))
            << Taste;
        EXPECT_EQ(Fokus(), static_cast<QWidget *>(Hilfe->RichEdit1)) << Taste;
        Hilfe->close();
    }
}

} // namespace
