/*
 * Keeps the reminder state of a calendar as JSON and lets other processes hand in "later" requests
 * through a line file beside it. Parsing fills a local state and hands it over only when every
 * value has passed. A request is appended under flock; the owner renames the file first, then
 * locks, reads and deletes it, and merges each line through ErinnerungVerschieben. Ownership is a
 * separate flock on a third file, held for as long as its descriptor stays open. Both side files
 * take their names from the state file by exchanging the ".json" ending.
 */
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
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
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
    // The range is tested before the cast because converting a double outside qint64 is undefined.
    // The comparison after it rejects fractions: 2.5 becomes 2 and differs.
    if (!(D >= double(AMin) && D <= double(AMax)) || D != double(qint64(D)))
        return false;
    AZahl = qint64(D);
    return true;
}

// Reads only the first three elements and ignores further ones, because a "later" entry carries
// its time as a fourth. Minute -1 stands for the whole day, 1439 for 23:59. A value that was no
// array arrives here as an empty one and fails the size test.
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
    // The canonical path resolves links, so an existing calendar reached by two routes gets one
    // state file. It is empty for a file that does not exist, hence the absolute path in that
    // case.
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
        // JSON numbers are doubles. Millisecond times up to MsMax lie far below 2^53, so they come
        // back exactly.
        A.append(double(S.Zeit));
        Spaeter.append(A);
    }
    QJsonObject O;
    // The path is written for information; ErinnerungsStandAusText does not look at this key.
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
    // ErinnertS and the insertions search this list by bisection, so the order in the file is not
    // relied on. Sorting also brings equal keys together, which std::unique needs to drop them.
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
    // The caller's state is filled only here; each earlier return leaves it empty, never half
    // read.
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
    // When the folder could not be made, Grund is still empty and the sentence goes without a
    // reason in brackets.
    if (!OkS && AFehler)
        *AFehler =
            Grund.isEmpty()
                ? QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(ADatei)
                : QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                      .arg(ADatei, Grund);
    return OkS;
}

namespace {

// "abc.json" becomes "abc.spaeter"; a name without that ending just gets the new one appended.
QString SpaeterDatei(const QString &AStandDatei) {
    QString Name = AStandDatei;
    if (Name.endsWith(QStringLiteral(".json")))
        Name.chop(5);
    return Name + QStringLiteral(".spaeter");
}

// A line "Id,Tag,Minute" of the file of "Später erinnern"; none for anything else.
std::optional<TErinnerungsSchluessel> SpaeterZeile(const QByteArray &AZeile) {
    // The piece after the last newline is empty, splits into one part and is passed over like any
    // malformed line.
    const QList<QByteArray> Teile = AZeile.trimmed().split(',');
    bool OkS[3] = {false, false, false};
    if (Teile.size() != 3)
        return std::nullopt;
    const int Id = Teile[0].toInt(&OkS[0]);
    const int Tag = Teile[1].toInt(&OkS[1]);
    const int Minute = Teile[2].toInt(&OkS[2]);
    // The minute is checked before it is narrowed to qint16, so the cast cannot change it.
    if (!OkS[0] || !OkS[1] || !OkS[2] || Tag < KalMinDatum || Tag > KalMaxDatum || Minute < -1 ||
        Minute > 1439)
        return std::nullopt;
    return TErinnerungsSchluessel{Id, Tag, qint16(Minute)};
}

} // namespace

