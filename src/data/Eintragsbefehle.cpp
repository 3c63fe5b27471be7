/*
 * Carries out the entry commands on series whose occurrences are records in DatumListe, one per
 * day, and builds texts for messages and mail. A span is an index range into that list, and the
 * functions that write to one clamp it with Begrenzt first. New and re-dated spans are expanded by
 * the collection's own Add from a template record. Pasting runs in three steps: SpanneMerken
 * copies the records into a memo, EinfuegenPruefen moves them to the target day, and
 * GemerktEinfuegen hands them to a series. The check must come before the paste, because it writes
 * the new dates into the memo.
 */
#include "Eintragsbefehle.h"

#include "DateiText.h"

#include <algorithm>

namespace {

// The span clamped to the series' records (an empty range when nothing of it is left).
TDatumVonBisNr Begrenzt(const TDatenClass &ASerie, TDatumVonBisNr ASpanne) {
    // VonNr is not limited from above: with 10 records, 7..12 becomes 7..9, while 12..15 becomes
    // 12..9, which loops treat as empty. An empty series gives BisNr -1.
    ASpanne.VonNr = std::max(ASpanne.VonNr, 0);
    ASpanne.BisNr = std::min(ASpanne.BisNr, ASerie.Count() - 1);
    return ASpanne;
}

// The records the template of ASerie expands to, as the collection's Add produces them.
TDatumListe Erzeugt(const TDatenClass &ASerie) {
    // A throwaway collection does the expansion, so the real calendar is not touched.
    TDaten Temp;
    Temp.Add(TTagClass(0, const_cast<TDatenClass *>(&ASerie)));
    return Temp.Count() > 0 ? Temp[0]->DatumListe : TDatumListe();
}

// Whether day ATag lies in AVon..ABis (whole days, bounds included).
bool Zwischen(int ATag, int AVon, int ABis) {
    return ATag >= AVon && ATag <= ABis;
}

} // namespace

int MaxDauer(TAnzeigenTyp AIntervall) {
    switch (AIntervall) {
    case at1Tag:
        return 1;
    case at1Woche:
        return 7;
    case at2Woche:
        return 14;
    case at3Woche:
        return 21;
    case at4Woche:
    case at1Monat:
        // February sets the limit for one month. The longer values stay below the shortest stretch
        // of their length: 59 days for two months (January and February), 89 for three (February
        // to April).
        return 28;
    case at2Monat:
        return 58;
    case at3Monat:
        return 88;
    default:
        return 99;
    }
}

QString FormatS(const QString &AMuster, const QStringList &AWerte) {
    QString Ergebnis;
    Ergebnis.reserve(AMuster.size() + 64);
    qsizetype Naechster = 0;
    for (qsizetype I = 0; I < AMuster.size(); ++I) {
        // One pass over the pattern, so a "%s" inside an inserted value is not replaced again.
        // Once the values run out, further "%s" stay as text: "%s bis %s" with only "A" gives "A
        // bis %s".
        if (AMuster[I] == u'%' && I + 1 < AMuster.size() && AMuster[I + 1] == u's' &&
            Naechster < AWerte.size()) {
            Ergebnis += AWerte[Naechster++];
            ++I;
        } else {
            Ergebnis += AMuster[I];
        }
    }
    return Ergebnis;
}

TDatenClass *NeueSerieHinzufuegen(TDaten &ADaten, const TTagClass &ATagClass) {
    if (!ATagClass.DatenClass || ATagClass.DatenClass->Count() == 0)
        return nullptr;
    // Works on a copy, so the caller's template keeps its Id and records.
    TDatenClass Neu(*ATagClass.DatenClass);
    Neu.Id = ADaten.NewId();
    Neu.IdDatei = 0;
    Neu.DatumListe.resize(1);
    Neu.DatumListe[0].AktivTyp = avAktiv;
    ADaten.Add(TTagClass(0, &Neu));
    return ADaten[ADaten.Count() - 1];
}

