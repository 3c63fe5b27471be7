#pragma once

#include "KalenderDatei.h"
#include "TDaten.h"
#include "TDatenStand.h"

#include <QString>
#include <functional>
#include <memory>

// What saving the calendar gave.
struct TSpeicherErgebnis {
    bool OkS = false;
    // The German text of a failed write; the file is then as it was.
    QString Fehler;
    // The backup copy made (its full name); empty when none was made.
    QString Sicherung;
    // The reason the backup copy could not be made (the save went on); empty otherwise.
    QString SicherungFehler;
};

// The calendar being edited as a file: its collection (the series with IdDatei 0; files
// loaded for display may share the collection and never count), its file name, the state it
// was last loaded or saved in (whether it has changed since), its backup copy and its
// identity for the synchronisation. The main window, kalvora-cli and the synchronisation
// load and save the calendar through it; it shows no message box, every failure comes back
// with its German text.
class TKalenderDokument {
public:
    // Writes the edited calendar of a collection to a file: false with the reason in the
    // third argument. TKalenderDatei::Speichern by default; the main window writes in a
    // thread of its own.
    using TSchreiber = std::function<bool(const TDaten &, const QString &, QString *)>;

    // With a collection of its own.
    TKalenderDokument();
    // Over ADaten (not owned; it must outlive the document).
    explicit TKalenderDokument(TDaten *ADaten);
    TKalenderDokument(const TKalenderDokument &) = delete;
    TKalenderDokument &operator=(const TKalenderDokument &) = delete;

    TDaten &Daten() { return *FDaten; }
    const TDaten &Daten() const { return *FDaten; }

    // The full path of the file; may hold only a folder (ending in "/") when no file is
    // open, so that the next file dialog starts there.
    const QString &Dateiname() const { return FDateiname; }
    void SetzeDateiname(const QString &AName) { FDateiname = AName; }
    // Whether Dateiname names a file (not empty and not a folder).
    bool HatDateiname() const;

    // Whether the edited calendar differs from the state it was last loaded or saved in
    // (always true before any state was taken).
    bool Geaendert() const;
    // Takes the state of now as the one last loaded or saved.
    void StandNehmen();

    // Reads AName as the edited calendar: on success the collection holds its series (and
    // nothing else), AName is the file name and the state is taken. A missing file or an
    // empty name reads nothing and succeeds (the collection stays as it is). A file that
    // cannot be read leaves the collection, the name and the state exactly as they were.
    TLadeErgebnis Laden(const QString &AName);

    // Made before the file is overwritten: the backup copy (".KVO") of the file as it is on
    // disk (data/DateiRegeln.h), when this is set and the file exists.
    bool SicherungS = false;

    // Saves the edited calendar: first the backup copy of the file open until now (a failed
    // backup never stops the save; SicherungFehler says why), then ANeuerName, when given,
    // becomes the file name (save as), then the file is written through ASchreiber (or
    // TKalenderDatei::Speichern) and the state taken. A failed write leaves the file on disk
    // and the state as they were.
    TSpeicherErgebnis Speichern(const QString &ANeuerName = QString(),
                                const TSchreiber &ASchreiber = {});

    // The calendar's identity for the synchronisation (TDaten::Abgleichkennung, kept in the
    // file and carried by every copy of the collection); empty when it never took part in
    // one.
    const QString &Abgleichkennung() const { return FDaten->Abgleichkennung(); }
    void SetzeAbgleichkennung(const QString &AKennung) { FDaten->SetzeAbgleichkennung(AKennung); }

private:
    std::unique_ptr<TDaten> FEigene;
    TDaten *FDaten;
    QString FDateiname;
    std::unique_ptr<TDatenStand> FStand;
};
