// Reminders from the main window: "&Erinnerungen..." in "&Einstellungen", starting
// kalvora-erinnerung, and its "Öffnen" (the hand-off "/E:Id,Tag,Minute": the view goes to
// that occurrence's line).

#include "TForm1.h"

#include "controls/Vorlesen.h"
#include "data/EintragText.h"
#include "erinnerung/ErinnerungsProgramm.h"
#include "erinnerung/ErinnerungsStand.h"
#include "erinnerung/Erinnerungswerte.h"
#include "erinnerung/TErinnerungenForm.h"
#include "erinnerung/TErinnerungsFenster.h"
#include "platform/Einstellungen.h"
#include "platform/Meldungen.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <optional>

void TForm1::ErinnerungEinrichten() {
    // "&Einstellungen": before "Anzahl der &Vorschautage...", in the group of the calendar
    // synchronisation.
    auto *Einst = new QAction(QStringLiteral("&Erinnerungen..."), MenuEinstellungen);
    Einst->setObjectName(QStringLiteral("MenuEinstErinnerungen"));
    MenuEinstellungen->insertAction(Aktion(QStringLiteral("MenuEinstVorschautage")), Einst);
    connect(Einst, &QAction::triggered, this, &TForm1::MenuEinstErinnerungenClick);
}

void TForm1::ErinnerungStarten() {
    const std::unique_ptr<QSettings> Ini = OeffneEinstellungen();
    if (!ErinnerungsWerteLesen(*Ini).AnS)
        return;
    // kalvora-erinnerung follows the calendar named in the settings: the one just opened
    // (perhaps from the command line) is named there before it starts.
    if (QFileInfo(KalFilename()).isFile() && ErinnerungsKalender(*Ini) != KalFilename()) {
        Ini->setValue(QStringLiteral("KalFilename"), KalFilename());
        Ini->sync();
    }
    ErinnerungsProgrammStarten();
}

void TForm1::ErinnerungsKalenderNennen() {
    const std::unique_ptr<QSettings> Ini = OeffneEinstellungen();
    // A settings file that cannot be read is left as it is.
    if (Ini->status() != QSettings::NoError || ErinnerungsKalender(*Ini) == KalFilename())
        return;
    Ini->setValue(QStringLiteral("KalFilename"), KalFilename());
    Ini->sync();
}

void TForm1::MenuEinstErinnerungenClick() {
    QPointer<QWidget> Merk = focusWidget();
    if (!ErinnerungenForm)
        ErinnerungenForm = new TErinnerungenForm(Anzeige, this);
    TErinnerungsWerte Alt = ErinnerungsWerteLesen(*OeffneEinstellungen());
    // The check follows the autostart entry, also when it went behind the program's back.
    Alt.NachAnmeldungS = ErinnerungsAutostartS();
    ErinnerungenForm->Setzen(Alt);
    const bool OkS = ErinnerungenForm->exec() == QDialog::Accepted;
    if (OkS) {
        TErinnerungsWerte Neu = ErinnerungenForm->Werte();
        if (Neu.AnS && Neu.NachAnmeldungS && !Alt.NachAnmeldungS &&
            Meldungen().Frage(QStringLiteral("Soll Kalvora auch nach der Anmeldung an Termine "
                                             "erinnern, ohne dass Kalvora ge\u00f6ffnet wird?")) !=
                TMeldungAntwort::Ja)
            Neu.NachAnmeldungS = false;
        if (!ErinnerungsAutostartSetzen(Neu.AnS && Neu.NachAnmeldungS))
            Meldungen().Fehler(QStringLiteral("Der Eintrag \"%1\" kann nicht geschrieben werden.")
                                   .arg(ErinnerungsAutostartDatei()));
        Neu.NachAnmeldungS = ErinnerungsAutostartS();
        {
            const std::unique_ptr<QSettings> Ini = OeffneEinstellungen();
            ErinnerungsWerteSchreiben(*Ini, Neu);
        }
        // Every value, the calendar's name among them, for kalvora-erinnerung.
        RegistryLadenSpeichern(false);
        if (Neu.AnS)
            ErinnerungsProgrammStarten();
    }
    FokusZurueck(Merk);
}

