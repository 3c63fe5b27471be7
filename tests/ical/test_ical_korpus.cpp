// The iCalendar files of other calendar libraries' test suites (tests/fixtures/ics-korpus):
// every file either imports with exactly the occurrences an independent library computes
// (tests/ical/korpus_referenz.py; 1970 to 2030 in Europe/Vienna), and reads back the same
// from its own export, or is refused with a German message that names the line and the
// reason.
#include "ICalUhr.h"
#include "data/DatumZeit.h"
#include "data/TDaten.h"
#include "ical/ICalendar.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Korpus = ICalUhr;

// One occurrence as the reference writes it: first day, last day, start minute (-1 for the
// whole day), active.
using TVorkommen = std::tuple<QString, QString, int, bool>;

// The years compared: 2020 to 2030, and the years before back to 1970, where the examples of
// RFC 5545 and many of these test files lie.
constexpr int VonJahr = 1970, BisJahr = 2030;

// What the calendar shows of an import in those years: one entry per span.
std::vector<TVorkommen> Gezeigt(const TDaten &ADaten) {
    std::vector<TVorkommen> V;
    const int Von = GanzerTag(TagAusDatum(QDate(VonJahr, 1, 1)));
    const int Bis = GanzerTag(TagAusDatum(QDate(BisJahr, 12, 31)));
    for (int i = 0; i < ADaten.Count(); ++i) {
        const TDatenClass &S = *ADaten[i];
        for (const TDatumClass &R : S.DatumListe) {
            if (R.Datum.Tag() != R.VonDatum.Tag() || R.Datum.Tag() > GanzerTag(S.EndeDatum) ||
                R.VonDatum.Tag() < Von || R.VonDatum.Tag() > Bis)
                continue;
            V.emplace_back(DatumAusTag(R.VonDatum.Tag()).toString(Qt::ISODate),
                           DatumAusTag(R.BisDatum.Tag()).toString(Qt::ISODate),
                           R.GanzerTagS ? -1 : R.VonZeit.Minute(), R.AktivTyp == avAktiv);
        }
    }
    std::sort(V.begin(), V.end());
    return V;
}

std::vector<TVorkommen> AusJson(const QJsonArray &A) {
    std::vector<TVorkommen> V;
    for (const QJsonValue &E : A) {
        const QJsonArray F = E.toArray();
        V.emplace_back(F[0].toString(), F[1].toString(), F[2].toInt(), F[3].toBool());
    }
    std::sort(V.begin(), V.end());
    return V;
}

std::string Text(const std::vector<TVorkommen> &V) {
    std::string S;
    for (const auto &[Von, Bis, Minute, Aktiv] : V)
        S += QString(Von + QLatin1Char('/') + Bis + QLatin1Char(' ') + QString::number(Minute) +
                     (Aktiv ? QString() : QStringLiteral(" abgesagt")) + QLatin1Char('\n'))
                 .toStdString();
    return S;
}

// A refusal must be German, name the line and not be about an empty value.
void RefusalPruefen(const QString &ADatei, const QString &AFehler) {
    EXPECT_TRUE(AFehler.contains(QRegularExpression(QStringLiteral("Zeile \\d+: "))) ||
                AFehler.contains(QStringLiteral("keinen Termin")) ||
                AFehler.contains(QStringLiteral("Die Datei ist leer")))
        << ADatei.toStdString() << ": " << AFehler.toStdString();
    EXPECT_TRUE(AFehler.startsWith(QStringLiteral("Die Datei \"")))
        << ADatei.toStdString() << ": " << AFehler.toStdString();
    // Quoted file content aside, no English word of a library's message.
    QString Eigen = AFehler;
    Eigen.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
    EXPECT_FALSE(Eigen.contains(
        QRegularExpression(QStringLiteral("\\b(No value|Failed|parse|error|invalid|property)\\b"),
                           QRegularExpression::CaseInsensitiveOption)))
        << ADatei.toStdString() << ": English text: " << AFehler.toStdString();
    EXPECT_FALSE((AFehler.contains(QStringLiteral("leer"), Qt::CaseInsensitive) &&
                  !AFehler.contains(QStringLiteral("Die Datei ist leer"))) ||
                 AFehler.contains(QStringLiteral("keinen Wert")))
        << ADatei.toStdString() << ": refused for an empty value: " << AFehler.toStdString();
}

// Files where the reference library is wrong, with the reason and what the calendar must show
// instead (checked as strictly as the reference itself).
struct TAbweichung {
    const char *Datei;
    const char *Grund;
    const char *Soll;
};
const TAbweichung Abweichungen[] = {
    {"icalendar/issue_165_missing_event.ics",
     "an Exchange export writes BYDAY=MO, TU, WE, TH, FR with blanks: the weekdays of the rule "
     "until 22.07.2015 08:00 UTC; the library drops all but the first instance",
     "2015-07-03/2015-07-03 600\n2015-07-06/2015-07-06 600\n2015-07-07/2015-07-07 600\n"
     "2015-07-08/2015-07-08 600\n2015-07-09/2015-07-09 600\n2015-07-10/2015-07-10 600\n"
     "2015-07-13/2015-07-13 600\n2015-07-14/2015-07-14 600\n2015-07-15/2015-07-15 600\n"
     "2015-07-16/2015-07-16 600\n2015-07-17/2015-07-17 600\n2015-07-20/2015-07-20 600\n"
     "2015-07-21/2015-07-21 600\n2015-07-22/2015-07-22 600\n"},
    {"icaljs/rdate_exdate.ics",
     "EXDATE;VALUE=DATE on a series of date-times: RFC 5545 leaves out the instance of that "
     "day; the library compares a date with date-times and leaves out nothing",
     "2024-06-09/2024-06-09 300\n2024-06-10/2024-06-10 300\n2024-06-12/2024-06-12 300\n"},
};

