// kalvora-cli: the day information, the preview, moon phases and name days as the program
// shows them (UTF-8, lines ended by CR LF).

#include "InfosVerben.h"

#include "astro/Mondphasen.h"
#include "data/TDaten.h"
#include "data/TGeladenClass.h"
#include "data/Uhr.h"
#include "infos/InfosText.h"
#include "infos/Uebersichten.h"
#include "infos/Vorschau.h"
#include "platform/Datumsnamen.h"
#include "platform/Programmordner.h"
#include "search/Namenstage.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace {

// Shared by every Ausgabe call. It starts as false, meaning LF, so SetzeCrLf has to run before a
// verb prints its text.
bool GCrLfS = false;

} // namespace

void SetzeCrLf(bool ACrLfS) {
    GCrLfS = ACrLfS;
}

void Ausgabe(const QByteArray &A) {
    // The program's texts end their lines with CR LF, the command line's with LF: on a
    // terminal or in a pipe every line ends with LF unless --crlf asks for CR LF.
    QByteArray Text = A;
    // Reducing CR LF to LF first keeps the second replacement from doubling the CR. With --crlf,
    // "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n"; without this step the first line would
    // end with CR CR LF.
    Text.replace("\r\n", "\n");
    if (GCrLfS)
        Text.replace("\n", "\r\n");
    std::fwrite(Text.constData(), 1, size_t(Text.size()), stdout);
}

void Ausgabe(const QString &AText) {
    Ausgabe(AText.toUtf8());
}

namespace {

// Messages go to stderr, so stdout carries only the requested text. The return value lets a verb
// report and leave in one statement: 1 for a failed request, while Gebrauch gives 2 for a wrongly
// formed command line.
int Fehler(const QString &AText) {
    std::fprintf(stderr, "%s\n", AText.toUtf8().constData());
    return 1;
}

int Gebrauch(const char *AText) {
    std::fprintf(stderr, "Aufruf: kalvora-cli %s\n", AText);
    return 2;
}

int KeineNamenstage(const QString &ADatei) {
    return Fehler(QStringLiteral("Die Namenstags-Datei \"%1\" existiert nicht!").arg(ADatei));
}

// ATag may be used only after true: a date that can be read but lies outside the range has already
// been stored in it when the message is printed. Both limits belong to the range.
bool LiesDatum(const QString &AText, TDateTime &ATag) {
    if (DatumAusText(AText, ATag) && ATag >= KalMinDatum && ATag <= KalMaxDatum)
        return true;
    Fehler(QStringLiteral("\"%1\" ist kein Datum von 01.01.1900 bis 31.12.2100.").arg(AText));
    return false;
}

// The options shared by info and preview: files, --today, --now and the verb's own options
// with a value (returned by name).
struct TOptionen {
    QStringList Dateien;
    QMap<QString, QString> Werte;
    bool Ok = true;
};

// Sorts the words into files and option values without judging the values. --today and --now are
// accepted for every caller, so a verb that has no use for them must refuse them itself, as
// VerbHolidays does. Any other word beginning with "--" clears Ok, and the caller then shows its
// usage line.
TOptionen LiesOptionen(const QStringList &A, const QStringList &AMitWert) {
    TOptionen O;
    for (qsizetype I = 0; I < A.size(); ++I) {
        const QString &W = A[I];
        if (AMitWert.contains(W) || W == QStringLiteral("--today") ||
            W == QStringLiteral("--now")) {
            if (I + 1 >= A.size()) {
                O.Ok = false;
                return O;
            }
            // The next word is taken as the value whatever it looks like, and the index moves past
            // it so that it is not read again as a file. An option given twice keeps its last
            // value.
            O.Werte[W] = A[++I];
        } else if (W.startsWith(QStringLiteral("--"))) {
            O.Ok = false;
            return O;
        } else {
            O.Dateien << W;
        }
    }
    return O;
}

// Sets the clock from --today and --now (today at 12:00 when only the day is given, now's
// day when only the time is given).
bool UhrStellen(const TOptionen &O) {
    TDateTime Tag = Heute();
    if (O.Werte.contains(QStringLiteral("--today")) &&
        !LiesDatum(O.Werte.value(QStringLiteral("--today")), Tag))
        return false;
    // The whole part of a TDateTime is the day and the fraction is the time, so subtracting the
    // floor leaves the time of day: 45000.75 gives 0.75, which is 18:00.
    TDateTime Zeit = Jetzt() - std::floor(Jetzt());
    if (O.Werte.contains(QStringLiteral("--now"))) {
        if (!ZeitAusText(O.Werte.value(QStringLiteral("--now")), Zeit)) {
            Fehler(QStringLiteral("\"%1\" ist keine Uhrzeit hh:mm.")
                       .arg(O.Werte.value(QStringLiteral("--now"))));
            return false;
        }
    } else if (O.Werte.contains(QStringLiteral("--today"))) {
        // A fixed noon makes the result for a given --today independent of the time at which the
        // command is run.
        Zeit = KodiereZeit(12, 0);
    }
    // Reached only when both options were readable, so a wrong --now leaves the clock as it was
    // even if --today was fine.
    SetzeUhr(Tag + Zeit);
    return true;
}

// The first file is the calendar, further files are loaded for display.
bool Laden(const QStringList &ADateien, TDaten &ADaten, TGeladenClass &AGeladen) {
    // No files at all counts as success and leaves the calendar empty. Otherwise the loop stops at
    // the first file that fails; those before it stay loaded, and the calling verbs give up with
    // 1.
    for (qsizetype I = 0; I < ADateien.size(); ++I) {
        if (!DateiVorhanden(ADateien[I]))
            return false;
        if (I == 0 ? !ADaten.LoadFromFile(ADateien[I], true, 0)
                   : !AGeladen.LadeFilename(ADateien[I]))
            return false;
    }
    return true;
}

} // namespace

