#pragma once

#include <QStringList>

// The command line of a program of the project.
struct TAufruf {
    // The usage text (German), printed for "--help" or "-h" on stdout and with an error on
    // stderr. Ends with a line feed.
    const char *Hilfe = "";
    // Name and version, printed for "--version" on stdout ("Kalvora 1.02"). Ends with a line
    // feed.
    const char *Version = "";
    // How many arguments that are not options the program takes.
    int MinArgumente = 0;
    int MaxArgumente = 0;
    // Further options the program lets through (for example the Qt options of a window
    // program), given without their leading dashes, with the count of values they take.
    struct TOption {
        const char *Name;
        int Werte;
    };
    QList<TOption> Durchlassen;
};

// Checks the command line: "--help" or "-h" prints the usage and gives 0, "--version" the
// name and version and gives 0; an unknown option
// (an argument beginning with "-", unless after "--") or a wrong number of arguments prints
// a German line and the usage on stderr and gives 2. Otherwise gives -1 and puts the
// arguments that are not options into AArgumente (options let through are left out).
int AufrufPruefen(int AArgc, char **AArgv, const TAufruf &AAufruf, QStringList &AArgumente);
