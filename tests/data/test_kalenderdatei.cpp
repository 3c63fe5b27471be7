#include "common/Bausteine.h"
#include "common/SkriptMeldungen.h"
#include "data/DateiText.h"
#include "data/KalenderDatei.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// An independent, unbuffered encoder of the file format, for building files of every
// version and for checking what the program writes.
struct TKodierer {
    int Version = 3;
    QByteArray B;

    void I32(qint32 X) {
        const quint32 U = quint32(X);
        B += char(U & 0xFF);
        B += char(U >> 24);
        B += char((U >> 16) & 0xFF);
        B += char((U >> 8) & 0xFF);
    }
    void Txt(const QByteArray &S) {
        B += char(S.size() >> 8);
        B += char(S.size() & 0xFF);
        B += S;
    }
    void Flag(bool F) { B += F ? '1' : '0'; }
    void Magie() { Txt("KV_" + QByteArray::number(Version)); }

    void SerieKopf(int Intervall, bool Counter, int Start, int Ende, int Id, const QByteArray &Kurz,
                   const QByteArray &Lang, const QByteArray &Sound, bool SoundS, int Typ, int N,
                   bool GanzerTagSerie = false) {
        B += char(Intervall);
        Flag(Counter);
        I32(Start);
        I32(Ende);
        if (Version == 1)
            Flag(GanzerTagSerie);
        I32(Id);
        Txt(Kurz);
        Txt(Lang);
        Txt(Sound);
        if (Version >= 3)
            Flag(SoundS);
        B += char('0' + Typ);
        I32(N);
    }
    void Datensatz(int Datum, int Von, int Bis, const QByteArray &Zeit, int Aktiv, bool Ganz,
                   bool Loeschen) {
        I32(Datum);
        I32(Von);
        I32(Bis);
        Txt(Zeit);
        B += char('0' + Aktiv);
        if (Version >= 2)
            Flag(Ganz);
        if (Version >= 3)
            Flag(Loeschen);
    }
};

class KalenderDatei : public ::testing::Test {
protected:
    QString Pfad(const QString &AName) const { return FOrdner.filePath(AName); }

    QString Schreibe(const QByteArray &AInhalt, const QString &AName = QStringLiteral("k.kvk")) {
        QFile F(Pfad(AName));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AInhalt);
        return F.fileName();
    }

    static QByteArray Lies(const QString &APfad) {
        QFile F(APfad);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }

    QTemporaryDir FOrdner;
    TSkriptMeldungen FMeldungen;
};

TEST_F(KalenderDatei, WritesTheExactBytes) {
    TDaten D;
    TDatenClass S;
    S.AnzeigenTyp = at1Jahr;
    S.CounterS = true;
    S.CounterStart = -1;
    S.EndeDatum = KalMaxDatum;
    S.Id = 45292;
    S.Kurztext = QStringLiteral("Müller");
    S.Langtext = QStringLiteral("€\r\nx");
    S.Sounddatei = QString();
    S.SounddateiS = false;
    S.TagTyp = ttUrlaub;
    S.Add(Rec(45292, 45292, 45293, KodiereZeit(9, 5), avDeaktiv, true, true));
    S.Add(Rec(45293, 45292, 45293, KodiereZeit(23, 59, 30), avAktiv, false, false));
    D.Add(S);
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("a.kvk"))));

    const QByteArray Erwartet =
        QByteArray::fromHex("00044b565f33"             // "KV_3"
                            "0b"                       // yearly, raw byte
                            "31"                       // counter on
                            "ffffffff"                 // -1
                            "c700011e"                 // 73415
                            "ec0000b0"                 // 45292
                            "00064dfc6c6c6572"         // Müller
                            "0004800d0a78"             // euro sign as in Windows-1252, CR LF, x
                            "0000"                     // no sound file
                            "30"                       // SounddateiS
                            "31"                       // vacation day
                            "02000000"                 // two records
                            "ec0000b0ec0000b0ed0000b0" // 45292 45292 45293
                            "000530393a3035"           // 09:05
                            "313131"                   // deactivated, whole day, deletion function
                            "ed0000b0ec0000b0ed0000b0"
                            "000532333a3539" // 23:59:30 written as 23:59
                            "303030");
    EXPECT_EQ(Lies(Pfad(QStringLiteral("a.kvk"))).toHex(), Erwartet.toHex());
    EXPECT_TRUE(FMeldungen.Boxen.isEmpty());

    TDaten Zurueck;
    ASSERT_TRUE(Zurueck.LoadFromFile(Pfad(QStringLiteral("a.kvk")), true, 0));
    ASSERT_EQ(Zurueck.Count(), 1);
    EXPECT_EQ(Zurueck[0]->Kurztext, QStringLiteral("Müller"));
    EXPECT_EQ(Zurueck[0]->Langtext, QStringLiteral("€\r\nx"));
    EXPECT_EQ(ZeitText((*Zurueck[0])[1].VonZeit), QStringLiteral("23:59"));
    S.Langtext = Zurueck[0]->Langtext;
    S.DatumListe[1].VonZeit = KodiereZeit(23, 59);
    EXPECT_TRUE(Zurueck[0]->Ident(&S, false));
}

