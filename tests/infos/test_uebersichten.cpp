// The overview texts: moon phases of a year, holidays of a year, the shown days.

#include "common/Bausteine.h"
#include "data/TTagClass.h"
#include "infos/InfosText.h"
#include "infos/Uebersichten.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <array>
#include <gtest/gtest.h>

namespace {

// Compares generated texts with expected lines. Zeilen cuts a text back into its lines, and
// UsnoPhasen turns the fixture file into lists by year that the calculated moon phases are
// measured against. The time zone is shared state: the moon-phase tests set it before asking for a
// text, and the fixture class clears it afterwards. The holiday and calendar tests build small
// collections by hand and compare whole results, order and line ends included.
QStringList Zeilen(const QString &AText) {
    EXPECT_TRUE(AText.isEmpty() || AText.endsWith(QStringLiteral("\r\n")));
    QStringList L = AText.split(QStringLiteral("\r\n"));
    // The closing line end leaves an empty last piece to drop. An empty text splits into one empty
    // piece and so becomes an empty list.
    L.removeLast();
    return L;
}

// The published instants of the fixture, "dd.mm.yyyy hh:mm" by year: [0] new, [1] full moons.
QMap<int, std::array<QStringList, 2>> UsnoPhasen() {
    QMap<int, std::array<QStringList, 2>> Jahre;
    QFile F(QStringLiteral(KALVORA_FIXTURES "/mondphasen_usno.txt"));
    // ASSERT cannot be used in a function that returns a value. A file that does not open leaves
    // the map empty, and the size check in the calling test stops there.
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    while (!F.atEnd()) {
        const QString Z = QString::fromLatin1(F.readLine()).trimmed();
        if (Z.isEmpty() || Z.startsWith(u'#'))
            continue;
        const QStringList T = Z.split(u' ');
        const QDate D = QDate::fromString(T[1], QStringLiteral("yyyy-MM-dd"));
        // The subscript creates the year on first use. F goes to index 1, anything else to index
        // 0, and the phases keep the file's order, because the test pairs them by position.
        Jahre[D.year()][T[0] == QStringLiteral("F") ? 1 : 0]
            << D.toString(QStringLiteral("dd.MM.yyyy")) + u' ' + T[2];
    }
    return Jahre;
}

class Uebersichten : public ::testing::Test {
protected:
    void TearDown() override { SetzeZeitzone(std::nullopt); }
};

TEST_F(Uebersichten, MondphasenInWeltzeitSindDieVeroeffentlichten) {
    SetzeZeitzone(TZeitzone{0, 0});
    const auto Jahre = UsnoPhasen();
    ASSERT_GE(Jahre.size(), 10);
    for (auto Es = Jahre.cbegin(); Es != Jahre.cend(); ++Es) {
        SCOPED_TRACE(Es.key());
        const QStringList &Neu = Es.value()[0];
        const QStringList &Voll = Es.value()[1];
        const QStringList L = Zeilen(MondphasenInText(Es.key()));
        // value() gives an empty string for a missing line, so an empty result fails here before
        // L[0] is used. The heading's hyphen is at index 18, since a phase such as "24.01.2020
        // 22:42h" takes 17 characters and a space follows it.
        ASSERT_EQ(L.value(0), QStringLiteral("Neumond:          - Vollmond:"));
        // The hyphen of the heading stands above the hyphens of the lines.
        ASSERT_EQ(L[0].indexOf(u'-'), L.value(1).indexOf(QStringLiteral(" - ")) + 1);
        // A lunation lasts about 29.5 days, so twelve take some 354 days and a year holds 12 or 13
        // phases of a kind. The longer list sets the number of lines.
        const qsizetype N = std::max(Neu.size(), Voll.size());
        ASSERT_TRUE(N == 12 || N == 13);
        ASSERT_EQ(L.size(), N + 1);
        // Up to 2060 the published minute; later the prediction of Delta T differs from the
        // observatory's by up to two minutes (see the moon-phase tests).
        const qint64 Grenze = Es.key() <= 2060 ? 60 : 120;
        const auto Gleich = [Grenze](const QString &AIst, const QString &ASoll) {
            if (ASoll.isEmpty())
                return AIst == QStringLiteral("xx.xx.xxxx xx:xxh");
            const QString Format = QStringLiteral("dd.MM.yyyy HH:mm");
            const QDateTime Ist = QDateTime::fromString(AIst.chopped(1), Format);
            const QDateTime Soll = QDateTime::fromString(ASoll, Format);
            // secsTo returns 0 for an invalid time, which would pass as a perfect match without
            // the isValid test.
            return AIst.endsWith(u'h') && Ist.isValid() && std::abs(Ist.secsTo(Soll)) <= Grenze;
        };
        for (qsizetype K = 0; K < N; ++K) {
            const QStringList Haelften = L[K + 1].split(QStringLiteral(" - "));
            ASSERT_EQ(Haelften.size(), 2) << L[K + 1].toStdString();
            // Past the end of the shorter list value(K) is empty, and Gleich then demands the
            // placeholder: with 12 new and 13 full moons this happens at K = 12.
            EXPECT_TRUE(Gleich(Haelften[0], Neu.value(K))) << L[K + 1].toStdString();
            EXPECT_TRUE(Gleich(Haelften[1], Voll.value(K))) << L[K + 1].toStdString();
        }
    }
}

TEST_F(Uebersichten, DreizehnPhasenEinerArtGebenDenPlatzhalterAufDerSeiteDerZwoelf) {
    // Offsets in minutes, the second added in summer time: local time is 60 minutes ahead of
    // universal time in winter and 120 in summer.
    SetzeZeitzone(TZeitzone{-60, -60});
    struct TFall {
        int Jahr;
        const char *Letzte;
    };
    // 2024: 13 new moons (the last on 30 December); 2020: 13 full moons (a second one in
    // October).
    const TFall Faelle[] = {
        {2024, "30.12.2024 23:27h - xx.xx.xxxx xx:xxh"},
        {2020, "xx.xx.xxxx xx:xxh - 30.12.2020 04:28h"},
    };
    for (const TFall &F : Faelle) {
        const QStringList L = Zeilen(MondphasenInText(F.Jahr));
        ASSERT_EQ(L.size(), 14) << F.Jahr;
        EXPECT_EQ(L.last(), QString::fromLatin1(F.Letzte)) << F.Jahr;
        EXPECT_EQ(QStringList(L.mid(1)).join(u'\n').count(QStringLiteral("xx.xx.xxxx xx:xxh")), 1)
            << F.Jahr;
    }
    // Local time: one hour added in winter, two in summer time.
    const QStringList L = Zeilen(MondphasenInText(2020));
    // Lines pair the phases by their number in the year, not by date: the first full moon, on the
    // 10th, stands beside the first new moon, on the 24th.
    EXPECT_TRUE(L[1].startsWith(QStringLiteral("24.01.2020 22:42h - 10.01.2020 20:21h")))
        << L[1].toStdString();
    EXPECT_TRUE(L[7].endsWith(QStringLiteral(" - 05.07.2020 06:44h"))) << L[7].toStdString();
}

TEST_F(Uebersichten, FeiertageSortiertMitWochentagUndLangtext) {
    TDaten D;
    TDatenClass Neujahr =
        Serie(QStringLiteral("Neujahr"), {Tag(T(2025, 1, 1)), Tag(T(2026, 1, 1))}, 1);
    Neujahr.TagTyp = ttFeiertag;
    D.Add(Neujahr);
    // Two holidays on one day follow their short texts, case ignored; a deactivated
    // occurrence and one after the series' end still count.
    TDatenClass B = Serie(QStringLiteral("bauerntag"),
                          {Rec(T(2025, 11, 1), T(2025, 11, 1), T(2025, 11, 1), 0, avDeaktiv)}, 2);
    B.TagTyp = ttFeiertag;
    B.EndeDatum = T(2025, 6, 1);
    // A bare line feed goes in, yet Zeilen splits at CRLF and must find two lines, so the line
    // break has to come out converted.
    B.Langtext = QStringLiteral("nur hier\nund dort");
    D.Add(B);
    TDatenClass A = Serie(QStringLiteral("Allerheiligen"), {Tag(T(2025, 11, 1))}, 3);
    A.TagTyp = ttFeiertag;
    D.Add(A);
    // A holiday of a file loaded for display counts; an appointment and a vacation do not.
    TDatenClass Geladen = Serie(QStringLiteral("Staatsfeiertag"), {Tag(T(2025, 5, 1))}, 1, 7);
    Geladen.TagTyp = ttFeiertag;
    D.Add(Geladen);
    D.Add(Serie(QStringLiteral("Termin"), {Tag(T(2025, 3, 3))}, 4));
    TDatenClass U = Serie(QStringLiteral("Urlaub"), {Tag(T(2025, 3, 4))}, 5);
    U.TagTyp = ttUrlaub;
    D.Add(U);

    EXPECT_EQ(Zeilen(FeiertageInText(D, 2025)),
              (QStringList{QStringLiteral("Mi., 01.01.2025: Neujahr []"),
                           QStringLiteral("Do., 01.05.2025: Staatsfeiertag []"),
                           QStringLiteral("Sa., 01.11.2025: Allerheiligen []"),
                           QStringLiteral("Sa., 01.11.2025: bauerntag [nur hier"),
                           QStringLiteral("und dort]")}));
    // Neujahr's second occurrence alone makes up 2026. A year or collection without holidays gives
    // an empty text, with no heading.
    EXPECT_EQ(FeiertageInText(D, 2026), QStringLiteral("Do., 01.01.2026: Neujahr []\r\n"));
    EXPECT_EQ(FeiertageInText(D, 2024), QString());
    EXPECT_EQ(FeiertageInText(TDaten(), 2025), QString());
}

TEST_F(Uebersichten, KalendertageMitLangtextNurAufDenEintragszeilen) {
    TDatenClass Mit = Serie(QStringLiteral("Kurs"), {Tag(T(2025, 3, 3))}, 1);
    Mit.Langtext = QStringLiteral("Raum 3\r\nMatten");
    TDatenClass Ohne = Serie(QStringLiteral("Zahnarzt"), {Tag(T(2025, 3, 3))}, 2);
    const TTagesListe Lb = {
        {QStringLiteral("Mo 03.03.2025"), std::nullopt, T(2025, 3, 3)},
        {QStringLiteral("Mo 03.03.2025 Kurs"), TTagClass(0, &Mit), T(2025, 3, 3)},
        {QStringLiteral("Mo 03.03.2025 Zahnarzt"), TTagClass(0, &Ohne), T(2025, 3, 3)},
        {QStringLiteral("Di 04.03.2025"), std::nullopt, T(2025, 3, 4)},
    };
    // Rows without a tag pass through unchanged. A long text follows in brackets and keeps its own
    // line break, so four rows give five lines; an empty one adds no brackets, unlike in the
    // holiday text.
    EXPECT_EQ(KalenderInText(Lb), QStringLiteral("Mo 03.03.2025\r\n"
                                                 "Mo 03.03.2025 Kurs | [Raum 3\r\nMatten]\r\n"
                                                 "Mo 03.03.2025 Zahnarzt\r\n"
                                                 "Di 04.03.2025\r\n"));
    EXPECT_EQ(KalenderInText({}), QString());
}

} // namespace
