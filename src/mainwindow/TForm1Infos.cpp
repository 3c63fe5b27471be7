// The day information ("&Infos..."), the two previews, the preview at system start-up, the
// number of preview days and the name-day search.

#include "TForm1.h"

#include "TTagesListBox.h"
#include "data/EintragText.h"
#include "dialogs/TSpinEdit.h"
#include "dialogs/TVortageForm.h"
#include "infos/TInfosForm.h"
#include "platform/Meldungen.h"
#include "platform/Programmordner.h"
#include "search/Namenstage.h"
#include "search/TSucheNameForm.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

// Help context numbers of the information window's uses.
constexpr int HilfeInfos = 8;
// One window serves both uses, so InfosAnzeigen and VorschauAnzeigen set their number each time
// before showing it.
constexpr int HilfeVorschau = 9;

} // namespace

// Expects the menus and the items "MenuAktBearbeiten" and "PuLb1Bearbeiten" to exist, and has to
// run before the first InfosMenuUpdate, which uses the items made here without testing for null.
void TForm1::InfosEinrichten() {
    // "A&ktionen": "&Infos...", "V&orschau von heute", "Vo&rschau der nächsten Tage" right
    // after "Eintrag &bearbeiten...", before the separator that opens the entry commands.
    const QList<QAction *> AktItems = MenuAktionen->actions();
    // The item behind "Eintrag &bearbeiten...". If that is the last one, value gives null and the
    // new items are appended; if it is not found, indexOf gives -1 and the sum 0 selects the first
    // item of the menu.
    QAction *Vor =
        AktItems.value(AktItems.indexOf(Aktion(QStringLiteral("MenuAktBearbeiten"))) + 1);
    // Only makes the item, with MenuAktionen as its owner; it appears in a menu, and its shortcut
    // works, once it has been added to one.
    const auto Neu = [this](const QString &AName, const QString &ACaption, QKeySequence AKurz) {
        auto *A = new QAction(ACaption, MenuAktionen);
        A->setObjectName(AName);
        A->setShortcut(AKurz);
        A->setShortcutContext(Qt::WindowShortcut);
        return A;
    };
    QAction *Infos =
        Neu(QStringLiteral("MenuAktInfos"), QStringLiteral("&Infos..."), Qt::CTRL | Qt::Key_I);
    QAction *Heute = Neu(QStringLiteral("MenuAktVorschauHeute"),
                         QStringLiteral("V&orschau von heute"), QKeySequence(Qt::Key_F4));
    Heute->setData(1);
    QAction *Weiter = Neu(QStringLiteral("MenuAktVorschauWeiter"),
                          QStringLiteral("Vo&rschau der nächsten Tage"), QKeySequence(Qt::Key_F8));
    Weiter->setData(2);
    MenuAktionen->insertActions(Vor, {Infos, Heute, Weiter});
    connect(Infos, &QAction::triggered, this, &TForm1::InfosAnzeigen);
    connect(Heute, &QAction::triggered, this, [this] { MenuAktVorschauHeuteMehrClick(1); });
    connect(Weiter, &QAction::triggered, this, [this] { MenuAktVorschauHeuteMehrClick(2); });

    // The day list's context menu repeats "&Infos..." without its shortcut, third after new
    // and edit.
    auto *PuInfos = new QAction(QStringLiteral("&Infos..."), PuLb1);
    PuInfos->setObjectName(QStringLiteral("PuLb1Infos"));
    // The new item has PuLb1 as its parent but is not yet in its list of actions, so the position
    // is found among the old items.
    const QList<QAction *> PuItems = PuLb1->actions();
    PuLb1->insertAction(
        PuItems.value(PuItems.indexOf(findChild<QAction *>(QStringLiteral("PuLb1Bearbeiten"))) + 1),
        PuInfos);
    connect(PuInfos, &QAction::triggered, this, &TForm1::InfosAnzeigen);

    // "Suchen" before "A&ktionen" with the search in entries and "Namenstag...".
    MenuSuchen = new QMenu(QStringLiteral("Suchen"), this);
    MenuSuchen->setObjectName(QStringLiteral("MenuSuchen"));
    menuBar()->insertMenu(MenuAktionen->menuAction(), MenuSuchen);
    QAction *Suchen = Neu(QStringLiteral("MenuSuchenSuchen"),
                          QStringLiteral("Text in Einträgen..."), Qt::CTRL | Qt::Key_F);
    QAction *SuchenWeiter =
        Neu(QStringLiteral("MenuSuchenWeiter"), QStringLiteral("Suche &weiter Text in Einträgen"),
            QKeySequence(Qt::Key_F3));
    // Neu made these two as children of MenuAktionen; they now belong to the menu that shows them.
    Suchen->setParent(MenuSuchen);
    SuchenWeiter->setParent(MenuSuchen);
    MenuSuchen->addActions({Suchen, SuchenWeiter});
    connect(Suchen, &QAction::triggered, this, &TForm1::MenuSuchenSuchenClick);
    connect(SuchenWeiter, &QAction::triggered, this, &TForm1::MenuSuchenWeiterClick);
    QAction *Namenstag = MenuSuchen->addAction(QStringLiteral("Namenstag..."));
    Namenstag->setObjectName(QStringLiteral("MenuSuchenNamenstag"));
    connect(Namenstag, &QAction::triggered, this, &TForm1::MenuSuchenNamenstagClick);
    // MenusErstellen connects only the menus it knows, so this one has to ask for its state update
    // itself.
    connect(MenuSuchen, &QMenu::aboutToShow, this, &TForm1::MenuUpdate);

    // "&Einstellungen": "Anzahl der &Vorschautage..." at the end.
    MenuEinstellungen->addSeparator();
    QAction *Tage = MenuEinstellungen->addAction(QStringLiteral("Anzahl der &Vorschautage..."));
    Tage->setObjectName(QStringLiteral("MenuEinstVorschautage"));
    connect(Tage, &QAction::triggered, this, &TForm1::MenuEinstVorschautageClick);

    // Enter on an entry line of the day list opens the day information.
    connect(this, &TForm1::EintragZeileEnter, this, [this] {
        // The key does not open a menu, so the state is worked out here first; the test below then
        // follows the same rule as the menu item.
        MenuUpdate();
        QAction *Infos = Aktion(QStringLiteral("MenuAktInfos"));
        if (Infos && Infos->isEnabled())
            InfosAnzeigen();
    });

    // A single shot of half a second, started only when StartFertig arrives and the program was
    // called with "/systemstartup".
    Timer0 = new QTimer(this);
    Timer0->setInterval(500);
    Timer0->setSingleShot(true);
    connect(Timer0, &QTimer::timeout, this, &TForm1::Timer0Timer);
    // After an autostart, today's preview follows the start-up work.
    connect(this, &TForm1::StartFertig, this, [this] {
        if (Argument == QStringLiteral("/systemstartup"))
            Timer0->start();
    });
}

