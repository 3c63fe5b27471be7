// The big calendar (GrosserKalender.h) at 10,000, 100,000 and 300,000 entries, with the real
// clock: reading the file's bytes, loading it, the program's start up to the week view with
// today selected (and its peak memory), and rebuilding the day, week, month and year of
// today with the list box filled.
//
// The files are generated once per size. With KALVORA_BENCH_ORDNER set they are kept in that
// folder between runs (and generated only when missing); otherwise they go to a private
// temporary folder that is removed at the end.

#include "BenchUmgebung.h"
#include "GrosserKalender.h"

#include "data/EintragText.h"
#include "data/KalenderDatei.h"
#include "data/Kalenderlisten.h"
#include "data/Uhr.h"
#include "ical/ICalText.h"
#include "mainwindow/TForm1.h"
#include "mainwindow/TPeriodenFeld.h"
#include "mainwindow/TTagesListBox.h"
#include "search/Eintragssuche.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

std::unique_ptr<QTemporaryDir> GTemp;
QString GOrdner;
std::unique_ptr<TForm1> GForm;
int GFormEintraege = 0;

// The file of the big calendar of AEintraege entries in the shape AForm (GrosserKalender.h).
const QString &GrosseDatei(int AEintraege, TGrosseForm AForm = gfJahr) {
    static std::map<std::pair<int, int>, QString> Dateien;
    const std::pair<int, int> Schluessel(AEintraege, AForm);
    auto Es = Dateien.find(Schluessel);
    if (Es != Dateien.end())
        return Es->second;
    const QString Name = AForm == gfJahr ? QStringLiteral("Gross%1.kvk").arg(AEintraege)
                                         : QStringLiteral("Gross%1_%2.kvk")
                                               .arg(QString::number(AEintraege),
                                                    QString::fromLatin1(GrosseFormName(AForm)));
    const QString Pfad = QDir(GOrdner).filePath(Name);
    if (!QFileInfo::exists(Pfad)) {
        if (!SchreibeGrossenKalender(Pfad, AEintraege, AForm)) {
            std::fputs("Der große Kalender kann nicht geschrieben werden.\n", stderr);
            std::abort();
        }
        FreienSpeicherZurueckgeben();
    }
    return Dateien.emplace(Schluessel, Pfad).first->second;
}

// The shape of the calendar: the benchmark's second argument (TGrosseForm).
TGrosseForm Form(const benchmark::State &AState) {
    return TGrosseForm(AState.range(1));
}

// The file's bytes read in blocks of 65,537 bytes, as `cat` reads them.
void BM_RohLesen(benchmark::State &AState) {
    const QString Pfad = GrosseDatei(int(AState.range(0)), Form(AState));
    QByteArray Puffer(65537, Qt::Uninitialized);
    qint64 Bytes = 0;
    for (auto _ : AState) {
        QFile F(Pfad);
        if (!F.open(QIODevice::ReadOnly)) {
            AState.SkipWithError("cannot open");
            break;
        }
        Bytes = 0;
        qint64 N = 0;
        while ((N = F.read(Puffer.data(), Puffer.size())) > 0)
            Bytes += N;
    }
    AState.SetBytesProcessed(AState.iterations() * Bytes);
}

// LoadFromFile into an empty collection; every load gets fresh memory from the system, as
// the first load after the program's start does.
void BM_Laden(benchmark::State &AState) {
    const QString Pfad = GrosseDatei(int(AState.range(0)), Form(AState));
    const qint64 Bytes = QFileInfo(Pfad).size();
    qint64 Datensaetze = 0;
    qint64 Zuwachs = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        auto D = std::make_unique<TDaten>();
        FreienSpeicherZurueckgeben();
        const qint64 Vorher = ResidenteBytes();
        AState.ResumeTiming();
        if (!D->LoadFromFile(Pfad, false, 0)) {
            AState.SkipWithError("load failed");
            break;
        }
        AState.PauseTiming();
        Zuwachs = ResidenteBytes() - Vorher;
        Datensaetze = 0;
        for (int i = 0; i < D->Count(); ++i)
            Datensaetze += (*D)[i]->Count();
        D.reset();
        FreienSpeicherZurueckgeben();
        AState.ResumeTiming();
    }
    AState.SetBytesProcessed(AState.iterations() * Bytes);
    AState.counters["Datensaetze"] = double(Datensaetze);
    AState.counters["MiB_Datei"] = double(Bytes) / 1048576.0;
    AState.counters["MiB_geladen"] = double(Zuwachs) / 1048576.0;
}

