// The calendar view: view modes, the day list, the remembered position, jumps, paging, the
// display switches and the compact mode.

#include "TForm1.h"

#include "TPeriodenFeld.h"
#include "TTagesListBox.h"
#include "controls/TDatePicker.h"
#include "controls/Vorlesen.h"
#include "data/EintragText.h"
#include "data/Uhr.h"
#include "dialogs/TGeheDatumForm.h"
#include "platform/Piep.h"

#include <QAction>

namespace {

// S from the first character of its second word to its end; all of S when it has only one
// word. Words are separated by blanks; blanks in front of the first word do not count.
QString AbZweitemWort(const QString &S) {
    qsizetype I = 0;
    const qsizetype N = S.size();
    while (I < N && S[I] == u' ')
        ++I;
    while (I < N && S[I] != u' ')
        ++I;
    while (I < N && S[I] == u' ')
        ++I;
    return I < N ? S.mid(I) : S;
}

} // namespace

// An index outside 0 to SchalterAnzahl - 1 reads as off, and SetByIndex ignores it, so neither
// reaches past the end of FSchalter.
bool TForm1::Schalter(int AIndex) const {
    return AIndex >= 0 && AIndex < SchalterAnzahl && FSchalter[AIndex];
}

// Sets the switch and its check mark in each menu that has an item for it. The list is not
// refilled here: the caller does that once all its switches are set.
void TForm1::SetByIndex(int AIndex, bool AValue) {
    if (AIndex < 0 || AIndex >= SchalterAnzahl)
        return;
    FSchalter[AIndex] = AValue;
    for (auto &Menu : SchalterItems)
        if (Menu[AIndex])
            Menu[AIndex]->setChecked(AValue);
}

void TForm1::SetKomprimiertS(bool AValue) {
    FKomprimiertS = AValue;
    for (QAction *A : KompItems)
        if (A)
            A->setChecked(AValue);
    SetzeKomprimiert(AValue);
}

// The current row alone is not enough: it must also be chosen and lie within the lines, otherwise
// there is no day to return.
std::optional<TTagClass> TForm1::AktTagClass() const {
    const int Row = ListBox1->currentRow();
    if (Row < 0 || Row >= Tage().size() || !ListBox1->Gewaehlt(Row))
        return std::nullopt;
    return Tage().Tag(Row);
}

void TForm1::SetAktTagClass(const TTagClass &AValue) {
    const int Row = ListBox1->currentRow();
    if (Row < 0 || Row >= Tage().size() || !ListBox1->Gewaehlt(Row))
        return;
    ListBox1->SetzeTag(Row, AValue);
}

// A call with the view already shown only refreshes the remembered position. A real change keeps
// the user's day: the position is noted while the old lines still stand, and the jump at the end
// looks up the period of the new view that holds it.
void TForm1::SetTagesansicht(TTagesansicht AValue) {
    MerkePos();
    FTagesansicht = AValue;
    if (FGezeigteAnsicht == int(AValue))
        return;
    FGezeigteAnsicht = int(AValue);
    for (auto &Menu : AnsichtItems)
        for (int I = 0; I < 3; ++I)
            Menu[I]->setChecked(I == FGezeigteAnsicht);
    QStringList Labels;
    const QList<TPeriode> &Liste = Kalenderlisten.Liste(AValue);
    Labels.reserve(Liste.size());
    for (const TPeriode &P : Liste)
        Labels.append(P.Label);
    // The box must hold the labels of FTagesansicht in the order of Kalenderlisten, because
    // UpdateTage and SpringeZuDatum use an index found there directly as an index into the box.
    ComboBox1->SetzeItems(Labels);
    SpringeZuDatum(StrDatum, PosDatum);
}

const TTagesZeilen &TForm1::Tage() const {
    return ListBox1->Zeilen();
}

bool TForm1::UpdateTage() {
    // Must come before the refill, as it reads the chosen line of the old list. Callers may
    // therefore pass StrDatum and PosDatum on to SpringeZuDatum afterwards.
    MerkePos();
    // The text of the box decides, not its index, so a typed label works too. An unknown one beeps
    // and leaves the old lines in place.
    const int Index = Kalenderlisten.FindeLabel(FTagesansicht, ComboBox1->Text());
    if (Index < 0 || Index >= ComboBox1->Count()) {
        Piep();
        return false;
    }
    ComboBox1->SetzeItemIndex(Index);
    const TVonBisClass &Periode = Kalenderlisten.Liste(FTagesansicht)[Index].VonBis;
    // Built into the memory of the lines before the last ones; the list hands back the lines
    // it showed.
    Daten.Items(Periode, UnbelegtS(), BelegtS(), FeiertagS(), UrlaubS(), KwocheS(), FreiS(),
                FTageFrei);
    ListBox1->Fuellen(FTageFrei);
    FTageFrei.Schrumpfen(Tage());
    ListBox1->SetzeLeerName(ComboBox1->Item(Index) + QStringLiteral(", keine Einträge"));
    return true;
}

