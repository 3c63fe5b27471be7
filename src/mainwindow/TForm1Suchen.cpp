// The search in entries: "Text in Einträgen..." (Ctrl+F), "Suche &weiter Text in Einträgen"
// (F3), one search with the found-entries dialog and the jump to the chosen occurrence.

#include "TForm1.h"

#include "data/EintragText.h"
#include "data/Uhr.h"
#include "platform/Meldungen.h"
#include "search/TSuchKlassenForm.h"
#include "search/TSuchenForm.h"

#include <QAction>
#include <QLineEdit>

void TForm1::SuchenMenuUpdate() {
    const bool DialogeS = !SuchenForm.isNull() && !SuchKlassenForm.isNull();
    const bool DatenS = Daten.Count() > 0;
    Aktion(QStringLiteral("MenuSuchenSuchen"))->setEnabled(DialogeS && DatenS);
    Aktion(QStringLiteral("MenuSuchenWeiter"))
        ->setEnabled(DialogeS && DatenS && !Suchbegriff.isEmpty());
}

void TForm1::MenuSuchenSuchenClick() {
    if (SuchenForm.isNull() || SuchKlassenForm.isNull() || Daten.Count() == 0)
        return;
    // Until an entry was chosen: nothing found and a cancelled found-entries dialog both
    // ask for the term again.
    for (;;) {
        SuchenForm->Edit1->setText(Suchbegriff.toLower());
        if (SuchenForm->exec() != QDialog::Accepted)
            return;
        Suchbegriff = SuchenForm->Edit1->text().toLower();
        if (SuchKlassenOk() == 1)
            return;
    }
}

void TForm1::MenuSuchenWeiterClick() {
    if (SuchenForm.isNull() || SuchKlassenForm.isNull() || Daten.Count() == 0 ||
        Suchbegriff.isEmpty())
        return;
    // A cancelled found-entries dialog ends the command; nothing found asks for a term.
    if (SuchKlassenOk() == 2)
        MenuSuchenSuchenClick();
}

int TForm1::SuchKlassenOk() {
    if (SuchenForm.isNull() || SuchKlassenForm.isNull())
        return 0;
    TDateTime Start = 0;
    if (!GewaehlterTag(Start))
        Start = Heute();
    TSuchKlassenForm *F = SuchKlassenForm;
    F->Suchbegriff = Suchbegriff;
    F->SuchNr = std::max(SuchenForm->ItemIndex(), 0) + 1;
    F->DatenRef = &Daten;
    if (!F->SucheKlassenOk(Start)) {
        Meldungen().Information(
            QStringLiteral("Der Suchbegriff \"%1\" wurde nicht gefunden!").arg(Suchbegriff));
        return 2;
    }
    if (F->exec() != QDialog::Accepted)
        return 0;
    const TTagClass T = F->GetTagClass();
    if (!T.DatenClass || T.DatumNr < 0 || T.DatumNr >= T.DatenClass->Count())
        return 0;
    // The chosen kind of day is shown, and free-days mode is left, so that its line is there.
    switch (T.DatenClass->TagTyp) {
    case ttUrlaub:
        SetByIndex(scUrlaub, true);
        break;
    case ttFeiertag:
        SetByIndex(scFeiertag, true);
        break;
    default:
        SetByIndex(scBelegt, true);
        break;
    }
    SetByIndex(scFrei, false);
    SpringeZuDatum(EintragText(T.DatenClass, T.DatumNr), (*T.DatenClass)[T.DatumNr].Datum);
    return 1;
}
