/*
 * Keeps the current message handler, with a stderr one as the default. GAktuell starts at GStderr
 * and SetzeMeldungen turns null into it, so Meldungen can dereference it without a check.
 */
#include "Meldungen.h"

#include <cstdio>

namespace {
TStderrMeldungen GStderr;
TMeldungen *GAktuell = &GStderr;

void Schreibe(const char *AArt, const QString &AText) {
    std::fprintf(stderr, "%s: %s\n", AArt, AText.toLocal8Bit().constData());
}
} // namespace

TMeldungAntwort TStderrMeldungen::Frage(const QString &AText, TFrageSchalter ASchalter) {
    Schreibe("Frage", AText);
    return ASchalter.AbbrechenS ? TMeldungAntwort::Abbrechen : TMeldungAntwort::Nein;
}

void TStderrMeldungen::Information(const QString &AText) {
    Schreibe("Information", AText);
}

void TStderrMeldungen::Fehler(const QString &AText) {
    Schreibe("Fehler", AText);
}

TMeldungen &Meldungen() {
    return *GAktuell;
}

TMeldungen *SetzeMeldungen(TMeldungen *AMeldungen) {
    // Before any replacement this is the address of GStderr, not null.
    TMeldungen *Alt = GAktuell;
    GAktuell = AMeldungen ? AMeldungen : &GStderr;
    return Alt;
}
