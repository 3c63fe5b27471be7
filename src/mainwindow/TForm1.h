#pragma once

#include "data/Kalenderlisten.h"
#include "data/ResConst.h"
#include "data/TDaten.h"
#include "data/TGeladenClass.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class TAnzeige;
class TGeheDatumForm;
class TGeladenForm;
class THintergrundForm;
class TInstanz;
class TPeriodenFeld;
class TTagesListBox;
class TVortageForm;

// The main window: the period field, the day list and the status bar with the clock, the
// main menu and the two context menus, the start-up work and the messages of a second start.
//
// Its code is split by concern:
//   TForm1.cpp        creation, appearance, layout and placement, clock, destruction
//   TForm1Menue.cpp   main menu, context menus, menu state and shortcuts
//   TForm1Ansicht.cpp view modes, day list, position, jumps, paging, display switches
//   TForm1Start.cpp   start-up work, messages of a second start, closing
//   TForm1Datei.cpp   title, save question, saving, opening a handed-over file, import
//   TForm1Update.cpp  the update command of the help menu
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
    std::unique_ptr<TDaten> SpeicherDaten;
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
    // The line objects of the day list, one per line.
    const TTagesListe &Tage() const { return FTage; }

    bool UpdateTage();
    void MerkePos();
    void SpringeZuDatum(const QString &S, TDateTime ADatum);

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
    void KalFilenameSichern();
    // Whether KalFilename names a file (not empty and not a folder).
    bool HatDateiname() const;
    // Opens ParameterFilename without a dialog (hand-off of a second start).
    void MenuDateiOeffnenOhneDialog();
    void ImportStarten(const QString &AFilename);
    bool DateiImportCheckOk() const;
    // The holiday and special files, loaded anew for display as their settings say.
    void ZusatzdateienLaden();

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

protected:
    void showEvent(QShowEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override;

private:
    void FormCreate();
    void MenusErstellen();
    void StartTimerTimer();
    void Timer1Timer();
    void FensterGroesse();
    bool FormCloseQuery();
    void LeereOrdnerEntfernen();
    // Makes ARow the chosen line: current, selected, focused and announced once.
    void ZeileZeigen(int ARow);
    // For a key that is one of the main window's shortcuts: brings the menu state up to date
    // and returns true.
    bool MenuStatusVorKurztaste(QKeyEvent *AEvent);

    QString FKalFilename;
    TTagesansicht FTagesansicht = taWoche;
    // The mode whose items are checked and whose labels the period field holds (-1: none).
    int FGezeigteAnsicht = -1;
    bool FSchalter[SchalterAnzahl] = {true, true, true, true, true, false};
    bool FKomprimiertS = false;
    TTagesListe FTage;
    bool FGestartetS = false;
    bool FErstesZeigenS = true;
    bool FBeschaeftigtS = false; // a message of a second start is being handled
};
