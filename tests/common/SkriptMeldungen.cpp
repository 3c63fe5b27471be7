/*
 * Installs itself as the receiver of the program's message boxes on construction and puts the
 * previous receiver back on destruction, so nested instances must go in reverse order of creation.
 * Each box is recorded in Boxen before anything is checked, so it can be inspected even after a
 * failure. Questions take their answers from the front of the queue.
 */
#include "SkriptMeldungen.h"

#include <gtest/gtest.h>

TSkriptMeldungen::TSkriptMeldungen() {
    FVorher = SetzeMeldungen(this);
}

TSkriptMeldungen::~TSkriptMeldungen() {
    SetzeMeldungen(FVorher);
}

TMeldungAntwort TSkriptMeldungen::Frage(const QString &AText, TFrageSchalter ASchalter) {
    Boxen.append({QStringLiteral("Frage"), AText, ASchalter});
    EXPECT_FALSE(StrengS) << "unexpected question: " << AText.toStdString();
    if (FAntworten.empty()) {
        ADD_FAILURE() << "question without a scripted answer: " << AText.toStdString();
        // The test has failed by now, but the caller still needs an answer: Abbrechen if it was
        // offered, otherwise Nein.
        return ASchalter.AbbrechenS ? TMeldungAntwort::Abbrechen : TMeldungAntwort::Nein;
    }
    const TMeldungAntwort A = FAntworten.front();
    FAntworten.pop_front();
    EXPECT_TRUE(A != TMeldungAntwort::Alle || ASchalter.AlleS)
        << "\"Alle\" is not offered: " << AText.toStdString();
    EXPECT_TRUE(A != TMeldungAntwort::Abbrechen || ASchalter.AbbrechenS)
        << "\"Abbrechen\" is not offered: " << AText.toStdString();
    return A;
}

void TSkriptMeldungen::Information(const QString &AText) {
    Boxen.append({QStringLiteral("Information"), AText});
    EXPECT_FALSE(StrengS) << "unexpected information: " << AText.toStdString();
}

void TSkriptMeldungen::Fehler(const QString &AText) {
    Boxen.append({QStringLiteral("Fehler"), AText});
    EXPECT_FALSE(StrengS) << "unexpected error: " << AText.toStdString();
}
