/*
 * Opens the message boxes of TWidgetMeldungen, answers them with key events and checks both the
 * returned answer and what the box showed. The call that opens a box blocks until the box closes,
 * so Beantworte first queues a lambda that runs inside the box's event loop, records the box in a
 * TGesehen, sends the keys and waits for the box to close. The tests compare the record and the
 * answer afterwards, when both are complete.
 */
#include "dialogs/Fensterlage.h"
#include "dialogs/WidgetMeldungen.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TTaste {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifier = Qt::NoModifier;
};

// What the box looked like when it came up.
struct TGesehen {
    QStringList Schalter;
    QString Standard;
    QString Text;
    QMessageBox::Icon Symbol = QMessageBox::NoIcon;
    bool MitteS = false;
};

// Runs AZeige, which must open one box; the box is answered with ATasten as the user would.
TGesehen Beantworte(const std::function<void()> &AZeige, const QList<TTaste> &ATasten) {
    TGesehen G;
    bool Beantwortet = false;
    QTimer::singleShot(0, [&] {
        QMessageBox *Box = nullptr;
        // The timer may fire before the box is the active modal widget, so the cast is repeated
        // for up to 5 seconds. On a timeout the macro returns from the lambda and Beantwortet
        // stays false.
        QTRY_VERIFY_WITH_TIMEOUT(
            Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()), 5000);
        EXPECT_TRUE(QTest::qWaitForWindowActive(Box));
        QList<QAbstractButton *> Schalter = Box->buttons();
        std::sort(Schalter.begin(), Schalter.end(),
                  [](auto *A, auto *B) { return A->x() < B->x(); });
        for (QAbstractButton *S : Schalter)
            G.Schalter << S->text();
        G.Standard = Box->defaultButton() ? Box->defaultButton()->text() : QString();
        G.Text = Box->text();
        G.Symbol = Box->icon();
        // pos() counts the window frame, so the centre is worked out from the frame's size as
        // well.
        G.MitteS =
            Box->pos() == BildschirmMitte(Box->frameGeometry().size(), Box->screen()->geometry());
        for (const TTaste &T : ATasten) {
            // Looked up again for every key because Tab moves the focus: in "Tab to no, Space" the
            // Space has to reach the button the Tab went to.
            QWidget *Ziel = QApplication::focusWidget() ? QApplication::focusWidget() : Box;
            QTest::keyClick(Ziel, T.Key, T.Modifier);
        }
        Beantwortet = true;
        // A mnemonic clicks its button after a short animation.
        QPointer<QMessageBox> Offen(Box);
        // The QPointer turns null if the box is destroyed during the wait, which counts as closed.
        if (!QTest::qWaitFor([&] { return !Offen || !Offen->isVisible(); }, 2000)) {
            ADD_FAILURE() << "the keys did not close the box";
            // Ends the box's event loop by force; otherwise AZeige would not return and the test
            // would hang.
            Box->done(0);
        }
    });
    AZeige();
    // Catches a call that came back without a box having been answered.
    EXPECT_TRUE(Beantwortet);
    return G;
}

TEST(WidgetMeldungen, FrageMitTastenBeantwortet) {
    struct Fall {
        const char *Name;
        // {} asks with Ja and Nein, {true, true} adds Abbrechen and Alle.
        TFrageSchalter Schalter;
        QList<TTaste> Tasten;
        TMeldungAntwort Erwartet;
        QStringList Beschriftungen;
    };
    const QStringList JaNein{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
    const QStringList AlleVier{QStringLiteral("&Ja"), QStringLiteral("&Nein"),
                               QStringLiteral("Abbrechen"), QStringLiteral("&Alle")};
    // What Escape means depends on the buttons: Nein when there are two, Abbrechen when that is
    // offered.
    const Fall Faelle[] = {
        {"Enter says yes", {}, {{Qt::Key_Return}}, TMeldungAntwort::Ja, JaNein},
        {"Escape says no", {}, {{Qt::Key_Escape}}, TMeldungAntwort::Nein, JaNein},
        {"Alt+N", {}, {{Qt::Key_N, Qt::AltModifier}}, TMeldungAntwort::Nein, JaNein},
        {"Tab to no, Space", {}, {{Qt::Key_Tab}, {Qt::Key_Space}}, TMeldungAntwort::Nein, JaNein},
        {"Escape cancels", {true, true}, {{Qt::Key_Escape}}, TMeldungAntwort::Abbrechen, AlleVier},
        {"Alt+A", {true, true}, {{Qt::Key_A, Qt::AltModifier}}, TMeldungAntwort::Alle, AlleVier},
        {"Alt+J", {true, true}, {{Qt::Key_J, Qt::AltModifier}}, TMeldungAntwort::Ja, AlleVier},
        {"Alt+N of four",
         {true, true},
         {{Qt::Key_N, Qt::AltModifier}},
         TMeldungAntwort::Nein,
         AlleVier},
    };
    TWidgetMeldungen M;
    for (const Fall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        TMeldungAntwort Antwort{};
        const QString Text =
            QStringLiteral("Soll die Datei \"<b>a.kvf</b> (1*)\" entfernt werden?");
        const TGesehen G = Beantworte([&] { Antwort = M.Frage(Text, F.Schalter); }, F.Tasten);
        EXPECT_EQ(Antwort, F.Erwartet);
        QStringList Sortiert = G.Schalter, ErwartetSortiert = F.Beschriftungen;
        // The platform's style decides the order of the buttons, so the texts are compared without
        // regard to it.
        Sortiert.sort();
        ErwartetSortiert.sort();
        EXPECT_EQ(Sortiert, ErwartetSortiert);
        EXPECT_EQ(G.Standard, QStringLiteral("&Ja"));
        EXPECT_EQ(G.Text, Text);
        EXPECT_EQ(G.Symbol, QMessageBox::Question);
        EXPECT_TRUE(G.MitteS) << "centred on the screen";
    }
}

TEST(WidgetMeldungen, InformationUndFehlerMitOk) {
    TWidgetMeldungen M;
    for (bool FehlerS : {false, true}) {
        // With a single button in the box Escape counts as pressing it, so both keys must close
        // it.
        for (Qt::Key Taste : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(FehlerS ? "Fehler" : "Information");
            const QString Text = QStringLiteral("Es ist keine zusätzliche Kalenderdatei geladen!");
            const TGesehen G =
                Beantworte([&] { FehlerS ? M.Fehler(Text) : M.Information(Text); }, {{Taste}});
            EXPECT_EQ(G.Schalter, QStringList{QStringLiteral("OK")});
            EXPECT_EQ(G.Standard, QStringLiteral("OK"));
            EXPECT_EQ(G.Text, Text);
            EXPECT_EQ(G.Symbol, FehlerS ? QMessageBox::Critical : QMessageBox::Information);
            EXPECT_TRUE(G.MitteS);
        }
    }
}

} // namespace
