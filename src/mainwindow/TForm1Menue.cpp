// The main menu, the context menus of the period field and the day list, the menu state and
// the shortcuts.

#include "TForm1.h"

#include "TPeriodenFeld.h"
#include "TTagesListBox.h"
#include "controls/Vorlesen.h"
#include "platform/Klang.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

// Kinds of menus holding copies of the view items.
enum : int { mnAnsicht = 0, mnEinstellungen = 1, mnKontext = 2 };

// Text and numbers of one display switch. Index and Tag are separate numberings: Index selects the
// place in FSchalter and SchalterItems, Tag is what MenuAnsAusblenden receives. Name is only the
// ending of the object name, so "Termine" becomes "MenuAnsTermine" in the view menu.
struct TSchalterText {
    int Index; // SetByIndex index
    int Tag;   // the item's tag (MenuAnsAusblenden)
    const char16_t *Name;
    const char16_t *Caption;
    QKeyCombination Kurz;
};

// The display switches in menu order.
const TSchalterText SchalterTexte[] = {
    {TForm1::scBelegt, 1, u"Termine", u"&Termintage ein", Qt::CTRL | Qt::Key_1},
    {TForm1::scUnbelegt, 2, u"Unbelegt", u"&Unbelegte Tage ein", Qt::CTRL | Qt::Key_2},
    {TForm1::scFeiertag, 3, u"Feiertage", u"&Feiertage ein", Qt::CTRL | Qt::Key_3},
    {TForm1::scUrlaub, 0, u"Urlaub", u"Urlaubstage ein", Qt::CTRL | Qt::Key_4},
    {TForm1::scFrei, 5, u"Frei", u"Freie Tage anzeigen", Qt::CTRL | Qt::Key_6},
};
// Kept out of the table because this switch stands behind a separator of its own and, unlike the
// others, is also visible in the copy under "&Einstellungen".
const TSchalterText KwocheText = {TForm1::scKwoche, 4, u"Kwoche", u"Kale&nderwochen ein",
                                  Qt::CTRL | Qt::Key_0};

// Text of one view item; its number is its position in the table below.
struct TAnsichtText {
    const char16_t *Name;
    const char16_t *Caption;
    QKeyCombination Kurz;
};
// The order is fixed by FGezeigteAnsicht, which MenuUpdate compares with the position, 0 for the
// year. MenuEinstAnsAnsicht gets the position plus 1.
const TAnsichtText AnsichtItemTexte[3] = {
    {u"Jahr", u"&Jahresansicht", Qt::CTRL | Qt::Key_J},
    {u"Monat", u"&Monatsansicht", Qt::CTRL | Qt::Key_M},
    {u"Woche", u"&Wochenansicht", Qt::CTRL | Qt::Key_W},
};

// Name prefixes of the items by menu: "MenuAns", "MenuEinstAns", "PuCb1" / "PuLb1".
QString Vorsilbe(int AMenu, bool APeriodenfeldS) {
    // APeriodenfeldS matters only for the context menus, where the views belong to the period
    // field and the switches to the day list. The prefix keeps the object names of the copies
    // apart, which Aktion needs to find the right one.
    switch (AMenu) {
    case mnAnsicht:
        return QStringLiteral("MenuAns");
    case mnEinstellungen:
        return QStringLiteral("MenuEinstAns");
    default:
        return APeriodenfeldS ? QStringLiteral("PuCb1") : QStringLiteral("PuLb1");
    }
}

} // namespace

namespace {

// A new item of AMenu. The main menu's items react to their shortcut anywhere in the main
// window; the copies in a submenu only while that menu is open (two items with one
// shortcut would otherwise block each other); context menu items have none.
QAction *Item(QMenu *AMenu, const QString &AName, const QString &ACaption, QKeySequence AKurz = {},
              int AMenuArt = mnAnsicht) {
    auto *A = new QAction(ACaption, AMenu);
    A->setObjectName(AName);
    // The menu kind decides here, so callers can pass the same shortcut for all copies and the
    // context menus still get none.
    if (AMenuArt != mnKontext && !AKurz.isEmpty()) {
        A->setShortcut(AKurz);
        A->setShortcutContext(AMenuArt == mnAnsicht ? Qt::WindowShortcut : Qt::WidgetShortcut);
    }
    AMenu->addAction(A);
    return A;
}

// A hidden separator keeps a copied menu from showing lines between items that are themselves
// hidden.
QAction *Trenner(QMenu *AMenu, bool ASichtbarS = true) {
    QAction *A = AMenu->addSeparator();
    A->setVisible(ASichtbarS);
    return A;
}

} // namespace

