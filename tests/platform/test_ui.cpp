#include "Umgebung.h"
#include "platform/Fenster.h"
#include "platform/Klang.h"
#include "platform/Piep.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Receives the addresses the desktop would have opened.
class TOeffner : public QObject {
    Q_OBJECT
public:
    TOeffner() {
        for (const char *Schema : {"http", "https", "mailto", "file", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(Schema), this, "Oeffnen");
    }
    ~TOeffner() override {
        for (const char *Schema : {"http", "https", "mailto", "file", "ftp", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(Schema));
    }
    QList<QUrl> Adressen;
public slots:
    void Oeffnen(const QUrl &AUrl) { Adressen << AUrl; }
};

TEST(DateiAusfuehren, FilesWebAndMailAddressesOnly) {
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("Hilfe Ä.txt"));
    {
        QFile F(Datei);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    TOeffner Oeffner;
    const QString Erlaubt[] = {
        QStringLiteral("https://www.kalvora.at"),
        QStringLiteral("http://www.kalvora.at/spenden?betrag=5"),
        QStringLiteral("mailto:info@kalvora.at?subject=Termin%20am%205.3.2024&body=Text"),
        Datei,
        QUrl::fromLocalFile(Datei).toString(),
        Ordner.path(),
    };
    for (const QString &A : Erlaubt)
        EXPECT_TRUE(DateiAusfuehren(A)) << A.toStdString();
    const QList<QUrl> Erwartet = {
        QUrl(Erlaubt[0]),           QUrl(Erlaubt[1]),           QUrl(Erlaubt[2]),
        QUrl::fromLocalFile(Datei), QUrl::fromLocalFile(Datei), QUrl::fromLocalFile(Ordner.path()),
    };
    EXPECT_EQ(Oeffner.Adressen, Erwartet);

    Oeffner.Adressen.clear();
    const QString Verboten[] = {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("ftp://www.kalvora.at/"),
        QStringLiteral("http://"),
        QStringLiteral("https:///pfad"),
        QStringLiteral("mailto:"),
        QStringLiteral("relativ/datei.txt"),
        QStringLiteral("Kalvora"),
        Ordner.filePath(QStringLiteral("fehlt.txt")),
        QUrl::fromLocalFile(Ordner.filePath(QStringLiteral("fehlt.txt"))).toString(),
        QStringLiteral("https://www.kalvora.at/\nfile:///etc/passwd"),
        QStringLiteral("https://www.kal vora.at"),
    };
    for (const QString &A : Verboten)
        EXPECT_FALSE(DateiAusfuehren(A)) << A.toStdString();
    EXPECT_TRUE(Oeffner.Adressen.isEmpty());
}

TEST(Fenster, MinimisedWindowComesToTheFront) {
    QWidget Haupt, Anderes;
    Haupt.setWindowTitle(QStringLiteral("Haupt"));
    Haupt.show();
    Anderes.show();
    Anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Anderes));
    Haupt.showMinimized();
    QTRY_VERIFY(Haupt.isMinimized());

    FensterNachVorn(&Haupt);
    EXPECT_FALSE(Haupt.isMinimized());
    EXPECT_TRUE(Haupt.isVisible());
    QTRY_VERIFY(Haupt.isActiveWindow());
    // Already in front: true at once.
    EXPECT_TRUE(FensterNachVorn(&Haupt));
    EXPECT_FALSE(FensterNachVorn(nullptr));
}

TEST(Fenster, ProgramComesToTheFrontWithItsDialogOnTop) {
    QWidget Haupt, Anderes;
    Haupt.show();
    QDialog Dialog(&Haupt);
    Dialog.show();
    QDialog Versteckt(&Haupt); // not shown: stays hidden
    Anderes.show();
    Anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Anderes));
    Haupt.showMinimized();

    AnwendungNachVorn(&Dialog); // any window of the program names its main window
    EXPECT_FALSE(Haupt.isMinimized());
    EXPECT_FALSE(Versteckt.isVisible());
    QTRY_VERIFY(Dialog.isActiveWindow());
}

TEST(Fenster, WindowByTitleEnd) {
    QWidget Doppelt, Richtig;
    Doppelt.setWindowTitle(QStringLiteral("Kalvora V1.02 - Kalvora V1.02"));
    Richtig.setWindowTitle(QStringLiteral("Kalender.KVK - Kalvora V1.02"));
    EXPECT_EQ(FensterMitTitelende(QStringLiteral("Kalvora V1.02")), &Richtig);
    EXPECT_EQ(FensterMitTitelende(QStringLiteral("Anderes")), nullptr);
}

struct TKlang {
    QString Name;
    bool WartenS;
};
QList<TKlang> GKlaenge;
int GPiepse = 0;

TEST(Klang, SystemSoundNames) {
    const TKlangFunktion Vorher = SetzeKlangFunktion([](const QString &AName, bool AWartenS) {
        GKlaenge << TKlang{AName, AWartenS};
        return AName == QLatin1String("default");
    });
    GKlaenge.clear();
    EXPECT_TRUE(StandardKlang(true));
    EXPECT_TRUE(StandardKlang(false));
    EXPECT_FALSE(HinweisKlang());
    SetzeKlangFunktion(Vorher);
    ASSERT_EQ(GKlaenge.size(), 3);
    EXPECT_EQ(GKlaenge[0].Name, QStringLiteral("default"));
    EXPECT_TRUE(GKlaenge[0].WartenS);
    EXPECT_FALSE(GKlaenge[1].WartenS);
    EXPECT_EQ(GKlaenge[2].Name, QStringLiteral("systemexclamation"));
    EXPECT_FALSE(GKlaenge[2].WartenS);
    EXPECT_EQ(Ereignisklang(QStringLiteral("default")), QStringLiteral("bell"));
    EXPECT_EQ(Ereignisklang(QStringLiteral("systemexclamation")), QStringLiteral("dialog-warning"));
    EXPECT_EQ(Ereignisklang(QStringLiteral("x")), QString());
}

TEST(Klang, DesktopPlayerElseBeep) {
    QTemporaryDir Ordner;
    const TPiepFunktion VorherPiep = SetzePiepFunktion([] { ++GPiepse; });
    GPiepse = 0;
    {
        // No player installed: the beep stands in.
        TUmgebung Pfad("PATH", QFile::encodeName(Ordner.path()));
        EXPECT_TRUE(StandardKlang(true));
        EXPECT_TRUE(HinweisKlang());
        EXPECT_EQ(GPiepse, 2);
    }
    // A stand-in for the player that records its arguments and fails for "bell".
    const QString Protokoll = Ordner.filePath(QStringLiteral("protokoll"));
    const QString Spieler = Ordner.filePath(QStringLiteral("canberra-gtk-play"));
    {
        QFile F(Spieler);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("#!/bin/sh\necho \"$*\" >> '" + QFile::encodeName(Protokoll) +
                "'\n[ \"$2\" != bell ]\n");
        F.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    TUmgebung Pfad("PATH", QFile::encodeName(Ordner.path()));
    EXPECT_FALSE(StandardKlang(true)); // waited for: its failure is seen
    const auto Zeilen = [&] {
        QFile F(Protokoll);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    };
    EXPECT_EQ(Zeilen(), QByteArray("-i bell -d Kalvora\n"));
    EXPECT_TRUE(HinweisKlang()); // not waited for
    QTRY_COMPARE(Zeilen(), QByteArray("-i bell -d Kalvora\n-i dialog-warning -d Kalvora\n"));
    EXPECT_EQ(GPiepse, 2);
    SetzePiepFunktion(VorherPiep);
}

} // namespace

#include "test_ui.moc"
