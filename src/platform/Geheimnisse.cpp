// libsecret's headers come before any of Qt's: GLib names a struct member "signals", which
// Qt defines as a keyword.
#include <libsecret/secret.h>

#include "Geheimnisse.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

namespace {

const SecretSchema *Schema() {
    static const SecretSchema S = [] {
        SecretSchema Z{};
        Z.name = "at.kalvora.Kalenderabgleich";
        Z.flags = SECRET_SCHEMA_NONE;
        Z.attributes[0].name = "adresse";
        Z.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        Z.attributes[1].name = "benutzer";
        Z.attributes[1].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return Z;
    }();
    return &S;
}

// Whether a session bus can be reached without starting one: GLib would otherwise try to
// launch a bus of its own for the desktop.
bool SitzungsbusDa() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString Laufzeit = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !Laufzeit.isEmpty() && QFileInfo::exists(QDir(Laufzeit).filePath(QStringLiteral("bus")));
}

QString KeinSpeicherText(GError *AFehler) {
    QString T = QStringLiteral("Es ist kein Schlüsselbund (Secret Service) erreichbar");
    if (AFehler && AFehler->message)
        T += QStringLiteral(" (%1)").arg(QString::fromUtf8(AFehler->message));
    return T + QLatin1Char('.');
}

} // namespace

TGeheimnis AbgleichPasswortLesen(const QString &AAdresse, const QString &ABenutzer) {
    TGeheimnis G;
    if (!SitzungsbusDa()) {
        G.Fehler = KeinSpeicherText(nullptr);
        return G;
    }
    const QByteArray Adresse = AAdresse.toUtf8();
    const QByteArray Benutzer = ABenutzer.toUtf8();
    GError *Fehler = nullptr;
    gchar *Passwort =
        secret_password_lookup_sync(Schema(), nullptr, &Fehler, "adresse", Adresse.constData(),
                                    "benutzer", Benutzer.constData(), nullptr);
    if (Fehler) {
        G.Fehler = KeinSpeicherText(Fehler);
        g_error_free(Fehler);
        if (Passwort)
            secret_password_free(Passwort);
        return G;
    }
    if (!Passwort) {
        G.Stand = TGeheimnisStand::Fehlt;
        return G;
    }
    G.Stand = TGeheimnisStand::Gefunden;
    G.Passwort = QString::fromUtf8(Passwort);
    // Wipes the copy libsecret made.
    secret_password_free(Passwort);
    return G;
}

bool AbgleichPasswortSpeichern(const QString &AAdresse, const QString &ABenutzer,
                               const QString &APasswort, QString *AFehler) {
    if (!SitzungsbusDa()) {
        if (AFehler)
            *AFehler = QStringLiteral("Das Passwort konnte nicht im Schlüsselbund gespeichert "
                                      "werden: %1")
                           .arg(KeinSpeicherText(nullptr));
        return false;
    }
    const QByteArray Adresse = AAdresse.toUtf8();
    const QByteArray Benutzer = ABenutzer.toUtf8();
    QByteArray Passwort = APasswort.toUtf8();
    const QByteArray Bezeichnung =
        QStringLiteral("Kalvora: Kalenderabgleich %1 auf %2").arg(ABenutzer, AAdresse).toUtf8();
    GError *Fehler = nullptr;
    const gboolean OkS = secret_password_store_sync(
        Schema(), SECRET_COLLECTION_DEFAULT, Bezeichnung.constData(), Passwort.constData(), nullptr,
        &Fehler, "adresse", Adresse.constData(), "benutzer", Benutzer.constData(), nullptr);
    Passwort.fill('\0');
    if (!OkS || Fehler) {
        if (AFehler)
            *AFehler = QStringLiteral("Das Passwort konnte nicht im Schlüsselbund gespeichert "
                                      "werden (%1).")
                           .arg(Fehler && Fehler->message ? QString::fromUtf8(Fehler->message)
                                                          : QStringLiteral("unbekannter Fehler"));
        if (Fehler)
            g_error_free(Fehler);
        return false;
    }
    return true;
}

bool AbgleichPasswortLoeschen(const QString &AAdresse, const QString &ABenutzer) {
    if (!SitzungsbusDa())
        return false;
    const QByteArray Adresse = AAdresse.toUtf8();
    const QByteArray Benutzer = ABenutzer.toUtf8();
    GError *Fehler = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &Fehler, "adresse", Adresse.constData(),
                               "benutzer", Benutzer.constData(), nullptr);
    if (Fehler) {
        g_error_free(Fehler);
        return false;
    }
    return true;
}

bool GeheimnisspeicherVorhanden() {
    return AbgleichPasswortLesen(QString(), QString()).Stand != TGeheimnisStand::KeinSpeicher;
}