bool ErinnerungSpaeterVormerken(const QString &AStandDatei,
                                const TErinnerungsSchluessel &ASchluessel, QString *AFehler) {
    const QString Name = SpaeterDatei(AStandDatei);
    const QByteArray Pfad = QFile::encodeName(Name);
    const QByteArray Zeile = QByteArray::number(ASchluessel.Id) + ',' +
                             QByteArray::number(ASchluessel.Tag) + ',' +
                             QByteArray::number(ASchluessel.Minute) + '\n';
    QDir().mkpath(QFileInfo(Name).absolutePath());
    for (int Versuch = 0; Versuch < 10; ++Versuch) {
        // O_APPEND puts each line at the current end of the file, whoever wrote before. O_CLOEXEC
        // keeps the descriptor, and with it the lock, out of programs started meanwhile.
        const int Fd = ::open(Pfad.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (Fd < 0)
            break;
        // The owner renames the file before it reads it: a file taken away meanwhile is
        // opened anew.
        struct stat Offen {
        }, Dort{};
        // flock may wait while the owner renames the file. Afterwards the descriptor's inode
        // differs from the one at the path, or nothing is there at all; a line written now could
        // be deleted unread. The next round opens or creates the current file, up to ten times.
        if (::flock(Fd, LOCK_EX) != 0 || ::fstat(Fd, &Offen) != 0 ||
            ::stat(Pfad.constData(), &Dort) != 0 || Offen.st_ino != Dort.st_ino) {
            ::close(Fd);
            continue;
        }
        const bool OkS = ::write(Fd, Zeile.constData(), size_t(Zeile.size())) == Zeile.size();
        ::close(Fd);
        if (OkS)
            return true;
        break;
    }
    if (AFehler)
        *AFehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(Name);
    return false;
}

bool ErinnerungSpaeterUebernehmen(const QString &AStandDatei, TErinnerungsStand &AStand,
                                  qint64 AJetzt) {
    const QString Name = SpaeterDatei(AStandDatei);
    const QString Genommen = Name + QStringLiteral(".genommen");
    // After the rename, new writers create a fresh file, and one still waiting for the old file
    // notices the changed inode. Reading under the original name could miss a line added between
    // reading and deleting.
    if (!QFileInfo::exists(Name) ||
        ::rename(QFile::encodeName(Name).constData(), QFile::encodeName(Genommen).constData()) != 0)
        return false;
    QByteArray Text;
    const int Fd = ::open(QFile::encodeName(Genommen).constData(), O_RDONLY | O_CLOEXEC);
    if (Fd >= 0) {
        // A writer that has the file open finishes its line first.
        ::flock(Fd, LOCK_EX);
        char Puffer[4096];
        ssize_t N = 0;
        while ((N = ::read(Fd, Puffer, sizeof Puffer)) > 0 && Text.size() < MaxGroesse)
            Text.append(Puffer, N);
        ::close(Fd);
    }
    QFile::remove(Genommen);
    bool GenommenS = false;
    for (const QByteArray &Zeile : Text.split('\n'))
        if (const std::optional<TErinnerungsSchluessel> K = SpaeterZeile(Zeile)) {
            // Repeated lines for one occurrence leave a single entry, since ErinnerungVerschieben
            // replaces the former one. Only AStand changes; the state file is not written here.
            ErinnerungVerschieben(AStand, *K, AJetzt);
            GenommenS = true;
        }
    return GenommenS;
}

bool TErinnerungsSperre::Sperren(const QString &AStandDatei) {
    QString Name = AStandDatei;
    if (Name.endsWith(QStringLiteral(".json")))
        Name.chop(5);
    Name += QStringLiteral(".sperre");
    // Asking again for the same file keeps the lock. Releasing and retaking it would give another
    // process a moment to become the owner.
    if (FSperre >= 0 && Name == FDatei)
        return true;
    Freigeben();
    QDir().mkpath(QFileInfo(Name).absolutePath());
    // A child process inheriting this descriptor would keep the lock alive after the owner ended,
    // so it is opened with O_CLOEXEC.
    const int Fd = ::open(QFile::encodeName(Name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (Fd < 0)
        return false;
    // LOCK_NB makes a second owner fail at once instead of waiting for the first to end.
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(Fd);
        return false;
    }
    FSperre = Fd;
    FDatei = Name;
    return true;
}

// Closing the descriptor releases the flock. The file itself stays: if it were deleted, two
// processes could hold locks on different files of the same name. Calling this without a lock does
// nothing harmful, which the destructor and Sperren rely on.
void TErinnerungsSperre::Freigeben() {
    if (FSperre >= 0)
        ::close(FSperre);
    FSperre = -1;
    FDatei.clear();
}
