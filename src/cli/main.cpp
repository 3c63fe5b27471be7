// kalvora-cli: the calendar as text for terminals, braille displays and scripts.

#include "InfosVerben.h"
#include "KalenderJson.h"

#include "caldav/Abgleich.h"

#include "data/DateiRegeln.h"
#include "data/DateiText.h"
#include "data/EintragText.h"
#include "data/Eintragsbefehle.h"
#include "data/KalenderDatei.h"
#include "data/Kalenderlisten.h"
#include "data/TDaten.h"
#include "data/TGeladenClass.h"
#include "data/TKalenderDokument.h"
#include "data/Uhr.h"
#include "erinnerung/Erinnerungsplan.h"
#include "erinnerung/Erinnerungswerte.h"
#include "ical/ICalendar.h"
#include "infos/Uebersichten.h"
#include "platform/Einstellungen.h"
#include "platform/Meldungen.h"
#include "search/Eintragssuche.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSslCertificate>
#include <QStringList>
#include <QTimeZone>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Every box of the core becomes one line on stderr.
class TCliMeldungen : public TMeldungen {
public:
    // Prints the question and answers it on the user's behalf with the declining choice: Abbrechen
    // when the question offers it, otherwise Nein. A core function that asks before it goes on is
    // therefore never told yes by this program.
    TMeldungAntwort Frage(const QString &AText, TFrageSchalter ASchalter) override {
        Zeile(AText);
        return ASchalter.AbbrechenS ? TMeldungAntwort::Abbrechen : TMeldungAntwort::Nein;
    }
    void Information(const QString &AText) override { Zeile(AText); }
    void Fehler(const QString &AText) override { Zeile(AText); }

    // Static, so the free functions here can report without an instance. Each CR LF pair becomes
    // one blank, which keeps a box text of several lines on one line; a lone LF would stay. It
    // writes to stderr, so messages do not mix with results on stdout.
    static void Zeile(const QString &AText) {
        QString T = AText;
        T.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        std::fprintf(stderr, "%s\n", T.toUtf8().constData());
    }
};

// Reports and yields exit code 1, so a verb can end with "return Fehler(...)". Helpers that return
// bool call it for the message alone and drop the number.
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
    // Gets the words after the verb, with --crlf already taken out by main. The result becomes the
    // exit code: 0 for success, 1 for an error, 2 for a wrong call.
    int (*Ausfuehren)(const QStringList &);

    QString Aufruf() const {
        // The blank is added only together with arguments, so a verb with an empty Argumente gets
        // no trailing blank in the help or the manual page.
        return QStringLiteral("kalvora-cli ") + QString::fromUtf16(Name) +
               (*Argumente ? QStringLiteral(" ") + QString::fromUtf16(Argumente) : QString());
    }
};
// Declared ahead because of a circle: the table needs the verb functions, those need Gebrauch, and
// Gebrauch walks the table.
const std::vector<TVerb> &Verben();

// The usage synopsis: every verb with its arguments, and the options of every verb.
QString Synopsis() {
    QString Text = QStringLiteral("Aufruf:");
    for (const TVerb &V : Verben())
        Text += QStringLiteral("\n  ") + V.Aufruf();
    // These calls are handled in main and have no entry in the table, so they are written out by
    // hand here and again in Handbuchseite.
    Text += QStringLiteral("\n  kalvora-cli --help | --version"
                           "\nOptionen aller Befehle:"
                           "\n  --crlf   Zeilen enden mit CR LF statt LF"
                           "\nWas die Befehle tun, sagt \"man kalvora-cli\".\n");
    return Text;
}

// The synopsis on stderr, after a wrong call.
int Gebrauch() {
    // Goes to stderr, so a script that captures stdout after a wrong call gets no usage text mixed
    // into its data. The result 2 tells a wrong call from a failed one.
    std::fputs(Synopsis().toUtf8().constData(), stderr);
    return 2;
}

// Output that could not be written (a full disk, a closed pipe) is an error: a German line
// on stderr and exit code 1 instead of a success.
int AusgabeBeenden(int AErgebnis) {
    // Output is buffered, so a full disk may show only at this flush. The ferror test is needed as
    // well: an earlier write can have failed although the last flush succeeds.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return AErgebnis;
    // Kept before any other call, since building the strings below may change errno.
    const int Grund = errno;
    QString Text = QStringLiteral("Die Ausgabe konnte nicht geschrieben werden");
    if (Grund == ENOSPC)
        Text += QStringLiteral(": Auf dem Ziel ist kein Platz mehr.");
    else if (Grund == EPIPE)
        Text += QStringLiteral(": Der Empfänger hat die Ausgabe nicht mehr angenommen.");
    else
        Text += QStringLiteral(" (Fehler %1).").arg(Grund);
    TCliMeldungen::Zeile(Text);
    // An error code the verb already had is kept: 2 stays 2, while 0 becomes 1.
    return AErgebnis == 0 ? 1 : AErgebnis;
}

// The table of verbs in Markdown, as README.md shows it.
QString Hilfe() {
    QString Text = QStringLiteral("| Befehl | was er tut |\n|---|---|\n");
    for (const TVerb &V : Verben()) {
        QString Aufruf = V.Aufruf();
        // A bare "|" would end the table cell, so "year|month|week" is written as
        // "year\|month\|week".
        Aufruf.replace(QLatin1Char('|'), QStringLiteral("\\|"));
        Text += QStringLiteral("| `") + Aufruf + QStringLiteral("` | ") +
                QString::fromUtf16(V.Beschreibung) + QStringLiteral(" |\n");
    }
    return Text;
}

// Text for the manual page's source: backslashes and hyphens escaped, no line starting with
// a control character.
QString Roff(const QString &AText) {
    // The backslash has to be replaced first. "a-b" becomes "a\-b"; in the reverse order the
    // backslash just added would be escaped again and the page would show it as text.
    QString T = AText;
    T.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    T.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // At the start of a line roff takes a dot or an apostrophe as the start of a request and would
    // swallow the text. The zero-width "\&" in front makes it ordinary text.
    if (T.startsWith(QLatin1Char('.')) || T.startsWith(QLatin1Char('\'')))
        T.prepend(QStringLiteral("\\&"));
    return T;
}

// The manual page kalvora-cli(1), German, in man(7) format.
QString Handbuchseite() {
    // The fixed parts carry their roff escapes by hand and must not go through Roff, which would
    // escape them twice. KALVORA_VERSION has to be a string literal, because it is joined to its
    // neighbours at compile time.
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
        ".br\n"
        ".B kalvora\\-cli \\-\\-version\n"
        ".SH BESCHREIBUNG\n"
        ".B kalvora\\-cli\n"
        "liest und schreibt die Kalenderdateien von\n"
        ".BR Kalvora (1)\n"
        "und gibt Tage, Zeitr\u00e4ume und Termine als Text aus. Fehler werden auf der "
        "Standardfehlerausgabe auf Deutsch gemeldet; bei einem Fehler wird nichts geschrieben. "
        "Die Zeilen der Ausgabe enden mit LF, mit der Option\n"
        ".B \\-\\-crlf\n"
        "(bei jedem Befehl) mit CR LF.\n"
        ".SH BEFEHLE\n");
    // Each verb becomes a tagged paragraph: .TP, the call in bold as the tag, the description as
    // the body. Both texts come from the table unescaped and are escaped here, each as a line of
    // its own.
    for (const TVerb &V : Verben())
        T += QStringLiteral(".TP\n.B ") + Roff(V.Aufruf()) + QStringLiteral("\n") +
             Roff(QString::fromUtf16(V.Beschreibung)) + QStringLiteral("\n");
    T += QStringLiteral(
        ".TP\n"
        ".B kalvora\\-cli \\-\\-help\n"
        "gibt die Aufrufe aller Befehle aus\n"
        ".TP\n"
        ".B kalvora\\-cli \\-\\-version\n"
        "gibt Namen und Version des Programms aus\n"
        ".SH OPTIONEN\n"
        ".TP\n"
        ".B \\-\\-crlf\n"
        "die Zeilen der Ausgabe enden mit CR LF statt mit LF\n"
        ".SH EXIT\\-STATUS\n"
        "0 bei Erfolg, 1 bei einem Fehler (auch wenn die Ausgabe nicht geschrieben werden "
        "konnte), 2 bei einem falschen Aufruf (dann wird die Liste der Aufrufe ausgegeben).\n"
        ".SH SIEHE AUCH\n"
        ".BR Kalvora (1)\n");
    return T;
}

