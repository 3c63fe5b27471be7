/*
 * Ties each file loaded for display to a number that its series carry in the collection, so that
 * LadeFilename can reload a file by dropping the series of that number and adding freshly read
 * ones.
 */
#include "TGeladenClass.h"

#include "TDaten.h"

TGeladenClass::TGeladenClass(TDaten *ADaten, const QString &AFilename) : DatenRef(ADaten) {
    if (!AFilename.isEmpty())
        Add(AFilename, NewIdDatei());
}

void TGeladenClass::Add(const QString &AFilename, int AIdDatei) {
    GeladenListe.append(TGeladenRec{AFilename, AIdDatei});
}

// Takes the smallest free number, so gaps are filled: with 1 and 3 registered it gives 2. It
// starts at 1 because 0 marks the edited calendar.
int TGeladenClass::NewIdDatei() const {
    int Id = 1;
    for (;;) {
        const bool Belegt = std::any_of(GeladenListe.cbegin(), GeladenListe.cend(),
                                        [Id](const TGeladenRec &R) { return R.IdDatei == Id; });
        if (!Belegt)
            return Id;
        ++Id;
    }
}

int TGeladenClass::Exists(const QString &AFilename) const {
    for (const TGeladenRec &R : GeladenListe) {
        if (R.Filename.compare(AFilename, Qt::CaseInsensitive) == 0)
            return R.IdDatei;
    }
    return -1;
}

// Removes only the registration; the collection is not touched here.
void TGeladenClass::Delete(int AIdDatei) {
    if (AIdDatei < 0)
        return;
    for (qsizetype i = 0; i < GeladenListe.size(); ++i) {
        if (GeladenListe[i].IdDatei == AIdDatei) {
            GeladenListe.removeAt(i);
            return;
        }
    }
}

void TGeladenClass::DeleteNr(int ANr) {
    if (ANr >= 0 && ANr < Count())
        GeladenListe.removeAt(ANr);
}

bool TGeladenClass::LadeFilename(const QString &AFilename) {
    int N = Exists(AFilename);
    if (N == -1) {
        N = NewIdDatei();
        Add(AFilename, N);
    } else if (DatenRef) {
        // A known file keeps its number, and its earlier series go before the new ones come in.
        DatenRef->DeleteIdDatei(N);
    }
    TDaten Temp;
    if (!Temp.LoadFromFile(AFilename, true, N))
        return false;
    if (DatenRef)
        DatenRef->Add(&Temp);
    return true;
}
