// The entry commands: new, edit, activate and deactivate, delete, hide, copy, cut and paste,
// jumps within a series, import of one entry, purge of expired entries, mail; their menu
// items, enabled and checked states, and Enter in the day list.

#include "TForm1.h"

#include "TTagesListBox.h"
#include "controls/TDatePicker.h"
#include "controls/Vorlesen.h"
#include "data/DateiText.h"
#include "data/EintragText.h"
#include "data/Eintragsbefehle.h"
#include "data/ResConst.h"
#include "editor/TNeuForm.h"
#include "platform/Klang.h"
#include "platform/Meldungen.h"
#include "platform/Shell.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

namespace {

// Enter without a modifier in the day list.
class TEnterFilter : public QObject {
public:
    // The list is the QObject parent and so deletes the filter with itself; the form is only
    // pointed to, not owned.
    TEnterFilter(QObject *AListe, TForm1 *AForm) : QObject(AListe), FForm(AForm) {}

    // Returning true consumes the key, so the list's own key handling does not see Enter;
    // everything else is passed on by returning false.
    bool eventFilter(QObject *, QEvent *AEvent) override {
        if (AEvent->type() != QEvent::KeyPress)
            return false;
        auto *E = static_cast<QKeyEvent *>(AEvent);
        // The keypad's Enter carries KeypadModifier, so that one bit is masked out before the
        // test. Plain Enter and keypad Enter get through, while Shift+Enter or Ctrl+Enter leave a
        // bit standing and stay with the list.
        if ((E->key() != Qt::Key_Return && E->key() != Qt::Key_Enter) ||
            (E->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)))
            return false;
        FForm->ListBox1KeyPress();
        return true;
    }

private:
    TForm1 *FForm;
};

// One row of a menu table. Name becomes the object name under which the update methods later look
// the action up, so a renamed row must be renamed there too. What Tag means depends on the
// handler: 1 and 2 are activate and deactivate for one, the single span and the whole series for
// the other.
struct TEintragItem {
    const char *Name;
    const char16_t *Caption;
    QKeyCombination Kurz;
    int Tag;
};

// The items of "A&ktionen" in menu order ("-" names a separator).
const TEintragItem AktItems[] = {
    {"MenuAktAkt", u"Eintrag &aktivieren", {}, 1},
    {"MenuAktDeakt", u"Eintrag &deaktivieren", {}, 2},
    {"MenuAktAusblenden", u"Eintrag und alle nachfolgenden Einträge ausblenden", {}, 0},
    {"MenuAktImport", u"Eintrag importieren", {}, 0},
    {"MenuAktMail", u"Eintrag per &Mail versenden...", {}, 0},
    {"MenuAktLoeschen", u"Eintrag &löschen", QKeyCombination(Qt::Key_Delete), 1},
    {"MenuAktAlleLoeschen", u"Eintrag &und alle dazugehörigen Einträge löschen",
     Qt::SHIFT | Qt::Key_Delete, 2},
    {"MenuAktLoeschfunktion",
     u"Alle mit \"Lö&schfunktion\" gekennzeichneten abgelaufenen Einträge löschen",
     Qt::CTRL | Qt::Key_A, 0},
};

// Tag 1 leads backwards (first, previous) and 2 forwards (last, next). Which of the two handlers a
// row gets is read from its key when the menu is built, and SprungMenuUpdate walks the same table
// to enable the items.
const TEintragItem SprungItems[] = {
    {"MenuSprungErster", u"Sprung zum &ersten dazugehörigen Eintrag", Qt::CTRL | Qt::Key_Home, 1},
    {"MenuSprungLetzter", u"Sprung zum &letzten dazugehörigen Eintrag", Qt::CTRL | Qt::Key_End, 2},
    {"MenuSprungVoriger", u"Sprung zum &vorigen dazugehörigen Eintrag", Qt::CTRL | Qt::Key_Left, 1},
    {"MenuSprungNaechster", u"Sprung zum &nächsten dazugehörigen Eintrag", Qt::CTRL | Qt::Key_Right,
     2},
};

// Creates the action with AMenu as its owner but does not put it into the menu; the caller does
// that and thereby decides its place. Without AKurz no shortcut is set, which the context menu
// relies on: the same keys on two enabled actions of one window would be ambiguous to Qt, and
// neither would be triggered.
QAction *NeuesItem(QMenu *AMenu, const QString &AName, const QString &ACaption,
                   QKeySequence AKurz = {}) {
    auto *A = new QAction(ACaption, AMenu);
    A->setObjectName(AName);
    if (!AKurz.isEmpty()) {
        A->setShortcut(AKurz);
        A->setShortcutContext(Qt::WindowShortcut);
    }
    return A;
}

} // namespace