// A change saved: the calendar loaded once from a copy of the file, then one new series
// added (untimed) and the calendar saved over its file, as the save command does (with the
// file's sync to the disk). Every save after the first copies from the file the one before
// wrote. At the end the file is compared with what encoding every series gives
// (SkipWithError when it differs); Kopiert counts the series copied by the last save.
void BM_Speichern(benchmark::State &AState) {
    const QString Quelle = GrosseDatei(int(AState.range(0)), Form(AState));
    const QString Pfad = GTemp->filePath(QStringLiteral("speichern.kvk"));
    QFile::remove(Pfad);
    if (!QFile::copy(Quelle, Pfad)) {
        AState.SkipWithError("cannot copy");
        return;
    }
    TDaten D;
    if (!D.LoadFromFile(Pfad, false, 0)) {
        AState.SkipWithError("load failed");
        return;
    }
    int Neu = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        TDatenClass S;
        S.Id = 1000000 + Neu++;
        S.Kurztext = QStringLiteral("Neuer Termin");
        TDatumClass R;
        R.Datum = R.VonDatum = R.BisDatum = TagAusDatum(QDate(2026, 12, 20));
        S.Add(R);
        D.Add(S);
        AState.ResumeTiming();
        if (!D.SaveToFile(Pfad)) {
            AState.SkipWithError("save failed");
            return;
        }
    }
    AState.counters["Kopiert"] = double(TKalenderDatei::ZuletztKopiert());
    AState.counters["MiB_Datei"] = double(QFileInfo(Pfad).size()) / 1048576.0;
    TDaten Voll;
    Voll.Add(&D);
    const QString Vergleich = GTemp->filePath(QStringLiteral("vergleich.kvk"));
    QFile A(Pfad), B(Vergleich);
    if (!Voll.SaveToFile(Vergleich) || !A.open(QIODevice::ReadOnly) ||
        !B.open(QIODevice::ReadOnly) || A.readAll() != B.readAll())
        AState.SkipWithError("the saved file differs from encoding every series");
    QFile::remove(Vergleich);
    QFile::remove(Pfad);
}

// The reference of BM_Speichern: the file copied with `dd bs=65537 conv=fdatasync` (the
// time includes starting dd, a millisecond or two).
void BM_DdKopie(benchmark::State &AState) {
    const QString Quelle = GrosseDatei(int(AState.range(0)), Form(AState));
    const QString Pfad = GTemp->filePath(QStringLiteral("dd.kvk"));
    for (auto _ : AState) {
        QProcess P;
        P.start(QStringLiteral("dd"),
                {QStringLiteral("if=") + Quelle, QStringLiteral("of=") + Pfad,
                 QStringLiteral("bs=65537"), QStringLiteral("conv=fdatasync")});
        if (!P.waitForFinished(120000) || P.exitCode() != 0) {
            AState.SkipWithError("dd failed");
            break;
        }
    }
    QFile::remove(Pfad);
}

// The entry search over the loaded big calendar, from 1 June 2024. Args: entries, shape,
// term (0 "zahnarzt", in about one short text of 18; 1 "jürgen", in about one of 400;
// 2 "xylophon", in none), where (1 short texts, 3 both).
void BM_Suche(benchmark::State &AState) {
    static std::map<std::pair<int, int>, std::unique_ptr<TDaten>> Geladen;
    auto &D = Geladen[{int(AState.range(0)), int(AState.range(1))}];
    if (!D) {
        D = std::make_unique<TDaten>();
        if (!D->LoadFromFile(GrosseDatei(int(AState.range(0)), Form(AState)), false, 0)) {
            AState.SkipWithError("load failed");
            return;
        }
    }
    static const QString Begriffe[] = {QStringLiteral("zahnarzt"), QStringLiteral("jürgen"),
                                       QStringLiteral("xylophon")};
    const QString &Begriff = Begriffe[AState.range(2)];
    const TDateTime Start = TagAusDatum(QDate(2024, 6, 1));
    qsizetype Funde = 0;
    for (auto _ : AState) {
        const QList<TFundstelle> F = EintraegeSuchen(*D, Begriff, int(AState.range(3)), Start);
        Funde = F.size();
        benchmark::DoNotOptimize(F.constData());
    }
    AState.counters["Funde"] = double(Funde);
    AState.counters["Serien"] = double(D->Count());
}

