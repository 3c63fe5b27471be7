/*
 * Converts the reminder settings between a QSettings store and TErinnerungsWerte. Reading passes
 * each value through Zahl, which checks type and 32-bit range, then Wert, which picks the stored
 * number, the default or the caller's previous value; yes/no values add JaNein on top. One error
 * flag is handed through all the reads and gathers their failures. Writing uses the same names and
 * plain numbers, so its output reads back unchanged when the minutes are in range.
 */
#include "Erinnerungswerte.h"

#include <QSettings>
#include <algorithm>
#include <optional>

namespace {

const QString WAn = QStringLiteral("Erinnerungen");
const QString WMinuten = QStringLiteral("ErinnerungMinuten");
const QString WGanztag = QStringLiteral("ErinnerungGanztag");
const QString WGanztagZeit = QStringLiteral("ErinnerungGanztagZeit");
const QString WAnmeldung = QStringLiteral("ErinnerungAnmeldung");

// A whole number of 32 bits stored under AName; none when missing. AFehlerS is set when
// something else is stored there.
std::optional<int> Zahl(const QSettings &AIni, const QString &AName, bool &AFehlerS) {
    if (!AIni.contains(AName))
        return std::nullopt;
    const QVariant Wert = AIni.value(AName);
    bool OkS = false;
    qint64 Z = 0;
    // An INI file gives its numbers back as strings; a value set in this process keeps its integer
    // type.
    if (Wert.typeId() == QMetaType::QString)
        Z = Wert.toString().trimmed().toLongLong(&OkS);
    else if (Wert.typeId() == QMetaType::Int || Wert.typeId() == QMetaType::LongLong)
        Z = Wert.toLongLong(&OkS);
    if (!OkS || Z < std::numeric_limits<qint32>::min() || Z > std::numeric_limits<qint32>::max()) {
        AFehlerS = true;
        return std::nullopt;
    }
    return int(Z);
}

// The number under AName: AStandard when missing, ABisher when unusable (AFehlerS set).
int Wert(const QSettings &AIni, const QString &AName, int AStandard, int ABisher, bool &AFehlerS) {
    // A flag of its own, since AFehlerS may already be set by an earlier value: a missing value
    // would then get ABisher instead of its default.
    bool UnbrauchbarS = false;
    const std::optional<int> Z = Zahl(AIni, AName, UnbrauchbarS);
    AFehlerS = AFehlerS || UnbrauchbarS;
    return Z ? *Z : UnbrauchbarS ? ABisher : AStandard;
}

bool JaNein(const QSettings &AIni, const QString &AName, bool AStandard, bool ABisher,
            bool &AFehlerS) {
    // Any number but 1 counts as no, without an error.
    return Wert(AIni, AName, AStandard ? 1 : 0, ABisher ? 1 : 0, AFehlerS) == 1;
}

} // namespace

TErinnerungsWerte ErinnerungsWerteLesen(const QSettings &AIni, bool *AFehlerS,
                                        const TErinnerungsWerte &ABisher) {
    const TErinnerungsWerte S; // the defaults
    TErinnerungsWerte W = ABisher;
    bool FehlerS = AIni.status() != QSettings::NoError;
    if (!FehlerS) {
        W.AnS = JaNein(AIni, WAn, S.AnS, ABisher.AnS, FehlerS);
        // 2000 becomes 1440 without an error; "abc" sets FehlerS and keeps ABisher.Vorlauf.
        W.Vorlauf = std::clamp(Wert(AIni, WMinuten, S.Vorlauf, ABisher.Vorlauf, FehlerS), 0,
                               TErinnerungsWerte::VorlaufMax);
        W.GanztagS = JaNein(AIni, WGanztag, S.GanztagS, ABisher.GanztagS, FehlerS);
        W.GanztagMinute = std::clamp(
            Wert(AIni, WGanztagZeit, S.GanztagMinute, ABisher.GanztagMinute, FehlerS), 0, 1439);
        W.NachAnmeldungS =
            JaNein(AIni, WAnmeldung, S.NachAnmeldungS, ABisher.NachAnmeldungS, FehlerS);
    }
    if (AFehlerS)
        *AFehlerS = FehlerS;
    return W;
}

void ErinnerungsWerteSchreiben(QSettings &AIni, const TErinnerungsWerte &AWerte) {
    // Stored as 0 or 1: Zahl rejects a bool.
    AIni.setValue(WAn, int(AWerte.AnS));
    AIni.setValue(WMinuten, AWerte.Vorlauf);
    AIni.setValue(WGanztag, int(AWerte.GanztagS));
    AIni.setValue(WGanztagZeit, AWerte.GanztagMinute);
    AIni.setValue(WAnmeldung, int(AWerte.NachAnmeldungS));
}

QString ErinnerungsKalender(const QSettings &AIni) {
    const QVariant Wert = AIni.value(QStringLiteral("KalFilename"));
    return Wert.typeId() == QMetaType::QString ? Wert.toString() : QString();
}
