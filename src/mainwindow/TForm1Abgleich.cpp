// The calendar synchronisation from the main window: "&Kalenderabgleich..." in
// "&Einstellungen" (address, user name, password; "Jetzt abgleichen") and "&Abgleichen" in
// "&Datei". The run itself is AbgleichLauf (the synchronisation library); this file saves
// the calendar's changes first, finds the password (secret store, else a prompt), keeps the
// input away while the run waits for the network, asks about an unknown server certificate,
// and afterwards shows the merged calendar with the selection back on its line.

#include "TForm1.h"

#include "TEingabeSperre.h"
#include "TTagesListBox.h"
#include "data/DateiText.h"
#include "dialogs/TAbgleichForm.h"
#include "dialogs/TPasswortForm.h"
#include "dialogs/TSpinEdit.h"
#include "platform/Geheimnisse.h"
#include "platform/Meldungen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSslCertificate>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace {

// How long the last text of a run stays in the status bar over the clock.
constexpr int MeldungDauer = 60000;

QString Datum(const QDateTime &AZeit) {
    return AZeit.isValid() ? AZeit.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"))
                           : QStringLiteral("unbekannt");
}

// The first certificate of APem (a null certificate when there is none).
QSslCertificate Zertifikat(const QByteArray &APem) {
    const QList<QSslCertificate> Liste = QSslCertificate::fromData(APem, QSsl::Pem);
    return Liste.isEmpty() ? QSslCertificate() : Liste.first();
}

// The question about a server certificate the system does not trust.
QString ZertifikatFrage(const QString &AAdresse, const QSslCertificate &Z) {
    const QString Fingerabdruck =
        QString::fromLatin1(Z.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    const QString Fuer =
        Z.subjectDisplayName().isEmpty() ? QStringLiteral("unbekannt") : Z.subjectDisplayName();
    const QString Von =
        Z.issuerDisplayName().isEmpty() ? QStringLiteral("unbekannt") : Z.issuerDisplayName();
    return QStringLiteral("Der Server \"%1\" hat ein Zertifikat vorgelegt, dem das System nicht "
                          "vertraut.\r\n\r\n"
                          "SHA-256-Fingerabdruck: %2\r\n"
                          "Ausgestellt für: %3\r\n"
                          "Ausgestellt von: %4\r\n"
                          "Gültig vom %5 bis zum %6\r\n\r\n"
                          "Vertrauen Sie ihm nur, wenn der Fingerabdruck mit dem Ihres Servers "
                          "übereinstimmt. Soll Kalvora diesem Zertifikat beim Kalenderabgleich "
                          "vertrauen?")
        .arg(QUrl(AAdresse).host(), Fingerabdruck, Fuer, Von, Datum(Z.effectiveDate()),
             Datum(Z.expiryDate()));
}

} // namespace

void TForm1::AbgleichEinrichten() {
    // "&Einstellungen": "&Kalenderabgleich..." in a group of its own before "Anzahl der
    // &Vorschautage...".
    QAction *Vorschautage = Aktion(QStringLiteral("MenuEinstVorschautage"));
    auto *Einst = new QAction(QStringLiteral("&Kalenderabgleich..."), MenuEinstellungen);
    Einst->setObjectName(QStringLiteral("MenuEinstAbgleich"));
    MenuEinstellungen->insertAction(Vorschautage, Einst);
    MenuEinstellungen->insertSeparator(Vorschautage);
    connect(Einst, &QAction::triggered, this, &TForm1::MenuEinstAbgleichClick);
    // "&Datei": "&Abgleichen" behind the iCalendar items, before "&Drucken...".
    auto *Jetzt = new QAction(QStringLiteral("&Abgleichen"), MenuDatei);
    Jetzt->setObjectName(QStringLiteral("MenuDateiAbgleichen"));
    Jetzt->setShortcut(QKeySequence(Qt::Key_F5));
    Jetzt->setShortcutContext(Qt::WindowShortcut);
    MenuDatei->insertAction(Aktion(QStringLiteral("MenuDateiDrucken")), Jetzt);
    connect(Jetzt, &QAction::triggered, this, &TForm1::MenuDateiAbgleichenClick);

    // Automatically: once the start is done, after each save (AbgleichNachSpeichern), and by
    // the clock.
    connect(this, &TForm1::StartFertig, this,
            [this] { QTimer::singleShot(0, this, [this] { AbgleichStill(); }); });
    AbgleichUhr = new QTimer(this);
    AbgleichUhr->setObjectName(QStringLiteral("AbgleichUhr"));
    connect(AbgleichUhr, &QTimer::timeout, this, [this] { AbgleichStill(); });
    AbgleichUhrStellen();
}

