// Reminders with the big calendar of 100,000 entries (GrosserKalender.h): the plan of one
// wake, the time from a saved change to the new schedule (kalvora-erinnerung against a
// private session bus with a notification service of this program that records the notices),
// and the processor time kalvora-erinnerung uses while it sleeps. The load of the calendar is
// the reference measured in the same run.
//
// KALVORA_BENCH_LEERLAUF: seconds of the idle measurement (default 60).

#include "GrosserKalender.h"
#include "data/TDaten.h"
#include "erinnerung/Erinnerungsplan.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

class TZaehler : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    int Anzahl = 0;
public slots:
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &,
                const QStringList &, const QVariantMap &, int) {
        return uint(++Anzahl);
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("sound")}; }
};

namespace {

constexpr int Eintraege = 100000;
std::unique_ptr<QTemporaryDir> GTemp;
QString GKalender;

const QString &Kalender() {
    if (GKalender.isEmpty()) {
        GKalender = GTemp->filePath(QStringLiteral("gross.kvk"));
        if (!SchreibeGrossenKalender(GKalender, Eintraege))
            qFatal("cannot write the big calendar");
    }
    return GKalender;
}

// Processor time (user and system) of a process in milliseconds.
double CpuMs(qint64 APid) {
    QFile F(QStringLiteral("/proc/%1/stat").arg(APid));
    if (!F.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray Text = F.readAll();
    const QList<QByteArray> Felder = Text.mid(Text.lastIndexOf(')') + 2).split(' ');
    const double Ticks = Felder.value(11).toDouble() + Felder.value(12).toDouble();
    return Ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

void BM_Laden(benchmark::State &AState) {
    for (auto _ : AState) {
        TDaten D;
        if (!D.LoadFromFile(Kalender(), false, 0))
            AState.SkipWithError("load failed");
    }
}

void BM_Plan(benchmark::State &AState) {
    TDaten D;
    D.LoadFromFile(Kalender(), false, 0);
    const TErinnerungsWerte W;
    TErinnerungsStand Stand;
    const qint64 Jetzt = QDateTime::currentMSecsSinceEpoch();
    Stand.Bis = Jetzt - 3600 * 1000;
    qint64 Naechste = 0;
    for (auto _ : AState) {
        const TErinnerungsPlan P = ErinnerungenPlanen(D, W, Stand, Jetzt);
        Naechste = P.Naechste;
        benchmark::DoNotOptimize(Naechste);
    }
    AState.counters["Serien"] = D.Count();
}

// The daemon and its bus, started once for the two measurements that follow.
struct TDienst {
    QProcess Bus;
    QString Adresse;
    std::unique_ptr<QDBusConnection> Verbindung;
    TZaehler Zaehler;
    QProcess Programm;
    bool OkS = false;

    TDienst() {
        Bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                   QStringLiteral("--address=unix:path=") + GTemp->filePath(QStringLiteral("bus")),
                   QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!Bus.waitForReadyRead(10000))
            return;
        Adresse = QString::fromUtf8(Bus.readLine()).trimmed();
        Verbindung = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(Adresse, QStringLiteral("zaehler")));
        if (!Verbindung->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &Zaehler,
                                        QDBusConnection::ExportAllSlots) ||
            !Verbindung->registerService(QStringLiteral("org.freedesktop.Notifications")))
            return;
        QProcessEnvironment U = QProcessEnvironment::systemEnvironment();
        U.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), Adresse);
        Programm.setProcessEnvironment(U);
        Programm.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-erinnerung"), {Kalender()});
        OkS = Programm.waitForStarted(5000);
    }
    ~TDienst() {
        Programm.kill();
        Programm.waitForFinished(5000);
        Verbindung.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("zaehler"));
        Bus.kill();
        Bus.waitForFinished(5000);
    }
};
std::unique_ptr<TDienst> GDienst;

// Waits until kalvora-erinnerung uses no processor time for half a second (its start or its
// last reload is done).
void Ruhig(const TDienst &S) {
    double Vorher = CpuMs(S.Programm.processId());
    for (int i = 0; i < 240; ++i) {
        QTest::qWait(500);
        const double Jetzt = CpuMs(S.Programm.processId());
        if (Jetzt - Vorher < 1)
            return;
        Vorher = Jetzt;
    }
}

