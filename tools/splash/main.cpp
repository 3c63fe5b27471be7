// Draws the splash picture shipped next to the program: a JPEG file named like the program
// with the extension ".ss".
//   kalvora-splash DATEI

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    if (argc != 2) {
        std::fputs("Aufruf: kalvora-splash DATEI\n", stderr);
        return 2;
    }
    QImage Bild(480, 240, QImage::Format_RGB32);
    Bild.fill(QColor(0, 48, 96));
    QPainter Maler(&Bild);
    Maler.setRenderHint(QPainter::Antialiasing);
    Maler.setRenderHint(QPainter::TextAntialiasing);
    Maler.setPen(QColor(255, 255, 255));
    QFont Titel(QStringLiteral("DejaVu Sans"), 44, QFont::Bold);
    Maler.setFont(Titel);
    Maler.drawText(QRect(0, 40, 480, 90), Qt::AlignCenter, QStringLiteral("Kalvora"));
    QFont Unter(QStringLiteral("DejaVu Sans"), 16);
    Maler.setFont(Unter);
    Maler.setPen(QColor(255, 224, 128));
    Maler.drawText(QRect(0, 130, 480, 40), Qt::AlignCenter, QStringLiteral("Terminkalender V1.02"));
    Maler.setPen(QPen(QColor(255, 224, 128), 3));
    Maler.drawLine(120, 180, 360, 180);
    Maler.end();
    if (!Bild.save(QString::fromLocal8Bit(argv[1]), "JPEG", 90)) {
        std::fprintf(stderr, "Das Bild \"%s\" kann nicht geschrieben werden.\n", argv[1]);
        return 1;
    }
    return 0;
}