// Needs the menus MenuAktionen, MenuSpruenge and PuLb1 and the list ListBox1 to exist already. It
// is meant for a single call, because a second one would add every item and the event filter
// again.
void TForm1::EintragMenusErstellen() {
    // "&Bearbeiten" stands after "&Datei".
    MenuBearbeiten = new QMenu(QStringLiteral("&Bearbeiten"), this);
    MenuBearbeiten->setObjectName(QStringLiteral("MenuBearbeiten"));
    menuBar()->insertMenu(MenuAktionen->menuAction(), MenuBearbeiten);

    struct TBearbItem {
        const char *Name;
        const char16_t *Caption;
        const char16_t *PuCaption;
        QKeyCombination Kurz;
        void (TForm1::*Befehl)();
    };
    const TBearbItem BearbItems[] = {
        {"Kopieren", u"&Kopieren", u"Kopieren", Qt::CTRL | Qt::Key_C,
         &TForm1::MenuBearbKopierenClick},
        {"Ausschneiden", u"&Ausschneiden", u"Ausschneiden", Qt::CTRL | Qt::Key_X,
         &TForm1::MenuBearbAusschneidenClick},
        {"Einfuegen", u"&Einfügen", u"Einfügen", Qt::CTRL | Qt::Key_V,
         &TForm1::MenuBearbEinfuegenClick},
    };

    // "A&ktionen": new and edit at the top, the commands on one entry before the paging.
    QAction *VorAkt = MenuAktionen->actions().value(0);
    QAction *Neu =
        NeuesItem(MenuAktionen, QStringLiteral("MenuAktNeu"), QStringLiteral("&Neuer Eintrag..."),
                  QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction *Bearb =
        NeuesItem(MenuAktionen, QStringLiteral("MenuAktBearbeiten"),
                  QStringLiteral("Eintrag &bearbeiten..."), QKeySequence(Qt::CTRL | Qt::Key_B));
    // VorAkt is the item that stood first before anything was added, and each insertion goes
    // directly before it, so the order of the calls is the order in the menu. In an empty menu
    // value(0) gives nullptr, and Qt then appends instead.
    MenuAktionen->insertAction(VorAkt, Neu);
    MenuAktionen->insertAction(VorAkt, Bearb);
    MenuAktionen->insertSeparator(VorAkt);
    connect(Neu, &QAction::triggered, this, &TForm1::MenuAktNeuClick);
    connect(Bearb, &QAction::triggered, this, &TForm1::MenuAktBearbeitenClick);
    auto *AktGruppe = new QActionGroup(MenuAktionen);
    // At most one of the two is checked, but none is allowed as well. AktMenuPuLb1Update needs
    // that: without a selected entry it clears both marks, which a strictly exclusive group would
    // refuse.
    AktGruppe->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TEintragItem &I : AktItems) {
        QAction *A = NeuesItem(MenuAktionen, QString::fromLatin1(I.Name),
                               QString::fromUtf16(I.Caption), QKeySequence(I.Kurz));
        A->setData(I.Tag);
        MenuAktionen->insertAction(VorAkt, A);
        const QString Name = A->objectName();
        const int Tag = I.Tag;
        // The handler is chosen by object name, so the names here must match those in AktItems
        // exactly.
        if (Name == QLatin1String("MenuAktAkt") || Name == QLatin1String("MenuAktDeakt")) {
            A->setCheckable(true);
            A->setActionGroup(AktGruppe);
            connect(A, &QAction::triggered, this, [this, Tag] { MenuAktAktDeaktClick(Tag); });
        } else if (Name == QLatin1String("MenuAktAusblenden")) {
            connect(A, &QAction::triggered, this, &TForm1::MenuAktAusblendenClick);
        } else if (Name == QLatin1String("MenuAktImport")) {
            connect(A, &QAction::triggered, this, &TForm1::MenuAktImportClick);
        } else if (Name == QLatin1String("MenuAktMail")) {
            connect(A, &QAction::triggered, this, &TForm1::MenuAktMailClick);
        } else if (Name == QLatin1String("MenuAktLoeschfunktion")) {
            connect(A, &QAction::triggered, this, &TForm1::MenuAktLoeschfunktionClick);
        } else {
            // This branch takes every row not named above, at present the two delete commands. A
            // new row in AktItems needs a branch of its own, or its click would ask to delete.
            connect(A, &QAction::triggered, this, [this, Tag] { MenuAktLoeschenClick(Tag); });
        }
    }
    // The separator is only wanted when older items follow the inserted ones.
    if (VorAkt)
        MenuAktionen->insertSeparator(VorAkt);

    for (const TBearbItem &I : BearbItems) {
        QAction *A =
            NeuesItem(MenuBearbeiten, QStringLiteral("MenuBearb") + QString::fromLatin1(I.Name),
                      QString::fromUtf16(I.Caption), QKeySequence(I.Kurz));
        MenuBearbeiten->addAction(A);
        connect(A, &QAction::triggered, this, I.Befehl);
    }

    for (const TEintragItem &I : SprungItems) {
        QAction *A = NeuesItem(MenuSpruenge, QString::fromLatin1(I.Name),
                               QString::fromUtf16(I.Caption), QKeySequence(I.Kurz));
        A->setData(I.Tag);
        MenuSpruenge->addAction(A);
        const int Tag = I.Tag;
        // Home and End go to the ends of the series, the remaining keys (Left, Right) one step. A
        // changed shortcut in SprungItems can therefore also change the handler.
        if (I.Kurz.key() == Qt::Key_Home || I.Kurz.key() == Qt::Key_End)
            connect(A, &QAction::triggered, this,
                    [this, Tag] { MenuSprungErsterLetzterClick(Tag); });
        else
            connect(A, &QAction::triggered, this,
                    [this, Tag] { MenuSprungVorigerNaechsterClick(Tag); });
    }

    // The day list's context menu: the same commands without shortcuts, before the hidden
    // copies of the display switches.
    QAction *VorPu = PuLb1->actions().value(0);
    // Inserts before the item that was first until now, so the items appear in the order of the
    // calls below. The action is returned so that it can be connected in the same statement.
    const auto PuItem = [&](const char *AName, const QString &ACaption) {
        QAction *A = NeuesItem(PuLb1, QString::fromLatin1(AName), ACaption);
        PuLb1->insertAction(VorPu, A);
        return A;
    };
    connect(PuItem("PuLb1Neu", QStringLiteral("&Neuer Eintrag...")), &QAction::triggered, this,
            &TForm1::MenuAktNeuClick);
    connect(PuItem("PuLb1Bearbeiten", QStringLiteral("Eintrag &bearbeiten...")),
            &QAction::triggered, this, &TForm1::MenuAktBearbeitenClick);
    connect(PuItem("PuLb1Kopieren", QStringLiteral("Kopieren")), &QAction::triggered, this,
            &TForm1::MenuBearbKopierenClick);
    connect(PuItem("PuLb1Ausschneiden", QStringLiteral("Ausschneiden")), &QAction::triggered, this,
            &TForm1::MenuBearbAusschneidenClick);
    connect(PuItem("PuLb1Einfuegen", QStringLiteral("Einfügen")), &QAction::triggered, this,
            &TForm1::MenuBearbEinfuegenClick);
    // The context menu has a group of its own. In a group shared with the main menu only one of
    // the four actions could be checked, yet both menus have to show the same state.
    auto *PuGruppe = new QActionGroup(PuLb1);
    PuGruppe->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int Tag : {1, 2}) {
        QAction *A = PuItem(Tag == 1 ? "PuLb1Akt" : "PuLb1Deakt",
                            Tag == 1 ? QStringLiteral("Eintrag &aktivieren")
                                     : QStringLiteral("Eintrag &deaktivieren"));
        A->setCheckable(true);
        A->setActionGroup(PuGruppe);
        A->setData(Tag);
        connect(A, &QAction::triggered, this, [this, Tag] { MenuAktAktDeaktClick(Tag); });
    }
    connect(PuItem("PuLb1Import", QStringLiteral("Eintrag importieren")), &QAction::triggered, this,
            &TForm1::MenuAktImportClick);
    connect(PuItem("PuLb1Mail", QStringLiteral("Eintrag per Mail versenden...")),
            &QAction::triggered, this, &TForm1::MenuAktMailClick);
    connect(PuItem("PuLb1Loeschen", QStringLiteral("Eintrag &löschen")), &QAction::triggered, this,
            [this] { MenuAktLoeschenClick(1); });
    connect(PuItem("PuLb1Ausblenden",
                   QStringLiteral("Eintrag und alle nachfolgenden Einträge ausblenden")),
            &QAction::triggered, this, &TForm1::MenuAktAusblendenClick);
    QAction *PuAlle = PuItem("PuLb1AlleLoeschen",
                             QStringLiteral("Eintrag und alle dazugehörigen Einträge löschen"));
    // The item starts out hidden, but AktMenuPuLb1Update still maintains its enabled state.
    PuAlle->setVisible(false);
    connect(PuAlle, &QAction::triggered, this, [this] { MenuAktLoeschenClick(2); });

    for (QMenu *Menu : {MenuBearbeiten})
        connect(Menu, &QMenu::aboutToShow, this, &TForm1::MenuUpdate);

    ListBox1->installEventFilter(new TEnterFilter(ListBox1, this));
}

