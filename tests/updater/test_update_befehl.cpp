// "Programm-&Aktualisierung..." in the main window: visible only while the update program is
// in the program's folder; it writes the control file "Kalvora.cfg" and starts the update
// program with that one argument, or says that the file could not be written.

#include "ui/HauptTest.h"

#include "dialogs/TAnzeige.h"
#include "platform/Ordner.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

QByteArray Lesen(const QString &APfad) {
    QFile Datei(APfad);
    return Datei.open(QIODevice::ReadOnly) ? Datei.readAll() : QByteArray();
}

class UpdateBefehl : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        Protokoll = Dateien.filePath(QStringLiteral("protokoll.txt"));
        ProtokollUmgebung = std::make_unique<TUmgebung>("FRISCHLER2_PROTOKOLL", Protokoll.toUtf8());
        QFile::remove(Steuerdatei());
    }

    static QString Steuerdatei() { return TempOrdner() + QStringLiteral("Kalvora.cfg"); }
    QString Updater() const { return Programm.filePath(QStringLiteral("Frischler")); }

    void UpdaterMitliefern() {
        ASSERT_TRUE(QFile::copy(QStringLiteral(FRISCHLER2_TESTZIEL), Updater()));
        QFile(Updater()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Opens "&Hilfe" with Alt+H and returns whether the update item is visible in it.
    bool HilfeOeffnen() {
        QTest::keyClick(Form.get(), Qt::Key_H, Qt::AltModifier);
        const bool OffenS = QTest::qWaitFor([this] { return Form->MenuHilfe->isVisible(); }, 2000);
        EXPECT_TRUE(OffenS);
        return Form->Aktion(QStringLiteral("MenuHilfeUpdate"))->isVisible();
    }

    QString Protokoll;
    std::unique_ptr<TUmgebung> ProtokollUmgebung;
};

} // namespace

TEST_F(UpdateBefehl, NurSichtbarMitUpdateprogramm) {
    Starten();
    EXPECT_FALSE(HilfeOeffnen());
    QTest::keyClick(Form->MenuHilfe, Qt::Key_Escape);
    QTest::keyClick(Form->menuBar(), Qt::Key_Escape);

    UpdaterMitliefern();
    EXPECT_TRUE(HilfeOeffnen()) << "the state is worked out when the menu opens";
    QTest::keyClick(Form->MenuHilfe, Qt::Key_Escape);
    QTest::keyClick(Form->menuBar(), Qt::Key_Escape);
}

TEST_F(UpdateBefehl, SchreibtSteuerdateiUndStartetUpdateprogramm) {
    UpdaterMitliefern();
    Starten();
    TSchrift Schrift = Form->Anzeige->Schrift();
    Schrift.Font.setFamily(QStringLiteral("Bitstream Charter"));
    Schrift.Font.setPointSize(14);
    Form->Anzeige->SetzeSchrift(Schrift);
    // A read-only leftover of an earlier update is replaced.
    ASSERT_TRUE(QFile(Steuerdatei()).open(QIODevice::WriteOnly));
    QFile(Steuerdatei()).setPermissions(QFile::ReadOwner);
    Boxen.StrengS = true;

    ASSERT_TRUE(HilfeOeffnen());
    QTest::keyClick(Form->MenuHilfe, Qt::Key_A); // "Programm-&Aktualisierung..."
    ASSERT_TRUE(QTest::qWaitFor([this] { return QFile::exists(Protokoll); }, 5000));

    const QByteArray Erwartet = QByteArray("Kalvora V1.02\r\n") + Form->windowTitle().toLatin1() +
                                "\r\n" +
                                QFile::encodeName(QCoreApplication::applicationFilePath()) +
                                "\r\nKalvora\r\n14 Bitstream Charter\r\n";
    EXPECT_EQ(Lesen(Steuerdatei()), Erwartet);
    // The update program runs with the file name alone as its one argument.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Lesen(Protokoll).endsWith('\n'); }, 5000));
    EXPECT_EQ(QString::fromUtf8(Lesen(Protokoll)),
              QDir(Programm.path()).canonicalPath() + QStringLiteral("/Frischler|Kalvora.cfg\n"));
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(UpdateBefehl, SteuerdateiNichtGeschriebenMeldetFehler) {
    UpdaterMitliefern();
    Starten();
    // A folder in the control file's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(Steuerdatei()));
    Form->MenuHilfeUpdateClick();
    QDir(Steuerdatei()).removeRecursively();

    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Fehler"));
    EXPECT_EQ(Boxen.Boxen[0].Text,
              QStringLiteral("Es ist ein Fehler beim Aktualisieren aufgetreten!\r\nDie Datei \"") +
                  Steuerdatei() + QStringLiteral("\" konnte nicht gespeichert werden."));
    QTest::qWait(500);
    EXPECT_FALSE(QFile::exists(Protokoll)) << "the update program is not started";
}

// Started again by Frischler2 ("Steuer.cfg /U"), the program reads line 21 of the control file
// and says how the update ended.
TEST_F(UpdateBefehl, NachDemNeustartWirdDasErgebnisGemeldet) {
    const QString Steuer = TempOrdner() + QStringLiteral("Steuer.cfg");
    const struct {
        const char *Zeile21; // null: no control file
        const char *Art;
        QString Text;
    } Faelle[] = {
        {"1", "Information", QStringLiteral("Die Programm-Aktualisierung ist gelungen.")},
        {"-1", "Fehler",
         QStringLiteral("Die Programm-Aktualisierung ist fehlgeschlagen!\r\n"
                        "Das Programm ist nicht ersetzt worden.")},
        {"", "Information",
         QStringLiteral("Die Programm-Aktualisierung hat nichts ersetzt: Das Programm war schon "
                        "auf dem neuesten Stand.")},
        {nullptr, "Fehler",
         QStringLiteral("Ob die Programm-Aktualisierung gelungen ist, ist nicht bekannt:\r\n"
                        "Die Datei \"") +
             Steuer + QStringLiteral("\" kann nicht gelesen werden.")},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Zeile21 ? F.Zeile21 : "no file");
        QFile::remove(Steuer);
        if (F.Zeile21) {
            QByteArray Zeilen;
            for (int I = 1; I <= 22; ++I)
                Zeilen +=
                    (I == 21 ? QByteArray(F.Zeile21) : "Zeile " + QByteArray::number(I)) + "\r\n";
            QFile Datei(Steuer);
            ASSERT_TRUE(Datei.open(QIODevice::WriteOnly));
            Datei.write(Zeilen);
        }
        Boxen.Boxen.clear();
        Form = std::make_unique<TForm1>();
        Form->UpdateSteuername = QStringLiteral("Steuer.cfg");
        Form->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Form->Gestartet(); }, 5000));
        ASSERT_EQ(Boxen.Boxen.size(), 1);
        EXPECT_EQ(Boxen.Boxen[0].Art, QString::fromLatin1(F.Art));
        EXPECT_EQ(Boxen.Boxen[0].Text, F.Text);
        Form.reset();
    }
    QFile::remove(Steuer);
}