TEST_F(KalenderDatei, ReadsAllThreeVersions) {
    for (int V = 1; V <= 3; ++V) {
        TKodierer K;
        K.Version = V;
        K.Magie();
        K.SerieKopf(2, false, 0, 73415, 7, "Kurs", "lang", "wolf.wav", false, 0, 2, true);
        K.Datensatz(45292, 45292, 45292, "18:30", 0, false, true);
        K.Datensatz(45299, 45299, 45299, "18:30", 1, true, true);
        K.SerieKopf(0, true, 3, 73415, 8, "Ohne", "", "", true, 2, 1, false);
        K.Datensatz(45300, 45300, 45300, "00:00", 0, false, false);

        TDaten D;
        ASSERT_TRUE(D.LoadFromFile(Schreibe(K.B), true, 0)) << "version " << V;
        EXPECT_EQ(D.GeleseneVersion(), V);
        ASSERT_EQ(D.Count(), 2);
        const TDatenClass &A = *D[0];
        EXPECT_EQ(A.AnzeigenTyp, at1Woche);
        EXPECT_EQ(A.Id, 7);
        EXPECT_EQ(A.Sounddatei, QStringLiteral("wolf.wav"));
        // Versions 1 and 2 have no flag: a sound file name means "play it".
        EXPECT_EQ(A.SounddateiS, V < 3 ? true : false);
        EXPECT_EQ(D[1]->SounddateiS, V < 3 ? false : true);
        EXPECT_EQ(D[1]->TagTyp, ttFeiertag);
        ASSERT_EQ(A.Count(), 2);
        EXPECT_EQ(A[0].VonZeit, KodiereZeit(18, 30));
        EXPECT_EQ(A[1].AktivTyp, avDeaktiv);
        // Version 1: the series' whole-day flag on every record.
        EXPECT_EQ(A[0].GanzerTagS, V == 1);
        EXPECT_EQ(A[1].GanzerTagS, true);
        EXPECT_EQ(D[1]->DatumListe[0].GanzerTagS, false);
        // Before version 3 there is no deletion function.
        EXPECT_EQ(A[0].LoeschenS, V == 3);

        // Written back as version 3 and read again, nothing changes.
        ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("v3.kvk"))));
        TDaten Zurueck;
        ASSERT_TRUE(Zurueck.LoadFromFile(Pfad(QStringLiteral("v3.kvk")), true, 0));
        EXPECT_EQ(Zurueck.GeleseneVersion(), 3);
        EXPECT_TRUE(Zurueck.Ident(&D, false));
    }
    EXPECT_TRUE(FMeldungen.Boxen.isEmpty());
}

TEST_F(KalenderDatei, ARegularRunReadsAsItsRecordsInEveryVersion) {
    // Three weekly series of two-day spans, 5,000 records each (more than one read buffer),
    // ending after ten weeks: one as the writer writes it, one with a flag byte that reads as
    // "no" without being the writer's "0", one whose activity changes in the rest.
    constexpr int N = 5000;
    const int Start = 45292;
    const auto Flagge = [](int V, int Nr) { return V >= 2 && Nr == 1 ? 'x' : '0'; };
    for (int V = 1; V <= 3; ++V) {
        TKodierer K;
        K.Version = V;
        K.Magie();
        for (int Nr = 0; Nr < 3; ++Nr) {
            K.SerieKopf(1, false, 0, Start + 70, Nr + 1, "Kurs", "", "", false, 0, N, true);
            for (int i = 0; i < N; ++i) {
                const int D = Start + 7 * (i / 2);
                K.I32(D + i % 2);
                K.I32(D);
                K.I32(D + 1);
                K.Txt("18:30");
                K.B += char('0' + (Nr == 2 && i >= 4001 ? 1 : 0));
                if (V >= 2)
                    K.B += i % 2 ? '1' : Flagge(V, Nr);
                if (V >= 3)
                    K.B += '0';
            }
        }
        TDaten D;
        ASSERT_TRUE(D.LoadFromFile(Schreibe(K.B), true, 0)) << "version " << V;
        ASSERT_EQ(D.Count(), 3);
        for (int Nr = 0; Nr < 3; ++Nr) {
            const TDatenClass &S = *D[Nr];
            SCOPED_TRACE(testing::Message() << "version " << V << ", series " << Nr);
            // Every series is a rule; the one whose activity changes keeps the records before
            // the change (and the few after it that showed the change) as records.
            ASSERT_NE(S.DatumListe.Muster(), nullptr);
            if (Nr == 2) {
                EXPECT_GE(S.DatumListe.Vorn().size(), 4001);
                EXPECT_LE(S.DatumListe.Vorn().size(), 4001 + 8);
            } else {
                EXPECT_EQ(S.DatumListe.Vorn().size(), 0);
            }
            ASSERT_EQ(S.Count(), N);
            int Falsch = 0;
            for (int i = 0; i < N; ++i) {
                const int T = Start + 7 * (i / 2);
                const TDatumClass Erwartet =
                    Rec(T + i % 2, T, T + 1, KodiereZeit(18, 30),
                        Nr == 2 && i >= 4001 ? avDeaktiv : avAktiv, V == 1 || i % 2 == 1, false);
                Falsch += TDatenClass::IdentDatumClassMitDatumClass(S[i], Erwartet) ? 0 : 1;
            }
            EXPECT_EQ(Falsch, 0);
            EXPECT_TRUE(S.Sortiert());
            EXPECT_EQ(S.MaxDatum(), Start + 70);
        }
    }
}

TEST_F(KalenderDatei, UnknownFormatIsRejectedWithTheMessage) {
    TDaten D;
    D.Add(Serie(QStringLiteral("bleibt"), {Tag(1)}));
    TKodierer K;
    K.Txt("KV_4");
    const QByteArray Faelle[] = {K.B, QByteArray(), QByteArray("\x00", 1),
                                 QByteArray("\xff\xff", 2), QByteArray("\x00\x04kv_3", 6)};
    for (const QByteArray &Inhalt : Faelle) {
        FMeldungen.Boxen.clear();
        EXPECT_FALSE(D.LoadFromFile(Schreibe(Inhalt), true, 0)) << Inhalt.toHex().constData();
        ASSERT_EQ(FMeldungen.Boxen.size(), 1);
        EXPECT_EQ(FMeldungen.Boxen[0].Art, QStringLiteral("Fehler"));
        EXPECT_TRUE(FMeldungen.Boxen[0].Text.startsWith(
            QStringLiteral("Das Dateiformat ist unbekannt!\r\nBitte installieren Sie die neueste "
                           "Version von https://")));
        EXPECT_TRUE(FMeldungen.Boxen[0].Text.endsWith(QLatin1Char('.')));
        EXPECT_EQ(D.Count(), 1);
    }
    // Without the message flag nothing is shown.
    FMeldungen.Boxen.clear();
    EXPECT_FALSE(D.LoadFromFile(Schreibe(K.B), false, 0));
    EXPECT_TRUE(FMeldungen.Boxen.isEmpty());
}

TEST_F(KalenderDatei, MissingFileOrOnlyMagic) {
    TDaten D;
    D.Add(Serie(QStringLiteral("bleibt"), {Tag(1)}));
    EXPECT_TRUE(D.LoadFromFile(Pfad(QStringLiteral("fehlt.kvk")), true, 0));
    EXPECT_TRUE(D.LoadFromFile(QString(), true, 0));
    EXPECT_EQ(D.Count(), 1);
    TKodierer K;
    K.Magie();
    EXPECT_TRUE(D.LoadFromFile(Schreibe(K.B), true, 0));
    EXPECT_EQ(D.Count(), 0);
    EXPECT_TRUE(FMeldungen.Boxen.isEmpty());
}