void TForm1::MerkePos() {
    const int Row = ListBox1->currentRow();
    // Without a chosen line the position comes from AltStrDatum and AltPosDatum, which the jumps
    // and paging set when a period turns out empty.
    if (Row < 0 || Row >= ListBox1->count() || !ListBox1->Gewaehlt(Row)) {
        StrDatum = AltStrDatum;
        PosDatum = AltPosDatum;
        return;
    }
    const QString Text = ListBox1->Zeile(Row);
    StrDatum = AbZweitemWort(Text);
    // The date written in the line comes first; the day stored with the line stands in only when
    // the text yields none.
    bool OkS = false;
    PosDatum = ZeilenDatum(Text, &OkS);
    if (!OkS && Row < Tage().size())
        PosDatum = Tage().Datum(Row);
}

// S and ADatum are passed by value for a reason: callers hand in StrDatum and PosDatum, and
// UpdateTage below overwrites both through MerkePos before the search uses them.
void TForm1::SpringeZuDatum(QString S, TDateTime ADatum) {
    const int Tag = GanzerTag(ADatum);
    const QString Label = DatumInTagesansicht(Tag, FTagesansicht);
    const int Ist = ComboBox1->ItemIndex();
    if (Ist < 0 || ComboBox1->Item(Ist) != Label)
        ComboBox1->SetzeItemIndex(Kalenderlisten.FindeLabel(FTagesansicht, Label));
    UpdateTage();

    // The first line of the day is the fallback. A line containing T replaces it, and one where T
    // is found at the very end stops the search. With T "Arzt", "x Arzt 2" is taken at first, then
    // a later "x Arzt" wins.
    int Kandidat = -1;
    // MerkePos has already dropped the first word, so this drops the second: a line "A B C" was
    // remembered as "B C" and is searched for as "C". An empty S means the first line of the day.
    const QString T = S.isEmpty() ? QString() : AbZweitemWort(S);
    const TTagesZeilen &Zeilen = Tage();
    for (qsizetype I = 0; I < Zeilen.size(); ++I) {
        if (Zeilen.TagNr(I) != Tag)
            continue;
        if (Kandidat < 0)
            Kandidat = int(I);
        if (T.isEmpty())
            break;
        const QStringView Text = Zeilen.Sicht(I);
        const qsizetype Stelle = Text.indexOf(T);
        if (Stelle >= 0) {
            Kandidat = int(I);
            if (Text.size() - Stelle == T.size())
                break;
        }
    }
    ZeileZeigen(Kandidat >= 0 ? Kandidat : ListBox1->currentRow());
    // With no line to stand on, the day itself stays the position to return to.
    if (ListBox1->count() == 0) {
        AltStrDatum.clear();
        AltPosDatum = Tag;
    }
}

void TForm1::ZeileZeigen(int ARow) {
    ListBox1->SetzeRuhig(true);
    ListBox1->ZeileWaehlen(ARow);
    ListBox1->SetzeRuhig(false);
    ListBox1->setFocus(Qt::OtherFocusReason);
    ListBox1->Ansagen();
}

void TForm1::MenuEinstAnsAnsicht(int ATag) {
    if (ATag < 1 || ATag > 3)
        return;
    // The menu tags 1 to 3 stand for the enum values 0 to 2.
    SetTagesansicht(TTagesansicht(ATag - 1));
    // The item just chosen may have been checked by its group already.
    MenuUpdate();
}

// Flips one switch, or with tag 5 all four day kinds together, and returns to the line the user
// was on. An unknown tag changes no switch.
void TForm1::MenuAnsAusblenden(int ATag) {
    MerkePos();
    switch (ATag) {
    case 1:
        SetByIndex(scBelegt, !BelegtS());
        break;
    case 2:
        SetByIndex(scUnbelegt, !UnbelegtS());
        break;
    case 3:
        SetByIndex(scFeiertag, !FeiertagS());
        break;
    case 0:
        SetByIndex(scUrlaub, !UrlaubS());
        break;
    case 4:
        SetByIndex(scKwoche, !KwocheS());
        break;
    case 5: {
        // If nothing was shown, all four kinds come on; otherwise all four go off.
        const bool Frei = FreiS();
        for (int I : {scUnbelegt, scBelegt, scFeiertag, scUrlaub})
            SetByIndex(I, Frei);
        SetByIndex(scFrei, !Frei);
        break;
    }
    default:
        return;
    }
    // Keeps the rule that scFrei is on exactly when all four day kinds are off; the weeks do not
    // count.
    SetByIndex(scFrei, !BelegtS() && !UnbelegtS() && !UrlaubS() && !FeiertagS());
    SpringeZuDatum(StrDatum, PosDatum);
    // The switch's new state is heard.
    for (int I = 0; I < SchalterAnzahl; ++I)
        if (SchalterItems[0][I] && SchalterItems[0][I]->data().toInt() == ATag)
            SchalterAnsagen(this, SchalterItems[0][I]->text(), FSchalter[I]);
    // The calendar weeks are a setting of their own.
    if (ATag == 4)
        RegistryLadenSpeichern(false);
}

