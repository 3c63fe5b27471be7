#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// A list of recently used strings (the paths of recently opened calendar files), newest
// first, at most MaxLen entries, without duplicates, kept in a settings store as the values
// "History1" (newest) .. "HistoryN" of one section.
//
// The store: with UseRegistry the program's settings store, where the name
// "HKEY_CURRENT_USER" (or empty) is the user's root and a section beginning with a path
// delimiter is a key below that root; the key "\Software\Kalvora" is the top level of the
// settings store, keys below it are its groups. Without UseRegistry an INI file of that name
// with that section.
class THistoryList {
public:
    THistoryList() = default;
    virtual ~THistoryList() = default;

    bool UseRegistry = false;

    int MaxLen() const { return FMaxLen; }
    // Sets the maximum (ignored when 0 or less) and drops the oldest entries beyond it.
    void SetMaxLen(int AValue);

    int Count() const { return int(FListe.size()); }
    // The entry at AIndex (0 the newest); empty for an index out of range.
    QString Strings(int AIndex) const { return FListe.value(AIndex); }
    const QStringList &Liste() const { return FListe; }
    void Clear() { FListe.clear(); }

    // Puts AString, trimmed of blanks and control characters, at the top; an entry equal to
    // it (in upper case when AGrossS) is removed first. Empty strings are not added.
    void AddString(const QString &AString, bool AGrossS);

    void SaveToIni(const QString &AIniName, const QString &AIniSection, bool AClearS) const;
    // Into a store opened by the caller, which is written to its file at the end.
    void SaveToStream(QSettings &AIni, const QString &AIniSection, bool AClearS) const;
    void LoadFromIni(const QString &AIniName, const QString &AIniSection);
    void LoadFromStream(QSettings &AIni, const QString &AIniSection);

    // The group of the settings store that a registry section below AIniName stands for.
    static QString RegistryGruppe(const QString &AIniName, const QString &AIniSection);

private:
    QStringList FListe;
    int FMaxLen = 5;
};
