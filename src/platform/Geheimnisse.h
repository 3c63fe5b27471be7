#pragma once

#include <QString>

// The desktop's secret store (the Secret Service on the session bus: GNOME Keyring,
// KWallet, KeePassXC) through libsecret. The password of the calendar synchronisation is
// kept there, under the collection address and the user name, and never in the settings
// file. Where no session bus or no secret store runs, nothing is kept and the caller asks
// for the password each time.

enum class TGeheimnisStand {
    Gefunden,    // the store answered and holds a password for the address and user
    Fehlt,       // the store answered and holds none
    KeinSpeicher // no secret store answered
};

struct TGeheimnis {
    TGeheimnisStand Stand = TGeheimnisStand::KeinSpeicher;
    QString Passwort;
    // Why the store did not answer (for a message), empty otherwise.
    QString Fehler;
};

// The password kept for the synchronisation of AAdresse as ABenutzer.
TGeheimnis AbgleichPasswortLesen(const QString &AAdresse, const QString &ABenutzer);

// Keeps APasswort for AAdresse and ABenutzer (replacing an older one). False, with the
// German reason in AFehler, when no store answered or it refused.
bool AbgleichPasswortSpeichern(const QString &AAdresse, const QString &ABenutzer,
                               const QString &APasswort, QString *AFehler = nullptr);

// Removes the password kept for AAdresse and ABenutzer; true also when there was none.
bool AbgleichPasswortLoeschen(const QString &AAdresse, const QString &ABenutzer);

// Whether a secret store answers on the session bus (a lookup that fails tells no more).
bool GeheimnisspeicherVorhanden();