TEST_F(KalenderDatei, LoadedFilesAreMarkedAndNeverSaved) {
    TDaten Quelle;
    Quelle.Add(Serie(QStringLiteral("a"), {Tag(100)}, 1));
    Quelle.Add(Serie(QStringLiteral("b"), {Tag(200)}, 2));
    ASSERT_TRUE(Quelle.SaveToFile(Pfad(QStringLiteral("q.kvk"))));
    TDaten D;
    ASSERT_TRUE(D.LoadFromFile(Pfad(QStringLiteral("q.kvk")), true, 3));
    ASSERT_EQ(D.Count(), 2);
    EXPECT_EQ(D[0]->IdDatei, 3);
    EXPECT_EQ(D[1]->IdDatei, 3);
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("leer.kvk"))));
    EXPECT_EQ(Lies(Pfad(QStringLiteral("leer.kvk"))), QByteArray("\x00\x04KV_3", 6));
}

TEST_F(KalenderDatei, SeriesWithNothingToShowAreDropped) {
    TKodierer K;
    K.Magie();
    K.SerieKopf(0, false, 0, 99, 1, "vorbei", "", "", false, 0, 1);
    K.Datensatz(100, 100, 100, "10:00", 0, false, false);
    K.SerieKopf(0, false, 0, 100, 2, "gilt", "", "", false, 0, 1);
    K.Datensatz(100, 100, 100, "10:00", 0, false, false);
    K.SerieKopf(0, false, 0, 100, 3, "leer", "", "", false, 0, 0);
    TDaten D;
    ASSERT_TRUE(D.LoadFromFile(Schreibe(K.B), true, 0));
    ASSERT_EQ(D.Count(), 1);
    EXPECT_EQ(D[0]->Kurztext, QStringLiteral("gilt"));

    TDaten Schreiben;
    Schreiben.Add(Serie(QStringLiteral("leer"), {}));
    TDatenClass Vorbei = Serie(QStringLiteral("vorbei"), {Tag(100)});
    Vorbei.EndeDatum = 99;
    Schreiben.Add(Vorbei);
    ASSERT_TRUE(Schreiben.SaveToFile(Pfad(QStringLiteral("w.kvk"))));
    EXPECT_EQ(Lies(Pfad(QStringLiteral("w.kvk"))).size(), 6);
}

TEST_F(KalenderDatei, BufferedWritingEqualsUnbufferedEncoding) {
    // Texts of odd lengths make items straddle every buffer boundary.
    TDaten D;
    TKodierer K;
    K.Magie();
    for (int s = 0; s < 40; ++s) {
        TDatenClass S;
        S.AnzeigenTyp = TAnzeigenTyp(s % 12);
        S.EndeDatum = KalMaxDatum;
        S.Id = s;
        S.Kurztext = QString(s * 37 + 1, QChar(u'a' + s % 26));
        S.Langtext = QString(s * 1013, QChar(0xE4));
        S.TagTyp = TTagTyp(s % 3);
        const int N = 300 + s * 7;
        QByteArray Kurz = S.Kurztext.toLatin1(), Lang = S.Langtext.toLatin1();
        K.SerieKopf(s % 12, false, 0, 73415, s, Kurz, Lang, "", false, s % 3, N);
        for (int i = 0; i < N; ++i) {
            const int Datum = 40000 + i * 3;
            S.Add(Rec(Datum, Datum, Datum, KodiereZeit(i % 24, i % 60), TAktivTyp(i % 2),
                      i % 3 == 0, i % 5 == 0));
            K.Datensatz(Datum, Datum, Datum,
                        QStringLiteral("%1:%2")
                            .arg(i % 24, 2, 10, QLatin1Char('0'))
                            .arg(i % 60, 2, 10, QLatin1Char('0'))
                            .toLatin1(),
                        i % 2, i % 3 == 0, i % 5 == 0);
        }
        D.Add(S);
    }
    ASSERT_GT(K.B.size(), 4 * TKalenderDatei::PufferGroesse);
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("gross.kvk"))));
    EXPECT_TRUE(Lies(Pfad(QStringLiteral("gross.kvk"))) == K.B);
    TDaten Zurueck;
    ASSERT_TRUE(Zurueck.LoadFromFile(Pfad(QStringLiteral("gross.kvk")), true, 0));
    EXPECT_TRUE(Zurueck.Ident(&D, false));
}

TEST_F(KalenderDatei, OverlongTextsAreCutAndTheFileStaysSound) {
    TDaten D;
    TDatenClass S = Serie(QStringLiteral("kurz"), {Tag(100)});
    S.Langtext = QString(70000, QChar(u'x')) + QStringLiteral("Ende");
    D.Add(S);
    D.Add(Serie(QStringLiteral("danach"), {Tag(101)}, 1));
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("lang.kvk"))));
    TDaten Zurueck;
    ASSERT_TRUE(Zurueck.LoadFromFile(Pfad(QStringLiteral("lang.kvk")), true, 0));
    ASSERT_EQ(Zurueck.Count(), 2);
    EXPECT_EQ(Zurueck[0]->Langtext, QString(65535, QChar(u'x')));
    EXPECT_EQ(Zurueck[1]->Kurztext, QStringLiteral("danach"));
    EXPECT_TRUE(FMeldungen.Boxen.isEmpty());
}

QByteArray GueltigeDatei() {
    TKodierer K;
    K.Magie();
    K.SerieKopf(6, true, 1, 73415, 1, "Miete", "Konto", "", false, 0, 2);
    K.Datensatz(45292, 45292, 45292, "09:00", 0, false, false);
    K.Datensatz(45323, 45323, 45323, "09:00", 0, false, false);
    K.SerieKopf(0, false, 0, 73415, 2, "Kur", "", "", false, 1, 1);
    K.Datensatz(45300, 45300, 45300, "00:00", 1, true, false);
    return K.B;
}