// Loads a calendar file that must exist; false, with why on stderr, when it fails.
bool LadeVorhandene(const QString &ADatei, TKalenderDokument &AKalender) {
    // Checked before loading because a missing file is an error for the verbs that come here.
    // Verbs that may create a calendar ask QFileInfo::exists first and skip this call when there
    // is no file.
    if (!DateiVorhanden(ADatei))
        return false;
    const TLadeErgebnis E = AKalender.Laden(ADatei);
    // The note on replaced texts does not depend on the outcome: it is printed before OkS is
    // looked at, so a load can give both this line and an error line.
    if (!E.Ersetzt.isEmpty())
        TCliMeldungen::Zeile(ErsetztHinweis(E.Ersetzt));
    if (!E.OkS)
        TCliMeldungen::Zeile(E.Fehler);
    return E.OkS;
}
// For verbs that only read. The document is a temporary wrapper around the caller's ADaten: it is
// gone on return while the loaded data stays with the caller. A verb that saves needs the other
// overload, since Speichern works on the document.
bool LadeVorhandene(const QString &ADatei, TDaten &ADaten) {
    TKalenderDokument Kalender(&ADaten);
    return LadeVorhandene(ADatei, Kalender);
}

// Saves the calendar to its file (atomically); false, with why on stderr, when it fails.
bool Speichern(TKalenderDokument &AKalender) {
    // No path is passed: the document writes to the file name it holds, so a load or
    // SetzeDateiname must have come first.
    const TSpeicherErgebnis E = AKalender.Speichern();
    if (!E.OkS)
        TCliMeldungen::Zeile(E.Fehler);
    return E.OkS;
}

// Passes on the version number read from the file, so the JSON tells which version the file had.
// Expand, which has no calendar file, gives a fixed 3 instead.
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

// Reads the JSON completely before the target gets its name and is written. JSON that is refused
// ends the verb with 1 and leaves an existing target as it was.
int Write(const QStringList &A) {
    if (A.size() != 2)
        return Gebrauch();
    TKalenderDokument Kalender;
    if (!LiesJsonDatei(A[0], Kalender.Daten()))
        return 1;
    // The target is not loaded, so nothing of an existing file is merged: the saved calendar holds
    // just what the JSON describes.
    Kalender.SetzeDateiname(A[1]);
    return Speichern(Kalender) ? 0 : 1;
}

int Stat(const QStringList &A) {
    if (A.size() != 1)
        return Gebrauch();
    TDaten Daten;
    QElapsedTimer Uhr;
    // The measured time covers the check that the file exists and the load, not the counting
    // below.
    Uhr.start();
    if (!LadeVorhandene(A[0], Daten))
        return 1;
    const qint64 Nanos = Uhr.nsecsElapsed();
    qint64 Eintraege = 0;
    // Adds up the records of each series: two series with 3 and 4 records give "Serien: 2" and
    // "Einträge: 7". The time is turned from nanoseconds into milliseconds with one decimal, so
    // 2345678 ns is shown as 2.3 ms.
    for (int i = 0; i < Daten.Count(); ++i)
        Eintraege += Daten[i]->Count();
    Ausgabe(QStringLiteral("Serien: %1\nEinträge: %2\nLadezeit: %3 ms\n")
                .arg(Daten.Count())
                .arg(Eintraege)
                .arg(double(Nanos) / 1e6, 0, 'f', 1)
                .toUtf8());
    return 0;
}

// Used by Write and Expand. It reports the reason itself, so a caller just returns 1 on false and
// makes no use of ADaten.
bool LiesJsonDatei(const QString &ADatei, TDaten &ADaten) {
    QFile Json(ADatei);
    if (!Json.open(QIODevice::ReadOnly)) {
        Fehler(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(ADatei));
        return false;
    }
    QString Text;
    if (!KalenderAusJson(Json.readAll(), ADaten, Text)) {
        // Both texts go into one arg call on purpose of order: a "%2" inside the file name is then
        // left alone, where two chained calls would fill it with the error text.
        Fehler(QStringLiteral("%1: %2").arg(ADatei, Text));
        return false;
    }
    return true;
}

// Both ends of the range are allowed. ATag is compared only after the text has been parsed, and on
// false it must not be used. The message is printed here, while the exit code is left to the
// caller: days returns 1 for a bad date, search returns 2.
bool LiesDatum(const QString &AText, TDateTime &ATag) {
    if (DatumAusText(AText, ATag) && ATag >= KalMinDatum && ATag <= KalMaxDatum)
        return true;
    Fehler(QStringLiteral("\"%1\" ist kein Datum von 01.01.1900 bis 31.12.2100.").arg(AText));
    return false;
}

// The longest period (in days, less one) whose day list reads only the series in it.
constexpr TDateTime KurzerZeitraum = 31;

// The day list of a period; with AUebersichtS the shown-days overview of it (the program's
// text: long texts appended, lines ended by CR LF).
int TagesZeilen(const QStringList &A, bool AUebersichtS) {
    // Files and options may come in any order; the first file is the calendar, the others are
    // loaded on top for display. An option given twice is no error, the last one counts.
    QStringList Dateien;
    // -1 stands for "not given". Both ends are required, so one that is still negative after the
    // loop leads to the usage text.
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
            // The step ++i takes the value out of the list, so the loop does not see it again as a
            // file name.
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
            // Like the clock, this is a setting outside the list call, so it too must be made
            // before the lines are built.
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
            // A word with two leading dashes is never taken as a file here, so a mistyped option
            // ends in the usage text instead of an error about a missing file. A file with such a
            // name can be given with a path, as "./--name".
            return Gebrauch();
        } else {
            Dateien.append(W);
        }
    }
    if (Dateien.isEmpty() || Von < 0 || Bis < 0)
        return Gebrauch();
    // Equal days are allowed and give a list of one day.
    if (Bis < Von)
        return Fehler(QStringLiteral("Das Ende des Zeitraums liegt vor seinem Anfang."));
    TDaten Daten;
    // A few days need only the series with records on them (the same lines as from the whole
    // calendar); a longer period has most long series in it and reads the whole file.
    const QString Kalender = Dateien.takeFirst();
    // The difference leaves out one end: 1 to 31 January is 30 and takes the short way, 1 January
    // to 1 February is 31 and reads the whole file. After the short way Daten holds only part of
    // the calendar, so it must not be saved.
    if (Bis - Von < KurzerZeitraum) {
        if (!DateiVorhanden(Kalender) ||
            !TKalenderDatei::LadenZeitraum(Daten, Kalender, GanzerTag(Von), GanzerTag(Bis)))
            return 1;
    } else if (!LadeVorhandene(Kalender, Daten)) {
        return 1;
    }
    // Built after Daten and therefore destroyed before it, as it was given a pointer to it.
    TGeladenClass Geladen(&Daten);
    // The calendar was already removed by takeFirst, so this loop sees the additional files alone.
    // One that cannot be loaded ends the verb before anything is put out.
    for (const QString &Datei : Dateien) {
        if (!DateiVorhanden(Datei))
            return 1;
        if (!Geladen.LadeFilename(Datei))
            return 1;
    }
    // Six switches of the same type in a row: the compiler does not notice two that are exchanged.
    // The order is empty days, appointments, holidays, vacation, week lines, free days.
    const TTagesListe Zeilen =
        Daten.Items(TVonBisClass(Von, Bis), Unbelegt, Belegt, Feiertag, Urlaub, Kwoche, Frei);
    if (AUebersichtS) {
        Ausgabe(KalenderInText(Zeilen).toUtf8());
        return 0;
    }
    QByteArray Text;
    // The lines are collected first and put out in one call. They end with a plain LF here; main
    // has passed the choice of --crlf to SetzeCrLf before the verb runs.
    for (const TTagesZeile &Z : Zeilen) {
        Text += Z.Text.toUtf8();
        Text += '\n';
    }
    Ausgabe(Text);
    return 0;
}

