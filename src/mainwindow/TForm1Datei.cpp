// The file commands: the window title, the save question, opening, saving with the backup
// copy, closing, import, files loaded for display, the holiday and special files, and the
// recent files in the "&Datei" menu.

#include "TForm1.h"

#include "TEingabeSperre.h"
#include "TTagesListBox.h"
#include "controls/Vorlesen.h"
#include "data/DateiRegeln.h"
#include "data/DateiText.h"
#include "dialogs/DateiDialoge.h"
#include "dialogs/TGeladenForm.h"
#include "platform/Meldungen.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QThread>

namespace {

const QString ProgrammTitel = QStringLiteral("Kalvora V1.02");

QString Ordner(const QString &APfad) {
    const QString O = QFileInfo(APfad).absolutePath();
    return O.endsWith(QLatin1Char('/')) ? O : O + QLatin1Char('/');
}

// The name given to every recent-files item and their separator.
const QString HistoryName = QStringLiteral("thistory");
constexpr int HistoryHilfeNr = 41;

QAction *DateiItem(QMenu *AMenu, QAction *AVor, const QString &AName, const QString &ACaption,
                   QKeySequence AKurz = {}) {
    auto *A = new QAction(ACaption, AMenu);
    A->setObjectName(AName);
    if (!AKurz.isEmpty()) {
        A->setShortcut(AKurz);
        A->setShortcutContext(Qt::WindowShortcut);
    }
    AMenu->insertAction(AVor, A);
    return A;
}

} // namespace

bool TForm1::HatDateiname() const {
    return Kalender.HatDateiname();
}

void TForm1::SetKalFilename(const QString &AValue) {
    Kalender.SetzeDateiname(AValue);
    TitelSetzen();
}

void TForm1::TitelSetzen() {
    const QString Name =
        HatDateiname() ? QFileInfo(KalFilename()).fileName() : QStringLiteral("KeinName");
    setWindowTitle(QStringLiteral("%1 - %2").arg(Name, ProgrammTitel));
}

bool TForm1::Geaendert() const {
    return Kalender.Geaendert();
}

bool TForm1::SpeichernFrage() {
    DateiMenuUpdate();
    if (!Geaendert())
        return true;
    TFrageSchalter Schalter;
    Schalter.AbbrechenS = true;
    switch (Meldungen().Frage(
        QStringLiteral("Sollen die vorgenommenen Änderungen gespeichert werden?"), Schalter)) {
    case TMeldungAntwort::Ja:
        return Speichern(!HatDateiname());
    case TMeldungAntwort::Nein:
        return true;
    default:
        return false;
    }
}

bool TForm1::Speichern(bool ASpeichernUnterS) {
    QString Name;
    if (ASpeichernUnterS) {
        QPointer<QWidget> Merk = focusWidget();
        Name = DateiDialogZeigen(this, SpeichernUnterDialog(DialogOrdner(KalFilename())));
        FokusZurueck(Merk);
        if (Name.isEmpty())
            return false;
    }
    // The backup copy of the file open until now, the new name (save as), the write; a
    // failed write leaves the old file as it was.
    Kalender.SicherungS = SikDateiAnlegenS;
    const QString Bisher = KalFilename();
    const TSpeicherErgebnis E = Kalender.Speichern(
        Name, [this](const TDaten &ADaten, const QString &ADatei, QString *AFehler) {
            return DateiSchreiben(ADaten, ADatei, *AFehler);
        });
    if (ASpeichernUnterS)
        TitelSetzen();
    if (!E.OkS) {
        Meldungen().Fehler(E.Fehler);
        return false;
    }
    if (ASpeichernUnterS)
        ErinnerungsKalenderNennen();
    // A backup that could not be made never stops the save; the user hears of it once the
    // calendar is safe.
    if (!E.SicherungFehler.isEmpty())
        Meldungen().Information(
            QStringLiteral("Die Sicherungsdatei \"%1\" konnte nicht erstellt werden (%2).\r\n"
                           "Der Kalender wurde gespeichert.")
                .arg(SicherungsName(Bisher), E.SicherungFehler));
    // A backup made is named, so that the user knows it is there.
    QString Text = QStringLiteral("Der Kalender wurde in \"%1\" gespeichert")
                       .arg(QFileInfo(KalFilename()).fileName());
    if (!E.Sicherung.isEmpty())
        Text += QStringLiteral("; die Sicherungsdatei \"%1\" wurde erstellt")
                    .arg(QFileInfo(E.Sicherung).fileName());
    Ansagen(this, Text + QLatin1Char('.'));
    AbgleichNachSpeichern();
    return true;
}

