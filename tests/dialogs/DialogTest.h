#pragma once

// Driving modal dialogs with real keys in tests.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The widget that has the keyboard focus in the active window (or in AFenster).
inline QWidget *Fokus(QWidget *AFenster = nullptr) {
    if (QWidget *W = QApplication::focusWidget())
        return W;
    return AFenster ? AFenster->focusWidget() : nullptr;
}

// A key pressed and released where the focus is.
inline void Taste(int ATaste, Qt::KeyboardModifiers AModifier = Qt::NoModifier) {
    QWidget *W = Fokus(QApplication::activeModalWidget());
    ASSERT_NE(W, nullptr) << "no widget has the focus";
    QTest::keyClick(W, Qt::Key(ATaste), AModifier);
}

// Shows ADialog modally and runs AHandlung while it is open. A dialog that AHandlung leaves
// open fails the test and is closed with Cancel, so that no test hangs.
inline int Ausfuehren(QDialog *ADialog, const std::function<void()> &AHandlung) {
    bool Gelaufen = false;
    QTimer::singleShot(0, ADialog, [&] {
        Gelaufen = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(ADialog));
        AHandlung();
        if (ADialog->isVisible()) {
            ADD_FAILURE() << "dialog still open: " << ADialog->windowTitle().toStdString();
            ADialog->reject();
        }
    });
    const int Ergebnis = ADialog->exec();
    EXPECT_TRUE(Gelaufen);
    return Ergebnis;
}
