// The iCalendar text of the edited calendar, written directly: the properties and values
// the libical writer gives, without building and serialising components (about a sixth of
// its time for a large calendar, see bench_ical).

#include "ICalText.h"
#include "ICalendar.h"

#include "data/DatumZeit.h"
#include "data/TDaten.h"
#include "data/Wiederholung.h"

#include <QDate>
#include <QDateTime>

namespace {

// Octets of a content line, and of a folded line after its leading blank.
constexpr qsizetype ZeilenOktette = 75;

bool Folgebyte(char C) {
    return (uchar(C) & 0xC0) == 0x80;
}

class TSchreiber {
public:
    explicit TSchreiber(QByteArray &AZiel) : FZiel(AZiel) {}

    // A content line (without CR LF), folded at 75 octets; a fold never splits a UTF-8
    // sequence.
    void Zeile(QByteArrayView AZeile) {
        qsizetype Pos = 0;
        qsizetype Platz = ZeilenOktette;
        while (AZeile.size() - Pos > Platz) {
            qsizetype Ende = Pos + Platz;
            while (Ende > Pos + 1 && Folgebyte(AZeile[Ende]))
                --Ende;
            FZiel.append(AZeile.data() + Pos, Ende - Pos);
            FZiel.append("\r\n ", 3);
            Pos = Ende;
            Platz = ZeilenOktette - 1;
        }
        FZiel.append(AZeile.data() + Pos, AZeile.size() - Pos);
        FZiel.append("\r\n", 2);
    }

private:
    QByteArray &FZiel;
};

// A TEXT value: backslash, semicolon and comma escaped, a line break as "\n"; carriage
// returns (of the calendar's CR LF line breaks), backspace and form feed are left out, as
// libical writes them. The text ends at a NUL character.
void TextAnhaengen(QByteArray &AZeile, const QString &AText) {
    const QByteArray U = AText.toUtf8();
    AZeile.reserve(AZeile.size() + U.size() + 8);
    // The runs of characters written as they are go out whole.
    const char *P = U.constData();
    const char *const Ende = P + U.size();
    const char *Lauf = P;
    for (; P < Ende; ++P) {
        const char C = *P;
        if (C != '\0' && C != '\r' && C != '\b' && C != '\f' && C != '\n' && C != '\\' &&
            C != ';' && C != ',')
            continue;
        AZeile.append(Lauf, P - Lauf);
        Lauf = P + 1;
        switch (C) {
        case '\0':
            return;
        case '\n':
            AZeile.append("\\n", 2);
            break;
        case '\\':
        case ';':
        case ',': {
            const char Maskiert[2] = {'\\', C};
            AZeile.append(Maskiert, 2);
            break;
        }
        default: // CR, backspace and form feed are left out
            break;
        }
    }
    AZeile.append(Lauf, Ende - Lauf);
}

void Ziffern(QByteArray &A, int AWert, int AStellen) {
    char Puffer[12];
    for (int i = AStellen - 1; i >= 0; --i) {
        Puffer[i] = char('0' + AWert % 10);
        AWert /= 10;
    }
    A.append(Puffer, AStellen);
}

// "yyyyMMdd" of a calendar day.
void DatumAnhaengen(QByteArray &A, int ATag) {
    qint64 Jahr = 0;
    unsigned Monat = 0, Tag = 0;
    Kalendertage::DatumAusTag(ATag, Jahr, Monat, Tag);
    int J = int(Jahr), M = int(Monat), T = int(Tag);
    // QDate's years (no year 0) where the two calendars' numbers differ.
    if (Jahr < 1 || Jahr > 9999)
        DatumAusTag(ATag).getDate(&J, &M, &T);
    char Puffer[8];
    for (int i = 3; i >= 0; --i, J /= 10)
        Puffer[i] = char('0' + J % 10);
    Puffer[4] = char('0' + M / 10);
    Puffer[5] = char('0' + M % 10);
    Puffer[6] = char('0' + T / 10);
    Puffer[7] = char('0' + T % 10);
    A.append(Puffer, 8);
}

// A DATE-TIME property's name and value: a date for a whole-day span ("NAME;VALUE=DATE:"),
// else a floating local time with seconds.
void ZeitZeile(TSchreiber &W, QByteArray &Z, const char *AName, int ATag, bool AGanzerTagS,
               int AMinute) {
    Z.resize(0);
    Z.append(AName);
    if (AGanzerTagS) {
        Z.append(";VALUE=DATE:");
        DatumAnhaengen(Z, ATag);
    } else {
        Z.append(':');
        DatumAnhaengen(Z, ATag);
        Z.append('T');
        Ziffern(Z, AMinute / 60, 2);
        Ziffern(Z, AMinute % 60, 2);
        Z.append("00", 2);
    }
    W.Zeile(Z);
}

void BeginnZeile(TSchreiber &W, QByteArray &Z, const char *AName, const TDatumClass &R) {
    ZeitZeile(W, Z, AName, R.VonDatum.Tag(), R.GanzerTagS, R.VonZeit.Minute());
}

// "FREQ=...;INTERVAL=..." of an interval.
void RegelAnhaengen(QByteArray &Z, TAnzeigenTyp A, int &AIntervall) {
    switch (A) {
    case at1Tag:
        Z.append("FREQ=DAILY");
        AIntervall = 1;
        break;
    case at1Woche:
    case at2Woche:
    case at3Woche:
    case at4Woche:
        Z.append("FREQ=WEEKLY");
        AIntervall = A - at1Woche + 1;
        break;
    case at1Jahr:
        Z.append("FREQ=YEARLY");
        AIntervall = 1;
        break;
    default:
        Z.append("FREQ=MONTHLY");
        AIntervall = IntervallMonate(A);
        break;
    }
}

// The parts of a rule that put a day after the 28th where the expansion puts it (in the order
// libical writes them).
void MonatsendeAnhaengen(QByteArray &Z, const TICalMonatsende &AEnde) {
    if (AEnde.Tag == 0)
        return;
    if (AEnde.FebruarS) {
        Z.append(";BYMONTHDAY=28,29;BYMONTH=2;BYSETPOS=-1");
    } else if (AEnde.Tag == 31) {
        Z.append(";BYMONTHDAY=-1");
    } else {
        Z.append(";BYMONTHDAY=28");
        for (int T = 29; T <= AEnde.Tag; ++T) {
            Z.append(',');
            Z.append(QByteArray::number(T));
        }
        Z.append(";BYSETPOS=-1");
    }
}

class TKalenderSchreiber {
public:
    TKalenderSchreiber(QByteArray &AZiel, qint64 AStempel) : FZiel(AZiel), FW(AZiel) {
        const QDateTime S = QDateTime::fromSecsSinceEpoch(AStempel, Qt::UTC);
        FStempel = "DTSTAMP:" + S.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    }

