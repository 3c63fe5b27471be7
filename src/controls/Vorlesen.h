#pragma once

#include <QPointer>
#include <QStringList>

class QAbstractItemView;
class QAccessibleEvent;
class QAction;
class QLineEdit;
class QMenu;
class QPoint;
class QWidget;

// What a screen reader (Orca over AT-SPI) needs from this Qt version beyond the plain
// widgets. Every window uses these helpers instead of its own variant; see the section on
// screen readers in ARCHITECTURE.md.

// Once, after the application object exists:
// - menu items report their shortcut as the accelerator a screen reader speaks ("Strg+J"),
//   with the mnemonic, in the three-part key binding ("j;;Strg+J");
// - Shift+F10 opens the context menu of the focused control, as the context-menu key does;
// - when a submenu closes, the item of the menu it came from is reported as the focus again;
// - a menu bar's menu is heard by name before its item whenever it is reached ("Suchen Menü");
// - a control that is not shown never speaks, nor does a selection change in a control
//   without the focus (see Verschwiegen).
void VorlesehilfenEinrichten();

// Whether VorlesehilfenEinrichten keeps AEreignis from the screen reader.
bool Verschwiegen(const QAccessibleEvent *AEreignis);
// What Qt hands to the screen-reader bridge once VorlesehilfenEinrichten ran: passes on what
// is not kept quiet and remembers the focus (tests call it directly).
void Weiterreichen(QAccessibleEvent *AEreignis);

// While it lives, selection changes and caret moves of AObjekt (an edit line whose text the
// program replaces) do not reach the screen reader: Orca would say "Selection deleted" and the
// difference of the old and the new selection. The new text, selected, is read from the
// text change itself.
class TAuswahlStille {
public:
    explicit TAuswahlStille(QObject *AObjekt);
    ~TAuswahlStille();
    TAuswahlStille(const TAuswahlStille &) = delete;
    TAuswahlStille &operator=(const TAuswahlStille &) = delete;

private:
    QPointer<QObject> FObjekt;
};

// The key binding a screen reader reads for a menu item: mnemonic, path (empty) and
// shortcut, as VorlesehilfenEinrichten makes the items report it.
QStringList MenuPunktTasten(const QAction *AAction);

// A list that reports its current line as the focus whenever it receives the keyboard focus
// (on the dialog's opening, after a question over it was answered, after Tab): without it
// only the list itself is named.
void ListeSagtZeile(QAbstractItemView *AListe);
// How many times the list reported its current line so (tests; the offscreen platform has no
// screen-reader bridge to listen to).
int ZeilenAnsagen(const QAbstractItemView *AListe);

// An edit line whose text a screen reader reads whole when it gets the focus (Orca 43 drops
// the last character of a Qt 6.4 edit line otherwise: see TEditZugang).
void GanzLesen(QLineEdit *AEdit);

// Puts AText into a read-only edit line that serves as a status line (a dialog's progress
// and result) so that a screen reader at it speaks the new text: the new text goes in before
// the old one, the old one goes out in two pieces (neither of them the old or the new text),
// and the new text stands selected, with the selection changes kept quiet (TAuswahlStille).
// A line that is not shown or has not the focus takes the text quietly; it is read when it
// gets the focus.
void MeldungZeigen(QLineEdit *AZeile, const QString &AText);
// How many texts MeldungZeigen put into AZeile while it had the focus (tests).
int MeldungAnsagen(const QLineEdit *AZeile);

// Opens AMenu at AGlobal (a control's context menu) with its first usable item active, so
// that the item is spoken at once. False when the menu has no usable item (it then stays
// closed).
bool KontextMenuZeigen(QMenu *AMenu, const QPoint &AGlobal);

// Says AText to the screen reader without moving the focus (the calendar was saved, a
// switch's new state, a new window title): a notification of AFenster's (a window) that is
// shown for the text. Qt 6.4 has no announcement of its own; Orca speaks a notification
// when it appears. The status bar of a main window shows the text too.
void Ansagen(QWidget *AFenster, const QString &AText);
// The texts Ansagen said in AFenster so far (tests).
QStringList Ansagen(const QWidget *AFenster);
// Says a switch's new state: its caption without the mnemonic and its trailing " ein"
// ("Kale&nderwochen ein" -> "Kalenderwochen: ein" / "Kalenderwochen: aus").
void SchalterAnsagen(QWidget *AFenster, const QString &ACaption, bool AEinS);

// The control that had the keyboard focus in AFenster before its menu bar took it (Alt, F10,
// Escape from a menu), while the menu bar has it; else null. Commands that need the focus in
// a control ask for this one.
QWidget *FokusVorMenuleiste(const QWidget *AFenster);

// After a dialog that is destroyed as it closes (Qt's file dialogs) the desktop sometimes
// leaves no window of the program active: the screen reader then ignores AFenster and its
// keys. For a short while after the call, AFenster asks for the focus again when it loses it
// to no other window.
void AktivHalten(QWidget *AFenster);

// What Qt's own file dialog needs to be used by ear: the file type's label is not read with
// the dialog's title (its list names the chosen filter), and Escape on one of its tool
// buttons closes the dialog at the first press, as everywhere else in it (Qt's detail-view
// button takes the first press).
void DateiDialogVorlesen(QWidget *ADialog);
