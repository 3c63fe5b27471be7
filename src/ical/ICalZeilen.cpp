// The content lines of an iCalendar file before libical reads them.

#include "ICalZeilen.h"
#include "ICalLibical.h"

#include "platform/Windows1252.h"

#include <QStringDecoder>

namespace {

bool NameZeichen(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-';
}

bool NurLeer(QByteArrayView A) {
    for (char C : A)
        if (C != ' ' && C != '\t')
            return false;
    return true;
}

// Properties whose empty value would leave an event without a time of its own: refused
// with their line rather than left out.
bool ZeitEigenschaft(QByteArrayView AName) {
    return AName == "DTSTART" || AName == "DTEND" || AName == "DURATION" ||
           AName == "RECURRENCE-ID";
}

} // namespace

qsizetype ICalWertBeginn(QByteArrayView AZeile) {
    bool InAnfuehrungS = false;
    for (qsizetype i = 0; i < AZeile.size(); ++i) {
        const char C = AZeile[i];
        if (C == '"')
            InAnfuehrungS = !InAnfuehrungS;
        else if (C == ':' && !InAnfuehrungS)
            return i;
    }
    return -1;
}

TICalZeilen ICalZeilenPruefen(QByteArrayView AEingabe) {
    TICalZeilen P;
    auto Fehler = [&P](int AZeile, const QString &AText) {
        P.Fehler = AText;
        P.FehlerZeile = AZeile;
        P.Text.clear();
        P.Ereignisse.clear();
        return false;
    };
    if (AEingabe.startsWith("\xEF\xBB\xBF"))
        AEingabe = AEingabe.sliced(3);
    // A file that is not valid UTF-8 is taken as Windows-1252 (older exports).
    QByteArray Umkodiert;
    {
        QStringDecoder Utf8(QStringDecoder::Utf8);
        const QString Probe = Utf8.decode(AEingabe);
        (void)Probe;
        if (Utf8.hasError()) {
            Umkodiert = Windows1252Dekodieren(AEingabe).toUtf8();
            AEingabe = Umkodiert;
            P.Windows1252S = true;
        }
    }
    const QByteArrayView AText = AEingabe;
    P.Text.reserve(AText.size() + 64);

    struct TOffen {
        QByteArray Name;
        int Zeile;
    };
    QList<TOffen> Stapel;
    bool AngefangenS = false;
    bool EndeS = false;
    const auto KeinKalender = [] {
        return QStringLiteral("Die Datei ist keine iCalendar-Datei (sie beginnt nicht mit "
                              "BEGIN:VCALENDAR).");
    };
    // One logical line: a line and the folded lines (starting with a blank) after it.
    QByteArray Logisch;
    int LogischZeile = 0;
    auto Pruefe = [&](const QByteArray &L, int Z) -> bool {
        if (L.isEmpty())
            return true;
        if (L.contains('\0'))
            return Fehler(Z, QStringLiteral("Die Zeile enthält ein Nullzeichen."));
        qsizetype i = 0;
        while (i < L.size() && NameZeichen(L[i]))
            ++i;
        const qsizetype Doppelpunkt = ICalWertBeginn(L);
        if (i == 0 || i == L.size() || (L[i] != ':' && L[i] != ';') || Doppelpunkt < 0) {
            if (!AngefangenS)
                return Fehler(Z, KeinKalender());
            return Fehler(Z, QStringLiteral("Die Zeile ist keine gültige iCalendar-Zeile: "
                                            "\"%1\".")
                                 .arg(Auszug(L)));
        }
        const QByteArray Name = L.left(i).toUpper();
        const QByteArrayView Roh = QByteArrayView(L).sliced(Doppelpunkt + 1);
        const QByteArray Wert = Roh.trimmed().toByteArray().toUpper();
        if (!AngefangenS) {
            if (Name != "BEGIN" || Wert != "VCALENDAR")
                return Fehler(Z, KeinKalender());
            AngefangenS = true;
        }
        if (EndeS && Name == "BEGIN" && Wert == "VCALENDAR")
            EndeS = false;
        else if (EndeS)
            return Fehler(Z,
                          QStringLiteral("Nach END:VCALENDAR folgt noch \"%1\".").arg(Auszug(L)));
        if (Name == "BEGIN") {
            if (Wert == "VEVENT" && Stapel.size() == 1 && Stapel.last().Name == "VCALENDAR")
                P.Ereignisse.append(TICalEreignisZeilen{Z, {}});
            if (Stapel.size() >= 32)
                return Fehler(Z, QStringLiteral("Die Bausteine sind zu tief verschachtelt."));
            Stapel.append({Wert, Z});
        } else if (Name == "END") {
            if (Stapel.isEmpty() || Stapel.last().Name != Wert)
                return Fehler(Z, Stapel.isEmpty()
                                     ? QStringLiteral("END:%1 ohne BEGIN.").arg(Auszug(Wert))
                                     : QStringLiteral("END:%1 passt nicht zu BEGIN:%2 in Zeile %3.")
                                           .arg(Auszug(Wert), Auszug(Stapel.last().Name))
                                           .arg(Stapel.last().Zeile));
            Stapel.removeLast();
            if (Stapel.isEmpty())
                EndeS = true;
        } else if (NurLeer(Roh)) {
            // An empty value: valid, and it says nothing (an empty rule adds no date).
            if (ZeitEigenschaft(Name))
                return Fehler(Z, QStringLiteral("Die Eigenschaft %1 hat keinen Wert.")
                                     .arg(QString::fromLatin1(Name)));
            return true;
        }
        if (Stapel.size() == 2 && Stapel.last().Name == "VEVENT" && Name != "BEGIN" &&
            Name != "END" && !P.Ereignisse.isEmpty())
            P.Ereignisse.last().Eigenschaften.append(
                TICalEigenschaftZeile{Name, Z, P.Text.size(), L.size()});
        P.Text += L;
        P.Text += "\r\n";
        return true;
    };
    int Nr = 0;
    qsizetype Pos = 0;
    while (Pos <= AText.size()) {
        qsizetype Ende = AText.indexOf('\n', Pos);
        if (Ende < 0)
            Ende = AText.size();
        QByteArrayView Zeile = AText.sliced(Pos, Ende - Pos);
        if (Zeile.endsWith('\r'))
            Zeile.chop(1);
        ++Nr;
        if (!Zeile.isEmpty() && (Zeile[0] == ' ' || Zeile[0] == '\t')) {
            if (LogischZeile == 0)
                return Fehler(Nr, QStringLiteral("Die Datei ist keine iCalendar-Datei (sie "
                                                 "beginnt mit einer Fortsetzungszeile).")),
                       P;
            Logisch += Zeile.sliced(1);
        } else {
            if (!Pruefe(Logisch, LogischZeile))
                return P;
            Logisch = Zeile.toByteArray();
            LogischZeile = Nr;
        }
        if (Logisch.size() > ICalMaxEigenschaft) {
            qsizetype i = 0;
            while (i < Logisch.size() && i < 100 && NameZeichen(Logisch[i]))
                ++i;
            return Fehler(LogischZeile,
                          QStringLiteral("Die Eigenschaft %1 ist länger als %2 MB; so lange "
                                         "Werte werden nicht gelesen.")
                              .arg(Auszug(Logisch.first(i)))
                              .arg(ICalMaxEigenschaft / (1024 * 1024))),
                   P;
        }
        Pos = Ende + 1;
    }
    if (!Pruefe(Logisch, LogischZeile))
        return P;
    if (!AngefangenS)
        return Fehler(0, QStringLiteral("Die Datei ist leer.")), P;
    if (!Stapel.isEmpty())
        return Fehler(Stapel.last().Zeile,
                      QStringLiteral("BEGIN:%1 wird nicht mehr beendet (die Datei ist "
                                     "unvollständig).")
                          .arg(Auszug(Stapel.last().Name))),
               P;
    return P;
}
