/*
 * Keeps one running instance per name and lets later starts talk to it. The instance that gets the
 * file lock in Sperren may open a local socket with KanalOeffnen; NeueVerbindung turns the numbers
 * arriving there into queued signals. A later start connects through Verbinden and sends a
 * message, or leaves its argument in a file with Uebergeben, which the receiver reads with
 * UebergabeLesen. Holding the lock is the right to own the socket, so it is taken before the
 * channel opens and released after it closes.
 */
#include "TInstanz.h"

#include "Ordner.h"
#include "TKanalLeser.h"
#include "TextDatei.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Wartezeit = TInstanz::Wartezeit; // ms for connecting and sending
// How often the channel checks that it still listens.
constexpr int Pruefabstand = 250; // ms

// The lock and channel names: the name without characters that have a meaning in paths.
QString Dateiname(const QString &AName) {
    // The constructor and SperreVorhanden both use this, so they reach the same file. A name
    // already converted comes out unchanged: "a/b" gives "a_b", and that stays "a_b".
    QString Ergebnis = AName;
    for (QChar &C : Ergebnis)
        if (C == u'/' || C == u'\\' || C.unicode() < 0x20)
            C = QLatin1Char('_');
    return Ergebnis;
}

// Asks the kernel for the user at the other end, so the answer does not rest on anything the peer
// sends. If the query fails, the peer counts as a stranger.
bool GleicherBenutzer(QLocalSocket *ASocket) {
    struct ucred Peer;
    socklen_t Laenge = sizeof(Peer);
    const int Deskriptor = static_cast<int>(ASocket->socketDescriptor());
    return Deskriptor >= 0 &&
           ::getsockopt(Deskriptor, SOL_SOCKET, SO_PEERCRED, &Peer, &Laenge) == 0 &&
           Laenge == sizeof(Peer) && Peer.uid == ::geteuid();
}

bool Senden(QLocalSocket &ASocket, int ANachricht) {
    // One message is a decimal number and a line feed: 2 goes out as the two bytes "2" and LF.
    const QByteArray Zeile = QByteArray::number(ANachricht) + '\n';
    if (ASocket.write(Zeile) != Zeile.size())
        return false;
    // Pushes the bytes out without an event loop. The time limit applies to each wait, not to the
    // whole message.
    while (ASocket.bytesToWrite() > 0)
        if (!ASocket.waitForBytesWritten(Wartezeit))
            return false;
    return true;
}

} // namespace

TInstanz::TInstanz(const QString &AName, QObject *AParent)
    : QObject(AParent), FName(Dateiname(AName)) {}

TInstanz::~TInstanz() {
    // Must happen here and not in QObject's destructor, which deletes children only after this
    // class's fields are gone; the handlers of the connections still use those fields.
    Freigeben();
}

QString TInstanz::SperrDatei() const {
    const QString Ordner = TempOrdner();
    // The name is joined straight on, so TempOrdner has to deliver its path with a closing slash.
    return Ordner.isEmpty() ? QString() : Ordner + FName + QStringLiteral(".lock");
}

QString TInstanz::KanalName() const {
    const QString Ordner = TempOrdner();
    return Ordner.isEmpty() ? QString() : Ordner + FName + QStringLiteral(".socket");
}

