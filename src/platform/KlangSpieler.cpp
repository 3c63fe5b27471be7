/*
 * Finds theme sound files and plays them through one shared QMediaPlayer. KlangSpielen hands the
 * file to the function in GSpieler, or to QtSpielen while that is null. A waiting call runs a
 * local event loop until the sound stops, fails or reaches the time limit, so timers and other
 * events are still handled meanwhile.
 */
#include "KlangSpieler.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

TKlangSpieler GSpieler = nullptr;

// How long a waiting caller waits at most for the sound to end.
constexpr int MaxWartezeit = 5000; // ms

// One player for all sounds, made with the first one; a new sound cuts the last one short
// (they are short, and the newest tells what just happened).
QMediaPlayer *Spieler() {
    static QMediaPlayer *GPlayer = nullptr;
    if (!GPlayer) {
        GPlayer = new QMediaPlayer(QCoreApplication::instance());
        GPlayer->setAudioOutput(new QAudioOutput(GPlayer));
    }
    return GPlayer;
}

bool QtSpielen(const QString &ADatei, bool AWartenS) {
    QMediaPlayer *P = Spieler();
    // Stopping also rewinds, so the same file played twice starts from its beginning.
    P->stop();
    P->setSource(QUrl::fromLocalFile(ADatei));
    P->play();
    if (!AWartenS)
        return P->error() == QMediaPlayer::NoError;
    QEventLoop Schleife;
    QTimer Frist;
    Frist.setSingleShot(true);
    QObject::connect(&Frist, &QTimer::timeout, &Schleife, &QEventLoop::quit);
    // Schleife is the receiver, so the connection ends with it and the shared player never calls
    // into a loop that is gone.
    QObject::connect(P, &QMediaPlayer::playbackStateChanged, &Schleife,
                     [&Schleife](QMediaPlayer::PlaybackState AZustand) {
                         if (AZustand == QMediaPlayer::StoppedState)
                             Schleife.quit();
                     });
    QObject::connect(P, &QMediaPlayer::errorOccurred, &Schleife, &QEventLoop::quit);
    Frist.start(MaxWartezeit);
    // A sound that has already failed or ended would send no further stop signal, and the loop
    // would run to the limit. Keys and clicks are held back while it runs.
    if (P->playbackState() == QMediaPlayer::PlayingState)
        Schleife.exec(QEventLoop::ExcludeUserInputEvents);
    // Frist is still active only if the limit was not reached: a sound of 8 seconds is cut at 5000
    // ms and counts as not played.
    const bool OkS = P->error() == QMediaPlayer::NoError && Frist.isActive();
    if (!OkS)
        P->stop();
    return OkS;
}

} // namespace

QString KlangDatei(const QString &AEreignis) {
    if (AEreignis.isEmpty())
        return {};
    // The ending counts before the folder: an .oga in a system folder is taken ahead of a .wav in
    // the user's own.
    for (const char *Endung : {".oga", ".ogg", ".wav"}) {
        const QString Datei = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                     QStringLiteral("sounds/freedesktop/stereo/") +
                                                         AEreignis + QLatin1String(Endung));
        if (!Datei.isEmpty())
            return Datei;
    }
    return {};
}

bool KlangSpielen(const QString &ADatei, bool AWartenS) {
    return GSpieler ? GSpieler(ADatei, AWartenS) : QtSpielen(ADatei, AWartenS);
}

TKlangSpieler SetzeKlangSpieler(TKlangSpieler ASpieler) {
    const TKlangSpieler Vorher = GSpieler;
    GSpieler = ASpieler;
    return Vorher;
}
