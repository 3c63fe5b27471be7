// The content lines of an iCalendar file before libical reads them.

#include "ICalZeilen.h"
#include "ICalLibical.h"

#include "platform/Windows1252.h"

#include <cstring>

namespace {

// ASCII letters, digits and the hyphen only, whatever the locale; a blank, an underscore or a
// UTF-8 byte ends a name.
bool NameZeichen(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-';
}

// True for an empty view too, so "SUMMARY:" and "SUMMARY:  " both count as having no value.
bool NurLeer(QByteArrayView A) {
    for (char C : A)
        if (C != ' ' && C != '\t')
            return false;
    return true;
}

// Names are compared without regard to case, so "begin" opens a component as "BEGIN" does.
bool Gleich(QByteArrayView A, QByteArrayView B) {
    return A.size() == B.size() && A.compare(B, Qt::CaseInsensitive) == 0;
}

// Properties whose empty value would leave an event without a time of its own: refused
// with their line rather than left out.
bool ZeitEigenschaft(QByteArrayView AName) {
    return Gleich(AName, "DTSTART") || Gleich(AName, "DTEND") || Gleich(AName, "DURATION") ||
           Gleich(AName, "RECURRENCE-ID");
}

// The logical lines of a text: a line and the folded lines (starting with a blank) after
// it, unfolded. A line that is not folded is given as it stands in the text.
class TLogischeZeilen {
public:
    // AZeile is the number of the line at APos. One less is kept because Naechste counts a line as
    // it takes it, so reading can start in the middle of a text and still give the numbers of the
    // whole.
    TLogischeZeilen(QByteArrayView AText, qsizetype APos, int AZeile)
        : FText(AText), FPos(APos), FNr(AZeile - 1) {}

    // The next logical line and the number of its first line; false at the end. AFehler
    // tells a text that begins with a folded line, and a line over the limit (AZeile then
    // holds its number and ALinie its beginning).
    enum TFehler { Keiner, Fortsetzung, ZuLang };
    // Takes one line, then looks ahead: folded lines are joined to it, and the first line that
    // isn't folded stays unread for the next call. ALinie points into the text or, for a folded
    // line, into FPuffer, so it holds only until the next call. False means the end of the text
    // only when AFehler is Keiner.
    bool Naechste(QByteArrayView &ALinie, int &AZeile, TFehler &AFehler) {
        AFehler = Keiner;
        FBeginn = FPos;
        bool GefaltetS = false;
        QByteArrayView Erste;
        int ErsteNr = 0;
        // The position equal to the size still counts as a line: an empty text gives one empty
        // line, and so does the end of a text after its last line break. Taking that line moves
        // FPos past the size, which ends the reading.
        while (FPos <= FText.size()) {
            qsizetype Ende = FText.indexOf('\n', FPos);
            if (Ende < 0)
                Ende = FText.size();
            QByteArrayView Zeile = FText.sliced(FPos, Ende - FPos);
            // Lines may end in CR LF or in LF alone.
            if (Zeile.endsWith('\r'))
                Zeile.chop(1);
            const bool FortsetzungS = !Zeile.isEmpty() && (Zeile[0] == ' ' || Zeile[0] == '\t');
            // Every folded line after a first one is taken by the same call, so a folded line can
            // stand here only where the reading started.
            if (ErsteNr == 0) {
                if (FortsetzungS) {
                    AZeile = FNr + 1;
                    AFehler = Fortsetzung;
                    return false;
                }
                Erste = Zeile;
                ErsteNr = ++FNr;
                FPos = Ende + 1;
                continue;
            }
            if (!FortsetzungS)
                break;
            // The first line is copied only once a fold follows it; unfolded lines cost no copy.
            if (!GefaltetS) {
                FPuffer = Erste.toByteArray();
                GefaltetS = true;
            }
            // Only the one blank that marks the fold goes; further blanks belong to the value.
            FPuffer += Zeile.sliced(1);
            ++FNr;
            FPos = Ende + 1;
            // Checked after each joined line, so that the buffer stops growing soon after the
            // limit instead of taking in the whole rest of the text.
            if (FPuffer.size() > ICalMaxEigenschaft) {
                ALinie = FPuffer;
                AZeile = ErsteNr;
                AFehler = ZuLang;
                return false;
            }
        }
        if (ErsteNr == 0)
            return false;
        ALinie = GefaltetS ? QByteArrayView(FPuffer) : Erste;
        AZeile = ErsteNr;
        // Catches a single line that is over the limit without any fold.
        if (ALinie.size() > ICalMaxEigenschaft) {
            AFehler = ZuLang;
            return false;
        }
        return true;
    }

