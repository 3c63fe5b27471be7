// The "&Hilfe" menu: the help texts and the program information in their text windows, the
// links to the maker, and the help context numbers of the menus and dialogs.

#include "TForm1.h"

#include "TTextFenster.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/TDialogBasis.h"
#include "platform/Einstellungen.h"
#include "platform/Meldungen.h"
#include "platform/Programmordner.h"
#include "platform/Shell.h"
#include "platform/TextDatei.h"

#include <QAction>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace {

// Fills the help menu, shows help texts and program information in text windows, passes web and
// mail addresses to DateiAusfuehren and stamps help context numbers on menu items and dialogs. A
// tag ties the text parts together: it selects the file, travels from the menu item to the click
// handler and forms the object name by which a window is found again, so this one must differ from
// the tags in HilfeTexte. HilfeEinrichten needs the update item that MenusErstellen makes.
// HilfenummernZuweisen reaches only items and dialogs that exist when it runs, so it belongs after
// their creation.
constexpr int TagProgrammInfo = 8;

// One help text: its tag, its file name relative to the program folder and the title of its
// window.
struct THilfeText {
    int Tag;
    const char16_t *Datei;
    const char16_t *Titel;
};
// The tags are repeated as literals in HilfeEinrichten and in the name choice of HilfeMenuUpdate.
// A new row needs a change in both places: with a tag 5 alone, HilfeMenuUpdate would fall through
// to "MenuHilfeKurztasten" and switch that item by the wrong file.
const THilfeText HilfeTexte[] = {
    {1, u"KV-Hilfe.txt", u"Kalvora-Hilfe"},
    {2, u"History.txt", u"Programm-Änderungen"},
    {4, u"Kurztasten.txt", u"Kurztasten"},
};

// Returns a pointer into the static table, so the caller does not own it and it stays valid. A tag
// without a row, such as 3 or TagProgrammInfo, gives null.
const THilfeText *HilfeText(int ATag) {
    for (const THilfeText &T : HilfeTexte)
        if (T.Tag == ATag)
            return &T;
    return nullptr;
}

// The two parts are joined with nothing between them, so ProgrammOrdner() has to end in a path
// separator.
QString HilfeDatei(const THilfeText &AText) {
    return ProgrammOrdner() + QString::fromUtf16(AText.Datei);
}

