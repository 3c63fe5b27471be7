#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets (or with a null value removes) an environment variable for the life of the object.
class TUmgebung {
public:
    TUmgebung(const char *AName, const QByteArray &AWert) : FName(AName) {
        FHattS = qEnvironmentVariableIsSet(AName);
        FAlt = qgetenv(AName);
        if (AWert.isNull())
            qunsetenv(AName);
        else
            qputenv(AName, AWert);
    }
    ~TUmgebung() {
        if (FHattS)
            qputenv(FName, FAlt);
        else
            qunsetenv(FName);
    }
    TUmgebung(const TUmgebung &) = delete;
    TUmgebung &operator=(const TUmgebung &) = delete;

private:
    const char *FName;
    QByteArray FAlt;
    bool FHattS;
};
