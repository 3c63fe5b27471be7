#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef KALVORA_UI_TEST
#include "platform/Klang.h"

#include <QApplication>
using TApp = QApplication;
#else
#include <QCoreApplication>
using TApp = QCoreApplication;
#endif

int main(int argc, char **argv) {
    // Settings, temporary files, the documents folder and the autostart folder of the
    // program go to a private folder, never to the user's home.
    QTemporaryDir Privat;
    qputenv("KALVORA_CONFIG_HOME", Privat.filePath(QStringLiteral("config")).toUtf8());
    qputenv("KALVORA_TEMP_HOME", Privat.filePath(QStringLiteral("temp")).toUtf8());
    qputenv("KALVORA_DOCUMENTS_HOME", Privat.filePath(QStringLiteral("Dokumente")).toUtf8());
    qputenv("XDG_CONFIG_HOME", Privat.filePath(QStringLiteral("xdg-config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApp App(argc, argv);
#ifdef KALVORA_UI_TEST
    // The desktop's sounds are not played by the tests (they would start the media framework
    // in every test); a test that checks them puts in a recorder of its own.
    SetzeKlangSpieler([](const QString &, bool) { return true; });
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
