#pragma once

#include <QList>
#include <QString>

class TDaten;

// One file loaded for display: its full name as given and its number (at least 1).
struct TGeladenRec {
    QString Filename;
    qint32 IdDatei = 0;
};

// The registry of the files loaded for display, bound to the collection they load into.
class TGeladenClass {
public:
    TDaten *DatenRef = nullptr;
    QList<TGeladenRec> GeladenListe;

    // Registers AFilename with a new number unless it is empty.
    explicit TGeladenClass(TDaten *ADaten, const QString &AFilename = QString());

    int Count() const { return int(GeladenListe.size()); }
    void Clear() { GeladenListe.clear(); }
    void Add(const QString &AFilename, int AIdDatei);
    int NewIdDatei() const;
    // Number of the first registration with that name (without regard to case), or -1.
    int Exists(const QString &AFilename) const;
    void Delete(int AIdDatei);
    void DeleteNr(int ANr);
    // Loads or reloads a file for display into the collection. False when the file could
    // not be read; the registration stays all the same.
    bool LadeFilename(const QString &AFilename);
};