// ---- states

bool TForm1::ListeHatFokus() const {
    // The menu bar takes the focus while it is worked with the keys (Alt, F10); the list
    // that had it is meant then.
    return ListBox1->hasFocus() || focusWidget() == ListBox1 ||
           FokusVorMenuleiste(this) == ListBox1;
}

// Gives the day of the selected row. On false ATag is untouched, so callers test the result before
// using it.
bool TForm1::GewaehlterTag(TDateTime &ATag) const {
    const int Row = ListBox1->currentRow();
    // The current row is -1 when there is none, and a row can be current without being selected;
    // neither counts as a chosen day.
    if (Row < 0 || Row >= Tage().size() || !ListBox1->Gewaehlt(Row))
        return false;
    bool OkS = false;
    // The date found in the row itself comes first; the day list's own date for the row is used
    // only when ZeilenDatum reports failure.
    ATag = ZeilenDatum(Tage().Sicht(Row), &OkS);
    if (!OkS)
        ATag = Tage().Datum(Row);
    return true;
}

// Only the link to the series the memo came from is cut. The memo itself stays, with its own copy
// of the dates in Datums.
void TForm1::GemerktLoesen() {
    if (Gemerkt)
        Gemerkt->DatenClass = nullptr;
}

// Drops the link when its series is no longer found in Daten. It has to run after any removal that
// does not clear the link itself, before something follows the pointer.
void TForm1::GemerktPruefen() {
    if (Gemerkt && Gemerkt->DatenClass && !SerieVorhanden(Daten, Gemerkt->DatenClass))
        Gemerkt->DatenClass = nullptr;
}

