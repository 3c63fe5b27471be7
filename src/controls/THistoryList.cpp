/*
 * Keeps a list of recent strings, newest first and cut to FMaxLen, and stores it as numbered
 * values in a settings group. Saving writes the front entry as number 1. Loading reads the numbers
 * downwards and passes each string through AddString, so the stored order is rebuilt and entries
 * already in the list move behind the loaded ones. The same helpers serve an ini file, the
 * program's own settings and a store opened by the caller.
 */
#include "THistoryList.h"

#include "platform/Einstellungen.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

QString WertName(int ANr) {
    return QStringLiteral("History") + QString::number(ANr);
}

// Without leading and trailing blanks and control characters.
QString Getrimmt(const QString &AText) {
    qsizetype Von = 0;
    qsizetype Bis = AText.size();
    while (Von < Bis && AText[Von].unicode() <= 0x20)
        ++Von;
    while (Bis > Von && AText[Bis - 1].unicode() <= 0x20)
        --Bis;
    return AText.mid(Von, Bis - Von);
}

// The values of one group of an open store.
class TGruppe {
public:
    // An empty group name opens no group, so the values lie at the level the store is already on.
    // The destructor must then skip endGroup as well, which is why the state is kept.
    TGruppe(QSettings &AIni, const QString &AGruppe) : FIni(AIni), FOffenS(!AGruppe.isEmpty()) {
        if (FOffenS)
            FIni.beginGroup(AGruppe);
    }
    ~TGruppe() {
        if (FOffenS)
            FIni.endGroup();
    }
    // A copy would close the same group twice.
    TGruppe(const TGruppe &) = delete;
    TGruppe &operator=(const TGruppe &) = delete;

private:
    QSettings &FIni;
    bool FOffenS;
};

void Schreiben(const QStringList &AListe, QSettings &AIni, const QString &AGruppe, bool AClearS) {
    TGruppe G(AIni, AGruppe);
    for (int I = 0; I < AListe.size(); ++I)
        AIni.setValue(WertName(I + 1), AListe[I]);
    if (!AClearS)
        return;
    // Removes the leftovers of a longer list up to the first missing number: after saving 3
    // entries, 4 and 5 go, but a 7 behind a missing 6 stays.
    for (int N = int(AListe.size()) + 1; AIni.contains(WertName(N)); ++N)
        AIni.remove(WertName(N));
}

QStringList Lesen(QSettings &AIni, const QString &AGruppe, int AMaxLen) {
    TGruppe G(AIni, AGruppe);
    QStringList Werte; // oldest first
    // Numbers above AMaxLen are not read. A missing number yields an invalid value, which the type
    // check skips, so gaps do no harm.
    for (int N = AMaxLen; N >= 1; --N) {
        const QVariant Wert = AIni.value(WertName(N));
        // A value a hand-edited file turned into a list is not a path of ours.
        if (Wert.typeId() == QMetaType::QString)
            Werte << Wert.toString();
    }
    return Werte;
}

} // namespace

void THistoryList::SetMaxLen(int AValue) {
    if (AValue <= 0)
        return;
    FMaxLen = AValue;
    // The oldest entries are at the end and go first.
    while (FListe.size() > FMaxLen)
        FListe.removeLast();
}

void THistoryList::AddString(const QString &AString, bool AGrossS) {
    const QString S = Getrimmt(AString);
    if (S.isEmpty())
        return;
    // The key serves the comparison alone; the list takes the new spelling, so with AGrossS adding
    // ABC replaces abc.
    const QString Schluessel = AGrossS ? S.toUpper() : S;
    for (qsizetype I = 0; I < FListe.size(); ++I) {
        const QString E = AGrossS ? FListe[I].toUpper() : FListe[I];
        if (E == Schluessel) {
            FListe.removeAt(I);
            break;
        }
    }
    FListe.prepend(S);
    SetMaxLen(FMaxLen);
}

QString THistoryList::RegistryGruppe(const QString &AIniName, const QString &AIniSection) {
    static const QRegularExpression Trenner(QStringLiteral("[\\\\/]"));
    QStringList Teile;
    // A section with a leading separator is a full path of its own, so AIniName is left out.
    const bool AbsolutS =
        AIniSection.startsWith(QLatin1Char('\\')) || AIniSection.startsWith(QLatin1Char('/'));
    const bool WurzelS = AIniName.isEmpty() || AIniName.compare(QLatin1String("HKEY_CURRENT_USER"),
                                                                Qt::CaseInsensitive) == 0;
    if (!AbsolutS && !WurzelS)
        Teile << AIniName.split(Trenner, Qt::SkipEmptyParts);
    // Splitting at both separators and joining with a slash gives the form QSettings uses for
    // nested groups; doubled separators vanish.
    Teile << AIniSection.split(Trenner, Qt::SkipEmptyParts);
    // The program's key is the top level of its settings store.
    if (Teile.size() >= 2 &&
        Teile[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0 &&
        Teile[1].compare(QLatin1String("Kalvora"), Qt::CaseInsensitive) == 0)
        return Teile.mid(2).join(QLatin1Char('/'));
    return QStringLiteral("HKEY_CURRENT_USER/") + Teile.join(QLatin1Char('/'));
}

void THistoryList::SaveToIni(const QString &AIniName, const QString &AIniSection,
                             bool AClearS) const {
    if (UseRegistry) {
        const auto Ini = OeffneEinstellungen();
        // Schreiben has closed its group again by the time sync runs.
        Schreiben(FListe, *Ini, RegistryGruppe(AIniName, AIniSection), AClearS);
        Ini->sync();
        return;
    }
    QSettings Ini(AIniName, QSettings::IniFormat);
    Schreiben(FListe, Ini, AIniSection, AClearS);
    Ini.sync();
}

void THistoryList::SaveToStream(QSettings &AIni, const QString &AIniSection, bool AClearS) const {
    // The section is nested in whatever group the caller has open in AIni.
    Schreiben(FListe, AIni, AIniSection, AClearS);
    AIni.sync();
}

void THistoryList::LoadFromIni(const QString &AIniName, const QString &AIniSection) {
    QStringList Werte;
    if (UseRegistry) {
        const auto Ini = OeffneEinstellungen();
        Werte = Lesen(*Ini, RegistryGruppe(AIniName, AIniSection), FMaxLen);
    } else {
        QSettings Ini(AIniName, QSettings::IniFormat);
        Werte = Lesen(Ini, AIniSection, FMaxLen);
    }
    // Oldest first, each going to the front, so number 1 ends up on top. The comparison is
    // case-sensitive here, so stored spellings that differ in case are both kept.
    for (const QString &W : Werte)
        AddString(W, false);
}

void THistoryList::LoadFromStream(QSettings &AIni, const QString &AIniSection) {
    for (const QString &W : Lesen(AIni, AIniSection, FMaxLen))
        AddString(W, false);
}
