#pragma once

#include "TPickerModell.h"
#include "data/DatumZeit.h"

// The editing rules of the time field: the text "07:00 " with the hours or the minutes
// marked, stepped with the arrow and page keys (wrapping at the ends of the part) and
// overwritten with digits.
//
//   positions  0-1 hours, 2 ":", 3-4 minutes, 5 one blank
class TTimePickerModell : public TPickerModell {
public:
    enum { mnStunden = 1, mnMinuten = 2 };

    // Limits 00:00:00 .. 23:59:59, the time is now, the hours are marked.
    TTimePickerModell();

    // Checks the input, then reads the shown text; MinZeit when it cannot be read.
    TDateTime Zeit();
    // Keeps the time of day, clamps it to MinZeit .. MaxZeit, shows it and marks the part.
    void SetZeit(TDateTime AWert);

    int MarkiereNr() const { return FMarkiereNr; }
    void SetMarkiereNr(int AWert);

    void Markiere(bool AMerkeS);
    void CheckEingabe() override;
    // One step of AWeite hours or minutes, wrapping to the other end of the part.
    void Verstellen(bool AAufS, int AWeite);

    QList<TTeil> Teile() const override { return {{0, 2}, {3, 2}}; }
    void Neuanzeigen() override { SetZeit(FZeit); }
    TEingabeErgebnis TasteRunter(int ATaste, bool AReadOnlyS) override;
    TEingabeErgebnis ZeichenGetippt(QChar AZeichen, bool AReadOnlyS) override;
    void MausHoch() override;
    void FokusErhalten() override { SetMarkiereNr(mnStunden); }

    // The text of the marked part at the moment it was marked.
    QString Gemerkt;
    // Limits, applied when Zeit is written.
    TDateTime MinZeit = 0;
    TDateTime MaxZeit = 0;

private:
    TDateTime FZeit = 0;
    int FMarkiereNr = 0;
};
