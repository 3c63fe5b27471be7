#pragma once

#include <QString>

// The one way the program asks or tells the user something in a box. The core calls
// Meldungen(); the window layer installs boxes on screen, tests install a script.

enum class TMeldungAntwort { Ja, Nein, Abbrechen, Alle, Ok };

// Which buttons a question offers besides "Ja" (default) and "Nein".
struct TFrageSchalter {
    bool AbbrechenS = false;
    bool AlleS = false;
};

class TMeldungen {
public:
    virtual ~TMeldungen() = default;
    virtual TMeldungAntwort Frage(const QString &AText, TFrageSchalter ASchalter = {}) = 0;
    virtual void Information(const QString &AText) = 0;
    virtual void Fehler(const QString &AText) = 0;
};

// Writes every box to stderr and answers questions with "Nein" (or "Abbrechen" where
// offered), so that nothing destructive happens without a user. Used by the command-line
// program and whenever no other implementation is installed.
class TStderrMeldungen : public TMeldungen {
public:
    TMeldungAntwort Frage(const QString &AText, TFrageSchalter ASchalter = {}) override;
    void Information(const QString &AText) override;
    void Fehler(const QString &AText) override;
};

// The installed implementation (never null).
TMeldungen &Meldungen();

// Installs AMeldungen (not owned); null restores the stderr implementation. Returns the
// previous one.
TMeldungen *SetzeMeldungen(TMeldungen *AMeldungen);
