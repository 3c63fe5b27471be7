#pragma once

#include "caldav/Abgleich.h"
#include "controls/THistoryMenuList.h"
#include "data/Kalenderlisten.h"
#include "data/ResConst.h"
#include "data/TDaten.h"
#include "data/TDatenStand.h"
#include "data/TGeladenClass.h"
#include "data/TGemerktClass.h"
#include "data/TagesZeilen.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class TAbgleichForm;
class TErinnerungenForm;
class TErinnerungsFenster;
class TAnzeige;
class TGeheDatumForm;
class TGeladenForm;
class TInfosForm;
class TSucheNameForm;
class TSuchenForm;
class TSuchKlassenForm;
class THintergrundForm;
class TInstanz;
class TNeuForm;
class TPasswortForm;
class TPeriodenFeld;
class TTagesListBox;
class TVortageForm;
class TTextFenster;

// The main window: the period field, the day list and the status bar with the clock, the
// main menu and the two context menus, the start-up work and the messages of a second start.
//
// Its code is split by concern:
//   TForm1.cpp        creation, appearance, layout and placement, clock, destruction
//   TForm1Menue.cpp   main menu, context menus, menu state and shortcuts
//   TForm1Ansicht.cpp view modes, day list, position, jumps, paging, display switches
//   TForm1Start.cpp   start-up work, messages of a second start, closing
//   TForm1Datei.cpp   title, save question, saving, opening a handed-over file, import
//   TForm1Eintrag.cpp the entry commands, the clipboard memo, their menu items and states
//   TForm1Infos.cpp   day information, previews, preview days, name-day search
//   TForm1Extras.cpp  the overviews of "E&xtras", printing the day list
//   TForm1Suchen.cpp  the search in entries
//   TForm1Update.cpp  the update command of the help menu
//   TForm1Einstellungen.cpp  the settings store, font, background, autostart
//   TForm1Hilfe.cpp   the help menu, its text windows, the help context numbers
//   TForm1Abgleich.cpp  the calendar synchronisation with a CalDAV server
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The display switches in the order of SetByIndex.
    enum TSchalter : int {
        scUnbelegt = 0,
        scBelegt = 1,
        scFeiertag = 2,
        scUrlaub = 3,
        scKwoche = 4,
        scFrei = 5,
    };
    static constexpr int SchalterAnzahl = 6;

    // AArgument is the first command-line argument (empty when there is none).
    explicit TForm1(const QString &AArgument = QString(), QWidget *AParent = nullptr);
    ~TForm1() override;

    // ---- controls
    TPeriodenFeld *ComboBox1;
    TTagesListBox *ListBox1;
    QStatusBar *StatusBar1;
    QLabel *StatusPanel; // the status bar's one centred panel
    QTimer *Timer1;      // the clock, 250 ms
    QTimer *StartTimer;  // the start-up work, once, 5 ms after the first showing

    // ---- display font and colour (shared by every window) and the background chooser
    TAnzeige *Anzeige;
    THintergrundForm *HintergrundForm;

    // ---- the dialogs, created after the main window (see FensterErzeugen); not owned
    QPointer<TGeheDatumForm> GeheDatumForm;
    QPointer<TVortageForm> VortageForm;
    QPointer<TGeladenForm> GeladenForm;
    QPointer<TNeuForm> NeuForm;
    QPointer<TInfosForm> InfosForm;
    QPointer<TSucheNameForm> SucheNameForm;
    QPointer<TSuchenForm> SuchenForm;
    QPointer<TSuchKlassenForm> SuchKlassenForm;

    // ---- start-up, files and the calendar
    QString Argument; // the first command-line argument
    QString ParameterFilename;
    QString KalenderUserPath;
    QString KalenderProgPath;
    QString ImportFilename;
    QString LadenFilename;
    QString FeiertagsFilename;
    QString SonderFilename;
    bool FeiertagsdateiS = true;   // the holiday file is loaded for display
    bool SonderdateiS = false;     // the special file is loaded for display
    bool SikDateiAnlegenS = false; // a backup copy is made before saving
    TDaten Daten;
    TGeladenClass Geladen{&Daten};
    std::unique_ptr<TDatenStand> SpeicherDaten; // the calendar as last loaded or saved
    TKalenderlisten Kalenderlisten;
    bool IsClosing = false;

    QString KalFilename() const { return FKalFilename; }
    void SetKalFilename(const QString &AValue);

    // True once the start-up work has run.
    bool Gestartet() const { return FGestartetS; }

    // ---- view (position and switches)
    QString StrDatum;
    TDateTime PosDatum = 0;
    QString AltStrDatum;
    TDateTime AltPosDatum = 0;

    TTagesansicht Tagesansicht() const { return FTagesansicht; }
    void SetTagesansicht(TTagesansicht AValue);

    bool Schalter(int AIndex) const;
    bool UnbelegtS() const { return FSchalter[scUnbelegt]; }
    bool BelegtS() const { return FSchalter[scBelegt]; }
    bool FeiertagS() const { return FSchalter[scFeiertag]; }
    bool UrlaubS() const { return FSchalter[scUrlaub]; }
    bool KwocheS() const { return FSchalter[scKwoche]; }
    bool FreiS() const { return FSchalter[scFrei]; }
    // Stores one switch and sets its check marks in every menu that holds it; does not
    // rebuild the list.
    void SetByIndex(int AIndex, bool AValue);

    bool KomprimiertS() const { return FKomprimiertS; }
    void SetKomprimiertS(bool AValue);

    // The occurrence of the selected line (none for a day line or without a selection).
    std::optional<TTagClass> AktTagClass() const;
    void SetAktTagClass(const TTagClass &AValue);
    // The lines of the day list with their occurrences and days.
    const TTagesZeilen &Tage() const;

    bool UpdateTage();
    void MerkePos();
    // S by value: the rebuild inside stores the position in StrDatum, which callers pass.
    void SpringeZuDatum(QString S, TDateTime ADatum);

    // ---- commands
    void MenuEinstAnsAnsicht(int ATag); // 1 year, 2 month, 3 week
    void MenuAnsAusblenden(int ATag);   // 0..5, see the display switches
    void MenuAnsAlleTageClick();
    void MenuAnsLeereTageClick();
    void MenuEinstAnsKompClick();
    void MenuAktRaufRunter(int ATag); // 1 forward, 2 back
    void MenuSprungHeuteClick();
    void MenuSprungAnfangEnde(int ATag); // 1 start, 2 end
    void MenuAktGeheDatumClick();
    void MenuDateiBeendenClick();
    void MenuHilfeUpdateClick(); // see TForm1Update.cpp
    void ComboBox1KeyPress();
    void ComboBox1Click();

    // ---- entry commands (TForm1Eintrag.cpp)
    // The clipboard memo of a copied or cut span; null when there is none.
    std::unique_ptr<TGemerktClass> Gemerkt;
    void MenuAktNeuClick();
    void MenuAktBearbeitenClick();
    void MenuAktAktDeaktClick(int ATag); // 1 activate, 2 deactivate
    void MenuAktAusblendenClick();
    void MenuAktImportClick();
    void MenuAktMailClick();
    void MenuAktLoeschenClick(int ATag); // 1 the occurrence, 2 the series
    void MenuAktLoeschfunktionClick();
    void MenuBearbKopierenClick();
    void MenuBearbAusschneidenClick();
    void MenuBearbEinfuegenClick();
    void MenuSprungErsterLetzterClick(int ATag);    // 1 first, 2 last
    void MenuSprungVorigerNaechsterClick(int ATag); // 1 previous, 2 next
    void NeuenTerminErstellen();
    void TerminBearbeiten();
    bool EinfuegenOk();
    void AktMenuPuLb1Update();
    void BearbMenuPuLb1Update();
    void SprungMenuUpdate();
    // Enter in the day list.
    void ListBox1KeyPress();
    QMenu *MenuBearbeiten = nullptr;

    // Computes the enabled and checked states of every menu item.
    void MenuUpdate();

    // ---- appearance, layout and placement
    void SchriftartZuweisen();
    void SchalterEinrichten();
    void FensterPlatzieren();

    // ---- messages of a second start
    void NachVorn();  // 1224
    void Uebergabe(); // 1424
    void Beenden();   // 1124
    // Listens to the instance channel for these messages.
    void InstanzVerbinden(TInstanz *AInstanz);

    // ---- files (the parts the start-up and a second start need)
    bool Geaendert() const;
    // The save question; false when the command that asked has to stop.
    bool SpeichernFrage();
    bool Speichern(bool ASpeichernUnterS);
    // Writes a copy of the calendar to the file in a thread of its own (a failure's text to
    // the third argument, no message box); tests put in their own. A write that takes
    // longer than SpeicherHinweisMs says so in the status line and waits in a local event
    // loop with the input locked.
    std::function<bool(const TDaten &, const QString &, QString *)> SpeicherLauf;
    static constexpr int SpeicherHinweisMs = 500;
    // Writes the calendar to FKalFilename through SpeicherLauf; false with AFehler set.
    bool DateiSchreiben(QString &AFehler);
    void KalFilenameSichern();
    // Whether KalFilename names a file (not empty and not a folder).
    bool HatDateiname() const;
    // Opens ParameterFilename without a dialog (hand-off of a second start).
    void MenuDateiOeffnenOhneDialog();
    void ImportStarten(const QString &AFilename);
    bool DateiImportCheckOk() const;
    // The holiday and special files, loaded anew for display as their settings say.
    void ZusatzdateienLaden();

    // ---- file commands (see TForm1Datei.cpp)
    THistoryMenuList HistoryMenuList; // the recently opened files, newest first
    void MenuDateiOeffnenClick();
    void MenuDateiSpeichernClick();
    void MenuDateiSpeichernUnterClick();
    void MenuDateiAnzeigenLadenClick();
    void MenuDateiAnzeigenListeClick();
    void MenuDateiImportierenClick();
    void MenuDateiCloseClick();
    // ---- iCalendar files (see TForm1ICal.cpp)
    QString ICalFilename; // the iCalendar file last imported or exported
    void MenuDateiICalImportierenClick();
    void MenuDateiICalExportierenClick();
    void ICalMenusErstellen();
    void MenuEinstFeiertagsdateiClick();
    void MenuEinstSonderdateiClick();
    void MenuEinstSikClick();
    // The state of the "&Datei" menu and its recent-files items.
    void DateiMenuUpdate();
    void SetHistoryMenuList();
    // Opens AFilename without a dialog; false when it could not be read.
    bool Oeffne(const QString &AFilename);
    // ---- day information, previews and name days (TForm1Infos.cpp)
    QTimer *Timer0 = nullptr; // today's preview after "/systemstartup", once, 500 ms
    int Vorschautage() const { return FVorschautage; }
    // Keeps the number within 1..9.
    void SetVorschautage(int AValue);
    void InfosAnzeigen();
    void VorschauAnzeigen(int ATage, bool AAutostartS);
    void MenuAktVorschauHeuteMehrClick(int ATag); // 1 today, 2 the coming days
    void MenuEinstVorschautageClick();
    void MenuSuchenNamenstagClick();
    QMenu *MenuSuchen = nullptr;

    // ---- settings, appearance and autostart (TForm1Einstellungen.cpp)
    // Loads (true, at start-up) or writes (false) every setting and the recent files.
    void RegistryLadenSpeichern(bool ALadenS);
    // The background number (0..18) of the chooser; writing it takes its colour for every
    // window.
    int HintergrundNr() const;
    void SetHintergrundNr(int AValue);
    // Whether the start-up link exists; writing it creates or deletes the link.
    bool AutostartS() const;
    void SetAutostartS(bool AValue);
    bool ProgInStartup(bool AAktivS);
    void MenuAnsSchriftClick();
    void MenuEinstAnsHintergrundClick();
    void MenuEinstAutostartClick();
    // The character set of the display font as stored (kept, not used by Qt).
    int FontCharSet = 0;

    // ---- help menu (TForm1Hilfe.cpp)
    void HilfenummernZuweisen();
    void MenuHilfeHilfedateienClick(int ATag); // 1 manual, 2 changes, 4 shortcuts
    void MenuHilfeinfoClick();
    void MenuHilfeHomepageClick();
    void MenuHilfeMailClick();
    void MenuHilfeSpendenClick();
    // The text window of a help text (ATag as above) or of the program information (8);
    // null while it was never opened.
    TTextFenster *TextFenster(int ATag) const;
    // ---- the "E&xtras" menu and printing the day list (TForm1Extras.cpp)
    QMenu *MenuExtras = nullptr;
    void ExtrasMenuUpdate();
    void MenuExtrasMondphasenClick();
    void MenuExtrasFeiertageClick();
    void MenuExtrasKalendertageClick();
    void MenuDateiDruckenClick();
    // The year of the shown period (the last four characters of the period field).
    int AngezeigtesJahr() const;
    // The day list's lines as shown, with their occurrences.
    TTagesListe AngezeigteZeilen() const;
    // ---- the search in entries (TForm1Suchen.cpp)
    // The last search term, in lower case; empty until the first search.
    QString Suchbegriff;
    void MenuSuchenSuchenClick();
    void MenuSuchenWeiterClick();
    // One search with Suchbegriff: 1 an entry was chosen and jumped to, 0 the found-entries
    // dialog was cancelled, 2 nothing was found.
    int SuchKlassenOk();
    void SuchenMenuUpdate();

    // ---- calendar synchronisation (TForm1Abgleich.cpp)
    // The collection address and the user name (settings store); the password is kept in
    // the desktop's secret store only. Server certificates (PEM) the user accepted.
    QString AbgleichAdresse;
    QString AbgleichBenutzer;
    QList<QByteArray> AbgleichZertifikate;
    QPointer<TAbgleichForm> AbgleichForm; // created at its first use
    QPointer<TPasswortForm> PasswortForm; // created at its first use
    // The run itself; tests put in their own.
    std::function<decltype(Abgleichen)> AbgleichLauf = &Abgleichen;
    void MenuEinstAbgleichClick();
    void MenuDateiAbgleichenClick();
    // The automatic synchronisation of a calendar with a sync set up and a password in the
    // secret store: at the start, after a save command, every AbgleichMinuten minutes
    // (setting, 0: never by the clock) and before the program ends. Quiet: the status line
    // says what happened; an error is told in a box once, not again while it stays the same.
    int AbgleichMinuten = 15;
    bool AbgleichAutomatischS = true; // setting: the automatic runs at all
    QTimer *AbgleichUhr = nullptr;
    // One quiet run now (when it can run without asking anything); true when it ran and
    // succeeded.
    bool AbgleichStill();

    // ---- reminders (TForm1Erinnerung.cpp)
    QPointer<TErinnerungenForm> ErinnerungenForm;     // created at its first use
    QPointer<TErinnerungsFenster> ErinnerungsFenster; // created at its first use
    void MenuEinstErinnerungenClick();
    // The hand-offs of kalvora-erinnerung. "/E:Id,Tag,Minute" ("Öffnen"): the view goes to
    // the line of that occurrence (to its day when it is gone). "/R:Id,Tag,Minute|TEXT" or
    // "/R:|TEXT" (no notification service): the reminder window shows TEXT. False for any
    // other text.
    bool ErinnerungZeigen(const QString &AArgument);

    // The menu items by their object names (tests).
    QAction *Aktion(const QString &AName) const;

    // ---- menus (see TForm1Menue.cpp)
    QMenu *MenuDatei;
    QMenu *MenuAktionen;
    QMenu *MenuSpruenge;
    QMenu *MenuAnsicht;
    QMenu *MenuEinstellungen;
    QMenu *MenuEinstAnsicht;
    QMenu *PuCb1;
    QMenu *PuLb1;
    QMenu *MenuHilfe;

    // The update program in the program's folder, and the lines of its control file.
    static QString UpdateProgramm();
    QString UpdateSteuertext() const;
    // Started again after an update ("NAME /U"): NAME is the update's control file in the
    // temporary folder; set before the window is shown. The start-up work then says
    // whether the update succeeded (line 21 of that file).
    QString UpdateSteuername;
    void UpdateErgebnisMelden();

    // The view items: [menu][mode]; menus 0 "&Ansicht", 1 its copy in "&Einstellungen",
    // 2 the period field's context menu.
    QAction *AnsichtItems[3][3] = {};
    // The display switches: [menu][SetByIndex index]; menus 0 "&Ansicht", 1 its copy in
    // "&Einstellungen", 2 the day list's context menu.
    QAction *SchalterItems[3][SchalterAnzahl] = {};
    // "&Komprimierter Eintragsmodus ein" in "&Ansicht" and in "&Einstellungen".
    QAction *KompItems[2] = {};

