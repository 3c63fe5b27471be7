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
class TGegenstelle;

// What a run asks before it goes on.
enum class TAbgleichFrage {
    // More than a few series, or a large share of them, would be deleted on one side.
    VieleLoeschungen,
    // The calendar is not the one the state beside it was made with (another calendar saved
    // under its name, an empty one, a copy from elsewhere): merging it with the collection
    // deletes nothing on either side.
    FremderKalender,
};

// Where and as whom to synchronise.
struct TAbgleichZugang {
    // The https address of the calendar collection.
    QString Adresse;
    QString Benutzer;
    QString Passwort;
    // Certificates (PEM) trusted besides the system's: a certificate authority given to
    // kalvora-cli with --ca-file, or a server certificate the user accepted in the dialog.
    QList<QByteArray> VertrautePem;

    // Answers the run's questions (German text; true goes on). Without it the run stops at a
    // question with the question as its error, and nothing changes.
    std::function<bool(TAbgleichFrage AArt, const QString &AFrage)> Rueckfrage;
    // Whether the backup copy (".KVO") of the calendar file is made before the run writes it,
    // as the save command makes it.
    bool SicherungS = true;
    // Asked while the run waits for the server; true cancels the run (nothing changes).
    std::function<bool()> Abgebrochen;
    // Bounds against a server that answers too much, too deeply nested or too slowly: the
    // bytes of one answer, the nesting of a multi-status answer, and the time of the whole
    // run (a server trickling one byte now and then is never silent long enough for the
    // 60 s of one request).
    qint64 MaxAntwortBytes = 64LL * 1024 * 1024;
    int MaxTiefe = 64;
    int GesamtFristMs = 10 * 60 * 1000;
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
    // Set (with Ok false) when the run was cancelled, by the user or at a question.
    bool AbgebrochenS = false;
    // Events on the server this program cannot hold (an hourly rule, a year beyond 2100, no
    // start), by their short text or else their name; they stay there untouched.
    QStringList Uebersprungen;
    // The reason the backup copy could not be made (the run went on); empty otherwise.
    QString SicherungFehler;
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

// An address as it may be shown: without a user name and password written into it.
QString AdresseOhneAnmeldung(const QString &AAdresse);

// The file the state of the last run is kept in, beside the calendar file.
QString AbgleichStandDatei(const QString &AKalenderDatei);

// Runs one synchronisation of ADaten's edited calendar (the series with IdDatei 0) with the
// collection. The state belongs to the calendar, not to its file name: both hold the same
// identity (TDaten::Abgleichkennung, kept in the calendar file), and a calendar that is not
// the one the state was made with runs as a first run, after asking. A series changed on both sides
// since the last run is kept twice, here and on the server: ours as it is, and the server's version
// as a new series whose long text starts with "[Konflikt beim Abgleich: Fassung vom Server] ".
// Nothing is deleted on one side unless it was deleted on the other since the last run. On success
// ADaten holds the merged calendar, which has been saved to AKalenderDatei, and then the new state
// beside it (both written safely). On failure (network, server, authentication, certificate, a file
// that cannot be written) neither ADaten nor either file has changed. The network work runs in a
// local event loop that leaves out user input, so a window keeps repainting while it waits but
// takes no keys.
TAbgleichErgebnis Abgleichen(TDaten &ADaten, const QString &AKalenderDatei,
                             const TAbgleichZugang &AZugang,
                             const TAbgleichFortschritt &AFortschritt = {});

// The same run (Abgleichen) with another remote side than the WebDAV client on AZugang's address (a
// test double in memory, another protocol). AZugang.Adresse still names the collection: the state
// belongs to it, and its path is where new resources are named.
TAbgleichErgebnis AbgleichenMit(TGegenstelle &ADort, TDaten &ADaten, const QString &AKalenderDatei,
                                const TAbgleichZugang &AZugang,
                                const TAbgleichFortschritt &AFortschritt = {});
