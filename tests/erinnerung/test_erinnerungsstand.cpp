/*
 * Checks that reminder state survives the trip to text and back, is stored in one file per
 * calendar, and can be locked by one owner at a time, and that reminder settings are read from an
 * INI file with range checks and fallbacks. The tests share no state; Beispiel builds a fresh
 * filled state for those that compare contents. Calendar names and INI files lie in temporary
 * folders, but the state file's path is derived from the calendar path and placed beside the
 * application's settings.
 */
#include "erinnerung/ErinnerungsStand.h"
#include "erinnerung/Erinnerungswerte.h"
#include "platform/Einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both lists must already be in the order the reader produces, because the round trips compare
// them element by element. The negative first number and the -1 are accepted values, and the key
// {1, 45356, 600} stands in both lists at once.
TErinnerungsStand Beispiel() {
    TErinnerungsStand S;
    S.Bis = 1709628300000;
    S.Erinnert = {{-7, 45357, 0}, {1, 45356, 600}, {2, 45356, -1}}; // sorted
    S.Spaeter = {{{1, 45356, 600}, 1709628600000}};
    return S;
}

TEST(ErinnerungsStand, TextRoundTripAndEveryDamagedValueIsRefused) {
    TErinnerungsStand Gelesen;
    ASSERT_TRUE(ErinnerungsStandAusText(ErinnerungsStandText(Beispiel(), QStringLiteral("/k.kvk")),
                                        Gelesen));
    EXPECT_EQ(Gelesen, Beispiel());

    // Most entries spoil one thing in an otherwise readable state: 1440 is one past the last
    // minute of a day (0 to 1439), 4294967296 is 2^32 and does not fit 32 bits, 1e300 exceeds 64
    // bits, and a quoted "1" is not taken as a number.
    const char *Kaputt[] = {
        "",
        "[]",
        "{\"Bis\":1,\"Erinnert\":[],\"Spaeter\":[]",
        "{\"Erinnert\":[],\"Spaeter\":[]}",
        "{\"Bis\":1.5,\"Erinnert\":[],\"Spaeter\":[]}",
        "{\"Bis\":1e300,\"Erinnert\":[],\"Spaeter\":[]}",
        "{\"Bis\":1,\"Erinnert\":{},\"Spaeter\":[]}",
        "{\"Bis\":1,\"Erinnert\":[[1,2]],\"Spaeter\":[]}",
        "{\"Bis\":1,\"Erinnert\":[[1,45356,1440]],\"Spaeter\":[]}",
        "{\"Bis\":1,\"Erinnert\":[[1,-5,10]],\"Spaeter\":[]}",
        "{\"Bis\":1,\"Erinnert\":[[4294967296,45356,10]],\"Spaeter\":[]}",
        "{\"Bis\":1,\"Erinnert\":[[\"1\",45356,10]],\"Spaeter\":[]}",
        "{\"Bis\":1,\"Erinnert\":[],\"Spaeter\":[[1,45356,10]]}",
        "{\"Bis\":1,\"Erinnert\":[],\"Spaeter\":[[1,45356,10,null]]}",
    };
    for (const char *T : Kaputt) {
        // Filled beforehand, so that the comparison below proves a refused text empties the target
        // instead of leaving old contents in it.
        TErinnerungsStand S = Beispiel();
        EXPECT_FALSE(ErinnerungsStandAusText(QByteArray(T), S)) << T;
        EXPECT_EQ(S, TErinnerungsStand()) << T;
    }
    // Doubles and disorder of a hand-edited file are put right.
    TErinnerungsStand S;
    ASSERT_TRUE(ErinnerungsStandAusText(
        "{\"Bis\":-1,\"Erinnert\":[[2,3,4],[1,3,4],[2,3,4]],\"Spaeter\":[]}", S));
    EXPECT_EQ(S.Erinnert, (QList<TErinnerungsSchluessel>{{1, 3, 4}, {2, 3, 4}}));
    // Of two entries with the same key one is kept: here 800, although 900 comes first.
    ASSERT_TRUE(ErinnerungsStandAusText(
        "{\"Bis\":-1,\"Erinnert\":[],\"Spaeter\":[[1,3,4,900],[1,3,4,800],[2,3,4,700]]}", S));
    EXPECT_EQ(S.Spaeter, (QList<TErinnerungsStand::TSpaeter>{{{1, 3, 4}, 800}, {{2, 3, 4}, 700}}));
}

