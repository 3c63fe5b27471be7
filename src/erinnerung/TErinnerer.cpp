#include "TErinnerer.h"

#include "ErinnerungsProgramm.h"
#include "Erinnerungswerte.h"
#include "TWecker.h"
#include "platform/Einstellungen.h"
#include "platform/KlangSpieler.h"
#include "platform/TInstanz.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSettings>
#include <QTimeZone>
#include <QTimer>
#include <cstdio>
#include <sys/stat.h>

namespace {

const QString Dienst = QStringLiteral("org.freedesktop.Notifications");
const QString Pfad = QStringLiteral("/org/freedesktop/Notifications");
const QString Schnittstelle = QStringLiteral("org.freedesktop.Notifications");

// The freedesktop sound theme's sound for a new message.
const QString Nachrichtenklang = QStringLiteral("message-new-instant");

void Stderr(const QString &AText) {
    std::fprintf(stderr, "%s\n", AText.toUtf8().constData());
}

} // namespace

TErinnerer::TErinnerer(const QString &AKalender, std::optional<int> AVorlauf, QObject *AParent)
    : QObject(AParent), FFesterKalender(AKalender), FFesterVorlauf(AVorlauf) {
    bool OkS = false;
    const qint64 Versatz = qEnvironmentVariable("KALVORA_UHR_VERSATZ").toLongLong(&OkS);
    TDateTime Heute = 0;
    if (OkS) {
        FVersatz = Versatz;
    } else if (DatumAusText(qEnvironmentVariable("KALVORA_HEUTE").trimmed(), Heute) &&
               Heute >= KalMinDatum && Heute <= KalMaxDatum) {
        // Kalvora's test day (its clock stands at noon of it): here the clock starts at that
        // noon and runs on.
        FVersatz = OrtszeitMs(GanzerTag(Heute), 12 * 60, QTimeZone::systemTimeZone()) -
                   QDateTime::currentMSecsSinceEpoch();
    }
    FWecker = new TWecker(this);
    connect(FWecker, &TWecker::Wecken, this, &TErinnerer::Pruefen);
    FWaechter = new QFileSystemWatcher(this);
    // A save brings several events (new file, rename); they are taken together.
    FNachAenderung = new QTimer(this);
    FNachAenderung->setSingleShot(true);
    FNachAenderung->setInterval(50);
    connect(FNachAenderung, &QTimer::timeout, this, &TErinnerer::DateienGeaendert);
    connect(FWaechter, &QFileSystemWatcher::fileChanged, FNachAenderung,
            qOverload<>(&QTimer::start));
    connect(FWaechter, &QFileSystemWatcher::directoryChanged, FNachAenderung,
            qOverload<>(&QTimer::start));

    QDBusConnection Bus = QDBusConnection::sessionBus();
    Bus.connect(Dienst, Pfad, Schnittstelle, QStringLiteral("ActionInvoked"), this,
                SLOT(Aktion(uint, QString)));
    Bus.connect(Dienst, Pfad, Schnittstelle, QStringLiteral("NotificationClosed"), this,
                SLOT(Geschlossen(uint, uint)));
    Bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                SLOT(BusGetrennt()));
}

TErinnerer::~TErinnerer() = default;

qint64 TErinnerer::Jetzt() const {
    return QDateTime::currentMSecsSinceEpoch() + FVersatz;
}

bool TErinnerer::Starten(QString *AFehler) {
    // One program follows the settings (Kalvora starts one at each of its starts): it runs
    // also while they name no calendar yet, and takes the one named later.
    if (FFesterKalender.isEmpty() &&
        !FFolgerSperre.Sperren(QFileInfo(EinstellungsDatei()).absolutePath() +
                               QStringLiteral("/Erinnerungen/Einstellungen.json"))) {
        if (AFehler)
            *AFehler = QStringLiteral("An die Kalender der Einstellungen erinnert schon ein "
                                      "anderes Programm.");
        return false;
    }
    FZurueckhaltenS = true;
    EinstellungenLesen();
    KalenderWaehlen();
    FZurueckhaltenS = false;
    if (!FKalender.isEmpty() && !FSperre.GesperrtS()) {
        if (AFehler)
            *AFehler = QStringLiteral("An den Kalender \"%1\" erinnert schon ein anderes Programm.")
                           .arg(FKalender);
        return false;
    }
    for (const QString &Text : std::exchange(FZurueckgehalten, {}))
        Sagen(Text);
    Pruefen();
    return true;
}

