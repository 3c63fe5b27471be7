#include "TMediaPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

TQtMediaPlayer::TQtMediaPlayer(QObject *AParent)
    : TMediaPlayer(AParent), FPlayer(new QMediaPlayer(this)), FAusgabe(new QAudioOutput(this)) {
    FPlayer->setAudioOutput(FAusgabe);
    connect(FPlayer, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus AStatus) {
                if (!FAktivS)
                    return;
                if (AStatus == QMediaPlayer::EndOfMedia) {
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
        FAktivS = false;
        emit Fehler();
    });
}

void TQtMediaPlayer::Abspielen(const QString &ADatei) {
    FAktivS = true;
    FPlayer->setSource(QUrl::fromLocalFile(ADatei));
    FPlayer->play();
}

void TQtMediaPlayer::Stoppen() {
    FAktivS = false;
    FPlayer->stop();
}

bool TQtMediaPlayer::Spielt() const {
    return FAktivS && FPlayer->playbackState() == QMediaPlayer::PlayingState;
}

void TQtMediaPlayer::Schliessen() {
    FAktivS = false;
    FPlayer->setSource(QUrl());
}

bool TQtMediaPlayer::HatDatei() const {
    return !FPlayer->source().isEmpty();
}
