#pragma once

#include "TDateiAbbild.h"
#include "TDatenClass.h"
#include "TTagClass.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// One line of the day list: its text, and for an occurrence line the reference to the
// occurrence (none for a day line). Datum is the day the line stands for.
struct TTagesZeile {
    QString Text;
    std::optional<TTagClass> Tag;
    TDateTime Datum = 0;
};
using TTagesListe = QList<TTagesZeile>;
class TTagesZeilen;

// The calendar collection: every entry series the program knows, the edited calendar
// (IdDatei 0) and the files loaded for display alike, in the order of adding. The
// collection owns its series; adding stores a copy.
class TDaten {
public:
    TDaten() = default;
    TDaten(const TDaten &ADaten) { Assign(ADaten); }
    TDaten &operator=(const TDaten &ADaten) {
        if (this != &ADaten)
            Assign(ADaten);
        return *this;
    }
    TDaten(TDaten &&) noexcept = default;
    TDaten &operator=(TDaten &&) noexcept = default;
    ~TDaten() = default;

    int Count() const { return int(Liste.size()); }
    // The series at ANr (0..Count-1); stays valid until it is deleted or the collection is
    // cleared.
    TDatenClass *operator[](int ANr) const { return Liste[size_t(ANr)].get(); }

    void Add(const TDatenClass &ADatenClass);
    void Add(const TDaten *ADaten);
    void Assign(const TDaten &ADaten);
    void Clear();
    void Delete(int ANr);

    // Smallest id from 0 upwards unused by the edited calendar's series.
    int NewId() const;
    int FindeDatenClassNr(const TDatenClass *ADatenClass) const;
    TDatenClass *FindeIdentInfosDatenClass(const TDatenClass *ADatenClass, bool AImportS) const;

    // Whether the edited-calendar series of both collections pair up one to one by Id and
    // every pair is identical.
    bool Ident(const TDaten *ADaten, bool AImportS) const;

    void Import(const TDatenClass &ADatenClass);
    void Import(const TTagClass &ATagClass);
    // Returns false when the file could not be read (it then imports nothing).
    bool Import(const QString &AFilename);

    void DeleteIdDatei(int AIdDatei);
    int CountLoeschfunktion() const;
    void DeleteLoeschfunktion();
    void DeleteLeere();
    bool FindeKurztext(const QString &S) const;

    // The entry line text of occurrence ADatumNr of the series at AListeNr (empty for an
    // index out of range).
    QString Text(int AListeNr, int ADatumNr) const;

    // The lines of the day list for a period with the six display switches.
    TTagesListe Items(const TVonBisClass &AVonBis, bool AUnbelegtS, bool ABelegtS, bool AFeiertagS,
                      bool AUrlaubS, bool AKwocheS, bool AFreiS) const;
    // The same lines into AZeilen, which keeps its memory from one build to the next.
    void Items(const TVonBisClass &AVonBis, bool AUnbelegtS, bool ABelegtS, bool AFeiertagS,
               bool AUrlaubS, bool AKwocheS, bool AFreiS, TTagesZeilen &AZeilen) const;

    // How many series the last Items looked at: those that may have records in its period,
    // those added since the index of their days was built, and every series when a date list
    // had changed anywhere since the build before.
    size_t GepruefteSerien() const { return FGeprueft; }

    // Adds the series of ATagClass (whose date list holds one template record) expanded by
    // its interval into all its occurrences up to the end of the calendar range. The
    // caller's series stays as it is.
    void Add(const TTagClass &ATagClass);

    // Replaces the collection by the series of a calendar file. True also for a missing file
    // or an empty name (nothing read). False for an unknown format (with a message box when
    // AFehlerMeldungS is set) and for a damaged or unreadable file (always with an error
    // box); the collection is then left exactly as it was.
    bool LoadFromFile(const QString &AFilename, bool AFehlerMeldungS, int AIdDatei);
    // Writes the series of the edited calendar (version 3). The old file is replaced only
    // when the new one was written completely. False (with an error box) on failure.
    bool SaveToFile(const QString &AFilename) const;
    // The version of the last file read (1 to 3; 0 when none was read).
    int GeleseneVersion() const { return FVersion; }
    // The German text of the last load or save failure; empty after success.
    QString FehlerText() const { return FFehlerText; }