TErinnerer::TFingerabdruck TErinnerer::Abdruck(const QString &ADatei) {
    TFingerabdruck A;
    struct stat S {};
    if (::stat(QFile::encodeName(ADatei).constData(), &S) != 0)
        return A;
    A.DaS = true;
    A.Inode = qint64(S.st_ino);
    A.Groesse = qint64(S.st_size);
    A.Zeit = qint64(S.st_mtim.tv_sec) * 1000000000LL + S.st_mtim.tv_nsec;
    return A;
}

bool TErinnerer::EinstellungenLesen() {
    const bool StartS = !FEinstellungenGelesenS;
    FEinstellungenGelesenS = true;
    FEinstellungsAbdruck = Abdruck(EinstellungsDatei());
    const std::unique_ptr<QSettings> Ini = OeffneEinstellungen();
    // A damaged or unreadable file changes nothing the program has (at the start: the
    // defaults); an unusable value keeps its value.
    const bool LesbarS = Ini->status() == QSettings::NoError;
    bool FehlerS = false;
    TErinnerungsWerte Werte = ErinnerungsWerteLesen(*Ini, &FehlerS, FWerte);
    if (FFesterVorlauf)
        Werte.Vorlauf = *FFesterVorlauf;
    FWerte = Werte;
    QString Kalender = FFesterKalender;
    // The calendar, too, stays; at the start there is none to keep, and the one a damaged
    // file still names (Qt reads every line of it that it can) is better than none, which
    // would remind of nothing at all.
    if (Kalender.isEmpty())
        Kalender = LesbarS || StartS ? ErinnerungsKalender(*Ini) : FKalender;
    // After "Schließen" the settings name the calendar's folder: no calendar then.
    if (Kalender.endsWith(QLatin1Char('/')) || QFileInfo(Kalender).isDir())
        Kalender.clear();
    if (!Kalender.isEmpty())
        Kalender = QFileInfo(Kalender).absoluteFilePath();
    const bool NeuS = Kalender != FKalender;
    FKalender = Kalender;

    const QString Datei = EinstellungsDatei();
    if (!FehlerS)
        Erledigt(TQuelle::Einstellungen);
    else if (LesbarS)
        Melden(TQuelle::Einstellungen,
               (StartS ? QStringLiteral("In den Einstellungen \"%1\" ist ein Wert der "
                                        "Erinnerungen unbrauchbar; f\u00fcr ihn gilt der "
                                        "Standardwert.")
                       : QStringLiteral("In den Einstellungen \"%1\" ist ein Wert der "
                                        "Erinnerungen unbrauchbar; f\u00fcr ihn gilt weiter der "
                                        "bisherige Wert."))
                   .arg(Datei));
    else if (!StartS)
        Melden(TQuelle::Einstellungen,
               QStringLiteral("Die Einstellungen \"%1\" k\u00f6nnen nicht gelesen werden; die "
                              "Erinnerungen gehen mit den bisherigen Werten weiter.")
                   .arg(Datei));
    else if (FKalender.isEmpty())
        Melden(TQuelle::Einstellungen,
               QStringLiteral("Die Einstellungen \"%1\" k\u00f6nnen nicht gelesen werden; bis "
                              "sie wieder lesbar sind, wird an keinen Kalender erinnert.")
                   .arg(Datei));
    else
        Melden(TQuelle::Einstellungen,
               QStringLiteral("Die Einstellungen \"%1\" k\u00f6nnen nicht gelesen werden; mit "
                              "den Standardwerten wird an den Kalender \"%2\" erinnert.")
                   .arg(Datei, FKalender));
    return NeuS;
}

