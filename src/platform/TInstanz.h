#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

// The program's single instance: a lock that the first instance holds for its whole life,
// and a local channel on which a second instance sends it messages.
//
// The lock is a file named after the lock name in the user's temporary folder (TempOrdner),
// held with flock; it "exists" while it cannot be locked, and the system releases it when
// the process ends in any way. The channel is a local socket beside it, named after the lock
// too; only the same user can reach it (folder mode 0700, socket for the user only, and the
// peer's user id is checked). A message is its number in decimal digits ended by a line
// feed; anything else is ignored (TKanalLeser). At most MaxVerbindungen connections are kept,
// each for at most Verbindungsdauer ms, and the channel listens again whenever it stopped
// (for example after the process ran out of file descriptors).
class TInstanz : public QObject {
    Q_OBJECT
public:
    static constexpr int NachrichtBeenden = 1124;   // end as by "&Beenden"
    static constexpr int NachrichtNachVorn = 1224;  // come to the front
    static constexpr int NachrichtUebergabe = 1424; // read the hand-off file

    static constexpr int MaxVerbindungen = 8;
    static constexpr int Verbindungsdauer = 5000; // ms
    // How long a second start keeps trying to reach the instance that holds the lock.
    static constexpr int Wartezeit = 2000; // ms
    // A hand-off names one file; a longer hand-off file is not ours.
    static constexpr qint64 MaxUebergabe = 64 * 1024;

    enum class TSperre {
        Erhalten, // this is the first instance
        Belegt,   // another instance holds the lock
        Fehler,   // no lock could be made (no temporary folder, file system error)
    };

    explicit TInstanz(const QString &AName = QStringLiteral("Kalvora V1.02"),
                      QObject *AParent = nullptr);
    ~TInstanz() override;

    QString Name() const { return FName; }
    // Paths of the lock file and the channel (empty without a temporary folder).
    QString SperrDatei() const;
    QString KanalName() const;

    // Takes the lock. Once it is held, later calls return Erhalten too.
    TSperre Sperren();
    bool GesperrtS() const { return FSperre >= 0; }
    // Closes the channel and releases the lock.
    void Freigeben();

    // For the first instance (after Sperren gave Erhalten): listens on the channel. The
    // messages arrive as the signals below.
    bool KanalOeffnen();

    // For a second instance: the hand-off as a whole. Looks for the running instance on
    // the channel and sends it 1224 (come to the front); with an argument, writes it into
    // AUebergabeDatei (plain text, replacing a leftover file even if it was read-only),
    // waits 5 ms and sends 1424 (hand-off). The argument is written even when no running
    // instance was found. True if the running instance was found and every message was
    // sent. While the lock is held but the channel cannot be reached (the running instance
    // is just starting), connecting is tried again for up to Wartezeit ms.
    bool Uebergeben(const QString &AArgument, const QString &AUebergabeDatei);

    // Sends one message to the running instance (trying as Uebergeben does). False when
    // none was found.
    bool NachrichtSenden(int ANachricht);

    // True if a running instance listens on the channel.
    bool LaufendeInstanzGefunden() const;

    // True while some process holds the lock of that name.
    static bool SperreVorhanden(const QString &AName = QStringLiteral("Kalvora V1.02"));

    // The hand-off file: the temporary folder and the program file's name with ".tmp"
    // (Kalvora gives "Kalvora.tmp").
    static QString UebergabeDatei(const QString &AProgrammDatei);

    // What a hand-off file holds: its text without surrounding white space; empty when the
    // file is missing, longer than MaxUebergabe or cannot be read.
    static QString UebergabeLesen(const QString &ADatei);

    // The argument of a second start as the running instance must see it: a file name (also
    // after "/I:") relative to AOrdner becomes absolute, since the running instance works in
    // a folder of its own. Empty stays empty.
    static QString ArgumentAufloesen(const QString &AArgument, const QString &AOrdner);

signals:
    void NachVorn();  // 1224
    void Uebergabe(); // 1424
    void Beenden();   // 1124

private:
    bool Lauschen();
    void Pruefen();
    void NeueVerbindung();
    // Connects ASocket to the channel, trying again while the lock is held.
    bool Verbinden(QLocalSocket &ASocket) const;

    QString FName;
    int FSperre = -1;
    QLocalServer *FServer = nullptr;
    QTimer *FWaechter = nullptr;
    int FVerbindungen = 0;
};