TEST_F(KalenderDatei, DamagedFilesLeaveTheCollectionAsItWas) {
    const QByteArray Gut = GueltigeDatei();
    TDaten Vorher;
    Vorher.Add(Serie(QStringLiteral("bleibt"), {Tag(1), Tag(2)}, 4));
    Vorher.Add(Serie(QStringLiteral("auch"), {Tag(3)}, 5, 2));

    // Every cut inside a series or record; a cut between two series leaves a sound file.
    int Beschaedigt = 0;
    for (int Laenge = 7; Laenge < Gut.size(); ++Laenge) {
        TDaten D(Vorher);
        FMeldungen.Boxen.clear();
        const bool Ok = D.LoadFromFile(Schreibe(Gut.left(Laenge)), false, 0);
        if (Ok) {
            EXPECT_TRUE(FMeldungen.Boxen.isEmpty());
            continue;
        }
        ++Beschaedigt;
        EXPECT_TRUE(D.Ident(&Vorher, false)) << "cut at " << Laenge;
        EXPECT_EQ(D.Count(), 2);
        ASSERT_EQ(FMeldungen.Boxen.size(), 1) << "cut at " << Laenge;
        EXPECT_TRUE(FMeldungen.Boxen[0].Text.contains(QStringLiteral("beschädigt")));
        EXPECT_TRUE(FMeldungen.Boxen[0].Text.contains(
            QDir::toNativeSeparators(Pfad(QStringLiteral("k.kvk")))));
    }
    EXPECT_EQ(Beschaedigt, Gut.size() - 7 - 1) << "only the cut after the first series is sound";

    // Values out of range.
    struct Fall {
        const char *Name;
        int Stelle;
        char Wert;
    };
    const int Kopf = 6;
    const int TagTypStelle = Kopf + 1 + 1 + 4 + 4 + 4 + 7 + 7 + 2 + 1;
    const int ZeitStelle = TagTypStelle + 1 + 4 + 12 + 2;
    const Fall Faelle[] = {
        {"interval 12", Kopf, 12},
        {"interval 255", Kopf, char(255)},
        {"day kind 3", TagTypStelle, '3'},
        {"day kind not a digit", TagTypStelle, 'x'},
        {"hour 25", ZeitStelle, '2'},
        {"time not a number", ZeitStelle + 3, 'a'},
        {"active flag 2", ZeitStelle + 5, '2'},
    };
    ASSERT_EQ(Gut.mid(ZeitStelle, 5), QByteArray("09:00"));
    for (const Fall &F : Faelle) {
        QByteArray Kaputt = Gut;
        Kaputt[F.Stelle] = F.Wert;
        if (QByteArray(F.Name) == "hour 25")
            Kaputt[F.Stelle + 1] = '5';
        TDaten D(Vorher);
        FMeldungen.Boxen.clear();
        EXPECT_FALSE(D.LoadFromFile(Schreibe(Kaputt), false, 0)) << F.Name;
        EXPECT_TRUE(D.Ident(&Vorher, false)) << F.Name;
        EXPECT_EQ(FMeldungen.Boxen.size(), 1) << F.Name;
    }

    // A huge record count in a short file is damage, not an allocation of gigabytes.
    QByteArray Riesig = Gut;
    const int AnzahlStelle = TagTypStelle + 1;
    Riesig[AnzahlStelle] = char(0xff);
    Riesig[AnzahlStelle + 1] = char(0x7f);
    TDaten D;
    EXPECT_FALSE(D.LoadFromFile(Schreibe(Riesig), false, 0));
}

TEST_F(KalenderDatei, AFailedSaveLeavesThePreviousFile) {
    const QString Ziel = Pfad(QStringLiteral("kalender.kvk"));
    TDaten Alt;
    Alt.Add(Serie(QStringLiteral("alt"), {Tag(100)}));
    ASSERT_TRUE(Alt.SaveToFile(Ziel));
    const QByteArray AltBytes = Lies(Ziel);

    TDaten Neu;
    TDatenClass Gross = Serie(QStringLiteral("neu"), {});
    for (int i = 0; i < 200000; ++i)
        Gross.Add(Tag(1000 + i));
    Neu.Add(Gross);

    // A disk that is full after 100 KB: writes beyond it fail.
    struct rlimit Vorher {};
    getrlimit(RLIMIT_FSIZE, &Vorher);
    auto AlterHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit Klein = Vorher;
    Klein.rlim_cur = 100 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Klein), 0);
    const bool Ok = Neu.SaveToFile(Ziel);
    setrlimit(RLIMIT_FSIZE, &Vorher);
    std::signal(SIGXFSZ, AlterHandler);

    EXPECT_FALSE(Ok);
    EXPECT_EQ(Lies(Ziel), AltBytes);
    ASSERT_EQ(FMeldungen.Boxen.size(), 1);
    EXPECT_TRUE(FMeldungen.Boxen[0].Text.contains(QStringLiteral("kann nicht geschrieben werden")));
    EXPECT_TRUE(FMeldungen.Boxen[0].Text.contains(QStringLiteral("Dateigröße ist erreicht")))
        << FMeldungen.Boxen[0].Text.toStdString();
    EXPECT_FALSE(Neu.FehlerText().isEmpty());
    EXPECT_EQ(QDir(FOrdner.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("kalender.kvk")})
        << "no temporary file is left behind";

    // A folder that does not exist.
    FMeldungen.Boxen.clear();
    EXPECT_FALSE(Alt.SaveToFile(Pfad(QStringLiteral("fehlt/k.kvk"))));
    EXPECT_EQ(FMeldungen.Boxen.size(), 1);
}