void TForm1::AbgleichUhrStellen() {
    if (!AbgleichUhr)
        return;
    if (AbgleichAutomatischS && AbgleichMinuten > 0)
        AbgleichUhr->start(AbgleichMinuten * 60000);
    else
        AbgleichUhr->stop();
}

bool TForm1::AbgleichStill() {
    return AbgleichStill(false);
}

void TForm1::AbgleichNachSpeichern() {
    // Not within a run (F5 saves first) or the close query (the run before the end
    // follows); in a hand-off, which saved from its question, it runs before the other
    // calendar is opened.
    if (!FOhneAbgleichS)
        AbgleichStill(true);
}

bool TForm1::AbgleichStill(bool ANachSpeichernS) {
    // Only a calendar with a file, set up, with nothing unsaved (the user decides about
    // that), nothing else going on (but the command that saved), and a password the store
    // gives without asking.
    if (!AbgleichAutomatischS || AbgleichAdresse.isEmpty() || AbgleichBenutzer.isEmpty() ||
        !HatDateiname() || !QFileInfo(KalFilename()).isFile() || Geaendert() ||
        (FBeschaeftigtS && !ANachSpeichernS) || !FGestartetS || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return false;
    const TGeheimnis G = AbgleichPasswortLesen(AbgleichAdresse, AbgleichBenutzer);
    if (G.Stand != TGeheimnisStand::Gefunden)
        return false;
    return AbgleichAusfuehren(G.Passwort, nullptr, nullptr, true);
}

TAbgleichForm *TForm1::AbgleichFormHolen() {
    if (!AbgleichForm)
        AbgleichForm = new TAbgleichForm(Anzeige, this);
    return AbgleichForm;
}

bool TForm1::PasswortErfragen(QString &APasswort) {
    if (!PasswortForm)
        PasswortForm = new TPasswortForm(Anzeige, this);
    PasswortForm->SetzeBenutzer(AbgleichBenutzer);
    const bool OkS = PasswortForm->exec() == QDialog::Accepted;
    APasswort = OkS ? PasswortForm->Edit1->text() : QString();
    PasswortForm->Edit1->clear();
    return OkS && !APasswort.isEmpty();
}

void TForm1::AbgleichUebernehmen(const TAbgleichForm &AForm) {
    const QString Adresse = AForm.Edit1->text().trimmed();
    const QString Benutzer = AForm.Edit2->text().trimmed();
    const QString Passwort = AForm.Edit3->text();
    const bool AndersS = Adresse != AbgleichAdresse || Benutzer != AbgleichBenutzer;
    // Certificates the user accepted belong to the server they came from.
    if (Adresse != AbgleichAdresse)
        AbgleichZertifikate.clear();
    if (AndersS && AForm.GeheimnisspeicherS() && !AbgleichAdresse.isEmpty())
        AbgleichPasswortLoeschen(AbgleichAdresse, AbgleichBenutzer);
    AbgleichAdresse = Adresse;
    AbgleichBenutzer = Benutzer;
    // The clock starts anew only when its setting changed. An emptied minutes field keeps
    // the number it had.
    const bool Automatisch = AForm.CheckBox1->isChecked();
    const int Minuten =
        AForm.SpinEdit1->text().trimmed().isEmpty() ? AbgleichMinuten : AForm.SpinEdit1->Value();
    const bool UhrS = Automatisch != AbgleichAutomatischS || Minuten != AbgleichMinuten;
    AbgleichAutomatischS = Automatisch;
    AbgleichMinuten = Minuten;
    if (UhrS)
        AbgleichUhrStellen();
    // Address, user name and the automatic runs go to the settings; the password only to
    // the secret store.
    RegistryLadenSpeichern(false);
    if (!AForm.GeheimnisspeicherS() || Adresse.isEmpty())
        return;
    QString Fehler;
    if (Passwort.isEmpty())
        AbgleichPasswortLoeschen(Adresse, Benutzer);
    else if (!AbgleichPasswortSpeichern(Adresse, Benutzer, Passwort, &Fehler))
        Meldungen().Fehler(Fehler + QStringLiteral("\r\nEs wird bei jedem Abgleich erfragt."));
}

bool TForm1::AbgleichAusfuehren(const QString &APasswort, TAbgleichForm *AForm,
                                QString *AZusammenfassung, bool AStillS) {
    const auto Melden = [this, AForm](const QString &AText, int ADauer = 0) {
        StatusBar1->showMessage(AText, ADauer);
        if (AForm)
            AForm->Melden(AText);
    };
    const auto Fehlschlag = [&](const QString &AText) {
        Melden(AText, MeldungDauer);
        // A quiet run tells an error in a box once, not again while it stays the same.
        if (!AStillS || AText != FAbgleichLetzterFehler)
            Meldungen().Fehler(AText);
        if (AStillS)
            FAbgleichLetzterFehler = AText;
        return false;
    };

    // The engine saves the calendar file itself: changes made here are saved first through
    // the usual path (backup copy included), and a calendar without a file gets one.
    if (!HatDateiname() || Geaendert()) {
        const bool VorherS = FOhneAbgleichS;
        FOhneAbgleichS = true;
        const bool GespeichertS = Speichern(!HatDateiname());
        FOhneAbgleichS = VorherS;
        if (!GespeichertS) {
            Melden(QStringLiteral("Abgleich abgebrochen: Der Kalender wurde nicht gespeichert."),
                   MeldungDauer);
            return false;
        }
    }

    // The line to return to.
    MerkePos();
    const QString MerkStr = StrDatum;
    const TDateTime MerkDatum = PosDatum;

    TAbgleichZugang Zugang;
    Zugang.Adresse = AbgleichAdresse;
    Zugang.Benutzer = AbgleichBenutzer;
    Zugang.Passwort = APasswort;
    Zugang.VertrautePem = AbgleichZertifikate;
    Zugang.SicherungS = SikDateiAnlegenS;
    TAbgleichErgebnis E;
    for (;;) {
        {
            TEingabeSperre Sperre;
            // A quiet run asks nothing: a question stops it, and F5 asks.
            if (!AStillS)
                Zugang.Rueckfrage = [&Sperre](TAbgleichFrage, const QString &AFrage) {
                    return Sperre.Fragen(AFrage);
                };
            Zugang.Abgebrochen = [&Sperre] { return Sperre.AbgebrochenS(); };
            const bool VorherS = FBeschaeftigtS;
            FBeschaeftigtS = true;
            E = AbgleichLauf(Daten, KalFilename(), Zugang,
                             [&Melden](const QString &AMeldung) { Melden(AMeldung); });
            FBeschaeftigtS = VorherS;
            Zugang.Rueckfrage = nullptr;
            Zugang.Abgebrochen = nullptr;
        }
        if (E.Ok || E.UnbekanntesZertifikatPem.isEmpty() || AStillS)
            break;
        const QSslCertificate Neu = Zertifikat(E.UnbekanntesZertifikatPem);
        if (Neu.isNull())
            break;
        // A certificate accepted already and still refused: no second question.
        bool BekanntS = false;
        for (const QByteArray &Pem : std::as_const(Zugang.VertrautePem))
            BekanntS = BekanntS || Zertifikat(Pem) == Neu;
        if (BekanntS)
            break;
        if (Meldungen().Frage(ZertifikatFrage(AbgleichAdresse, Neu)) != TMeldungAntwort::Ja)
            return Fehlschlag(QStringLiteral("Abgleich abgebrochen: Dem Zertifikat des Servers "
                                             "wird nicht vertraut."));
        AbgleichZertifikate.append(Neu.toPem());
        RegistryLadenSpeichern(false);
        Zugang.VertrautePem = AbgleichZertifikate;
    }
    if (!E.Ok && E.AbgebrochenS && !AStillS) {
        // Cancelled, by Escape or at a question: nothing changed, nothing failed.
        Melden(E.Fehler, MeldungDauer);
        return false;
    }
    if (!E.Ok && E.AbgebrochenS)
        return Fehlschlag(QStringLiteral("Automatischer Abgleich angehalten: %1 Bitte mit F5 "
                                         "abgleichen.")
                              .arg(E.Fehler));
    if (!E.Ok)
        return Fehlschlag(E.Zusammenfassung());

    // The merged calendar is saved: it is the new state to compare with. Series may have
    // been replaced, so the memo no longer names one.
    FAbgleichLetzterFehler.clear();
    const bool GeaendertS = E.Heruntergeladen > 0 || E.HierGeloescht > 0 || E.Konflikte > 0;
    Kalender.StandNehmen();
    // A quiet run that changed nothing here leaves the view and its line alone.
    if (!AStillS || GeaendertS) {
        GemerktLoesen();
        SpringeZuDatum(MerkStr, MerkDatum);
    }
    Melden(E.Zusammenfassung(), MeldungDauer);
    // Texts of events taken over that the file cannot carry as they are: told with the
    // result (F5), or in a box of their own over the dialog.
    const QString Ersetzt = ErsetztHinweis(E.Ersetzt);
    if (AZusammenfassung)
        *AZusammenfassung = Ersetzt.isEmpty()
                                ? E.Zusammenfassung()
                                : E.Zusammenfassung() + QStringLiteral("\r\n") + Ersetzt;
    else if (!Ersetzt.isEmpty())
        Meldungen().Information(Ersetzt);
    return true;
}

void TForm1::MenuDateiAbgleichenClick() {
    if (AbgleichAdresse.isEmpty() || AbgleichBenutzer.isEmpty()) {
        MenuEinstAbgleichClick();
        return;
    }
    QPointer<QWidget> Merk = focusWidget();
    QString Passwort;
    const TGeheimnis G = AbgleichPasswortLesen(AbgleichAdresse, AbgleichBenutzer);
    if (G.Stand == TGeheimnisStand::Gefunden)
        Passwort = G.Passwort;
    else if (!PasswortErfragen(Passwort)) {
        FokusZurueck(Merk);
        return;
    }
    QString Zusammenfassung;
    if (AbgleichAusfuehren(Passwort, nullptr, &Zusammenfassung))
        // The result is told in a box; the day list names its line when it has the focus
        // back.
        Meldungen().Information(Zusammenfassung);
    else
        FokusZurueck(Merk);
}

void TForm1::MenuEinstAbgleichClick() {
    QPointer<QWidget> Merk = focusWidget();
    TAbgleichForm *F = AbgleichFormHolen();
    F->Edit1->setText(AbgleichAdresse);
    F->Edit2->setText(AbgleichBenutzer);
    const TGeheimnis G = AbgleichPasswortLesen(AbgleichAdresse, AbgleichBenutzer);
    F->Edit3->setText(G.Passwort);
    F->SetzeGeheimnisspeicherS(G.Stand != TGeheimnisStand::KeinSpeicher);
    F->CheckBox1->setChecked(AbgleichAutomatischS);
    F->SpinEdit1->setValue(AbgleichMinuten);
    F->JetztAbgleichen = [this, F] {
        // "Jetzt abgleichen" takes over what the fields hold, as OK does.
        AbgleichUebernehmen(*F);
        QString Passwort = F->Edit3->text();
        if (Passwort.isEmpty()) {
            F->MerkeActiveControl();
            const bool OkS = PasswortErfragen(Passwort);
            F->FokusWiederherstellen();
            if (!OkS)
                return;
        }
        AbgleichAusfuehren(Passwort, F);
        // After a box the status line has the focus again, with the result.
        F->Edit4->setFocus(Qt::OtherFocusReason);
    };
    if (F->exec() == QDialog::Accepted)
        AbgleichUebernehmen(*F);
    F->Edit3->clear();
    FokusZurueck(Merk);
}