signals:
    // The start-up work has run.
    void StartFertig();
    // Enter on the line of an occurrence in the day list.
    void EintragZeileEnter();

protected:
    void showEvent(QShowEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override;

private:
    void FormCreate();
    void MenusErstellen();
    void EintragMenusErstellen();
    // Whether the day list holds the window's focus.
    bool ListeHatFokus() const;
    // The day of the selected line of the day list; false when no line is selected.
    bool GewaehlterTag(TDateTime &ATag) const;
    // Forgets the series a memo names when it is no longer in the collection.
    void GemerktPruefen();
    // The memo forgets its series when the collection is emptied or replaced (a new series
    // could take the old one's address); it can still be pasted.
    void GemerktLoesen();
    // The items of the file commands in "&Datei" (before ABeenden) and "&Einstellungen".
    void DateiMenusErstellen(QAction *ABeenden);
    void HistoryClick(QAction *AItem);
    // Loads AName as the calendar (open dialog or hand-off).
    void KalenderOeffnen(const QString &AName);
    void ZusatzdateiUmschalten(bool ASonderS);
    // The folder a file dialog starts in for APfad (a file, a folder or empty).
    QString DialogOrdner(const QString &APfad) const;
    // Gives the focus back to the control remembered before a dialog.
    void FokusZurueck(QWidget *AMerk);
    void StartTimerTimer();
    void Timer1Timer();
    void FensterGroesse();
    bool FormCloseQuery();
    void LeereOrdnerEntfernen();
    // Makes ARow the chosen line: current, selected, focused and announced once.
    void ZeileZeigen(int ARow);
    // For a key that is one of the main window's shortcuts: brings the menu state up to date
    // and returns true.
    // AErsterS: the key event is at its first receiver (the focused control), not on its
    // way up to the window.
    bool MenuStatusVorKurztaste(QKeyEvent *AEvent, bool AErsterS = true);
    // Menus, timer and keys of TForm1Infos.cpp; their menu state.
    void InfosEinrichten();
    void InfosMenuUpdate();
    void Timer0Timer();
    // Menus and state of TForm1Einstellungen.cpp and TForm1Hilfe.cpp.
    void EinstellungenEinrichten();
    void EinstellungenMenuUpdate();
    void HilfeEinrichten();
    void HilfeMenuUpdate();
    void TextZeigen(int ATag, const QString &ATitel, const QString &AText);
    bool FSchreibfehlerS = false; // a failed write of the settings was reported
    void ExtrasEinrichten();
    void AbgleichEinrichten();
    void ErinnerungEinrichten();
    // Starts kalvora-erinnerung when reminders are on.
    void ErinnerungStarten();
    // Names the calendar now open (after open, save as, close) in the settings, where the
    // running kalvora-erinnerung sees it at once.
    void ErinnerungsKalenderNennen();
    TAbgleichForm *AbgleichFormHolen();
    // Asks for the password of one run; false when the user cancelled.
    bool PasswortErfragen(QString &APasswort);
    // Takes over the dialog's address and user name (settings) and password (secret store).
    void AbgleichUebernehmen(const TAbgleichForm &AForm);
    // One run with the settings and APasswort, progress to the status bar and to AForm's
    // status line (when given), the certificate question, the view afterwards; false when
    // it failed or was not started (told to the user).
    bool AbgleichAusfuehren(const QString &APasswort, TAbgleichForm *AForm,
                            QString *AZusammenfassung = nullptr, bool AStillS = false);
    // Puts the clock of the automatic synchronisation to AbgleichMinuten.
    void AbgleichUhrStellen();
    QString FAbgleichLetzterFehler; // the error of the last quiet run, told once
    // Shows an overview text in the information window's one pane.
    void UebersichtZeigen(const QString &ATitel, int AHilfe, const QString &AText);

    QString FKalFilename;
    TTagesansicht FTagesansicht = taWoche;
    // The mode whose items are checked and whose labels the period field holds (-1: none).
    int FGezeigteAnsicht = -1;
    bool FSchalter[SchalterAnzahl] = {true, true, true, true, true, false};
    bool FKomprimiertS = false;
    // The memory of the lines shown before the last build, for the next build.
    TTagesZeilen FTageFrei;
    bool FGestartetS = false;
    bool FErstesZeigenS = true;
    bool FBeschaeftigtS = false; // a message of a second start is being handled
    QString FSicherungsFehler;   // why the last backup copy failed (empty: it did not)
    QString FSicherungGemacht;   // the backup copy the last save made (empty: none)
    int FVorschautage = 3;
};