TEST_F(KalenderDatei, LongSeriesReadTheSameAcrossBufferBoundaries) {
    // Runs of records whose time text is "hh:mm" in digits are taken straight from the
    // buffer; a time text of another length and records cut by the end of the buffer are
    // read field by field. Both ways must give the same records and find the same damage.
    for (int V = 1; V <= 3; ++V) {
        TKodierer K;
        K.Version = V;
        K.Magie();
        const int N = 12000;
        K.SerieKopf(1, false, 0, 73415, 1, "lang", "", "", false, 0, N, true);
        std::vector<TDatumClass> Erwartet;
        for (int i = 0; i < N; ++i) {
            const int Stufe = i < 5000 ? 0 : i < 5003 ? 1 : 2;
            const QByteArray Zeiten[] = {"07:30", "7:31", "19:05"};
            const TDateTime Werte[] = {KodiereZeit(7, 30), KodiereZeit(7, 31), KodiereZeit(19, 5)};
            const int Aktiv = i % 7 == 0 ? 1 : 0;
            const bool Ganz = i % 3 == 0;
            const bool Loeschen = i % 5 == 0;
            const int Tag = 40000 + i;
            K.Datensatz(Tag, Tag - i % 2, Tag + 1, Zeiten[Stufe], Aktiv, Ganz, Loeschen);
            Erwartet.push_back(Rec(Tag, Tag - i % 2, Tag + 1, Werte[Stufe], TAktivTyp(Aktiv),
                                   V == 1 ? true : Ganz, V == 3 && Loeschen));
        }
        ASSERT_GT(K.B.size(), 3 * TKalenderDatei::PufferGroesse);
        TDaten D;
        ASSERT_TRUE(D.LoadFromFile(Schreibe(K.B), true, 0)) << "version " << V;
        ASSERT_EQ(D.Count(), 1);
        ASSERT_EQ(D[0]->Count(), N);
        for (int i = 0; i < N; ++i) {
            ASSERT_TRUE(TDatenClass::IdentDatumClassMitDatumClass((*D[0])[i], Erwartet[size_t(i)]))
                << "version " << V << ", record " << i;
        }

        // A bad digit in the 100th record from the end, and a file cut inside the last one.
        const int Satz = 12 + 2 + 5 + V;
        QByteArray Ziffer = K.B;
        Ziffer[Ziffer.size() - 100 * Satz + 19] = '2';
        const QByteArray Kaputt[] = {Ziffer, K.B.left(K.B.size() - 3)};
        for (const QByteArray &Inhalt : Kaputt) {
            FMeldungen.Boxen.clear();
            EXPECT_FALSE(D.LoadFromFile(Schreibe(Inhalt), false, 0)) << "version " << V;
            EXPECT_EQ(FMeldungen.Boxen.size(), 1);
            EXPECT_EQ(D[0]->Count(), N) << "the collection stays as it was";
        }
    }
}

TEST_F(KalenderDatei, EveryFiveCharacterTimeReadsAsTheTimeReaderSays) {
    // A new time in a run of records is read in place when it is "hh:mm" in digits; any
    // other five characters go through the general time reader. Each time stands between
    // two records of another time, so that it is always new to the run.
    const QByteArray Zeiten[] = {"00:00", "23:59", "09:05", "19:45", "24:00", "23:60",
                                 "07:7a", "07-30", " 7:30", "7:30 ", "+7:30", "07:3 ",
                                 "a7:30", "07::0", "0:5:1", "1:2:3", "99:99"};
    for (const QByteArray &Zeit : Zeiten) {
        TDateTime Wert = 0;
        const bool GueltigS = ZeitAusText(QString::fromLatin1(Zeit), Wert);
        TKodierer K;
        K.Magie();
        K.SerieKopf(0, false, 0, 73415, 1, "t", "", "", false, 0, 5);
        const QByteArray Folge[] = {"12:00", Zeit, "12:00", Zeit, Zeit};
        for (int i = 0; i < 5; ++i)
            K.Datensatz(40000 + i, 40000 + i, 40000 + i, Folge[i], 0, false, false);
        FMeldungen.Boxen.clear();
        TDaten D;
        ASSERT_EQ(D.LoadFromFile(Schreibe(K.B), false, 0), GueltigS) << Zeit.constData();
        if (!GueltigS) {
            EXPECT_EQ(FMeldungen.Boxen.size(), 1) << Zeit.constData();
            continue;
        }
        ASSERT_EQ(D.Count(), 1);
        ASSERT_EQ(D[0]->Count(), 5);
        for (int i = 0; i < 5; ++i) {
            const TDateTime Soll = i % 2 == 0 && i < 3 ? KodiereZeit(12, 0) : Wert;
            EXPECT_EQ(MinuteDesTages((*D[0])[i].VonZeit), MinuteDesTages(Soll))
                << Zeit.constData() << ", record " << i;
        }
    }
}

TEST_F(KalenderDatei, EveryByteAtEveryPlaceOfATextReadsAsItsCharacter) {
    // Each byte value at each place of a 17-byte text (every place of the reader's eight-byte
    // steps and its rest), in a short and in a long text: the text reads as the byte's
    // Windows-1252 character made fit for the file, and a series is copied by the next save
    // exactly when all its bytes are the plain ones the writer makes (20 to 7E, A0 to FF, and
    // CR, LF and tab in a long text).
    TKodierer K;
    K.Magie();
    struct TFall {
        QByteArray Bytes;
        bool LangS;
    };
    std::vector<TFall> Faelle;
    int Schlichte = 0;
    for (int LangS = 0; LangS < 2; ++LangS) {
        for (int Stelle = 0; Stelle < 17; ++Stelle) {
            for (int B = 0; B < 256; ++B) {
                QByteArray T(17, 'a');
                T[Stelle] = char(B);
                const bool SchlichtS = (B >= 0x20 && B < 0x7F) || B >= 0xA0 ||
                                       (LangS && (B == '\r' || B == '\n' || B == '\t'));
                Schlichte += SchlichtS;
                K.SerieKopf(0, false, 0, 73415, int(Faelle.size()), LangS ? "K" : T, LangS ? T : "",
                            "", false, 0, 1);
                K.Datensatz(40000, 40000, 40000, "08:00", 0, false, false);
                Faelle.push_back({T, LangS != 0});
            }
        }
    }
    const QString Datei = Schreibe(K.B);
    TDaten D;
    ASSERT_TRUE(D.LoadFromFile(Datei, true, 0));
    ASSERT_EQ(D.Count(), int(Faelle.size()));
    for (size_t i = 0; i < Faelle.size(); ++i) {
        QString Erwartet = Windows1252Dekodieren(Faelle[i].Bytes);
        TextFuerDatei(Erwartet, Faelle[i].LangS);
        ASSERT_EQ(Faelle[i].LangS ? D[int(i)]->Langtext : D[int(i)]->Kurztext, Erwartet) << i;
    }
    ASSERT_TRUE(D.SaveToFile(Datei));
    EXPECT_EQ(TKalenderDatei::ZuletztKopiert(), Schlichte);
}

