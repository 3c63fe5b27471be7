/*
 * Shows a start picture for a short time by blocking the caller in a loop that sleeps and handles
 * events, so a QApplication must already exist.
 */
#include "TRuSplashScreen.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>

TRuSplashScreen::TRuSplashScreen(const QString &ABilddatei, QWidget *AParent)
    : QWidget(AParent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("RuSplashScreen"));
    setAccessibleName(QStringLiteral("Kalvora V1.02"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    FBild = BildLesen(ABilddatei, "jpeg");
    if (FBild.isNull())
        FBild = BildLesen(ABilddatei, "bmp");
    if (!FBild.isNull())
        setFixedSize(FBild.size());
    else
        setFixedSize(1, 1);
    // Needs the size set above: on a 1920x1080 screen at 0,0 a 400x300 picture goes to (959-199,
    // 539-149) = (760, 390).
    if (const QScreen *S = QGuiApplication::primaryScreen())
        move(S->geometry().center() - rect().center());
}

QImage TRuSplashScreen::BildLesen(const QString &ADatei, const char *AFormat) {
    QImageReader Leser(ADatei, AFormat);
    // With both detections off only AFormat is tried, so a failed read leaves the next format to
    // the caller.
    Leser.setAutoDetectImageFormat(false);
    Leser.setDecideFormatFromContent(false);
    return Leser.read();
}

void TRuSplashScreen::showEvent(QShowEvent *AEvent) {
    QWidget::showEvent(AEvent);
    if (FBild.isNull())
        QTimer::singleShot(1, this, &QWidget::close);
}

void TRuSplashScreen::paintEvent(QPaintEvent *) {
    QPainter Maler(this);
    if (!FBild.isNull())
        Maler.drawImage(0, 0, FBild);
}

void SplashZeigen(const QString &ABilddatei) {
    if (!QFileInfo(ABilddatei).isFile())
        return;
    TRuSplashScreen Splash(ABilddatei);
    Splash.show();
    // Sleeps at most 50 * 25 = 1250 ms, event handling not counted; without a picture the close
    // timer fires in processEvents and ends the loop early.
    for (int I = 0; I < 50 && Splash.isVisible(); ++I) {
        QThread::msleep(25);
        QApplication::processEvents();
    }
    Splash.hide();
}