namespace {

// "Id,Tag,Minute" of an occurrence; none for anything else.
std::optional<TErinnerungsSchluessel> Schluessel(const QString &AText) {
    const QStringList Teile = AText.split(QLatin1Char(','));
    bool OkS[3] = {false, false, false};
    const int Id = Teile.value(0).toInt(&OkS[0]);
    const int Tag = Teile.value(1).toInt(&OkS[1]);
    const int Minute = Teile.value(2).toInt(&OkS[2]);
    if (Teile.size() != 3 || !OkS[0] || !OkS[1] || !OkS[2] || Tag < KalMinDatum ||
        Tag > KalMaxDatum || Minute < -1 || Minute > 1439)
        return std::nullopt;
    return TErinnerungsSchluessel{Id, Tag, qint16(Minute)};
}

} // namespace

bool TForm1::ErinnerungZeigen(const QString &AArgument) {
    if (AArgument.startsWith(QLatin1String("/R:"))) {
        const qsizetype Strich = AArgument.indexOf(QLatin1Char('|'));
        if (Strich < 0)
            return true;
        if (!ErinnerungsFenster) {
            ErinnerungsFenster = new TErinnerungsFenster(Anzeige, this);
            connect(ErinnerungsFenster, &TErinnerungsFenster::Oeffnen, this,
                    [this](const TErinnerungsSchluessel &K) {
                        ErinnerungZeigen(ErinnerungOeffnenArgument(K));
                    });
            // Kept for kalvora-erinnerung, which reminds again also when this window has
            // been closed meanwhile.
            connect(ErinnerungsFenster, &TErinnerungsFenster::Spaeter, this,
                    [this](const TErinnerungsSchluessel &K) {
                        const QString Kalender = ErinnerungsKalender(*OeffneEinstellungen());
                        QString Fehler;
                        if (Kalender.isEmpty() ||
                            !ErinnerungSpaeterVormerken(
                                ErinnerungsStandDatei(QFileInfo(Kalender).absoluteFilePath()), K,
                                &Fehler))
                            Meldungen().Fehler(Fehler.isEmpty()
                                                   ? QStringLiteral("Kein Kalender f\u00fcr "
                                                                    "Erinnerungen.")
                                                   : Fehler);
                        else {
                            // Taken at once by the program that reminds of the calendar; when
                            // it has ended meanwhile, the one started now takes it.
                            ErinnerungsProgrammStarten();
                            Ansagen(this, QStringLiteral("Die Erinnerung kommt in 5 Minuten "
                                                         "wieder."));
                        }
                    });
        }
        ErinnerungsFenster->Erinnern(AArgument.mid(Strich + 1),
                                     Schluessel(AArgument.mid(3, Strich - 3)));
        return true;
    }
    if (!AArgument.startsWith(QLatin1String("/E:")))
        return false;
    const std::optional<TErinnerungsSchluessel> K = Schluessel(AArgument.mid(3));
    if (!K)
        return true; // ours, but nothing to go to
    const int Id = K->Id, Tag = K->Tag, Minute = K->Minute;
    QString Zeile;
    for (int i = 0; i < Daten.Count() && Zeile.isEmpty(); ++i) {
        const TDatenClass &S = *Daten[i];
        if (S.IdDatei != 0 || S.Id != Id)
            continue;
        const TSerienDatumListe &L = S.DatumListe;
        for (qsizetype j = 0; j < L.size(); ++j) {
            const TDatumClass R = L[j];
            if (R.Datum.Tag() > Tag && S.Sortiert())
                break;
            if (R.Datum.Tag() != Tag || R.VonDatum.Tag() != Tag)
                continue;
            if (Minute < 0 ? R.GanzerTagS : (!R.GanzerTagS && R.VonZeit.Minute() == Minute)) {
                Zeile = EintragText(&S, int(j));
                break;
            }
        }
    }
    SpringeZuDatum(Zeile, Tag);
    return true;
}
