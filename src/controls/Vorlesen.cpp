#include "Vorlesen.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The menu or menu bar that shows AAction (the first one when there are several).
QWidget *Besitzer(const QAction *AAction) {
    for (QObject *O : AAction->associatedObjects())
        if (qobject_cast<QMenu *>(O) || qobject_cast<QMenuBar *>(O))
            return static_cast<QWidget *>(O);
    return nullptr;
}

QString OhneUnd(const QString &AText) {
    QString T;
    T.reserve(AText.size());
    for (qsizetype I = 0; I < AText.size(); ++I) {
        if (AText[I] == u'&') {
            if (I + 1 < AText.size() && AText[I + 1] == u'&')
                T += u'&';
            ++I;
            if (I < AText.size() && AText[I] != u'&')
                T += AText[I];
            continue;
        }
        T += AText[I];
    }
    // The part after a tab is a shortcut shown by the menu.
    const qsizetype Tab = T.indexOf(u'\t');
    return Tab >= 0 ? T.left(Tab) : T;
}

// The mnemonic letter of a caption ("&Jahresansicht" -> "j"), empty when it has none.
QString Kuerzel(const QString &AText) {
    for (qsizetype I = 0; I + 1 < AText.size(); ++I) {
        if (AText[I] != u'&')
            continue;
        if (AText[I + 1] == u'&') {
            ++I;
            continue;
        }
        return AText[I + 1].toLower();
    }
    return QString();
}