    void Serie(const TDatenClass &S) {
        const TICalSerienPlan Plan = ICalSerienPlan(S);
        if (!Plan.RegelS && Plan.Spannen.isEmpty())
            return;
        Texte(S);
        if (Plan.RegelS) {
            const int Erster = S.DatumListe.first().VonDatum.Tag();
            Ereignis(S, Plan.Vorlage, Erster, false, 1);
            RegelZeile(S.AnzeigenTyp, Plan.BisS ? &Plan.Bis : nullptr, Plan.Ende);
            for (const TDatumClass &F : Plan.Fehlend)
                BeginnZeile(FW, FZ, "EXDATE", F);
            FZiel.append("END:VEVENT\r\n");
            for (const TDatumClass &A : Plan.Abgesagt) {
                Ereignis(S, A, Erster, false, 1);
                BeginnZeile(FW, FZ, "RECURRENCE-ID", A);
                FZiel.append("STATUS:CANCELLED\r\nEND:VEVENT\r\n");
            }
            return;
        }
        for (const TICalSpanne &Sp : Plan.Spannen) {
            Ereignis(S, Sp.Erste, Sp.Erste.VonDatum.Tag(), Sp.ZeitS, Sp.Nr);
            if (Sp.Anzahl > 1)
                RegelZeile(S.AnzeigenTyp, &Sp.Bis, Sp.Ende);
            if (Sp.Erste.AktivTyp == avDeaktiv)
                FZiel.append("STATUS:CANCELLED\r\n");
            FZiel.append("END:VEVENT\r\n");
        }
    }

private:
    // The RRULE line of an interval, ending (UNTIL) with the span starting at ABis (none: no
    // end), with what it says of a day after the 28th.
    void RegelZeile(TAnzeigenTyp AIntervall, const TDatumClass *ABis,
                    const TICalMonatsende &AEnde) {
        FZ.resize(0);
        int Intervall = 1;
        FZ.append("RRULE:");
        RegelAnhaengen(FZ, AIntervall, Intervall);
        if (ABis) {
            FZ.append(";UNTIL=");
            DatumAnhaengen(FZ, ABis->VonDatum.Tag());
            if (!ABis->GanzerTagS) {
                FZ.append('T');
                Ziffern(FZ, ABis->VonZeit.Minute() / 60, 2);
                Ziffern(FZ, ABis->VonZeit.Minute() % 60, 2);
                FZ.append("00", 2);
            }
        }
        if (Intervall != 1) {
            FZ.append(";INTERVAL=");
            FZ.append(QByteArray::number(Intervall));
        }
        MonatsendeAnhaengen(FZ, AEnde);
        FW.Zeile(FZ);
    }

