#pragma once

#include <QSettings>
#include <QString>
#include <memory>

// The settings store (on Windows the registry key "\Software\Kalvora" of the current user).
// Here an INI file in the user's config folder; KALVORA_CONFIG_HOME points it elsewhere
// (tests never touch the real home folder).

// Full path of the INI file.
QString EinstellungsDatei();

// A settings object on that file; value names and types are those of the registry.
std::unique_ptr<QSettings> OeffneEinstellungen();

// The maker's homepage address, named in messages (value "Homepage").
QString Homepage();

// The maker's donation page (value "Spenden") and mail address (value "Mail"), opened from
// the help menu.
QString Spendenseite();
QString MailAdresse();
