// Creation, appearance, layout and placement, the status-bar clock, destruction.

#include "TForm1.h"

#include "TPeriodenFeld.h"
#include "TTagesListBox.h"
#include "data/DatumZeit.h"
#include "data/EintragText.h"
#include "data/Uhr.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/TAnzeige.h"
#include "dialogs/THintergrundForm.h"
#include "platform/Datumsnamen.h"
#include "platform/Ordner.h"
#include "platform/Programmordner.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {

// Goes both to the background chooser in FormCreate and to SchalterGroessen, so the two work with
// the same width.
constexpr int SchalterBreiteHaupt = 125;
constexpr int RandHaupt = 10;
// Distance of the period field and the day list to each other and to the client edges.
constexpr int Abstand = 20;

// Adds the slash only where it is missing: "/a" and "/a/" both give "/a/", and an empty text gives
// "/".
QString MitTrenner(const QString &AOrdner) {
    return AOrdner.endsWith(QLatin1Char('/')) ? AOrdner : AOrdner + QLatin1Char('/');
}

} // namespace

TForm1::TForm1(const QString &AArgument, QWidget *AParent)
    : QMainWindow(AParent), Anzeige(new TAnzeige(this)), Argument(AArgument) {
    setObjectName(QStringLiteral("Form1"));
    auto *Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(Client);
    // The application-wide filter set further down ends in the same eventFilter, so an event for
    // Client can arrive there twice.
    Client->installEventFilter(this);

    ComboBox1 = new TPeriodenFeld(Client);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ListBox1 = new TTagesListBox(Client);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Tage"));
    setTabOrder(ComboBox1->Edit, ListBox1);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setAlignment(Qt::AlignCenter);
    StatusBar1->addWidget(StatusPanel, 1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    StartTimer = new QTimer(this);
    StartTimer->setInterval(5);
    StartTimer->setSingleShot(true);
    connect(StartTimer, &QTimer::timeout, this, &TForm1::StartTimerTimer);

    connect(ComboBox1, &TPeriodenFeld::Eingabe, this, &TForm1::ComboBox1KeyPress);
    connect(ComboBox1, &TPeriodenFeld::Klick, this, &TForm1::ComboBox1Click);

    // The menus come before FormCreate, because the SetByIndex calls there set check marks on
    // their items. The clock starts last, when everything it touches exists.
    MenusErstellen();
    InfosEinrichten();
    EinstellungenEinrichten();
    HilfeEinrichten();
    ExtrasEinrichten();
    AbgleichEinrichten();
    ErinnerungEinrichten();
    qApp->installEventFilter(this);
    FormCreate();
    Timer1->start();
}

// IsClosing makes a late resizeEvent return before it does any layout. The folder paths are
// members and still valid here.
TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    IsClosing = true;
    LeereOrdnerEntfernen();
}

void TForm1::FormCreate() {
    IsClosing = false;
    HintergrundForm = new THintergrundForm(this, SchalterBreiteHaupt, RandHaupt);
    HintergrundForm->SetzeHintergrundNr(1);
    Anzeige->SetzeHintergrund(HintergrundForm->HintergrundFarbe());
    // Connected only after the first background is set, so that this change starts no layout yet;
    // the first showing calls SchriftartZuweisen itself.
    connect(Anzeige, &TAnzeige::Geaendert, this, &TForm1::SchriftartZuweisen);

    ParameterFilename.clear();
    // The folder paths end with a slash so that a file name can be appended directly.
    // ProgrammOrdner() is joined as it is and has to bring its own separator.
    KalenderUserPath = MitTrenner(SpezialOrdner(soDokumente)) + QStringLiteral("Kalenderdateien/");
    KalenderProgPath = ProgrammOrdner() + QStringLiteral("Kalenderdateien/");

    // The recent files, at most five, kept with the settings.
    HistoryMenuList.UseRegistry = true;
    HistoryMenuList.SetMaxLen(5);

    SetKomprimiertS(false);
    SetKalFilename(QString());
    // Both start as a folder, not as a file.
    ImportFilename = KalenderUserPath;
    LadenFilename = KalenderUserPath;
    FeiertagsFilename.clear();
    SonderFilename.clear();

    // The period lists are built when a view mode first needs its own.
    Daten.Clear();
    Geladen.Clear();

    FTagesansicht = taWoche;
    ComboBox1->SetzeText(DatumInTagesansicht(Heute(), taWoche));
    // The old and the current position start equal, both on today.
    AltStrDatum = DatumText(Heute());
    AltPosDatum = Heute();
    StrDatum = AltStrDatum;
    PosDatum = AltPosDatum;

    // Switches 0 to 4 start on, scFrei (5) starts off.
    for (int I = 0; I < SchalterAnzahl; ++I)
        SetByIndex(I, I != scFrei);

    QDir().mkpath(ProgrammOrdner() + QStringLiteral("Sounddateien"));
    QDir().mkpath(KalenderProgPath);
    QDir().mkpath(KalenderUserPath);
}

