#pragma once

#include <QImage>
#include <QWidget>

// The splash window: no border, centred on the screen, as large as its picture. The picture
// is read first as JPEG and, when that fails, as bitmap; with neither, the window closes
// itself 1 ms after it is shown.
class TRuSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TRuSplashScreen(const QString &ABilddatei, QWidget *AParent = nullptr);

    bool Geladen() const { return !FBild.isNull(); }
    const QImage &Bild() const { return FBild; }

    // Reads a picture in one format only ("jpeg", "bmp"); null when it cannot be read so.
    static QImage BildLesen(const QString &ADatei, const char *AFormat);

protected:
    void showEvent(QShowEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QImage FBild;
};

// Shows the splash window of the program (the program file's name with ".ss") when the
// picture exists, and waits while it is visible, at most 50 times 25 ms, handling what
// happens meanwhile; then it is gone.
void SplashZeigen(const QString &ABilddatei);