bool DateiVorhanden(const QString &ADatei) {
    const QFileInfo Info(ADatei);
    if (Info.isFile())
        return true;
    if (Info.isDir())
        Fehler(QStringLiteral("\"%1\" ist ein Ordner, keine Kalenderdatei.").arg(ADatei));
    else
        Fehler(QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(ADatei));
    return false;
}

int VerbInfo(const QStringList &A) {
    const char *Aufruf = "info [DATEI...] --date TT.MM.JJJJ [--entry N] [--today TT.MM.JJJJ] "
                         "[--now hh:mm]";
    const TOptionen O = LiesOptionen(A, {QStringLiteral("--date"), QStringLiteral("--entry")});
    if (!O.Ok || !O.Werte.contains(QStringLiteral("--date")))
        return Gebrauch(Aufruf);
    DatumsnamenAnpassen();
    TDateTime Tag = 0;
    // The clock is set before any file is loaded or text is built, so that whatever reads it from
    // here on sees the day and time from the options.
    if (!LiesDatum(O.Werte.value(QStringLiteral("--date")), Tag) || !UhrStellen(O))
        return 1;
    TDaten Daten;
    TGeladenClass Geladen(&Daten);
    if (!Laden(O.Dateien, Daten, Geladen))
        return 1;
    // Null and -1 are what InfosInText receives when --entry is absent; with --entry both are
    // taken from the same row.
    const TDatenClass *Serie = nullptr;
    int DatumNr = -1;
    if (O.Werte.contains(QStringLiteral("--entry"))) {
        bool ZahlS = false;
        const int N = O.Werte.value(QStringLiteral("--entry")).toInt(&ZahlS);
        // A number that cannot be valid on any day is a usage error (2). One that is merely larger
        // than the day's count of entries is reported after the search (1).
        if (!ZahlS || N < 1)
            return Gebrauch(Aufruf);
        const TTagesListe Zeilen =
            Daten.Items(TVonBisClass(Tag, Tag), true, true, true, true, true, false);
        int Gefunden = 0;
        for (const TTagesZeile &Z : Zeilen) {
            // Rows without a Tag are passed over and do not use up a number, because the count
            // rises only after the first condition holds. With the rows none, A, none, B, --entry
            // 2 finds B.
            if (Z.Tag && ++Gefunden == N) {
                Serie = Z.Tag->DatenClass;
                DatumNr = Z.Tag->DatumNr;
                break;
            }
        }
        if (!Serie)
            return Fehler(QStringLiteral("Der %1. Eintrag des Tages existiert nicht.").arg(N));
    }
    QStringList Sounddateien;
    Ausgabe(InfosInText(Serie, DatumNr, Tag, ProgrammOrdner(), Sounddateien));
    return 0;
}

int VerbPreview(const QStringList &A) {
    const char *Aufruf = "preview [DATEI...] --days N [--today TT.MM.JJJJ] [--now hh:mm]";
    const TOptionen O = LiesOptionen(A, {QStringLiteral("--days")});
    bool ZahlS = false;
    // A missing --days yields an empty text, for which toInt reports failure, so the test of ZahlS
    // below covers both a missing and an unreadable number.
    const int Tage = O.Werte.value(QStringLiteral("--days")).toInt(&ZahlS);
    if (!O.Ok || !ZahlS || Tage < 0 || Tage > 9)
        return Gebrauch(Aufruf);
    DatumsnamenAnpassen();
    if (!UhrStellen(O))
        return 1;
    TDaten Daten;
    TGeladenClass Geladen(&Daten);
    if (!Laden(O.Dateien, Daten, Geladen))
        return 1;
    Ausgabe(VorschauInText(Daten, Tage).Text() + QStringLiteral("\r\n"));
    return 0;
}