int SerieBearbeiten(TDatenClass &ASerie, TDatumVonBisNr ASpanne, const TDatenClass &AEdit,
                    int AModifyNr, bool AAktuellerS, bool AAlleS) {
    if (AEdit.Count() == 0)
        return -1;
    const TDatumVonBisNr Sp = Begrenzt(ASerie, ASpanne);
    const int N = ASerie.Count();
    const TDatumClass &E = AEdit[0];
    // The infos are taken over for every AModifyNr; the branches below only deal with the records.
    ASerie.AssignInfos(AEdit);
    if (AModifyNr == 2 && Sp.VonNr <= Sp.BisNr) {
        // For span 7..9 of 30 records, AAktuellerS gives 7..9, neither flag 7..29, and AAlleS
        // 0..29. AAlleS wins when both are set.
        const int Von = AAlleS ? 0 : Sp.VonNr;
        const int Bis = AAlleS ? N - 1 : (AAktuellerS ? Sp.BisNr : N - 1);
        for (int I = Von; I <= Bis; ++I) {
            TDatumClass &R = ASerie.DatumListe[I];
            R.VonZeit = E.VonZeit;
            R.GanzerTagS = E.GanzerTagS;
            R.LoeschenS = E.LoeschenS;
        }
    } else if (AModifyNr == 3) {
        TDatenClass Vorlage(AEdit);
        Vorlage.DatumListe.resize(1);
        if (AAktuellerS) {
            // As a one-off, the template expands to this single span, so the other occurrences
            // keep their records.
            Vorlage.AnzeigenTyp = atEinmalig;
            const TDatumListe Neu = Erzeugt(Vorlage);
            ASerie.Delete(Sp.VonNr, Sp.BisNr);
            ASerie.InsertDatumListe(Neu, Sp.VonNr);
        } else {
            Vorlage.DatumListe[0].AktivTyp = avAktiv;
            const TDatumListe Neu = Erzeugt(Vorlage);
            // Everything from the span to the end is replaced by a fresh expansion with the edited
            // interval; earlier occurrences stay.
            ASerie.Delete(Sp.VonNr, N - 1);
            ASerie.AddDatumListe(Neu);
        }
    }
    // The edited span's first record as it now stands.
    for (int I = std::max(Sp.VonNr, 0); I < ASerie.Count(); ++I) {
        const TDatumClass &R = ASerie[I];
        if (R.Datum == E.Datum && R.VonDatum == E.VonDatum)
            return I;
        // The records are taken to be in date order, so no match can follow a later day.
        if (R.Datum > E.Datum)
            break;
    }
    // Without a match the old position is used, cut to the last record; an empty series gives -1.
    return std::min(std::max(Sp.VonNr, 0), ASerie.Count() - 1);
}

void SpanneAktivSetzen(TDatenClass &ASerie, TDatumVonBisNr ASpanne, TAktivTyp AAktivTyp) {
    const TDatumVonBisNr Sp = Begrenzt(ASerie, ASpanne);
    for (int I = Sp.VonNr; I <= Sp.BisNr; ++I)
        ASerie.DatumListe[I].AktivTyp = AAktivTyp;
}

bool SerieVorhanden(const TDaten &ADaten, const TDatenClass *ASerie) {
    if (!ASerie)
        return false;
    for (int I = 0; I < ADaten.Count(); ++I)
        if (ADaten[I] == ASerie)
            return true;
    return false;
}

bool SerieEntfernen(TDaten &ADaten, const TDatenClass *ASerie) {
    for (int I = 0; I < ADaten.Count(); ++I) {
        if (ADaten[I] == ASerie) {
            ADaten.Delete(I);
            return true;
        }
    }
    return false;
}

bool SpanneLoeschen(TDaten &ADaten, TDatenClass *ASerie, TDatumVonBisNr ASpanne) {
    if (!ASerie)
        return false;
    const TDatumVonBisNr Sp = Begrenzt(*ASerie, ASpanne);
    ASerie->Delete(Sp.VonNr, Sp.BisNr);
    // A series left without records stays in the collection and the result is false;
    // TKalenderDatei::Speichern skips such a series.
    if (ASerie->Count() > 0 && !ASerie->EndeDatumValid())
        return SerieEntfernen(ADaten, ASerie);
    return false;
}

