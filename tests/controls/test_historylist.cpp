// The list of recently opened files: maximum, duplicates, the settings store, menu items.

#include "controls/THistoryMenuList.h"
#include "platform/Einstellungen.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adds from the last entry to the first because AddString puts each new one on top, so the
// finished list has the order of the argument. The signed index lets the loop end at -1, and an
// empty argument gives an empty list. More than five entries would lose those at the end, as five
// is the default maximum.
THistoryList Liste(const QStringList &ANeuesteZuerst) {
    THistoryList L;
    for (qsizetype I = ANeuesteZuerst.size() - 1; I >= 0; --I)
        L.AddString(ANeuesteZuerst[I], true);
    return L;
}

// Exactly as many as the default maximum, so a list made from these is full and one more entry
// pushes out "a".
const QStringList Fuenf = {QStringLiteral("/k/e.kvk"), QStringLiteral("/k/d.kvk"),
                           QStringLiteral("/k/c.kvk"), QStringLiteral("/k/b.kvk"),
                           QStringLiteral("/k/a.kvk")};

} // namespace

TEST(HistoryList, MaximumDropsTheOldestAndAKnownEntryMovesUp) {
    THistoryList L = Liste(Fuenf);
    EXPECT_EQ(L.MaxLen(), 5);
    ASSERT_EQ(L.Liste(), Fuenf);

    L.AddString(QStringLiteral("/k/f.kvk"), true);
    EXPECT_EQ(L.Liste(), (QStringList{QStringLiteral("/k/f.kvk"), QStringLiteral("/k/e.kvk"),
                                      QStringLiteral("/k/d.kvk"), QStringLiteral("/k/c.kvk"),
                                      QStringLiteral("/k/b.kvk")}));

    // A known entry is moved, not added: "c" goes from fourth place to the top and nothing drops
    // out.
    L.AddString(QStringLiteral("/k/c.kvk"), true);
    EXPECT_EQ(L.Liste(), (QStringList{QStringLiteral("/k/c.kvk"), QStringLiteral("/k/f.kvk"),
                                      QStringLiteral("/k/e.kvk"), QStringLiteral("/k/d.kvk"),
                                      QStringLiteral("/k/b.kvk")}));

    // Zero and negative maximums are ignored, so the length of 5 and the entries stay.
    L.SetMaxLen(0);
    L.SetMaxLen(-3);
    EXPECT_EQ(L.MaxLen(), 5);
    EXPECT_EQ(L.Count(), 5);
    // A smaller maximum cuts the list at once, from the oldest end.
    L.SetMaxLen(2);
    EXPECT_EQ(L.Liste(), (QStringList{QStringLiteral("/k/c.kvk"), QStringLiteral("/k/f.kvk")}));
    // An index behind the last entry gives an empty string.
    EXPECT_EQ(L.Strings(2), QString());
}

TEST(HistoryList, TrimmingAndLetterCase) {
    struct TFall {
        const char *Wie;
        QString Vorhanden;
        QString Neu;
        // Passed to AddString for the new entry: true treats paths that differ only in letter case
        // as the same entry, false keeps both.
        bool GrossS;
        QStringList Erwartet;
    };
    const TFall Faelle[] = {
        {"case ignored, trimmed new spelling on top",
         QStringLiteral("/HOME/KAL/ALT.KVK"),
         QStringLiteral("  /home/kal/Alt.kvk\t\r\n"),
         true,
         {QStringLiteral("/home/kal/Alt.kvk")}},
        {"case counts: a second entry",
         QStringLiteral("/HOME/KAL/ALT.KVK"),
         QStringLiteral("/home/kal/Alt.kvk"),
         false,
         {QStringLiteral("/home/kal/Alt.kvk"), QStringLiteral("/HOME/KAL/ALT.KVK")}},
        {"umlauts count as one letter in two cases",
         QStringLiteral("/k/Ärzte.kvk"),
         QStringLiteral("/k/ärzte.KVK"),
         true,
         {QStringLiteral("/k/ärzte.KVK")}},
        {"blank and control characters only: nothing added",
         QStringLiteral("/k/a.kvk"),
         QStringLiteral(" \x01\t "),
         true,
         {QStringLiteral("/k/a.kvk")}},
        {"inner blanks stay",
         QStringLiteral("/k/a.kvk"),
         QStringLiteral(" /k/Mein Kalender.kvk "),
         true,
         {QStringLiteral("/k/Mein Kalender.kvk"), QStringLiteral("/k/a.kvk")}},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Wie);
        THistoryList L;
        L.AddString(F.Vorhanden, true);
        L.AddString(F.Neu, F.GrossS);
        EXPECT_EQ(L.Liste(), F.Erwartet);
    }
}