void TErinnerer::KalenderWaehlen() {
    FDaten.Clear();
    Erledigt(TQuelle::Kalender);
    Erledigt(TQuelle::Stand);
    FStand = TErinnerungsStand();
    FSperre.Freigeben();
    FStandDatei.clear();
    FKalenderAbdruck = {};
    if (!FKalender.isEmpty()) {
        FStandDatei = ErinnerungsStandDatei(FKalender);
        if (FSperre.Sperren(FStandDatei)) {
            QString Fehler;
            if (!ErinnerungsStandLesen(FStandDatei, FStand, &Fehler)) {
                Melden(TQuelle::Stand,
                       Fehler + QStringLiteral(" Verpasste Erinnerungen k\u00f6nnen "
                                               "nicht gezeigt werden."));
                FStand.Bis = Jetzt();
            }
            // "Später erinnern" of Kalvora's own window while none was running.
            if (ErinnerungSpaeterUebernehmen(FStandDatei, FStand, Jetzt()))
                StandSchreiben();
        }
        KalenderLesen();
    }
    Beobachten();
}

void TErinnerer::KalenderLesen() {
    FKalenderAbdruck = Abdruck(FKalender);
    if (!FKalenderAbdruck.DaS) {
        FDaten.Clear();
        return;
    }
    TDaten Neu;
    if (Neu.LoadFromFile(FKalender, false, 0)) {
        FDaten = std::move(Neu);
        Erledigt(TQuelle::Kalender);
        return;
    }
    Melden(TQuelle::Kalender,
           QStringLiteral("Der Kalender \"%1\" kann nicht gelesen werden (%2); es wird "
                          "weiter an den zuletzt gelesenen Stand erinnert.")
               .arg(FKalender, Neu.FehlerText()));
}

void TErinnerer::Beobachten() {
    QStringList Ordner;
    QHash<QString, qint64> Dateien; // each file with the inode it has now
    // The state's folder, where Kalvora's own window puts down "Später erinnern".
    if (!FStandDatei.isEmpty()) {
        const QString O = QFileInfo(FStandDatei).absolutePath();
        QDir().mkpath(O);
        Ordner << O;
    }
    for (const QString &Datei : {EinstellungsDatei(), FKalender}) {
        if (Datei.isEmpty())
            continue;
        const QString O = QFileInfo(Datei).absolutePath();
        QDir().mkpath(O); // the settings folder may not be there yet
        Ordner << O;
        const TFingerabdruck A = Abdruck(Datei);
        if (A.DaS)
            Dateien.insert(Datei, A.Inode);
    }
    Ordner.removeDuplicates();
    // A path taken off and put back would lose a change made in between (its events go with
    // the old watch): a folder stays watched as long as it is wanted, and a file is watched
    // anew only when it was replaced (another inode), so that its watch is on the new one.
    const QStringList AltOrdner = FWaechter->directories();
    const QStringList AltDateien = FWaechter->files();
    QStringList Weg, Dazu;
    for (const QString &O : AltOrdner)
        if (!Ordner.contains(O))
            Weg << O;
    for (const QString &D : AltDateien)
        if (FBeobachteteInodes.value(D, -1) != Dateien.value(D, -2))
            Weg << D;
    if (!Weg.isEmpty())
        FWaechter->removePaths(Weg);
    for (const QString &O : std::as_const(Ordner))
        if (!FWaechter->directories().contains(O))
            Dazu << O;
    for (auto Es = Dateien.cbegin(); Es != Dateien.cend(); ++Es)
        if (!FWaechter->files().contains(Es.key()))
            Dazu << Es.key();
    if (!Dazu.isEmpty())
        FWaechter->addPaths(Dazu);
    FBeobachteteInodes = Dateien;
}

