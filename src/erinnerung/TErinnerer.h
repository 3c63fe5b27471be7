#pragma once

#include "ErinnerungsStand.h"
#include "Erinnerungsplan.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class QFileSystemWatcher;
class QTimer;
class TWecker;

// kalvora-erinnerung's work: keeps the calendar named in the settings (or on its command
// line) and the reminder settings, sleeps until the next reminder is due (TWecker), wakes for
// a change of either file (the calendar is replaced on every save, so the folders are watched
// and a file counts as changed when its inode, size or time changed), and shows each reminder
// as a desktop notification (org.freedesktop.Notifications on the session bus) with the
// actions "Öffnen" and "Später erinnern". What was reminded is written to the state file
// before the notification is shown: a kill at any moment never reminds twice.
class TErinnerer : public QObject {
    Q_OBJECT
public:
    static constexpr char AktionOeffnen[] = "oeffnen";
    static constexpr char AktionSpaeter[] = "spaeter";

    // AKalender and AVorlauf, when given, take the place of the settings' calendar and lead.
    TErinnerer(const QString &AKalender, std::optional<int> AVorlauf, QObject *AParent = nullptr);
    ~TErinnerer() override;

    // Reads everything and shows what is due. False (with the German reason) when another
    // program reminds of this calendar already, or (without a calendar of its own) follows
    // the settings already.
    bool Starten(QString *AFehler);

    // Now (ms since 1970): the system clock, moved by $KALVORA_UHR_VERSATZ milliseconds when
    // that is set (tests put the program's clock before a due time), else starting at noon
    // of $KALVORA_HEUTE (TT.MM.JJJJ) when that is set, as Kalvora's clock does.
    qint64 Jetzt() const;

private slots:
    // The notification service's signals.
    void Aktion(uint AId, const QString &AAktion);
    void Geschlossen(uint AId, uint AGrund);
    // The session bus went away: the session has ended.
    void BusGetrennt();

private:
    void Pruefen();
    void DateienGeaendert();

    // Reads the settings; true when the calendar to remind of changed.
    bool EinstellungenLesen();
    void KalenderWaehlen();
    void KalenderLesen();
    void StandSchreiben();
    void Beobachten();
    // What can go wrong, each said once while it lasts: the settings, the calendar, the
    // state file.
    enum class TQuelle { Einstellungen, Kalender, Stand };
    // Says AText (a notification; stderr as well) unless a fault of AQuelle was said and has
    // not been mended since. While the start holds them back, they wait for the lock: a
    // program that ends because another one reminds says nothing.
    void Melden(TQuelle AQuelle, const QString &AText);
    // AQuelle is good again: its next fault is said again.
    void Erledigt(TQuelle AQuelle);
    void Sagen(const QString &AText);
    // A notification (actions for an occurrence, when given); 0 when no notification service
    // took it: Kalvora's own reminder window shows it then.
    uint Zeigen(const QString &AText, const TErinnerungsSchluessel *ASchluessel,
                const QString &ASounddatei);
    // Hands AArgument to the running Kalvora, or starts Kalvora with it.
    void AnKalvora(const QString &AArgument);
    void Oeffnen(const TErinnerungsSchluessel &ASchluessel);

    struct TFingerabdruck {
        bool DaS = false;
        qint64 Inode = 0;
        qint64 Groesse = 0;
        qint64 Zeit = 0;
        bool operator==(const TFingerabdruck &) const = default;
    };
    static TFingerabdruck Abdruck(const QString &ADatei);

    QString FFesterKalender;
    std::optional<int> FFesterVorlauf;
    qint64 FVersatz = 0;

    QString FKalender;
    QString FStandDatei;
    TErinnerungsWerte FWerte;
    TDaten FDaten;
    TErinnerungsStand FStand;
    TErinnerungsSperre FSperre;
    TErinnerungsSperre FFolgerSperre; // the one program that follows the settings
    TFingerabdruck FKalenderAbdruck, FEinstellungsAbdruck;

    TWecker *FWecker = nullptr;
    QFileSystemWatcher *FWaechter = nullptr;
    QHash<QString, qint64> FBeobachteteInodes; // the watched files and their inodes
    QTimer *FNachAenderung = nullptr;
    QHash<uint, TErinnerungsSchluessel> FOffen;
    QSet<TQuelle> FGemeldet;
    bool FZurueckhaltenS = false;
    QStringList FZurueckgehalten;
    bool FEinstellungenGelesenS = false; // the settings were read once (the start is over)
    bool FFaehigkeitenS = false;         // the service's capabilities are known
    bool FKlangS = false;                // the notification service plays sounds itself
};
