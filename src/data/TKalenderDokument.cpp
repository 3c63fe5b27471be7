/*
 * Ties the edited calendar to its file name and to a snapshot taken after each successful load or
 * save, against which Geaendert compares the collection.
 */
#include "TKalenderDokument.h"

#include "DateiRegeln.h"

#include <QFileInfo>

// FEigene is declared before FDaten, so it is already set when FDaten takes its pointer.
TKalenderDokument::TKalenderDokument()
    : FEigene(std::make_unique<TDaten>()), FDaten(FEigene.get()) {}

TKalenderDokument::TKalenderDokument(TDaten *ADaten) : FDaten(ADaten) {}

bool TKalenderDokument::HatDateiname() const {
    // The slash test also catches a folder that does not exist, where isDir is false.
    return !FDateiname.isEmpty() && !FDateiname.endsWith(QLatin1Char('/')) &&
           !QFileInfo(FDateiname).isDir();
}

bool TKalenderDokument::Geaendert() const {
    return !FStand || !FStand->Gleich(*FDaten);
}

void TKalenderDokument::StandNehmen() {
    FStand = std::make_unique<TDatenStand>(*FDaten);
}

TLadeErgebnis TKalenderDokument::Laden(const QString &AName) {
    TLadeErgebnis E = TKalenderDatei::Laden(*FDaten, AName, 0);
    if (E.OkS) {
        FDateiname = AName;
        StandNehmen();
    }
    return E;
}

TSpeicherErgebnis TKalenderDokument::Speichern(const QString &ANeuerName,
                                               const TSchreiber &ASchreiber) {
    TSpeicherErgebnis E;
    // Has to come before the name changes below, after which FDateiname would name the new target.
    if (SicherungS && HatDateiname() && QFileInfo::exists(FDateiname)) {
        QString Grund;
        if (!SicherungAnlegen(FDateiname, &Grund))
            E.SicherungFehler = Grund;
        else
            E.Sicherung = SicherungsName(FDateiname);
    }
    if (!ANeuerName.isEmpty())
        FDateiname = ANeuerName;
    E.OkS = ASchreiber ? ASchreiber(*FDaten, FDateiname, &E.Fehler)
                       : TKalenderDatei::Speichern(*FDaten, FDateiname, &E.Fehler);
    // After a failed write the earlier snapshot stays the one Geaendert compares with.
    if (E.OkS)
        StandNehmen();
    return E;
}