    // The lines of the series' texts and kind, the same in each of its VEVENTs. A text of
    // blanks only is left out: libical drops the blanks around a value when it reads it,
    // and refuses the empty value that remains.
    void Texte(const TDatenClass &S) {
        FTexte.resize(0);
        TSchreiber T(FTexte);
        const auto TextZeile = [&](QByteArrayView AName, const QString &AText) {
            FZ.resize(0);
            FZ.append(AName);
            TextAnhaengen(FZ, AText);
            for (qsizetype i = AName.size(); i < FZ.size(); ++i)
                if (FZ[i] != ' ' && FZ[i] != '\t') {
                    T.Zeile(FZ);
                    return;
                }
        };
        TextZeile("SUMMARY:", S.Kurztext);
        TextZeile("DESCRIPTION:", S.Langtext);
        if (S.TagTyp == ttFeiertag)
            FTexte.append("CATEGORIES:Feiertag\r\n");
        else if (S.TagTyp == ttUrlaub)
            FTexte.append("CATEGORIES:Urlaubstag\r\n");
    }

    // BEGIN, UID, DTSTAMP, DTSTART, DTEND and the texts of one VEVENT (the lines after
    // them and its END follow). The UID: "kalvora-ID-DAY[THHMM][-NR]@kalvora".
    void Ereignis(const TDatenClass &S, const TDatumClass &R, int AUidTag, bool AZeitS, int ANr) {
        FZiel.append("BEGIN:VEVENT\r\n");
        FZ.resize(0);
        FZ.append("UID:kalvora-");
        FZ.append(QByteArray::number(S.Id));
        FZ.append('-');
        DatumAnhaengen(FZ, AUidTag);
        if (AZeitS) {
            FZ.append('T');
            Ziffern(FZ, R.VonZeit.Minute() / 60, 2);
            Ziffern(FZ, R.VonZeit.Minute() % 60, 2);
        }
        if (ANr > 1) {
            FZ.append('-');
            FZ.append(QByteArray::number(ANr));
        }
        FZ.append("@kalvora");
        FW.Zeile(FZ);
        FW.Zeile(FStempel);
        BeginnZeile(FW, FZ, "DTSTART", R);
        if (R.GanzerTagS)
            ZeitZeile(FW, FZ, "DTEND", R.BisDatum.Tag() + 1, true, 0);
        else if (R.BisDatum.Tag() > R.VonDatum.Tag())
            ZeitZeile(FW, FZ, "DTEND", R.BisDatum.Tag() + 1, false, 0);
        FZiel.append(FTexte);
    }

    QByteArray &FZiel;
    TSchreiber FW;
    QByteArray FStempel;
    QByteArray FTexte; // the text lines of the current series
    QByteArray FZ;     // the line being built
};

} // namespace

QByteArray ICalTextDirekt(const TDaten &ADaten) {
    QByteArray Text;
    Text.reserve(qsizetype(ADaten.Count()) * 240 + 256);
    Text.append("BEGIN:VCALENDAR\r\nPRODID:-//Kalvora//Kalvora//DE\r\nVERSION:2.0\r\n");
    TKalenderSchreiber K(Text, ICalStempelSekunden());
    for (int i = 0; i < ADaten.Count(); ++i) {
        const TDatenClass *S = ADaten[i];
        if (S->IdDatei == 0)
            K.Serie(*S);
    }
    Text.append("END:VCALENDAR\r\n");
    return Text;
}

QByteArray ICalText(const TDaten &ADaten) {
    return ICalTextDirekt(ADaten);
}