// Counterpart of the mkpath calls in FormCreate: folders that stayed unused during the run
// disappear again, those with files in them remain.
void TForm1::LeereOrdnerEntfernen() {
    // rmdir removes a folder only when it is empty.
    QDir().rmdir(ProgrammOrdner() + QStringLiteral("Sounddateien"));
    QDir().rmdir(KalenderProgPath);
    QDir().rmdir(KalenderUserPath);
}

void TForm1::showEvent(QShowEvent *AEvent) {
    QMainWindow::showEvent(AEvent);
    // A window that is hidden and shown again comes here too; the flag keeps the start-up work to
    // a single run.
    if (FErstesZeigenS) {
        FErstesZeigenS = false;
        SchriftartZuweisen();
        FensterGroesse();
        // The start-up work runs once the window is on the screen.
        StartTimer->start();
    }
}

void TForm1::resizeEvent(QResizeEvent *AEvent) {
    QMainWindow::resizeEvent(AEvent);
    // A resize in here can bring a nested resizeEvent; FensterGroesse then finds the wanted size
    // and stops the recursion.
    FensterGroesse();
    if (IsClosing || !isVisible())
        return;
    SchriftartZuweisen();
    FensterPlatzieren();
}

void TForm1::FensterGroesse() {
    // The window always has the size of the work area (the frame included).
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen *Bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!Bildschirm)
        return;
    // resize() counts without the frame, so the frame's share is taken off. With a work area of
    // 1920 x 1040 and a frame adding 16 x 39, Soll is 1904 x 1001.
    const QSize Rahmen = frameGeometry().size() - geometry().size();
    const QSize Soll = Bildschirm->availableGeometry().size() - Rahmen;
    if (size() != Soll)
        resize(Soll);
}

void TForm1::FensterPlatzieren() {
    const QScreen *Bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!Bildschirm)
        return;
    const QRect Arbeit = Bildschirm->availableGeometry();
    QPoint Ziel;
    if (windowState() & Qt::WindowMaximized) {
        Ziel = Arbeit.topLeft();
    } else {
        const QSize Fenster = frameGeometry().size();
        // Centres the framed window in the work area, whose origin need not be 0,0. A 1900 x 1000
        // window in a 1920 x 1040 area starting at 0,40 goes to 10,60.
        Ziel = QPoint((Arbeit.width() - Fenster.width()) / 2 + Arbeit.left(),
                      (Arbeit.height() - Fenster.height()) / 2 + Arbeit.top());
    }
    if (pos() != Ziel)
        move(Ziel);
}

void TForm1::SchriftartZuweisen() {
    ::SchriftartZuweisen(this, Anzeige->Schrift(), Anzeige->Hintergrund());
    // The layout follows the font, since the status bar's height, and from it the period field's,
    // is computed from it.
    SchalterEinrichten();
}

// Example: with a status height of 30 and a client area of 1000 x 700, the period field gets 200 x
// 180 at 400,20. If Anordnen keeps that height, the list starts at 220 and measures 960 x 460.
void TForm1::SchalterEinrichten() {
    const int StatusHoehe = ControlHoehe(StatusBar1->font(), StatusBar1);
    if (StatusBar1->height() != StatusHoehe)
        StatusBar1->setFixedHeight(StatusHoehe);
    SchalterGroessen(this, SchalterBreiteHaupt);

    // The client area above the status bar; the status bar's top is its height.
    const QWidget *Client = centralWidget();
    const int Breite = Client->width();
    const int StatusTop = Client->height();
    const int ComboHoehe = 6 * StatusHoehe;
    const int ComboBreite = Breite / 5;
    ComboBox1->setGeometry((Breite - ComboBreite) / 2, Abstand, ComboBreite, ComboHoehe);
    ComboBox1->Anordnen();
    // Read back from the control after Anordnen, so a height changed there moves the list too.
    const int ListeTop = ComboBox1->y() + ComboBox1->height() + Abstand;
    // In a very small window the differences would turn negative; the list then gets size 0.
    ListBox1->setGeometry(Abstand, ListeTop, std::max(0, Breite - 2 * Abstand),
                          std::max(0, StatusTop - ListeTop - Abstand));
}

void TForm1::Timer1Timer() {
    // Stopped during the work and started again at the end, so the 250 ms count from the end of
    // one update to the next.
    Timer1->stop();
    // Day and time come from one reading of the clock; two readings around midnight could pair the
    // old day with the new time.
    const TDateTime N = Jetzt();
    int Stunde = 0;
    int Minute = 0;
    DekodiereZeit(N, Stunde, Minute);
    const QString Text = DatumFormatieren(QStringLiteral("dddd, d. mmmm yyyy, h:mm \"Uhr\""),
                                          DatumAusTag(GanzerTag(N)), QTime(Stunde, Minute));
    // Only a change reaches the screen reader.
    if (StatusPanel->text() != Text)
        StatusPanel->setText(Text);
    Timer1->start();
}
