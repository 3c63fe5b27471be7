// libsecret's headers come before any of Qt's: GLib names a struct member "signals", which
// Qt defines as a keyword.
#include <libsecret/secret.h>

#include "Geheimnisse.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

namespace {

// libsecret is loaded at the first use of the secret store, not with the program: it brings
// GIO and half a dozen other libraries that a start without a synchronisation never needs.
// Only the types and constants of its header are used at compile time.
constexpr char LibsecretName[] = "libsecret-1.so.0";

struct TLibsecret {
    decltype(&secret_password_lookup_sync) Lesen = nullptr;
    decltype(&secret_password_store_sync) Speichern = nullptr;
    decltype(&secret_password_clear_sync) Loeschen = nullptr;
    decltype(&secret_password_free) Freigeben = nullptr;
    decltype(&g_error_free) FehlerFreigeben = nullptr;
    decltype(&secret_service_get_sync) Dienst = nullptr;
    decltype(&secret_collection_for_alias_sync) Sammlung = nullptr;
    decltype(&secret_collection_get_locked) Gesperrt = nullptr;
    decltype(&g_object_unref) Loslassen = nullptr;

    bool Da() const {
        return Lesen && Speichern && Loeschen && Freigeben && FehlerFreigeben && Dienst &&
               Sammlung && Gesperrt && Loslassen;
    }
};

template <typename F> void Holen(void *AHandle, const char *AName, F &AZiel) {
    AZiel = reinterpret_cast<F>(dlsym(AHandle, AName));
}

// The functions, loaded once (and kept for the life of the process); none when the library
// is missing.
const TLibsecret &Libsecret() {
    static const TLibsecret L = [] {
        TLibsecret Z;
        void *Handle = dlopen(LibsecretName, RTLD_NOW | RTLD_LOCAL);
        if (!Handle)
            return Z;
        Holen(Handle, "secret_password_lookup_sync", Z.Lesen);
        Holen(Handle, "secret_password_store_sync", Z.Speichern);
        Holen(Handle, "secret_password_clear_sync", Z.Loeschen);
        Holen(Handle, "secret_password_free", Z.Freigeben);
        // GLib's, found through libsecret's own dependencies.
        Holen(Handle, "g_error_free", Z.FehlerFreigeben);
        Holen(Handle, "secret_service_get_sync", Z.Dienst);
        Holen(Handle, "secret_collection_for_alias_sync", Z.Sammlung);
        Holen(Handle, "secret_collection_get_locked", Z.Gesperrt);
        Holen(Handle, "g_object_unref", Z.Loslassen);
        return Z;
    }();
    return L;
}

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

QString KeineBibliothekText() {
    return QStringLiteral("Es ist kein Schlüsselbund (Secret Service) erreichbar (%1 fehlt).")
        .arg(QLatin1String(LibsecretName));
}

// Whether the store's default collection can be read and written without a prompt: it
// exists and is unlocked. A locked one (or none yet) would make libsecret bring up the
// keyring's own unlock (or create) prompt and wait behind it; Kalvora asks in its own dialog
// instead and keeps nothing. Empty when it can; else the German reason.
QString OhneNachfrageText(const TLibsecret &L) {
    GError *Fehler = nullptr;
    SecretService *Dienst = L.Dienst(SECRET_SERVICE_NONE, nullptr, &Fehler);
    if (!Dienst) {
        const QString T = KeinSpeicherText(Fehler);
        if (Fehler)
            L.FehlerFreigeben(Fehler);
        return T;
    }
    SecretCollection *Sammlung =
        L.Sammlung(Dienst, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &Fehler);
    if (Fehler)
        L.FehlerFreigeben(Fehler);
    const bool GesperrtS = !Sammlung || L.Gesperrt(Sammlung);
    if (Sammlung)
        L.Loslassen(Sammlung);
    L.Loslassen(Dienst);
    return GesperrtS ? QStringLiteral("Der Schlüsselbund ist gesperrt; das Passwort wird dort "
                                      "weder gelesen noch gespeichert.")
                     : QString();
}

} // namespace

TGeheimnis AbgleichPasswortLesen(const QString &AAdresse, const QString &ABenutzer) {
    TGeheimnis G;
    if (!SitzungsbusDa()) {
        G.Fehler = KeinSpeicherText(nullptr);
        return G;
    }
    const TLibsecret &L = Libsecret();
    if (!L.Da()) {
        G.Fehler = KeineBibliothekText();
        return G;
    }
    if (const QString Gesperrt = OhneNachfrageText(L); !Gesperrt.isEmpty()) {
        G.Fehler = Gesperrt;
        return G;
    }
    const QByteArray Adresse = AAdresse.toUtf8();
    const QByteArray Benutzer = ABenutzer.toUtf8();
    GError *Fehler = nullptr;
    gchar *Passwort = L.Lesen(Schema(), nullptr, &Fehler, "adresse", Adresse.constData(),
                              "benutzer", Benutzer.constData(), nullptr);
    if (Fehler) {
        G.Fehler = KeinSpeicherText(Fehler);
        L.FehlerFreigeben(Fehler);
        if (Passwort)
            L.Freigeben(Passwort);
        return G;
    }
    if (!Passwort) {
        G.Stand = TGeheimnisStand::Fehlt;
        return G;
    }
    G.Stand = TGeheimnisStand::Gefunden;
    G.Passwort = QString::fromUtf8(Passwort);
    // Wipes the copy libsecret made.
    L.Freigeben(Passwort);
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
    const TLibsecret &L = Libsecret();
    if (!L.Da()) {
        if (AFehler)
            *AFehler = QStringLiteral("Das Passwort konnte nicht im Schlüsselbund gespeichert "
                                      "werden: %1")
                           .arg(KeineBibliothekText());
        return false;
    }
    if (const QString Gesperrt = OhneNachfrageText(L); !Gesperrt.isEmpty()) {
        if (AFehler)
            *AFehler = QStringLiteral("Das Passwort konnte nicht im Schlüsselbund gespeichert "
                                      "werden: %1")
                           .arg(Gesperrt);
        return false;
    }
    const QByteArray Adresse = AAdresse.toUtf8();
    const QByteArray Benutzer = ABenutzer.toUtf8();
    QByteArray Passwort = APasswort.toUtf8();
    const QByteArray Bezeichnung =
        QStringLiteral("Kalvora: Kalenderabgleich %1 auf %2").arg(ABenutzer, AAdresse).toUtf8();
    GError *Fehler = nullptr;
    const gboolean OkS = L.Speichern(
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
            L.FehlerFreigeben(Fehler);
        return false;
    }
    return true;
}

bool AbgleichPasswortLoeschen(const QString &AAdresse, const QString &ABenutzer) {
    if (!SitzungsbusDa())
        return false;
    const TLibsecret &L = Libsecret();
    if (!L.Da() || !OhneNachfrageText(L).isEmpty())
        return false;
    const QByteArray Adresse = AAdresse.toUtf8();
    const QByteArray Benutzer = ABenutzer.toUtf8();
    GError *Fehler = nullptr;
    L.Loeschen(Schema(), nullptr, &Fehler, "adresse", Adresse.constData(), "benutzer",
               Benutzer.constData(), nullptr);
    if (Fehler) {
        L.FehlerFreigeben(Fehler);
        return false;
    }
    return true;
}

bool GeheimnisspeicherVorhanden() {
    return AbgleichPasswortLesen(QString(), QString()).Stand != TGeheimnisStand::KeinSpeicher;
}
