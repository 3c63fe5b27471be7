// The calendar file reader, every version. A file that loads must save, and what was saved
// must load again and save to the very same bytes.
#include "FuzzUmgebung.h"

#include "data/KalenderDatei.h"
#include "data/TDaten.h"
#include "data/TagesZeilen.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    const QString Eingabe = FuzzDatei(QStringLiteral("eingabe.kvk"), AData, ASize);
    TDaten Gelesen;
    const bool GeladenS = TKalenderDatei::Laden(Gelesen, Eingabe, true, 0);
    // A week read alone (from the first record's day on, or any week) takes the file as the
    // whole reader does and shows the same lines.
    {
        int Von = 45292;
        for (int n = 0; n < Gelesen.Count(); ++n) {
            if (Gelesen[n]->Count() > 0) {
                Von = std::clamp((*Gelesen[n])[0].Datum.Tag(), int(KalMinDatum),
                                 int(KalMaxDatum) - 6);
                break;
            }
        }
        TDaten Teil;
        if (TKalenderDatei::LadenZeitraum(Teil, Eingabe, Von, Von + 6) != GeladenS)
            FuzzBefund("a period read alone takes the file otherwise than the whole reader");
        const auto Zeilen = [Von](const TDaten &D) {
            QStringList L;
            for (const TTagesZeile &Z :
                 D.Items(TVonBisClass(Von, Von + 6), true, true, true, true, true, false))
                L.append(Z.Text);
            return L;
        };
        if (GeladenS && Zeilen(Teil) != Zeilen(Gelesen))
            FuzzBefund("a period read alone shows other lines");
    }
    if (!GeladenS)
        return 0;
    // A series whose regular records were read into a rule reads as those records.
    for (int n = 0; n < Gelesen.Count(); ++n) {
        const TDatenClass &S = *Gelesen[n];
        if (!S.DatumListe.Muster())
            continue;
        TDatenClass Kopie = S;
        const TDatumListe &Ganz = Kopie.DatumListe.Liste();
        qsizetype i = 0;
        bool GleichS = Ganz.size() == S.Count();
        S.DatumListe.FuerJeden([&](const TDatumClass &R) {
            GleichS = GleichS && i < Ganz.size() &&
                      TDatenClass::IdentDatumClassMitDatumClass(R, Ganz[i]) &&
                      TDatenClass::IdentDatumClassMitDatumClass(R, S[int(i)]);
            ++i;
        });
        if (!GleichS || i != Ganz.size())
            FuzzBefund("a rule does not read as its records");
        if (S.MinDatum() != Kopie.MinDatum() || S.MaxDatum() != Kopie.MaxDatum() ||
            S.Sortiert() != Kopie.Sortiert() || S.EndeDatumValid() != Kopie.EndeDatumValid())
            FuzzBefund("a series with a rule answers otherwise than its records");
        // The first record of a day, found by halving in the records and the rule, is the
        // one found in the records made of them.
        if (S.Sortiert() && !Ganz.isEmpty()) {
            for (const qsizetype k : {qsizetype(0), Ganz.size() / 2, Ganz.size() - 1}) {
                for (const qint64 Tag :
                     {qint64(Ganz[k].Datum.Tag()), Ganz[k].Datum.Tag() + qint64(1)}) {
                    const auto Es = std::lower_bound(
                        Ganz.cbegin(), Ganz.cend(), Tag,
                        [](const TDatumClass &R, qint64 T) { return R.Datum.Tag() < T; });
                    if (S.DatumListe.ErsterAb(Tag) != Es - Ganz.cbegin())
                        FuzzBefund("a rule finds another first record of a day");
                }
            }
        }
    }
    const QString Erste = FuzzPfad(QStringLiteral("erste.kvk"));
    const QString Zweite = FuzzPfad(QStringLiteral("zweite.kvk"));
    if (!TKalenderDatei::Speichern(Gelesen, Erste))
        FuzzBefund("a loaded calendar could not be saved");
    TDaten Wieder;
    if (!TKalenderDatei::Laden(Wieder, Erste, true, 0))
        FuzzBefund("a saved calendar does not load");
    if (!TKalenderDatei::Speichern(Wieder, Zweite))
        FuzzBefund("a reloaded calendar could not be saved");
    if (FuzzLies(Erste) != FuzzLies(Zweite))
        FuzzBefund("save, load and save again gave other bytes");
    return 0;
}
