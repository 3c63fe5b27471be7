/*
 * Checks what the program asks of the desktop: opening addresses and files, raising windows,
 * finding a window by its title and playing sounds. Addresses, sounds and beeps are caught inside
 * the process, by URL handlers and by functions swapped in for the real ones, and the recorded
 * calls are compared with the expected ones. The sound records are globals and are cleared before
 * use. Each setter returns the previous function, which the test hands back when it is done.
 */
#include "Umgebung.h"
#include "platform/Fenster.h"
#include "platform/Klang.h"
#include "platform/Piep.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Receives the addresses the desktop would have opened.
class TOeffner : public QObject {
    Q_OBJECT
public:
    // Refused schemes such as ftp and javascript are registered too: an address wrongly let
    // through then shows up in Adressen instead of reaching the desktop. Qt calls the slot by its
    // name, so the string has to match Oeffnen.
    TOeffner() {
        for (const char *Schema : {"http", "https", "mailto", "file", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(Schema), this, "Oeffnen");
    }
    // The handlers are process-wide and refer to this object, so every scheme registered above has
    // to be taken back here; the two lists must stay equal.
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
    // A mail program of the desktop's (mail addresses go only where there is one).
    const QString Anwendungen = Ordner.filePath(QStringLiteral("daten/applications"));
    ASSERT_TRUE(QDir().mkpath(Anwendungen));
    {
        QFile F(Anwendungen + QStringLiteral("/mail.desktop"));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        // Any Unix system has sh, so the entry names a program that exists; it is not started,
        // because the handler takes the address.
        F.write("[Desktop Entry]\nType=Application\nExec=sh %u\n"
                "MimeType=x-scheme-handler/mailto;\n");
    }
    // This folder is never created, so the variables set to it contribute no entries and only the
    // mail.desktop above can count.
    const QByteArray Leer = QFile::encodeName(Ordner.filePath(QStringLiteral("leer")));
    TUmgebung Daten("XDG_DATA_HOME", QFile::encodeName(Ordner.filePath(QStringLiteral("daten"))));
    TUmgebung System("XDG_DATA_DIRS", Leer);
    TUmgebung Konfiguration("XDG_CONFIG_HOME", Leer);
    TUmgebung Konfigurationen("XDG_CONFIG_DIRS", Leer);
    TOeffner Oeffner;
    // Indexes 0 and 2 are used again further down, so the order matters. The file is given twice,
    // as a plain path and as a file URL, and has to arrive as the same URL both times.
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
    // The refusals in turn: empty or blank text, other schemes, web addresses without a host, mail
    // without a recipient, relative names, files that do not exist, and addresses with a line
    // break or a blank inside.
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

    // With no mail program the desktop is not asked (it would take the address and fail
    // later, unseen), and the caller hears of it; other addresses still go.
    ASSERT_TRUE(QFile::remove(Anwendungen + QStringLiteral("/mail.desktop")));
    // The same address was accepted above, so the answer has to follow the folder as it is now,
    // not an earlier lookup.
    EXPECT_FALSE(DateiAusfuehren(Erlaubt[2]));
    EXPECT_TRUE(DateiAusfuehren(Erlaubt[0]));
    EXPECT_EQ(Oeffner.Adressen, QList<QUrl>{QUrl(Erlaubt[0])});
}

TEST(Fenster, MinimisedWindowComesToTheFront) {
    QWidget Haupt, Anderes;
    Haupt.setWindowTitle(QStringLiteral("Haupt"));
    Haupt.show();
    Anderes.show();
    // Another window must really be active first, or the later check that Haupt is active would
    // prove nothing.
    Anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Anderes));
    Haupt.showMinimized();
    QTRY_VERIFY(Haupt.isMinimized());

    // The result is not checked here, since activation may arrive only with later events;
    // QTRY_VERIFY below waits for it.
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
    // Raising only Haupt would not do: the visible dialog has to end up as the active window.
    QTRY_VERIFY(Dialog.isActiveWindow());
}