TDienst &Dienst() {
    if (!GDienst)
        GDienst = std::make_unique<TDienst>();
    return *GDienst;
}

// A saved change (an appointment within its lead time added) until its notice arrives: the
// watcher, reading the whole calendar again, the plan and the notice.
void BM_AenderungBisPlan(benchmark::State &AState) {
    TDienst &S = Dienst();
    if (!S.OkS) {
        AState.SkipWithError("no bus or no kalvora-erinnerung");
        return;
    }
    TDaten D;
    D.LoadFromFile(Kalender(), false, 0);
    int Id = 900000;
    double Speichern = 0, AbBeginn = 0;
    int Runden = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        Ruhig(S);
        AState.ResumeTiming();
        const QDateTime In5 = QDateTime::currentDateTime().addSecs(300);
        TDatenClass Neu;
        Neu.Kurztext = QStringLiteral("Neu");
        Neu.Id = ++Id;
        Neu.EndeDatum = KalMaxDatum;
        TDatumClass R;
        R.Datum = R.VonDatum = R.BisDatum = TagAusDatum(In5.date());
        R.VonZeit = KodiereZeit(In5.time().hour(), In5.time().minute());
        Neu.Add(R);
        D.Add(Neu);
        const int Vorher = S.Zaehler.Anzahl;
        QElapsedTimer Gesamt;
        Gesamt.start();
        if (!D.SaveToFile(Kalender())) {
            AState.SkipWithError("save failed");
            break;
        }
        const double SpeichernMs = double(Gesamt.nsecsElapsed()) / 1e6;
        // The file is replaced near the end of the save (before its folder is synced), so the
        // time from the end of the save can be shorter than a reload; the counters give the
        // save and the whole time from its start as well.
        QElapsedTimer Uhr;
        Uhr.start();
        if (!QTest::qWaitFor([&] { return S.Zaehler.Anzahl > Vorher; }, 60000)) {
            AState.SkipWithError("no notice");
            break;
        }
        AState.SetIterationTime(double(Uhr.nsecsElapsed()) / 1e9);
        Speichern += SpeichernMs;
        AbBeginn += double(Gesamt.nsecsElapsed()) / 1e6;
        ++Runden;
    }
    if (Runden > 0) {
        AState.counters["SpeichernMs"] = Speichern / Runden;
        AState.counters["AbSpeicherbeginnMs"] = AbBeginn / Runden;
    }
}

// The processor time kalvora-erinnerung uses while it waits for the next due time.
void BM_Leerlauf(benchmark::State &AState) {
    TDienst &S = Dienst();
    if (!S.OkS) {
        AState.SkipWithError("no bus or no kalvora-erinnerung");
        return;
    }
    bool OkS = false;
    int Sekunden = qEnvironmentVariable("KALVORA_BENCH_LEERLAUF").toInt(&OkS);
    if (!OkS || Sekunden <= 0)
        Sekunden = 60;
    Ruhig(S);
    double Cpu = 0;
    for (auto _ : AState) {
        const double Vorher = CpuMs(S.Programm.processId());
        QElapsedTimer Uhr;
        Uhr.start();
        QTest::qWait(Sekunden * 1000);
        Cpu = CpuMs(S.Programm.processId()) - Vorher;
        AState.SetIterationTime(double(Uhr.nsecsElapsed()) / 1e9);
    }
    AState.counters["CpuMs"] = Cpu;
    AState.counters["CpuMsProMinute"] = Cpu * 60.0 / Sekunden;
}

} // namespace

int main(int argc, char **argv) {
    GTemp = std::make_unique<QTemporaryDir>();
    qputenv("KALVORA_CONFIG_HOME", GTemp->filePath(QStringLiteral("config")).toUtf8());
    qputenv("KALVORA_TEMP_HOME", GTemp->filePath(QStringLiteral("temp")).toUtf8());
    QCoreApplication App(argc, argv);
    benchmark::RegisterBenchmark("BM_Laden", BM_Laden)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Plan", BM_Plan)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AenderungBisPlan", BM_AenderungBisPlan)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Leerlauf", BM_Leerlauf)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GDienst.reset();
    GTemp.reset();
    return 0;
}

#include "bench_erinnerung.moc"