bool TForm1::DateiSchreiben(const TDaten &ADaten, const QString &AName, QString &AFehler) {
    // The thread writes a copy of its own: nothing it reads is shared with the window but
    // implicitly shared, read-only data.
    const TDaten Kopie(ADaten);
    const QString Name = AName;
    std::function<bool(const TDaten &, const QString &, QString *)> Lauf = SpeicherLauf;
    if (!Lauf)
        Lauf = [](const TDaten &ADaten, const QString &AName, QString *AGrund) {
            return TKalenderDatei::Speichern(ADaten, AName, AGrund);
        };
    bool OkS = false;
    std::unique_ptr<QThread> Faden(QThread::create([&] { OkS = Lauf(Kopie, Name, &AFehler); }));
    Faden->start();
    // A short save is done before anything is said or any event is handled.
    if (!Faden->wait(QDeadlineTimer(SpeicherHinweisMs))) {
        const QString Text = QStringLiteral("Der Kalender wird gespeichert ...");
        Ansagen(this, Text);
        StatusBar1->showMessage(Text); // stays until the save is done
        TEingabeSperre Sperre;
        const bool VorherS = FBeschaeftigtS;
        FBeschaeftigtS = true;
        QEventLoop Warten;
        connect(Faden.get(), &QThread::finished, &Warten, &QEventLoop::quit);
        if (!Faden->isFinished())
            Warten.exec();
        Faden->wait();
        FBeschaeftigtS = VorherS;
        if (!OkS)
            StatusBar1->clearMessage();
    }
    return OkS;
}

void TForm1::ZusatzdateienLaden() {
    Geladen.Clear();
    if (FeiertagsdateiS)
        Geladen.LadeFilename(FeiertagsFilename);
    if (SonderdateiS)
        Geladen.LadeFilename(SonderFilename);
}

void TForm1::MenuDateiOeffnenClick() {
    QPointer<QWidget> Merk = focusWidget();
    const QString Name =
        DateiDialogZeigen(this, OeffnenDialog(TOeffnenArt::Oeffnen, DialogOrdner(KalFilename())));
    if (Name.isEmpty()) {
        FokusZurueck(Merk);
        return;
    }
    KalenderOeffnen(Name, TOeffnenWeg::Dialog, Merk);
}

bool TForm1::KalenderOeffnen(const QString &AName, TOeffnenWeg AWeg, QWidget *AMerk) {
    const bool StartS = AWeg == TOeffnenWeg::Start;
    // A handed-over name of no file changes nothing, and asks nothing.
    if (AWeg == TOeffnenWeg::Uebergabe && (AName.isEmpty() || !QFileInfo(AName).isFile()))
        return false;
    QPointer<QWidget> Merk = AMerk;
    const auto Ende = [&](bool AOkS) {
        if (AWeg == TOeffnenWeg::Dialog || AWeg == TOeffnenWeg::Zuletzt)
            FokusZurueck(Merk);
        return AOkS;
    };
    // Cancel, and a save that did not happen, end the command without a word.
    if (!StartS && !SpeichernFrage())
        return Ende(true);
    const QString Name = AWeg == TOeffnenWeg::Uebergabe ? QFileInfo(AName).absoluteFilePath()
                         : StartS                       ? KalFilename()
                                                        : AName;
    if (AWeg == TOeffnenWeg::Zuletzt) {
        GemerktLoesen();
        if (Name.isEmpty() || !QFileInfo(Name).isFile())
            return Ende(false);
    }
    // A file that cannot be read leaves the calendar, its name and its changes as they were.
    const TLadeErgebnis E = Kalender.Laden(Name);
    if (!E.Ersetzt.isEmpty())
        Meldungen().Information(ErsetztHinweis(E.Ersetzt));
    // From the recent files an unknown format is told by the caller's message alone.
    if (!E.OkS && (AWeg != TOeffnenWeg::Zuletzt || !E.UnbekanntesFormatS))
        Meldungen().Fehler(E.Fehler);
    if (!E.OkS) {
        if (StartS) {
            // At the start: an empty calendar named after the file's folder.
            QString Ordner = QFileInfo(Name).absolutePath();
            if (!Ordner.endsWith(QLatin1Char('/')))
                Ordner += QLatin1Char('/');
            SetKalFilename(Ordner);
            Kalender.StandNehmen();
            return false;
        }
        if (AWeg != TOeffnenWeg::Zuletzt)
            MenuSprungHeuteClick();
        return Ende(false);
    }
    TitelSetzen();
    if (!StartS) {
        GemerktLoesen();
        HistoryMenuList.AddString(KalFilename(), true);
    } else if (HatDateiname() && QFileInfo(KalFilename()).isFile()) {
        HistoryMenuList.AddString(KalFilename(), true);
    }
    ZusatzdateienLaden();
    if (StartS)
        return true;
    ErinnerungsKalenderNennen();
    MenuSprungHeuteClick();
    // After a dialog the window's title is heard as it becomes active again; from the menu
    // it stays active, so the new title is said.
    if (AWeg == TOeffnenWeg::Zuletzt)
        Ansagen(this, windowTitle());
    return Ende(true);
}

