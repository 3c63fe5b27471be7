/*
 * Works out where a program's autostart entry lies and writes such entries as desktop files.
 * VerknuepfungErstellen first rejects values it cannot write, then builds the whole text in memory
 * and saves it in one go. The command passes through two layers of escaping, ExecArgument for the
 * command line and Wert for the file format. VerknuepfungsTaste stands apart and only converts a
 * key combination into a number.
 */
#include "Autostart.h"

#include "Ordner.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool AutostartWertVorhanden(const QString &AName) {
    Q_UNUSED(AName);
    return false;
}

void AutostartWertEntfernen(const QString &AName) {
    Q_UNUSED(AName);
}

QString AutostartVerknuepfung(const QString &AProgrammDatei) {
    // Only the last extension is dropped: "kalender.neu.exe" gives "kalender.neu.desktop".
    return SpezialOrdner(soAutostart) + QFileInfo(AProgrammDatei).completeBaseName() +
           QStringLiteral(".desktop");
}

namespace {

bool HatSteuerzeichen(const QString &AText) {
    for (QChar C : AText)
        if (C.unicode() < 0x20 || C.unicode() == 0x7F)
            return true;
    return false;
}

// One argument of the Exec key: quoted when it holds a reserved character, with the
// characters that are special inside quotes escaped; "%" doubled, as field codes start
// with it.
QString ExecArgument(const QString &AArgument) {
    static const QString Reserviert = QStringLiteral(" \t\"'\\><~|&;$*?#()`=%");
    // An empty argument needs the quotes too, or it would vanish from the command line.
    bool QuotenS = AArgument.isEmpty();
    for (QChar C : AArgument)
        if (Reserviert.contains(C))
            QuotenS = true;
    QString Ergebnis;
    for (QChar C : AArgument) {
        // Doubled whether quoted or not, and never given a backslash. For example, a$b 5% becomes
        // "a\$b 5%%", quotes included.
        if (C == u'%')
            Ergebnis += QStringLiteral("%%");
        else if (QuotenS && (C == u'"' || C == u'`' || C == u'$' || C == u'\\'))
            Ergebnis += QLatin1Char('\\') + C;
        else
            Ergebnis += C;
    }
    return QuotenS ? QLatin1Char('"') + Ergebnis + QLatin1Char('"') : Ergebnis;
}

// A string value of a desktop entry: the backslash is escaped.
QString Wert(const QString &AText) {
    // Line breaks and tabs need no escape here, as VerknuepfungErstellen has already refused
    // control characters.
    QString Ergebnis = AText;
    Ergebnis.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return Ergebnis;
}

} // namespace

bool VerknuepfungErstellen(const QString &ALinkDatei, const QString &AZiel,
                           const QString &AParameter, int AAnzeige, int ATastenkuerzel,
                           const QString &AArbeitsordner, const QString &ABeschreibung) {
    Q_UNUSED(AAnzeige);
    Q_UNUSED(ATastenkuerzel);
    if (ALinkDatei.isEmpty() || AZiel.isEmpty())
        return false;
    // A line feed inside a value would begin a new line of the entry. The check comes before any
    // folder or file is created, so a refusal leaves nothing behind.
    for (const QString *Teil : {&ALinkDatei, &AZiel, &AParameter, &AArbeitsordner, &ABeschreibung})
        if (HatSteuerzeichen(*Teil))
            return false;

    const QFileInfo Ziel(AZiel);
    const QString Arbeitsordner = AArbeitsordner.isEmpty() ? Ziel.absolutePath() : AArbeitsordner;
    // Made absolute so that the entry does not depend on the folder the program is started from.
    QString Exec = ExecArgument(Ziel.absoluteFilePath());
    if (!AParameter.isEmpty())
        Exec += QLatin1Char(' ') + ExecArgument(AParameter);

    QString Inhalt = QStringLiteral("[Desktop Entry]\n"
                                    "Type=Application\n"
                                    "Version=1.0\n");
    Inhalt += QStringLiteral("Name=") + Wert(QFileInfo(ALinkDatei).completeBaseName()) +
              QLatin1Char('\n');
    if (!ABeschreibung.isEmpty())
        Inhalt += QStringLiteral("Comment=") + Wert(ABeschreibung) + QLatin1Char('\n');
    // Wert comes on top of the quoting of ExecArgument, so one backslash in the program path ends
    // up as four in the file: the first layer makes two of it, the second doubles both.
    Inhalt += QStringLiteral("Exec=") + Wert(Exec) + QLatin1Char('\n');
    Inhalt += QStringLiteral("Path=") + Wert(Arbeitsordner) + QLatin1Char('\n');
    Inhalt += QStringLiteral("Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n");

    const QFileInfo Link(ALinkDatei);
    // Also succeeds when the folder exists already.
    if (!QDir().mkpath(Link.absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so an earlier
    // link survives when a write fails.
    QSaveFile Datei(Link.absoluteFilePath());
    if (!Datei.open(QIODevice::WriteOnly))
        return false;
    // The length is compared in UTF-8 bytes, which can be more than the characters of Inhalt.
    const QByteArray Daten = Inhalt.toUtf8();
    if (Datei.write(Daten) != Daten.size())
        return false;
    return Datei.commit();
}

quint16 VerknuepfungsTaste(int ATastenkuerzel) {
    if (ATastenkuerzel == 0)
        return 0;
    const QKeyCombination Kombination = QKeyCombination::fromCombined(ATastenkuerzel);
    const int Taste = Kombination.key();
    int Code = 0;
    if ((Taste >= Qt::Key_A && Taste <= Qt::Key_Z) || (Taste >= Qt::Key_0 && Taste <= Qt::Key_9))
        Code = Taste; // the virtual key codes of letters and digits are their ASCII codes
    else if (Taste >= Qt::Key_F1 && Taste <= Qt::Key_F24)
        Code = 0x70 + (Taste - Qt::Key_F1);
    else if (Taste == Qt::Key_Space)
        Code = 0x20;
    else if (Taste == Qt::Key_Insert)
        Code = 0x2D;
    else if (Taste == Qt::Key_Delete)
        Code = 0x2E;
    else if (Taste == Qt::Key_Home)
        Code = 0x24;
    else if (Taste == Qt::Key_End)
        Code = 0x23;
    else if (Taste == Qt::Key_PageUp)
        Code = 0x21;
    else if (Taste == Qt::Key_PageDown)
        Code = 0x22;
    // Without a key code the modifiers are dropped too, so the result is never modifiers alone.
    if (Code == 0)
        return 0;
    const Qt::KeyboardModifiers Mod = Kombination.keyboardModifiers();
    int Hoch = 0;
    if (Mod & Qt::ShiftModifier)
        Hoch |= 1;
    if (Mod & Qt::ControlModifier)
        Hoch |= 2;
    if (Mod & Qt::AltModifier)
        Hoch |= 4;
    // Ctrl+Alt+K gives 2 | 4 = 6 in the high byte and 0x4B in the low one, together 0x064B. Other
    // modifiers, such as Meta, are left out.
    return static_cast<quint16>((Hoch << 8) | Code);
}