// The export of the loaded calendar as iCalendar text (what "iCalendar exportieren..." and
// `kalvora-cli ics-export` write), to be read beside BM_Laden of the same shape. Rules stay
// rules: Ausgebreitet counts the lists made records by the export (0).
void BM_IcsExport(benchmark::State &AState) {
    TDaten D;
    if (!D.LoadFromFile(GrosseDatei(int(AState.range(0)), Form(AState)), false, 0)) {
        AState.SkipWithError("load failed");
        return;
    }
    const quint64 Vorher = TDatumMuster::Ausgebreitet();
    qsizetype Bytes = 0;
    for (auto _ : AState) {
        const QByteArray T = ICalTextDirekt(D);
        Bytes = T.size();
        benchmark::DoNotOptimize(T.constData());
    }
    AState.counters["MiB_Text"] = double(Bytes) / 1048576.0;
    AState.counters["Ausgebreitet"] = double(TDatumMuster::Ausgebreitet() - Vorher);
}

// From the program's start to its line "GESTARTET" (the week view of today shown with
// today selected); Peak_MiB is the process's peak resident memory at that moment and CPU_ms
// the processor time it has used up to then (user and system; on a machine shared with other
// work this says more than the elapsed time).
void BM_Start(benchmark::State &AState) {
    const QString Pfad = GrosseDatei(int(AState.range(0)), Form(AState));
    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
    Umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Umgebung.insert(QStringLiteral("KALVORA_PROGRAM_HOME"),
                    GTemp->filePath(QStringLiteral("programm")));
    double Spitze = 0;
    double Cpu = 0;
    for (auto _ : AState) {
        const TStartMessung M =
            ProgrammStartMessen(QStringLiteral(KALVORA_BENCH_START), Pfad, Umgebung, 60000);
        if (!M.GestartetS) {
            AState.SkipWithError("the program did not start");
            break;
        }
        AState.SetIterationTime(M.Sekunden);
        Spitze = M.SpitzeMiB;
        Cpu += M.CpuMs;
    }
    AState.counters["Peak_MiB"] = Spitze;
    AState.counters["CPU_ms"] = AState.iterations() > 0 ? Cpu / double(AState.iterations()) : 0;
}

// The period lists of the three view modes (years, months, weeks of the whole calendar range
// with their labels and label indexes), as every start builds them.
void BM_Periodenlisten(benchmark::State &AState) {
    qsizetype Perioden = 0;
    for (auto _ : AState) {
        TKalenderlisten L;
        L.KalenderlisteErstellen();
        Perioden = L.Jahresliste.size() + L.Monatsliste.size() + L.Wochenliste.size();
        benchmark::DoNotOptimize(L);
    }
    AState.counters["Perioden"] = double(Perioden);
}

TForm1 *Fenster(benchmark::State &AState, int AEintraege) {
    if (GForm && GFormEintraege == AEintraege)
        return GForm.get();
    GForm.reset();
    FreienSpeicherZurueckgeben();
    GForm = std::make_unique<TForm1>(GrosseDatei(AEintraege));
    GFormEintraege = AEintraege;
    GForm->show();
    if (!QTest::qWaitFor([] { return GForm->Gestartet(); }, 120000)) {
        AState.SkipWithError("the main window did not start");
        return nullptr;
    }
    return GForm.get();
}