bool TForm1::DateiImportCheckOk() const {
    return Argument.startsWith(QLatin1String("/I:"), Qt::CaseInsensitive) &&
           QFileInfo(Argument.mid(3)).isFile();
}

void TForm1::ImportStarten(const QString &AFilename) {
    if (AFilename.isEmpty() || !QFileInfo(AFilename).isFile())
        return;
    const QString Name = QFileInfo(AFilename).absoluteFilePath();
    ImportFilename = Name;
    if (HatDateiname() && SelbstImport(KalFilename(), Name)) {
        Meldungen().Information(SelbstImportText(KalFilename()));
        return;
    }
    if (Meldungen().Frage(QStringLiteral("Soll die Datei \"%1\" importiert werden?").arg(Name)) !=
        TMeldungAntwort::Ja)
        return;
    // The line after the jump is where the user was; what the import did is said.
    const bool GelesenS = Daten.Import(Name);
    MenuSprungHeuteClick();
    if (GelesenS)
        Ansagen(
            this,
            QStringLiteral("Die Datei \"%1\" wurde importiert.").arg(QFileInfo(Name).fileName()));
}

// ---- the commands of the "&Datei" menu

QString TForm1::DialogOrdner(const QString &APfad) const {
    if (APfad.isEmpty())
        return KalenderUserPath;
    if (APfad.endsWith(QLatin1Char('/')) || QFileInfo(APfad).isDir())
        return APfad;
    return Ordner(APfad);
}

void TForm1::FokusZurueck(QWidget *AMerk) {
    // A file dialog is destroyed when it closes, and the desktop does not always give the
    // focus back to the window (a screen reader then ignores it, and the keys go nowhere):
    // the window asks for it.
    AktivHalten(this);
    // The day list names its chosen line when it gets the focus back.
    if (AMerk && AMerk->isVisible() && AMerk->isEnabled() && AMerk->window() == this)
        AMerk->setFocus(Qt::OtherFocusReason);
}

void TForm1::MenuDateiSpeichernClick() {
    Speichern(!HatDateiname());
}

void TForm1::MenuDateiSpeichernUnterClick() {
    Speichern(true);
}

void TForm1::MenuDateiCloseClick() {
    if (!SpeichernFrage())
        return;
    Daten.Clear();
    GemerktLoesen();
    ZusatzdateienLaden();
    Kalender.StandNehmen();
    // The folder stays, so that the next dialog starts there; the title shows "KeinName".
    SetKalFilename(DialogOrdner(KalFilename()));
    RegistryLadenSpeichern(false);
    MenuSprungHeuteClick();
    Ansagen(this, windowTitle());
}

void TForm1::MenuDateiImportierenClick() {
    QPointer<QWidget> Merk = focusWidget();
    const QString Name = DateiDialogZeigen(
        this, OeffnenDialog(TOeffnenArt::Importieren, DialogOrdner(ImportFilename)));
    FokusZurueck(Merk);
    if (!Name.isEmpty())
        ImportStarten(Name);
}

void TForm1::MenuDateiAnzeigenLadenClick() {
    QPointer<QWidget> Merk = focusWidget();
    const QString Name = DateiDialogZeigen(
        this, OeffnenDialog(TOeffnenArt::Hinzuladen, DialogOrdner(LadenFilename)));
    FokusZurueck(Merk);
    if (Name.isEmpty())
        return;
    LadenFilename = Name;
    Geladen.LadeFilename(LadenFilename);
    MenuSprungHeuteClick();
}

