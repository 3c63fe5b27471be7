/*
 * Checks whether a program for mail addresses is found, by building small desktop folders and
 * asking ProgrammFuerSchema. The fixture aims the XDG variables at a temporary folder and puts one
 * executable there; Schreiben turns a text of the table into a file and fills in the program's
 * path. For each row the test empties data and config, writes that row's files and asks twice. A
 * row is therefore the whole desktop as the lookup sees it, and does not depend on the row before.
 */
#include "Umgebung.h"
#include "platform/Zuordnung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The desktop's folders in a temporary folder: data/home, data/a and data/b (the system's),
// config/home and config/sys. {P} in a file's text is the path of an executable program,
// {F} that of one that is not there.
class Zuordnung : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Ordner.isValid());
        const QByteArray Wurzel = QFile::encodeName(Ordner.path());
        Umgebung.push_back(std::make_unique<TUmgebung>("XDG_DATA_HOME", Wurzel + "/data/home"));
        // The folders are separated by a colon and stand in order of precedence, data/a before
        // data/b.
        Umgebung.push_back(
            std::make_unique<TUmgebung>("XDG_DATA_DIRS", Wurzel + "/data/a:" + Wurzel + "/data/b"));
        Umgebung.push_back(std::make_unique<TUmgebung>("XDG_CONFIG_HOME", Wurzel + "/config/home"));
        Umgebung.push_back(std::make_unique<TUmgebung>("XDG_CONFIG_DIRS", Wurzel + "/config/sys"));
        // Two desktop names, of which the rows use the second: mate-mimeapps.list has to be found
        // from "Mate", so later names count and the file name is in lower case.
        Umgebung.push_back(std::make_unique<TUmgebung>("XDG_CURRENT_DESKTOP", "Test:Mate"));
        Programm = Ordner.filePath(QStringLiteral("bin/mein mail"));
        Schreiben(QStringLiteral("bin/mein mail"), QStringLiteral("#!/bin/sh\n"));
        // A newly written file has no execute permission, and without it the program would not
        // count as there.
        ASSERT_TRUE(QFile::setPermissions(Programm, QFile::ReadOwner | QFile::ExeOwner));
    }

    void Schreiben(const QString &APfad, QString AText) {
        // The program's path has a blank in it, so Exec needs the quotes; without them the command
        // would end at "bin/mein".
        AText.replace(QStringLiteral("{P}"), QStringLiteral("\"%1\"").arg(Programm));
        AText.replace(QStringLiteral("{F}"), Ordner.filePath(QStringLiteral("bin/fehlt")));
        const QString Pfad = Ordner.filePath(APfad);
        // Creates the folders in between, so a row can name any path, such as
        // data/b/applications/kde/mail.desktop.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Pfad).absolutePath()));
        QFile F(Pfad);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AText.toUtf8());
    }

    QTemporaryDir Ordner;
    QString Programm;
    // Declared after Ordner and so destroyed before it: these objects are gone when the folder is
    // deleted.
    std::vector<std::unique_ptr<TUmgebung>> Umgebung;
};

const char *const Mail = "[Desktop Entry]\nType=Application\nName=Mail\nExec={P} %u\n"
                         "MimeType=text/plain;x-scheme-handler/mailto;\n";
// Names no MimeType, so this entry counts only when a mimeapps.list ties it to the scheme.
const char *const OhneTyp = "[Desktop Entry]\nType=Application\nName=Mail\nExec={P} %u\n";

struct TFall {
    const char *Name;
    std::vector<std::pair<const char *, const char *>> Dateien;
    bool Erwartet;
};

} // namespace