// Args: entries; 0 year, 1 month, 2 week of today (UpdateTage with the list box filled),
// 3 today alone (the day list of one day put into the list box).
void BM_Ansicht(benchmark::State &AState) {
    const int Eintraege = int(AState.range(0));
    const int Art = int(AState.range(1));
    TForm1 *F = Fenster(AState, Eintraege);
    if (!F)
        return;
    qsizetype Zeilen = 0;
    if (Art == 3) {
        const TDateTime Tag = Heute();
        const TVonBisClass Periode(Tag, Tag);
        // As the main window builds its views: into the memory of the lines before.
        TTagesZeilen L;
        for (auto _ : AState) {
            F->Daten.Items(Periode, F->UnbelegtS(), F->BelegtS(), F->FeiertagS(), F->UrlaubS(),
                           F->KwocheS(), F->FreiS(), L);
            F->ListBox1->Fuellen(L);
            Zeilen = F->ListBox1->count();
        }
    } else {
        const auto Ansicht = TTagesansicht(Art);
        F->SetTagesansicht(Ansicht);
        const QString Label = DatumInTagesansicht(Heute(), Ansicht);
        for (auto _ : AState) {
            F->ComboBox1->SetzeText(Label);
            if (!F->UpdateTage()) {
                AState.SkipWithError("unknown label");
                break;
            }
        }
        Zeilen = F->ListBox1->count();
    }
    AState.counters["Zeilen"] = double(Zeilen);
}

} // namespace

int main(int argc, char **argv) {
    GTemp = std::make_unique<QTemporaryDir>();
    GOrdner = qEnvironmentVariable("KALVORA_BENCH_ORDNER", GTemp->path());
    QDir().mkpath(GOrdner);
    qputenv("KALVORA_CONFIG_HOME", GTemp->filePath(QStringLiteral("config")).toUtf8());
    qputenv("KALVORA_TEMP_HOME", GTemp->filePath(QStringLiteral("temp")).toUtf8());
    qputenv("KALVORA_DOCUMENTS_HOME", GTemp->filePath(QStringLiteral("Dokumente")).toUtf8());
    qputenv("KALVORA_PROGRAM_HOME", GTemp->filePath(QStringLiteral("programm")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);

    benchmark::RegisterBenchmark("BM_Periodenlisten", BM_Periodenlisten)
        ->Unit(benchmark::kMillisecond);
    // The program itself: the same start with a calendar of no entries.
    benchmark::RegisterBenchmark("BM_Start", BM_Start)
        ->Args({0, gfJahr})
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    for (int N : {10000, 100000, 300000}) {
        // The first shape at every size, the others at 100,000 entries ("Form": TGrosseForm).
        for (int F = gfJahr; F < (N == 100000 ? GrosseFormAnzahl : gfJahr + 1); ++F) {
            {
                benchmark::RegisterBenchmark("BM_RohLesen", BM_RohLesen)
                    ->ArgNames({"", "Form"})
                    ->Args({N, F})
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark("BM_Laden", BM_Laden)
                    ->ArgNames({"", "Form"})
                    ->Args({N, F})
                    ->MeasureProcessCPUTime()
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark("BM_Start", BM_Start)
                    ->ArgNames({"", "Form"})
                    ->Args({N, F})
                    ->UseManualTime()
                    ->Iterations(3)
                    ->Unit(benchmark::kMillisecond);
            }
        }
        if (N == 100000) {
            for (int F = gfJahr; F < GrosseFormAnzahl; ++F) {
                // The copy first, the save beside it, in turns (the repetitions alternate).
                benchmark::RegisterBenchmark("BM_DdKopie", BM_DdKopie)
                    ->ArgNames({"", "Form"})
                    ->Args({N, F})
                    ->Iterations(3)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark("BM_Speichern", BM_Speichern)
                    ->ArgNames({"", "Form"})
                    ->Args({N, F})
                    ->Iterations(3)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
            for (int F = gfJahr; F < GrosseFormAnzahl; ++F) {
                benchmark::RegisterBenchmark("BM_IcsExport", BM_IcsExport)
                    ->ArgNames({"", "Form"})
                    ->Args({N, F})
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
            for (int B = 0; B < 3; ++B) {
                benchmark::RegisterBenchmark("BM_Suche", BM_Suche)
                    ->ArgNames({"", "Form", "Begriff", "Bereich"})
                    ->Args({N, gfOhneEnde, B, sbKurztext})
                    ->Args({N, gfOhneEnde, B, sbBeide})
                    ->Unit(benchmark::kMillisecond);
            }
        }
        benchmark::RegisterBenchmark("BM_Ansicht", BM_Ansicht)
            ->ArgNames({"Eintraege", "Art"})
            ->Args({N, 3})
            ->Args({N, taWoche})
            ->Args({N, taMonat})
            ->Args({N, taJahr})
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GForm.reset();
    GTemp.reset();
    return 0;
}
