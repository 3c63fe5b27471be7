/*
 * Gives the fuzz targets a process that runs unattended, and turns a broken expectation into an
 * abort the fuzzer can record. FuzzVorbereiten must run first: it sets the folder on which
 * FuzzPfad, and through it FuzzDatei, build their paths. A target can then write its input with
 * FuzzDatei, hand the path to a reader and call FuzzBefund when a result is wrong.
 */
#include "FuzzUmgebung.h"

#include "platform/Meldungen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// Boxes that nobody sees: a reader must never need an answer, so questions say "Nein".
class TStilleMeldungen : public TMeldungen {
public:
    TMeldungAntwort Frage(const QString &, TFrageSchalter ASchalter) override {
        return ASchalter.AbbrechenS ? TMeldungAntwort::Abbrechen : TMeldungAntwort::Nein;
    }
    void Information(const QString &) override {}
    void Fehler(const QString &) override {}
};

QString Ordner;

} // namespace

void FuzzVorbereiten(int *argc, char ***argv) {
    // Static, because Qt keeps a reference to argc and the application must outlive this call.
    static QCoreApplication App(*argc, *argv);
    const QString Basis =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir Privat(Basis + QStringLiteral("/kalvora-fuzz-XXXXXX"));
    if (!Privat.isValid()) {
        std::fputs("no private folder for the fuzz run\n", stderr);
        std::abort();
    }
    Ordner = Privat.path();
    qputenv("KALVORA_CONFIG_HOME", QFile::encodeName(Ordner + QStringLiteral("/config")));
    qputenv("KALVORA_TEMP_HOME", QFile::encodeName(Ordner + QStringLiteral("/temp")));
    qputenv("KALVORA_DOCUMENTS_HOME", QFile::encodeName(Ordner + QStringLiteral("/Dokumente")));
    // Static as well, since only its address is handed over.
    static TStilleMeldungen Stille;
    SetzeMeldungen(&Stille);
}

QString FuzzPfad(const QString &AName) {
    return Ordner + QLatin1Char('/') + AName;
}

QString FuzzDatei(const QString &AName, const uint8_t *AData, size_t ASize) {
    const QString Pfad = FuzzPfad(AName);
    QFile Datei(Pfad);
    // A short write counts as a failure, so no reader is tried on a cut input.
    if (!Datei.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        Datei.write(reinterpret_cast<const char *>(AData), qint64(ASize)) != qint64(ASize)) {
        std::fputs("cannot write the input file\n", stderr);
        std::abort();
    }
    return Pfad;
}

QByteArray FuzzLies(const QString &APfad) {
    // A file that cannot be opened gives the same empty result as an empty file.
    QFile Datei(APfad);
    return Datei.open(QIODevice::ReadOnly) ? Datei.readAll() : QByteArray();
}

void FuzzBefund(const char *AGrund) {
    std::fprintf(stderr, "finding: %s\n", AGrund);
    std::abort();
}