void SerieAusblenden(TDatenClass &ASerie, int ADatumNr) {
    if (ADatumNr < 0 || ADatumNr >= ASerie.Count())
        return;
    // Uses VonDatum, not Datum, so the whole span disappears: for a span of days 10 to 12,
    // choosing day 11 sets the limit to 9.
    ASerie.EndeDatum = GanzerTag(ASerie[ADatumNr].VonDatum) - 1;
}

std::unique_ptr<TGemerktClass> SpanneMerken(TDatenClass *ASerie, int ADatumNr, bool AKopierenS) {
    if (!ASerie || ADatumNr < 0 || ADatumNr >= ASerie->Count())
        return nullptr;
    const TDatumVonBisNr Sp =
        Begrenzt(*ASerie, ASerie->FindeDatumVonBisNr(TTagClass(ADatumNr, ASerie)));
    auto G = std::make_unique<TGemerktClass>();
    G->Datums = std::make_unique<TDatenClass>();
    G->Datums->AssignInfos(*ASerie);
    if (Sp.VonNr <= Sp.BisNr)
        G->Datums->DatumListe = ASerie->DatumListe.mid(Sp.VonNr, Sp.BisNr - Sp.VonNr + 1);
    // The chosen day's place within the span: record 12 in span 10..14 gives 2. EinfuegenPruefen
    // uses it to put that same day on the target.
    G->DatumNr = ADatumNr - Sp.VonNr;
    G->DatenClass = ASerie;
    G->KopierenS = AKopierenS;
    return G;
}

bool EinfuegenPruefen(TGemerktClass &AGemerkt, TDateTime AZiel) {
    if (!AGemerkt.Datums || AGemerkt.Datums->Count() == 0 || AGemerkt.DatumNr < 0)
        return false;
    // With target day 100, DatumNr 2 and five records, the span becomes 98..102.
    const int S = GanzerTag(AZiel) - AGemerkt.DatumNr;
    const int E = S + AGemerkt.Datums->Count() - 1;
    // A span that would begin or end outside the calendar could never be shown.
    if (S < KalMinDatum || E > KalMaxDatum)
        return false;
    if (const TDatenClass *Quelle = AGemerkt.DatenClass) {
        // Read as it is: a rest kept as a rule stays one.
        bool BeruehrtS = false;
        Quelle->DatumListe.FuerJeden([&](const TDatumClass &R) {
            const int Von = GanzerTag(R.VonDatum);
            const int Bis = GanzerTag(R.BisDatum);
            // The last two tests catch a source span that encloses the new one: 95..105 around
            // 98..102 has neither of its ends inside.
            BeruehrtS = BeruehrtS || Zwischen(Von, S, E) || Zwischen(Bis, S, E) ||
                        Zwischen(S, Von, Bis) || Zwischen(E, Von, Bis);
        });
        if (BeruehrtS)
            return false;
    }
    // The memo is changed only from here on, so a refused check leaves its dates as they were.
    TDatumListe &L = AGemerkt.Datums->DatumListe;
    for (qsizetype I = 0; I < L.size(); ++I) {
        TDatumClass &R = L[I];
        R.Datum = S + int(I);
        R.VonDatum = S;
        R.BisDatum = E;
    }
    return true;
}

TDatenClass *GemerktEinfuegen(TDaten &ADaten, TGemerktClass &AGemerkt, bool *AErsetztS) {
    if (AErsetztS)
        *AErsetztS = false;
    if (!AGemerkt.Datums || AGemerkt.Datums->Count() == 0)
        return nullptr;
    TDatenClass *Ziel = nullptr;
    if (AGemerkt.DatenClass && AGemerkt.Datums->AnzeigenTyp != atEinmalig) {
        const int Nr = ADaten.FindeDatenClassNr(AGemerkt.Datums.get());
        if (Nr >= 0) {
            Ziel = ADaten[Nr];
            Ziel->InsertDatumListe(AGemerkt.Datums->DatumListe);
        }
    }
    if (!Ziel) {
        // This alters the memo's own texts, so it must run before the copy for the new series is
        // made.
        const bool ErsetztS = SerieFuerDatei(*AGemerkt.Datums);
        if (AErsetztS)
            *AErsetztS = ErsetztS;
        TDatenClass Neu(*AGemerkt.Datums);
        Neu.Id = ADaten.NewId();
        Neu.IdDatei = 0;
        ADaten.Add(Neu);
        Ziel = ADaten[ADaten.Count() - 1];
        // The memo now names the new series, so the next paste check tests for overlap with it.
        AGemerkt.DatenClass = Ziel;
        AGemerkt.Datums->Id = Ziel->Id;
        AGemerkt.Datums->IdDatei = 0;
    }
    // Any record would do, since EinfuegenPruefen gives all of them the same BisDatum.
    const TDateTime Bis = AGemerkt.Datums->DatumListe.first().BisDatum;
    if (GanzerTag(Bis) > GanzerTag(AGemerkt.DatenClass->EndeDatum))
        Ziel->EndeDatum = GanzerTag(Bis);
    return Ziel;
}