TEST(Fenster, WindowByTitleEnd) {
    QWidget Doppelt, Richtig;
    Doppelt.setWindowTitle(QStringLiteral("Kalvora V1.02 - Kalvora V1.02"));
    Richtig.setWindowTitle(QStringLiteral("Kalender.KVK - Kalvora V1.02"));
    // Both titles end in the sought text, but in Doppelt the part before the separator is that
    // text again, and such a window is passed over. Neither window is shown, so the search takes
    // in hidden ones too.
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
    // Success is reported for "default" only, so HinweisKlang, which asks for another name, has to
    // pass the false on.
    const TKlangFunktion Vorher = SetzeKlangFunktion([](const QString &AName, bool AWartenS) {
        GKlaenge << TKlang{AName, AWartenS};
        return AName == QLatin1String("default");
    });
    GKlaenge.clear();
    EXPECT_TRUE(StandardKlang(true));
    EXPECT_TRUE(StandardKlang(false));
    EXPECT_FALSE(HinweisKlang());
    // Put back before the first ASSERT, which would leave the test on failure and keep the
    // recorder installed.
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

// Each event asks the player for its sound file of the desktop's sound theme: the beep of a
// key that cannot go further and the standard sound for "bell", the notice for
// "dialog-warning"; without a sound theme the standard sound falls back to the beep.
struct TGespielt {
    QString Datei;
    bool WartenS;
};
QList<TGespielt> GGespielt;

TEST(Klang, EachEventAsksThePlayerForItsThemeSound) {
    const TKlangSpieler Vorher = SetzeKlangSpieler([](const QString &ADatei, bool AWartenS) {
        GGespielt << TGespielt{ADatei, AWartenS};
        return true;
    });
    const QString Thema = QStringLiteral("/sounds/freedesktop/stereo/");
    const struct {
        const char *Ereignis;
        std::function<bool()> Ausloesen;
        const char *Datei;
        bool WartenS;
    } Faelle[] = {
        {"Piep",
         [] {
             // The true comes from the lambda itself; for this row only the recorded call proves
             // anything.
             Piep();
             return true;
         },
         "bell.oga", false},
        {"StandardKlang(true)", [] { return StandardKlang(true); }, "bell.oga", true},
        {"StandardKlang(false)", [] { return StandardKlang(false); }, "bell.oga", false},
        {"HinweisKlang", [] { return HinweisKlang(); }, "dialog-warning.oga", false},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Ereignis);
        GGespielt.clear();
        EXPECT_TRUE(F.Ausloesen());
        ASSERT_EQ(GGespielt.size(), 1);
        EXPECT_TRUE(GGespielt[0].Datei.endsWith(Thema + QLatin1String(F.Datei)))
            << GGespielt[0].Datei.toStdString();
        EXPECT_TRUE(QFile::exists(GGespielt[0].Datei)) << "sound-theme-freedesktop";
        EXPECT_EQ(GGespielt[0].WartenS, F.WartenS);
    }

    // A theme of the user's own comes first (XDG_DATA_HOME), then the system's.
    QTemporaryDir Ordner;
    const QString Eigener = Ordner.filePath(QStringLiteral("daten") + Thema);
    ASSERT_TRUE(QDir().mkpath(Eigener));
    ASSERT_TRUE(QFile(Eigener + QStringLiteral("bell.oga")).open(QIODevice::WriteOnly));
    {
        TUmgebung Daten("XDG_DATA_HOME",
                        QFile::encodeName(Ordner.filePath(QStringLiteral("daten"))));
        // The system's folders still apply and have a bell.oga of their own, as the loop showed,
        // so this checks which one wins.
        EXPECT_EQ(KlangDatei(QStringLiteral("bell")), Eigener + QStringLiteral("bell.oga"));
    }

    // No sound theme at all: the standard sound gives the beep, the player is not asked.
    {
        TUmgebung Daten("XDG_DATA_HOME",
                        QFile::encodeName(Ordner.filePath(QStringLiteral("leer"))));
        TUmgebung System("XDG_DATA_DIRS",
                         QFile::encodeName(Ordner.filePath(QStringLiteral("leer"))));
        const TPiepFunktion VorherPiep = SetzePiepFunktion([] { ++GPiepse; });
        GPiepse = 0;
        GGespielt.clear();
        EXPECT_EQ(KlangDatei(QStringLiteral("bell")), QString());
        EXPECT_TRUE(StandardKlang(false));
        EXPECT_TRUE(HinweisKlang());
        // One beep for each of the two calls, and both report true although no file was played.
        EXPECT_EQ(GPiepse, 2);
        EXPECT_TRUE(GGespielt.isEmpty());
        SetzePiepFunktion(VorherPiep);
    }
    SetzeKlangSpieler(Vorher);
}

} // namespace

#include "test_ui.moc"
