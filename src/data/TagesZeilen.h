#pragma once

#include "TDaten.h"

#include <QString>
#include <QStringView>
#include <iterator>
#include <optional>
#include <vector>

// The lines of a day list in one piece: all line texts side by side in one buffer, and for
// each line where its text lies, its occurrence (none for a day line) and its day. A list
// filled again keeps its memory, so a build of as many lines as the one before allocates
// nothing; a line's own QString is made only when one is asked for (Text).
class TTagesZeilen {
public:
    // Where the text of a line lies in the buffer, its occurrence (Serie null for a day line)
    // and its day.
    struct TKopf {
        qsizetype Anfang;
        TDatenClass *Serie;
        qint32 Laenge;
        qint32 DatumNr;
        qint32 Tag;
    };

    qsizetype size() const { return qsizetype(FKoepfe.size()); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return FKoepfe.empty(); }

    // The text of line I, as a view into the buffer (valid until the lines change) or as a
    // text of its own.
    QStringView Sicht(qsizetype I) const {
        const TKopf &K = FKoepfe[size_t(I)];
        return QStringView(FText).mid(K.Anfang, K.Laenge);
    }
    QString Text(qsizetype I) const { return Sicht(I).toString(); }
    // The occurrence of line I (none for a day line).
    std::optional<TTagClass> Tag(qsizetype I) const {
        const TKopf &K = FKoepfe[size_t(I)];
        if (!K.Serie)
            return std::nullopt;
        return TTagClass(K.DatumNr, K.Serie);
    }
    // The day line I stands for.
    TDateTime Datum(qsizetype I) const { return TDateTime(FKoepfe[size_t(I)].Tag); }
    // Points line I to another occurrence (its text stays).
    void SetzeTag(qsizetype I, const TTagClass &ATag) {
        TKopf &K = FKoepfe[size_t(I)];
        K.Serie = ATag.DatenClass;
        K.DatumNr = ATag.DatumNr;
    }

    // Line I as one piece (its text copied).
    TTagesZeile operator[](qsizetype I) const { return TTagesZeile{Text(I), Tag(I), Datum(I)}; }
    TTagesZeile at(qsizetype I) const { return (*this)[I]; }
    TTagesZeile first() const { return (*this)[0]; }
    TTagesZeile last() const { return (*this)[size() - 1]; }
    // All lines as pieces of their own.
    TTagesListe Liste() const;

    // Walks the lines as TTagesZeile values.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TTagesZeile;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = TTagesZeile;
        const_iterator() = default;
        const_iterator(const TTagesZeilen *AZeilen, qsizetype AI) : Z(AZeilen), I(AI) {}
        TTagesZeile operator*() const { return (*Z)[I]; }
        const_iterator &operator++() {
            ++I;
            return *this;
        }
        const_iterator operator++(int) {
            const const_iterator Vorher = *this;
            ++I;
            return Vorher;
        }
        bool operator==(const const_iterator &A) const { return I == A.I; }

    private:
        const TTagesZeilen *Z = nullptr;
        qsizetype I = 0;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // Replaces the lines by the texts given, with no occurrences and day 0.
    void Setzen(const QStringList &ATexte);
    // Removes all lines; the memory stays for the next ones.
    void Leeren();
    // Drops its lines and gives their memory back when it holds far more than the lines of
    // AMass take (spare lines kept from a year's view while a week is shown).
    void Schrumpfen(const TTagesZeilen &AMass);

    // A line being appended: its text is Puffer() from Anfang on.
    QString &Puffer() { return FText; }
    // Makes room for APlatz more characters in the buffer: it grows by half its size at least
    // when it has to.
    void Platz(qsizetype APlatz) {
        if (FText.capacity() - FText.size() <= APlatz)
            Wachsen(APlatz);
    }
    // Room for AZeilen lines.
    void Reservieren(qsizetype AZeilen) { FKoepfe.reserve(size_t(AZeilen)); }
    // Appends a line whose text was written into the buffer already.
    void Anhaengen(const TKopf &AKopf) { FKoepfe.push_back(AKopf); }
    // Starts a line of day ATag (ASerie null for a day line) whose text will take about
    // APlatz characters: the buffer grows by half its size at least when it has to.
    void Anfangen(int ATag, TDatenClass *ASerie, int ADatumNr, qsizetype APlatz) {
        Platz(APlatz);
        FKoepfe.push_back(TKopf{FText.size(), ASerie, 0, ADatumNr, ATag});
    }
    // Ends the line begun last: its text is what was appended since.
    void Beenden() {
        TKopf &K = FKoepfe.back();
        K.Laenge = qint32(FText.size() - K.Anfang);
    }
    // Removes the last line (and its text, when it is the last in the buffer).
    void LetzteEntfernen() {
        const TKopf &K = FKoepfe.back();
        if (K.Anfang + K.Laenge == FText.size())
            FText.truncate(K.Anfang);
        FKoepfe.pop_back();
    }
    // Keeps the lines for which ABehalten(I) is true, in their order (the texts stay where
    // they are in the buffer).
    template <typename F> void Behalten(F ABehalten) {
        size_t Ziel = 0;
        for (size_t I = 0; I < FKoepfe.size(); ++I) {
            if (ABehalten(qsizetype(I)))
                FKoepfe[Ziel++] = FKoepfe[I];
        }
        FKoepfe.resize(Ziel);
    }
    // The writable text of line I (for changing characters in place).
    QChar *Zeichen(qsizetype I) { return FText.data() + FKoepfe[size_t(I)].Anfang; }
    qsizetype Laenge(qsizetype I) const { return FKoepfe[size_t(I)].Laenge; }
    // The occurrence of line I without making one: its series (null for a day line) and
    // record number.
    TDatenClass *Serie(qsizetype I) const { return FKoepfe[size_t(I)].Serie; }
    int DatumNr(qsizetype I) const { return FKoepfe[size_t(I)].DatumNr; }
    int TagNr(qsizetype I) const { return FKoepfe[size_t(I)].Tag; }
    // Replaces the first ALaenge characters of line I by AText.
    void Ersetzen(qsizetype I, qsizetype ALaenge, QStringView AText);

private:
    void Wachsen(qsizetype APlatz);

    QString FText;
    std::vector<TKopf> FKoepfe;
};
