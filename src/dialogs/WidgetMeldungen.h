#pragma once

#include "platform/Meldungen.h"

// Message boxes on screen: German button captions, centred on the screen.
class TWidgetMeldungen : public TMeldungen {
public:
    TMeldungAntwort Frage(const QString &AText, TFrageSchalter ASchalter = {}) override;
    void Information(const QString &AText) override;
    void Fehler(const QString &AText) override;
};