TEST_F(Korpus, JedeDateiGenauOderMitGrundAbgelehnt) {
    const QString Ordner = QStringLiteral(KALVORA_FIXTURES "/ics-korpus");
    QStringList Dateien;
    for (QDirIterator It(Ordner, {QStringLiteral("*.ics")}, QDir::Files,
                         QDirIterator::Subdirectories);
         It.hasNext();)
        Dateien.append(It.next());
    Dateien.sort();
    ASSERT_GT(Dateien.size(), 100);

    // The reference, once for all files.
    QProcess Ref;
    Ref.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment Umg = QProcessEnvironment::systemEnvironment();
    Umg.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Vienna"));
    Ref.setProcessEnvironment(Umg);
    Ref.start(QStringLiteral("/usr/bin/python3"),
              QStringList{QStringLiteral(KALVORA_SOURCE_DIR "/tests/ical/korpus_referenz.py"),
                          QString::number(VonJahr), QString::number(BisJahr)} +
                  Dateien);
    ASSERT_TRUE(Ref.waitForFinished(120000));
    ASSERT_EQ(Ref.exitCode(), 0);
    const QJsonObject Referenz = QJsonDocument::fromJson(Ref.readAllStandardOutput()).object();
    ASSERT_EQ(Referenz.size(), Dateien.size());

    int Genau = 0, GenauMit = 0, Abgelehnt = 0, OhneReferenz = 0, Erklaert = 0, Vorkommen = 0,
        Vorkommen2020 = 0;
    QStringList Gruende, OhneListe;
    for (const QString &Datei : Dateien) {
        SCOPED_TRACE(Datei.toStdString());
        const QJsonObject R = Referenz.value(Datei).toObject();
        const TICalLesen L = ICalLesen(Datei);
        if (!L.Fehler.isEmpty()) {
            RefusalPruefen(Datei, L.Fehler);
            ++Abgelehnt;
            Gruende.append(
                QDir(Ordner).relativeFilePath(Datei) + QStringLiteral(": ") +
                L.Fehler.mid(L.Fehler.indexOf(QStringLiteral("importiert werden: ")) + 19));
            continue;
        }
        TDaten D;
        ICalUebernehmen(D, L.Serien);
        const std::vector<TVorkommen> Ist = Gezeigt(D);
        // A second import of the same file adds nothing.
        EXPECT_EQ(ICalUebernehmen(D, ICalLesen(Datei).Serien), 0);
        // The export read back shows the same.
        const TICalLesen Wieder = ICalAusText(ICalText(D), QStringLiteral("export.ics"));
        ASSERT_TRUE(Wieder.Fehler.isEmpty()) << Wieder.Fehler.toStdString();
        TDaten D2;
        ICalUebernehmen(D2, Wieder.Serien);
        EXPECT_EQ(Text(Gezeigt(D2)), Text(Ist)) << "export";
        if (R.contains(QStringLiteral("fehler"))) {
            ++OhneReferenz;
            OhneListe.append(QDir(Ordner).relativeFilePath(Datei) + QStringLiteral(" (") +
                             QString::number(Ist.size()) + QStringLiteral(" Vorkommen)"));
            continue;
        }
        const std::vector<TVorkommen> Soll =
            AusJson(R.value(QStringLiteral("vorkommen")).toArray());
        const QString Relativ = QDir(Ordner).relativeFilePath(Datei);
        const auto Abw =
            std::find_if(std::begin(Abweichungen), std::end(Abweichungen),
                         [&](const TAbweichung &A) { return Relativ == QLatin1String(A.Datei); });
        if (Abw != std::end(Abweichungen)) {
            EXPECT_NE(Text(Ist), Text(Soll)) << "the reference agrees now: " << Abw->Grund;
            EXPECT_EQ(Text(Ist), Abw->Soll) << Abw->Grund;
            ++Erklaert;
            continue;
        }
        EXPECT_EQ(Text(Ist), Text(Soll));
        if (Ist == Soll) {
            ++Genau;
            Vorkommen += int(Soll.size());
            if (!Soll.empty())
                ++GenauMit;
            for (const TVorkommen &V : Soll)
                Vorkommen2020 += std::get<0>(V) >= QStringLiteral("2020-01-01");
        }
    }
    std::printf("Dateien: %lld, genau wie die Referenz: %d (%d davon mit Vorkommen in %d bis %d; "
                "%d Vorkommen, %d davon ab 2020), Referenz nachweislich falsch (Tabelle): %d, "
                "abgelehnt mit Grund: %d, von der Referenz nicht lesbar (nur Export geprüft): "
                "%d\n",
                static_cast<long long>(Dateien.size()), Genau, GenauMit, VonJahr, BisJahr,
                Vorkommen, Vorkommen2020, Erklaert, Abgelehnt, OhneReferenz);
    for (const QString &G : Gruende)
        std::printf("  abgelehnt: %s\n", qPrintable(G));
    for (const QString &G : OhneListe)
        std::printf("  ohne Referenz: %s\n", qPrintable(G));
}

} // namespace
