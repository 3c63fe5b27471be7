#pragma once

// What the benchmark programs share: the heavy calendar file (generated once per run into a
// private temporary folder), the process's resident memory, and a main function that sets
// up Qt and Google Benchmark.

#include <QProcessEnvironment>
#include <QString>
#include <QtGlobal>

namespace benchmark {
class BenchmarkReporter;
}

struct TSchwereDatei {
    QString Ordner;   // the private temporary folder of this run
    QString Pfad;     // the heavy calendar file in it
    qint64 Bytes = 0; // its size
    int Serien = 0;
    qint64 Datensaetze = 0;
};

// Generates the heavy calendar file on the first call (about 63 MB; it is removed when the
// program ends). Aborts the program when it cannot be written.
const TSchwereDatei &SchwereDatei();

// Resident memory of this process in bytes (/proc/self/statm).
qint64 ResidenteBytes();

// Bytes currently handed out by malloc (small and large blocks).
qint64 BelegteHeapBytes();

// Gives freed heap memory back to the system, so that the next resident-memory
// difference counts only what is allocated and touched after it.
void FreienSpeicherZurueckgeben();

// One start of the program up to its line "GESTARTET" (kalvora_bench_start prints it when the
// week view of today is shown with today selected).
struct TStartMessung {
    bool GestartetS = false;
    double Sekunden = 0;  // elapsed from starting the process to the line
    double SpitzeMiB = 0; // the process's peak resident memory (VmHWM) at that moment
    double CpuMs = 0;     // the processor time (user and system) it has used up to then
};

// Starts AProgramm with the calendar file as its argument in the environment AUmgebung,
// waits up to AWarteMs for each of its lines, measures and ends the process.
TStartMessung ProgrammStartMessen(const QString &AProgramm, const QString &AKalender,
                                  const QProcessEnvironment &AUmgebung, int AWarteMs);

// Creates the Qt application object, points the program's settings and temporary files to
// a private folder and runs the benchmarks selected on the command line (with
// AAnzeige as the console reporter when given and no other format is asked for).
int BenchMain(int argc, char **argv, benchmark::BenchmarkReporter *AAnzeige = nullptr);