int VerbMoon(const QStringList &A) {
    bool VonS = false, BisS = false;
    // value() gives an empty text for a missing argument, so both can be read before the number of
    // arguments is checked.
    const int Von = A.value(0).toInt(&VonS);
    const int Bis = A.value(1).toInt(&BisS);
    if (A.size() != 2 || !VonS || !BisS)
        return Gebrauch("moon VON-JAHR BIS-JAHR");
    // Together the three tests bound both years, since Von cannot exceed Bis and Bis cannot exceed
    // 2100. A single year, such as 2024 2024, is allowed.
    if (Von < 1900 || Bis > 2100 || Bis < Von)
        return Fehler(QStringLiteral("Die Jahre müssen von 1900 bis 2100 reichen und aufsteigen."));
    QString Text;
    const QList<TMondphasenZeit> Liste = MondphasenDerJahre(Von, Bis);
    // One line takes 20 characters with a five-character time: letter, blank, ten for the date,
    // blank, five for the time and two for CR LF. This only saves reallocations.
    Text.reserve(Liste.size() * 20);
    for (const TMondphasenZeit &P : Liste) {
        // Rounding comes before the day is taken. A phase at 23:59:40 thus appears as 00:00 of the
        // following day; taking the day first would pair 00:00 with the day before.
        const TDateTime Zeit = AufMinuteGerundet(P.Zeit);
        const QDate D = DatumAusTag(std::floor(Zeit));
        Text += P.Phase == TMondphase::Vollmond ? QLatin1Char('F') : QLatin1Char('N');
        Text += QLatin1Char(' ') + D.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                ZeitText(Zeit) + QStringLiteral("\r\n");
    }
    Ausgabe(Text);
    return 0;
}

int VerbNameday(const QStringList &A) {
    TDateTime Tag = 0;
    if (A.size() != 1)
        return Gebrauch("nameday TT.MM.JJJJ");
    if (!LiesDatum(A[0], Tag))
        return 1;
    // Without the file every day would read "-", a wrong answer.
    const QString Datei = NamenstageDatei(ProgrammOrdner());
    if (!QFileInfo(Datei).isFile())
        return KeineNamenstage(Datei);
    Ausgabe(Namenstage(Datei, Tag) + QStringLiteral("\r\n"));
    return 0;
}

int VerbNames(const QStringList &A) {
    QStringList Rest = A;
    // --exact may stand before or after the term. Once it is removed exactly one word must remain,
    // so a term containing blanks has to arrive as one argument.
    const bool GenauS = Rest.removeAll(QStringLiteral("--exact")) > 0;
    if (Rest.size() != 1 || Rest[0].trimmed().isEmpty())
        return Gebrauch("names BEGRIFF [--exact]");
    const QString Datei = NamenstageDatei(ProgrammOrdner());
    if (!QFileInfo(Datei).isFile())
        return KeineNamenstage(Datei);
    const TNamenSuche Suche = NamenSuchen(Datei, Rest[0].toLower(), GenauS);
    // join puts CR LF only between the lines, so the last one gets its own here. A search without
    // hits prints a single empty line.
    Ausgabe(Suche.Zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return 0;
}

namespace {

// A year of the calendar range from a text; false (after a message) for anything else.
bool LiesJahr(const QString &AText, int &AJahr) {
    bool ZahlS = false;
    // AJahr is overwritten even when the text is no number (toInt then gives 0), so callers may
    // use it only after true.
    AJahr = AText.toInt(&ZahlS);
    if (ZahlS && AJahr >= 1900 && AJahr <= 2100)
        return true;
    Fehler(QStringLiteral("\"%1\" ist kein Jahr von 1900 bis 2100.").arg(AText));
    return false;
}

} // namespace

int VerbMoonyear(const QStringList &A) {
    if (A.size() != 1)
        return Gebrauch("moonyear JAHR");
    int Jahr = 0;
    if (!LiesJahr(A[0], Jahr))
        return 1;
    Ausgabe(MondphasenInText(Jahr));
    return 0;
}

int VerbHolidays(const QStringList &A) {
    const char *Aufruf = "holidays DATEI... --year JAHR";
    const TOptionen O = LiesOptionen(A, {QStringLiteral("--year")});
    // LiesOptionen lets --today and --now through for every verb; they are refused here because
    // the year comes from --year alone.
    if (!O.Ok || O.Dateien.isEmpty() || !O.Werte.contains(QStringLiteral("--year")) ||
        O.Werte.contains(QStringLiteral("--today")) || O.Werte.contains(QStringLiteral("--now")))
        return Gebrauch(Aufruf);
    int Jahr = 0;
    if (!LiesJahr(O.Werte.value(QStringLiteral("--year")), Jahr))
        return 1;
    DatumsnamenAnpassen();
    TDaten Daten;
    TGeladenClass Geladen(&Daten);
    if (!Laden(O.Dateien, Daten, Geladen))
        return 1;
    const QString Text = FeiertageInText(Daten, Jahr);
    // The hint goes to stderr, stdout stays empty, and the verb still ends with 0.
    if (Text.isEmpty())
        std::fprintf(stderr, "Es sind keine Feiertage vorhanden! Bitte laden Sie eine "
                             "Feiertagsdatei.\n");
    Ausgabe(Text);
    return 0;
}
