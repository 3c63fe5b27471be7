#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

// The invisible media player of the information window: opens and plays one sound file at a
// time and tells when it has ended or could not be played. Tests put in a player of their
// own.
class TMediaPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the file and starts playing it.
    virtual void Abspielen(const QString &ADatei) = 0;
    virtual void Stoppen() = 0;
    virtual bool Spielt() const = 0;
    // Closes the file (the player holds none afterwards).
    virtual void Schliessen() = 0;
    virtual bool HatDatei() const = 0;

signals:
    // The file has played to its end.
    void Fertig();
    // The file could not be opened or played.
    void Fehler();
};

// The player of the platform (Qt Multimedia: MP3 and WAV among others).
class TQtMediaPlayer : public TMediaPlayer {
    Q_OBJECT
public:
    explicit TQtMediaPlayer(QObject *AParent = nullptr);

    void Abspielen(const QString &ADatei) override;
    void Stoppen() override;
    bool Spielt() const override;
    void Schliessen() override;
    bool HatDatei() const override;

private:
    void Erzeugen();

    QMediaPlayer *FPlayer = nullptr;
    QAudioOutput *FAusgabe = nullptr;
    bool FAktivS = false; // a file was started and has not yet ended or failed
};