int SerienSprungZiel(const TDatenClass &ASerie, int ADatumNr, int ATag, bool AVorigerNaechsterS) {
    const int N = ASerie.Count();
    if (N == 0 || ADatumNr < 0 || ADatumNr >= N)
        return -1;
    const int Ende = GanzerTag(ASerie.EndeDatum);
    if (AVorigerNaechsterS) {
        const int Ziel = ATag == 1 ? ADatumNr - 1 : ADatumNr + 1;
        // Records after EndeDatum are hidden and are no target.
        if (Ziel < 0 || Ziel >= N || GanzerTag(ASerie[Ziel].Datum) > Ende)
            return -1;
        return Ziel;
    }
    int Ziel = 0;
    // Searches backwards for the last record not after EndeDatum: with 10 records, the last three
    // hidden, the target is 6.
    if (ATag == 2) {
        for (int I = N - 1; I >= 0; --I) {
            if (GanzerTag(ASerie[I].Datum) <= Ende) {
                Ziel = I;
                break;
            }
        }
    }
    return Ziel == ADatumNr ? -1 : Ziel;
}

QString MailKodieren(const QString &AText) {
    // "&", "=", "?", "#" and "%" are absent, so they get encoded and text cannot break up the
    // address.
    static const QByteArray Erlaubt = QByteArrayLiteral("-._~!$'()*,;:@");
    const QByteArray Utf8 = AText.toUtf8();
    QString Ergebnis;
    Ergebnis.reserve(Utf8.size() * 3);
    static const char Hex[] = "0123456789ABCDEF";
    for (const char Zeichen : Utf8) {
        // Unsigned, because a negative char would give a negative index into Hex. "ü" is C3 BC in
        // UTF-8 and becomes "%C3%BC".
        const auto B = static_cast<unsigned char>(Zeichen);
        if ((B >= 'A' && B <= 'Z') || (B >= 'a' && B <= 'z') || (B >= '0' && B <= '9') ||
            Erlaubt.contains(char(B))) {
            Ergebnis += QLatin1Char(char(B));
        } else {
            Ergebnis += QLatin1Char('%');
            Ergebnis += QLatin1Char(Hex[B >> 4]);
            Ergebnis += QLatin1Char(Hex[B & 0xF]);
        }
    }
    return Ergebnis;
}

QString MailAdresse(const TDatenClass &ASerie, int ADatumNr) {
    QString Betreff = ASerie.Kurztext;
    // The counter is the record index plus CounterStart: index 4 with start 1 gives " (5)". The
    // sum is made in 64 bits so that it cannot overflow.
    if (ASerie.CounterS)
        Betreff += QStringLiteral(" (") + QString::number(qint64(ADatumNr) + ASerie.CounterStart) +
                   QLatin1Char(')');
    constexpr qsizetype MaxText = 400;
    QString Text = ASerie.Langtext.left(MaxText);
    // A character is not cut in half.
    if (Text.size() == MaxText && Text.back().isHighSurrogate())
        Text.chop(1);
    // Line breaks of a mail body are CR LF.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Pairs were reduced to LF first; otherwise one CR LF would end up as two breaks. A CR whose
    // LF was cut off at the limit still counts as one break.
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The parts are encoded separately, so the "?" and "&" that divide the address stay as they
    // are.
    return QStringLiteral("mailto:?subject=") + MailKodieren(QStringLiteral("KV: ") + Betreff) +
           QStringLiteral("&body=") + MailKodieren(Text);
}
