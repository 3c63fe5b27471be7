#pragma once

#include <QString>

// The program's own folder, ending with "/", where the files shipped with the program are
// looked up: $KALVORA_PROGRAM_HOME when that names an absolute path (tests, and running the
// program against a prepared folder); else, installed, the data folder beside the programs'
// folder (bin/../share/kalvora); else the folder of the program file (the build folder).
QString ProgrammOrdner();

// The program file: the program's folder and the name of the running program file.
QString ProgrammDatei();

// The program file's name with its extension replaced by AErweiterung (".ss", ".hlp"),
// in the program's folder.
QString ProgrammDateiMit(const QString &AErweiterung);
