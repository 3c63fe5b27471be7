// The directly written iCalendar text against the libical components it replaces: read by
// libical it must give the very same components, and be folded as RFC 5545 asks.
#include "ICalUhr.h"
#include "common/Bausteine.h"
#include "data/DateiText.h"
#include "data/Uhr.h"
#include "data/Wiederholung.h"
#include "ical/ICalText.h"
#include "ical/ICalendar.h"

#include <QStringDecoder>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <random>

extern "C" {
#include <libical/ical.h>
}

namespace {

using ICalTextTest = ICalUhr;

// libical's serialisation of a text as libical reads it.
QByteArray UeberLibical(const QByteArray &AText) {
    icalcomponent *K = icalparser_parse_string(AText.constData());
    if (!K)
        return QByteArray("(not read)");
    char *S = icalcomponent_as_ical_string_r(K);
    QByteArray Ergebnis(S);
    icalmemory_free_buffer(S);
    icalcomponent_free(K);
    return Ergebnis;
}

// Where two texts part: empty when they are the same, else the first line that differs in
// each (a whole-text comparison would print megabytes).
std::string Abweichung(const QByteArray &A, const QByteArray &B) {
    if (A == B)
        return std::string();
    const QList<QByteArray> ZA = A.split('\n'), ZB = B.split('\n');
    qsizetype i = 0;
    while (i < ZA.size() && i < ZB.size() && ZA[i] == ZB[i])
        ++i;
    return QStringLiteral("line %1: \"%2\" against \"%3\"")
        .arg(i + 1)
        .arg(QString::fromUtf8(ZA.value(i)), QString::fromUtf8(ZB.value(i)))
        .toStdString();
}

// The form of the text: CR LF after every line and nowhere else, at most 75 octets a line,
// a folded line never starting inside a UTF-8 sequence, valid UTF-8 throughout.
void FormPruefen(const QByteArray &AText) {
    ASSERT_TRUE(AText.endsWith("\r\n"));
    QStringDecoder Utf8(QStringDecoder::Utf8);
    (void)QString(Utf8.decode(AText));
    EXPECT_FALSE(Utf8.hasError());
    const QList<QByteArray> Zeilen = AText.chopped(1).split('\n');
    for (const QByteArray &Z : Zeilen) {
        ASSERT_TRUE(Z.endsWith('\r')) << Z.toStdString();
        const QByteArray Inhalt = Z.chopped(1);
        EXPECT_FALSE(Inhalt.contains('\r')) << Z.toStdString();
        EXPECT_LE(Inhalt.size(), 75) << Inhalt.toStdString();
        if (Inhalt.startsWith(' ')) {
            ASSERT_GT(Inhalt.size(), 1);
            EXPECT_NE(uchar(Inhalt[1]) & 0xC0, 0x80) << Inhalt.toStdString();
        }
    }
}

// The content lines of a text: folded lines joined again.
QByteArray Entfaltet(QByteArray AText) {
    return AText.replace("\r\n ", "");
}

// The same calendar written both ways: the same content lines, byte for byte (only the
// folds differ: libical prefers to fold after a blank, a colon or a semicolon), and the
// same calendar when read back; the text reads without an error whenever it holds an event.
void Vergleichen(const TDaten &D) {
    const QByteArray Direkt = ICalTextDirekt(D);
    const QByteArray Alt = ICalTextUeberLibical(D);
    EXPECT_EQ(Abweichung(ICalText(D), Direkt), "");
    FormPruefen(Direkt);
    EXPECT_FALSE(UeberLibical(Direkt).contains("X-LIC-ERROR"));
    EXPECT_EQ(Abweichung(Entfaltet(Direkt), Entfaltet(Alt)), "");

    const TICalLesen N = ICalAusText(Direkt, QStringLiteral("k.ics"));
    const TICalLesen A = ICalAusText(Alt, QStringLiteral("k.ics"));
    if (Direkt.contains("BEGIN:VEVENT")) {
        EXPECT_TRUE(N.Fehler.isEmpty()) << N.Fehler.toStdString();
    }
    EXPECT_EQ(N.Fehler, A.Fehler);
    TDaten DA, DN;
    ICalUebernehmen(DA, A.Serien);
    ICalUebernehmen(DN, N.Serien);
    EXPECT_EQ(DN.Count(), DA.Count());
    EXPECT_TRUE(DA.Ident(&DN, true));
}

TDatenClass Erweitert(const QString &AKurz, TAnzeigenTyp A, TDatumClass AVorlage, int AId) {
    TDatenClass S = Serie(AKurz, {AVorlage}, AId);
    S.AnzeigenTyp = A;
    SerieErzeugen(S);
    return S;
}

TDatumClass Zeit(TDateTime ATag, int AStunde, int AMinute, int ATage = 1) {
    return Rec(ATag, ATag, ATag + ATage - 1, KodiereZeit(AStunde, AMinute));
}
TDatumClass Ganz(TDateTime ATag, int ATage = 1) {
    return Rec(ATag, ATag, ATag + ATage - 1, 0, avAktiv, true);
}

struct TFall {
    const char *Name;
    std::function<void(TDaten &)> Fuellen;
};

TEST_F(ICalTextTest, SameComponentsAsTheLibicalWriter) {
    const TAnzeigenTyp Intervalle[] = {at1Tag,   at1Woche, at2Woche, at3Woche, at4Woche, at1Monat,
                                       at2Monat, at3Monat, at4Monat, at6Monat, at1Jahr};
    const TFall Faelle[] = {
        {"empty", [](TDaten &) {}},
        {"every interval, timed and whole-day, endless and with a limit",
         [&](TDaten &D) {
             int Id = 0;
             for (TAnzeigenTyp A : Intervalle) {
                 D.Add(Erweitert(QStringLiteral("Zeit %1").arg(int(A)), A,
                                 Zeit(T(2025, 1, 6), 19, 30), Id++));
                 TDatenClass G = Erweitert(QStringLiteral("Ganz %1").arg(int(A)), A,
                                           Ganz(T(2025, 2, 10), 3), Id++);
                 G.EndeDatum = T(2027, 6, 30);
                 D.Add(G);
             }
         }},
        {"deleted and deactivated occurrences",
         [](TDaten &D) {
             TDatenClass W =
                 Erweitert(QStringLiteral("Chor"), at1Woche, Zeit(T(2025, 1, 6), 19, 30), 0);
             W.Delete(2);
             W.Delete(5);
             W.DatumListe[7].AktivTyp = avDeaktiv;
             W.DatumListe[9].AktivTyp = avDeaktiv;
             D.Add(W);
             TDatenClass M =
                 Erweitert(QStringLiteral("Messe"), at3Monat, Ganz(T(2025, 2, 10), 3), 1);
             for (int i = 3; i < 6; ++i)
                 M.DatumListe[i].AktivTyp = avDeaktiv; // the whole second span
             M.EndeDatum = T(2026, 12, 31);
             D.Add(M);
         }},
        {"one-time spans: whole-day, over days, deactivated, the same day twice",
         [](TDaten &D) {
             TDatenClass U = Serie(QStringLiteral("Urlaub Kärnten"), {}, 3);
             for (int d = 0; d < 5; ++d)
                 U.Add(Rec(T(2025, 7, 14) + d, T(2025, 7, 14), T(2025, 7, 18), 0, avAktiv, true));
             U.TagTyp = ttUrlaub;
             D.Add(U);
             TDatenClass F = Serie(QStringLiteral("Staatsfeiertag"), {Ganz(T(2025, 5, 1))}, 4);
             F.TagTyp = ttFeiertag;
             D.Add(F);
             TDatenClass R = Serie(QStringLiteral("Reise"), {}, 5);
             R.Add(Rec(T(2025, 4, 1), T(2025, 4, 1), T(2025, 4, 2), KodiereZeit(6, 15)));
             R.Add(Rec(T(2025, 4, 2), T(2025, 4, 1), T(2025, 4, 2), KodiereZeit(6, 15)));
             R.Add(Rec(T(2025, 9, 3), T(2025, 9, 3), T(2025, 9, 3), KodiereZeit(12, 0), avDeaktiv));
             R.Add(Zeit(T(2025, 9, 4), 8, 0));
             R.Add(Zeit(T(2025, 9, 4), 8, 0));
             R.Add(Zeit(T(2025, 9, 4), 9, 0));
             R.Add(Ganz(T(2025, 9, 4)));
             D.Add(R);
             // Monthly from the 31st: written span by span.
             D.Add(Erweitert(QStringLiteral("Miete"), at1Monat, Ganz(T(2025, 1, 31)), 6));
             // A limit before every span: nothing; a series of a loaded file: nothing.
             TDatenClass Vorbei = Serie(QStringLiteral("vorbei"), {Ganz(T(2030, 1, 1))}, 7);
             Vorbei.EndeDatum = T(2029, 1, 1);
             D.Add(Vorbei);
             D.Add(Serie(QStringLiteral("fremd"), {Ganz(T(2025, 1, 1))}, 8, 1));
         }},
        {"texts: umlauts, long lines, escapes, line breaks, control characters",
         [](TDaten &D) {
             const QString Texte[] = {
                 QStringLiteral("Geburtstag Oma Müller"),
                 QString(200, QChar(0x00FC)),
                 QStringLiteral("a;b,c\\d\\;e,,;;\\\\"),
                 QStringLiteral("Zeile 1\r\nZeile 2\r\n\r\nZeile 4\nohne CR\rnur CR"),
                 QStringLiteral("Tab\tBackspace\bFormfeed\fEnde\x01"),
                 QStringLiteral("€ und 𝄞 ") + QString(30, QChar(0x20AC)) +
                     QString::fromUtf8("\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E"),
                 QStringLiteral("Erste Zeile mit vielen Wörtern, die länger ist als eine "
                                "gefaltete Zeile; und noch ein Satz\\ danach, damit es drei "
                                "Zeilen werden: Ärger, Öl, Übermut, Straße."),
                 QString(),
                 QStringLiteral(" \t\r\b "), // blanks only: no SUMMARY or DESCRIPTION
             };
             int Id = 0;
             for (const QString &K : Texte)
                 for (const QString &L : Texte) {
                     TDatenClass S = Serie(K.left(60), {Zeit(T(2025, 3, 1) + Id, 10, 0)}, Id);
                     S.Langtext = L;
                     D.Add(S);
                     ++Id;
                 }
         }},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        TDaten D;
        F.Fuellen(D);
        Vergleichen(D);
    }
}

// Many random calendars: intervals, deleted and deactivated occurrences, limits, spans,
// short texts told apart by their number (so that no series merge on reading),
// and texts of random characters.
TEST_F(ICalTextTest, RandomCalendarsGiveTheSameComponents) {
    std::mt19937 Z(20261215);
    const auto Zahl = [&Z](int AVon, int ABis) {
        return std::uniform_int_distribution<int>(AVon, ABis)(Z);
    };
    const QString Zeichen[] = {
        QStringLiteral("a"), QStringLiteral("Z"),  QStringLiteral(" "),  QStringLiteral(";"),
        QStringLiteral(","), QStringLiteral("\\"), QStringLiteral("\n"), QStringLiteral("\r\n"),
        QStringLiteral(":"), QStringLiteral("\""), QStringLiteral("ä"),  QStringLiteral("ß"),
        QStringLiteral("€"), QStringLiteral("𝄞"),  QStringLiteral("\t"),
    };
    const auto Text = [&](int AMax) {
        QString S;
        const int N = Zahl(0, AMax);
        for (int i = 0; i < N; ++i)
            S += Zeichen[Zahl(0, int(std::size(Zeichen)) - 1)];
        return S;
    };
    for (int Runde = 0; Runde < 30; ++Runde) {
        SCOPED_TRACE(Runde);
        TDaten D;
        for (int Id = 0; Id < 15; ++Id) {
            const TDateTime Tag = T(2024, 1, 1) + Zahl(0, 800);
            const bool GanzS = Zahl(0, 1) == 1;
            const TDatumClass Vorlage =
                GanzS ? Ganz(Tag, Zahl(1, 4)) : Zeit(Tag, Zahl(0, 23), Zahl(0, 59), Zahl(1, 2));
            TDatenClass S;
            if (Zahl(0, 3) == 0) {
                S = Serie(QString::number(Id) + Text(8), {}, Id);
                for (int n = Zahl(1, 4); n > 0; --n) {
                    const TDateTime V = Tag + Zahl(0, 30);
                    const int Tage = Zahl(1, 3);
                    for (int d = 0; d < Tage; ++d)
                        S.Add(Rec(V + d, V, V + Tage - 1,
                                  GanzS ? 0 : KodiereZeit(Zahl(0, 23), Zahl(0, 59)),
                                  Zahl(0, 4) == 0 ? avDeaktiv : avAktiv, GanzS));
                }
            } else {
                S = Erweitert(QString::number(Id) + Text(8),
                              TAnzeigenTyp(Zahl(int(at1Tag), int(at1Jahr))), Vorlage, Id);
                for (int n = Zahl(0, 3); n > 0 && S.Count() > 1; --n)
                    S.Delete(Zahl(0, std::min(S.Count() - 1, 60)));
                for (int n = Zahl(0, 3); n > 0; --n)
                    S.DatumListe[Zahl(0, std::min(S.Count() - 1, 60))].AktivTyp = avDeaktiv;
                // Every series ends within two years: a series whose spans no longer follow
                // its interval is written span by span, and each of those VEVENTs is merged
                // on reading (endless rules are in the table above).
                S.EndeDatum = Tag + Zahl(0, 700);
            }
            S.Langtext = Text(150);
            S.TagTyp = TTagTyp(Zahl(0, 2));
            D.Add(S);
        }
        Vergleichen(D);
    }
}

// Folding around multi-byte characters: for every position of a 2-, 3- and 4-byte
// character at the 75th octet, the lines stay within 75 octets, no sequence is split and
// the text reads back whole.
TEST_F(ICalTextTest, FoldingNeverSplitsAUtf8Sequence) {
    const QString Zeichen[] = {QStringLiteral("ü"), QStringLiteral("€"), QStringLiteral("𝄞")};
    for (const QString &C : Zeichen)
        for (int Vorne = 0; Vorne < 8; ++Vorne) {
            SCOPED_TRACE(Vorne);
            TDaten D;
            TDatenClass S = Serie(QStringLiteral("Falten"), {Ganz(T(2025, 1, 1))}, 1);
            S.Langtext = QString(Vorne, QLatin1Char('x'));
            for (int i = 0; i < 60; ++i)
                S.Langtext += C;
            D.Add(S);
            const QByteArray Text = ICalTextDirekt(D);
            FormPruefen(Text);
            // Every line but the last of the description is filled to the last whole
            // character that fits.
            const qsizetype Beginn = Text.indexOf("DESCRIPTION:");
            const qsizetype Ende = Text.indexOf("\r\nEND:VEVENT");
            const QList<QByteArray> Zeilen = Text.mid(Beginn, Ende - Beginn).split('\n');
            ASSERT_GE(Zeilen.size(), 2);
            for (qsizetype i = 0; i + 1 < Zeilen.size(); ++i)
                EXPECT_GT(Zeilen[i].size() - 1 + C.toUtf8().size(), 75) << i;
            const std::vector<TDatenClass> L = ICalAusText(Text, QStringLiteral("f.ics")).Serien;
            ASSERT_EQ(L.size(), 1u);
            // A character beyond what the calendar file carries reads back as its stand-in.
            QString Erwartet = S.Langtext;
            TextFuerDatei(Erwartet, true);
            EXPECT_EQ(L[0].Langtext, Erwartet);
        }
}

} // namespace
