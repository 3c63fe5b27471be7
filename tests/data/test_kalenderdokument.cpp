// The calendar as a file: loading returns its error (never a box) and leaves everything as
// it was when it fails; saving makes the backup copy by the save command's rule and takes
// the saved state; the sync identity goes through the file.

#include "common/Bausteine.h"
#include "common/SkriptMeldungen.h"
#include "data/DateiRegeln.h"
#include "data/TKalenderDokument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Lies(const QString &APfad) {
    QFile F(APfad);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<fehlt>");
}

bool Schreibe(const QString &APfad, const QByteArray &AInhalt) {
    QFile F(APfad);
    return F.open(QIODevice::WriteOnly) && F.write(AInhalt) == AInhalt.size();
}

TDaten EinTermin(const QString &AText, int AId = 1) {
    TDaten D;
    D.Add(Serie(AText, {Tag(T(2024, 3, 6))}, AId));
    return D;
}

class KalenderDokument : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Ordner.isValid());
        // No box, ever.
        Boxen.StrengS = true;
        TDaten Neu = EinTermin(QStringLiteral("Neu"));
        Neu.SetzeAbgleichkennung(QStringLiteral("6f1c UUID LAUF-1"));
        ASSERT_TRUE(Neu.SaveToFile(Pfad("Neu.kvk")));
        ASSERT_TRUE(Schreibe(Pfad("Fremd.kvk"), "XY_9 kein Kalender"));
        ASSERT_TRUE(Schreibe(Pfad("Kaputt.kvk"), Lies(Pfad("Neu.kvk")).left(30)));
    }
    QString Pfad(const char *AName) const { return Ordner.filePath(QString::fromUtf8(AName)); }

    QTemporaryDir Ordner;
    TSkriptMeldungen Boxen;
};

} // namespace