TEST_F(KalenderDatei, RepeatedTextsReadTheSameAsOthers) {
    // Short texts that repeat share their characters, long ones and those beyond the first
    // few thousand different ones do not; every series reads its own text either way, an
    // empty text stays empty, and changing one series' text leaves the others alone.
    TKodierer K;
    K.Magie();
    const QByteArray Lang(300, 'x');
    const int N = 20000;
    std::vector<QByteArray> Kurz;
    for (int i = 0; i < N; ++i) {
        Kurz.push_back(i % 3 == 0 ? QByteArray("Zahnarzt \xe4")
                                  : "Termin " + QByteArray::number(i % 17000));
        K.SerieKopf(0, false, 0, 73415, i, Kurz.back(), i % 2 ? Lang : QByteArray(),
                    i % 5 == 0 ? "klang.wav" : "", i % 5 == 0, 0, 1);
        K.Datensatz(40000, 40000, 40000, "08:00", 0, false, false);
    }
    TDaten D;
    ASSERT_TRUE(D.LoadFromFile(Schreibe(K.B), true, 0));
    ASSERT_EQ(D.Count(), N);
    for (int i = 0; i < N; ++i) {
        ASSERT_EQ(D[i]->Kurztext, QString::fromLatin1(Kurz[size_t(i)])) << i;
        ASSERT_EQ(D[i]->Langtext, i % 2 ? QString::fromLatin1(Lang) : QString()) << i;
        ASSERT_EQ(D[i]->Sounddatei, i % 5 == 0 ? QStringLiteral("klang.wav") : QString()) << i;
        ASSERT_FALSE(D[i]->Sounddatei.isNull()) << "read texts are empty, not null, as before";
    }
    D[0]->Kurztext[0] = u'W';
    D[0]->Kurztext.append(u'!');
    EXPECT_EQ(D[3]->Kurztext, QString::fromLatin1(Kurz[3]));
    EXPECT_EQ(D[0]->Kurztext, QStringLiteral("Wahnarzt ä!"));
}

TEST_F(KalenderDatei, DamageMessagesKeepFileNamesAndQuoteShortExcerpts) {
    // File names with placeholders of the message and a broken time text of 300 bytes
    // with a NUL byte, quotes and a placeholder in it.
    const QByteArray Zeit = QByteArray("9\x00\"%1\\", 6) + QByteArray(294, 'x');
    TKodierer K;
    K.Magie();
    K.SerieKopf(0, false, 0, 73415, 1, "a", "", "", false, 0, 1);
    K.Datensatz(45292, 45292, 45292, Zeit, 0, false, false);
    for (const QString &Name : {QStringLiteral("%1.kvk"), QStringLiteral("a%2b%3 100%.kvk"),
                                QStringLiteral("%L1%n.kvk")}) {
        FMeldungen.Boxen.clear();
        TDaten D;
        EXPECT_FALSE(D.LoadFromFile(Schreibe(K.B, Name), true, 0));
        ASSERT_EQ(FMeldungen.Boxen.size(), 1);
        const QString Text = FMeldungen.Boxen[0].Text;
        const QString Erwartet =
            QStringLiteral("Die Kalenderdatei \"") + QDir::toNativeSeparators(Pfad(Name)) +
            QStringLiteral("\" ist beschädigt (unlesbare Uhrzeit \"9\\x00\\x22%1\\x5cxxxxxxxxxx\" "
                           "… (300 Bytes), bei Byte ") +
            QString::number(K.B.size() - 3) + QStringLiteral(") und wurde nicht geladen.");
        EXPECT_EQ(Text, Erwartet);
    }
    // A bad digit in a file named with placeholders: the value and field stay in place.
    QByteArray Ziffer = K.B;
    Ziffer.chop(2 + Zeit.size() + 3);
    Ziffer += QByteArray("\x00\x05"
                         "09:00",
                         7) +
              '7';
    FMeldungen.Boxen.clear();
    TDaten D;
    EXPECT_FALSE(D.LoadFromFile(Schreibe(Ziffer, QStringLiteral("%2%1.kvk")), true, 0));
    ASSERT_EQ(FMeldungen.Boxen.size(), 1);
    EXPECT_TRUE(FMeldungen.Boxen[0].Text.startsWith(
        QStringLiteral("Die Kalenderdatei \"") +
        QDir::toNativeSeparators(Pfad(QStringLiteral("%2%1.kvk"))) +
        QStringLiteral("\" ist beschädigt (ungültiger Wert 7 im Feld AktivTyp, bei Byte ")))
        << FMeldungen.Boxen[0].Text.toStdString();
}

int DateiModus(const QString &APfad) {
    struct stat Info {};
    return ::stat(QFile::encodeName(APfad).constData(), &Info) == 0 ? int(Info.st_mode & 0777) : -1;
}