// The part of MenuUpdate for these items. Each dialog that has gone disables its own commands.
void TForm1::InfosMenuUpdate() {
    // The day information needs the focus in the day list and a current line that is really
    // chosen, because InfosAnzeigen works on the current line.
    const bool ListeS = focusWidget() == ListBox1 && ListBox1->currentRow() >= 0 &&
                        ListBox1->Gewaehlt(ListBox1->currentRow());
    const bool FensterS = !InfosForm.isNull();
    for (const char16_t *Name : {u"MenuAktInfos", u"PuLb1Infos"})
        Aktion(QString::fromUtf16(Name))->setEnabled(FensterS && ListeS);
    Aktion(QStringLiteral("MenuAktVorschauHeute"))->setEnabled(FensterS);
    Aktion(QStringLiteral("MenuAktVorschauWeiter"))->setEnabled(FensterS);
    Aktion(QStringLiteral("MenuEinstVorschautage"))->setEnabled(!VortageForm.isNull());
    Aktion(QStringLiteral("MenuSuchenNamenstag"))->setEnabled(!SucheNameForm.isNull());
}

void TForm1::SetVorschautage(int AValue) {
    // Keeps the number within 1 to 9: 0 becomes 1 and 12 becomes 9. The lower limit also keeps the
    // preview of the next days apart from today's, which is asked for with 0 days.
    FVorschautage = std::clamp(AValue, 1, 9);
}

// Shows the information on the current line of the day list, split over two text fields. The
// window is shared with the previews, so flags, title, help number and the second button are all
// set afresh.
void TForm1::InfosAnzeigen() {
    if (InfosForm.isNull())
        return;
    const int Row = ListBox1->currentRow();
    if (Row < 0 || Row >= ListBox1->count())
        return;
    TInfosForm *F = InfosForm;
    F->ZweiFensterS = true;
    F->VorschauS = false;
    F->setWindowTitle(QStringLiteral("Informationen"));
    F->SetzeHelpContext(HilfeInfos);
    F->Button2->setVisible(false);
    const TDateTime Datum = ZeilenDatum(ListBox1->Zeile(Row));
    const QString Text = F->InfosInText(AktTagClass(), Datum);
    // The first empty line separates the part about the day from that about the entry. For
    // "A\r\n\r\nB" the position is 1: the left part takes 3 characters, "A" with its line end, and
    // the right part starts at 5 with "B". Without an empty line the whole text goes to the first
    // field.
    const qsizetype Leer = Text.indexOf(QStringLiteral("\r\n\r\n"));
    if (Leer >= 0) {
        TInfosForm::TextSetzen(F->RichEdit1, Text.left(Leer + 2));
        TInfosForm::TextSetzen(F->RichEdit2, Text.mid(Leer + 4));
    } else {
        TInfosForm::TextSetzen(F->RichEdit1, Text);
        TInfosForm::TextSetzen(F->RichEdit2, QStringLiteral("(Kein Eintrag)\r\n"));
    }
    F->exec();
}

