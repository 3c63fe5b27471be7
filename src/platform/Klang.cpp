#include "Klang.h"

#include "Piep.h"

#include <QApplication>
#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

TKlangFunktion GKlang = nullptr;
TKlangSpieler GSpieler = nullptr;

// How long a waiting caller waits at most for the sound to end.
constexpr int MaxWartezeit = 5000; // ms

// One player for all system sounds, made with the first one; a new sound cuts the last
// one short (they are short, and the newest tells what just happened).
QMediaPlayer *Spieler() {
    static QMediaPlayer *GPlayer = nullptr;
    if (!GPlayer) {
        GPlayer = new QMediaPlayer(qApp);
        GPlayer->setAudioOutput(new QAudioOutput(GPlayer));
    }
    return GPlayer;
}

bool QtSpielen(const QString &ADatei, bool AWartenS) {
    QMediaPlayer *P = Spieler();
    P->stop();
    P->setSource(QUrl::fromLocalFile(ADatei));
    P->play();
    if (!AWartenS)
        return P->error() == QMediaPlayer::NoError;
    QEventLoop Schleife;
    QTimer Frist;
    Frist.setSingleShot(true);
    QObject::connect(&Frist, &QTimer::timeout, &Schleife, &QEventLoop::quit);
    QObject::connect(P, &QMediaPlayer::playbackStateChanged, &Schleife,
                     [&Schleife](QMediaPlayer::PlaybackState AZustand) {
                         if (AZustand == QMediaPlayer::StoppedState)
                             Schleife.quit();
                     });
    QObject::connect(P, &QMediaPlayer::errorOccurred, &Schleife, &QEventLoop::quit);
    Frist.start(MaxWartezeit);
    if (P->playbackState() == QMediaPlayer::PlayingState)
        Schleife.exec(QEventLoop::ExcludeUserInputEvents);
    const bool OkS = P->error() == QMediaPlayer::NoError && Frist.isActive();
    if (!OkS)
        P->stop();
    return OkS;
}

bool DateiSpielen(const QString &ADatei, bool AWartenS) {
    return GSpieler ? GSpieler(ADatei, AWartenS) : QtSpielen(ADatei, AWartenS);
}

bool DesktopKlang(const QString &AName, bool AWartenS) {
    const QString Datei = KlangDatei(Ereignisklang(AName));
    if (Datei.isEmpty()) {
        Piep();
        return true;
    }
    return DateiSpielen(Datei, AWartenS);
}

bool Spielen(const QString &AName, bool AWartenS) {
    return GKlang ? GKlang(AName, AWartenS) : DesktopKlang(AName, AWartenS);
}

} // namespace

QString Ereignisklang(const QString &AName) {
    if (AName == QLatin1String("default"))
        return QStringLiteral("bell");
    if (AName == QLatin1String("systemexclamation"))
        return QStringLiteral("dialog-warning");
    return {};
}

QString KlangDatei(const QString &AEreignis) {
    if (AEreignis.isEmpty())
        return {};
    for (const char *Endung : {".oga", ".ogg", ".wav"}) {
        const QString Datei = QStandardPaths::locate(
            QStandardPaths::GenericDataLocation,
            QStringLiteral("sounds/freedesktop/stereo/") + AEreignis + QLatin1String(Endung));
        if (!Datei.isEmpty())
            return Datei;
    }
    return {};
}

bool StandardKlang(bool AWartenS) {
    return Spielen(QStringLiteral("default"), AWartenS);
}

bool HinweisKlang() {
    return Spielen(QStringLiteral("systemexclamation"), false);
}

bool PiepKlang() {
    const QString Datei = KlangDatei(Ereignisklang(QStringLiteral("default")));
    if (!Datei.isEmpty() && DateiSpielen(Datei, false))
        return true;
    QApplication::beep();
    return false;
}

TKlangFunktion SetzeKlangFunktion(TKlangFunktion AFunktion) {
    const TKlangFunktion Vorher = GKlang;
    GKlang = AFunktion;
    return Vorher;
}

TKlangSpieler SetzeKlangSpieler(TKlangSpieler ASpieler) {
    const TKlangSpieler Vorher = GSpieler;
    GSpieler = ASpieler;
    return Vorher;
}