TEST(ErinnerungsStand, FileBesideTheSettingsPerCalendarWrittenSafely) {
    QTemporaryDir Ordner;
    const QString Kalender = Ordner.filePath(QStringLiteral("Termine.kvk"));
    const QString Datei = ErinnerungsStandDatei(Kalender);
    EXPECT_TRUE(Datei.startsWith(QFileInfo(EinstellungsDatei()).absolutePath() +
                                 QStringLiteral("/Erinnerungen/")));
    EXPECT_NE(Datei, ErinnerungsStandDatei(Ordner.filePath(QStringLiteral("Andere.kvk"))));
    // The same calendar by another path is the same state.
    EXPECT_EQ(Datei, ErinnerungsStandDatei(Ordner.path() + QStringLiteral("/./Termine.kvk")));

    TErinnerungsStand S;
    QString Fehler;
    EXPECT_TRUE(ErinnerungsStandLesen(Datei, S, &Fehler)); // none yet: the empty state
    EXPECT_EQ(S, TErinnerungsStand());
    ASSERT_TRUE(ErinnerungsStandSchreiben(Datei, Beispiel(), Kalender, &Fehler))
        << Fehler.toStdString();
    EXPECT_EQ(QFileInfo(Datei).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    ASSERT_TRUE(ErinnerungsStandLesen(Datei, S, &Fehler));
    EXPECT_EQ(S, Beispiel());
    // A leftover of a killed save goes at the next save.
    QFile Rest(Datei + QStringLiteral(".Ab12Cd"));
    ASSERT_TRUE(Rest.open(QIODevice::WriteOnly));
    Rest.close();
    ASSERT_TRUE(ErinnerungsStandSchreiben(Datei, TErinnerungsStand(), Kalender, &Fehler));
    EXPECT_FALSE(Rest.exists());

    QFile Kaputt(Datei);
    // WriteOnly truncates, so the file holds just the cut-off text. S still has the example from
    // the read above, which the failed read must clear.
    ASSERT_TRUE(Kaputt.open(QIODevice::WriteOnly));
    Kaputt.write("{\"Bis\":");
    Kaputt.close();
    EXPECT_FALSE(ErinnerungsStandLesen(Datei, S, &Fehler));
    EXPECT_EQ(Fehler, QStringLiteral("Die Datei \"%1\" ist besch\u00e4digt.").arg(Datei));
    EXPECT_EQ(S, TErinnerungsStand());
}

TEST(ErinnerungsStand, OneOwnerPerCalendar) {
    QTemporaryDir Ordner;
    const QString A = ErinnerungsStandDatei(Ordner.filePath(QStringLiteral("a.kvk")));
    const QString B = ErinnerungsStandDatei(Ordner.filePath(QStringLiteral("b.kvk")));
    // Two objects in one process must exclude each other too, so the lock belongs to the object,
    // not to the process.
    TErinnerungsSperre Erste, Zweite;
    ASSERT_TRUE(Erste.Sperren(A));
    EXPECT_FALSE(Zweite.Sperren(A));
    EXPECT_TRUE(Zweite.Sperren(B));
    Erste.Freigeben();
    EXPECT_TRUE(Zweite.Sperren(A)); // B is released, A taken
    EXPECT_TRUE(Erste.Sperren(B));
}

TEST(Erinnerungswerte, DefaultsCheckedValuesAndRoundTrip) {
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("k.ini"));
    {
        QSettings Ini(Datei, QSettings::IniFormat);
        // Starts as true to show that a read without faults resets it.
        bool FehlerS = true;
        const TErinnerungsWerte W = ErinnerungsWerteLesen(Ini, &FehlerS);
        EXPECT_FALSE(FehlerS);
        EXPECT_TRUE(W.AnS);
        EXPECT_EQ(W.Vorlauf, 15);
        EXPECT_TRUE(W.GanztagS);
        EXPECT_EQ(W.GanztagMinute, 480);
        EXPECT_FALSE(W.NachAnmeldungS);
        TErinnerungsWerte N;
        N.AnS = false;
        N.Vorlauf = 1440;
        N.GanztagS = false;
        N.GanztagMinute = 7 * 60 + 30;
        N.NachAnmeldungS = true;
        ErinnerungsWerteSchreiben(Ini, N);
    }
    {
        // The first QSettings has written its changes when its scope ended, so this one reads
        // stored values.
        QSettings Ini(Datei, QSettings::IniFormat);
        const TErinnerungsWerte W = ErinnerungsWerteLesen(Ini);
        EXPECT_FALSE(W.AnS);
        EXPECT_EQ(W.Vorlauf, 1440);
        EXPECT_FALSE(W.GanztagS);
        EXPECT_EQ(W.GanztagMinute, 450);
        EXPECT_TRUE(W.NachAnmeldungS);
        // A number that is too large is cut to the limit, 99999 to 1440, while a time that cannot
        // be read falls back to 480, the default, as no earlier values are passed.
        Ini.setValue(QStringLiteral("ErinnerungMinuten"), 99999);
        Ini.setValue(QStringLiteral("ErinnerungGanztagZeit"), QStringLiteral("acht"));
        bool FehlerS = false;
        const TErinnerungsWerte K = ErinnerungsWerteLesen(Ini, &FehlerS);
        EXPECT_EQ(K.Vorlauf, 1440);
        EXPECT_EQ(K.GanztagMinute, 480);
        EXPECT_TRUE(FehlerS);
        // What the caller had stays for an unusable value, a missing one is the default.
        TErinnerungsWerte Bisher;
        Bisher.GanztagMinute = 9 * 60;
        Bisher.AnS = false;
        Ini.remove(QStringLiteral("Erinnerungen"));
        // Three outcomes in one read: "acht" keeps the caller's 9 * 60 = 540, the removed switch
        // becomes the default true despite the caller's false, and 99999 is again cut to 1440.
        const TErinnerungsWerte B = ErinnerungsWerteLesen(Ini, &FehlerS, Bisher);
        EXPECT_EQ(B.GanztagMinute, 540);
        EXPECT_TRUE(B.AnS);
        EXPECT_EQ(B.Vorlauf, 1440);
    }
    // A damaged file (a section without its end) gives what the caller had, whole.
    QFile F(Datei);
    // The earlier QSettings must be gone by now, since its destructor writes pending changes and
    // could overwrite this text.
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("[General]\nErinnerungMinuten=60\n[kaputt\n");
    F.close();
    QSettings Ini(Datei, QSettings::IniFormat);
    TErinnerungsWerte Bisher;
    Bisher.Vorlauf = 5;
    bool FehlerS = false;
    // The 60 stands in an intact section and is still not used: the caller's 5 stays.
    EXPECT_EQ(ErinnerungsWerteLesen(Ini, &FehlerS, Bisher), Bisher);
    EXPECT_TRUE(FehlerS);
}

} // namespace
