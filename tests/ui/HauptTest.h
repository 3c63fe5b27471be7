#pragma once

// The main window in tests: a private program folder, a fixed clock, scripted message
// boxes, counted beeps, and real keys.

#include "common/Bausteine.h"
#include "common/SkriptMeldungen.h"
#include "erinnerung/ErinnerungsProgramm.h"
#include "mainwindow/TForm1.h"
#include "mainwindow/TPeriodenFeld.h"
#include "mainwindow/TTagesListBox.h"
#include "platform/Einstellungen.h"
#include "platform/Piep.h"
#include "platform/Umgebung.h"

#include "data/Uhr.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace HauptTestHilfen {

inline int GPieps = 0;
inline void PiepZaehlen() {
    ++GPieps;
}

// Starts of kalvora-erinnerung (counted, never run).
inline int GErinnerungsStarts = 0;
inline bool ErinnerungsStartZaehlen() {
    ++GErinnerungsStarts;
    return true;
}

} // namespace HauptTestHilfen

// A calendar with one one-day appointment.
inline TDaten EinTermin(const QString &AText, TDateTime ATag, int AId = 1) {
    TDaten D;
    D.Add(Serie(AText, {Tag(ATag)}, AId));
    return D;
}

// Whether the edited calendar (not a file loaded for display) holds a series of that text.
inline bool Enthaelt(const TForm1 &AForm, const QString &AKurztext) {
    for (int I = 0; I < AForm.Daten.Count(); ++I)
        if (AForm.Daten[I]->Kurztext == AKurztext && AForm.Daten[I]->IdDatei == 0)
            return true;
    return false;
}

class HauptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Programm.isValid());
        // Every test starts with an empty settings store (a closed window writes its settings).
        QFile::remove(EinstellungsDatei());
        ProgrammHome =
            std::make_unique<TUmgebung>("KALVORA_PROGRAM_HOME", Programm.path().toUtf8());
        SetzeUhr(T(2024, 3, 5) + KodiereZeit(9, 5));
        HauptTestHilfen::GPieps = 0;
        VorherPiep = SetzePiepFunktion(&HauptTestHilfen::PiepZaehlen);
        HauptTestHilfen::GErinnerungsStarts = 0;
        SetzeErinnerungsStartFunktion(&HauptTestHilfen::ErinnerungsStartZaehlen);
    }

    void TearDown() override {
        Form.reset();
        SetzePiepFunktion(VorherPiep);
        ZuruecksetzenUhr();
    }

    // Puts the delivered holiday file next to the program.
    void FeiertageMitliefern() {
        QDir().mkpath(Programm.filePath(QStringLiteral("Kalenderdateien")));
        const QString Quelle = QStringLiteral(KALVORA_PROGRAM_DIR) +
                               QStringLiteral("/Kalenderdateien/Oesterreichische Feiertage.kvf");
        ASSERT_TRUE(QFile::copy(Quelle, Programm.filePath(QStringLiteral(
                                            "Kalenderdateien/Oesterreichische Feiertage.kvf"))))
            << Quelle.toStdString();
    }

    // A calendar file in the test's own folder.
    QString KalenderSchreiben(const QString &AName, const TDaten &ADaten) {
        const QString Pfad = Dateien.filePath(AName);
        EXPECT_TRUE(ADaten.SaveToFile(Pfad));
        return Pfad;
    }

    // Creates, shows and starts the main window and waits for the start-up work.
    void Starten(const QString &AArgument = QString()) {
        Form = std::make_unique<TForm1>(AArgument);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Form->Gestartet(); }, 5000));
        QApplication::processEvents();
        FAnsagenStart = Form->ListBox1->Ansagen_Anzahl();
        Leeren();
    }

    QWidget *Fokus() const { return QApplication::focusWidget(); }

    // What a window manager does when a dialog has closed: the main window becomes the
    // active window again (the offscreen platform leaves no window active).
    void Aktivieren() {
        Form->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == Form.get(); }, 2000));
        QApplication::processEvents();
    }

    // A key where the focus is.
    void Taste(int ATaste, Qt::KeyboardModifiers AMod = Qt::NoModifier) {
        QWidget *W = Fokus();
        ASSERT_NE(W, nullptr);
        QTest::keyClick(W, Qt::Key(ATaste), AMod);
        QApplication::processEvents();
    }

    // Types a label into the period field and presses Enter.
    void PeriodeEingeben(const QString &ALabel) {
        QLineEdit *Edit = Form->ComboBox1->Edit;
        Edit->setFocus();
        QTest::keyClick(Edit, Qt::Key_Home);
        QTest::keyClick(Edit, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(Edit, ALabel);
        QTest::keyClick(Edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    QString Zeile() const {
        const int Row = Form->ListBox1->currentRow();
        return Row >= 0 ? Form->ListBox1->Zeile(Row) : QString();
    }
    TDateTime ZeilenTag() const {
        const int Row = Form->ListBox1->currentRow();
        return Row >= 0 ? Form->Tage()[Row].Datum : -1;
    }
    QAction *A(const char *AName) const {
        QAction *Aktion = Form->Aktion(QString::fromLatin1(AName));
        EXPECT_NE(Aktion, nullptr) << AName;
        return Aktion;
    }

    // The chosen line is what a screen reader finds: the list has the keyboard focus, its
    // current line is the only selected one, the accessible focus is that line's item, and
    // since the last Leeren() the list announced exactly one line as the focus.
    void ZeileAngesagt(const char *AWo) {
        SCOPED_TRACE(AWo);
        QApplication::processEvents();
        TTagesListBox *L = Form->ListBox1;
        const int Row = L->currentRow();
        ASSERT_GE(Row, 0);
        EXPECT_TRUE(L->hasFocus());
        EXPECT_EQ(L->selectionModel()->selectedRows().size(), 1);
        EXPECT_TRUE(L->Gewaehlt(Row));
        EXPECT_EQ(L->Ansagen_Anzahl() - FAnsagenVorher, 1);

        // The offscreen platform has no accessibility bridge, so the list's interface never
        // hears of its model being reset; a fresh one sees the lines as they are now.
        QAccessible::deleteAccessibleInterface(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(L)));
        QAccessibleInterface *F = QAccessible::queryAccessibleInterface(Form.get());
        ASSERT_NE(F, nullptr);
        for (int I = 0; I < 10 && F->focusChild(); ++I)
            F = F->focusChild();
        EXPECT_EQ(F->role(), QAccessible::ListItem);
        EXPECT_EQ(F->text(QAccessible::Name), L->Zeile(Row));
        EXPECT_TRUE(F->state().focused);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(L)->text(QAccessible::Name),
                  QStringLiteral("Tage"));
        Leeren();
    }
    void Leeren() {
        QApplication::processEvents();
        FAnsagenVorher = Form->ListBox1->Ansagen_Anzahl();
    }

    QTemporaryDir Programm;
    QTemporaryDir Dateien;
    std::unique_ptr<TUmgebung> ProgrammHome;
    TSkriptMeldungen Boxen;
    std::unique_ptr<TForm1> Form;
    TPiepFunktion VorherPiep = nullptr;
    int FAnsagenVorher = 0;
    int FAnsagenStart = 0; // announcements up to the end of the start-up
};
