#include "caldav/AbgleichPlan.h"

TPaarSchritt PaarSchritt(THierStand AHier, TDortStand ADort, bool AGleichS) {
    switch (ADort) {
    case TDortStand::Unlesbar:
        // A version this program cannot read is never taken over and never overwritten.
        return AHier == THierStand::Unveraendert ? TPaarSchritt::Behalten
               : AHier == THierStand::Geaendert  ? TPaarSchritt::EigeneRessource
                                                 : TPaarSchritt::PaarEndet;
    case TDortStand::Geloescht:
        return AHier == THierStand::Unveraendert ? TPaarSchritt::HierLoeschen
               : AHier == THierStand::Geaendert  ? TPaarSchritt::NeuHochladen
                                                 : TPaarSchritt::PaarEndet;
    case TDortStand::Geaendert:
        if (AHier == THierStand::Geloescht)
            return TPaarSchritt::Zurueckholen;
        if (AGleichS)
            return TPaarSchritt::Behalten;
        return AHier == THierStand::Unveraendert ? TPaarSchritt::Uebernehmen
                                                 : TPaarSchritt::Konflikt;
    case TDortStand::Unveraendert:
        break;
    }
    return AHier == THierStand::Unveraendert ? TPaarSchritt::Behalten
           : AHier == THierStand::Geaendert  ? TPaarSchritt::Ersetzen
                                             : TPaarSchritt::DortLoeschen;
}
