// iCalendar import and export of a file of 100,000 events, against libical's own parse and
// serialise of the same text; the import of the big calendar's export.

#include "BenchUmgebung.h"
#include "GrosserKalender.h"

#include "data/TDaten.h"
#include "ical/ICalText.h"
#include "ical/ICalZeilen.h"
#include "ical/ICalendar.h"

#include <QDate>
#include <benchmark/benchmark.h>

extern "C" {
#include <libical/ical.h>
}

namespace {

constexpr int Ereignisse = 100000;

// 100,000 events: most of them once with a time, every tenth whole-day over three days,
// every hundredth weekly; texts with umlauts, a description on every other one.
const QByteArray &Datei() {
    static const QByteArray Text = [] {
        QByteArray T = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kalvora//Bench//DE\r\n";
        const QDate Start(2020, 1, 1);
        for (int i = 0; i < Ereignisse; ++i) {
            const QDate D = Start.addDays(i % 3650);
            T += "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(i) +
                 "@kalvora\r\nDTSTAMP:20240101T000000Z\r\n";
            if (i % 10 == 0) {
                T += "DTSTART;VALUE=DATE:" + D.toString(QStringLiteral("yyyyMMdd")).toLatin1() +
                     "\r\nDTEND;VALUE=DATE:" +
                     D.addDays(3).toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\r\n";
            } else {
                T += "DTSTART:" + D.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T" +
                     QByteArray::number(108 + i % 12).mid(1) + "0000" + "\r\n";
            }
            if (i % 100 == 1)
                T += "RRULE:FREQ=WEEKLY;COUNT=10\r\n";
            T += "SUMMARY:Termin Nr. " + QByteArray::number(i) + " b\xc3\xbcro\r\n";
            if (i % 2 == 0)
                T += "DESCRIPTION:Besprechung im Gro\xc3\x9f"
                     "en Saal\\, bitte p\xc3\xbcnktlich\r\n";
            T += "END:VEVENT\r\n";
        }
        T += "END:VCALENDAR\r\n";
        return T;
    }();
    return Text;
}

void Zaehler(benchmark::State &state) {
    state.counters["Ereignisse"] = Ereignisse;
    state.counters["MB"] = double(Datei().size()) / 1e6;
}

void BM_LibicalParsen(benchmark::State &state) {
    const QByteArray &T = Datei();
    for (auto _ : state) {
        icalcomponent *K = icalparser_parse_string(T.constData());
        benchmark::DoNotOptimize(K);
        icalcomponent_free(K);
    }
    Zaehler(state);
}

void BM_LibicalSchreiben(benchmark::State &state) {
    icalcomponent *K = icalparser_parse_string(Datei().constData());
    for (auto _ : state) {
        char *S = icalcomponent_as_ical_string_r(K);
        benchmark::DoNotOptimize(S);
        icalmemory_free_buffer(S);
    }
    icalcomponent_free(K);
    Zaehler(state);
}

// Reading and merging into an empty calendar: what "iCalendar importieren..." does.
void BM_Importieren(benchmark::State &state) {
    const QByteArray &T = Datei();
    for (auto _ : state) {
        TDaten D;
        const TICalLesen L = ICalAusText(T, QStringLiteral("bench.ics"));
        if (!L.Fehler.isEmpty())
            state.SkipWithError(L.Fehler.toUtf8().constData());
        benchmark::DoNotOptimize(ICalUebernehmen(D, L.Serien));
    }
    Zaehler(state);
}

// The content lines checked and unfolded before libical reads them (part of BM_Importieren).
void BM_ZeilenPruefen(benchmark::State &state) {
    const QByteArray &T = Datei();
    for (auto _ : state)
        benchmark::DoNotOptimize(ICalZeilenPruefen(T).Text.size());
    Zaehler(state);
}

// Reading alone, without the merge (part of BM_Importieren).
void BM_Lesen(benchmark::State &state) {
    const QByteArray &T = Datei();
    for (auto _ : state)
        benchmark::DoNotOptimize(ICalAusText(T, QStringLiteral("bench.ics")).Serien.size());
    Zaehler(state);
}

// "iCalendar exportieren...": the text written directly.
void BM_Exportieren(benchmark::State &state) {
    TDaten D;
    ICalUebernehmen(D, ICalAusText(Datei(), QStringLiteral("bench.ics")).Serien);
    for (auto _ : state)
        benchmark::DoNotOptimize(ICalText(D));
    Zaehler(state);
    state.counters["Serien"] = D.Count();
}

// The same calendar built as libical components and serialised by libical.
void BM_ExportierenUeberLibical(benchmark::State &state) {
    TDaten D;
    ICalUebernehmen(D, ICalAusText(Datei(), QStringLiteral("bench.ics")).Serien);
    for (auto _ : state)
        benchmark::DoNotOptimize(ICalTextUeberLibical(D));
    Zaehler(state);
    state.counters["Serien"] = D.Count();
}

// A file whose one DESCRIPTION is state.range(0) MB long (folded at 75 octets): libical's cost
// grows with the square of a line's length, so the reader refuses a property over 1 MB
// before libical sees it. The 1 MB case is read (the limit less a few octets).
QByteArray LangeZeile(qsizetype AOktette) {
    QByteArray T = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:lang@kalvora\r\n"
                   "DTSTART:20240105T100000\r\nSUMMARY:lang\r\nDESCRIPTION:";
    const QByteArray Wert(AOktette, 'x');
    for (qsizetype i = 0; i < Wert.size(); i += 74)
        T += (i ? "\r\n " : "") + Wert.mid(i, 74);
    T += "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    return T;
}

void BM_LangeZeileLesen(benchmark::State &state) {
    const qsizetype Oktette = state.range(0) * 1024 * 1024 - (state.range(0) == 1 ? 64 : 0);
    const QByteArray T = LangeZeile(Oktette);
    for (auto _ : state) {
        const TICalLesen L = ICalAusText(T, QStringLiteral("lang.ics"));
        benchmark::DoNotOptimize(L.Serien.size());
        if (L.Fehler.isEmpty() != (state.range(0) == 1))
            state.SkipWithError("the limit was not applied as expected");
    }
    state.counters["MB"] = double(T.size()) / 1e6;
}

// The export of the big calendar of 100,000 entries (GrosserKalender.h, weekly series that end
// after a year: 106,786 VEVENTs, 16 MB), as "kalvora-cli ics-import" of such a file reads it.
const QByteArray &GrosseDatei() {
    static const QByteArray Text = [] {
        TDaten D;
        ErzeugeGrossenKalender(D, 100000, gfJahr);
        return ICalText(D);
    }();
    return Text;
}

// References of the same run: the bytes copied (what reading them from the page cache
// costs at least), and libical's parse of the whole text.
void BM_GrossKopieren(benchmark::State &state) {
    const QByteArray &T = GrosseDatei();
    for (auto _ : state) {
        QByteArray Kopie(T.constData(), T.size());
        benchmark::DoNotOptimize(Kopie.data());
    }
    state.counters["MB"] = double(T.size()) / 1e6;
}

void BM_GrossLibicalParsen(benchmark::State &state) {
    const QByteArray &T = GrosseDatei();
    for (auto _ : state) {
        icalcomponent *K = icalparser_parse_string(T.constData());
        benchmark::DoNotOptimize(K);
        icalcomponent_free(K);
    }
    state.counters["MB"] = double(T.size()) / 1e6;
}

// Reading and merging into an empty calendar (the peak memory is measured on kalvora-cli
// ics-import with /usr/bin/time, see README.md).
void BM_GrossImportieren(benchmark::State &state) {
    const QByteArray &T = GrosseDatei();
    for (auto _ : state) {
        TDaten D;
        const TICalLesen L = ICalAusText(T, QStringLiteral("gross.ics"));
        if (!L.Fehler.isEmpty())
            state.SkipWithError(L.Fehler.toUtf8().constData());
        benchmark::DoNotOptimize(ICalUebernehmen(D, L.Serien));
        state.counters["Serien"] = D.Count();
    }
    state.counters["MB"] = double(T.size()) / 1e6;
}

} // namespace

BENCHMARK(BM_GrossKopieren)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrossLibicalParsen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrossImportieren)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibicalParsen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Importieren)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZeilenPruefen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lesen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibicalSchreiben)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Exportieren)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LangeZeileLesen)
    ->Arg(1)
    ->Arg(2)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ExportierenUeberLibical)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) {
    return BenchMain(argc, argv);
}
