#include "ErinnerungsStand.h"

#include "platform/Einstellungen.h"
#include "platform/SicheresSpeichern.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A state names a few hundred occurrences at most; a bigger file is not ours.
constexpr qint64 MaxGroesse = 16 * 1024 * 1024;
constexpr qsizetype MaxEintraege = 1000000;

const QString WKalender = QStringLiteral("Kalender");
const QString WBis = QStringLiteral("Bis");
const QString WErinnert = QStringLiteral("Erinnert");
const QString WSpaeter = QStringLiteral("Spaeter");

QJsonArray Feld(const TErinnerungsSchluessel &K) {
    return {K.Id, K.Tag, K.Minute};
}

// A whole number of the JSON text within the given range.
bool Ganz(const QJsonValue &AWert, qint64 AMin, qint64 AMax, qint64 &AZahl) {
    if (!AWert.isDouble())
        return false;
    const double D = AWert.toDouble();
    if (!(D >= double(AMin) && D <= double(AMax)) || D != double(qint64(D)))
        return false;
    AZahl = qint64(D);
    return true;
}

bool Schluessel(const QJsonArray &A, TErinnerungsSchluessel &K) {
    qint64 Id = 0, Tag = 0, Minute = 0;
    if (A.size() < 3 ||
        !Ganz(A[0], std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), Id) ||
        !Ganz(A[1], 0, 3000000, Tag) || !Ganz(A[2], -1, 1439, Minute))
        return false;
    K = {qint32(Id), qint32(Tag), qint16(Minute)};
    return true;
}

// Milliseconds of the years 1900 to 2200.
constexpr qint64 MsMin = -2208988800000LL;
constexpr qint64 MsMax = 7258118400000LL;

} // namespace

QString ErinnerungsStandDatei(const QString &AKalender) {
    const QFileInfo Info(AKalender);
    const QString Voll = Info.exists() ? Info.canonicalFilePath() : Info.absoluteFilePath();
    const QByteArray Hash =
        QCryptographicHash::hash(Voll.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QFileInfo(EinstellungsDatei()).absolutePath() + QStringLiteral("/Erinnerungen/") +
           QString::fromLatin1(Hash) + QStringLiteral(".json");
}

QByteArray ErinnerungsStandText(const TErinnerungsStand &AStand, const QString &AKalender) {
    QJsonArray Erinnert, Spaeter;
    for (const TErinnerungsSchluessel &K : AStand.Erinnert)
        Erinnert.append(Feld(K));
    for (const TErinnerungsStand::TSpaeter &S : AStand.Spaeter) {
        QJsonArray A = Feld(S.Schluessel);
        A.append(double(S.Zeit));
        Spaeter.append(A);
    }
    QJsonObject O;
    O.insert(WKalender, AKalender);
    O.insert(WBis, double(AStand.Bis));
    O.insert(WErinnert, Erinnert);
    O.insert(WSpaeter, Spaeter);
    return QJsonDocument(O).toJson(QJsonDocument::Compact) + '\n';
}

bool ErinnerungsStandAusText(const QByteArray &AText, TErinnerungsStand &AStand) {
    AStand = TErinnerungsStand();
    QJsonParseError Fehler;
    const QJsonDocument Doc = QJsonDocument::fromJson(AText, &Fehler);
    if (Fehler.error != QJsonParseError::NoError || !Doc.isObject())
        return false;
    const QJsonObject O = Doc.object();
    TErinnerungsStand S;
    qint64 Bis = 0;
    if (!Ganz(O.value(WBis), -1, MsMax, Bis) || (Bis != -1 && Bis < MsMin))
        return false;
    S.Bis = Bis;
    const QJsonArray Erinnert = O.value(WErinnert).toArray();
    const QJsonArray Spaeter = O.value(WSpaeter).toArray();
    if (!O.value(WErinnert).isArray() || !O.value(WSpaeter).isArray() ||
        Erinnert.size() > MaxEintraege || Spaeter.size() > MaxEintraege)
        return false;
    for (const QJsonValue &W : Erinnert) {
        TErinnerungsSchluessel K;
        if (!Schluessel(W.toArray(), K))
            return false;
        S.Erinnert.append(K);
    }
    std::sort(S.Erinnert.begin(), S.Erinnert.end());
    S.Erinnert.erase(std::unique(S.Erinnert.begin(), S.Erinnert.end()), S.Erinnert.end());
    for (const QJsonValue &W : Spaeter) {
        const QJsonArray A = W.toArray();
        TErinnerungsStand::TSpaeter Sp;
        qint64 Zeit = 0;
        if (!Schluessel(A, Sp.Schluessel) || A.size() < 4 || !Ganz(A[3], MsMin, MsMax, Zeit))
            return false;
        Sp.Zeit = Zeit;
        // One "later" per occurrence (the earliest).
        const auto Da = std::find_if(S.Spaeter.begin(), S.Spaeter.end(),
                                     [&](const auto &X) { return X.Schluessel == Sp.Schluessel; });
        if (Da == S.Spaeter.end())
            S.Spaeter.append(Sp);
        else
            Da->Zeit = std::min(Da->Zeit, Sp.Zeit);
    }
    AStand = std::move(S);
    return true;
}

bool ErinnerungsStandLesen(const QString &ADatei, TErinnerungsStand &AStand, QString *AFehler) {
    AStand = TErinnerungsStand();
    QFile Datei(ADatei);
    if (!Datei.exists())
        return true;
    if (!Datei.open(QIODevice::ReadOnly) || Datei.size() > MaxGroesse) {
        if (AFehler)
            *AFehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(ADatei);
        return false;
    }
    if (!ErinnerungsStandAusText(Datei.readAll(), AStand)) {
        if (AFehler)
            *AFehler = QStringLiteral("Die Datei \"%1\" ist besch\u00e4digt.").arg(ADatei);
        return false;
    }
    return true;
}

bool ErinnerungsStandSchreiben(const QString &ADatei, const TErinnerungsStand &AStand,
                               const QString &AKalender, QString *AFehler) {
    QString Grund;
    const QString Ordner = QFileInfo(ADatei).absolutePath();
    bool OkS = QDir().mkpath(Ordner);
    if (OkS) {
        SpeicherresteEntfernen(ADatei);
        QSaveFile Datei(ADatei);
        OkS = SpeichernOeffnen(Datei, &Grund) &&
              SpeichernSchreiben(Datei, ErinnerungsStandText(AStand, AKalender), &Grund) &&
              SpeichernAbschliessen(Datei, &Grund);
    }
    if (!OkS && AFehler)
        *AFehler =
            Grund.isEmpty()
                ? QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(ADatei)
                : QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                      .arg(ADatei, Grund);
    return OkS;
}

bool TErinnerungsSperre::Sperren(const QString &AStandDatei) {
    QString Name = AStandDatei;
    if (Name.endsWith(QStringLiteral(".json")))
        Name.chop(5);
    Name += QStringLiteral(".sperre");
    if (FSperre >= 0 && Name == FDatei)
        return true;
    Freigeben();
    QDir().mkpath(QFileInfo(Name).absolutePath());
    const int Fd = ::open(QFile::encodeName(Name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (Fd < 0)
        return false;
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(Fd);
        return false;
    }
    FSperre = Fd;
    FDatei = Name;
    return true;
}

void TErinnerungsSperre::Freigeben() {
    if (FSperre >= 0)
        ::close(FSperre);
    FSperre = -1;
    FDatei.clear();
}