int Days(const QStringList &A) {
    return TagesZeilen(A, false);
}

int Shown(const QStringList &A) {
    return TagesZeilen(A, true);
}

// The three words are compared exactly, so "Year" is a wrong call. The result does not depend on a
// calendar file.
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
    // Has to run before Liste is asked: it builds the lists that the loop below reads.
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

// Shows what the core makes of one record used as a template, without a calendar file: JSON in,
// JSON out.
int Expand(const QStringList &A) {
    if (A.size() != 1)
        return Gebrauch();
    TDaten Eingabe;
    if (!LiesJsonDatei(A[0], Eingabe))
        return 1;
    // The order of the tests matters: the first series is touched only when there is exactly one,
    // so a document without series gets the message and no access past the end.
    if (Eingabe.Count() != 1 || Eingabe[0]->Count() != 1)
        return Fehler(
            QStringLiteral("%1: erwartet wird genau eine Serie mit genau einem Termin.").arg(A[0]));
    TDaten Ergebnis;
    // The pair of record number 0 and the series is the template. It is added to an empty
    // collection, so everything in the output stems from this one series.
    Ergebnis.Add(TTagClass(0, Eingabe[0]));
    Ausgabe(KalenderAlsJson(Ergebnis, 3));
    return 0;
}

// The interval names of the command line, in the order of the intervals.
const char *const IntervallNamen[AnzeigenTypAnzahl] = {
    "einmalig",         "taeglich",       "woechentlich",  "2-woechentlich",
    "3-woechentlich",   "4-woechentlich", "monatlich",     "2-monatlich",
    "vierteljaehrlich", "4-monatlich",    "halbjaehrlich", "jaehrlich"};

// The index in IntervallNamen is the value of the enum, so the names must keep the order of
// TAnzeigenTyp and of IntervallTexte. Case and outer blanks do not matter: " Monatlich " is found
// at index 6. The display text of the program is accepted as well as the name. Without a match
// AIntervall keeps its value.
bool LiesIntervall(const QString &AText, TAnzeigenTyp &AIntervall) {
    const QString T = AText.trimmed().toLower();
    for (int I = 0; I < AnzeigenTypAnzahl; ++I) {
        if (T == QLatin1String(IntervallNamen[I]) || T == IntervallTexte[I].toLower()) {
            AIntervall = TAnzeigenTyp(I);
            return true;
        }
    }
    // Lists the command line names alone; the display texts are accepted but not offered.
    QStringList Namen;
    for (const char *N : IntervallNamen)
        Namen << QLatin1String(N);
    Fehler(QStringLiteral("\"%1\" ist kein Intervall. Möglich sind: %2.")
               .arg(AText, Namen.join(QStringLiteral(", "))));
    return false;
}

// The options of a verb: "--name value" pairs and "--flag" switches; false (after a message)
// for an unknown option or a missing value.
bool Optionen(const QStringList &A, const QStringList &AMitWert, const QStringList &AOhneWert,
              QString &ADatei, std::map<QString, QString> &AWerte) {
    // ADatei is input and output. If it is empty, the first free word fills it and a second one is
    // an error; Sync passes it filled, so there any free word is refused. Options land in AWerte
    // under their full name with the dashes. Callers return 2 on false.
    for (qsizetype i = 0; i < A.size(); ++i) {
        const QString &W = A[i];
        if (AMitWert.contains(W)) {
            // Only the end of the list counts as a missing value. The next word is taken whatever
            // it looks like, so a text may start with dashes: "--text --long" gives the text
            // "--long".
            if (i + 1 >= A.size()) {
                Fehler(QStringLiteral("Nach %1 fehlt der Wert.").arg(W));
                return false;
            }
            // A second value would silently replace the first, so it is refused. A switch may be
            // repeated, as that changes nothing.
            if (AWerte.count(W)) {
                Fehler(QStringLiteral("%1 ist mehrfach angegeben.").arg(W));
                return false;
            }
            AWerte[W] = A[++i];
        } else if (AOhneWert.contains(W)) {
            // The value of a switch is empty and has no meaning; callers ask with count whether
            // the key is there.
            AWerte[W] = QString();
        } else if (W.startsWith(QStringLiteral("--")) || !ADatei.isEmpty()) {
            Fehler(QStringLiteral("Unbekannte Angabe \"%1\".").arg(W));
            return false;
        } else {
            ADatei = W;
        }
    }
    if (ADatei.isEmpty()) {
        Fehler(QStringLiteral("Die Kalenderdatei fehlt."));
        return false;
    }
    return true;
}