void TForm1::MenuAnsAlleTageClick() {
    for (int I : {scUnbelegt, scBelegt, scFeiertag, scUrlaub})
        SetByIndex(I, true);
    SetByIndex(scFrei, false);
    // The first refill also notes the old position, which the jump then receives; MerkePos is not
    // needed here.
    UpdateTage();
    SpringeZuDatum(StrDatum, PosDatum);
}

void TForm1::MenuAnsLeereTageClick() {
    SetByIndex(scUnbelegt, true);
    for (int I : {scBelegt, scFeiertag, scUrlaub, scFrei})
        SetByIndex(I, false);
    UpdateTage();
    SpringeZuDatum(StrDatum, PosDatum);
}

void TForm1::MenuEinstAnsKompClick() {
    SetKomprimiertS(!FKomprimiertS);
    // The row number is kept across the refill, so the line is found again by its place and not by
    // its text.
    const int Row = ListBox1->currentRow();
    UpdateTage();
    ZeileZeigen(Row);
    SchalterAnsagen(this, KompItems[0]->text(), FKomprimiertS);
    RegistryLadenSpeichern(false);
}

void TForm1::MenuAktRaufRunter(int ATag) {
    int Index = ComboBox1->ItemIndex();
    if (Index < 0)
        Index = Kalenderlisten.FindeLabel(FTagesansicht, ComboBox1->Text());
    const int Neu = ATag == 1 ? Index + 1 : Index - 1;
    // Index is tested on its own because -1 + 1 gives 0, which would pass the range check and page
    // to the first period.
    if (Index < 0 || Neu < 0 || Neu >= ComboBox1->Count()) {
        Piep();
        return;
    }
    ComboBox1->SetzeItemIndex(Neu);
    UpdateTage();
    ZeileZeigen(ListBox1->currentRow());
    if (ListBox1->count() == 0) {
        AltStrDatum.clear();
        // An empty period leaves no line to remember, so its first day becomes the position for
        // the next change of view.
        AltPosDatum = Kalenderlisten.Liste(FTagesansicht)[Neu].VonBis.Von;
    }
}

void TForm1::ComboBox1KeyPress() {
    // The focus goes to the box first, so that after an unknown label the user can type over the
    // selected text. On success ZeileZeigen moves it to the list.
    ComboBox1->setFocus(Qt::OtherFocusReason);
    if (!UpdateTage()) {
        ComboBox1->SelectAll();
        return;
    }
    if (ListBox1->count() == 0) {
        AltStrDatum.clear();
        AltPosDatum = Kalenderlisten.Liste(FTagesansicht)[ComboBox1->ItemIndex()].VonBis.Von;
    }
    ZeileZeigen(ListBox1->currentRow());
}

void TForm1::ComboBox1Click() {
    UpdateTage();
}

void TForm1::MenuSprungHeuteClick() {
    // With all day kinds hidden, today would have no line to land on.
    if (FreiS())
        MenuAnsAlleTageClick();
    SpringeZuDatum(QString(), Heute());
}

void TForm1::MenuSprungAnfangEnde(int ATag) {
    // The first and last day of the calendar may be empty, so empty days are switched on before
    // the jump, and scFrei goes off with them.
    if (!UnbelegtS()) {
        SetByIndex(scUnbelegt, true);
        SetByIndex(scFrei, false);
    }
    SpringeZuDatum(QString(), ATag == 1 ? KalMinDatum : KalMaxDatum);
}

void TForm1::MenuAktGeheDatumClick() {
    if (!GeheDatumForm)
        return;
    TDateTime Datum = Heute();
    const int Row = ListBox1->currentRow();
    if (Row >= 0 && Row < Tage().size() && ListBox1->Gewaehlt(Row)) {
        bool OkS = false;
        Datum = ZeilenDatum(Tage().Sicht(Row), &OkS);
        if (!OkS)
            Datum = Tage().Datum(Row);
    }
    // Taken before the dialog opens, and needed only on cancel: after OK the jump puts the focus
    // on the day list.
    QWidget *Merk = focusWidget();
    GeheDatumForm->DatePicker->SetDatum(Datum);
    if (GeheDatumForm->exec() != QDialog::Accepted) {
        if (Merk)
            Merk->setFocus(Qt::OtherFocusReason);
        return;
    }
    Datum = GeheDatumForm->DatePicker->Datum();
    if (!UnbelegtS()) {
        SetByIndex(scUnbelegt, true);
        SetByIndex(scFrei, false);
    }
    SpringeZuDatum(QString(), Datum);
}