    // Where the last logical line begins in the text.
    qsizetype Beginn() const { return FBeginn; }

private:
    QByteArrayView FText;
    // Start of the next unread line, one past the size once all is read.
    qsizetype FPos;
    qsizetype FBeginn = 0;
    // Number of the last line taken, folded ones included.
    int FNr;
    QByteArray FPuffer;
};

// Gives 0 when the line doesn't begin with a name character.
qsizetype NamenLaenge(QByteArrayView L) {
    qsizetype i = 0;
    while (i < L.size() && NameZeichen(L[i]))
        ++i;
    return i;
}

} // namespace

// Finds the first colon outside quotes, since a quoted parameter may hold colons itself: in
// DTSTART;TZID="a:b":20240101 the colon at 15 is passed over and 18 is returned. Gives -1 when
// there is none, also when a quote before it stays open.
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

// Goes through the logical lines once, checking each and keeping a stack of the open components.
// On the way it notes where each event and time zone begins, so that the functions below can read
// a single component again from Quelle. The first error ends the check and leaves the result
// without text or events.
TICalZeilen ICalZeilenPruefen(const QByteArray &AEingabe, bool ATextS) {
    TICalZeilen P;
    // Returns false so that a check can return it directly. The message is passed as a finished
    // string, because the line it quotes may point into Quelle, which is cleared here.
    auto Fehler = [&P](int AZeile, const QString &AText) {
        P.Fehler = AText;
        P.FehlerZeile = AZeile;
        P.Text.clear();
        P.Quelle.clear();
        P.Ereignisse.clear();
        P.Kalender.clear();
        return false;
    };
    // The byte order mark goes first, so every position noted later counts from the start of
    // Quelle, not of AEingabe.
    P.Quelle = AEingabe.startsWith("\xEF\xBB\xBF") ? AEingabe.mid(3) : AEingabe;
    // A file that is not valid UTF-8 is taken as Windows-1252 (older exports).
    if (!QByteArrayView(P.Quelle).isValidUtf8()) {
        P.Quelle = Windows1252Dekodieren(P.Quelle).toUtf8();
        P.Windows1252S = true;
    }
    // A view of Quelle, which must stay unchanged from here on while lines are read.
    const QByteArrayView AText = P.Quelle;
    if (ATextS)
        P.Text.reserve(AText.size() + 64);

    // An open component: its name in capitals and the line of its BEGIN, for the messages.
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
    qsizetype ZeilenBeginn = 0; // where the logical line being checked starts in AText
    auto Pruefe = [&](QByteArrayView L, int Z) -> bool {
        if (L.isEmpty())
            return true;
        if (std::memchr(L.data(), 0, size_t(L.size())))
            return Fehler(Z, QStringLiteral("Die Zeile enthält ein Nullzeichen."));
        // The name must be followed directly by ':' or ';', and a colon must begin the value. "X
        // Y:1" is refused because its name ends at the blank.
        const qsizetype i = NamenLaenge(L);
        const qsizetype Doppelpunkt = ICalWertBeginn(L);
        if (i == 0 || i == L.size() || (L[i] != ':' && L[i] != ';') || Doppelpunkt < 0) {
            if (!AngefangenS)
                return Fehler(Z, KeinKalender());
            return Fehler(Z, QStringLiteral("Die Zeile ist keine gültige iCalendar-Zeile: "
                                            "\"%1\".")
                                 .arg(Auszug(L)));
        }
        const QByteArrayView Name = L.first(i);
        const QByteArrayView Roh = L.sliced(Doppelpunkt + 1);
        const bool BeginS = Gleich(Name, "BEGIN"), EndS = Gleich(Name, "END");
        // The value in capitals, where it names a component.
        const QByteArray Wert =
            BeginS || EndS ? Roh.trimmed().toByteArray().toUpper() : QByteArray();
        if (!AngefangenS) {
            if (!BeginS || Wert != "VCALENDAR")
                return Fehler(Z, KeinKalender());
            AngefangenS = true;
        }
        // A file may hold several calendars one after the other; apart from empty lines, nothing
        // else may follow an END:VCALENDAR.
        if (EndeS && BeginS && Wert == "VCALENDAR")
            EndeS = false;
        else if (EndeS)
            return Fehler(Z,
                          QStringLiteral("Nach END:VCALENDAR folgt noch \"%1\".").arg(Auszug(L)));
        if (BeginS) {
            if (Wert == "VCALENDAR" && Stapel.isEmpty())
                P.Kalender.append(TICalKalenderZeilen());
            // The stack doesn't hold the new component yet, so a size of 1 means that it lies
            // directly in the calendar. Events and zones nested deeper are not noted.
            if (Stapel.size() == 1 && Stapel.last().Name == "VCALENDAR") {
                if (Wert == "VEVENT")
                    P.Ereignisse.append(
                        TICalEreignisZeilen{Z, int(P.Kalender.size() - 1), ZeilenBeginn});
                else if (Wert == "VTIMEZONE")
                    P.Kalender.last().Zonen.append({Z, ZeilenBeginn});
            }
            // At most 32 components may be open at once; the 33rd BEGIN is refused.
            if (Stapel.size() >= 32)
                return Fehler(Z, QStringLiteral("Die Bausteine sind zu tief verschachtelt."));
            Stapel.append({Wert, Z});
        } else if (EndS) {
            // Components must close in reverse order of opening, which also lets the readers below
            // find the end of one by counting depth alone.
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
                                     .arg(QString::fromLatin1(Name.toByteArray().toUpper())));
            // Accepted, but not added to Text.
            return true;
        }
        // Each logical line goes out unfolded and with CR LF, whatever the input used.
        if (ATextS) {
            P.Text += L;
            P.Text += "\r\n";
        }
        return true;
    };
    TLogischeZeilen Zeilen(AText, 0, 1);
    QByteArrayView Linie;
    int Nr = 0;
    TLogischeZeilen::TFehler Art = TLogischeZeilen::Keiner;
    while (Zeilen.Naechste(Linie, Nr, Art)) {
        // Must be set before the check, which stores it as the position of an event or zone.
        ZeilenBeginn = Zeilen.Beginn();
        if (!Pruefe(Linie, Nr))
            return P;
    }
    // The loop ends in the same way at the end of the text and on a reading error; Art tells them
    // apart.
    if (Art == TLogischeZeilen::Fortsetzung)
        return Fehler(Nr, QStringLiteral("Die Datei ist keine iCalendar-Datei (sie beginnt mit "
                                         "einer Fortsetzungszeile).")),
               P;
    if (Art == TLogischeZeilen::ZuLang)
        return Fehler(Nr,
                      QStringLiteral("Die Eigenschaft %1 ist länger als %2 MB; so lange "
                                     "Werte werden nicht gelesen.")
                          .arg(Auszug(Linie.first(std::min<qsizetype>(NamenLaenge(Linie), 100))))
                          .arg(ICalMaxEigenschaft / (1024 * 1024))),
               P;
    // Reached when the text holds nothing but empty lines, or nothing at all.
    if (!AngefangenS)
        return Fehler(0, QStringLiteral("Die Datei ist leer.")), P;
    // Names the innermost component still open.
    if (!Stapel.isEmpty())
        return Fehler(Stapel.last().Zeile,
                      QStringLiteral("BEGIN:%1 wird nicht mehr beendet (die Datei ist "
                                     "unvollständig).")
                          .arg(Auszug(Stapel.last().Name))),
               P;
    return P;
}

