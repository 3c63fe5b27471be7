#include "TForm1.h"

#include "Hilfen.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace Frischler;

namespace {

constexpr int ZeilenMindestens = 21;
constexpr int ZeileMutex = 11; // line 12
constexpr int ZeileQuelle = 12;
constexpr int ZeileZiel = 13;
constexpr int ZeileErgebnis = 20; // line 21

void Auffuellen(QStringList &AZeilen) {
    while (AZeilen.size() < ZeilenMindestens)
        AZeilen << QString();
}

// The control file's name must be a plain file name in the temporary folder.
bool NameErlaubt(const QString &AName) {
    return !AName.isEmpty() && !AName.contains(QLatin1Char('/')) && AName != QLatin1String(".") &&
           AName != QLatin1String("..");
}

} // namespace

TForm1::TForm1(const QStringList &AArgumente, std::function<void()> APiep, QObject *AParent)
    : QObject(AParent), Timer1(new QTimer(this)), Timer0(new QTimer(this)), FArgumente(AArgumente),
      FPiep(std::move(APiep)) {
    Timer1->setSingleShot(true);
    Timer0->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer0, &QTimer::timeout, this, &TForm1::Timer0Timer);
}

void TForm1::FormCreate() {
    Timer1->setInterval(250);
    Timer0->setInterval(250);
    UpdaterMinimiertS = FArgumente.value(1).compare(QLatin1String("/M"), Qt::CaseInsensitive) == 0;
    Timer1->start();
}

void TForm1::Timer1Timer() {
    Timer1->stop();
    const QString Name = FArgumente.value(0);
    const QString Ordner = TempOrdner();
    const QString Steuerdatei = Ordner + Name;
    struct stat Info;
    // Only a regular file of the temporary folder itself, never one reached through a link.
    if (!NameErlaubt(Name) || Ordner.isEmpty() ||
        ::lstat(QFile::encodeName(Steuerdatei).constData(), &Info) != 0 || !S_ISREG(Info.st_mode)) {
        if (FPiep)
            FPiep();
    } else {
        Ersetzen(Steuerdatei);
    }
    Timer0->start();
}

void TForm1::Timer0Timer() {
    Timer0->stop();
    emit Fertig();
}

void TForm1::Ersetzen(const QString &ASteuerdatei) {
    TSteuerdatei Steuer;
    AttributeLoeschen(ASteuerdatei);
    if (!SteuerdateiLesen(ASteuerdatei, Steuer)) {
        // What could not be read is reported as a failure; the target is unknown.
        Steuer.Zeilen.clear();
        Auffuellen(Steuer.Zeilen);
        Steuer.Zeilen[ZeileErgebnis] = QStringLiteral("-1");
        SteuerdateiSchreiben(ASteuerdatei, Steuer);
        return;
    }
    Auffuellen(Steuer.Zeilen);
    const QString Mutex = Steuer.Zeilen[ZeileMutex];
    const QString Quelle = Steuer.Zeilen[ZeileQuelle];
    const QString Ziel = Steuer.Zeilen[ZeileZiel];
    bool FehlerS = false;

    QThread::msleep(750);
    for (int Runde = 0; Runde < 400 && MutexVorhanden(Mutex); ++Runde) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QThread::msleep(750);

    if (!PfadSicher(Quelle) || !PfadSicher(Ziel) || PaketDatei(Ziel)) {
        // A path that is not what it seems is not touched at all, nor a file that the
        // package manager installed (it alone replaces those).
        Steuer.Zeilen[ZeileErgebnis] = QStringLiteral("-1");
        SteuerdateiSchreiben(ASteuerdatei, Steuer);
    } else {
        AttributeLoeschen(Quelle);
        AttributeLoeschen(Ziel);
        timespec Datum{};
        const bool DatumS = DateiDatum(Quelle, Datum);
        if (!DateienGleich(Quelle, Ziel, FehlerS)) {
            if (!FehlerS) {
                bool KopiertS = false;
                for (int Versuch = 0; Versuch < 201 && !KopiertS; ++Versuch) {
                    if (Versuch > 0)
                        QThread::msleep(10);
                    KopiertS = DateiKopieren(Quelle, Ziel);
                }
                FehlerS = !KopiertS;
            }
            Steuer.Zeilen[ZeileErgebnis] = FehlerS ? QStringLiteral("-1") : QStringLiteral("1");
            SteuerdateiSchreiben(ASteuerdatei, Steuer);
        }
        if (!FehlerS)
            FehlerS = !(DatumS && DateiDatumSetzen(Ziel, Datum));
        ::unlink(QFile::encodeName(Quelle).constData());
    }
    QThread::msleep(750);

    // The target is started again whatever the outcome (line 21 tells it), so that the user
    // is never left without the program; also when its path was refused for the
    // replacement, as long as it names a program file.
    if (Startbar(Ziel)) {
        QStringList Argumente{FArgumente.value(0), QStringLiteral("/U")};
        if (UpdaterMinimiertS)
            Argumente << QStringLiteral("/M");
        DateiAusfuehren(Ziel, Argumente);
    }
}