void TErinnerer::DateienGeaendert() {
    // Watched again before the files are looked at: a change after this look brings an event.
    Beobachten();
    bool GeaendertS = false;
    if (Abdruck(EinstellungsDatei()) != FEinstellungsAbdruck) {
        GeaendertS = true;
        if (EinstellungenLesen())
            KalenderWaehlen();
    }
    if (Abdruck(FKalender) != FKalenderAbdruck) {
        GeaendertS = true;
        KalenderLesen();
    }
    if (FSperre.GesperrtS() && ErinnerungSpaeterUebernehmen(FStandDatei, FStand, Jetzt())) {
        GeaendertS = true;
        StandSchreiben();
    }
    if (GeaendertS)
        Pruefen();
}

void TErinnerer::StandSchreiben() {
    if (FStandDatei.isEmpty() || !FSperre.GesperrtS())
        return;
    QString Fehler;
    if (ErinnerungsStandSchreiben(FStandDatei, FStand, FKalender, &Fehler))
        Erledigt(TQuelle::Stand);
    else
        Melden(TQuelle::Stand, Fehler);
}

void TErinnerer::Pruefen() {
    const qint64 Nun = Jetzt();
    TErinnerungsPlan Plan;
    if (FSperre.GesperrtS()) {
        Plan = ErinnerungenPlanen(FDaten, FWerte, FStand, Nun);
        // Written before anything is shown: a kill after this never shows them again.
        ErinnerungenVermerken(FStand, Plan, Nun);
        StandSchreiben();
    }
    if (!Plan.Verpasst.isEmpty())
        Zeigen(VerpasstText(Plan.Verpasst), nullptr, QString());
    for (const TErinnerung &E : std::as_const(Plan.Jetzt)) {
        const uint Id = Zeigen(E.Text, &E.Schluessel, E.Sounddatei);
        if (Id != 0)
            FOffen.insert(Id, E.Schluessel);
    }
    // The wall-clock timer also wakes when the clock is set; a day at most between looks.
    FWecker->Stellen(Plan.Naechste < 0 ? -1 : Plan.Naechste - FVersatz);
}

uint TErinnerer::Zeigen(const QString &AText, const TErinnerungsSchluessel *ASchluessel,
                        const QString &ASounddatei) {
    QVariantMap Hinweise;
    Hinweise.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    Hinweise.insert(QStringLiteral("category"), QStringLiteral("x-kalvora.reminder"));
    Hinweise.insert(QStringLiteral("desktop-entry"), QStringLiteral("kalvora"));
    const bool DateiS = !ASounddatei.isEmpty() && QFileInfo(ASounddatei).isFile();
    if (DateiS)
        Hinweise.insert(QStringLiteral("sound-file"), ASounddatei);
    else
        Hinweise.insert(QStringLiteral("sound-name"), Nachrichtenklang);
    QStringList Aktionen;
    if (ASchluessel)
        Aktionen << QString::fromLatin1(AktionOeffnen) << QStringLiteral("\u00d6ffnen")
                 << QString::fromLatin1(AktionSpaeter) << QStringLiteral("Sp\u00e4ter erinnern");

    QDBusConnection Bus = QDBusConnection::sessionBus();
    uint Id = 0;
    bool FensterS = true; // Kalvora's own window, when no notification service took it
    if (Bus.isConnected()) {
        if (!FFaehigkeitenS) {
            const QDBusReply<QStringList> F =
                Bus.call(QDBusMessage::createMethodCall(Dienst, Pfad, Schnittstelle,
                                                        QStringLiteral("GetCapabilities")),
                         QDBus::Block, 5000);
            FFaehigkeitenS = F.isValid();
            FKlangS = F.isValid() && F.value().contains(QStringLiteral("sound"));
        }
        QDBusMessage Nachricht =
            QDBusMessage::createMethodCall(Dienst, Pfad, Schnittstelle, QStringLiteral("Notify"));
        Nachricht << QStringLiteral("Kalvora") << uint(0) << QStringLiteral("x-office-calendar")
                  << AText << QString() << Aktionen << Hinweise << qint32(0);
        const QDBusReply<uint> Antwort = Bus.call(Nachricht, QDBus::Block, 10000);
        if (Antwort.isValid())
            Id = Antwort.value();
        // The bus went during the call: the session ends, no window is started for it.
        else if (!Bus.isConnected() || Antwort.error().type() == QDBusError::Disconnected)
            FensterS = false;
    }
    if (Id == 0 && FensterS) {
        // No notification service: Kalvora's own reminder window.
        Stderr(AText);
        AnKalvora(QStringLiteral("/R:") +
                  (ASchluessel ? ErinnerungOeffnenArgument(*ASchluessel).mid(3) : QString()) +
                  QLatin1Char('|') + AText);
    }
    if ((Id == 0 && FensterS) || (Id != 0 && !FKlangS)) {
        // The service plays no sounds: played here, as Kalvora plays its sounds.
        const QString Datei = DateiS ? ASounddatei : KlangDatei(Nachrichtenklang);
        if (!Datei.isEmpty())
            KlangSpielen(Datei, false);
    }
    return Id;
}