// Reads the event again from its noted position. BEGIN:VEVENT raises the depth to 1 and its END
// brings it back to 0, so properties at depth 1 are the event's own and those of an alarm inside
// it, at depth 2, are passed over. An ANr out of range gives an empty list.
QList<TICalEigenschaftZeile> ICalEigenschaften(const TICalZeilen &AZeilen, qsizetype ANr) {
    QList<TICalEigenschaftZeile> L;
    if (ANr < 0 || ANr >= AZeilen.Ereignisse.size())
        return L;
    const TICalEreignisZeilen &E = AZeilen.Ereignisse[ANr];
    TLogischeZeilen Zeilen(AZeilen.Quelle, E.Pos, E.Zeile);
    QByteArrayView Linie;
    int Nr = 0;
    TLogischeZeilen::TFehler Art;
    int Tiefe = 0;
    while (Zeilen.Naechste(Linie, Nr, Art)) {
        if (Linie.isEmpty())
            continue;
        const QByteArrayView Name = Linie.first(NamenLaenge(Linie));
        if (Gleich(Name, "BEGIN")) {
            ++Tiefe;
            continue;
        }
        if (Gleich(Name, "END")) {
            if (--Tiefe == 0)
                break;
            continue;
        }
        const qsizetype Doppelpunkt = ICalWertBeginn(Linie);
        // The line is copied because Linie holds only until the next call.
        if (Tiefe == 1 && Doppelpunkt >= 0 && !NurLeer(Linie.sliced(Doppelpunkt + 1)))
            L.append({Name.toByteArray().toUpper(), Nr, Linie.toByteArray()});
    }
    return L;
}