// Checks all arguments and builds one series with one record before the calendar is opened, so a
// wrong value cannot touch the file. The core then adds the series, extended from that record.
int Add(const QStringList &A) {
    QString Datei;
    std::map<QString, QString> W;
    if (!Optionen(A,
                  {QStringLiteral("--date"), QStringLiteral("--to"), QStringLiteral("--time"),
                   QStringLiteral("--text"), QStringLiteral("--long"), QStringLiteral("--interval"),
                   QStringLiteral("--type")},
                  {QStringLiteral("--whole-day")}, Datei, W))
        return 2;
    // Presence has to be asked with count: W[...] creates a missing key with an empty value and
    // would make a later count say yes.
    if (!W.count(QStringLiteral("--date")) || !W.count(QStringLiteral("--text")))
        return Fehler(QStringLiteral("--date und --text müssen angegeben werden."));

    TDatenClass Serie;
    TDatumClass R;
    TDateTime Von = 0;
    if (!LiesDatum(W[QStringLiteral("--date")], Von))
        return 1;
    // Without --to the entry lasts one day.
    TDateTime Bis = Von;
    if (W.count(QStringLiteral("--to")) && !LiesDatum(W[QStringLiteral("--to")], Bis))
        return 1;
    if (Bis < Von)
        return Fehler(QStringLiteral("Das Ende des Eintrags liegt vor seinem Anfang."));
    // Read before the length is checked, because the longest allowed duration depends on the
    // interval. Without the option the series keeps the interval it was constructed with.
    if (W.count(QStringLiteral("--interval")) &&
        !LiesIntervall(W[QStringLiteral("--interval")], Serie.AnzeigenTyp))
        return 1;
    // Both ends belong to the entry: 10 May to 12 May is a difference of 2 and a duration of 3
    // days.
    const int Dauer = int(Bis - Von) + 1;
    const int Max = MaxDauer(Serie.AnzeigenTyp);
    if (Dauer > Max)
        return Fehler(QStringLiteral("Ein Eintrag mit dem Intervall \"%1\" dauert höchstens %2 %3.")
                          .arg(IntervallTexte[Serie.AnzeigenTyp])
                          .arg(Max)
                          .arg(TageTexte[Max == 1 ? 1 : 0]));
    if (W.count(QStringLiteral("--time")) && W.count(QStringLiteral("--whole-day")))
        return Fehler(QStringLiteral("--time und --whole-day schließen einander aus."));
    // Leaving out --time is what makes an entry whole-day; --whole-day merely says so openly and
    // is refused next to --time.
    R.GanzerTagS = !W.count(QStringLiteral("--time"));
    // A whole-day entry carries 07:00 as its start time too; a given --time overwrites it below.
    R.VonZeit = KodiereZeit(7, 0);
    if (W.count(QStringLiteral("--time"))) {
        const QString Zeit = W[QStringLiteral("--time")];
        // A time is a fraction of a day, so 0 is midnight and 1 would already be the next day. The
        // lower end is allowed, the upper one is not.
        if (!ZeitAusText(Zeit, R.VonZeit) || R.VonZeit < 0 || R.VonZeit >= 1)
            return Fehler(QStringLiteral("\"%1\" ist keine Uhrzeit (hh:mm).").arg(Zeit));
        int Stunde = 0, Minute = 0;
        // Taking the time apart and putting it together again leaves hour and minute alone, so the
        // stored fraction is the one KodiereZeit gives for that minute, whatever the parser
        // returned.
        DekodiereZeit(R.VonZeit, Stunde, Minute);
        R.VonZeit = KodiereZeit(Stunde, Minute);
    }
    // Texts the calendar file cannot carry as they are are made fit for it, and told.
    Serie.Kurztext = W[QStringLiteral("--text")];
    // If --long was not given, the lookup creates an empty text, which stands for no long text.
    Serie.Langtext = W[QStringLiteral("--long")];
    // Runs before trimming and the length checks, because it may change the texts: what is
    // measured must be what will be stored. The result is kept, since the note about it is printed
    // only after the save.
    const bool ErsetztS = SerieFuerDatei(Serie);
    Serie.Kurztext = Serie.Kurztext.trimmed();
    Serie.Langtext = Serie.Langtext.trimmed();
    if (Serie.Kurztext.isEmpty())
        return Fehler(QStringLiteral("Es wurde noch kein Kurztext eingegeben!"));
    // size counts UTF-16 units, not visible characters, so a character outside the basic plane,
    // such as an emoji, uses up two of the 35.
    if (Serie.Kurztext.size() > 35)
        return Fehler(QStringLiteral("Der Kurztext ist länger als 35 Zeichen."));
    if (Serie.Langtext.size() > 1024)
        return Fehler(QStringLiteral("Der Langtext ist länger als 1024 Zeichen."));
    // Without --type the series keeps the type it was constructed with.
    if (W.count(QStringLiteral("--type"))) {
        const QString Typ = W[QStringLiteral("--type")].trimmed().toLower();
        if (Typ == QStringLiteral("termin"))
            Serie.TagTyp = ttTermin;
        else if (Typ == QStringLiteral("urlaub"))
            Serie.TagTyp = ttUrlaub;
        else if (Typ == QStringLiteral("feiertag"))
            Serie.TagTyp = ttFeiertag;
        else
            return Fehler(QStringLiteral("\"%1\" ist kein Eintragstyp (termin, feiertag, urlaub).")
                              .arg(W[QStringLiteral("--type")]));
    }
    // The series runs to the last day of the calendar, so a repeating interval is extended up to
    // 31.12.2100.
    Serie.EndeDatum = KalMaxDatum;
    // Datum and VonDatum are both the first day of the span, BisDatum is the last; for a single
    // day all three are equal.
    R.Datum = R.VonDatum = Von;
    R.BisDatum = Bis;
    Serie.Add(R);

    // A calendar that does not exist yet is created.
    TKalenderDokument Kalender;
    // The name is set even when there is no file yet, as the save needs it to create one.
    Kalender.SetzeDateiname(Datei);
    // A file that exists but cannot be loaded ends the verb. Going on would replace it with a
    // calendar that holds just the new entry.
    if (QFileInfo::exists(Datei) && !LadeVorhandene(Datei, Kalender))
        return 1;
    // The 0 is the number of the record added above. The result is the series inside the calendar,
    // not the local one, and is null when it was not added; in that case nothing is saved.
    const TDatenClass *Neu = NeueSerieHinzufuegen(Kalender.Daten(), TTagClass(0, &Serie));
    if (!Neu || !Speichern(Kalender))
        return 1;
    // Said after the save, with the short text as it now stands in the calendar.
    if (ErsetztS)
        TCliMeldungen::Zeile(ErsetztHinweis({Neu->Kurztext}));
    Ausgabe((EintragText(Neu, 0) + QLatin1Char('\n')).toUtf8());
    return 0;
}

// The entry is named by its place in the day's list, so the same list has to be built here before
// anything can be removed.
int Delete(const QStringList &A) {
    QString Datei;
    std::map<QString, QString> W;
    if (!Optionen(A, {QStringLiteral("--date"), QStringLiteral("--entry")},
                  {QStringLiteral("--series")}, Datei, W))
        return 2;
    if (!W.count(QStringLiteral("--date")) || !W.count(QStringLiteral("--entry")))
        return Fehler(QStringLiteral("--date und --entry müssen angegeben werden."));
    TDateTime Tag = 0;
    if (!LiesDatum(W[QStringLiteral("--date")], Tag))
        return 1;
    bool ZahlS = false;
    // ZahlS is false for text such as "2x" or an empty value, where toInt alone would return 0
    // without saying why. Numbers start at 1.
    const int Nr = W[QStringLiteral("--entry")].toInt(&ZahlS);
    if (!ZahlS || Nr < 1)
        return Fehler(QStringLiteral("\"%1\" ist keine Eintragsnummer (1, 2, ...).")
                          .arg(W[QStringLiteral("--entry")]));
    TKalenderDokument Kalender;
    if (!LadeVorhandene(Datei, Kalender))
        return 1;
    TDaten &Daten = Kalender.Daten();
    // The entry lines of the day as the day list shows them with every kind of day on.
    const TTagesListe Zeilen =
        Daten.Items(TVonBisClass(Tag, Tag), true, true, true, true, false, false);
    QList<TTagesZeile> Eintraege;
    // Lines without an entry behind them do not count. All kinds of entries are switched on, so
    // the number also counts those that a list made with --no-holidays, for example, would leave
    // out.
    for (const TTagesZeile &Z : Zeilen)
        if (Z.Tag && Z.Tag->DatenClass)
            Eintraege.append(Z);
    // Nr is at least 1 and here at most the number of entries, so the index Nr - 1 below exists.
    // With two entries on the day, --entry 3 ends here.
    if (Nr > Eintraege.size())
        return Fehler(QStringLiteral("Am %1 gibt es keinen Eintrag %2 (Einträge: %3).")
                          .arg(DatumText(Tag))
                          .arg(Nr)
                          .arg(Eintraege.size()));
    // Tag and line are copied before the removal, because the line is printed after the series or
    // span it describes has gone.
    const TTagClass T = *Eintraege[Nr - 1].Tag;
    const QString Zeile = Eintraege[Nr - 1].Text;
    // With --series the series is removed with all its records. Otherwise one span goes, and its
    // number is looked up from the tag of the line.
    if (W.count(QStringLiteral("--series")))
        SerieEntfernen(Daten, T.DatenClass);
    else
        SpanneLoeschen(Daten, T.DatenClass, T.DatenClass->FindeDatumVonBisNr(T));
    if (!Speichern(Kalender))
        return 1;
    // Printed after the save, so a deleted line on stdout means that the file has been written.
    Ausgabe((Zeile + QLatin1Char('\n')).toUtf8());
    return 0;
}