// This is more than a query: the link is checked first, and possibly cleared, so that
// EinfuegenPruefen does not get a series that has gone.
bool TForm1::EinfuegenOk() {
    TDateTime Tag = 0;
    if (!Gemerkt || !GewaehlterTag(Tag))
        return false;
    GemerktPruefen();
    return EinfuegenPruefen(*Gemerkt, Tag);
}

// An IdDatei of 0 marks a series of the edited calendar, any other value one from an additional
// file. With the focus in the list, an own entry can be edited, deleted, switched and mailed, a
// foreign one only imported or mailed. Without the focus these commands are disabled, while the
// check marks still show the entry's state.
void TForm1::AktMenuPuLb1Update() {
    const std::optional<TTagClass> T = AktTagClass();
    const bool FokusS = ListeHatFokus();
    // The range of DatumNr is tested here because the entry is read by that index further down.
    const bool TagS = T && T->DatenClass && T->DatumNr >= 0 && T->DatumNr < T->DatenClass->Count();
    const bool EigenS = TagS && T->DatenClass->IdDatei == 0 && FokusS;
    const bool FremdS = TagS && T->DatenClass->IdDatei != 0 && FokusS;
    bool AusblendenS = false;
    bool AktivS = false;
    bool DeaktivS = false;
    if (TagS) {
        // Hiding needs at least one entry before the selected span: VonNr 0 leaves the command
        // disabled, VonNr 2 enables it. MenuAktAusblendenClick applies the same limit.
        AusblendenS = EigenS && T->DatenClass->FindeDatumVonBisNr(*T).VonNr > 0;
        AktivS = (*T->DatenClass)[T->DatumNr].AktivTyp == avAktiv;
        // Every state other than avAktiv counts as deactivated, so exactly one of the two marks is
        // set for an entry.
        DeaktivS = !AktivS;
    }
    const auto Setze = [this](const char *AName, bool AEnabledS) {
        if (QAction *A = Aktion(QString::fromLatin1(AName)))
            A->setEnabled(AEnabledS);
    };
    // setChecked does not emit triggered, so setting a mark from here does not start
    // MenuAktAktDeaktClick.
    const auto Haken = [this](const char *AName, bool ACheckedS) {
        if (QAction *A = Aktion(QString::fromLatin1(AName)))
            A->setChecked(ACheckedS);
    };
    Setze("MenuAktNeu", true);
    Setze("PuLb1Neu", true);
    // This command works on the whole calendar, so neither the selection nor the focus matters.
    Setze("MenuAktLoeschfunktion", Daten.CountLoeschfunktion() > 0);
    for (const char *N : {"MenuAktImport", "PuLb1Import"})
        Setze(N, FremdS);
    for (const char *N : {"MenuAktAusblenden", "PuLb1Ausblenden"})
        Setze(N, AusblendenS);
    for (const char *N : {"MenuAktMail", "PuLb1Mail"})
        Setze(N, TagS && FokusS);
    for (const char *N : {"MenuAktLoeschen", "PuLb1Loeschen", "MenuAktAlleLoeschen",
                          "PuLb1AlleLoeschen", "MenuAktAkt", "PuLb1Akt", "MenuAktDeakt",
                          "PuLb1Deakt", "MenuAktBearbeiten", "PuLb1Bearbeiten"})
        Setze(N, EigenS);
    for (const char *N : {"MenuAktAkt", "PuLb1Akt"})
        Haken(N, TagS && AktivS);
    for (const char *N : {"MenuAktDeakt", "PuLb1Deakt"})
        Haken(N, TagS && DeaktivS);
}

