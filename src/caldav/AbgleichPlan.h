#pragma once
// The decision of a run for one pair of the last state: what became of its series here and
// of its resource on the server since then, and what the run does about it. A plain function
// without network or files, so the whole table is tested case by case.
//
//   here \ server   unchanged       changed (readable)             deleted       unreadable
//   unchanged       keep            take over (keep if the same)   delete here   keep
//   changed         replace         conflict (keep if the same)    upload anew   own resource
//   deleted         delete there    comes back                     pair ends     pair ends

enum class THierStand { Unveraendert, Geaendert, Geloescht };
enum class TDortStand { Unveraendert, Geaendert, Geloescht, Unlesbar };

enum class TPaarSchritt {
    Behalten,        // the pair stays (with the server's new ETag when it changed there)
    Uebernehmen,     // the server's version replaces the series here
    HierLoeschen,    // deleted there: the series go here
    Zurueckholen,    // deleted here, changed there: the server's version comes back
    DortLoeschen,    // deleted here: the resource goes (If-Match)
    PaarEndet,       // nothing left to pair; nothing is done on either side
    EigeneRessource, // ours goes up as a resource of its own; the server's stays untouched
    Ersetzen,        // ours replaces the resource (If-Match)
    NeuHochladen,    // deleted there, changed here: ours goes up again under its name
    Konflikt,        // both changed: both versions on both sides
};

// AGleichS: the server's version reads the same as ours (only looked at when it changed
// there and is readable): a run broken off after uploading, or saved again without a change.
TPaarSchritt PaarSchritt(THierStand AHier, TDortStand ADort, bool AGleichS);