TEST(HistoryList, IniFileWithAndWithoutClearing) {
    QTemporaryDir Ordner;
    const QString Ini = Ordner.filePath(QStringLiteral("h.ini"));
    const QString Abschnitt = QStringLiteral("Zuletzt");
    // Fills History1 to History5, which gives the shorter list below something to leave behind or
    // to clear.
    Liste(Fuenf).SaveToIni(Ini, Abschnitt, true);
    const THistoryList Drei =
        Liste({QStringLiteral("/n/3.kvk"), QStringLiteral("/n/2.kvk"), QStringLiteral("/n/1.kvk")});

    // Without clearing, values 4 and 5 remain and come back behind the three.
    Drei.SaveToIni(Ini, Abschnitt, false);
    THistoryList Gelesen;
    // Five values fit the default maximum of 5, so the two left over are read as well.
    Gelesen.LoadFromIni(Ini, Abschnitt);
    EXPECT_EQ(Gelesen.Liste(), (QStringList{QStringLiteral("/n/3.kvk"), QStringLiteral("/n/2.kvk"),
                                            QStringLiteral("/n/1.kvk"), QStringLiteral("/k/b.kvk"),
                                            QStringLiteral("/k/a.kvk")}));

    // With clearing only 1 to 3 are left.
    Drei.SaveToIni(Ini, Abschnitt, true);
    QSettings Datei(Ini, QSettings::IniFormat);
    Datei.beginGroup(Abschnitt);
    EXPECT_EQ(Datei.childKeys(),
              (QStringList{QStringLiteral("History1"), QStringLiteral("History2"),
                           QStringLiteral("History3")}));
    EXPECT_EQ(Datei.value(QStringLiteral("History1")).toString(), QStringLiteral("/n/3.kvk"));
    Datei.endGroup();

    // Loading adds above what is there, reads no value above MaxLen, skips empty ones.
    Datei.beginGroup(Abschnitt);
    Datei.setValue(QStringLiteral("History2"), QString());
    Datei.setValue(QStringLiteral("History4"), QStringLiteral("/zu/alt.kvk"));
    Datei.endGroup();
    // Writes the changes to the file before the list loads it by its path.
    Datei.sync();
    THistoryList Zwei;
    Zwei.SetMaxLen(3);
    Zwei.AddString(QStringLiteral("/schon/da.kvk"), true);
    // History1 and History3 go above the entry already there, keeping their order. The empty
    // History2 takes no place, and History4 lies above the maximum of 3.
    Zwei.LoadFromIni(Ini, Abschnitt);
    EXPECT_EQ(Zwei.Liste(), (QStringList{QStringLiteral("/n/3.kvk"), QStringLiteral("/n/1.kvk"),
                                         QStringLiteral("/schon/da.kvk")}));
}

TEST(HistoryList, StreamIsWrittenToItsFile) {
    QTemporaryDir Ordner;
    const QString Ini = Ordner.filePath(QStringLiteral("s.ini"));
    {
        QSettings Objekt(Ini, QSettings::IniFormat);
        Liste(Fuenf).SaveToStream(Objekt, QStringLiteral("A"), true);
        // Written to the file before the object goes.
        THistoryList AusDatei;
        // Read through the path while Objekt still exists, so the entries cannot be there merely
        // because its destructor wrote them.
        AusDatei.LoadFromIni(Ini, QStringLiteral("A"));
        EXPECT_EQ(AusDatei.Liste(), Fuenf);
    }
    // A new object, so the entries come from what was stored and not from the one that saved them.
    QSettings Objekt(Ini, QSettings::IniFormat);
    THistoryList L;
    L.LoadFromStream(Objekt, QStringLiteral("A"));
    EXPECT_EQ(L.Liste(), Fuenf);
}

