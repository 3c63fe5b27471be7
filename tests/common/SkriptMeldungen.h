#pragma once

#include "platform/Meldungen.h"

#include <QStringList>
#include <deque>

// Message boxes answered by the test. Every box is recorded; a question without a scripted
// answer, or any box while StrengS is set, fails the running test.
class TSkriptMeldungen : public TMeldungen {
public:
    struct TBox {
        QString Art; // "Frage", "Information", "Fehler"
        QString Text;
        TFrageSchalter Schalter{}; // the buttons a question offered besides Yes and No
    };

    TSkriptMeldungen();
    ~TSkriptMeldungen() override;

    // The answers to the next questions, in order.
    void Antworte(TMeldungAntwort AAntwort) { FAntworten.push_back(AAntwort); }

    TMeldungAntwort Frage(const QString &AText, TFrageSchalter ASchalter = {}) override;
    void Information(const QString &AText) override;
    void Fehler(const QString &AText) override;

    QList<TBox> Boxen;
    // Set by a test that expects no box at all.
    bool StrengS = false;

private:
    std::deque<TMeldungAntwort> FAntworten;
    TMeldungen *FVorher = nullptr;
};