// Help context numbers of the menus, by caption without its "&" marker; the submenu
// "&Ansicht" of "&Einstellungen" has its own (122), and the items of the day list's context
// menu share the numbers of their twins.
const QHash<QString, int> &MenuNummern() {
    // Built by the lambda on the first call and kept until the program ends, so the returned
    // reference can be held.
    static const QHash<QString, int> Nummern = [] {
        // A key has to equal the caption after OhneKuerzel, dots and umlauts included:
        // "Programm-&Änderungen..." is looked up as "Programm-Änderungen...". If a caption changes
        // in its menu but not here, the item silently gets no number, because the lookup then
        // yields 0.
        const std::pair<const char16_t *, int> Tabelle[] = {
            {u"Hilfe", 21},
            {u"Hilfe...", 22},
            {u"Programm-Info", 23},
            {u"Programm-Homepage...", 24},
            {u"Mail an den Programmierer...", 25},
            {u"Spenden...", 26},
            {u"Kurztasten...", 27},
            {u"Programm-Änderungen...", 29},
            {u"Programm-Aktualisierung...", 30},
            {u"Datei", 31},
            {u"Öffnen...", 32},
            {u"Speichern", 33},
            {u"Speichern unter...", 34},
            {u"Anzeigen", 35},
            {u"Datei laden und anzeigen...", 36},
            {u"Geladene Dateien aus Liste entfernen...", 37},
            {u"Importieren...", 38},
            // iCalendar files are explained with the import.
            {u"iCalendar importieren...", 38},
            {u"iCalendar exportieren...", 38},
            {u"Drucken...", 39},
            {u"Abgleichen", 43},
            {u"Schließen", 40},
            {u"Beenden", 42},
            {u"Bearbeiten", 51},
            {u"Kopieren", 52},
            {u"Ausschneiden", 53},
            {u"Einfügen", 54},
            {u"Suchen", 61},
            {u"Text in Einträgen...", 62},
            {u"Suche weiter Text in Einträgen", 63},
            {u"Namenstag...", 64},
            {u"Aktionen", 71},
            {u"Neuer Eintrag...", 72},
            {u"Eintrag bearbeiten...", 73},
            {u"Infos...", 74},
            {u"Vorschau von heute", 75},
            {u"Vorschau der nächsten Tage", 76},
            {u"Eintrag aktivieren", 77},
            {u"Eintrag deaktivieren", 77},
            {u"Eintrag und alle nachfolgenden Einträge ausblenden", 78},
            {u"Eintrag importieren", 79},
            {u"Eintrag per Mail versenden...", 80},
            {u"Eintrag löschen", 81},
            {u"Eintrag und alle dazugehörigen Einträge löschen", 82},
            {u"Alle mit \"Löschfunktion\" gekennzeichneten abgelaufenen Einträge löschen", 83},
            {u"Vorblättern", 84},
            {u"Zurückblättern", 85},
            {u"Gehe zu Datum...", 86},
            {u"Sprünge", 91},
            {u"Sprung zum heutigen Tag", 92},
            {u"Sprung zum Kalenderanfang", 93},
            {u"Sprung zum Kalenderende", 94},
            {u"Sprung zum ersten dazugehörigen Eintrag", 95},
            {u"Sprung zum letzten dazugehörigen Eintrag", 96},
            {u"Sprung zum vorigen dazugehörigen Eintrag", 97},
            {u"Sprung zum nächsten dazugehörigen Eintrag", 98},
            {u"Ansicht", 101},
            {u"Jahresansicht", 102},
            {u"Monatsansicht", 103},
            {u"Wochenansicht", 104},
            {u"Termintage ein", 105},
            {u"Unbelegte Tage ein", 106},
            {u"Feiertage ein", 107},
            {u"Urlaubstage ein", 108},
            {u"Freie Tage anzeigen", 109},
            {u"Alle Tage anzeigen", 110},
            {u"Leeren Kalender anzeigen", 111},
            {u"Kalenderwochen ein", 112},
            {u"Komprimierter Eintragsmodus ein", 113},
            {u"Schriftart...", 114},
            {u"Schrifthintergrund...", 115},
            {u"Einstellungen", 121},
            {u"Automatisch beim Hochfahren starten ein", 123},
            {u"Feiertagsdatei verwenden ein...", 124},
            {u"Sonderdatei verwenden ein...", 125},
            {u"Sicherungsdatei beim Speichern erstellen ein", 126},
            {u"Anzahl der Vorschautage...", 127},
            {u"Kalenderabgleich...", 128},
            {u"Erinnerungen...", 129},
            {u"Extras", 131},
            {u"Mondphasen im Überblick...", 133},
            {u"Feiertage im Überblick...", 134},
            {u"Angezeigte Kalendertage im Überblick...", 135},
        };
        QHash<QString, int> H;
        // A caption listed twice would keep only its last number, since insert replaces the value
        // of an existing key. Different captions may share a number, as "Eintrag aktivieren" and
        // "Eintrag deaktivieren" do with 77.
        for (const auto &[Name, Nr] : Tabelle)
            H.insert(QString::fromUtf16(Name), Nr);
        return H;
    }();
    return Nummern;
}

// Help context numbers of the dialogs, by class.
const std::pair<const char *, int> DialogNummern[] = {
    {"TGeheDatumForm", 5}, {"TGeladenForm", 6},      {"THintergrundForm", 7},
    {"TInfosForm", 8},     {"TNeuForm", 10},         {"TSucheNameForm", 11},
    {"TSuchenForm", 12},   {"TSuchKlassenForm", 13}, {"TVortageForm", 14},
    {"TAbgleichForm", 15}, {"TPasswortForm", 16},    {"TErinnerungenForm", 17},
};