TEST(HistoryList, RegistryKeyOfTheProgramIsTheSettingsStore) {
    // The program's own key maps to the top level of the settings, which is the empty group. What
    // follows that key becomes the group, here "Dateien", and it does not matter how the path is
    // split between the two arguments. Any other key keeps its full path, with slashes for
    // backslashes.
    EXPECT_EQ(THistoryList::RegistryGruppe(QStringLiteral("HKEY_CURRENT_USER"),
                                           QStringLiteral("\\Software\\Kalvora")),
              QString());
    EXPECT_EQ(THistoryList::RegistryGruppe(QStringLiteral("Software\\Kalvora"),
                                           QStringLiteral("Dateien")),
              QStringLiteral("Dateien"));
    EXPECT_EQ(THistoryList::RegistryGruppe(QStringLiteral("HKEY_CURRENT_USER"),
                                           QStringLiteral("\\Software\\Andere")),
              QStringLiteral("HKEY_CURRENT_USER/Software/Andere"));

    // Starts without a settings file, so values left by another test cannot affect the checks for
    // missing keys.
    QFile::remove(EinstellungsDatei());
    {
        // Lives only in this block, so it is gone before the list opens the settings itself.
        auto Ini = OeffneEinstellungen();
        Ini->setValue(QStringLiteral("History5"), QStringLiteral("/alt/5.kvk"));
        Ini->setValue(QStringLiteral("History6"), QStringLiteral("/alt/6.kvk"));
        Ini->setValue(QStringLiteral("Homepage"), QStringLiteral("https://example.org"));
    }
    THistoryList L = Liste(Fuenf);
    // Leaves e, d and c, so saving writes History1 to History3 and clearing begins at History4.
    L.SetMaxLen(3);
    // From here on the two names are taken as a registry root and key instead of a file and
    // section.
    L.UseRegistry = true;
    L.SaveToIni(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("\\Software\\Kalvora"), true);
    // History4 is missing, so clearing stops there: 5 and 6 stay, as they would in the
    // registry; the other settings are untouched.
    auto Ini = OeffneEinstellungen();
    EXPECT_EQ(Ini->value(QStringLiteral("History1")).toString(), QStringLiteral("/k/e.kvk"));
    EXPECT_EQ(Ini->value(QStringLiteral("History3")).toString(), QStringLiteral("/k/c.kvk"));
    EXPECT_FALSE(Ini->contains(QStringLiteral("History4")));
    EXPECT_TRUE(Ini->contains(QStringLiteral("History5")));
    EXPECT_EQ(Ini->value(QStringLiteral("Homepage")).toString(),
              QStringLiteral("https://example.org"));

    THistoryList Gelesen;
    Gelesen.UseRegistry = true;
    Gelesen.LoadFromIni(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("\\Software\\Kalvora"));
    // The gap at History4 is skipped and does not end the reading, so History5 becomes the fourth
    // entry. History6 is above the default maximum of 5 and is not read.
    EXPECT_EQ(Gelesen.Liste(),
              (QStringList{QStringLiteral("/k/e.kvk"), QStringLiteral("/k/d.kvk"),
                           QStringLiteral("/k/c.kvk"), QStringLiteral("/alt/5.kvk")}));
    // Removed again so that later tests do not find these entries.
    QFile::remove(EinstellungsDatei());
}

TEST(HistoryMenuList, MenuItemsByIndex) {
    THistoryMenuList L;
    // The last path added is on top, so index 0 is c.kvk, 1 is "Tom & Jerry" and 2 is a.kvk.
    for (const char *P : {"/k/a.kvk", "/k/Tom & Jerry.kvk", "/k/c.kvk"})
        L.AddString(QString::fromUtf8(P), true);
    QAction *Geklickt = nullptr;
    const auto Klick = [&Geklickt](QAction *A) { Geklickt = A; };

    // The item has no parent, so the caller owns it, here through the unique_ptr. Its text counts
    // from 1 with the number as accelerator, while its data holds the index from 0: index 2 shows
    // "&3".
    std::unique_ptr<QAction> Dritte(L.GetMenuItem(2, Klick));
    EXPECT_EQ(Dritte->text(), QStringLiteral("&3 /k/a.kvk"));
    EXPECT_EQ(Dritte->data().toInt(), 2);
    EXPECT_EQ(Dritte->parent(), nullptr);
    Dritte->trigger();
    EXPECT_EQ(Geklickt, Dritte.get());

    // An "&" of the path is shown, not taken as an accelerator.
    std::unique_ptr<QAction> Zweite(L.GetMenuItem(1, Klick));
    EXPECT_EQ(Zweite->text(), QStringLiteral("&2 /k/Tom && Jerry.kvk"));

    // One past the end and one before the start: both give an empty item rather than a null
    // pointer, and triggering it does not call the handler.
    for (int Index : {3, -1}) {
        // Reset because the click above left the third item here, which would hide whether the
        // handler was called.
        Geklickt = nullptr;
        std::unique_ptr<QAction> Leer(L.GetMenuItem(Index, Klick));
        EXPECT_TRUE(Leer->text().isEmpty());
        EXPECT_FALSE(Leer->data().isValid());
        Leer->trigger();
        EXPECT_EQ(Geklickt, nullptr);
    }
}
