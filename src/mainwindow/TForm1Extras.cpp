// The "E&xtras" menu (the moon phases and holidays of the shown year, the shown days) and
// the printing of the day list ("&Drucken..." in "&Datei").

#include "TForm1.h"

#include "TPeriodenFeld.h"
#include "TTagesListBox.h"
#include "dialogs/DialogRegeln.h"
#include "infos/Drucken.h"
#include "infos/TInfosForm.h"
#include "infos/Uebersichten.h"
#include "platform/Meldungen.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Help context numbers of the overviews.
constexpr int HilfeMondphasen = 15;
constexpr int HilfeFeiertage = 16;
constexpr int HilfeKalendertage = 17;

} // namespace

// Needs MenuEinstellungen, MenuDatei and the action named MenuDateiClose to exist already, because
// the new entries are placed relative to them.
void TForm1::ExtrasEinrichten() {
    // "E&xtras" between "&Ansicht" and "&Einstellungen".
    MenuExtras = new QMenu(QStringLiteral("E&xtras"), this);
    MenuExtras->setObjectName(QStringLiteral("MenuExtras"));
    menuBar()->insertMenu(MenuEinstellungen->menuAction(), MenuExtras);
    // Builds one entry of the menu. The object name matters beyond this function: ExtrasMenuUpdate
    // passes the same strings to Aktion, so a name changed here must be changed there too. An
    // empty AKurz, as the first two entries pass, leaves the action without a shortcut.
    const auto Neu = [this](const QString &AName, const QString &ACaption, QKeySequence AKurz,
                            void (TForm1::*AClick)()) {
        QAction *A = MenuExtras->addAction(ACaption);
        A->setObjectName(AName);
        if (!AKurz.isEmpty()) {
            A->setShortcut(AKurz);
            A->setShortcutContext(Qt::WindowShortcut);
        }
        connect(A, &QAction::triggered, this, AClick);
        return A;
    };
    Neu(QStringLiteral("MenuExtrasMondphasen"), QStringLiteral("Mondphasen im Überblick..."), {},
        &TForm1::MenuExtrasMondphasenClick);
    Neu(QStringLiteral("MenuExtrasFeiertage"), QStringLiteral("Feiertage im Überblick..."), {},
        &TForm1::MenuExtrasFeiertageClick);
    Neu(QStringLiteral("MenuExtrasKalendertage"),
        QStringLiteral("Angezeigte &Kalendertage im Überblick..."), QKeySequence(Qt::Key_F9),
        &TForm1::MenuExtrasKalendertageClick);
    // Refreshes the entries each time the menu is about to open. F9 works without opening it, so
    // the click handlers check their conditions again themselves.
    connect(MenuExtras, &QMenu::aboutToShow, this, &TForm1::MenuUpdate);

    // "&Drucken..." in "&Datei" before "Schließen".
    auto *Drucken = new QAction(QStringLiteral("&Drucken..."), MenuDatei);
    Drucken->setObjectName(QStringLiteral("MenuDateiDrucken"));
    Drucken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Drucken->setShortcutContext(Qt::WindowShortcut);
    MenuDatei->insertAction(Aktion(QStringLiteral("MenuDateiClose")), Drucken);
    connect(Drucken, &QAction::triggered, this, &TForm1::MenuDateiDruckenClick);
}

// The three overviews share the one InfosForm and are disabled without it; the holidays also need
// at least one entry in Daten. The shown year is not looked at here, but in the handlers that
// depend on it.
void TForm1::ExtrasMenuUpdate() {
    const bool FensterS = !InfosForm.isNull();
    Aktion(QStringLiteral("MenuExtrasMondphasen"))->setEnabled(FensterS);
    Aktion(QStringLiteral("MenuExtrasFeiertage"))->setEnabled(FensterS && Daten.Count() > 0);
    Aktion(QStringLiteral("MenuExtrasKalendertage"))->setEnabled(FensterS);
}

int TForm1::AngezeigtesJahr() const {
    // The period field's label always ends with the four digits of the year; 0 when it
    // does not hold a year of the calendar.
    const int Jahr = ComboBox1->Text().right(4).toInt();
    // Text that is no number makes toInt give 0, which fails the same range check: "2024" gives
    // 2024, "1899" and "abcd" both give 0.
    return Jahr >= 1900 && Jahr <= 2100 ? Jahr : 0;
}

// Callers must have checked InfosForm for null. The form is reused, so its flags, object list and
// second button are reset before the text goes in; otherwise settings from an earlier use would
// remain. exec() returns only when the window is closed.
void TForm1::UebersichtZeigen(const QString &ATitel, int AHilfe, const QString &AText) {
    TInfosForm *F = InfosForm;
    F->ZweiFensterS = false;
    F->VorschauS = false;
    F->ObjSl.clear();
    F->setWindowTitle(ATitel);
    F->SetzeHelpContext(AHilfe);
    F->Button2->setVisible(false);
    TInfosForm::TextSetzen(F->RichEdit1, AText);
    F->exec();
}

void TForm1::MenuExtrasMondphasenClick() {
    if (InfosForm.isNull() || AngezeigtesJahr() == 0)
        return;
    // The year check above guarantees that these four characters are a year from 1900 to 2100, so
    // they can go into the title as they are.
    const QString Jahr = ComboBox1->Text().right(4);
    UebersichtZeigen(QStringLiteral("Mondphasen des Jahres %1 im Überblick").arg(Jahr),
                     HilfeMondphasen, MondphasenInText(AngezeigtesJahr()));
}

void TForm1::MenuExtrasFeiertageClick() {
    if (InfosForm.isNull() || Daten.Count() == 0 || AngezeigtesJahr() == 0)
        return;
    // Fetched before the window is touched: Daten can hold entries without yielding any holiday
    // text, and then a message appears instead of an empty overview.
    const QString Text = FeiertageInText(Daten, AngezeigtesJahr());
    if (Text.isEmpty()) {
        Meldungen().Information(
            QStringLiteral("Es sind keine Feiertage vorhanden!\r\nBitte laden Sie eine "
                           "Feiertagsdatei."));
        return;
    }
    const QString Jahr = ComboBox1->Text().right(4);
    UebersichtZeigen(QStringLiteral("Feiertage des Jahres %1 im Überblick").arg(Jahr),
                     HilfeFeiertage, Text);
}

// Needs no year check, since the text comes from the lines of the list and not from a year.
void TForm1::MenuExtrasKalendertageClick() {
    if (InfosForm.isNull())
        return;
    UebersichtZeigen(QStringLiteral("Angezeigte Kalendertage im Überblick"), HilfeKalendertage,
                     KalenderInText(AngezeigteZeilen()));
}

TTagesListe TForm1::AngezeigteZeilen() const {
    // The lines as the list shows them, with their occurrences.
    return Tage().Liste();
}

void TForm1::MenuDateiDruckenClick() {
    if (ListBox1->count() == 0)
        return;
    // Remembered before the print dialog can take the focus, so that it can be given back at the
    // end.
    QWidget *Merk = focusWidget();
    QString Text;
    // Every line gets its own line end, the last one included: "A" and "B" become "A\r\nB\r\n".
    for (int I = 0; I < ListBox1->count(); ++I)
        Text += ListBox1->Zeile(I) + QStringLiteral("\r\n");
    // The current view's numeric value is the index into AnsichtTexte, so the order of that table
    // must match the values of the views.
    TextDruckenMitDialog(this, Text, ListBox1->font(),
                         QStringLiteral("Drucke %1").arg(AnsichtTexte[int(Tagesansicht())]));
    FokusWiederherstellen(this, Merk);
}
