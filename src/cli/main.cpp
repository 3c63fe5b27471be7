// kalvora-cli: the calendar as text for terminals, braille displays and scripts.

#include "KalenderJson.h"

#include "data/TDaten.h"
#include "platform/Meldungen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Every box of the core becomes one line on stderr.
class TCliMeldungen : public TMeldungen {
public:
    TMeldungAntwort Frage(const QString &AText, TFrageSchalter ASchalter) override {
        Zeile(AText);
        return ASchalter.AbbrechenS ? TMeldungAntwort::Abbrechen : TMeldungAntwort::Nein;
    }
    void Information(const QString &AText) override { Zeile(AText); }
    void Fehler(const QString &AText) override { Zeile(AText); }

    static void Zeile(const QString &AText) {
        QString T = AText;
        T.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        std::fprintf(stderr, "%s\n", T.toUtf8().constData());
    }
};

void Ausgabe(const QByteArray &A) {
    std::fwrite(A.constData(), 1, size_t(A.size()), stdout);
}

int Fehler(const QString &AText) {
    TCliMeldungen::Zeile(AText);
    return 1;
}

int Gebrauch() {
    TCliMeldungen::Zeile(
        QStringLiteral("Aufruf: kalvora-cli dump DATEI | write JSONDATEI DATEI | stat DATEI"));
    return 2;
}

// Loads a calendar file that must exist; the core has told the user why when it fails.
bool LadeVorhandene(const QString &ADatei, TDaten &ADaten) {
    if (!QFileInfo(ADatei).isFile()) {
        Fehler(QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(ADatei));
        return false;
    }
    return ADaten.LoadFromFile(ADatei, true, 0);
}

int Dump(const QStringList &A) {
    if (A.size() != 1)
        return Gebrauch();
    TDaten Daten;
    if (!LadeVorhandene(A[0], Daten))
        return 1;
    Ausgabe(KalenderAlsJson(Daten, Daten.GeleseneVersion()));
    return 0;
}

int Write(const QStringList &A) {
    if (A.size() != 2)
        return Gebrauch();
    QFile Json(A[0]);
    if (!Json.open(QIODevice::ReadOnly))
        return Fehler(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(A[0]));
    TDaten Daten;
    QString Text;
    if (!KalenderAusJson(Json.readAll(), Daten, Text))
        return Fehler(QStringLiteral("%1: %2").arg(A[0], Text));
    return Daten.SaveToFile(A[1]) ? 0 : 1;
}

int Stat(const QStringList &A) {
    if (A.size() != 1)
        return Gebrauch();
    TDaten Daten;
    QElapsedTimer Uhr;
    Uhr.start();
    if (!LadeVorhandene(A[0], Daten))
        return 1;
    const qint64 Nanos = Uhr.nsecsElapsed();
    qint64 Eintraege = 0;
    for (int i = 0; i < Daten.Count(); ++i)
        Eintraege += Daten[i]->Count();
    Ausgabe(QStringLiteral("Serien: %1\nEinträge: %2\nLadezeit: %3 ms\n")
                .arg(Daten.Count())
                .arg(Eintraege)
                .arg(double(Nanos) / 1e6, 0, 'f', 1)
                .toUtf8());
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication App(argc, argv);
    TCliMeldungen Meldungen;
    SetzeMeldungen(&Meldungen);

    QStringList Argumente = App.arguments().mid(1);
    if (Argumente.isEmpty())
        return Gebrauch();
    const QString Verb = Argumente.takeFirst();
    const std::map<QString, std::function<int(const QStringList &)>> Verben = {
        {QStringLiteral("dump"), Dump},
        {QStringLiteral("write"), Write},
        {QStringLiteral("stat"), Stat},
    };
    const auto Es = Verben.find(Verb);
    if (Es == Verben.end())
        return Gebrauch();
    const int Ergebnis = Es->second(Argumente);
    SetzeMeldungen(nullptr);
    return Ergebnis;
}