// Counts records, not series. Import calls it for the calendar before and after the merge, to give
// both numbers in its report.
qint64 Eintraege(const TDaten &ADaten) {
    qint64 N = 0;
    for (int I = 0; I < ADaten.Count(); ++I)
        N += ADaten[I]->Count();
    return N;
}

// Merges the entries of SOURCE into the calendar file TARGET, as the menu command
// "Importieren..." merges a file into the open calendar, and saves TARGET.
int Import(const QStringList &A) {
    if (A.size() != 2)
        return Gebrauch();
    const QString &Ziel = A[0];
    const QString &Quelle = A[1];
    // Comes before any reading, so a call that names the same calendar twice ends without touching
    // it.
    if (SelbstImport(Ziel, Quelle))
        return Fehler(SelbstImportText(Ziel));
    if (!DateiVorhanden(Quelle))
        return 1;
    TKalenderDokument Kalender;
    if (!LadeVorhandene(Ziel, Kalender))
        return 1;
    TDaten &Daten = Kalender.Daten();
    // A copy of the state before the merge. It serves twice: to see whether anything changed, and
    // for the "vorher" numbers of the report.
    const TDaten Vorher(Daten);
    if (!Daten.Import(Quelle))
        return 1;
    // No difference means no write: the target file stays as it is, and the call still counts as a
    // success.
    if (Daten.Ident(&Vorher, false)) {
        Ausgabe(
            QStringLiteral("Nichts importiert: alle Einträge sind schon vorhanden.\n").toUtf8());
        return 0;
    }
    if (!Speichern(Kalender))
        return 1;
    Ausgabe(QStringLiteral("Serien: %1 (vorher %2)\nEinträge: %3 (vorher %4)\n")
                .arg(Daten.Count())
                .arg(Vorher.Count())
                .arg(Eintraege(Daten))
                .arg(Eintraege(Vorher))
                .toUtf8());
    return 0;
}

// The search in entries as the main window runs it: FILE... TERM [--in short|long|both]
// [--from TT.MM.JJJJ]. One line per found series in the found list's order, the short text
// in quotation marks and the day the main window would jump to; 1 when nothing was found.
int Search(const QStringList &A) {
    // Free words are collected first and divided afterwards: the last is the term, the first is
    // the calendar, those between are additional files. That is why a term with two leading dashes
    // cannot be given.
    QStringList Frei;
    int SuchNr = sbKurztext;
    TDateTime Start = Heute();
    bool InS = false, VonS = false;
    for (qsizetype I = 0; I < A.size(); ++I) {
        const QString &W = A[I];
        // An option is matched only the first time. A second --in or --from falls through to the
        // branch for unknown options and gives the usage text.
        if (W == QStringLiteral("--in") && !InS) {
            if (I + 1 >= A.size())
                return Gebrauch();
            const QString Wert = A[++I];
            if (Wert == QStringLiteral("short"))
                SuchNr = sbKurztext;
            else if (Wert == QStringLiteral("long"))
                SuchNr = sbLangtext;
            else if (Wert == QStringLiteral("both"))
                SuchNr = sbBeide;
            else
                return Gebrauch();
            InS = true;
        } else if (W == QStringLiteral("--from") && !VonS) {
            if (I + 1 >= A.size())
                return Gebrauch();
            // A bad date gives 2 here, not 1 as in days or add, which keeps it apart from the 1
            // that stands for nothing found.
            if (!LiesDatum(A[++I], Start))
                return 2;
            VonS = true;
        } else if (W.startsWith(QStringLiteral("--"))) {
            return Gebrauch();
        } else {
            Frei.append(W);
        }
    }
    // At least one file and the term are needed. An empty term is refused too.
    if (Frei.size() < 2 || Frei.last().isEmpty())
        return Gebrauch();
    // Lowered before the search gets it, so capitals in the term play no part; the message for no
    // match quotes it in this form.
    const QString Begriff = Frei.takeLast().toLower();
    TDaten Daten;
    if (!LadeVorhandene(Frei.takeFirst(), Daten))
        return 1;
    TGeladenClass Geladen(&Daten);
    for (const QString &Datei : Frei) {
        if (!DateiVorhanden(Datei))
            return 1;
        if (!Geladen.LadeFilename(Datei))
            return 1;
    }
    const QList<TFundstelle> Funde = EintraegeSuchen(Daten, Begriff, SuchNr, Start);
    if (Funde.isEmpty())
        return Fehler(QStringLiteral("Der Suchbegriff \"%1\" wurde nicht gefunden!").arg(Begriff));
    QByteArray Text;
    for (const TFundstelle &F : Funde) {
        // The tag names series and record number; the date printed is that of this record, the one
        // the search chose for the start day.
        Text += (F.Zeile + QLatin1Char(' ') + DatumText((*F.Tag.DatenClass)[F.Tag.DatumNr].Datum))
                    .toUtf8();
        Text += '\n';
    }
    Ausgabe(Text);
    return 0;
}

// Merges the events of an iCalendar file into the calendar file CAL (created when it is
// missing), as "iCalendar importieren..." merges them into the open calendar.
int IcsImport(const QStringList &A) {
    if (A.size() != 2)
        return Gebrauch();
    const QString &Kal = A[0];
    TKalenderDokument Kalender;
    Kalender.SetzeDateiname(Kal);
    // As in Add: a missing file is fine, one that exists but cannot be read is not.
    if (QFileInfo::exists(Kal) && !LadeVorhandene(Kal, Kalender))
        return 1;
    TDaten &Daten = Kalender.Daten();
    // Not const, because its series are released further down once they have been taken over.
    TICalLesen Gelesen = ICalLesen(A[1]);
    if (!Gelesen.Fehler.isEmpty())
        return Fehler(Gelesen.Fehler);
    const int Anzahl = ICalUebernehmen(Daten, Gelesen.Serien);
    if (!Gelesen.Ersetzt.isEmpty())
        TCliMeldungen::Zeile(ErsetztHinweis(Gelesen.Ersetzt));
    // This note goes to stdout with the result, unlike the note on replaced texts above, which
    // goes to stderr.
    if (const QString Kodierung = ICalKodierungHinweis(Gelesen); !Kodierung.isEmpty())
        Ausgabe((Kodierung + QLatin1Char('\n')).toUtf8());
    // The calendar holds what was taken over: the series read are given up before the save.
    std::vector<TDatenClass>().swap(Gelesen.Serien);
    // With nothing taken over there is no save, so a calendar file that was missing is not created
    // either.
    if (Anzahl == 0) {
        Ausgabe(
            QStringLiteral("Nichts importiert: alle Einträge sind schon vorhanden.\n").toUtf8());
        return 0;
    }
    if (!Speichern(Kalender))
        return 1;
    Ausgabe(QStringLiteral("Übernommene Einträge: %1\n").arg(Anzahl).toUtf8());
    return 0;
}

