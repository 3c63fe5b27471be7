/*
 * Writes the help list of shortcuts from the live menu bar. KurztastenText puts a fixed
 * introduction first and hands each visible top menu to MenuZeilen, which appends one block and
 * then calls itself for the submenus. TastenText supplies the German key names; an empty result
 * from it keeps an item out of the list.
 */
#include "Kurztasten.h"

#include "dialogs/DialogRegeln.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// A name without an entry, such as a letter, F10 or Tab, comes back unchanged.
QString TastenName(const QString &AName) {
    static const std::pair<const char16_t *, const char16_t *> Namen[] = {
        {u"Ctrl", u"Strg"},           {u"Shift", u"Umschalt"},    {u"Del", u"Entf"},
        {u"Ins", u"Einfg"},           {u"Home", u"Pos1"},         {u"End", u"Ende"},
        {u"Up", u"Pfeil hoch"},       {u"Down", u"Pfeil runter"}, {u"Left", u"Pfeil links"},
        {u"Right", u"Pfeil rechts"},  {u"PgUp", u"Bild hoch"},    {u"PgDown", u"Bild runter"},
        {u"Return", u"Eingabe"},      {u"Enter", u"Eingabe"},     {u"Space", u"Leertaste"},
        {u"Backspace", u"Rücktaste"}, {u"Esc", u"Esc"},
    };
    for (const auto &[Von, Zu] : Namen)
        if (AName == QString::fromUtf16(Von))
            return QString::fromUtf16(Zu);
    return AName;
}

// The Alt key of a caption ("&Datei" gives "Alt+D"); empty without one.
QString AltTaste(const QString &ACaption) {
    for (qsizetype I = 0; I + 1 < ACaption.size(); ++I) {
        if (ACaption[I] != u'&')
            continue;
        // A doubled ampersand stands for the character itself and is passed over as a pair: "A&&B
        // &C" gives "Alt+C".
        if (ACaption[I + 1] == u'&') {
            ++I;
            continue;
        }
        return QStringLiteral("Alt+") + ACaption[I + 1].toUpper();
    }
    return QString();
}

// Submenus are put off until the menu's own block is complete; otherwise their lines would land
// among its items. APfad grows by one ", Untermenü ..." per level, so each heading names the whole
// way to its menu.
void MenuZeilen(const QMenu *AMenu, const QString &APfad, QStringList &AZeilen) {
    QStringList Eigene;
    QList<const QMenu *> Untermenus;
    for (const QAction *A : AMenu->actions()) {
        if (A->isSeparator() || !A->isVisible())
            continue;
        if (A->menu()) {
            Untermenus << A->menu();
            continue;
        }
        // An item may hold a sequence of no key at all.
        const QString Tasten = TastenText(A->shortcut());
        if (Tasten.isEmpty())
            continue;
        Eigene << QStringLiteral("%1: %2").arg(OhneKuerzel(A->text()), Tasten);
    }
    const QString Alt = AltTaste(AMenu->title());
    AZeilen << (Alt.isEmpty() ? QStringLiteral("Menü %1").arg(APfad)
                              : QStringLiteral("Menü %1 (%2)").arg(APfad, Alt));
    if (Eigene.isEmpty())
        AZeilen << QStringLiteral("(keine Kurztasten)");
    AZeilen << Eigene << QString();
    for (const QMenu *M : Untermenus)
        MenuZeilen(M, APfad + QStringLiteral(", Untermenü ") + OhneKuerzel(M->title()), AZeilen);
}

} // namespace

QString TastenText(const QKeySequence &ATasten) {
    QStringList Folge;
    for (int I = 0; I < ATasten.count(); ++I) {
        // Parts without a real key are dropped; a sequence of nothing else gives an empty text.
        if (ATasten[I].key() == Qt::Key_unknown || ATasten[I].key() == Qt::Key(0))
            continue;
        // The portable form has the English names that TastenName looks up, whatever the language
        // of the program.
        const QString Teil = QKeySequence(ATasten[I]).toString(QKeySequence::PortableText);
        QStringList Namen;
        // "Ctrl++" names the plus key last.
        QStringList Stuecke = Teil.split(QLatin1Char('+'));
        // "Ctrl++" splits into "Ctrl" and two empty pieces: one is removed, the other becomes "+",
        // and the result is "Strg++". A lone "+" needs no such step, since its two empty pieces
        // join to "+" again.
        if (Teil.endsWith(QStringLiteral("++"))) {
            Stuecke.removeLast();
            Stuecke.last() = QStringLiteral("+");
        }
        for (const QString &S : Stuecke)
            Namen << TastenName(S);
        Folge << Namen.join(QLatin1Char('+'));
    }
    return Folge.join(QStringLiteral(", "));
}

QString KurztastenText(const QMenuBar *AMenus) {
    QStringList Zeilen{
        QStringLiteral("Kalvora V1.02: Kurztasten"),
        QStringLiteral("Diese Liste wird aus den Menüs des Programms erzeugt. Jede Zeile nennt "
                       "einen Menüpunkt und danach seine Kurztaste."),
        QString(),
        QStringLiteral("Tasten in der Tagesliste"),
        QStringLiteral("Pfeil hoch, Pfeil runter: vorige, nächste Zeile"),
        QStringLiteral("Eingabe auf einer Eintragszeile: Infos zum Tag und zum Eintrag"),
        QStringLiteral("Umschalt+F10 oder Kontextmenütaste: Kontextmenü der Tagesliste"),
        QStringLiteral("Tab, Umschalt+Tab: zwischen Zeitraumfeld und Tagesliste wechseln"),
        QString(),
    };
    for (const QAction *A : AMenus->actions()) {
        if (!A->menu() || !A->isVisible())
            continue;
        MenuZeilen(A->menu(), OhneKuerzel(A->menu()->title()), Zeilen);
    }
    // Each menu block ends with an empty line; without this the text would close with a blank one.
    while (!Zeilen.isEmpty() && Zeilen.last().isEmpty())
        Zeilen.removeLast();
    return Zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
