/*
 * Plays one local sound file at a time through Qt Multimedia and reports its end or its failure.
 * FAktivS decides whether a signal of the player counts: Abspielen raises it, while Stoppen,
 * Schliessen, the end of the file or an error lower it.
 */
#include "TMediaPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

TQtMediaPlayer::TQtMediaPlayer(QObject *AParent) : TMediaPlayer(AParent) {}

void TQtMediaPlayer::Erzeugen() {
    // The player and its connection to the sound server come with the first file.
    if (FPlayer)
        return;
    FPlayer = new QMediaPlayer(this);
    FAusgabe = new QAudioOutput(this);
    FPlayer->setAudioOutput(FAusgabe);
    connect(FPlayer, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus AStatus) {
                if (!FAktivS)
                    return;
                if (AStatus == QMediaPlayer::EndOfMedia) {
                    // Lowered before the signal goes out: a slot may start the next file at once,
                    // and lowering the flag afterwards would mute that file.
                    FAktivS = false;
                    emit Fertig();
                } else if (AStatus == QMediaPlayer::InvalidMedia) {
                    FAktivS = false;
                    emit Fehler();
                }
            });
    connect(FPlayer, &QMediaPlayer::errorOccurred, this, [this] {
        if (!FAktivS)
            return;
        // One bad file can bring both InvalidMedia and errorOccurred; the first lowers the flag,
        // so Fehler goes out once.
        FAktivS = false;
        emit Fehler();
    });
}

void TQtMediaPlayer::Abspielen(const QString &ADatei) {
    Erzeugen();
    FAktivS = true;
    FPlayer->setSource(QUrl::fromLocalFile(ADatei));
    FPlayer->play();
}

void TQtMediaPlayer::Stoppen() {
    FAktivS = false;
    if (FPlayer)
        FPlayer->stop();
}

bool TQtMediaPlayer::Spielt() const {
    return FAktivS && FPlayer && FPlayer->playbackState() == QMediaPlayer::PlayingState;
}

void TQtMediaPlayer::Schliessen() {
    FAktivS = false;
    if (FPlayer)
        FPlayer->setSource(QUrl());
}

bool TQtMediaPlayer::HatDatei() const {
    return FPlayer && !FPlayer->source().isEmpty();
}
