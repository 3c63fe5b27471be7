#include "TInstanz.h"

#include "Ordner.h"
#include "TextDatei.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A message line is at most this long; a peer that sends more without a line feed is cut
// off.
constexpr qsizetype MaxZeile = 16;
constexpr int Wartezeit = 2000; // ms for connecting and sending

// The lock and channel names: the name without characters that have a meaning in paths.
QString Dateiname(const QString &AName) {
    QString Ergebnis = AName;
    for (QChar &C : Ergebnis)
        if (C == u'/' || C == u'\\' || C.unicode() < 0x20)
            C = QLatin1Char('_');
    return Ergebnis;
}

bool GleicherBenutzer(QLocalSocket *ASocket) {
    struct ucred Peer;
    socklen_t Laenge = sizeof(Peer);
    const int Deskriptor = static_cast<int>(ASocket->socketDescriptor());
    return Deskriptor >= 0 &&
           ::getsockopt(Deskriptor, SOL_SOCKET, SO_PEERCRED, &Peer, &Laenge) == 0 &&
           Laenge == sizeof(Peer) && Peer.uid == ::geteuid();
}

bool Senden(QLocalSocket &ASocket, int ANachricht) {
    const QByteArray Zeile = QByteArray::number(ANachricht) + '\n';
    if (ASocket.write(Zeile) != Zeile.size())
        return false;
    while (ASocket.bytesToWrite() > 0)
        if (!ASocket.waitForBytesWritten(Wartezeit))
            return false;
    return true;
}

} // namespace

TInstanz::TInstanz(const QString &AName, QObject *AParent)
    : QObject(AParent), FName(Dateiname(AName)) {}

TInstanz::~TInstanz() {
    Freigeben();
}

QString TInstanz::SperrDatei() const {
    const QString Ordner = TempOrdner();
    return Ordner.isEmpty() ? QString() : Ordner + FName + QStringLiteral(".lock");
}

QString TInstanz::KanalName() const {
    const QString Ordner = TempOrdner();
    return Ordner.isEmpty() ? QString() : Ordner + FName + QStringLiteral(".socket");
}

TInstanz::TSperre TInstanz::Sperren() {
    if (FSperre >= 0)
        return TSperre::Erhalten;
    const QString Pfad = SperrDatei();
    if (Pfad.isEmpty())
        return TSperre::Fehler;
    const int Datei = ::open(QFile::encodeName(Pfad).constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Datei < 0)
        return TSperre::Fehler;
    if (::flock(Datei, LOCK_EX | LOCK_NB) != 0) {
        const int Fehler = errno;
        ::close(Datei);
        return Fehler == EWOULDBLOCK ? TSperre::Belegt : TSperre::Fehler;
    }
    FSperre = Datei;
    return TSperre::Erhalten;
}

void TInstanz::Freigeben() {
    if (FServer) {
        FServer->close();
        delete FServer;
        FServer = nullptr;
    }
    if (FSperre >= 0) {
        ::close(FSperre); // releases the lock
        FSperre = -1;
    }
}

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
    return Ordner + QFileInfo(AProgrammDatei).completeBaseName() + QStringLiteral(".tmp");
}

bool TInstanz::KanalOeffnen() {
    if (FServer)
        return true;
    if (FSperre < 0)
        return false;
    const QString Kanal = KanalName();
    if (Kanal.isEmpty())
        return false;
    // A channel left by an instance that did not end cleanly: whoever holds the lock may
    // take its place.
    QLocalServer::removeServer(Kanal);
    auto *Server = new QLocalServer(this);
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!Server->listen(Kanal)) {
        delete Server;
        return false;
    }
    FServer = Server;
    connect(FServer, &QLocalServer::newConnection, this, &TInstanz::NeueVerbindung);
    return true;
}

void TInstanz::NeueVerbindung() {
    while (FServer && FServer->hasPendingConnections()) {
        QLocalSocket *Socket = FServer->nextPendingConnection();
        if (!GleicherBenutzer(Socket)) {
            Socket->abort();
            Socket->deleteLater();
            continue;
        }
        connect(Socket, &QLocalSocket::readyRead, this, [this, Socket] { Lesen(Socket); });
        connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
        Lesen(Socket);
    }
}

void TInstanz::Lesen(QLocalSocket *ASocket) {
    while (ASocket->canReadLine() || ASocket->bytesAvailable() > MaxZeile) {
        const QByteArray Zeile = ASocket->readLine(MaxZeile + 1);
        if (!Zeile.endsWith('\n')) {
            // No line end within the longest message: this is not one of ours.
            ASocket->abort();
            return;
        }
        // The signals are delivered from the event loop, one after the other in the order
        // the messages came, never from inside this reading loop.
        const QByteArray Nummer = Zeile.chopped(1);
        const char *Signal = Nummer == "1224"   ? "NachVorn"
                             : Nummer == "1424" ? "Uebergabe"
                             : Nummer == "1124" ? "Beenden"
                                                : nullptr;
        if (Signal) // anything else is ignored
            QMetaObject::invokeMethod(this, Signal, Qt::QueuedConnection);
        if (ASocket->state() != QLocalSocket::ConnectedState && !ASocket->bytesAvailable())
            return;
    }
}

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

bool TInstanz::NachrichtSenden(int ANachricht) {
    const QString Kanal = KanalName();
    if (Kanal.isEmpty())
        return false;
    QLocalSocket Socket;
    Socket.connectToServer(Kanal);
    if (!Socket.waitForConnected(Wartezeit))
        return false;
    const bool GesendetS = Senden(Socket, ANachricht);
    Socket.disconnectFromServer();
    return GesendetS;
}

bool TInstanz::Uebergeben(const QString &AArgument, const QString &AUebergabeDatei) {
    const QString Kanal = KanalName();
    QLocalSocket Socket;
    bool GefundenS = false;
    if (!Kanal.isEmpty()) {
        Socket.connectToServer(Kanal);
        GefundenS = Socket.waitForConnected(Wartezeit);
    }
    bool GesendetS = GefundenS && Senden(Socket, NachrichtNachVorn);
    if (!AArgument.isEmpty() && !AUebergabeDatei.isEmpty()) {
        // A leftover read-only file must not stop the new hand-off.
        if (QFileInfo::exists(AUebergabeDatei))
            QFile::setPermissions(AUebergabeDatei, QFile::ReadOwner | QFile::WriteOwner);
        const bool GeschriebenS = TextDateiSchreiben(AUebergabeDatei, AArgument, kdUtf8);
        QThread::msleep(5);
        GesendetS = GesendetS && GeschriebenS && Senden(Socket, NachrichtUebergabe);
    }
    if (GefundenS) {
        Socket.disconnectFromServer();
        if (Socket.state() != QLocalSocket::UnconnectedState)
            Socket.waitForDisconnected(Wartezeit);
    }
    return GefundenS && GesendetS;
}