TEST_F(Zuordnung, AMailProgramIsFoundOnlyWhenItIsThere) {
    // Some rows turn on one detail. In the masked row the complete entry in data/b loses to the
    // hidden one of the same file name in data/home, which comes first. An entry in a subfolder is
    // named with a dash for the slash: applications/kde/mail.desktop is listed as
    // kde-mail.desktop. The D-Bus row has no Exec line and still counts.
    const TFall Faelle[] = {
        {"nothing", {}, false},
        {"the entry names the scheme", {{"data/b/applications/mail.desktop", Mail}}, true},
        {"another scheme only",
         {{"data/a/applications/web.desktop",
           "[Desktop Entry]\nType=Application\nExec={P}\nMimeType=x-scheme-handler/http;\n"}},
         false},
        {"its program is missing",
         {{"data/a/applications/mail.desktop",
           "[Desktop Entry]\nType=Application\nExec={F} %u\nMimeType=x-scheme-handler/mailto\n"}},
         false},
        {"TryExec is missing",
         {{"data/a/applications/mail.desktop",
           "[Desktop Entry]\nType=Application\nTryExec={F}\nExec={P}\n"
           "MimeType=x-scheme-handler/mailto\n"}},
         false},
        {"hidden",
         {{"data/a/applications/mail.desktop",
           "[Desktop Entry]\nType=Application\nHidden=true\nExec={P}\n"
           "MimeType=x-scheme-handler/mailto\n"}},
         false},
        {"masked by the user's own entry of that name",
         {{"data/home/applications/mail.desktop", "[Desktop Entry]\nType=Application\n"
                                                  "Hidden=true\n"},
          {"data/b/applications/mail.desktop", Mail}},
         false},
        {"not an application",
         {{"data/a/applications/mail.desktop",
           "[Desktop Entry]\nType=Link\nURL=https://x\nMimeType=x-scheme-handler/mailto\n"}},
         false},
        {"removed by the user",
         {{"data/b/applications/mail.desktop", Mail},
          {"config/home/mimeapps.list",
           "[Removed Associations]\nx-scheme-handler/mailto=mail.desktop;\n"}},
         false},
        {"the user's default",
         {{"data/b/applications/mail.desktop", OhneTyp},
          {"config/home/mimeapps.list",
           "[Default Applications]\nx-scheme-handler/mailto=mail.desktop\n"}},
         true},
        {"the default is not there",
         {{"config/home/mimeapps.list",
           "[Default Applications]\nx-scheme-handler/mailto=fehlt.desktop\n"}},
         false},
        {"added by the system, in a subfolder",
         {{"data/b/applications/kde/mail.desktop", OhneTyp},
          {"data/a/applications/mimeapps.list",
           "[Added Associations]\nx-scheme-handler/mailto=kde-mail.desktop;\n"}},
         true},
        {"the list of this desktop",
         {{"data/b/applications/mail.desktop", OhneTyp},
          {"config/sys/mate-mimeapps.list",
           "[Default Applications]\nx-scheme-handler/mailto=mail.desktop\n"}},
         true},
        {"the list of another desktop",
         {{"data/b/applications/mail.desktop", OhneTyp},
          {"config/sys/kde-mimeapps.list",
           "[Default Applications]\nx-scheme-handler/mailto=mail.desktop\n"}},
         false},
        {"started through D-Bus",
         {{"data/a/applications/org.example.Mail.desktop",
           "[Desktop Entry]\nType=Application\nDBusActivatable=true\n"
           "MimeType=x-scheme-handler/mailto\n"}},
         true},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        // Takes away the files of the previous row but leaves bin, where the program from SetUp
        // has to stay. For a folder that does not exist removeRecursively gives true, so the first
        // row passes as well.
        for (const char *O : {"data", "config"})
            ASSERT_TRUE(QDir(Ordner.filePath(QLatin1String(O))).removeRecursively());
        for (const auto &[Pfad, Text] : F.Dateien)
            Schreiben(QString::fromUtf8(Pfad), QString::fromUtf8(Text));
        EXPECT_EQ(ProgrammFuerSchema(QStringLiteral("mailto")), F.Erwartet);
        // The scheme as a user typed it.
        EXPECT_EQ(ProgrammFuerSchema(QStringLiteral("MAILTO")), F.Erwartet);
    }
}