// A menu item as a screen reader sees it. Qt's own item reports its shortcut as the only
// part of its key binding, which Orca takes for the path of mnemonics and never speaks; this
// one reports mnemonic, path and shortcut as three parts, the shortcut in the menu's words.
// Everything else follows Qt's menu items.
class TMenuPunktZugang : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit TMenuPunktZugang(QAction *AAction) : FAction(AAction) {}

    bool isValid() const override { return FAction && Besitzer(FAction); }
    QObject *object() const override { return FAction; }
    QWindow *window() const override {
        QWidget *B = Besitzer(FAction);
        if (!B)
            return nullptr;
        if (QWindow *W = B->windowHandle())
            return W;
        const QWidget *Fenster = B->nativeParentWidget();
        return Fenster ? Fenster->windowHandle() : nullptr;
    }

    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override {
        QWidget *B = FAction ? Besitzer(FAction) : nullptr;
        return B ? QAccessible::queryAccessibleInterface(B) : nullptr;
    }
    QAccessibleInterface *child(int AIndex) const override {
        if (AIndex == 0 && FAction && FAction->menu())
            return QAccessible::queryAccessibleInterface(FAction->menu());
        return nullptr;
    }
    int childCount() const override { return FAction && FAction->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *AChild) const override {
        return AChild && FAction && AChild->object() == FAction->menu() ? 0 : -1;
    }

    QString text(QAccessible::Text AArt) const override {
        if (!FAction)
            return QString();
        switch (AArt) {
        case QAccessible::Name:
            return OhneUnd(FAction->text());
        case QAccessible::Accelerator:
            if (!FAction->shortcut().isEmpty())
                return FAction->shortcut().toString(QKeySequence::NativeText);
            return Kuerzel(FAction->text()).isEmpty()
                       ? QString()
                       : QStringLiteral("Alt+") + Kuerzel(FAction->text()).toUpper();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override {
        QWidget *B = FAction ? Besitzer(FAction) : nullptr;
        QRect R;
        if (auto *Menu = qobject_cast<QMenu *>(B))
            R = Menu->actionGeometry(FAction);
        else if (auto *Leiste = qobject_cast<QMenuBar *>(B))
            R = Leiste->actionGeometry(FAction);
        else
            return QRect();
        return R.translated(B->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override {
        return FAction && FAction->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State S;
        if (!FAction)
            return S;
        QWidget *B = Besitzer(FAction);
        if (!B || !B->testAttribute(Qt::WA_WState_Visible) || !FAction->isVisible())
            S.invisible = true;
        if (auto *Menu = qobject_cast<QMenu *>(B)) {
            if (Menu->activeAction() == FAction)
                S.focused = true;
        } else if (auto *Leiste = qobject_cast<QMenuBar *>(B)) {
            if (Leiste->activeAction() == FAction)
                S.focused = true;
        }
        if (FAction->isSeparator() || !FAction->isEnabled())
            S.disabled = true;
        S.checkable = FAction->isCheckable();
        S.checked = FAction->isChecked();
        return S;
    }

    void *interface_cast(QAccessible::InterfaceType AArt) override {
        if (AArt == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        if (!FAction || FAction->isSeparator())
            return {};
        return {FAction->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &AName) override {
        if (!FAction || !FAction->isEnabled())
            return;
        QWidget *B = Besitzer(FAction);
        if (AName == pressAction()) {
            FAction->trigger();
        } else if (AName == showMenuAction()) {
            if (auto *Leiste = qobject_cast<QMenuBar *>(B))
                Leiste->setActiveAction(FAction);
            else if (auto *Menu = qobject_cast<QMenu *>(B))
                Menu->setActiveAction(FAction);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override {
        return FAction ? MenuPunktTasten(FAction) : QStringList();
    }

private:
    QPointer<QAction> FAction;
};

// Marks an edit line whose text is reported as one run of attributes (GanzLesen).
const char *const GanzLesenMerker = "kalvoraGanzLesen";

// Qt's own interface of an object, in a shell that answers everything with it; the
// classes below change one part of what a screen reader reads.
class THuelle : public QAccessibleInterface {
public:
    explicit THuelle(QAccessibleInterface *AInnen)
        : FInnen(AInnen), FInnenId(QAccessible::uniqueId(AInnen)) {}
    ~THuelle() override {
        // Qt's interface was registered for the same object; it goes with this one.
        if (QAccessible::accessibleInterface(FInnenId) == FInnen)
            QAccessible::deleteAccessibleInterface(FInnenId);
    }

    bool isValid() const override { return FInnen->isValid(); }
    QObject *object() const override { return FInnen->object(); }
    QWindow *window() const override { return FInnen->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation AMatch) const override {
        return FInnen->relations(AMatch);
    }
    QAccessibleInterface *focusChild() const override { return FInnen->focusChild(); }
    QAccessibleInterface *childAt(int AX, int AY) const override { return FInnen->childAt(AX, AY); }
    QAccessibleInterface *parent() const override { return FInnen->parent(); }
    QAccessibleInterface *child(int AIndex) const override { return FInnen->child(AIndex); }
    int childCount() const override { return FInnen->childCount(); }
    int indexOfChild(const QAccessibleInterface *AChild) const override {
        return FInnen->indexOfChild(AChild);
    }
    QString text(QAccessible::Text AArt) const override { return FInnen->text(AArt); }
    void setText(QAccessible::Text AArt, const QString &AText) override {
        FInnen->setText(AArt, AText);
    }
    QRect rect() const override { return FInnen->rect(); }
    QAccessible::Role role() const override { return FInnen->role(); }
    QAccessible::State state() const override { return FInnen->state(); }
    QColor foregroundColor() const override { return FInnen->foregroundColor(); }
    QColor backgroundColor() const override { return FInnen->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType AArt) override {
        return FInnen->interface_cast(AArt);
    }

protected:
    QAccessibleInterface *FInnen;

private:
    QAccessible::Id FInnenId;
};

// An edit line as Qt reports it, except for its text attributes. Qt's edit line reports an
// empty run at every offset; Orca 43 joins these runs into the text from the first to the
// last offset and so speaks the text without its last character. Here the whole text is one
// run. Everything else goes to Qt's own interface.
class TEditZugang : public THuelle, public QAccessibleTextInterface {
public:
    using THuelle::text;
    using THuelle::THuelle;

    void *interface_cast(QAccessible::InterfaceType AArt) override {
        if (AArt == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return THuelle::interface_cast(AArt);
    }

    // ---- text: Qt's, with one run of attributes over the whole text
    void selection(int ANr, int *AStart, int *AEnde) const override {
        Text()->selection(ANr, AStart, AEnde);
    }
    int selectionCount() const override { return Text()->selectionCount(); }
    void addSelection(int AStart, int AEnde) override { Text()->addSelection(AStart, AEnde); }
    void removeSelection(int ANr) override { Text()->removeSelection(ANr); }
    void setSelection(int ANr, int AStart, int AEnde) override {
        Text()->setSelection(ANr, AStart, AEnde);
    }
    int cursorPosition() const override { return Text()->cursorPosition(); }
    void setCursorPosition(int APos) override { Text()->setCursorPosition(APos); }
    QString text(int AStart, int AEnde) const override { return Text()->text(AStart, AEnde); }
    QString textBeforeOffset(int AOffset, QAccessible::TextBoundaryType AArt, int *AStart,
                             int *AEnde) const override {
        return Text()->textBeforeOffset(AOffset, AArt, AStart, AEnde);
    }
    QString textAfterOffset(int AOffset, QAccessible::TextBoundaryType AArt, int *AStart,
                            int *AEnde) const override {
        return Text()->textAfterOffset(AOffset, AArt, AStart, AEnde);
    }
    QString textAtOffset(int AOffset, QAccessible::TextBoundaryType AArt, int *AStart,
                         int *AEnde) const override {
        return Text()->textAtOffset(AOffset, AArt, AStart, AEnde);
    }
    int characterCount() const override { return Text()->characterCount(); }
    QRect characterRect(int AOffset) const override { return Text()->characterRect(AOffset); }
    int offsetAtPoint(const QPoint &APunkt) const override { return Text()->offsetAtPoint(APunkt); }
    void scrollToSubstring(int AStart, int AEnde) override {
        Text()->scrollToSubstring(AStart, AEnde);
    }
    QString attributes(int AOffset, int *AStart, int *AEnde) const override {
        const int Anzahl = Text()->characterCount();
        *AStart = 0;
        *AEnde = std::max(Anzahl, AOffset);
        return QString();
    }

private:
    QAccessibleTextInterface *Text() const { return FInnen->textInterface(); }
};

bool GInnenS = false; // EditFabrik or MenuFabrik is asking Qt for its own interface

QAccessibleInterface *EditFabrik(const QString &, QObject *AObjekt) {
    auto *Edit = qobject_cast<QLineEdit *>(AObjekt);
    if (GInnenS || !Edit || !Edit->property(GanzLesenMerker).toBool())
        return nullptr;
    GInnenS = true;
    QAccessibleInterface *Innen = QAccessible::queryAccessibleInterface(Edit);
    GInnenS = false;
    if (!Innen || !Innen->textInterface())
        return nullptr;
    return new TEditZugang(Innen);
}

// Whether AMenu is one of a menu bar's menus (reached with Alt, F10, Left and Right).
bool MenuDerLeiste(const QMenu *AMenu) {
    for (QObject *O : AMenu->menuAction()->associatedObjects())
        if (qobject_cast<QMenuBar *>(O))
            return true;
    return false;
}

// A menu as Qt reports it, except for a menu bar's menu. Orca 43 speaks the containers of
// a newly focused item before it, each in the format of its role; the format of a popup
// menu (Qt's role for every menu) is empty, and that of the menu bar's item above it gives
// only an expanded state, which Qt's items do not report. So from one menu to the next
// (Left, Right) only the item was heard, never the menu. Qt has no role that the bridge
// reports as a menu; a menu bar's menu therefore reports the role of an animation, whose
// format is its name alone, and is named "<caption> Menü": Orca says "Suchen Menü. Text in
// Einträgen... Strg+F". Within one menu (Up, Down) Orca speaks no container. Everything
// else goes to Qt's own interface.
class TMenuZugang : public THuelle {
public:
    TMenuZugang(QMenu *AMenu, QAccessibleInterface *AInnen) : THuelle(AInnen), FMenu(AMenu) {}

    bool isValid() const override { return FMenu && THuelle::isValid(); }
    QString text(QAccessible::Text AArt) const override {
        if (AArt == QAccessible::Name && FMenu && MenuDerLeiste(FMenu))
            return OhneUnd(FMenu->title()) + QStringLiteral(" Menü");
        return THuelle::text(AArt);
    }
    QAccessible::Role role() const override {
        return FMenu && MenuDerLeiste(FMenu) ? QAccessible::Animation : THuelle::role();
    }

private:
    QPointer<QMenu> FMenu;
};

// Every menu gets a TMenuZugang: a menu is often asked for before it is added to the menu
// bar, and an interface once made stays.
QAccessibleInterface *MenuFabrik(QObject *AObjekt) {
    auto *Menu = qobject_cast<QMenu *>(AObjekt);
    if (GInnenS || !Menu)
        return nullptr;
    GInnenS = true;
    QAccessibleInterface *Innen = QAccessible::queryAccessibleInterface(Menu);
    GInnenS = false;
    if (!Innen)
        return nullptr;
    return new TMenuZugang(Menu, Innen);
}

// The notification Ansagen shows: an empty widget of no size whose name is the text.
const char *const AnsageName = "kalvoraAnsage";

// Marks a label that a screen reader must not read on its own: what it says is spoken with
// the control beside it (Qt's file dialog's "Dateien des Typs:", whose list names its filter).
const char *const StummMerker = "kalvoraStummesLabel";

// Such a label: reported as not shown, so that it is not read with the window's title.
class TStummesLabel : public QAccessibleWidget {
public:
    explicit TStummesLabel(QWidget *ALabel) : QAccessibleWidget(ALabel, QAccessible::StaticText) {}
    QAccessible::State state() const override {
        QAccessible::State S = QAccessibleWidget::state();
        S.invisible = true;
        return S;
    }
};

QAccessibleInterface *Fabrik(const QString &AKlasse, QObject *AObjekt) {
    if (auto *Zugang = EditFabrik(AKlasse, AObjekt))
        return Zugang;
    if (auto *Zugang = MenuFabrik(AObjekt))
        return Zugang;
    if (AObjekt && AObjekt->isWidgetType() && AObjekt->property(StummMerker).toBool())
        return new TStummesLabel(static_cast<QWidget *>(AObjekt));
    if (AObjekt && AObjekt->isWidgetType() && AObjekt->objectName() == QLatin1String(AnsageName))
        return new QAccessibleWidget(static_cast<QWidget *>(AObjekt), QAccessible::Notification);
    if (AKlasse != QLatin1String("QAction") || qobject_cast<QWidgetAction *>(AObjekt))
        return nullptr;
    auto *Action = static_cast<QAction *>(AObjekt);
    if (!Besitzer(Action))
        return nullptr;
    return new TMenuPunktZugang(Action);
}

void FokusMelden(QObject *AObjekt, int AChild) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent Ereignis(AObjekt, QAccessible::Focus);
    Ereignis.setChild(AChild);
    QAccessible::updateAccessibility(&Ereignis);
}

// Whether an event would make a control speak that the user is not at: a control that is
// not shown (a dialog's control while the dialog is hidden), or a selection change in a
// control without the focus (an edit line drops its selection when the user leaves it).
// Events that keep the screen reader's picture of the window right (created, shown,
// hidden, destroyed, moved) always pass.
// The object of the last focus event that reached the screen reader.
QPointer<QObject> GFokus;

const char *const StilleMerker = "kalvoraAuswahlStille";

bool Verschweigen(const QAccessibleEvent *AEreignis) {
    QObject *O = AEreignis->object();
    if (!O || !O->isWidgetType())
        return false;
    const auto *W = static_cast<const QWidget *>(O);
    switch (AEreignis->type()) {
    case QAccessible::ObjectCreated:
    case QAccessible::ObjectDestroyed:
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
    case QAccessible::ObjectReorder:
    case QAccessible::ParentChanged:
    case QAccessible::LocationChanged:
    case QAccessible::PopupMenuStart:
    case QAccessible::PopupMenuEnd:
    case QAccessible::MenuStart:
    case QAccessible::MenuEnd:
    case QAccessible::DialogStart:
    case QAccessible::DialogEnd:
        return false;
    case QAccessible::TextSelectionChanged:
        // Only the control the screen reader is at speaks of its selection: not one that is
        // just receiving the focus (its selection is read with it), nor one being left, nor
        // one whose text the program is changing (TAuswahlStille).
        return !W->isVisible() || !W->hasFocus() || O != GFokus ||
               O->property(StilleMerker).toInt() > 0;
    case QAccessible::TextCaretMoved:
        // A read-only edit line being entered with Tab reports its caret before its focus;
        // Orca takes the caret of a focused control for the new focus, quietly, and then
        // does not speak the focus itself.
        return !W->isVisible() || O->property(StilleMerker).toInt() > 0 ||
               (W->hasFocus() && O != GFokus);
    case QAccessible::Focus: {
        // While a menu is open the keyboard is in it: a control of the window that takes
        // the focus back meanwhile (the menu bar does so while it changes from one menu to
        // the next) would take the screen reader away from the menu.
        if (auto *Offen = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            if (Offen->isVisible() && !qobject_cast<QMenu *>(O) && !qobject_cast<QMenuBar *>(O))
                return true;
        // A list whose current line the program changed while another control of its
        // window has the focus (the font sizes follow the chosen font): Qt reports it as
        // the focus.
        const QWidget *Fokus = W->window()->focusWidget();
        if (qobject_cast<const QAbstractItemView *>(W) && !W->hasFocus() && Fokus && Fokus != W &&
            !qobject_cast<const QMenuBar *>(Fokus) && !Fokus->isAncestorOf(W) &&
            !W->isAncestorOf(Fokus))
            return true;
        return !W->isVisible();
    }
    default:
        return !W->isVisible();
    }
}

} // namespace

// Qt hands every accessibility event to this function instead of the screen-reader bridge
// once it is installed; what passes goes on to the bridge.
void Weiterreichen(QAccessibleEvent *AEreignis) {
    // Qt has applied a model change to its cached interfaces already; the bridge ignores it.
    if (AEreignis->type() == QAccessible::TableModelChanged)
        return;
    if (Verschweigen(AEreignis))
        return;
    if (AEreignis->type() == QAccessible::Focus)
        GFokus = AEreignis->object();
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(AEreignis);
    QAccessible::installUpdateHandler(&Weiterreichen);
}

namespace {

// Set while Alt is held after it served a command (Alt+End): letting it go then must not
// open the menu bar. With a screen reader running, the accessibility bridge hands the Alt
// press back to the program late, after the command, and the menu bar takes it for a fresh
// lone Alt.
bool GAltBefehlS = false;

// Set while the accessibility bridge hands a lone Alt's press back to the program (after the
// screen reader saw it). Qt sends a press that is not spontaneous a shortcut override of its
// own, and the menu bar takes that second override for a new Alt press. When the screen
// reader was slow, the Alt release came first and has led into the menu bar already; the
// second override armed the menu bar again, and the release handed back after it left the
// menu bar at once, without a word. The second override is kept from the menu bar.
bool GAltNachgereichtS = false;

bool IstUmschalttaste(int ATaste) {
    return ATaste == Qt::Key_Alt || ATaste == Qt::Key_AltGr || ATaste == Qt::Key_Shift ||
           ATaste == Qt::Key_Control || ATaste == Qt::Key_Meta;
}

// The menu bar asks this at every event whether Alt alone leads into it.
class TAltStil : public QProxyStyle {
public:
    int styleHint(StyleHint AHinweis, const QStyleOption *AOption, const QWidget *AWidget,
                  QStyleHintReturn *AAntwort) const override {
        // A lone Alt leads into the menu bar (as on every desktop), except after a command.
        if (AHinweis == SH_MenuBar_AltKeyNavigation)
            return GAltBefehlS ? 0 : 1;
        return QProxyStyle::styleHint(AHinweis, AOption, AWidget, AAntwort);
    }
};

// The application-wide part: Shift+F10, closing submenus, Alt after a command.
class TVorlesefilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override {
        if (AEvent->type() == QEvent::Shortcut) {
            const QKeySequence Folge = static_cast<QShortcutEvent *>(AEvent)->key();
            if (!Folge.isEmpty() && (Folge[0].keyboardModifiers() & Qt::AltModifier))
                GAltBefehlS = true;
        } else if (AEvent->type() == QEvent::ShortcutOverride ||
                   AEvent->type() == QEvent::KeyPress) {
            auto *Taste = static_cast<QKeyEvent *>(AEvent);
            if ((Taste->modifiers() & Qt::AltModifier) && !IstUmschalttaste(Taste->key()))
                GAltBefehlS = true;
        } else if (AEvent->type() == QEvent::KeyRelease && AObjekt->isWidgetType() &&
                   static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Alt && GAltBefehlS) {
            // Alt is up: once the release has gone to the control and on to its parents
            // (the menu bar looks at every step), a lone Alt leads into the menu bar again.
            QTimer::singleShot(0, qApp, [] { GAltBefehlS = false; });
        }
        if (AEvent->type() == QEvent::KeyPress) {
            // The bridge posts the press to the window; the window passes it to the focused
            // control after the override.
            const auto *Taste = static_cast<QKeyEvent *>(AEvent);
            GAltNachgereichtS =
                !AObjekt->isWidgetType() && !AEvent->spontaneous() && Taste->key() == Qt::Key_Alt;
        } else if (AEvent->type() == QEvent::ShortcutOverride && GAltNachgereichtS &&
                   static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Alt) {
            return true;
        }
        if (AEvent->type() == QEvent::KeyPress) {
            auto *Taste = static_cast<QKeyEvent *>(AEvent);
            if (Taste->key() == Qt::Key_F10 &&
                (Taste->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier &&
                !QApplication::activePopupWidget())
                return KontextMenuTaste();
            if (Taste->key() == Qt::Key_F10 &&
                (Taste->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                !QApplication::activePopupWidget() && MenuleisteOeffnen())
                return true;
        } else if (AEvent->type() == QEvent::Hide) {
            if (auto *Menu = qobject_cast<QMenu *>(AObjekt))
                UntermenuZu(Menu);
        } else if (AEvent->type() == QEvent::Show) {
            if (auto *Menu = qobject_cast<QMenu *>(AObjekt))
                MenuAuf(Menu);
        }
        return QObject::eventFilter(AObjekt, AEvent);
    }

private:
    // As the context-menu key: a keyboard context-menu event for the focused control, at
    // its text cursor (or its middle).
    static bool KontextMenuTaste() {
        QWidget *Ziel = QApplication::focusWidget();
        if (!Ziel || !Ziel->isEnabled())
            return false;
        QPoint Punkt = Ziel->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        if (auto *Liste = qobject_cast<QAbstractItemView *>(Ziel)) {
            const QRect Zeile = Liste->visualRect(Liste->currentIndex());
            Punkt = Zeile.isValid() ? Liste->viewport()->mapTo(Liste, Zeile.center())
                                    : Liste->rect().center();
        } else if (!Ziel->rect().contains(Punkt)) {
            Punkt = Ziel->rect().center();
        }
        QContextMenuEvent Ereignis(QContextMenuEvent::Keyboard, Punkt, Ziel->mapToGlobal(Punkt),
                                   Qt::NoModifier);
        QCoreApplication::sendEvent(Ziel, &Ereignis);
        return true;
    }

    // F10: the first menu of the active window's menu bar opens with its first usable item,
    // as on the desktops. False when the window has no menu bar.
    static bool MenuleisteOeffnen() {
        QWidget *Fenster = QApplication::activeWindow();
        QMenuBar *Leiste = nullptr;
        if (Fenster)
            for (QMenuBar *B : Fenster->findChildren<QMenuBar *>())
                if (B->window() == Fenster && B->isVisible())
                    Leiste = B;
        if (!Leiste)
            return false;
        for (QAction *A : Leiste->actions()) {
            if (!A->isVisible() || !A->isEnabled() || !A->menu())
                continue;
            Leiste->setActiveAction(A);
            QMenu *Menu = A->menu();
            if (Menu->isVisible() && !Menu->activeAction())
                for (QAction *P : Menu->actions())
                    if (P->isVisible() && P->isEnabled() && !P->isSeparator()) {
                        Menu->setActiveAction(P);
                        break;
                    }
            return true;
        }
        return false;
    }

    // A menu of the menu bar that opens (Left and Right go from one to the next) is the
    // focus with its active item once it is shown: the screen reader names the menu and the
    // item.
    static void MenuAuf(QMenu *AMenu) {
        bool LeisteS = false;
        for (QObject *O : AMenu->menuAction()->associatedObjects())
            LeisteS = LeisteS || qobject_cast<QMenuBar *>(O);
        if (!LeisteS)
            return;
        QPointer<QMenu> Menu = AMenu;
        QTimer::singleShot(0, AMenu, [Menu] {
            if (!Menu || !Menu->isVisible() || !Menu->activeAction() ||
                QApplication::activePopupWidget() != Menu)
                return;
            FokusMelden(Menu, int(Menu->actions().indexOf(Menu->activeAction())));
        });
    }

    // When a submenu closes and the menu it came from stays open, the item that opened it is
    // the focus again: Qt reports nothing, and the screen reader would stay with the closed
    // submenu, silent until the menu bar is reached.
    static void UntermenuZu(QMenu *AMenu) {
        QPointer<QMenu> Eltern;
        for (QObject *O : AMenu->menuAction()->associatedObjects())
            if (auto *M = qobject_cast<QMenu *>(O))
                Eltern = M;
        if (!Eltern) {
            // The last menu closed: the control that has the keyboard focus is reported
            // again, since Qt leaves it unsaid when the focus did not move (a context menu
            // closed with Escape); the screen reader would stay with the closed menu.
            // The menu bar, when it keeps the keyboard (Escape from one of its menus), names
            // the menu it stands on.
            QTimer::singleShot(0, qApp, [] {
                QWidget *W = QApplication::focusWidget();
                if (!W || QApplication::activePopupWidget() || !W->isVisible())
                    return;
                auto *Leiste = qobject_cast<QMenuBar *>(W);
                if (Leiste && Leiste->activeAction()) {
                    FokusMelden(Leiste, int(Leiste->actions().indexOf(Leiste->activeAction())));
                    return;
                }
                FokusMelden(W, -1);
                // A list, then its current line (Qt names only the list).
                if (auto *Liste = qobject_cast<QAbstractItemView *>(W))
                    if (Liste->currentIndex().isValid())
                        FokusMelden(Liste, Liste->currentIndex().row());
            });
            return;
        }
        QTimer::singleShot(0, Eltern, [Eltern] {
            if (!Eltern || !Eltern->isVisible() || !Eltern->activeAction())
                return;
            FokusMelden(Eltern, int(Eltern->actions().indexOf(Eltern->activeAction())));
        });
    }
};

const char *const AnsagenMerker = "kalvoraZeilenAnsagen";

// Reports the current line of its list as the focus after the list received it.
class TZeilenAnsage : public QObject {
public:
    explicit TZeilenAnsage(QAbstractItemView *AListe) : QObject(AListe), FListe(AListe) {}

protected:
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override {
        if (AObjekt == FListe && AEvent->type() == QEvent::FocusIn) {
            // After the current event: the list itself is named first.
            QTimer::singleShot(0, this, [this] {
                if (!FListe || !FListe->hasFocus())
                    return;
                QModelIndex I = FListe->currentIndex();
                // A list that marks its value by selection only (Qt's font sizes).
                if (!I.isValid() && FListe->selectionModel())
                    I = FListe->selectionModel()->selectedIndexes().value(0);
                if (!I.isValid())
                    return;
                FListe->setProperty(AnsagenMerker, FListe->property(AnsagenMerker).toInt() + 1);
                FokusMelden(FListe, I.row());
            });
        }
        return QObject::eventFilter(AObjekt, AEvent);
    }

private:
    QPointer<QAbstractItemView> FListe;
};

} // namespace

namespace {
// The last control that had the focus and is not a menu bar or menu.
QPointer<QWidget> GVorLeiste;
} // namespace

QWidget *FokusVorMenuleiste(const QWidget *AFenster) {
    if (!AFenster || !qobject_cast<QMenuBar *>(AFenster->focusWidget()) || !GVorLeiste ||
        GVorLeiste->window() != AFenster)
        return nullptr;
    return GVorLeiste;
}

void VorlesehilfenEinrichten() {
    static bool EingerichtetS = false;
    if (EingerichtetS || !qApp)
        return;
    EingerichtetS = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *AAlt, QWidget *ANeu) {
        // The last control with the focus that is not a menu bar (the menu bar takes the
        // focus also without telling, while a menu is open).
        Q_UNUSED(AAlt);
        if (ANeu && !qobject_cast<QMenuBar *>(ANeu) && !qobject_cast<QMenu *>(ANeu))
            GVorLeiste = ANeu;
    });
    QAccessible::installFactory(Fabrik);
    QAccessible::installUpdateHandler(&Weiterreichen);
    QApplication::setStyle(new TAltStil);
    qApp->installEventFilter(new TVorlesefilter(qApp));
}

QStringList MenuPunktTasten(const QAction *AAction) {
    if (!AAction || AAction->isSeparator())
        return {};
    QString Kurz;
    if (!AAction->shortcut().isEmpty())
        Kurz = AAction->shortcut().toString(QKeySequence::NativeText);
    return {Kuerzel(AAction->text()), QString(), Kurz};
}

void ListeSagtZeile(QAbstractItemView *AListe) {
    static const char *const Merker = "kalvoraSagtZeile";
    if (!AListe || AListe->property(Merker).toBool())
        return;
    AListe->setProperty(Merker, true);
    AListe->installEventFilter(new TZeilenAnsage(AListe));
}

void GanzLesen(QLineEdit *AEdit) {
    if (!AEdit || AEdit->property(GanzLesenMerker).toBool())
        return;
    AEdit->setProperty(GanzLesenMerker, true);
    VorlesehilfenEinrichten();
    // An interface Qt made already (while the window was built) gives way to the new one.
    if (QAccessibleInterface *Alt = QAccessible::queryAccessibleInterface(AEdit);
        Alt && !dynamic_cast<TEditZugang *>(Alt))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(Alt));
}

void MeldungZeigen(QLineEdit *AZeile, const QString &AText) {
    static const char *const MeldungMerker = "kalvoraMeldungAnsagen";
    if (!AZeile)
        return;
    if (!AZeile->isVisible() || !AZeile->hasFocus()) {
        AZeile->setText(AText);
        AZeile->setCursorPosition(0);
        return;
    }
    TAuswahlStille Ruhe(AZeile);
    const QString Alt = AZeile->text();
    AZeile->deselect();
    AZeile->setCursorPosition(0);
    AZeile->insert(AText);
    // The old text goes out in two pieces, each one event for the screen reader: one event
    // per character (a long text) keeps it busy for seconds, and it then reads the line only
    // when the next text stands in it. No piece is the old or the new text, which stood
    // selected: the screen reader would say that the selection was deleted.
    const auto Anders = [&](const QString &AStueck) {
        return AStueck.trimmed() != Alt.trimmed() && AStueck.trimmed() != AText.trimmed();
    };
    qsizetype Teil = 0;
    for (qsizetype K = Alt.size() / 2; K > 0 && !Teil; --K)
        if (Anders(Alt.left(K)) && Anders(Alt.mid(K)))
            Teil = K;
    const qsizetype Anfang = AText.size();
    if (Teil) {
        AZeile->setSelection(Anfang, Teil);
        AZeile->del();
        AZeile->setSelection(Anfang, Alt.size() - Teil);
        AZeile->del();
    } else {
        for (qsizetype I = 0; I < Alt.size(); ++I)
            AZeile->del();
    }
    if (AZeile->text() != AText)
        AZeile->setText(AText);
    AZeile->selectAll();
    AZeile->setProperty(MeldungMerker, AZeile->property(MeldungMerker).toInt() + 1);
}

int MeldungAnsagen(const QLineEdit *AZeile) {
    return AZeile ? AZeile->property("kalvoraMeldungAnsagen").toInt() : 0;
}

bool KontextMenuZeigen(QMenu *AMenu, const QPoint &AGlobal) {
    QAction *Erster = nullptr;
    for (QAction *A : AMenu->actions())
        if (A->isVisible() && A->isEnabled() && !A->isSeparator()) {
            Erster = A;
            break;
        }
    if (!Erster)
        return false;
    AMenu->popup(AGlobal);
    AMenu->setActiveAction(Erster);
    return true;
}

bool Verschwiegen(const QAccessibleEvent *AEreignis) {
    return Verschweigen(AEreignis);
}

TAuswahlStille::TAuswahlStille(QObject *AObjekt) : FObjekt(AObjekt) {
    if (FObjekt)
        FObjekt->setProperty(StilleMerker, FObjekt->property(StilleMerker).toInt() + 1);
}

TAuswahlStille::~TAuswahlStille() {
    if (FObjekt)
        FObjekt->setProperty(StilleMerker, FObjekt->property(StilleMerker).toInt() - 1);
}

int ZeilenAnsagen(const QAbstractItemView *AListe) {
    return AListe ? AListe->property(AnsagenMerker).toInt() : 0;
}

void Ansagen(QWidget *AFenster, const QString &AText) {
    static const char *const AnsagenMerker = "kalvoraAnsagen";
    if (!AFenster || AText.isEmpty())
        return;
    AFenster = AFenster->window();
    VorlesehilfenEinrichten();
    QWidget *Ansage = AFenster->findChild<QWidget *>(QLatin1String(AnsageName));
    if (!Ansage) {
        Ansage = new QWidget(AFenster);
        Ansage->setObjectName(QLatin1String(AnsageName));
        Ansage->setFocusPolicy(Qt::NoFocus);
        Ansage->setGeometry(0, 0, 0, 0);
    }
    if (auto *Haupt = qobject_cast<QMainWindow *>(AFenster))
        Haupt->statusBar()->showMessage(AText, 5000);
    AFenster->setProperty(AnsagenMerker, AFenster->property(AnsagenMerker).toStringList() << AText);
    // Shown anew for every text: Orca speaks a notification as it appears.
    Ansage->hide();
    Ansage->setAccessibleName(AText);
    Ansage->show();
}

QStringList Ansagen(const QWidget *AFenster) {
    return AFenster ? AFenster->window()->property("kalvoraAnsagen").toStringList() : QStringList();
}

void SchalterAnsagen(QWidget *AFenster, const QString &ACaption, bool AEinS) {
    QString Name = OhneUnd(ACaption);
    if (Name.endsWith(QLatin1String(" ein")))
        Name.chop(4);
    Ansagen(AFenster, Name + (AEinS ? QStringLiteral(": ein") : QStringLiteral(": aus")));
}

namespace {

// AktivHalten's watch: lives 1.5 s. The desktop is asked for the focus first; when the
// program still has no active window a moment later although the window is shown (the
// keys reach it, but Qt was told of no focus), the window is made the active one.
class TAktivWaechter : public QObject {
public:
    explicit TAktivWaechter(QWidget *AFenster) : QObject(AFenster), FFenster(AFenster) {
        AFenster->installEventFilter(this);
        QTimer::singleShot(1500, this, [this] { deleteLater(); });
        Pruefen();
    }

protected:
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override {
        if (AObjekt == FFenster && AEvent->type() == QEvent::WindowDeactivate)
            QTimer::singleShot(0, this, [this] { Pruefen(); });
        return QObject::eventFilter(AObjekt, AEvent);
    }

private:
    bool OhneFokus() const {
        return FFenster && FFenster->isVisible() && !FFenster->isMinimized() &&
               !QApplication::activeWindow() && !QApplication::activeModalWidget() &&
               !QApplication::activePopupWidget();
    }

    void Pruefen() {
        if (!OhneFokus())
            return;
        FFenster->activateWindow();
        QTimer::singleShot(150, this, [this] {
            if (OhneFokus())
                QApplication::setActiveWindow(FFenster);
        });
    }

    QPointer<QWidget> FFenster;
};

} // namespace

void AktivHalten(QWidget *AFenster) {
    if (AFenster && AFenster->isWindow())
        new TAktivWaechter(AFenster);
}

namespace {

// Escape on a tool button of a dialog closes the dialog.
class TEscapeSchliesst : public QObject {
public:
    explicit TEscapeSchliesst(QDialog *ADialog) : QObject(ADialog), FDialog(ADialog) {}

protected:
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override {
        if (AEvent->type() == QEvent::KeyPress && FDialog && qobject_cast<QToolButton *>(AObjekt)) {
            auto *Taste = static_cast<QKeyEvent *>(AEvent);
            if (Taste->key() == Qt::Key_Escape &&
                (Taste->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                FDialog->reject();
                return true;
            }
        }
        return QObject::eventFilter(AObjekt, AEvent);
    }

private:
    QPointer<QDialog> FDialog;
};

} // namespace

void DateiDialogVorlesen(QWidget *ADialog) {
    auto *Dialog = qobject_cast<QDialog *>(ADialog);
    if (!Dialog)
        return;
    if (auto *Typ = Dialog->findChild<QWidget *>(QStringLiteral("fileTypeLabel"))) {
        Typ->setProperty(StummMerker, true);
        VorlesehilfenEinrichten();
        if (QAccessibleInterface *Alt = QAccessible::queryAccessibleInterface(Typ);
            Alt && !dynamic_cast<TStummesLabel *>(Alt))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(Alt));
    }
    auto *Filter = new TEscapeSchliesst(Dialog);
    for (QToolButton *Knopf : Dialog->findChildren<QToolButton *>())
        Knopf->installEventFilter(Filter);
}
