// kalvora-cli: the calendar as text for terminals, braille displays and scripts.

#include "KalenderJson.h"

#include "data/EintragText.h"
#include "data/Kalenderlisten.h"
#include "data/TDaten.h"
#include "data/TGeladenClass.h"
#include "data/Uhr.h"
#include "platform/Meldungen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <vector>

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

// One verb of the program: its name, what follows it on the command line, what it does (one
// German line) and its function. The table of verbs (Verben(), at the end of this file) is the
// one source of the usage text, of "--help" (the table in README.md), and of the manual page.
struct TVerb {
    const char16_t *Name;
    const char16_t *Argumente;
    const char16_t *Beschreibung;
    int (*Ausfuehren)(const QStringList &);

    QString Aufruf() const {
        return QStringLiteral("kalvora-cli ") + QString::fromUtf16(Name) +
               (*Argumente ? QStringLiteral(" ") + QString::fromUtf16(Argumente) : QString());
    }
};
const std::vector<TVerb> &Verben();

// Every verb with its arguments, on stderr.
int Gebrauch() {
    QString Text = QStringLiteral("Aufruf:");
    for (const TVerb &V : Verben())
        Text += QStringLiteral("\n  ") + V.Aufruf();
    Text += QStringLiteral("\n  kalvora-cli --help");
    std::fprintf(stderr, "%s\n", Text.toUtf8().constData());
    return 2;
}

// The table of verbs in Markdown, as README.md shows it.
QString Hilfe() {
    QString Text = QStringLiteral("| Befehl | was er tut |\n|---|---|\n");
    for (const TVerb &V : Verben()) {
        QString Aufruf = V.Aufruf();
        Aufruf.replace(QLatin1Char('|'), QStringLiteral("\\|"));
        Text += QStringLiteral("| `") + Aufruf + QStringLiteral("` | ") +
                QString::fromUtf16(V.Beschreibung) + QStringLiteral(" |\n");
    }
    return Text;
}

// Text for the manual page's source: backslashes and hyphens escaped, no line starting with
// a control character.
QString Roff(const QString &AText) {
    QString T = AText;
    T.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    T.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (T.startsWith(QLatin1Char('.')) || T.startsWith(QLatin1Char('\'')))
        T.prepend(QStringLiteral("\\&"));
    return T;
}