TInstanz::TSperre TInstanz::Sperren() {
    // flock belongs to the opened file, not to the process: opening it a second time would collide
    // with our own lock and report Belegt.
    if (FSperre >= 0)
        return TSperre::Erhalten;
    const QString Pfad = SperrDatei();
    if (Pfad.isEmpty())
        return TSperre::Fehler;
    // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep
    // it held after this instance has ended.
    const int Datei = ::open(QFile::encodeName(Pfad).constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Datei < 0)
        return TSperre::Fehler;
    if (::flock(Datei, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int Fehler = errno;
        ::close(Datei);
        return Fehler == EWOULDBLOCK ? TSperre::Belegt : TSperre::Fehler;
    }
    FSperre = Datei;
    return TSperre::Erhalten;
}

// May be called repeatedly. The watcher goes first so that it cannot start the channel again, and
// the lock goes last so that no successor sets up its channel while this one is being torn down.
void TInstanz::Freigeben() {
    delete FWaechter;
    FWaechter = nullptr;
    if (FServer) {
        // Its connections go with it; they must not find it half destroyed.
        QLocalServer *Server = FServer;
        // Deleting the server destroys its sockets, whose handlers count FVerbindungen down and
        // call Pruefen; the null pointer makes Pruefen do nothing.
        FServer = nullptr;
        Server->close();
        delete Server;
        FVerbindungen = 0;
    }
    if (FSperre >= 0) {
        ::close(FSperre); // releases the lock
        FSperre = -1;
    }
}

// Tests by trying to take the lock, and closing gives it back at once. It does not create the
// file, and it also gives true when this very process holds the lock.
bool TInstanz::SperreVorhanden(const QString &AName) {
    const QString Ordner = TempOrdner();
    if (Ordner.isEmpty())
        return false;
    const QString Pfad = Ordner + Dateiname(AName) + QStringLiteral(".lock");
    const int Datei =
        ::open(QFile::encodeName(Pfad).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (Datei < 0)
        return false;
    const bool BelegtS = ::flock(Datei, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(Datei);
    return BelegtS;
}

QString TInstanz::UebergabeDatei(const QString &AProgrammDatei) {
    const QString Ordner = TempOrdner();
    if (Ordner.isEmpty())
        return {};
    // Only the last suffix is dropped: "/opt/prog.v2.bin" gives "prog.v2.tmp".
    return Ordner + QFileInfo(AProgrammDatei).completeBaseName() + QStringLiteral(".tmp");
}

bool TInstanz::KanalOeffnen() {
    if (FServer)
        return true;
    // Without the lock, Lauschen would remove the channel of the instance that is running.
    if (FSperre < 0 || KanalName().isEmpty())
        return false;
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TInstanz::NeueVerbindung);
    if (!Lauschen()) {
        delete FServer;
        FServer = nullptr;
        return false;
    }
    // A server that fails to accept a connection (no file descriptor left) closes for
    // good and says nothing: look after it.
    FWaechter = new QTimer(this);
    FWaechter->setInterval(Pruefabstand);
    connect(FWaechter, &QTimer::timeout, this, &TInstanz::Pruefen);
    FWaechter->start();
    return true;
}

bool TInstanz::Lauschen() {
    const QString Kanal = KanalName();
    if (Kanal.isEmpty())
        return false;
    // A channel left by an instance that did not end cleanly: whoever holds the lock may
    // take its place.
    QLocalServer::removeServer(Kanal);
    return FServer->listen(Kanal);
}

// Called by the timer and whenever a connection ends. If listening fails again, the next tick
// tries once more.
void TInstanz::Pruefen() {
    if (FServer && !FServer->isListening())
        Lauschen();
}

void TInstanz::NeueVerbindung() {
    while (FServer && FServer->hasPendingConnections()) {
        QLocalSocket *Socket = FServer->nextPendingConnection();
        // Connections over the limit and those of other users are dropped before a byte is read,
        // and they are not counted.
        if (FVerbindungen >= MaxVerbindungen || !GleicherBenutzer(Socket)) {
            Socket->abort();
            Socket->deleteLater();
            continue;
        }
        ++FVerbindungen;
        // Counted down on destruction and not on disconnection, so each counted socket is
        // subtracted once. Its descriptor is free by then, which may be what the server needs to
        // listen again.
        connect(Socket, &QObject::destroyed, this, [this] {
            --FVerbindungen;
            Pruefen();
        });
        // One reader for each connection, kept alive by the handler that captures it, so it lasts
        // from one readyRead to the next.
        auto Leser = std::make_shared<TKanalLeser>();
        const auto Lesen = [this, Socket, Leser] {
            // The signals are delivered from the event loop, one after the other in the
            // order the messages came, never from inside this reading.
            for (const int N : Leser->Hinzufuegen(Socket->readAll())) {
                // Whatever is neither of the first two numbers ends up as "Beenden", so a new
                // message needs its own branch here. The names are looked up at run time: a
                // renamed signal still compiles but is no longer found.
                const char *Signal = N == NachrichtNachVorn    ? "NachVorn"
                                     : N == NachrichtUebergabe ? "Uebergabe"
                                                               : "Beenden";
                QMetaObject::invokeMethod(this, Signal, Qt::QueuedConnection);
            }
            if (Leser->FremdS()) {
                Socket->abort();
                Socket->deleteLater();
            }
        };
        connect(Socket, &QLocalSocket::readyRead, this, Lesen);
        connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
        // A peer that keeps its connection open does not keep it for long.
        QTimer::singleShot(Verbindungsdauer, Socket, [Socket] {
            // The socket is also the timer's context, so this does not run once the socket is
            // gone. A repeated deleteLater still deletes once.
            Socket->abort();
            Socket->deleteLater();
        });
        // Data may have come before readyRead was connected, and no signal would announce it
        // again.
        Lesen();
    }
}

bool TInstanz::Verbinden(QLocalSocket &ASocket) const {
    const QString Kanal = KanalName();
    if (Kanal.isEmpty())
        return false;
    QElapsedTimer Uhr;
    Uhr.start();
    for (;;) {
        ASocket.connectToServer(Kanal);
        // At least 1 ms: the remainder can drop below zero, and Qt takes -1 as waiting without
        // limit.
        if (ASocket.waitForConnected(int(std::max<qint64>(1, Wartezeit - Uhr.elapsed()))))
            return true;
        ASocket.abort();
        // The lock is taken before the channel listens: while it is held, the running
        // instance may just be starting (or listening again).
        if (Uhr.elapsed() >= Wartezeit || !SperreVorhanden(FName))
            return false;
        // A missing channel is refused at once; the pause keeps the loop from spinning until the
        // time is up.
        QThread::msleep(20);
    }
}

// A single attempt without the retries of Verbinden, so an instance that holds the lock but does
// not listen yet is not found. No message is sent.
bool TInstanz::LaufendeInstanzGefunden() const {
    const QString Kanal = KanalName();
    if (Kanal.isEmpty())
        return false;
    QLocalSocket Socket;
    Socket.connectToServer(Kanal);
    const bool GefundenS = Socket.waitForConnected(Wartezeit);
    Socket.abort();
    return GefundenS;
}

// True means that the bytes have left for the socket, not that the other side has acted on them.
bool TInstanz::NachrichtSenden(int ANachricht) {
    QLocalSocket Socket;
    if (!Verbinden(Socket))
        return false;
    const bool GesendetS = Senden(Socket, ANachricht);
    Socket.disconnectFromServer();
    return GesendetS;
}

bool TInstanz::Uebergeben(const QString &AArgument, const QString &AUebergabeDatei) {
    QLocalSocket Socket;
    const bool GefundenS = Verbinden(Socket);
    bool GesendetS = GefundenS && Senden(Socket, NachrichtNachVorn);
    if (!AArgument.isEmpty() && !AUebergabeDatei.isEmpty()) {
        // A leftover read-only file must not stop the new hand-off.
        if (QFileInfo::exists(AUebergabeDatei))
            QFile::setPermissions(AUebergabeDatei, QFile::ReadOwner | QFile::WriteOwner);
        // Written before the message is sent, so the receiver finds the whole file when told of
        // it. It is written even if no instance was found; the result is false then.
        const bool GeschriebenS = TextDateiSchreiben(AUebergabeDatei, AArgument, kdUtf8);
        QThread::msleep(5);
        // The receiver is not told of a file that could not be written.
        GesendetS = GesendetS && GeschriebenS && Senden(Socket, NachrichtUebergabe);
    }
    if (GefundenS) {
        Socket.disconnectFromServer();
        if (Socket.state() != QLocalSocket::UnconnectedState)
            Socket.waitForDisconnected(Wartezeit);
    }
    return GefundenS && GesendetS;
}

QString TInstanz::UebergabeLesen(const QString &ADatei) {
    const QFileInfo Info(ADatei);
    QString Text;
    // The size is checked before reading, so an oversized file is never loaded. Missing, oversized
    // and unreadable files all give an empty text.
    if (!Info.isFile() || Info.size() > MaxUebergabe || !TextDateiLesen(ADatei, Text))
        return {};
    return Text.trimmed();
}

QString TInstanz::ArgumentAufloesen(const QString &AArgument, const QString &AOrdner) {
    if (AArgument.isEmpty())
        return AArgument;
    const QDir Ordner(AOrdner);
    // Tested first, because "/I:a.txt" starts with a slash and would pass for an absolute path.
    // With the folder "/home/u" it becomes "/I:/home/u/a.txt"; a bare "/I:" stays as it is.
    if (AArgument.startsWith(QLatin1String("/I:"), Qt::CaseInsensitive)) {
        const QString Datei = AArgument.mid(3);
        return Datei.isEmpty() ? AArgument : AArgument.left(3) + Ordner.absoluteFilePath(Datei);
    }
    // "a.txt" becomes "/home/u/a.txt"; a path that is already absolute is returned unchanged.
    return Ordner.absoluteFilePath(AArgument);
}