// Writes the calendar file CAL as an iCalendar file, as "iCalendar exportieren..." does.
int IcsExport(const QStringList &A) {
    if (A.size() != 2)
        return Gebrauch();
    // The target is overwritten, so it must not be the calendar itself. This is tested before
    // anything is read.
    if (SelbstImport(A[0], A[1]))
        return Fehler(QStringLiteral("Die Kalenderdatei \"%1\" kann nicht mit einer "
                                     "iCalendar-Datei überschrieben werden.")
                          .arg(A[0]));
    TDaten Daten;
    if (!LadeVorhandene(A[0], Daten))
        return 1;
    QString Grund;
    // Grund is filled by the export when it fails. Success prints nothing; the exit code 0 is the
    // answer.
    if (!ICalSchreiben(Daten, A[1], Grund))
        return Fehler(Grund);
    return 0;
}

// Asks for the password on the terminal, without echo. False when there is no terminal.
bool PasswortFragen(const QString &ABenutzer, QString &APasswort) {
    // The terminal is opened directly instead of using stdin and stdout, so the question works
    // when those are redirected, and the prompt does not end up in the output.
    FILE *Tty = std::fopen("/dev/tty", "r+");
    if (!Tty)
        return false;
    const int Fd = fileno(Tty);
    termios Alt;
    // The settings are kept in Alt because they have to be put back after the input. If they
    // cannot be read, the echo cannot be handled and no password is asked for.
    if (tcgetattr(Fd, &Alt) != 0) {
        std::fclose(Tty);
        return false;
    }
    std::fprintf(Tty, "%s",
                 QStringLiteral("Passwort für %1: ").arg(ABenutzer).toUtf8().constData());
    // The prompt has no line end, so it might stay in the buffer while the program already waits.
    // The flush is also needed between writing to and reading from the same stream.
    std::fflush(Tty);
    termios Still = Alt;
    // Just the echo is switched off; line editing stays, so a typing mistake can be corrected
    // before Enter.
    Still.c_lflag &= tcflag_t(~ECHO);
    // TCSAFLUSH drops input typed before the switch, so it does not become part of the password.
    tcsetattr(Fd, TCSAFLUSH, &Still);
    char Puffer[1024];
    // Reads one line of up to 1023 bytes. End of input gives false; a bare Enter gives true with
    // an empty password.
    const bool GelesenS = std::fgets(Puffer, sizeof Puffer, Tty) != nullptr;
    // Put back right after the read and whether or not it succeeded, otherwise the user's shell
    // would be left without echo.
    tcsetattr(Fd, TCSAFLUSH, &Alt);
    // The user's Enter was not shown, so the cursor is moved to the next line here.
    std::fprintf(Tty, "\n");
    std::fclose(Tty);
    if (GelesenS) {
        QByteArray Zeile(Puffer);
        // Takes off the line end alone; blanks at either end belong to the password.
        while (Zeile.endsWith('\n') || Zeile.endsWith('\r'))
            Zeile.chop(1);
        APasswort = QString::fromUtf8(Zeile);
    }
    std::memset(Puffer, 0, sizeof Puffer);
    return GelesenS;
}

// Synchronises the calendar file with a calendar collection of a CalDAV server.
int Sync(const QStringList &A) {
    // File and address must be the first two words. Optionen knows one free word at most, so the
    // address cannot be left to it.
    if (A.size() < 2 || A[0].startsWith(QStringLiteral("--")) ||
        A[1].startsWith(QStringLiteral("--")))
        return Gebrauch();
    // Filled in beforehand, so Optionen treats any further free word as an error.
    QString Datei = A[0];
    std::map<QString, QString> W;
    if (!Optionen(A.mid(2), {QStringLiteral("--user"), QStringLiteral("--ca-file")},
                  {QStringLiteral("--allow-deletions"), QStringLiteral("--merge")}, Datei, W))
        return 2;
    if (!W.count(QStringLiteral("--user")))
        return Fehler(QStringLiteral("--user muss angegeben werden."));
    // The address is checked before the password is asked for and before the calendar is read.
    if (const QString F = AbgleichAdresseFehler(A[1]); !F.isEmpty())
        return Fehler(F);
    TAbgleichZugang Zugang;
    Zugang.Adresse = A[1];
    Zugang.Benutzer = W[QStringLiteral("--user")];
    if (W.count(QStringLiteral("--ca-file"))) {
        const QString Ca = W[QStringLiteral("--ca-file")];
        QFile F(Ca);
        if (!F.open(QIODevice::ReadOnly))
            return Fehler(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden (%2).")
                              .arg(Ca, F.errorString()));
        // One file may hold several certificates; each is handed on. fromData returns an empty
        // list for a file without any, which is reported instead of going on without the
        // certificate the user named.
        const QList<QSslCertificate> Liste = QSslCertificate::fromData(F.readAll(), QSsl::Pem);
        if (Liste.isEmpty())
            return Fehler(
                QStringLiteral("Die Datei \"%1\" enthält kein Zertifikat (PEM).").arg(Ca));
        for (const QSslCertificate &Z : Liste)
            Zugang.VertrautePem.append(Z.toPem());
    }
    // A variable that is set but empty counts as given: the terminal is then not asked.
    if (qEnvironmentVariableIsSet("KALVORA_CALDAV_PASSWORD"))
        Zugang.Passwort = qEnvironmentVariable("KALVORA_CALDAV_PASSWORD");
    else if (!PasswortFragen(Zugang.Benutzer, Zugang.Passwort))
        return Fehler(QStringLiteral("Kein Passwort: es wird aus KALVORA_CALDAV_PASSWORD "
                                     "genommen oder am Terminal erfragt."));
    // The questions of a run are answered by the options; a question refused ends the run
    // with what to give to go on.
    const bool LoeschenS = W.count(QStringLiteral("--allow-deletions")) > 0;
    const bool ZusammenS = W.count(QStringLiteral("--merge")) > 0;
    // Filled by the callback below and read after Abgleichen has returned. If it is not empty, the
    // run ended because a question was refused, not because of a failure.
    QString Abgelehnt;
    // True lets the run go on. A question is refused only when it is one of the two kinds below
    // and its option is missing; another kind is answered with yes.
    Zugang.Rueckfrage = [&](TAbgleichFrage AArt, const QString &AFrage) {
        if (AArt == TAbgleichFrage::VieleLoeschungen && !LoeschenS)
            Abgelehnt = AFrage.section(QStringLiteral(". Sollen"), 0, 0) +
                        QStringLiteral(". Das geschieht nur mit --allow-deletions; es wurde "
                                       "nichts geändert.");
        else if (AArt == TAbgleichFrage::FremderKalender && !ZusammenS)
            Abgelehnt = AFrage.section(QStringLiteral(" Sollen"), 0, 0) +
                        QStringLiteral(" Mit --merge werden die Termine beider Seiten "
                                       "zusammengeführt (nichts wird gelöscht); es wurde nichts "
                                       "geändert.");
        else
            return true;
        return false;
    };
    TKalenderDokument Kalender;
    Kalender.SetzeDateiname(Datei);
    if (QFileInfo::exists(Datei) && !LadeVorhandene(Datei, Kalender))
        return 1;
    // The core gets the file name along with the data, and no Speichern follows here: writing the
    // file is part of this call.
    const TAbgleichErgebnis E = Abgleichen(Kalender.Daten(), Kalender.Dateiname(), Zugang);
    // Comes before the general error, so the user is told which option to give.
    if (!E.Ok && !Abgelehnt.isEmpty())
        return Fehler(Abgelehnt);
    if (!E.Ok) {
        QString Text = E.Zusammenfassung();
        if (!E.UnbekanntesZertifikatPem.isEmpty()) {
            // The fingerprint is shown as pairs of capital hex digits with colons between them, 32
            // pairs for SHA-256, so it can be compared with one obtained in another way.
            const QSslCertificate Z(E.UnbekanntesZertifikatPem, QSsl::Pem);
            Text += QStringLiteral(" SHA-256-Fingerabdruck des Zertifikats: %1. Mit --ca-file "
                                   "DATEI wird einem Zertifikat vertraut.")
                        .arg(QString::fromLatin1(
                            Z.digest(QCryptographicHash::Sha256).toHex(':').toUpper()));
        }
        return Fehler(Text);
    }
    if (!E.Ersetzt.isEmpty())
        TCliMeldungen::Zeile(ErsetztHinweis(E.Ersetzt));
    Ausgabe((E.Zusammenfassung() + QLatin1Char('\n')).toUtf8());
    return 0;
}

