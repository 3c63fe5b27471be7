// The reader of the synchronisation state beside a calendar: it never crashes on broken or
// hostile JSON, and a state it reads is written and read back as the same state.
#include "FuzzUmgebung.h"

#include "caldav/AbgleichStand.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    return 0;
}

namespace {
// Entries are compared in order, so the same entries in another order count as different.
bool Gleich(const TAbgleichStand &A, const TAbgleichStand &B) {
    if (A.Adresse != B.Adresse || A.Kalender != B.Kalender || A.SyncToken != B.SyncToken ||
        A.EigeneSeitTokenS != B.EigeneSeitTokenS || A.WidersprichtS != B.WidersprichtS ||
        A.Eintraege.size() != B.Eintraege.size())
        return false;
    // The sizes were found equal above, so an index valid for A is valid for B.
    for (qsizetype i = 0; i < A.Eintraege.size(); ++i) {
        const TStandEintrag &X = A.Eintraege[i];
        const TStandEintrag &Y = B.Eintraege[i];
        if (X.Pfad != Y.Pfad || X.Uid != Y.Uid || X.ETag != Y.ETag || X.Ids != Y.Ids ||
            X.Hash != Y.Hash)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    const QByteArray Eingabe(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TAbgleichStand Stand;
    QString Grund;
    if (!StandAusJson(Eingabe, Stand, Grund)) {
        // Refusing is a correct outcome for broken input, but the reader must then say why.
        if (Grund.isEmpty())
            FuzzBefund("a refused state without a reason");
        return 0;
    }
    // A kept entry needs a path, at least one id and a hash of size 32; a size of 31 ends the run.
    for (const TStandEintrag &E : Stand.Eintraege)
        if (E.Pfad.isEmpty() || E.Ids.isEmpty() || E.Hash.size() != 32)
            FuzzBefund("an incomplete entry was kept");
    // Made once, at the first state accepted, and reused for later inputs instead of a new folder
    // each time.
    static QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("stand.abgleich"));
    QString Fehler;
    if (!StandSchreiben(Datei, Stand, Fehler))
        FuzzBefund("a state read could not be written");
    TAbgleichStand Wieder;
    // Wieder is compared only after the reading succeeded, so a failed read ends the run without
    // looking at it.
    if (!StandLesen(Datei, Wieder, Fehler) || !Gleich(Stand, Wieder))
        FuzzBefund("a state written does not read back the same");
    return 0;
}