// Builds the menu bar and both context menus, then lets the parts for entries, files and iCalendar
// add their items. The order of the addMenu calls is the order in the bar. The object names given
// here are the keys for all later calls of Aktion.
void TForm1::MenusErstellen() {
    QMenuBar *Leiste = menuBar();

    // "&Datei"
    MenuDatei = Leiste->addMenu(QStringLiteral("&Datei"));
    MenuDatei->setObjectName(QStringLiteral("MenuDatei"));
    // Kept in a variable because DateiMenusErstellen is given this item further down.
    QAction *Beenden = Item(MenuDatei, QStringLiteral("MenuDateiBeenden"),
                            QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(Beenden, &QAction::triggered, this, &TForm1::MenuDateiBeendenClick);

    // "A&ktionen"
    MenuAktionen = Leiste->addMenu(QStringLiteral("A&ktionen"));
    MenuAktionen->setObjectName(QStringLiteral("MenuAktionen"));
    QAction *Vor = Item(MenuAktionen, QStringLiteral("MenuAktVor"), QStringLiteral("&Vorblättern"),
                        QKeySequence(Qt::CTRL | Qt::Key_Down));
    Vor->setData(1);
    // The lambda gives the direction, 1 for forwards and 2 for backwards, the same number the item
    // holds as its data.
    connect(Vor, &QAction::triggered, this, [this] { MenuAktRaufRunter(1); });
    QAction *Zurueck = Item(MenuAktionen, QStringLiteral("MenuAktZurueck"),
                            QStringLiteral("&Zurückblättern"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    Zurueck->setData(2);
    connect(Zurueck, &QAction::triggered, this, [this] { MenuAktRaufRunter(2); });
    QAction *Gehe = Item(MenuAktionen, QStringLiteral("MenuAktGeheDatum"),
                         QStringLiteral("&Gehe zu Datum..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(Gehe, &QAction::triggered, this, &TForm1::MenuAktGeheDatumClick);

    // "Sprünge"
    MenuSpruenge = Leiste->addMenu(QStringLiteral("Sprünge"));
    MenuSpruenge->setObjectName(QStringLiteral("MenuSpruenge"));
    QAction *Heute =
        Item(MenuSpruenge, QStringLiteral("MenuSprungHeute"),
             QStringLiteral("Sprung zum &heutigen Tag"), QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(Heute, &QAction::triggered, this, &TForm1::MenuSprungHeuteClick);
    QAction *Anfang =
        Item(MenuSpruenge, QStringLiteral("MenuSprungAnfang"),
             QStringLiteral("Sprung zum Kalender&anfang"), QKeySequence(Qt::ALT | Qt::Key_Home));
    Anfang->setData(1);
    connect(Anfang, &QAction::triggered, this, [this] { MenuSprungAnfangEnde(1); });
    QAction *Ende =
        Item(MenuSpruenge, QStringLiteral("MenuSprungEnde"),
             QStringLiteral("Sprung zum Kalenderende"), QKeySequence(Qt::ALT | Qt::Key_End));
    Ende->setData(2);
    connect(Ende, &QAction::triggered, this, [this] { MenuSprungAnfangEnde(2); });

    // "&Ansicht", and its copy in "&Einstellungen" where only the calendar-week and compact
    // items are visible.
    MenuAnsicht = Leiste->addMenu(QStringLiteral("&Ansicht"));
    MenuAnsicht->setObjectName(QStringLiteral("MenuAnsicht"));
    MenuEinstellungen = Leiste->addMenu(QStringLiteral("&Einstellungen"));
    MenuEinstellungen->setObjectName(QStringLiteral("MenuEinstellungen"));
    MenuEinstAnsicht = MenuEinstellungen->addMenu(QStringLiteral("&Ansicht"));
    MenuEinstAnsicht->setObjectName(QStringLiteral("MenuEinstAnsicht"));

    // Context menus get no place in the bar; the main window owns them, and Aktion finds their
    // items as its descendants.
    PuCb1 = new QMenu(this);
    PuCb1->setObjectName(QStringLiteral("PuCb1"));
    PuLb1 = new QMenu(this);
    PuLb1->setObjectName(QStringLiteral("PuLb1"));

    // The position in this array is the menu kind, so the loop counter can be passed to Vorsilbe
    // and Item. The views go into the context menu of the period field, the switches below into
    // that of the day list.
    QMenu *AnsichtMenus[3] = {MenuAnsicht, MenuEinstAnsicht, PuCb1};
    for (int M = 0; M < 3; ++M) {
        // The copy under "&Einstellungen" still gets its view items, only hidden, because
        // MenuUpdate sets the check mark in each of the three menus.
        const bool SichtbarS = M != mnEinstellungen;
        // Each menu needs its own group: in a shared exclusive one only a single item of all
        // copies could be checked.
        auto *Gruppe = new QActionGroup(AnsichtMenus[M]);
        Gruppe->setExclusive(true);
        for (int I = 0; I < 3; ++I) {
            QAction *A = Item(AnsichtMenus[M],
                              Vorsilbe(M, true) + QString::fromUtf16(AnsichtItemTexte[I].Name),
                              QString::fromUtf16(AnsichtItemTexte[I].Caption),
                              QKeySequence(AnsichtItemTexte[I].Kurz), M);
            A->setCheckable(true);
            A->setActionGroup(Gruppe);
            A->setData(I + 1);
            A->setVisible(SichtbarS);
            // Connected to triggered and not to toggled: setChecked in MenuUpdate emits only
            // toggled, so refreshing the check marks does not run the command.
            connect(A, &QAction::triggered, this, [this, I] { MenuEinstAnsAnsicht(I + 1); });
            AnsichtItems[M][I] = A;
        }
    }

    // Same order of menu kinds as above, but with the day list's context menu in third place.
    QMenu *SchalterMenus[3] = {MenuAnsicht, MenuEinstAnsicht, PuLb1};
    for (int M = 0; M < 3; ++M) {
        QMenu *Menu = SchalterMenus[M];
        const bool SichtbarS = M == mnAnsicht;
        const auto Schalter = [&](const TSchalterText &T, bool ASichtbarS) {
            QAction *A = Item(Menu, Vorsilbe(M, false) + QString::fromUtf16(T.Name),
                              QString::fromUtf16(T.Caption), QKeySequence(T.Kurz), M);
            A->setCheckable(true);
            A->setData(T.Tag);
            A->setVisible(ASichtbarS);
            // Copied so that the connection holds the number itself and not a reference to the
            // lambda's parameter.
            const int Tag = T.Tag;
            connect(A, &QAction::triggered, this, [this, Tag] { MenuAnsAusblenden(Tag); });
            // MenuUpdate goes through every index below SchalterAnzahl without testing for null,
            // so each switch needs a text here that puts an item in its place.
            SchalterItems[M][T.Index] = A;
        };
        if (M == mnAnsicht)
            Trenner(Menu);
        for (const TSchalterText &T : SchalterTexte)
            Schalter(T, SichtbarS);
        // The context menu ends with the switches. Its calendar-week item stays hidden and exists
        // only so that its place in SchalterItems is filled.
        if (M == mnKontext) {
            Schalter(KwocheText, false);
            continue;
        }
        Trenner(Menu, SichtbarS);
        QAction *Alle =
            Item(Menu, Vorsilbe(M, false) + QStringLiteral("AlleTage"),
                 QStringLiteral("Alle Tage anzeigen"), QKeySequence(Qt::CTRL | Qt::Key_5), M);
        Alle->setVisible(SichtbarS);
        connect(Alle, &QAction::triggered, this, &TForm1::MenuAnsAlleTageClick);
        QAction *Leere =
            Item(Menu, Vorsilbe(M, false) + QStringLiteral("LeereTage"),
                 QStringLiteral("Leeren Kalender anzeigen"), QKeySequence(Qt::CTRL | Qt::Key_7), M);
        Leere->setVisible(SichtbarS);
        connect(Leere, &QAction::triggered, this, &TForm1::MenuAnsLeereTageClick);
        Trenner(Menu, SichtbarS);
        // Visible in both remaining menus, like the compact mode after it; in the copy under
        // "&Einstellungen" these two are what is left to see.
        Schalter(KwocheText, true);
        QAction *Komp = Item(Menu, Vorsilbe(M, false) + QStringLiteral("Komp"),
                             QStringLiteral("&Komprimierter Eintragsmodus ein"),
                             QKeySequence(Qt::CTRL | Qt::Key_K), M);
        Komp->setCheckable(true);
        connect(Komp, &QAction::triggered, this, &TForm1::MenuEinstAnsKompClick);
        // Reached only for the first two menu kinds, since the context menu has left the loop body
        // before.
        KompItems[M] = Komp;
    }

    EintragMenusErstellen();
    // Comes before the iCalendar part, which places its items relative to one named
    // "MenuDateiClose".
    DateiMenusErstellen(Beenden);
    ICalMenusErstellen();
    // "&Hilfe"
    MenuHilfe = Leiste->addMenu(QStringLiteral("&Hilfe"));
    MenuHilfe->setObjectName(QStringLiteral("MenuHilfe"));
    // The only help item made here. HilfeEinrichten later inserts the others in front of it, so it
    // stays the last one.
    QAction *Update = Item(MenuHilfe, QStringLiteral("MenuHilfeUpdate"),
                           QStringLiteral("Programm-&Aktualisierung..."));
    connect(Update, &QAction::triggered, this, &TForm1::MenuHilfeUpdateClick);

    // The state of a menu is worked out when it opens.
    for (QMenu *Menu : {MenuDatei, MenuAktionen, MenuSpruenge, MenuAnsicht, MenuEinstellungen,
                        MenuEinstAnsicht, PuCb1, PuLb1, MenuHilfe})
        connect(Menu, &QMenu::aboutToShow, this, &TForm1::MenuUpdate);

    // A context menu opens with its first usable item active, so that it is spoken; one
    // without a usable item is not shown.
    connect(ComboBox1, &TPeriodenFeld::KontextMenu, this, [this](const QPoint &P) {
        // The state has to be right before KontextMenuZeigen looks for a usable item; waiting for
        // aboutToShow would be too late for that choice.
        MenuUpdate();
        KontextMenuZeigen(PuCb1, P);
    });
    // With this policy the list sends the signal used below instead of handling the request
    // itself.
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        MenuUpdate();
        // For a scroll area such as a list, Qt gives the position relative to the viewport, so
        // that is what it is mapped from.
        KontextMenuZeigen(PuLb1, ListBox1->viewport()->mapToGlobal(P));
    });
}

// Brings check marks, enabled states and visibility in all menus up to date. It runs when a menu
// opens and before a shortcut is carried out, and it expects all the setup methods to have run,
// because several items are used without a test for null.
void TForm1::MenuUpdate() {
    for (int M = 0; M < 3; ++M) {
        for (int I = 0; I < 3; ++I)
            AnsichtItems[M][I]->setChecked(I == FGezeigteAnsicht);
        for (int I = 0; I < SchalterAnzahl; ++I)
            SchalterItems[M][I]->setChecked(FSchalter[I]);
    }
    // The compact item exists in the view menu and in its copy, not in the context menu, so it has
    // its own list.
    for (QAction *A : KompItems)
        A->setChecked(FKomprimiertS);
    Aktion(QStringLiteral("MenuAktGeheDatum"))->setEnabled(!GeheDatumForm.isNull());
    AktMenuPuLb1Update();
    BearbMenuPuLb1Update();
    SprungMenuUpdate();
    DateiMenuUpdate();
    InfosMenuUpdate();
    EinstellungenMenuUpdate();
    HilfeMenuUpdate();
    ExtrasMenuUpdate();
    SuchenMenuUpdate();
    // Hidden rather than disabled when there is no update program at that path.
    Aktion(QStringLiteral("MenuHilfeUpdate"))->setVisible(QFileInfo::exists(UpdateProgramm()));
}

// Searches all descendants of the main window and gives null if there is no such item. Names have
// to be unique, since just one match is returned.
QAction *TForm1::Aktion(const QString &AName) const {
    return findChild<QAction *>(AName);
}

// Tells whether a key press is one of the main window's shortcuts and, if so, refreshes the menu
// state before the command can run. The result is true for a command that cannot run as well. The
// beep or the spoken message comes only for a first, not repeated press in the active window with
// no menu open.
bool TForm1::MenuStatusVorKurztaste(QKeyEvent *AEvent, bool AErsterS) {
    // The keypad flag is removed, so a key on the number pad equals the same key in a shortcut set
    // without it.
    const QKeySequence Taste(
        QKeyCombination(AEvent->modifiers() & ~Qt::KeypadModifier, Qt::Key(AEvent->key())));
    QList<const QAction *> Treffer;
    // Disabled and hidden items are collected too: their state may be out of date until MenuUpdate
    // has run. The pointers are used again after that call, so the update must not delete an item
    // that has a window shortcut.
    for (const QAction *A : findChildren<QAction *>())
        if (A->shortcutContext() == Qt::WindowShortcut && !A->shortcut().isEmpty() &&
            A->shortcut() == Taste)
            Treffer << A;
    // Not a shortcut: ordinary typing leaves here and does not pay for a menu update.
    if (Treffer.isEmpty())
        return false;
    // A shortcut first brings the menu state up to date, then runs its command; the main
    // window's shortcuts take precedence over the keys of an edit line.
    MenuUpdate();
    // A command that cannot run now is not silent: the desktop's beep says that the key
    // arrived; saving with nothing to save says so.
    if (!AErsterS || AEvent->isAutoRepeat() || !isActiveWindow() ||
        QApplication::activePopupWidget())
        return true;
    // One usable item among the matches is enough, and the command itself then answers the key.
    for (const QAction *A : Treffer)
        if (A->isEnabled() && A->isVisible())
            return true;
    if (Treffer.contains(Aktion(QStringLiteral("MenuDateiSpeichern"))))
        Ansagen(this, QStringLiteral("Keine Änderungen zu speichern."));
    else if (!qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        StandardKlang(false); // an edit line takes the key itself (Del, Ctrl+C)
    return true;
}
