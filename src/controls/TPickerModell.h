#pragma once

#include <QList>
#include <QString>

// Start and length of one part of a picker's text.
struct TTeil {
    int Start;
    int Laenge;
};

// What an editing model did with a key or a character.
struct TEingabeErgebnis {
    // The key was used up; the field must not pass it on.
    bool GenommenS = false;
    // The field has to give the standard beep.
    bool PiepS = false;
};

// Text and selection of a one-line picker field, without any window. The date and time
// models derive from it; the widget mirrors Text(), SelStart() and SelLaenge() into its
// edit field after every handler and hands the caret back on a mouse click.
class TPickerModell {
public:
    virtual ~TPickerModell() = default;

    const QString &Text() const { return FText; }
    // Start and length of the selection; with length 0 the start is the caret.
    int SelStart() const { return FSelStart; }
    int SelLaenge() const { return FSelLaenge; }
    QString SelText() const { return FText.mid(FSelStart, FSelLaenge); }
    // Selects ALaenge characters from AStart (both cut to the text).
    void SetzeAuswahl(int AStart, int ALaenge = 0);

    // The parts of the text (weekday, day, ... or hours, minutes) in their order.
    virtual QList<TTeil> Teile() const = 0;

    // Validates and normalises the marked part.
    virtual void CheckEingabe() = 0;
    // Shows the value last written or stepped again, dropping anything typed since.
    virtual void Neuanzeigen() = 0;

    // The field's handlers. ATaste is a Qt::Key code; modifier keys do not matter.
    virtual TEingabeErgebnis TasteRunter(int ATaste, bool AReadOnlyS) = 0;
    virtual TEingabeErgebnis ZeichenGetippt(QChar AZeichen, bool AReadOnlyS) = 0;
    // The mouse button went up; the caret (SelStart) chooses the part.
    virtual void MausHoch() = 0;
    virtual void FokusErhalten() = 0;

protected:
    // Replaces the selection by AText; the caret goes behind it, nothing stays selected.
    void ErsetzeAuswahl(const QString &AText);
    // The character at the caret, or a null character at the end of the text.
    QChar ZeichenAmCaret() const;

    QString FText;
    int FSelStart = 0;
    int FSelLaenge = 0;
};

// A part's text without the blank markers "_" and blanks.
QString OhneLuecken(const QString &AText);