void TErinnerer::Melden(TQuelle AQuelle, const QString &AText) {
    if (FGemeldet.contains(AQuelle))
        return;
    FGemeldet.insert(AQuelle);
    if (FZurueckhaltenS)
        FZurueckgehalten.append(AText);
    else
        Sagen(AText);
}

void TErinnerer::Erledigt(TQuelle AQuelle) {
    FGemeldet.remove(AQuelle);
}

void TErinnerer::Sagen(const QString &AText) {
    Stderr(AText);
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (Bus.isConnected()) {
        QDBusMessage Nachricht =
            QDBusMessage::createMethodCall(Dienst, Pfad, Schnittstelle, QStringLiteral("Notify"));
        Nachricht << QStringLiteral("Kalvora") << uint(0) << QStringLiteral("dialog-warning")
                  << AText << QString() << QStringList() << QVariantMap() << qint32(0);
        const QDBusReply<uint> Antwort = Bus.call(Nachricht, QDBus::Block, 10000);
        // Shown, or the session ends (the bus went during the call).
        if (Antwort.isValid() || !Bus.isConnected() ||
            Antwort.error().type() == QDBusError::Disconnected)
            return;
    }
    // No notification service: Kalvora's own reminder window says it, as it shows the
    // reminders then.
    AnKalvora(QStringLiteral("/R:|") + AText);
}

void TErinnerer::Aktion(uint AId, const QString &AAktion) {
    const auto Stelle = FOffen.constFind(AId);
    if (Stelle == FOffen.constEnd())
        return;
    const TErinnerungsSchluessel Schluessel = *Stelle;
    if (AAktion == QLatin1String(AktionSpaeter)) {
        if (FSperre.GesperrtS()) {
            ErinnerungVerschieben(FStand, Schluessel, Jetzt());
            StandSchreiben();
            Pruefen();
        }
    } else if (AAktion == QLatin1String(AktionOeffnen) || AAktion == QLatin1String("default")) {
        Oeffnen(Schluessel);
    }
}

void TErinnerer::Geschlossen(uint AId, uint AGrund) {
    Q_UNUSED(AGrund);
    FOffen.remove(AId);
}

void TErinnerer::BusGetrennt() {
    QCoreApplication::quit();
}

void TErinnerer::Oeffnen(const TErinnerungsSchluessel &ASchluessel) {
    AnKalvora(ErinnerungOeffnenArgument(ASchluessel));
}

void TErinnerer::AnKalvora(const QString &AArgument) {
    const QString Programm = QCoreApplication::applicationDirPath() + QStringLiteral("/Kalvora");
    TInstanz Instanz;
    if (Instanz.LaufendeInstanzGefunden()) {
        Instanz.Uebergeben(AArgument, TInstanz::UebergabeDatei(Programm));
        return;
    }
    QProcess::startDetached(Programm, QStringList{AArgument});
}