// reminders DATEI --from TT.MM.JJJJ [hh:mm] --to TT.MM.JJJJ [hh:mm] [--lead MIN]: when each
// reminder of the period would fire and its text, one line each, "TT.MM.JJJJ hh:mm TEXT" in
// the system's local time. The whole-day reminders follow the settings; a lead time given
// takes the place of the one in the settings.
int Reminders(const QStringList &A) {
    // Both ends are kept in milliseconds since 1970; -1 stands for "not given" until the loop has
    // set them.
    QString Datei;
    qint64 Von = -1, Bis = -1;
    const std::unique_ptr<QSettings> Ini = OeffneEinstellungen();
    bool FehlerS = false;
    // The settings are read before the arguments, so a --lead further down can replace the value
    // read here.
    TErinnerungsWerte Werte = ErinnerungsWerteLesen(*Ini, &FehlerS);
    // Said, and the defaults taken, as kalvora-erinnerung does at its start.
    if (FehlerS)
        TCliMeldungen::Zeile(
            (Ini->status() != QSettings::NoError
                 ? QStringLiteral("Die Einstellungen \"%1\" k\u00f6nnen nicht gelesen werden; es "
                                  "gelten die Standardwerte.")
                 : QStringLiteral("In den Einstellungen \"%1\" ist ein Wert der Erinnerungen "
                                  "unbrauchbar; f\u00fcr ihn gilt der Standardwert."))
                .arg(EinstellungsDatei()));
    // Switched on whatever the settings say, so the list also shows reminders for a user who has
    // turned them off.
    Werte.AnS = true;
    // One zone for both directions: it turns the given local times into milliseconds and, at the
    // end, the due times back into text.
    const QTimeZone Zone = QTimeZone::systemTimeZone();
    for (qsizetype i = 0; i < A.size(); ++i) {
        const QString &W = A[i];
        if (W == QStringLiteral("--from") || W == QStringLiteral("--to")) {
            const bool VonS = W == QStringLiteral("--from");
            if (i + 1 >= A.size())
                return Gebrauch();
            TDateTime Tag = 0;
            if (!LiesDatum(A[++i], Tag))
                return 1;
            // Without a time the period takes in whole days: --from starts at 00:00, --to ends at
            // minute 1439, which is 23:59.
            int Minute = VonS ? 0 : 1439;
            TDateTime Zeit = 0;
            // The time is optional, so the next word is looked at without being taken yet. Any
            // word without leading dashes counts as one, so a file name right after a date is
            // reported as a wrong time.
            if (i + 1 < A.size() && !A[i + 1].startsWith(QStringLiteral("--"))) {
                // Exactly one colon is asked for: "8:30" passes, "8" and "08:30:00" do not, even
                // if the parser would take them.
                if (!ZeitAusText(A[i + 1], Zeit) || A[i + 1].count(QLatin1Char(':')) != 1)
                    return Fehler(
                        QStringLiteral("\"%1\" ist keine Uhrzeit (hh:mm).").arg(A[i + 1]));
                // Minutes since midnight, so 08:30 is 510.
                Minute = MinuteDesTages(Zeit);
                ++i;
            }
            // This is the first millisecond of the minute. For --to the rest of it is added below:
            // an end of 08:30 includes 08:30:59.999.
            const qint64 Ms = OrtszeitMs(GanzerTag(Tag), Minute, Zone);
            if (VonS)
                Von = Ms;
            else
                Bis = Ms + 59999; // the whole minute
        } else if (W == QStringLiteral("--lead")) {
            bool OkS = false;
            // At the end of the list there is no word to convert; OkS then stays false, and a
            // missing value gives the same message as a wrong one. Both 0 and VorlaufMax are
            // allowed.
            const int Minuten = i + 1 < A.size() ? A[i + 1].toInt(&OkS) : -1;
            if (!OkS || Minuten < 0 || Minuten > TErinnerungsWerte::VorlaufMax)
                return Fehler(QStringLiteral("--lead braucht Minuten von 0 bis %1.")
                                  .arg(TErinnerungsWerte::VorlaufMax));
            Werte.Vorlauf = Minuten;
            ++i;
        } else if (W.startsWith(QStringLiteral("--")) || !Datei.isEmpty()) {
            return Gebrauch();
        } else {
            Datei = W;
        }
    }
    if (Datei.isEmpty() || Von < 0 || Bis < 0)
        return Gebrauch();
    if (Bis < Von)
        return Fehler(QStringLiteral("Das Ende des Zeitraums liegt vor seinem Anfang."));
    TDaten Daten;
    if (!LadeVorhandene(Datei, Daten))
        return 1;
    QByteArray Text;
    // The period is passed with both ends in milliseconds, and the lines appear in the order in
    // which the reminders are returned.
    for (const TErinnerung &E : ErinnerungenZwischen(Daten, Werte, Von, Bis, Zone)) {
        const QDateTime Zeit = QDateTime::fromMSecsSinceEpoch(E.Faellig, Zone);
        Text += (Zeit.toString(QStringLiteral("dd.MM.yyyy hh:mm ")) + E.Text).toUtf8();
        Text += '\n';
    }
    Ausgabe(Text);
    return 0;
}