void TForm1::BearbMenuPuLb1Update() {
    const std::optional<TTagClass> T = AktTagClass();
    const bool EigenS = T && T->DatenClass && T->DatenClass->IdDatei == 0 && ListeHatFokus();
    // The memo and the focus are tested first; only then does EinfuegenOk look at the day and the
    // series.
    const bool EinfuegenS = Gemerkt && ListeHatFokus() && EinfuegenOk();
    for (const char *N :
         {"MenuBearbKopieren", "PuLb1Kopieren", "MenuBearbAusschneiden", "PuLb1Ausschneiden"})
        if (QAction *A = Aktion(QString::fromLatin1(N)))
            A->setEnabled(EigenS);
    for (const char *N : {"MenuBearbEinfuegen", "PuLb1Einfuegen"})
        if (QAction *A = Aktion(QString::fromLatin1(N)))
            A->setEnabled(EinfuegenS);
}

// There is no test of IdDatei, so the jumps also work within series of additional files.
void TForm1::SprungMenuUpdate() {
    const bool S = AktTagClass().has_value() && ListeHatFokus();
    for (const TEintragItem &I : SprungItems)
        if (QAction *A = Aktion(QString::fromLatin1(I.Name)))
            A->setEnabled(S);
}

// ---- Enter

void TForm1::ListBox1KeyPress() {
    // On an entry Enter only emits the signal; on a selected day without an entry it starts a new
    // one, and MenuAktNeuClick determines the day again for itself. With neither, nothing happens.
    if (AktTagClass()) {
        emit EintragZeileEnter();
        return;
    }
    TDateTime Tag = 0;
    if (GewaehlterTag(Tag))
        MenuAktNeuClick();
}

// ---- new and edit

void TForm1::MenuAktNeuClick() {
    if (!NeuForm)
        return;
    NeuForm->RefDaten = &Daten;
    NeuForm->NeuS = true;
    NeuForm->setWindowTitle(QStringLiteral("Neuen Eintrag erstellen"));
    NeuForm->Standardwerte();
    // MenuAktBearbeitenClick may have left this list disabled in the same dialog object, so it is
    // enabled again here.
    NeuForm->ListBox1->setEnabled(true);
    TDateTime Tag = 0;
    // Comes after Standardwerte so that the selected day replaces the default date; without a
    // selected day the default stands.
    if (GewaehlterTag(Tag))
        NeuForm->DatePicker1->SetDatum(Tag);
    // The end may not lie before the start. The limit is read only now, when the start date is
    // final.
    NeuForm->DatePicker2->SetMinDatum(NeuForm->DatePicker1->Datum());
    QWidget *Merk = focusWidget();
    const int Ergebnis = NeuForm->exec();
    // After the editor and its question close at once, the desktop sometimes leaves no
    // window active: the window asks for the focus, so that its line is heard.
    AktivHalten(this);
    // After acceptance the jump to the new entry determines what is selected; only a cancelled
    // dialog gives the focus back to where it was.
    if (Ergebnis == QDialog::Accepted) {
        NeuenTerminErstellen();
    } else if (Merk) {
        Merk->setFocus(Qt::OtherFocusReason);
    }
}

// Serves both a new entry and the edit of a complete series, and takes everything from the
// dialog's fields, so NeuForm must still hold the accepted input.
void TForm1::NeuenTerminErstellen() {
    if (!NeuForm)
        return;
    const std::unique_ptr<TDatenClass> Serie = NeuForm->Datensatz();
    // TTagClass gets only a plain pointer to the series, which Serie keeps alive until the end of
    // the method. From here on the code works with the returned series, not with the one from the
    // dialog.
    const TDatenClass *Neu = NeueSerieHinzufuegen(Daten, TTagClass(0, Serie.get()));
    if (!Neu || Neu->Count() == 0)
        return;
    SpringeZuDatum(EintragText(Neu, 0), (*Neu)[0].Datum);
}