// APos must be the start of a BEGIN line and AZeile its number. Without AEigenschaft the component
// comes whole, nested ones included; with it, only its BEGIN, the properties chosen and its END.
QByteArray ICalKomponentenText(const TICalZeilen &AZeilen, qsizetype APos, int AZeile,
                               bool (*AEigenschaft)(QByteArrayView)) {
    // The lines are checked already: what is left out is what ICalZeilenPruefen leaves out
    // of Text (an empty line, a property with an empty value).
    const auto Genommen = [AEigenschaft](QByteArrayView AName) {
        // The name is put in capitals on the stack, without an allocation per line; the view given
        // to AEigenschaft holds only during that call.
        char Gross[16];
        if (AName.size() > qsizetype(sizeof Gross))
            return false; // longer than every name that is read
        for (qsizetype i = 0; i < AName.size(); ++i)
            Gross[i] = AName[i] >= 'a' && AName[i] <= 'z' ? char(AName[i] - 'a' + 'A') : AName[i];
        return AEigenschaft(QByteArrayView(Gross, AName.size()));
    };
    QByteArray T;
    TLogischeZeilen Zeilen(AZeilen.Quelle, APos, AZeile);
    QByteArrayView Linie;
    int Nr = 0;
    TLogischeZeilen::TFehler Art;
    int Tiefe = 0;
    while (Zeilen.Naechste(Linie, Nr, Art)) {
        if (Linie.isEmpty())
            continue;
        const QByteArrayView Name = Linie.first(NamenLaenge(Linie));
        const bool BeginS = Gleich(Name, "BEGIN"), EndS = Gleich(Name, "END");
        if (!BeginS && !EndS && NurLeer(Linie.sliced(ICalWertBeginn(Linie) + 1)))
            continue;
        // Depth is that before the line: a nested BEGIN is met at 1 and its END at 2, so both
        // count as inside, while the component's own BEGIN is met at 0 and its END at 1, and both
        // are kept.
        const bool InnenS = Tiefe > 1 || (Tiefe == 1 && BeginS); // of a component inside it
        if (AEigenschaft && (InnenS || (Tiefe == 1 && !EndS && !Genommen(Name)))) {
            // Lines left out must still be counted, or the END of a nested component would be
            // taken for the end of the outer one.
            if (BeginS)
                ++Tiefe;
            else if (EndS)
                --Tiefe;
            continue;
        }
        T += Linie;
        T += "\r\n";
        if (BeginS)
            ++Tiefe;
        else if (EndS && --Tiefe == 0)
            break;
    }
    return T;
}
