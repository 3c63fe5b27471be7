// Draws the splash picture shipped next to the program: a JPEG file named like the program
// with the extension ".ss".
//   kalvora-splash DATEI

#include "platform/Aufruf.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

// Settles the command line first, then paints a fixed 480 by 240 picture in memory and saves it to
// the one path given; a failed save ends with status 1.
int main(int argc, char **argv) {
    TAufruf Aufruf;
    Aufruf.Hilfe = "Aufruf: kalvora-splash DATEI\n"
                   "Zeichnet das Startbild des Programms als JPEG-Datei.\n"
                   "  -h, --help   zeigt diese Hilfe\n";
    Aufruf.MinArgumente = Aufruf.MaxArgumente = 1;
    QStringList Argumente;
    // A result of 0 or more is the exit status; only a negative one lets the drawing go on.
    if (const int Ende = AufrufPruefen(argc, argv, Aufruf, Argumente); Ende >= 0)
        return Ende;
    // Must come before QGuiApplication, which picks its platform plugin when constructed; no
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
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
    // Centred under the text: 120 to 360 leaves 120 pixels on either side of the 480.
    Maler.drawLine(120, 180, 360, 180);
    Maler.end();
    // The format is named because Qt can't derive it from an extension such as ".ss".
    if (!Bild.save(Argumente[0], "JPEG", 90)) {
        std::fprintf(stderr, "Das Bild \"%s\" kann nicht geschrieben werden.\n",
                     QFile::encodeName(Argumente[0]).constData());
        return 1;
    }
    return 0;
}