// Numbers the items of AMenu and, by calling itself, those of its submenus. An item that already
// has a number is passed over together with its submenu, so a second run changes nothing that the
// first one set. AMenu must not be null.
void Nummerieren(QMenu *AMenu) {
    for (QAction *A : AMenu->actions()) {
        if (A->isSeparator())
            continue;
        // The recent-files items carry their number from the moment they are made.
        if (A->property("HelpContext").isValid())
            continue;
        // 0 stands for "no number", which is why no caption may be given 0 in the table.
        // "Vo&rschau der nächsten Tage" gives 76; an unknown caption leaves the property unset, so
        // a later run tries it again.
        const int Nr = MenuNummern().value(OhneKuerzel(A->text()), 0);
        if (Nr)
            A->setProperty("HelpContext", Nr);
        if (A->menu())
            Nummerieren(A->menu());
    }
}

} // namespace

// Needs MenuHilfe and its item "MenuHilfeUpdate"; without that item, insertAction would get null
// and append everything at the end.
void TForm1::HilfeEinrichten() {
    // "&Hilfe...", the program information and the maker's pages, the other help texts,
    // then (already there) the update.
    QAction *Update = Aktion(QStringLiteral("MenuHilfeUpdate"));
    // Each new item goes directly in front of the update item, so the order of the calls below is
    // the order in the menu. The menu owns the item, and the object name is what Aktion finds it
    // by.
    const auto Neu = [this, Update](const QString &AName, const QString &ACaption) {
        auto *A = new QAction(ACaption, MenuHilfe);
        A->setObjectName(AName);
        MenuHilfe->insertAction(Update, A);
        return A;
    };
    QAction *Hilfe = Neu(QStringLiteral("MenuHilfeHilfe"), QStringLiteral("&Hilfe..."));
    // With the window context the key works anywhere in the main window, and
    // MenuStatusVorKurztaste considers only shortcuts of this context.
    Hilfe->setShortcut(QKeySequence(Qt::Key_F1));
    Hilfe->setShortcutContext(Qt::WindowShortcut);
    Hilfe->setData(1);
    // The lambda passes the tag itself, because triggered carries the checked state and not the
    // data of the action.
    connect(Hilfe, &QAction::triggered, this, [this] { MenuHilfeHilfedateienClick(1); });
    // Also inserted before the update item, so it ends up between "&Hilfe..." and the items that
    // follow.
    MenuHilfe->insertSeparator(Update);
    connect(Neu(QStringLiteral("MenuHilfeinfo"), QStringLiteral("Programm-&Info")),
            &QAction::triggered, this, &TForm1::MenuHilfeinfoClick);
    connect(Neu(QStringLiteral("MenuHilfeHomepage"), QStringLiteral("Programm-Home&page...")),
            &QAction::triggered, this, &TForm1::MenuHilfeHomepageClick);
    QAction *Aenderungen =
        Neu(QStringLiteral("MenuHilfeAenderungen"), QStringLiteral("Programm-&Änderungen..."));
    Aenderungen->setData(2);
    connect(Aenderungen, &QAction::triggered, this, [this] { MenuHilfeHilfedateienClick(2); });
    connect(Neu(QStringLiteral("MenuHilfeMail"), QStringLiteral("&Mail an den Programmierer...")),
            &QAction::triggered, this, &TForm1::MenuHilfeMailClick);
    QAction *Kurztasten =
        Neu(QStringLiteral("MenuHilfeKurztasten"), QStringLiteral("Kurztasten..."));
    Kurztasten->setData(4);
    connect(Kurztasten, &QAction::triggered, this, [this] { MenuHilfeHilfedateienClick(4); });
    connect(Neu(QStringLiteral("MenuHilfeSpenden"), QStringLiteral("&Spenden...")),
            &QAction::triggered, this, &TForm1::MenuHilfeSpendenClick);
    // Sets the update item apart. When MenuUpdate hides that item, a QMenu by default does not
    // draw the separator left over at the end.
    MenuHilfe->insertSeparator(Update);
}