// Tag 1 asks for today alone, as 0 further days; any other tag takes the number of preview days
// that is set.
void TForm1::MenuAktVorschauHeuteMehrClick(int ATag) {
    VorschauAnzeigen(ATag == 1 ? 0 : Vorschautage(), false);
}

// Shows the preview for ATage days, with 0 meaning today, and acts on how the window was left.
// With AAutostartS the main window closes at once if there is nothing to report.
void TForm1::VorschauAnzeigen(int ATage, bool AAutostartS) {
    if (InfosForm.isNull())
        return;
    TInfosForm *F = InfosForm;
    F->VorschauS = true;
    F->ZweiFensterS = false;
    F->setWindowTitle(ATage == 0 ? QStringLiteral("Vorschau von heute")
                                 : QStringLiteral("Vorschau der nächsten %1 Tage").arg(ATage));
    F->SetzeHelpContext(HilfeVorschau);
    F->Button2->setVisible(true);
    // Fills the window and also ObjSl, on which both the autostart test and the jump after exec
    // depend, so this has to come first.
    F->VorschauUebernehmen(F->VorschauInText(Daten, ATage));

    if (AAutostartS) {
        // Lines without an entry do not count as events; a single line with one is enough to show
        // the preview.
        const bool EreignisS = std::any_of(F->ObjSl.cbegin(), F->ObjSl.cend(),
                                           [](const TVorschauZeile &Z) { return bool(Z.Eintrag); });
        if (!EreignisS) {
            // Nothing today: the program ends without showing the preview.
            F->VorschauS = false;
            F->SounddateienSl.clear();
            close();
            return;
        }
    }

    switch (F->exec()) {
    case TInfosForm::mrAbort:
        close();
        break;
    case TInfosForm::mrAll: {
        // The chosen line can be outside the list or carry no entry; then the preview just closes
        // without a jump.
        const int Zeile = F->AktZeile();
        if (Zeile < 0 || Zeile >= F->ObjSl.size() || !F->ObjSl.at(Zeile).Eintrag)
            break;
        const TVorschauZeile &Z = F->ObjSl.at(Zeile);
        // The line text the day list shows for the occurrence, its counter counted from its
        // position in the whole series.
        TDatenClass Kopie = *Z.Eintrag;
        // Done on a copy, so the entry in the calendar keeps its own counter. With a start of 5
        // and an occurrence at position 2 of the series, the copy starts at 7, and its date 0 then
        // gives the text with 7.
        Kopie.CounterStart += Z.DatumNr;
        SpringeZuDatum(EintragText(&Kopie, 0), Kopie[0].Datum);
        break;
    }
    default:
        break;
    }
}

// The preview after an autostart: today only, and the program ends if there is no event.
void TForm1::Timer0Timer() {
    Timer0->stop();
    VorschauAnzeigen(0, true);
}

void TForm1::MenuEinstVorschautageClick() {
    if (VortageForm.isNull())
        return;
    // The field starts from the value in force, so confirming without a change keeps it.
    VortageForm->SpinEdit1->setValue(Vorschautage());
    if (VortageForm->exec() != QDialog::Accepted)
        return;
    // Goes through the setter, so the limits hold whatever range the input field allows.
    SetVorschautage(VortageForm->SpinEdit1->value());
    RegistryLadenSpeichern(false);
}

void TForm1::MenuSuchenNamenstagClick() {
    if (SucheNameForm.isNull())
        return;
    // The file is checked at each call, so the user gets its expected path instead of an empty
    // search when it is missing.
    const QString Datei = NamenstageDatei(ProgrammOrdner());
    if (!QFileInfo(Datei).isFile()) {
        Meldungen().Information(
            QStringLiteral("Die Namenstags-Datei \"%1\" existiert nicht!").arg(Datei));
        return;
    }
    SucheNameForm->exec();
}
