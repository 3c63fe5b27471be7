/*
 * Looks up name days in a text file of line pairs, in both directions: the names of a given day,
 * and the days of a given name. Both lookups read the file anew through NamenstageLesen, which
 * accepts an even number of lines only, and then walk it in steps of two. The search by name turns
 * each date word it finds back into a date and runs the lookup by day on it, so a result line
 * shows the other names of that day too. Days are compared as text, in the form Schluessel builds.
 */
#include "Namenstage.h"

#include "platform/TextDatei.h"

#include <QDate>
#include <QFileInfo>

namespace {

// AText without blanks and control characters at its start and end.
QString OhneRand(const QString &AText) {
    qsizetype Von = 0, Bis = AText.size();
    while (Von < Bis && AText[Von].unicode() <= 32)
        ++Von;
    while (Bis > Von && AText[Bis - 1].unicode() <= 32)
        --Bis;
    return AText.mid(Von, Bis - Von);
}

QStringList Worte(const QString &AZeile) {
    return AZeile.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The key must equal a whole word of the date line, so 1.1 matches neither 11.1 nor 1.12. A result
// of blanks only counts as no name.
QString NamenAmTag(const QStringList &AZeilen, const QString &ASchluessel) {
    QString Ergebnis;
    for (qsizetype I = 0; I + 1 < AZeilen.size(); I += 2) {
        if (!Worte(AZeilen[I + 1]).contains(ASchluessel))
            continue;
        if (!Ergebnis.isEmpty())
            Ergebnis += QStringLiteral(", ");
        Ergebnis += AZeilen[I];
    }
    return OhneRand(Ergebnis).isEmpty() ? QStringLiteral("-") : Ergebnis;
}

// The fifth of March gives 5.3, so a date word written 05.03 is not found with this key.
QString Schluessel(const QDate &ADatum) {
    return QString::number(ADatum.day()) + QLatin1Char('.') + QString::number(ADatum.month());
}

} // namespace

QString NamenstageDatei(const QString &AProgrammOrdner) {
    return AProgrammOrdner + QStringLiteral("Namenstage.dat");
}

bool NamenstageLesen(const QString &ADatei, QStringList &AZeilen) {
    AZeilen.clear();
    if (!QFileInfo(ADatei).isFile())
        return false;
    QString Text;
    if (!TextDateiLesen(ADatei, Text))
        return false;
    Text = OhneRand(Text);
    if (Text.isEmpty())
        return false;
    // The reader ends every line with CR LF.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Must follow the replacement of the pairs: the other way round, each CR LF would give two
    // line ends, and the empty lines between them would upset the pairing.
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    AZeilen = Text.split(QLatin1Char('\n'));
    // With an odd count one line lacks its partner and the pairs may be shifted, so the whole list
    // is refused.
    if (AZeilen.size() % 2 != 0) {
        AZeilen.clear();
        return false;
    }
    return true;
}

QString Namenstage(const QString &ADatei, TDateTime ADatum) {
    QStringList Zeilen;
    const QDate Datum = DatumAusTag(ADatum);
    if (!Datum.isValid() || !NamenstageLesen(ADatei, Zeilen))
        return QStringLiteral("-");
    return NamenAmTag(Zeilen, Schluessel(Datum));
}

TNamenSuche NamenSuchen(const QString &ADatei, const QString &ASuchStr, bool AGenauS) {
    TNamenSuche Suche;
    QStringList Zeilen;
    if (!NamenstageLesen(ADatei, Zeilen)) {
        Suche.HinweisS = true;
        Suche.Zeilen << QStringLiteral("Fehler in der Namenstags-Datei!");
        return Suche;
    }
    Suche.Zeilen << QStringLiteral("Namenstage:");
    QStringList Tage;
    for (qsizetype I = 0; I + 1 < Zeilen.size(); I += 2) {
        const QString Name = Zeilen[I].toLower();
        bool PasstS = false;
        if (AGenauS) {
            // A line anna/anne matches anne here, but not ann, which the search anywhere in the
            // line would find.
            for (const QString &Schreibung : Name.split(QLatin1Char('/')))
                PasstS = PasstS || Schreibung == ASuchStr;
        } else {
            PasstS = Name.contains(ASuchStr);
        }
        if (PasstS)
            Tage << Worte(Zeilen[I + 1]);
    }
    for (const QString &Wort : Tage) {
        // The word read as a day of the year 2000, so that 29.2 is a day.
        TDateTime Tag = 0;
        const QString Namen = DatumAusText(QString(Wort + QStringLiteral(".2000")), Tag)
                                  ? NamenAmTag(Zeilen, Schluessel(DatumAusTag(Tag)))
                                  : QStringLiteral("-");
        const QString Zeile = Wort + QStringLiteral(".: ") + Namen;
        // Two matching names with the same day lead to the same line.
        if (!Suche.Zeilen.contains(Zeile))
            Suche.Zeilen << Zeile;
    }
    if (Suche.Zeilen.size() == 1) {
        Suche.HinweisS = true;
        Suche.Zeilen << QStringLiteral("Der Name \"%1\" wurde nicht gefunden!").arg(ASuchStr);
    }
    return Suche;
}