void TForm1::MenuDateiAnzeigenListeClick() {
    if (Geladen.Count() == 0) {
        Meldungen().Information(QStringLiteral("Es ist keine zusätzliche Kalenderdatei geladen!"));
        return;
    }
    if (!GeladenForm)
        return;
    const int Vorher = Geladen.Count();
    GeladenForm->DatenRef = &Daten;
    GeladenForm->GeladenRef = &Geladen;
    QPointer<QWidget> Merk = focusWidget();
    GeladenForm->exec();
    if (Geladen.Count() != Vorher)
        MenuSprungHeuteClick();
    else
        FokusZurueck(Merk);
}

// The holiday file (ASonderS false) or the special file (true) switched on or off.
void TForm1::ZusatzdateiUmschalten(bool ASonderS) {
    bool &AnS = ASonderS ? SonderdateiS : FeiertagsdateiS;
    QString &Filename = ASonderS ? SonderFilename : FeiertagsFilename;
    if (AnS) {
        AnS = false;
        const int IdDatei = Geladen.Exists(Filename);
        if (IdDatei >= 0) {
            Daten.DeleteIdDatei(IdDatei);
            Geladen.Delete(IdDatei);
        }
    } else {
        QPointer<QWidget> Merk = focusWidget();
        const QFileInfo Info(Filename);
        const bool DateiS =
            !Filename.isEmpty() && !Filename.endsWith(QLatin1Char('/')) && !Info.isDir();
        const QString Name = DateiDialogZeigen(
            this, OeffnenDialog(ASonderS ? TOeffnenArt::Sonderdatei : TOeffnenArt::Feiertagsdatei,
                                DialogOrdner(Filename), DateiS ? Info.fileName() : QString()));
        FokusZurueck(Merk);
        if (Name.isEmpty())
            return;
        AnS = true;
        Filename = Name;
        Geladen.LadeFilename(Filename);
    }
    MenuSprungHeuteClick();
    RegistryLadenSpeichern(false);
}

void TForm1::MenuEinstFeiertagsdateiClick() {
    ZusatzdateiUmschalten(false);
}

void TForm1::MenuEinstSonderdateiClick() {
    ZusatzdateiUmschalten(true);
}

void TForm1::MenuEinstSikClick() {
    SikDateiAnlegenS = !SikDateiAnlegenS;
    DateiMenuUpdate();
    if (QAction *A = Aktion(QStringLiteral("MenuEinstSik")))
        SchalterAnsagen(this, A->text(), SikDateiAnlegenS);
    RegistryLadenSpeichern(false);
}

void TForm1::DateiMenuUpdate() {
    if (QAction *A = Aktion(QStringLiteral("MenuDateiClose")))
        A->setEnabled(Daten.Count() > 0 || HatDateiname());
    if (QAction *A = Aktion(QStringLiteral("MenuDateiSpeichern")))
        A->setEnabled(Geaendert());
    if (QAction *A = Aktion(QStringLiteral("MenuDateiDrucken")))
        A->setEnabled(ListBox1->count() > 0);
    // The checks of the file settings in "&Einstellungen".
    if (QAction *A = Aktion(QStringLiteral("MenuEinstFeiertagsdatei")))
        A->setChecked(FeiertagsdateiS);
    if (QAction *A = Aktion(QStringLiteral("MenuEinstSonderdatei")))
        A->setChecked(SonderdateiS);
    if (QAction *A = Aktion(QStringLiteral("MenuEinstSik")))
        A->setChecked(SikDateiAnlegenS);
    SetHistoryMenuList();
}

void TForm1::SetHistoryMenuList() {
    for (QAction *A : MenuDatei->actions()) {
        if (A->objectName().contains(HistoryName)) {
            MenuDatei->removeAction(A);
            A->deleteLater();
        }
    }
    if (HistoryMenuList.Count() == 0)
        return;
    const auto Einfuegen = [this](QAction *A) {
        A->setParent(MenuDatei);
        A->setObjectName(HistoryName);
        A->setProperty("HelpContext", HistoryHilfeNr);
        const QList<QAction *> Items = MenuDatei->actions();
        MenuDatei->insertAction(Items.isEmpty() ? nullptr : Items.last(), A);
    };
    for (int I = 0; I < HistoryMenuList.Count(); ++I)
        Einfuegen(HistoryMenuList.GetMenuItem(I, [this](QAction *A) { HistoryClick(A); }));
    auto *Trenner = new QAction();
    Trenner->setSeparator(true);
    Einfuegen(Trenner);
}