TEST_F(KalenderDatei, NewFilesAreTheOwnersAloneExistingOnesKeepTheirMode) {
    const mode_t AlteMaske = ::umask(022);
    TDaten D;
    D.Add(Serie(QStringLiteral("privat"), {Tag(100)}));
    const QString Neu = Pfad(QStringLiteral("neu.kvk"));
    ASSERT_TRUE(D.SaveToFile(Neu));
    EXPECT_EQ(DateiModus(Neu), 0600);
    const QString Alt = Pfad(QStringLiteral("alt.kvk"));
    ASSERT_TRUE(D.SaveToFile(Alt));
    ASSERT_TRUE(
        QFile::setPermissions(Alt, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(D.SaveToFile(Alt));
    EXPECT_EQ(DateiModus(Alt), 0640);
    ::umask(AlteMaske);
}

TEST_F(KalenderDatei, LeftoversOfKilledSavesGoOnTheNextOpenOrSave) {
    const QString Ziel = Pfad(QStringLiteral("Kalender.kvk"));
    TDaten D;
    D.Add(Serie(QStringLiteral("a"), {Tag(100)}));
    ASSERT_TRUE(D.SaveToFile(Ziel));
    const auto Anlegen = [&](const QString &AName) {
        QFile F(Pfad(AName));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QByteArray(1000, 'x'));
    };
    const QStringList Reste = {QStringLiteral("Kalender.kvk.aB3dE9"),
                               QStringLiteral("Kalender.kvk.ZZZZZZ")};
    const QStringList Fremde = {QStringLiteral("Kalender.kvk.aB3dE"),   // too short
                                QStringLiteral("Kalender.kvk.aB3dE99"), // too long
                                QStringLiteral("Kalender.kvk.aB-dE9"),  // not ours
                                QStringLiteral("Anderer.kvk.aB3dE9"),   // another file's
                                QStringLiteral("Kalender.kvk")};
    for (const QString &N : Reste + Fremde)
        Anlegen(N);
    // One is still being written by a save (which holds its lock).
    Anlegen(QStringLiteral("Kalender.kvk.offen1"));
    const int Offen =
        ::open(QFile::encodeName(Pfad(QStringLiteral("Kalender.kvk.offen1"))), O_RDWR | O_CLOEXEC);
    ASSERT_GE(Offen, 0);
    ASSERT_EQ(::flock(Offen, LOCK_EX), 0);

    TDaten Geladen;
    Geladen.LoadFromFile(Ziel, false, 0);
    QStringList Erwartet = Fremde + QStringList{QStringLiteral("Kalender.kvk.offen1")};
    Erwartet.sort();
    EXPECT_EQ(QDir(FOrdner.path()).entryList(QDir::Files, QDir::Name), Erwartet);

    ::close(Offen);
    Anlegen(Reste[0]);
    ASSERT_TRUE(D.SaveToFile(Ziel));
    Erwartet.removeOne(QStringLiteral("Kalender.kvk.offen1"));
    EXPECT_EQ(QDir(FOrdner.path()).entryList(QDir::Files, QDir::Name), Erwartet);
}

TEST_F(KalenderDatei, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    // Two large calendars saved in turn by a child process that is killed at random
    // moments: the file always loads whole and is one of the two, and the next open leaves
    // no temporary file behind.
    const QString Ziel = Pfad(QStringLiteral("Kalender.kvk"));
    TDaten Kalender[2];
    QByteArray Bytes[2];
    for (int k = 0; k < 2; ++k) {
        TDatenClass S = Serie(QStringLiteral("Serie %1").arg(k), {});
        for (int i = 0; i < 40000; ++i)
            S.Add(Tag(40000 + i * (k + 1)));
        Kalender[k].Add(S);
        ASSERT_TRUE(Kalender[k].SaveToFile(Ziel));
        Bytes[k] = Lies(Ziel);
    }
    ASSERT_NE(Bytes[0], Bytes[1]);
    // How long one save takes here, to spread the kills over whole saves.
    QElapsedTimer Uhr;
    Uhr.start();
    ASSERT_TRUE(Kalender[0].SaveToFile(Ziel));
    const int Dauer = int(std::max<qint64>(2, Uhr.elapsed()));

    // 25 kills, or as many as fit into about 10 s (slow machines, sanitizer builds).
    int MitRest = 0;
    int Versuche = 0;
    QElapsedTimer Gesamt;
    Gesamt.start();
    for (int v = 0; v < 25 && (v < 5 || Gesamt.elapsed() < 10000); ++v, ++Versuche) {
        const pid_t Kind = ::fork();
        ASSERT_GE(Kind, 0);
        if (Kind == 0) {
            for (int i = 0;; ++i)
                Kalender[i % 2].SaveToFile(Ziel);
        }
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(3 * Dauer * 1000)));
        ::kill(Kind, SIGKILL);
        int Status = 0;
        ASSERT_EQ(::waitpid(Kind, &Status, 0), Kind);
        if (QDir(FOrdner.path()).entryList(QDir::Files).size() > 1)
            ++MitRest;
        TDaten D;
        FMeldungen.Boxen.clear();
        ASSERT_TRUE(D.LoadFromFile(Ziel, true, 0)) << "attempt " << v;
        EXPECT_TRUE(FMeldungen.Boxen.isEmpty());
        const QByteArray Jetzt = Lies(Ziel);
        EXPECT_TRUE(Jetzt == Bytes[0] || Jetzt == Bytes[1]) << "attempt " << v;
        EXPECT_TRUE(D.Ident(&Kalender[Jetzt == Bytes[0] ? 0 : 1], false));
        EXPECT_EQ(QDir(FOrdner.path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("Kalender.kvk")})
            << "attempt " << v;
    }
    std::printf("%d of %d kills left a temporary file (one save takes %d ms)\n", MitRest, Versuche,
                Dauer);
}

} // namespace

TEST_F(KalenderDatei, TheReaderKnowsTheOrderOfTheListsItReads) {
    // The reader tells each series whether its records came in date order; a copy of the
    // series (which starts without that knowledge) must find the same order and the same last
    // shown day. Lists longer than a block of 256 records are broken at and around the block
    // boundary, and day numbers of every size and sign go through the reader's byte order.
    struct TFall {
        const char *Name;
        std::vector<qint32> Tage;
    };
    std::vector<TFall> Faelle;
    const auto Folge = [](int N, qint32 Start) {
        std::vector<qint32> T;
        for (int i = 0; i < N; ++i)
            T.push_back(Start + i / 2);
        return T;
    };
    Faelle.push_back({"ascending with equal days", Folge(600, 40000)});
    Faelle.push_back({"one step back at the end", Folge(600, 40000)});
    Faelle.back().Tage.back() = 39000;
    Faelle.push_back({"one step back across the block boundary", Folge(600, 40000)});
    Faelle.back().Tage[256] = 39999;
    Faelle.push_back({"one step back inside the second block", Folge(600, 40000)});
    Faelle.back().Tage[300] = Faelle.back().Tage[299] - 1;
    Faelle.push_back({"short and out of order", {40005, 40001, 40002}});
    Faelle.push_back({"long, from far below zero to the largest day",
                      {-2147483647 - 1, -16777217, -65536, -256, -1, 0, 1, 255, 256, 65535, 65536,
                       16777216, 16777217, 40000, 40001, 40002, 73415, 2147483647}});
    Faelle.push_back({"long and falling",
                      {73415, 73414, 50000, 40000, 256, 255, 1, 0, -1, -256, -65536, -16777217,
                       -2147483647 - 1, 5, 4, 3, 2}});
    for (const TFall &F : Faelle) {
        TKodierer K;
        K.Magie();
        K.SerieKopf(0, false, 0, 2147483647, 1, "t", "", "", false, 0, int(F.Tage.size()));
        for (qint32 Tag : F.Tage)
            K.Datensatz(Tag, qint32(quint32(Tag) - 1u), Tag, "10:15", 0, false, false);
        TDaten D;
        ASSERT_TRUE(D.LoadFromFile(Schreibe(K.B), false, 0)) << F.Name;
        ASSERT_EQ(D.Count(), 1) << F.Name;
        const TDatenClass &S = *D[0];
        ASSERT_EQ(S.Count(), int(F.Tage.size())) << F.Name;
        for (int i = 0; i < S.Count(); ++i) {
            ASSERT_EQ(S[i].Datum.Tag(), F.Tage[size_t(i)]) << F.Name << ", record " << i;
            ASSERT_EQ(S[i].VonDatum.Tag(), qint32(quint32(F.Tage[size_t(i)]) - 1u)) << F.Name;
        }
        const bool Soll = std::is_sorted(F.Tage.begin(), F.Tage.end());
        EXPECT_EQ(S.Sortiert(), Soll) << F.Name;
        const TDatenClass Kopie(S);
        EXPECT_EQ(Kopie.Sortiert(), Soll) << F.Name;
        EXPECT_EQ(S.MaxDatum(), Kopie.MaxDatum()) << F.Name;
        EXPECT_EQ(S.MinDatum(), Kopie.MinDatum()) << F.Name;
        // A change of the loaded list is seen by the series' facts.
        TDatenClass Geaendert(S);
        TDatenClass &Original = *D[0];
        const TDatumClass Erster = Original[0];
        Original.DatumListe[0].Datum = TDateTime(F.Tage.back()) + 1;
        Geaendert.DatumListe[0].Datum = TDateTime(F.Tage.back()) + 1;
        EXPECT_EQ(Original.Sortiert(), Geaendert.Sortiert()) << F.Name;
        EXPECT_EQ(Original.MaxDatum(), Geaendert.MaxDatum()) << F.Name;
        Original.DatumListe[0] = Erster;
    }
}