    // The edited calendar's identity for the synchronisation (empty when it never took part
    // in one). It is read from and written to the calendar file, copied with the collection
    // and emptied by Clear; loading a file for display or an import does not touch it.
    const QString &Abgleichkennung() const { return FAbgleichkennung; }
    void SetzeAbgleichkennung(const QString &AKennung) { FAbgleichkennung = AKennung; }

private:
    // What a view build needs of one series, kept side by side for all series so that a build
    // looks at one small contiguous entry per series instead of the series and its records.
    // The entry shares the series' list array: a change of the list through any path copies
    // the array first (see TListenStand), so a differing array, size, end date, kind or
    // series tells that the entry is out of date; it is then worked out again.
    struct TSerienFakten {
        TDatenClass *Serie = nullptr;
        TDatumListe Liste;         // the series' own records (TSerienDatumListe::Vorn)
        TDatumMusterZeiger Muster; // and the rule behind them (null for none)
        TDateTime Ende = 0;
        qint32 Min = 0;   // MinDatum (a whole day)
        qint32 Max = 0;   // MaxDatum (a whole day)
        qint32 Frueh = 0; // the earliest day of any record (0 for an empty list)
        qint32 Spaet = 0; // the latest day of any record
        TTagTyp Typ = ttTermin;
        bool Sortiert = true;
    };

    // Which series have records in which days, so that a view build looks only at the series
    // that can show something in its period. A series whose records lie within a few weeks
    // is filed by its earliest day; longer ones (a weekly or yearly series) are kept in a
    // list of their own. It holds for the lists as they were at change count Stand (see
    // TSerienAenderungen) and for the first Anzahl series; series added since are looked at
    // in every build until the index is built again.
    struct TSerienTag {
        qint32 Frueh;
        qint32 Spaet;
        quint32 Nr;
    };
    struct TSerienIndex {
        bool Gueltig = false;
        quint64 Stand = 0;
        size_t Anzahl = 0;
        std::vector<TSerienTag> Kurz; // by earliest day
        std::vector<TSerienTag> Lang; // by place in the collection
    };
    // The longest stretch between a series' earliest and latest record filed by its
    // earliest day.
    static constexpr qint32 KurzeSpanne = 62;

    void AddEigentum(std::unique_ptr<TDatenClass> ADatenClass);
    // The facts of the series at ANr brought up to date; FFakten must have one entry per
    // series (FaktenAnpassen).
    const TSerienFakten &Fakt(size_t ANr) const;
    void FaktenAnpassen() const { FFakten.resize(Liste.size()); }
    // Room for the facts and the index of every series, without filling it in.
    void FaktenReservieren() const {
        FFakten.reserve(Liste.size());
        FIndex.Kurz.reserve(Liste.size());
    }
    void FaktenVergessen() {
        FFakten.clear();
        FIndex.Gueltig = false;
    }
    // The index brought up to date: built anew when the collection changed, otherwise, when
    // a list changed anywhere, each series' facts looked at again and the index rebuilt when
    // some series' days moved.
    // Both return how many series they looked at.
    size_t IndexPruefen() const;
    size_t IndexBauen() const;
    // The places of the series that may have records from AVon to ABis, in ascending order.
    void Kandidaten(int AVon, int ABis, std::vector<quint32> &AKandidaten) const;

    std::vector<std::unique_ptr<TDatenClass>> Liste;
    mutable std::vector<TSerienFakten> FFakten;
    mutable TSerienIndex FIndex;
    // Set when the facts of a series filed in the index were worked out again with other days.
    mutable bool FIndexVerschobenS = false;
    mutable size_t FGeprueft = 0;
    mutable std::vector<quint32> FKandidatenKurz;
    int FVersion = 0;
    mutable QString FFehlerText;
    QString FAbgleichkennung;
    // Where the series lie in the file last read or written (shared with the copies).
    std::shared_ptr<TDateiAbbildHalter> FDateiAbbild = std::make_shared<TDateiAbbildHalter>();

    friend class TKalenderDatei;
};
