#pragma once

#include "TPickerModell.h"
#include "data/DatumZeit.h"

// The editing rules of the date field: the text "Mo, 14.12.2020 " with one part (weekday,
// day, month or year) marked at a time, stepped with the arrow and page keys and
// overwritten with digits. Every date it reports lies within MinDatum .. MaxDatum.
//
//   positions  0-1 weekday, 2-3 ", ", 4-5 day, 6 ".", 7-8 month, 9 ".", 10-13 year,
//              14 one blank
class TDatePickerModell : public TPickerModell {
public:
    enum { mnWochentag = 0, mnTag = 1, mnMonat = 2, mnJahr = 3 };

    // Limits and date are today; the weekday is selected, the day counts as marked.
    TDatePickerModell();

    // Checks the input, then reads the shown text (an impossible day becomes the month's
    // fixed last day). Does not change the value last written.
    TDateTime Datum();
    // Clamps to the limits, keeps the whole day, shows it and marks the current part.
    void SetDatum(TDateTime AWert);

    TDateTime MinDatum() const { return FMinDatum; }
    TDateTime MaxDatum() const { return FMaxDatum; }
    void SetMinDatum(TDateTime AWert);
    void SetMaxDatum(TDateTime AWert);

    int MarkiereNr() const { return FMarkiereNr; }
    void SetMarkiereNr(int AWert);

    // Selects the marked part; with AMerkeS its text is remembered in Gemerkt.
    void Markiere(bool AMerkeS);
    void CheckEingabe() override;
    // One step of the marked part; AWeite days when the weekday is marked.
    void Verstellen(bool AAufS, int AWeite);
    // One day, month or year up (+1) or down (-1), never beyond the limits.
    void TeilVerstellen(int AD);

    QList<TTeil> Teile() const override { return {{0, 2}, {4, 2}, {7, 2}, {10, 4}}; }
    void Neuanzeigen() override { SetDatum(FDatum); }
    TEingabeErgebnis TasteRunter(int ATaste, bool AReadOnlyS) override;
    TEingabeErgebnis ZeichenGetippt(QChar AZeichen, bool AReadOnlyS) override;
    void MausHoch() override;
    void FokusErhalten() override { SetMarkiereNr(mnTag); }

    // The text of the marked part at the moment it was marked.
    QString Gemerkt;

private:
    TDateTime Begrenzt(TDateTime AWert) const;

    TDateTime FDatum = 0;
    TDateTime FMaxDatum = 0;
    TDateTime FMinDatum = 0;
    int FMarkiereNr = mnWochentag;
};
