#pragma once

#include <QString>

// Whether the desktop has a program for addresses of the scheme ASchema ("mailto"): a
// desktop entry that the association lists (mimeapps.list in $XDG_CONFIG_HOME,
// $XDG_CONFIG_DIRS and the applications folders, also "<desktop>-mimeapps.list" for the
// names in $XDG_CURRENT_DESKTOP) name for "x-scheme-handler/ASCHEMA" as the default or an
// added association, or whose own MimeType names it and that no list removed; the entry
// must be there (in $XDG_DATA_HOME/applications or $XDG_DATA_DIRS/applications, the first
// of its name counting), not hidden, and its program (TryExec and the program of Exec) must
// be found, or it is started through D-Bus. Unset folder variables take the standard ones.
bool ProgrammFuerSchema(const QString &ASchema);