// Called from MenuUpdate, so a help file that appears or disappears while the program runs is
// noticed the next time a menu opens or a shortcut is pressed.
void TForm1::HilfeMenuUpdate() {
    for (const THilfeText &T : HilfeTexte) {
        // Any tag other than 1 and 2 counts as the shortcut list, which holds for the tags in
        // HilfeTexte.
        const QString Name = T.Tag == 1   ? QStringLiteral("MenuHilfeHilfe")
                             : T.Tag == 2 ? QStringLiteral("MenuHilfeAenderungen")
                                          : QStringLiteral("MenuHilfeKurztasten");
        // As long as HilfeEinrichten has not made the item, there is nothing to switch.
        if (QAction *A = Aktion(Name))
            A->setEnabled(QFileInfo(HilfeDatei(T)).isFile());
    }
}

// Finds the window of a tag by its object name, "TextFenster8" for the program information, or
// returns null if none has been made yet. Only direct children are searched, so the window has to
// have the main window as its parent, as TextZeigen sees to.
TTextFenster *TForm1::TextFenster(int ATag) const {
    return findChild<TTextFenster *>(QStringLiteral("TextFenster%1").arg(ATag),
                                     Qt::FindDirectChildrenOnly);
}

// Keeps one window per tag. A visible window is only brought back and AText is ignored, so it goes
// on showing the text it was opened with; a hidden one is reused with the new text; otherwise a
// window is made.
void TForm1::TextZeigen(int ATag, const QString &ATitel, const QString &AText) {
    TTextFenster *F = TextFenster(ATag);
    if (F && F->isVisible()) {
        // A second request returns to the window that shows the text.
        F->Zeigen();
        return;
    }
    if (!F) {
        // The main window as parent deletes the window with itself and makes it a direct child,
        // which TextFenster relies on.
        F = new TTextFenster(Anzeige, this);
        F->setObjectName(QStringLiteral("TextFenster%1").arg(ATag));
    }
    // The text is set before the window is shown, so a reused window does not come up with its
    // former content.
    F->TextSetzen(ATitel, AText);
    F->Zeigen();
}