TEST_F(KalenderDokument, LoadingReturnsItsErrorAndLeavesTheCalendarAsItWas) {
    struct TFall {
        const char *Name;
        bool OkS;
        bool UnbekanntS;
        const char *Fehlerteil; // a part of the error text
    };
    const TFall Faelle[] = {
        {"Fremd.kvk", false, true, "Das Dateiformat ist unbekannt!"},
        {"Kaputt.kvk", false, false, "Kaputt.kvk"},
        {"Fehlt.kvk", true, false, ""}, // nothing read: the calendar stays
        {"Neu.kvk", true, false, ""},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        TKalenderDokument K;
        K.Daten() = EinTermin(QStringLiteral("Alt"));
        K.SetzeDateiname(Pfad("Alt.kvk"));
        K.StandNehmen();
        K.Daten().Add(Serie(QStringLiteral("Ungespeichert"), {Tag(T(2024, 3, 7))}, 2));
        const TLadeErgebnis E = K.Laden(Pfad(F.Name));
        EXPECT_EQ(E.OkS, F.OkS);
        EXPECT_EQ(E.UnbekanntesFormatS, F.UnbekanntS);
        EXPECT_EQ(E.Fehler.isEmpty(), F.OkS) << E.Fehler.toStdString();
        EXPECT_TRUE(E.Fehler.contains(QString::fromUtf8(F.Fehlerteil))) << E.Fehler.toStdString();
        if (F.UnbekanntS) {
            EXPECT_EQ(E.Fehler, TKalenderDatei::UnbekanntesFormatText());
        }
        if (F.OkS) {
            // Read (or nothing to read): the name is the file's and nothing counts as changed.
            EXPECT_EQ(K.Dateiname(), Pfad(F.Name));
            EXPECT_FALSE(K.Geaendert());
        } else {
            // Name, calendar and its unsaved change as they were.
            EXPECT_EQ(K.Dateiname(), Pfad("Alt.kvk"));
            EXPECT_TRUE(K.Geaendert());
        }
        const bool NeuS = QString::fromUtf8(F.Name) == QStringLiteral("Neu.kvk");
        ASSERT_EQ(K.Daten().Count(), NeuS ? 1 : 2);
        EXPECT_EQ(K.Daten()[0]->Kurztext, NeuS ? QStringLiteral("Neu") : QStringLiteral("Alt"));
        EXPECT_EQ(K.Abgleichkennung(), NeuS ? QStringLiteral("6f1c UUID LAUF-1") : QString());
    }
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(KalenderDokument, ReplacedTextsAreReportedNotShown) {
    ASSERT_TRUE(EinTermin(QStringLiteral("Zahn\x01"
                                         "arzt"))
                    .SaveToFile(Pfad("Steuer.kvk")));
    TKalenderDokument K;
    const TLadeErgebnis E = K.Laden(Pfad("Steuer.kvk"));
    EXPECT_TRUE(E.OkS);
    ASSERT_EQ(E.Ersetzt.size(), 1);
    EXPECT_EQ(E.Ersetzt[0], K.Daten()[0]->Kurztext);
    EXPECT_FALSE(E.Ersetzt[0].contains(QChar(1)));
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

// Saving: the backup copy of the file on disk first (when switched on, the file exists and
// is not a backup itself), then the write, then the state. Save as copies the file open
// until then.
TEST_F(KalenderDokument, SavingMakesTheBackupByTheRuleAndTakesTheState) {
    struct TFall {
        const char *Datei; // the calendar's file (copied from Neu.kvk when it exists)
        const char *Neuer; // save as: the new name
        bool SicherungS;   // the setting
        const char *Kopie; // the backup copy expected, holding the old file's bytes
        const char *Keine; // no backup here
    };
    const TFall Faelle[] = {
        {"A.kvk", "", true, "A.KVO", ""},
        {"B.kvk", "", false, "", "B.KVO"},
        {"C.KVO", "", true, "", ""}, // a backup file gets no backup of its own
        {"D.kvk", "E.kvk", true, "D.KVO", "E.KVO"},
        {"Neu-F.kvk", "", true, "", "Neu-F.KVO"}, // no file on disk yet
    };
    const QByteArray Alt = Lies(Pfad("Neu.kvk"));
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Datei);
        const QString Datei = Pfad(F.Datei);
        if (!QString::fromUtf8(F.Datei).startsWith(QStringLiteral("Neu-"))) {
            ASSERT_TRUE(QFile::copy(Pfad("Neu.kvk"), Datei));
        }
        TKalenderDokument K;
        ASSERT_TRUE(K.Laden(Datei).OkS);
        K.Daten().Add(Serie(QStringLiteral("Dazu"), {Tag(T(2024, 3, 8))}, 2));
        EXPECT_TRUE(K.Geaendert());
        K.SicherungS = F.SicherungS;
        const QString Neuer = *F.Neuer ? Pfad(F.Neuer) : QString();
        const TSpeicherErgebnis E = K.Speichern(Neuer);
        EXPECT_TRUE(E.OkS) << E.Fehler.toStdString();
        EXPECT_TRUE(E.SicherungFehler.isEmpty());
        EXPECT_FALSE(K.Geaendert());
        const QString Ziel = Neuer.isEmpty() ? Datei : Neuer;
        EXPECT_EQ(K.Dateiname(), Ziel);
        TDaten Gelesen;
        ASSERT_TRUE(Gelesen.LoadFromFile(Ziel, false, 0));
        EXPECT_TRUE(Gelesen.Ident(&K.Daten(), false));
        EXPECT_EQ(Gelesen.Abgleichkennung(), K.Abgleichkennung());
        EXPECT_EQ(E.Sicherung, *F.Kopie ? Pfad(F.Kopie) : QString());
        if (*F.Kopie) {
            EXPECT_EQ(Lies(Pfad(F.Kopie)), Alt);
        }
        if (*F.Keine) {
            EXPECT_FALSE(QFile::exists(Pfad(F.Keine)));
        }
    }
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(KalenderDokument, AFailedWriteKeepsFileAndStateAFailedBackupDoesNotStopTheSave) {
    TKalenderDokument K;
    ASSERT_TRUE(K.Laden(Pfad("Neu.kvk")).OkS);
    K.SicherungS = true;
    K.Daten().Add(Serie(QStringLiteral("Dazu"), {Tag(T(2024, 3, 8))}, 2));

    // A folder where the backup copy belongs: told, and the calendar saved.
    ASSERT_TRUE(QDir(Ordner.path()).mkpath(QStringLiteral("Neu.KVO/voll")));
    TSpeicherErgebnis E = K.Speichern();
    EXPECT_TRUE(E.OkS) << E.Fehler.toStdString();
    EXPECT_FALSE(E.SicherungFehler.isEmpty());
    EXPECT_TRUE(E.Sicherung.isEmpty());
    EXPECT_FALSE(K.Geaendert());

    // A writer that fails: its reason comes back, the file and the state stay.
    K.Daten().Add(Serie(QStringLiteral("Noch"), {Tag(T(2024, 3, 9))}, 3));
    const QByteArray Vorher = Lies(Pfad("Neu.kvk"));
    E = K.Speichern(QString(), [](const TDaten &, const QString &, QString *AFehler) {
        *AFehler = QStringLiteral("Auf dem Ziel ist kein Platz mehr.");
        return false;
    });
    EXPECT_FALSE(E.OkS);
    EXPECT_EQ(E.Fehler, QStringLiteral("Auf dem Ziel ist kein Platz mehr."));
    EXPECT_TRUE(K.Geaendert());
    EXPECT_EQ(Lies(Pfad("Neu.kvk")), Vorher);

    // A folder that does not exist: the core's own German text.
    K.SetzeDateiname(Pfad("fehlt/K.kvk"));
    E = K.Speichern();
    EXPECT_FALSE(E.OkS);
    EXPECT_TRUE(E.Fehler.contains(QStringLiteral("K.kvk"))) << E.Fehler.toStdString();
    EXPECT_TRUE(K.Geaendert());
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}