// The manual page kalvora-cli(1), German, in man(7) format.
QString Handbuchseite() {
    QString T = QStringLiteral(
        ".TH KALVORA\\-CLI 1 \"\" \"Kalvora " KALVORA_VERSION "\" \"Kalvora\"\n"
        ".SH BEZEICHNUNG\n"
        "kalvora\\-cli \\- Kalvora\\-Kalenderdateien als Text f\u00fcr Terminal, Braillezeile und "
        "Skripte\n"
        ".SH \u00dcBERSICHT\n"
        ".B kalvora\\-cli\n"
        ".I BEFEHL\n"
        "[\\fIARGUMENTE\\fR]\n"
        ".br\n"
        ".B kalvora\\-cli \\-\\-help\n"
        ".SH BESCHREIBUNG\n"
        ".B kalvora\\-cli\n"
        "liest und schreibt die Kalenderdateien von\n"
        ".BR Kalvora (1)\n"
        "und gibt Tage, Zeitr\u00e4ume und Termine als Text aus. Fehler werden auf der "
        "Standardfehlerausgabe auf Deutsch gemeldet; bei einem Fehler wird nichts geschrieben.\n"
        ".SH BEFEHLE\n");
    for (const TVerb &V : Verben())
        T += QStringLiteral(".TP\n.B ") + Roff(V.Aufruf()) + QStringLiteral("\n") +
             Roff(QString::fromUtf16(V.Beschreibung)) + QStringLiteral("\n");
    T += QStringLiteral(
        ".TP\n"
        ".B kalvora\\-cli \\-\\-help\n"
        "gibt die Tabelle der Befehle aus\n"
        ".SH EXIT\\-STATUS\n"
        "0 bei Erfolg, 1 bei einem Fehler, 2 bei einem falschen Aufruf (dann wird die Liste der "
        "Befehle ausgegeben).\n"
        ".SH SIEHE AUCH\n"
        ".BR Kalvora (1)\n");
    return T;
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

bool LiesJsonDatei(const QString &ADatei, TDaten &ADaten);

int Write(const QStringList &A) {
    if (A.size() != 2)
        return Gebrauch();
    TDaten Daten;
    if (!LiesJsonDatei(A[0], Daten))
        return 1;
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

bool LiesJsonDatei(const QString &ADatei, TDaten &ADaten) {
    QFile Json(ADatei);
    if (!Json.open(QIODevice::ReadOnly)) {
        Fehler(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(ADatei));
        return false;
    }
    QString Text;
    if (!KalenderAusJson(Json.readAll(), ADaten, Text)) {
        Fehler(QStringLiteral("%1: %2").arg(ADatei, Text));
        return false;
    }
    return true;
}

bool LiesDatum(const QString &AText, TDateTime &ATag) {
    if (DatumAusText(AText, ATag) && ATag >= KalMinDatum && ATag <= KalMaxDatum)
        return true;
    Fehler(QStringLiteral("\"%1\" ist kein Datum von 01.01.1900 bis 31.12.2100.").arg(AText));
    return false;
}

int Days(const QStringList &A) {
    QStringList Dateien;
    TDateTime Von = -1, Bis = -1;
    bool Kwoche = true, Unbelegt = true, Belegt = true, Feiertag = true, Urlaub = true,
         Frei = false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        const QString &W = A[i];
        const bool MitWert = W == QStringLiteral("--from") || W == QStringLiteral("--to") ||
                             W == QStringLiteral("--today");
        if (MitWert) {
            if (i + 1 >= A.size())
                return Gebrauch();
            TDateTime Tag = 0;
            if (!LiesDatum(A[++i], Tag))
                return 1;
            if (W == QStringLiteral("--from"))
                Von = Tag;
            else if (W == QStringLiteral("--to"))
                Bis = Tag;
            else
                SetzeUhr(Tag + KodiereZeit(12, 0));
        } else if (W == QStringLiteral("--compact")) {
            SetzeKomprimiert(true);
        } else if (W == QStringLiteral("--no-weeks")) {
            Kwoche = false;
        } else if (W == QStringLiteral("--no-empty")) {
            Unbelegt = false;
        } else if (W == QStringLiteral("--no-appointments")) {
            Belegt = false;
        } else if (W == QStringLiteral("--no-holidays")) {
            Feiertag = false;
        } else if (W == QStringLiteral("--no-vacation")) {
            Urlaub = false;
        } else if (W == QStringLiteral("--free")) {
            Frei = true;
        } else if (W.startsWith(QStringLiteral("--"))) {
            return Gebrauch();
        } else {
            Dateien.append(W);
        }
    }
    if (Dateien.isEmpty() || Von < 0 || Bis < 0)
        return Gebrauch();
    if (Bis < Von)
        return Fehler(QStringLiteral("Das Ende des Zeitraums liegt vor seinem Anfang."));
    TDaten Daten;
    if (!LadeVorhandene(Dateien.takeFirst(), Daten))
        return 1;
    TGeladenClass Geladen(&Daten);
    for (const QString &Datei : Dateien) {
        if (!QFileInfo(Datei).isFile())
            return Fehler(QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(Datei));
        if (!Geladen.LadeFilename(Datei))
            return 1;
    }
    const TTagesListe Zeilen =
        Daten.Items(TVonBisClass(Von, Bis), Unbelegt, Belegt, Feiertag, Urlaub, Kwoche, Frei);
    QByteArray Text;
    for (const TTagesZeile &Z : Zeilen) {
        Text += Z.Text.toUtf8();
        Text += '\n';
    }
    Ausgabe(Text);
    return 0;
}

int Periods(const QStringList &A) {
    if (A.size() != 1)
        return Gebrauch();
    TTagesansicht Ansicht;
    if (A[0] == QStringLiteral("year"))
        Ansicht = taJahr;
    else if (A[0] == QStringLiteral("month"))
        Ansicht = taMonat;
    else if (A[0] == QStringLiteral("week"))
        Ansicht = taWoche;
    else
        return Gebrauch();
    TKalenderlisten Listen;
    Listen.KalenderlisteErstellen();
    QByteArray Text;
    for (const TPeriode &P : Listen.Liste(Ansicht)) {
        Text += (P.Label + QLatin1Char(' ') + DatumText(P.VonBis.Von) + QLatin1Char(' ') +
                 DatumText(P.VonBis.Bis))
                    .toUtf8();
        Text += '\n';
    }
    Ausgabe(Text);
    return 0;
}

int Expand(const QStringList &A) {
    if (A.size() != 1)
        return Gebrauch();
    TDaten Eingabe;
    if (!LiesJsonDatei(A[0], Eingabe))
        return 1;
    if (Eingabe.Count() != 1 || Eingabe[0]->Count() != 1)
        return Fehler(
            QStringLiteral("%1: erwartet wird genau eine Serie mit genau einem Termin.").arg(A[0]));
    TDaten Ergebnis;
    Ergebnis.Add(TTagClass(0, Eingabe[0]));
    Ausgabe(KalenderAlsJson(Ergebnis, 3));
    return 0;
}

// The verbs, one entry each, in the order of the help.
const std::vector<TVerb> &Verben() {
    static const std::vector<TVerb> Tabelle = {
        {u"dump", u"DATEI",
         u"gibt eine Kalenderdatei als JSON aus (Tage als Tagesnummern, Zeiten als hh:mm)", Dump},
        {u"write", u"JSONDATEI DATEI", u"schreibt solches JSON als Kalenderdatei (Version 3)",
         Write},
        {u"stat", u"DATEI",
         u"l\u00e4dt eine Datei und gibt ihre Serien, Eintr\u00e4ge und Ladezeit aus", Stat},
        {u"days",
         u"DATEI... --from TT.MM.JJJJ --to TT.MM.JJJJ [--today TT.MM.JJJJ] [--compact] "
         u"[--no-weeks] [--no-empty] [--no-appointments] [--no-holidays] [--no-vacation] "
         u"[--free]",
         u"die Tagesliste eines Zeitraums: die erste Datei ist der Kalender, weitere Dateien "
         u"werden zur Anzeige geladen",
         Days},
        {u"periods", u"year|month|week",
         u"alle Zeitr\u00e4ume einer Ansicht: Bezeichnung, erster Tag, letzter Tag", Periods},
        {u"expand", u"JSONDATEI", u"erweitert eine Serie mit einer Vorlage (JSON wie von dump)",
         Expand},
    };
    return Tabelle;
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
    if (Verb == QLatin1String("--help") || Verb == QLatin1String("-h")) {
        Ausgabe(Hilfe().toUtf8());
        return 0;
    }
    if (Verb == QLatin1String("--manpage")) {
        Ausgabe(Handbuchseite().toUtf8());
        return 0;
    }
    for (const TVerb &V : Verben())
        if (Verb == QString::fromUtf16(V.Name)) {
            const int Ergebnis = V.Ausfuehren(Argumente);
            SetzeMeldungen(nullptr);
            return Ergebnis;
        }
    return Gebrauch();
}