// A period read alone takes of a file what the whole reader takes, with the same result and
// the same message: sound files, damaged ones (every cut, values out of range in a series not
// in the period), older versions and texts the reader changes.
TEST_F(KalenderDatei, APeriodReadAloneTakesAFileAsTheWholeReaderDoes) {
    const auto Datei = [](int AVersion, const QByteArray &AZeit, int AAktiv, int ATyp,
                          const QByteArray &AKurz) {
        TKodierer K;
        K.Version = AVersion;
        K.Magie();
        K.SerieKopf(6, true, 1, 73415, 1, "Miete", "Konto\r\n", "", false, 0, 2);
        K.Datensatz(45292, 45292, 45292, "09:00", 0, false, false);
        K.Datensatz(45323, 45323, 45323, "09:00", 0, false, false);
        K.SerieKopf(0, false, 0, 73415, 2, AKurz, "", "", false, ATyp, 1);
        K.Datensatz(45300, 45300, 45300, AZeit, AAktiv, true, false);
        K.SerieKopf(0, false, 0, 73415, 3, "Zahnarzt", "", "a.wav", true, 0, 1);
        K.Datensatz(45292, 45292, 45292, "10:30", 1, false, true);
        return K.B;
    };
    const QByteArray Gut = Datei(3, "00:00", 1, 1, "Kur");
    std::vector<std::pair<std::string, QByteArray>> Faelle = {
        {"sound", Gut},
        {"version 2", Datei(2, "00:00", 1, 1, "Kur")},
        {"version 1", Datei(1, "00:00", 1, 1, "Kur")},
        {"a time of four characters", Datei(3, "9:00", 1, 1, "Kur")},
        {"hour 25", Datei(3, "25:00", 1, 1, "Kur")},
        {"active flag 7", Datei(3, "00:00", 7, 1, "Kur")},
        {"day kind 3", Datei(3, "00:00", 1, 3, "Kur")},
        {"a Windows-1252 character", Datei(3, "00:00", 1, 1, "\x80 Kur")},
        {"a control character", Datei(3, "00:00", 1, 1, "K\x01ur")},
        {"a byte after the last series", Gut + 'x'},
        {"no series", Gut.left(6)},
    };
    for (int Laenge = 0; Laenge < Gut.size(); ++Laenge)
        Faelle.emplace_back("cut at " + std::to_string(Laenge), Gut.left(Laenge));
    TDaten Vorher;
    Vorher.Add(Serie(QStringLiteral("bleibt"), {Tag(45292), Tag(2)}, 4));
    const auto Zeilen = [](const TDaten &D, int ATag) {
        QStringList L;
        for (const TTagesZeile &Z :
             D.Items(TVonBisClass(ATag, ATag), true, true, true, true, true, false))
            L.append(Z.Text);
        return L;
    };
    const auto Boxen = [this] {
        QStringList L;
        for (const auto &B : FMeldungen.Boxen)
            L.append(B.Art + QLatin1Char(' ') + B.Text);
        FMeldungen.Boxen.clear();
        return L;
    };
    int Geladen = 0;
    for (const auto &[Name, Inhalt] : Faelle) {
        SCOPED_TRACE(Name);
        const QString Pfad = Schreibe(Inhalt);
        for (const int Tag : {45292, 45300}) {
            TDaten Ganz(Vorher);
            const bool GanzS = Ganz.LoadFromFile(Pfad, true, 0);
            const QStringList GanzBoxen = Boxen();
            TDaten Teil(Vorher);
            EXPECT_EQ(TKalenderDatei::LadenZeitraum(Teil, Pfad, Tag, Tag), GanzS);
            EXPECT_EQ(Boxen(), GanzBoxen);
            EXPECT_EQ(Teil.FehlerText(), Ganz.FehlerText());
            EXPECT_EQ(Zeilen(Teil, Tag), Zeilen(Ganz, Tag));
            if (!GanzS) {
                EXPECT_TRUE(Teil.Ident(&Vorher, false));
            }
            Geladen += GanzS;
        }
    }
    // The sound ones: the four without a change, the two changed texts, every cut between
    // series, in both periods.
    EXPECT_GE(Geladen, 2 * 8);
    // Only what lies in the period.
    TDaten Teil;
    ASSERT_TRUE(TKalenderDatei::LadenZeitraum(Teil, Schreibe(Gut), 45300, 45300));
    ASSERT_EQ(Teil.Count(), 1);
    EXPECT_EQ(Teil[0]->Kurztext, QStringLiteral("Kur"));
}