// Shows the help text of a tag; an unknown tag does nothing.
void TForm1::MenuHilfeHilfedateienClick(int ATag) {
    const THilfeText *T = HilfeText(ATag);
    if (!T)
        return;
    const QString Pfad = HilfeDatei(*T);
    TTextFenster *F = TextFenster(ATag);
    // Tested before the file is read, so an open text can be returned to even when its file has
    // gone in the meantime. TextZeigen makes the same test for callers that have their text ready.
    if (F && F->isVisible()) {
        F->Zeigen();
        return;
    }
    QString Text;
    QString Fehler;
    // HilfeMenuUpdate disables the item when the file is missing, but the file can vanish after
    // that or be unreadable, so both cases are checked here and end in the same message.
    if (!QFileInfo(Pfad).isFile() || !TextDateiLesen(Pfad, Text, &Fehler)) {
        Meldungen().Fehler(
            QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden!").arg(Pfad));
        return;
    }
    TextZeigen(ATag, QString::fromUtf16(T->Titel), Text);
}

// Puts the text together anew on every call; if the window is still open, TextZeigen drops the new
// text and returns to it. qVersion() names the Qt library in use at run time, not the one the
// program was built with.
void TForm1::MenuHilfeinfoClick() {
    QString Text =
        QStringLiteral(
            "Kalvora V1.02\r\n"
            "Terminkalender für blinde und sehbehinderte Menschen, die mit einem Bildschirmleser "
            "und der Tastatur arbeiten.\r\n"
            "\r\n"
            "Homepage: %1\r\n"
            "Mail: %2\r\n"
            "\r\n"
            "Kalvora verwendet Qt %3 (The Qt Company), verwendet unter der GNU Lesser General "
            "Public License, Version 3.\r\n")
            .arg(Homepage(), MailAdresse(), QString::fromLatin1(qVersion()));
    const QString Lizenz = ProgrammOrdner() + QStringLiteral("Namenstage-LICENSE.txt");
    QString Namenstage;
    // A missing licence file does not stop the window: the text then names the expected path
    // instead.
    if (TextDateiLesen(Lizenz, Namenstage)) {
        Text += QStringLiteral("\r\nNamenstage (Datei \"Namenstage.dat\"):\r\n") + Namenstage;
    } else {
        Text += QStringLiteral("\r\nDie Lizenz der Namenstage (\"%1\") fehlt.\r\n").arg(Lizenz);
    }
    TextZeigen(TagProgrammInfo, QStringLiteral("Programm-Info"), Text);
}

namespace {

// A page of the maker's; without a browser the user learns its address.
void SeiteOeffnen(const QString &AAdresse) {
    // A false result is taken to mean that no browser is set up.
    if (!DateiAusfuehren(AAdresse))
        Meldungen().Information(QStringLiteral("Es ist kein Web-Browser eingerichtet, der die "
                                               "Seite öffnen kann.\r\nIhre Adresse ist: %1")
                                    .arg(AAdresse));
}

} // namespace

void TForm1::MenuHilfeHomepageClick() {
    SeiteOeffnen(Homepage());
}

void TForm1::MenuHilfeSpendenClick() {
    SeiteOeffnen(Spendenseite());
}

// arg replaces the lowest-numbered marker, %1, with the address. The %20 in the subject would
// count as marker 20, so a second arg on this string would destroy the encoded space.
void TForm1::MenuHilfeMailClick() {
    // Without a mail program the user learns the address to write to.
    if (!DateiAusfuehren(QStringLiteral("mailto:%1?subject=Kalvora%20V1.02").arg(MailAdresse())))
        Meldungen().Information(QStringLiteral("Es ist kein Mail-Programm eingerichtet, das die "
                                               "Nachricht an den Programmierer öffnen kann.\r\n"
                                               "Seine Mail-Adresse ist: %1")
                                    .arg(MailAdresse()));
}

// Numbers the menu bar, the context menus and the dialogs. The number 122 has to be set after the
// walk through the menu bar: the walk gives "&Ansicht" 101 wherever it meets it, and had 122 been
// there first, the walk would have skipped the submenu with all its items.
void TForm1::HilfenummernZuweisen() {
    for (QAction *A : menuBar()->actions()) {
        if (!A->menu())
            continue;
        // Nummerieren sets numbers on the items inside a menu, so the titles in the menu bar get
        // theirs here.
        if (const int Nr = MenuNummern().value(OhneKuerzel(A->text()), 0))
            A->setProperty("HelpContext", Nr);
        Nummerieren(A->menu());
    }
    // The copy of "&Ansicht" in "&Einstellungen" is a menu of its own.
    MenuEinstAnsicht->menuAction()->setProperty("HelpContext", 122);
    // The context menus do not hang in the menu bar, so the loop above does not reach them.
    Nummerieren(PuCb1);
    Nummerieren(PuLb1);
    // Searches all levels below the main window. The class name is that of the actual object and
    // has to match exactly; a dialog whose class is not in the table keeps the number it has.
    for (TDialogBasis *D : findChildren<TDialogBasis *>()) {
        for (const auto &[Klasse, Nr] : DialogNummern)
            if (qstrcmp(D->metaObject()->className(), Klasse) == 0)
                D->SetzeHelpContext(Nr);
    }
}