// The verbs, one entry each, in the order of the help.
const std::vector<TVerb> &Verben() {
    // Static, so the table is built once on first use and the returned reference stays valid to
    // the end of the program. A new verb needs just an entry here to be callable and to appear in
    // the usage text, the README table and the manual page.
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
        {u"add",
         u"DATEI --date TT.MM.JJJJ [--to TT.MM.JJJJ] [--time hh:mm | --whole-day] --text KURZTEXT "
         u"[--long LANGTEXT] [--interval NAME] [--type termin|feiertag|urlaub]",
         u"legt eine neue Serie an (ganztägig, wenn --time fehlt; --to ist der letzte Tag einer "
         u"Spanne), erweitert bis 31.12.2100, und speichert die Datei (neu angelegt, wenn sie "
         u"fehlt); gibt die Eintragszeile des ersten Termins aus",
         Add},
        {u"delete", u"DATEI --date TT.MM.JJJJ --entry N [--series]",
         u"löscht die N-te Eintragszeile (ab 1) der Tagesliste dieses Tages, mit --series ihre "
         u"ganze Serie, und speichert; gibt die gelöschte Zeile aus",
         Delete},
        {u"import", u"ZIEL QUELLE",
         u"übernimmt die Einträge der Kalenderdatei QUELLE in die Kalenderdatei ZIEL (wie "
         u"\"Importieren...\") und speichert ZIEL atomar; nichts wird geschrieben, wenn alles "
         u"schon da war; eine Datei wird nie in sich selbst importiert",
         Import},
        {u"ics-import", u"DATEI ICSDATEI",
         u"übernimmt die Termine einer iCalendar-Datei in die Kalenderdatei (wie "
         u"\"iCalendar importieren...\"; die Kalenderdatei wird angelegt, wenn sie fehlt) und "
         u"speichert sie atomar; eine fehlerhafte Datei ändert nichts",
         IcsImport},
        {u"ics-export", u"DATEI ICSDATEI",
         u"schreibt die Kalenderdatei als iCalendar-Datei (UTF-8, wie \"iCalendar "
         u"exportieren...\")",
         IcsExport},
        {u"sync", u"DATEI URL --user NAME [--ca-file PEM] [--allow-deletions] [--merge]",
         u"gleicht die Kalenderdatei mit einem Kalender auf einem CalDAV-Server ab (nur "
         u"https://; das Passwort aus KALVORA_CALDAV_PASSWORD oder am Terminal erfragt; --ca-file "
         u"vertraut einem Zertifikat zusätzlich zu denen des Systems; --allow-deletions erlaubt, "
         u"viele Termine auf einmal zu löschen, was sonst abgelehnt wird; --merge führt eine "
         u"Datei, die nicht der zuletzt abgeglichene Kalender ist, mit dem Server zusammen) und "
         u"gibt eine Zeile mit dem Ergebnis aus; vor dem Schreiben wird die Sicherungskopie "
         u"(.KVO) angelegt; bei einem Fehler bleibt alles, wie es war",
         Sync},
        {u"info", u"[DATEI...] --date TT.MM.JJJJ [--entry N] [--today TT.MM.JJJJ] [--now hh:mm]",
         u"die Tagesinformation eines Tages; mit --entry N auch der Eintragsteil der N-ten "
         u"Eintragszeile des Tages (alle Anzeigeschalter an)",
         VerbInfo},
        {u"preview", u"[DATEI...] --days N [--today TT.MM.JJJJ] [--now hh:mm]",
         u"die Vorschau der N nächsten Tage (--days 0: die Vorschau von heute)", VerbPreview},
        {u"moon", u"VON-JAHR BIS-JAHR",
         u"alle Neumonde (N) und Vollmonde (F) der Jahre (1900 bis 2100) in Weltzeit, "
         u"N JJJJ-MM-TT HH:MM",
         VerbMoon},
        {u"moonyear", u"JAHR",
         u"die Mondphasen des Jahres (1900 bis 2100) im \u00dcberblick, wie das Programm sie "
         u"zeigt: Neumonde und Vollmonde nebeneinander in der Ortszeit des Systems",
         VerbMoonyear},
        {u"holidays", u"DATEI... --year JAHR",
         u"die Feiertage des Jahres im \u00dcberblick: die erste Datei ist der Kalender, weitere "
         u"Dateien (etwa die Feiertagsdatei) werden zur Anzeige geladen",
         VerbHolidays},
        {u"shown",
         u"DATEI... --from TT.MM.JJJJ --to TT.MM.JJJJ [--today TT.MM.JJJJ] [--compact] "
         u"[--no-weeks] [--no-empty] [--no-appointments] [--no-holidays] [--no-vacation] "
         u"[--free]",
         u"die angezeigten Kalendertage des Zeitraums im \u00dcberblick: die Tagesliste wie bei "
         u"days, Eintragszeilen mit ihrem Langtext",
         Shown},
        {u"nameday", u"TT.MM.JJJJ", u"wessen Namenstag es ist (Namenstage.dat neben dem Programm)",
         VerbNameday},
        {u"search", u"DATEI... BEGRIFF [--in short|long|both] [--from TT.MM.JJJJ]",
         u"die Suche nach Eintr\u00e4gen: je gefundener Serie \"Kurztext\" und der Tag, auf den "
         u"das Hauptfenster springt (das erste Vorkommen nach dem Starttag bis zur Kalendergrenze, "
         u"sonst das erste); "
         u"--in sucht im Kurztext (Vorgabe), im Langtext oder in beiden; --from ist der Starttag "
         u"(Vorgabe: heute); weitere Dateien werden zur Anzeige geladen; Exit-Status 1, wenn "
         u"nichts gefunden wurde",
         Search},
        {u"reminders", u"DATEI --from TT.MM.JJJJ [hh:mm] --to TT.MM.JJJJ [hh:mm] [--lead MIN]",
         u"wann jede Erinnerung des Zeitraums k\u00e4me und ihr Text, eine Zeile je Erinnerung "
         u"(TT.MM.JJJJ hh:mm und die Eintragszeile, in der Ortszeit des Systems); --lead sind "
         u"die Minuten vor einem Termin (0 bis 1440, sonst aus den Einstellungen, Vorgabe 15); "
         u"Feiertage und Urlaubstage erinnern nie",
         Reminders},
        {u"names", u"BEGRIFF [--exact]",
         u"die Namenstagssuche: alle Namenstage der Namen, die den Begriff enthalten (mit "
         u"--exact: die genau so geschrieben werden)",
         VerbNames},
    };
    return Tabelle;
}

} // namespace

// Sets up the messages and the line ends, then hands the rest of the command line to one verb and
// returns its exit code. Both settings must be made before the verb runs, since it may report or
// print at once.
int main(int argc, char *argv[]) {
    // A file size limit makes a write fail with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication App(argc, argv);
    TCliMeldungen Meldungen;
    // The core keeps a pointer to this local object, which is why it is taken back after the verb
    // has run.
    SetzeMeldungen(&Meldungen);

    QStringList Argumente = App.arguments().mid(1);
    // Removes the option wherever it stands and notes whether it was there, so no verb has to know
    // it. This holds for values too: a "--crlf" meant as a text would also be taken out.
    SetzeCrLf(Argumente.removeAll(QStringLiteral("--crlf")) > 0);
    if (Argumente.isEmpty())
        return Gebrauch();
    const QString Verb = Argumente.takeFirst();
    // The usage text that was asked for goes to stdout with code 0, while Gebrauch sends the same
    // text to stderr with code 2.
    if (Verb == QLatin1String("--help") || Verb == QLatin1String("-h")) {
        Ausgabe(Synopsis());
        return AusgabeBeenden(0);
    }
    if (Verb == QLatin1String("--version")) {
        Ausgabe(QStringLiteral("kalvora-cli " KALVORA_VERSION "\n"));
        return AusgabeBeenden(0);
    }
    // The sources of README.md's table and of the manual page (made at build time).
    if (Verb == QLatin1String("--markdown")) {
        Ausgabe(Hilfe());
        return AusgabeBeenden(0);
    }
    if (Verb == QLatin1String("--manpage")) {
        Ausgabe(Handbuchseite());
        return AusgabeBeenden(0);
    }
    for (const TVerb &V : Verben())
        if (Verb == QString::fromUtf16(V.Name)) {
            // The output is flushed and checked after the verb has ended, so a verb that succeeded
            // but whose result could not be written still gives 1.
            const int Ergebnis = AusgabeBeenden(V.Ausfuehren(Argumente));
            // Done while Meldungen still exists; it is destroyed when main returns.
            SetzeMeldungen(nullptr);
            return Ergebnis;
        }
    // Reached when no name in the table matches. The comparison is exact, so "Days" is unknown as
    // well.
    return Gebrauch();
}
