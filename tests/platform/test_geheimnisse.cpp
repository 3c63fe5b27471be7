// The password keeping of the calendar synchronisation with the real libsecret: inside
// mit_schluesselbund.sh against a private GNOME Keyring, otherwise with no session bus at all
// (the store is missing and nothing is kept).

#include "platform/Geheimnisse.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Whether libsecret is in the process (without loading it).
bool LibsecretGeladen() {
    void *H = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (H)
        dlclose(H);
    return H != nullptr;
}

bool MitSchluesselbund() {
    return qEnvironmentVariableIsSet("KALVORA_TEST_SCHLUESSELBUND") &&
           !qEnvironmentVariableIsSet("KALVORA_TEST_GESPERRT");
}

// Inside mit_schluesselbund.sh with the keyring locked after its start.
bool MitGesperrtem() {
    return qEnvironmentVariableIsSet("KALVORA_TEST_SCHLUESSELBUND") &&
           qEnvironmentVariableIsSet("KALVORA_TEST_GESPERRT");
}

const QString Adresse = QStringLiteral("https://dav.example/calendars/anna/privat/");

} // namespace

TEST(Geheimnisse, KeepsReplacesAndRemovesThePasswordPerAddressAndUser) {
    if (!MitSchluesselbund())
        GTEST_SKIP() << "runs inside mit_schluesselbund.sh";
    // The library comes with the first use of the store, not with the program.
    EXPECT_FALSE(LibsecretGeladen());
    ASSERT_TRUE(GeheimnisspeicherVorhanden());
    EXPECT_TRUE(LibsecretGeladen());
    EXPECT_EQ(AbgleichPasswortLesen(Adresse, QStringLiteral("anna")).Stand, TGeheimnisStand::Fehlt);

    QString Fehler;
    ASSERT_TRUE(AbgleichPasswortSpeichern(Adresse, QStringLiteral("anna"),
                                          QStringLiteral("Öl & \"Wasser\" 1"), &Fehler))
        << Fehler.toStdString();
    ASSERT_TRUE(
        AbgleichPasswortSpeichern(Adresse, QStringLiteral("bert"), QStringLiteral("b"), &Fehler));
    const TGeheimnis G = AbgleichPasswortLesen(Adresse, QStringLiteral("anna"));
    EXPECT_EQ(G.Stand, TGeheimnisStand::Gefunden);
    EXPECT_EQ(G.Passwort, QStringLiteral("Öl & \"Wasser\" 1"));
    // Another address or user is another password.
    EXPECT_EQ(AbgleichPasswortLesen(Adresse, QStringLiteral("bert")).Passwort, QStringLiteral("b"));
    EXPECT_EQ(AbgleichPasswortLesen(Adresse + QStringLiteral("x"), QStringLiteral("anna")).Stand,
              TGeheimnisStand::Fehlt);

    // Keeping again replaces.
    ASSERT_TRUE(AbgleichPasswortSpeichern(Adresse, QStringLiteral("anna"), QStringLiteral("neu")));
    EXPECT_EQ(AbgleichPasswortLesen(Adresse, QStringLiteral("anna")).Passwort,
              QStringLiteral("neu"));

    EXPECT_TRUE(AbgleichPasswortLoeschen(Adresse, QStringLiteral("anna")));
    EXPECT_EQ(AbgleichPasswortLesen(Adresse, QStringLiteral("anna")).Stand, TGeheimnisStand::Fehlt);
    EXPECT_EQ(AbgleichPasswortLesen(Adresse, QStringLiteral("bert")).Stand,
              TGeheimnisStand::Gefunden);
}

TEST(Geheimnisse, WithoutASessionBusNothingIsKept) {
    if (qEnvironmentVariableIsSet("KALVORA_TEST_SCHLUESSELBUND"))
        GTEST_SKIP() << "runs without a session bus";
    ASSERT_FALSE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty())
        << "the test is registered with a bus address that leads nowhere";
    EXPECT_FALSE(GeheimnisspeicherVorhanden());
    QString Fehler;
    EXPECT_FALSE(
        AbgleichPasswortSpeichern(Adresse, QStringLiteral("anna"), QStringLiteral("x"), &Fehler));
    EXPECT_TRUE(Fehler.startsWith(QStringLiteral("Das Passwort konnte nicht")))
        << Fehler.toStdString();
    const TGeheimnis G = AbgleichPasswortLesen(Adresse, QStringLiteral("anna"));
    EXPECT_EQ(G.Stand, TGeheimnisStand::KeinSpeicher);
    EXPECT_TRUE(G.Passwort.isEmpty());
    EXPECT_TRUE(G.Fehler.startsWith(QStringLiteral("Es ist kein Schlüsselbund")))
        << G.Fehler.toStdString();
}

// A locked keyring is never unlocked from here: nothing brings up its prompt or waits behind
// it; reading finds no store (the password is asked for and not kept), keeping is refused.
TEST(Geheimnisse, ALockedKeyringBringsUpNoPrompt) {
    if (!MitGesperrtem())
        GTEST_SKIP() << "runs inside mit_schluesselbund.sh with KALVORA_TEST_GESPERRT";
    const TGeheimnis G = AbgleichPasswortLesen(Adresse, QStringLiteral("anna"));
    EXPECT_EQ(G.Stand, TGeheimnisStand::KeinSpeicher);
    EXPECT_TRUE(G.Passwort.isEmpty());
    EXPECT_EQ(G.Fehler, QStringLiteral("Der Schlüsselbund ist gesperrt; das Passwort wird dort "
                                       "weder gelesen noch gespeichert."));
    EXPECT_FALSE(GeheimnisspeicherVorhanden());
    QString Fehler;
    EXPECT_FALSE(
        AbgleichPasswortSpeichern(Adresse, QStringLiteral("anna"), QStringLiteral("x"), &Fehler));
    EXPECT_TRUE(Fehler.contains(QStringLiteral("gesperrt"))) << Fehler.toStdString();
    EXPECT_FALSE(AbgleichPasswortLoeschen(Adresse, QStringLiteral("anna")));
}