// Edits the span of entries around the selected one. If the span is the entire series, the series
// is removed and built anew from the dialog; otherwise TerminBearbeiten changes only the span and
// the neighbours stay.
void TForm1::MenuAktBearbeitenClick() {
    const std::optional<TTagClass> T = AktTagClass();
    if (!NeuForm || !T || !T->DatenClass || T->DatenClass->IdDatei != 0 || !ListeHatFokus())
        return;
    TDatenClass *O = T->DatenClass;
    const TDatumVonBisNr Sp = O->FindeDatumVonBisNr(*T);
    const int N = O->Count();
    NeuForm->RefDaten = &Daten;
    NeuForm->NeuS = false;
    NeuForm->setWindowTitle(QStringLiteral("Eintrag bearbeiten"));
    // The start must stay between the neighbouring entries. If the entry before the span ends on
    // day 10 and the one after it begins on day 20, days 11 to 19 are allowed; where there is no
    // neighbour, the calendar's own limit applies.
    const TDateTime Min = Sp.VonNr <= 0 ? KalMinDatum : GanzerTag((*O)[Sp.VonNr - 1].BisDatum) + 1;
    const TDateTime Max =
        Sp.BisNr >= N - 1 ? KalMaxDatum : GanzerTag((*O)[Sp.BisNr + 1].VonDatum) - 1;
    // The lower limit of the previous edit may lie above the new upper one, for example 50 against
    // 30. It is therefore first opened to the calendar's minimum, then the upper limit is set and
    // the real lower one last.
    NeuForm->DatePicker1->SetMinDatum(KalMinDatum);
    NeuForm->DatePicker1->SetMaxDatum(Max);
    NeuForm->DatePicker1->SetMinDatum(Min);
    NeuForm->SetDatensatz(*T);
    NeuForm->DatePicker2->SetMinDatum(NeuForm->DatePicker1->Datum());
    // Enabled only when the span covers the whole series: with 10 entries, 0 to 9 does and 0 to 4
    // does not. This state is also the flag that chooses the path after the dialog closes.
    NeuForm->ListBox1->setEnabled(Sp.VonNr <= 0 && Sp.BisNr >= N - 1);
    QWidget *Merk = focusWidget();
    const int Ergebnis = NeuForm->exec();
    AktivHalten(this);
    if (Ergebnis != QDialog::Accepted) {
        if (Merk)
            Merk->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (NeuForm->ListBox1->isEnabled()) {
        // The memo must let go of the series before it is removed. O may not be used after
        // SerieEntfernen; the new series comes from the dialog alone.
        if (Gemerkt && Gemerkt->DatenClass == O)
            Gemerkt->DatenClass = nullptr;
        SerieEntfernen(Daten, O);
        NeuenTerminErstellen();
    } else {
        TerminBearbeiten();
    }
}

// Determines the selected entry afresh after the dialog, so the selection must still be the one
// the dialog was opened for.
void TForm1::TerminBearbeiten() {
    const std::optional<TTagClass> T = AktTagClass();
    if (!NeuForm || !T || !T->DatenClass)
        return;
    TDatenClass *O = T->DatenClass;
    const TDatumVonBisNr Sp = O->FindeDatumVonBisNr(*T);
    const int Art = NeuForm->ModifyNr();
    const std::unique_ptr<TDatenClass> E = NeuForm->Datensatz();
    const int Nr = SerieBearbeiten(*O, Sp, *E, Art, NeuForm->AktuellerS, NeuForm->AlleS);
    // Nr is the index of the changed entry in O. If it is negative, the line is built from the
    // dialog's data instead, which must hold at least one date in either case.
    SpringeZuDatum(Nr >= 0 ? EintragText(O, Nr) : EintragText(E.get(), 0), (*E)[0].Datum);
}

// ---- activation, deletion, hiding

void TForm1::MenuAktAktDeaktClick(int ATag) {
    const std::optional<TTagClass> T = AktTagClass();
    if (!T || !T->DatenClass || T->DatenClass->IdDatei != 0 || !ListeHatFokus() ||
        (ATag != 1 && ATag != 2)) {
        // Qt has already toggled the mark when the click arrives. Each way out without a change
        // therefore calls the update, which puts the marks back to the entry's real state.
        AktMenuPuLb1Update();
        return;
    }
    TDatenClass *O = T->DatenClass;
    const TAktivTyp Ziel = ATag == 1 ? avAktiv : avDeaktiv;
    // The item that was already checked: nothing to do.
    if ((*O)[T->DatumNr].AktivTyp == Ziel) {
        AktMenuPuLb1Update();
        return;
    }
    // AktivTexte is indexed by the target state, so ATag 1 takes text 1 and ATag 2 takes text 0.
    const QString Frage = FormatS(QStringLiteral("Soll der folgende Eintrag %s werden?\r\n%s"),
                                  {AktivTexte[ATag == 1 ? 1 : 0], EintragText(O, T->DatumNr)});
    if (Meldungen().Frage(Frage) != TMeldungAntwort::Ja) {
        AktMenuPuLb1Update();
        return;
    }
    // The whole span belonging to the entry changes, not just the selected day. The line for the
    // jump is built afterwards, from the entry's new state.
    SpanneAktivSetzen(*O, O->FindeDatumVonBisNr(*T), Ziel);
    MerkePos();
    SpringeZuDatum(EintragText(O, T->DatumNr), PosDatum);
}

void TForm1::MenuAktLoeschenClick(int ATag) {
    const std::optional<TTagClass> T = AktTagClass();
    if (!T || !T->DatenClass || T->DatenClass->IdDatei != 0 || !ListeHatFokus())
        return;
    TDatenClass *O = T->DatenClass;
    // Date and text are read before the deletion, because O and its entries may be gone
    // afterwards.
    const TDateTime Tag = (*O)[T->DatumNr].Datum;
    const QString Zeile = EintragText(O, T->DatumNr);
    if (ATag == 1) {
        if (Meldungen().Frage(FormatS(
                QStringLiteral("Soll der folgende Eintrag gelöscht werden?\r\n%s"), {Zeile})) !=
            TMeldungAntwort::Ja)
            return;
        // Whether the memo points to this series is settled beforehand. The link is cleared only
        // if SpanneLoeschen returns true; otherwise the series is still there and the link stays
        // valid.
        const bool GemerktS = Gemerkt && Gemerkt->DatenClass == O;
        if (SpanneLoeschen(Daten, O, O->FindeDatumVonBisNr(*T)) && GemerktS)
            Gemerkt->DatenClass = nullptr;
    } else if (ATag == 2) {
        if (Meldungen().Frage(FormatS(QStringLiteral("Soll der folgende und alle dazugehörigen "
                                                     "Einträge gelöscht werden?\r\n%s"),
                                      {Zeile})) != TMeldungAntwort::Ja)
            return;
        if (Gemerkt && Gemerkt->DatenClass == O)
            Gemerkt->DatenClass = nullptr;
        SerieEntfernen(Daten, O);
    } else {
        return;
    }
    SpringeZuDatum(QString(), Tag);
}

void TForm1::MenuAktAusblendenClick() {
    const std::optional<TTagClass> T = AktTagClass();
    if (!T || !T->DatenClass || T->DatenClass->IdDatei != 0 || !ListeHatFokus())
        return;
    TDatenClass *O = T->DatenClass;
    // The same condition as for the menu item, repeated because nothing may be hidden from the
    // first span onwards.
    if (O->FindeDatumVonBisNr(*T).VonNr <= 0)
        return;
    const QString Frage =
        FormatS(QStringLiteral("Soll der folgende und alle folgenden Einträge ausgeblendet "
                               "werden?\r\nMit \"%s\" kann die Kalendergrenze wieder geändert "
                               "werden.\r\n%s"),
                {QStringLiteral("Eintrag &bearbeiten..."), EintragText(O, T->DatumNr)});
    if (Meldungen().Frage(Frage) != TMeldungAntwort::Ja)
        return;
    // Read before hiding, since the entry at this index may no longer exist afterwards.
    const TDateTime Tag = (*O)[T->DatumNr].Datum;
    SerieAusblenden(*O, T->DatumNr);
    SpringeZuDatum(QString(), Tag);
}

void TForm1::MenuAktLoeschfunktionClick() {
    if (Daten.CountLoeschfunktion() <= 0)
        return;
    if (Meldungen().Frage(QStringLiteral("Alle mit \"Löschfunktion\" gekennzeichneten "
                                         "abgelaufenen Einträge löschen?")) != TMeldungAntwort::Ja)
        return;
    Daten.DeleteLoeschfunktion();
    // The purge may have removed the series the memo came from, so the link is checked right after
    // it.
    GemerktPruefen();
    MenuSprungHeuteClick();
}

// ---- clipboard memo

void TForm1::MenuBearbKopierenClick() {
    const std::optional<TTagClass> T = AktTagClass();
    if (!T || !T->DatenClass || T->DatenClass->IdDatei != 0 || !ListeHatFokus())
        return;
    // The last argument separates copying (true) from cutting (false).
    Gemerkt = SpanneMerken(T->DatenClass, T->DatumNr, true);
    // Nothing on the screen changes: the user hears what was taken.
    Ansagen(this, QStringLiteral("Der Eintrag \"%1\" wurde kopiert.").arg(T->DatenClass->Kurztext));
}

void TForm1::MenuBearbAusschneidenClick() {
    const std::optional<TTagClass> T = AktTagClass();
    if (!T || !T->DatenClass || T->DatenClass->IdDatei != 0 || !ListeHatFokus())
        return;
    TDatenClass *O = T->DatenClass;
    const TDateTime Tag = (*O)[T->DatumNr].Datum;
    // The memo has to be taken before Delete removes the entries. Unlike deleting, cutting asks no
    // question. The series object stays in Daten even if it is now empty, so the memo's link and
    // the Kurztext read below remain valid.
    Gemerkt = SpanneMerken(O, T->DatumNr, false);
    const TDatumVonBisNr Sp = O->FindeDatumVonBisNr(*T);
    O->Delete(Sp.VonNr, Sp.BisNr);
    Ansagen(this, QStringLiteral("Der Eintrag \"%1\" wurde ausgeschnitten.").arg(O->Kurztext));
    SpringeZuDatum(QString(), Tag);
}

void TForm1::MenuBearbEinfuegenClick() {
    // Checked again here because the shortcut can arrive while the menu states are out of date.
    if (!ListeHatFokus() || !EinfuegenOk())
        return;
    bool ErsetztS = false;
    TDatenClass *Ziel = GemerktEinfuegen(Daten, *Gemerkt, &ErsetztS);
    if (!Ziel)
        return;
    if (ErsetztS)
        Meldungen().Information(ErsetztHinweis({Ziel->Kurztext}));
    // Deliberately a copy: a cut memo is released further down, and with it the list this date
    // comes from, while the jump at the end still needs it.
    const TDatumClass Erster = Gemerkt->Datums->DatumListe.first();
    QString Zeile = EintragText(Gemerkt->Datums.get(), 0);
    for (int I = 0; I < Ziel->Count(); ++I) {
        const TDatumClass &R = (*Ziel)[I];
        // Both dates have to match, so that another entry of the series on the same day with a
        // different start is not taken. If none matches, the line built from the memo is used.
        if (R.Datum == Erster.Datum && R.VonDatum == Erster.VonDatum) {
            Zeile = EintragText(Ziel, I);
            break;
        }
    }
    Ansagen(this, QStringLiteral("Der Eintrag \"%1\" wurde eingefügt.").arg(Ziel->Kurztext));
    // A cut entry can be pasted once; a copied one stays in the memo and can be pasted again.
    if (!Gemerkt->KopierenS)
        Gemerkt.reset();
    SpringeZuDatum(Zeile, Erster.Datum);
}

// ---- jumps within a series

void TForm1::MenuSprungErsterLetzterClick(int ATag) {
    const std::optional<TTagClass> T = AktTagClass();
    if (!T || !T->DatenClass || !ListeHatFokus())
        return;
    const int Ziel = SerienSprungZiel(*T->DatenClass, T->DatumNr, ATag, false);
    // A negative target means there is nowhere to jump; the user hears the sound and the selection
    // stays.
    if (Ziel < 0) {
        StandardKlang(false);
        return;
    }
    SpringeZuDatum(EintragText(T->DatenClass, Ziel), (*T->DatenClass)[Ziel].Datum);
}

void TForm1::MenuSprungVorigerNaechsterClick(int ATag) {
    const std::optional<TTagClass> T = AktTagClass();
    if (!T || !T->DatenClass || !ListeHatFokus())
        return;
    // Here the last argument is true, for a single step from the current entry instead of a jump
    // to an end of the series.
    const int Ziel = SerienSprungZiel(*T->DatenClass, T->DatumNr, ATag, true);
    if (Ziel < 0) {
        StandardKlang(false);
        return;
    }
    SpringeZuDatum(EintragText(T->DatenClass, Ziel), (*T->DatenClass)[Ziel].Datum);
}

// ---- import and mail

void TForm1::MenuAktImportClick() {
    const std::optional<TTagClass> T = AktTagClass();
    if (!T || !T->DatenClass || T->DatenClass->IdDatei == 0 || !ListeHatFokus())
        return;
    TDatenClass *O = T->DatenClass;
    // The copy holds the series' details and just the selected date, with IdDatei 0 as for an own
    // series. It is not added to the calendar but serves as the pattern for finding the entry
    // after the import, when neither T nor O is read any more.
    TDatenClass Kopie;
    Kopie.AssignInfos(*O);
    Kopie.IdDatei = 0;
    Kopie.Add((*O)[T->DatumNr]);
    const QString Frage =
        FormatS(QStringLiteral("Soll der folgende Eintrag importiert werden?\r\n%s\r\n"
                               "Ja=Nur aktueller; Alle=Aktueller und alle dazugehörigen"),
                {EintragText(O, T->DatumNr)});
    TFrageSchalter Schalter;
    Schalter.AlleS = true;
    // Yes passes the selected entry to Import, All the whole series. Any other answer leaves
    // without importing and without a jump.
    switch (Meldungen().Frage(Frage, Schalter)) {
    case TMeldungAntwort::Ja:
        Daten.Import(*T);
        Meldungen().Information(QStringLiteral("Der Eintrag wurde erfolgreich importiert!"));
        break;
    case TMeldungAntwort::Alle:
        Daten.Import(*O);
        Meldungen().Information(QStringLiteral("Die Einträge wurden erfolgreich importiert!"));
        break;
    default:
        return;
    }
    // The line of the entry as it now stands in the edited calendar.
    const TDatumClass &R = Kopie[0];
    QString Zeile = EintragText(&Kopie, 0);
    for (int S = 0; S < Daten.Count(); ++S) {
        const TDatenClass *D = Daten[S];
        // Only own series with matching details are considered. Several may match, so the search
        // goes on until one of them also contains the date; if none does, the line of the copy is
        // used.
        if (D->IdDatei != 0 || !D->IdentInfos(&Kopie, true))
            continue;
        const int Nr = D->FindeIdentDatumClassNr(R);
        if (Nr >= 0) {
            Zeile = EintragText(D, Nr);
            break;
        }
    }
    SpringeZuDatum(Zeile, R.Datum);
}

void TForm1::MenuAktMailClick() {
    const std::optional<TTagClass> T = AktTagClass();
    if (!T || !T->DatenClass || !ListeHatFokus())
        return;
    // Mailing changes nothing in the calendar, so entries of additional files are allowed too and
    // no jump follows. The message appears when DateiAusfuehren reports that the address could not
    // be opened.
    if (!DateiAusfuehren(MailAdresse(*T->DatenClass, T->DatumNr)))
        Meldungen().Information(QStringLiteral("Es ist kein Mail-Programm eingerichtet, das den "
                                               "Eintrag als Nachricht öffnen kann."));
}
