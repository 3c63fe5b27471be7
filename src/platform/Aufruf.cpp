/*
 * Walks the command line once from left to right, sorts each entry into plain argument, built-in
 * option or option let through, and returns at the first entry that settles the outcome. The
 * arguments are counted only after the loop, so "--help" works even when required ones are
 * missing.
 */
#include "Aufruf.h"

#include <QFile>
#include <cstdio>
#include <cstring>

int AufrufPruefen(int AArgc, char **AArgv, const TAufruf &AAufruf, QStringList &AArgumente) {
    AArgumente.clear();
    const auto Fehler = [&](const QString &AText) {
        std::fprintf(stderr, "%s\n%s", AText.toLocal8Bit().constData(), AAufruf.Hilfe);
        return 2;
    };
    bool NurArgumenteS = false;
    for (int i = 1; i < AArgc; ++i) {
        const char *A = AArgv[i];
        // An empty entry counts as a plain argument; a lone "-" does so only after "--".
        if (NurArgumenteS || A[0] != '-' || A[1] == 0) {
            if (!NurArgumenteS && A[0] == '-')
                return Fehler(QStringLiteral("Unbekannte Option \"-\"."));
            AArgumente << QFile::decodeName(A);
            continue;
        }
        if (std::strcmp(A, "--") == 0) {
            NurArgumenteS = true;
            continue;
        }
        if (std::strcmp(A, "--help") == 0 || std::strcmp(A, "-h") == 0) {
            std::fputs(AAufruf.Hilfe, stdout);
            return 0;
        }
        if (std::strcmp(A, "--version") == 0) {
            std::fputs(AAufruf.Version, stdout);
            return 0;
        }
        // One or two dashes are equal here: "-style=x" and "--style=x" both give a name of length
        // 5.
        const char *Name = A + (A[1] == '-' ? 2 : 1);
        const char *Gleich = std::strchr(Name, '=');
        const size_t Laenge = Gleich ? size_t(Gleich - Name) : std::strlen(Name);
        bool BekanntS = false;
        for (const TAufruf::TOption &O : AAufruf.Durchlassen) {
            if (std::strlen(O.Name) == Laenge && std::strncmp(O.Name, Name, Laenge) == 0) {
                BekanntS = true;
                // With "=" the value is in the same entry; otherwise the next O.Werte entries are
                // skipped unread, even those with a leading dash.
                if (!Gleich)
                    i += O.Werte;
                break;
            }
        }
        if (!BekanntS)
            return Fehler(QStringLiteral("Unbekannte Option \"%1\".").arg(QFile::decodeName(A)));
        // With AArgc 3, a one-value option at index 2 moves i to 3: its value is missing.
        if (i >= AArgc)
            return Fehler(
                QStringLiteral("Der Option \"%1\" fehlt ihr Wert.").arg(QFile::decodeName(A)));
    }
    if (AArgumente.size() < AAufruf.MinArgumente || AArgumente.size() > AAufruf.MaxArgumente)
        return Fehler(QStringLiteral("Falsche Anzahl von Argumenten."));
    return -1;
}
