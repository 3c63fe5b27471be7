// The reminders' state file (what was reminded of a calendar), read as kalvora-erinnerung
// reads it; a state it takes is written and read back unchanged, and planning with it on a
// small calendar stays within its lists.
#include "FuzzUmgebung.h"

#include "erinnerung/ErinnerungsStand.h"
#include "erinnerung/Erinnerungsplan.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    TErinnerungsStand Stand;
    const QByteArray Text(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    if (!ErinnerungsStandAusText(Text, Stand)) {
        if (!(Stand == TErinnerungsStand()))
            FuzzBefund("a refused state was kept in part");
        return 0;
    }
    TErinnerungsStand Wieder;
    if (!ErinnerungsStandAusText(ErinnerungsStandText(Stand, QStringLiteral("/k.kvk")), Wieder) ||
        !(Wieder == Stand))
        FuzzBefund("a state did not read back as it was written");
    TDaten D;
    TDatenClass S;
    S.Id = 1;
    S.EndeDatum = KalMaxDatum;
    TDatumClass R;
    R.Datum = R.VonDatum = R.BisDatum = 45356;
    R.VonZeit = KodiereZeit(10, 0);
    S.Add(R);
    D.Add(S);
    const qint64 Jetzt = Stand.Bis < 0 ? 1709628300000 : Stand.Bis;
    TErinnerungsPlan P = ErinnerungenPlanen(D, TErinnerungsWerte(), Stand, Jetzt);
    if (P.Jetzt.size() + P.Verpasst.size() > 1 + Stand.Spaeter.size())
        FuzzBefund("more reminders than occurrences");
    ErinnerungenVermerken(Stand, P, Jetzt);
    return 0;
}