void TForm1::HistoryClick(QAction *AItem) {
    const QString Pfad = HistoryMenuList.Strings(AItem->data().toInt());
    if (!Oeffne(Pfad))
        Meldungen().Fehler(
            QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden!").arg(Pfad));
}

bool TForm1::Oeffne(const QString &AFilename) {
    // The menu gave the focus back to the control the user left for it.
    QWidget *Merk = FokusVorMenuleiste(this);
    return KalenderOeffnen(AFilename, TOeffnenWeg::Zuletzt, Merk ? Merk : focusWidget());
}

void TForm1::DateiMenusErstellen(QAction *ABeenden) {
    QMenu *M = MenuDatei;
    connect(DateiItem(M, ABeenden, QStringLiteral("MenuDateiOeffnen"), QStringLiteral("Ö&ffnen..."),
                      QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &TForm1::MenuDateiOeffnenClick);
    connect(DateiItem(M, ABeenden, QStringLiteral("MenuDateiSpeichern"),
                      QStringLiteral("&Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &TForm1::MenuDateiSpeichernClick);
    connect(DateiItem(M, ABeenden, QStringLiteral("MenuDateiSpeichernUnter"),
                      QStringLiteral("Speichern &unter..."), QKeySequence(Qt::CTRL | Qt::Key_U)),
            &QAction::triggered, this, &TForm1::MenuDateiSpeichernUnterClick);
    M->insertSeparator(ABeenden);
    auto *Anzeigen = new QMenu(QStringLiteral("Anzeigen"), M);
    Anzeigen->setObjectName(QStringLiteral("MenuDateiAnzeigen"));
    M->insertMenu(ABeenden, Anzeigen);
    connect(DateiItem(Anzeigen, nullptr, QStringLiteral("MenuDateiAnzeigenLaden"),
                      QStringLiteral("Datei &laden und anzeigen..."),
                      QKeySequence(Qt::CTRL | Qt::Key_L)),
            &QAction::triggered, this, &TForm1::MenuDateiAnzeigenLadenClick);
    connect(DateiItem(Anzeigen, nullptr, QStringLiteral("MenuDateiAnzeigenListe"),
                      QStringLiteral("Geladene &Dateien aus Liste entfernen..."),
                      QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, &TForm1::MenuDateiAnzeigenListeClick);
    connect(DateiItem(M, ABeenden, QStringLiteral("MenuDateiImportieren"),
                      QStringLiteral("Importieren...")),
            &QAction::triggered, this, &TForm1::MenuDateiImportierenClick);
    connect(DateiItem(M, ABeenden, QStringLiteral("MenuDateiClose"), QStringLiteral("Schließen"),
                      QKeySequence(Qt::CTRL | Qt::Key_F4)),
            &QAction::triggered, this, &TForm1::MenuDateiCloseClick);
    M->insertSeparator(ABeenden);

    // The file settings in "&Einstellungen".
    QMenu *E = MenuEinstellungen;
    E->addSeparator();
    const auto Schalter = [this, E](const QString &AName, const QString &ACaption, int ATag) {
        QAction *A = DateiItem(E, nullptr, AName, ACaption);
        A->setCheckable(true);
        A->setData(ATag);
        return A;
    };
    connect(Schalter(QStringLiteral("MenuEinstFeiertagsdatei"),
                     QStringLiteral("&Feiertagsdatei verwenden ein..."), 1),
            &QAction::triggered, this, &TForm1::MenuEinstFeiertagsdateiClick);
    connect(Schalter(QStringLiteral("MenuEinstSonderdatei"),
                     QStringLiteral("S&onderdatei verwenden ein..."), 2),
            &QAction::triggered, this, &TForm1::MenuEinstSonderdateiClick);
    connect(Schalter(QStringLiteral("MenuEinstSik"),
                     QStringLiteral("&Sicherungsdatei beim Speichern erstellen ein"), 0),
            &QAction::triggered, this, &TForm1::MenuEinstSikClick);
}
