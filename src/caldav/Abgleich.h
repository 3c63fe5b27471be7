#pragma once
// Synchronising the edited calendar with one calendar collection on a CalDAV server
// (RFC 4791), over HTTPS with Basic authentication. The calendar file stays the source of
// truth; the state of the last run (which series went to which resource, with its ETag and
// the content both sides agreed on) is kept in a file beside it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDaten;

// Where and as whom to synchronise.
struct TAbgleichZugang {
    // The https address of the calendar collection.
    QString Adresse;
    QString Benutzer;
    QString Passwort;
    // Certificates (PEM) trusted besides the system's: a certificate authority given to
    // kalvora-cli with --ca-file, or a server certificate the user accepted in the dialog.
    QList<QByteArray> VertrautePem;
};

// What one run did.
struct TAbgleichErgebnis {
    bool Ok = false;
    // The German reason of a failure; empty after success.
    QString Fehler;
    // Series sent to the server (new or changed here), events taken over from it (new or
    // changed there), series changed on both sides (both versions kept), and deletions
    // carried over to this side and to the server.
    int Hochgeladen = 0;
    int Heruntergeladen = 0;
    int Konflikte = 0;
    int HierGeloescht = 0;
    int DortGeloescht = 0;
    // Set (with Ok false) when the server's certificate was not trusted: the certificate in
    // PEM, so a dialog can show its fingerprint and let the user accept it.
    QByteArray UnbekanntesZertifikatPem;
    // The short texts of the events taken over whose texts were made fit for the calendar
    // file (TextFuerDatei); ErsetztHinweis tells the user. The server keeps its text.
    QStringList Ersetzt;
    // One German line for the status bar, the dialog and kalvora-cli.
    QString Zusammenfassung() const;
};

// Progress texts in German ("Verbinde mit ...", "Lade 12 Termine herunter ..."), for the
// dialog and the status bar.
using TAbgleichFortschritt = std::function<void(const QString &AMeldung)>;

// Why an address cannot be used for a run (German; empty when it can): it must be a valid
// https address; http is refused, because Basic authentication would send the password
// readable. Abgleichen checks it too; a dialog or kalvora-cli can check before asking for a
// password.
QString AbgleichAdresseFehler(const QString &AAdresse);

// The file the state of the last run is kept in, beside the calendar file.
QString AbgleichStandDatei(const QString &AKalenderDatei);

// Runs one synchronisation of ADaten's edited calendar (the series with IdDatei 0) with the
// collection. A series changed on both sides since the last run is kept twice, here and on
// the server: ours as it is, and the server's version as a new series whose long text starts
// with "[Konflikt beim Abgleich: Fassung vom Server] ". Nothing is deleted on one side unless
// it was deleted on the other since the last run. On success ADaten holds the merged calendar,
// which has been saved to AKalenderDatei, and then the new state beside it (both written safely).
// On failure (network, server, authentication, certificate, a file that cannot be written) neither
// ADaten nor either file has changed. The network work runs in a local event loop that
// leaves out user input, so a window keeps repainting while it waits but takes no keys.
TAbgleichErgebnis Abgleichen(TDaten &ADaten, const QString &AKalenderDatei,
                             const TAbgleichZugang &AZugang,
                             const TAbgleichFortschritt &AFortschritt = {});
