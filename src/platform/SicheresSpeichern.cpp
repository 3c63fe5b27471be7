/*
 * Writes a file through QSaveFile's temporary file, but does the permissions, locking, writing and
 * syncing itself on the descriptor, so that errno tells the exact reason of a failure. A save runs
 * SpeichernOeffnen, then SpeichernSchreiben as often as needed, then SpeichernAbschliessen, and
 * stops at the first false. The lock taken on opening is what SpeicherresteEntfernen tests before
 * it deletes a leftover.
 */
#include "SicheresSpeichern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Callers may pass null when they do not need the reason.
void Setze(QString *AGrund, const QString &AText) {
    if (AGrund)
        *AGrund = AText;
}

// The folder's entries to the disk (after a rename); failing here changes nothing the
// user could act on, the data itself is on the disk already.
void OrdnerSichern(const QString &AFilename) {
    const QByteArray Ordner = QFile::encodeName(QFileInfo(AFilename).absolutePath());
    const int D = ::open(Ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (D >= 0) {
        ::fsync(D);
        ::close(D);
    }
}

} // namespace

QString SystemFehlerGrund(int AFehler) {
    switch (AFehler) {
    case ENOSPC:
        return QStringLiteral("der Datenträger ist voll");
    case EFBIG:
        return QStringLiteral("die größte erlaubte Dateigröße ist erreicht");
    case EDQUOT:
        return QStringLiteral("der zugeteilte Speicherplatz ist aufgebraucht");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    default:
        // strerror answers in the encoding of the current locale, hence the conversion from local
        // 8 bit.
        return QString::fromLocal8Bit(std::strerror(AFehler));
    }
}

bool SpeichernOeffnen(QSaveFile &ADatei, QString *AGrund) {
    const bool NeuS = !QFileInfo::exists(ADatei.fileName());
    // Cleared so that a failure that sets no errno is told by QSaveFile's own text and not by a
    // stale number.
    errno = 0;
    // Unbuffered, because SpeichernSchreiben writes past QSaveFile to the descriptor; bytes held
    // in a Qt buffer could land out of order.
    if (!ADatei.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Setze(AGrund, errno ? SystemFehlerGrund(errno) : ADatei.errorString());
        return false;
    }
    const int D = ADatei.handle();
    // Done while the file is still empty, so no content is ever in it under a wider mode.
    if (NeuS && D >= 0 && ::fchmod(D, 0600) != 0) {
        Setze(AGrund, SystemFehlerGrund(errno));
        ADatei.cancelWriting();
        return false;
    }
    if (D >= 0)
        ::flock(D, LOCK_EX | LOCK_NB);
    return true;
}

// After false the caller must not go on to SpeichernAbschliessen: QSaveFile knows nothing of a
// failed ::write and would put the incomplete file in place.
bool SpeichernSchreiben(QSaveFile &ADatei, QByteArrayView ADaten, QString *AGrund) {
    const int D = ADatei.handle();
    if (D < 0) {
        if (ADatei.write(ADaten.data(), ADaten.size()) == ADaten.size())
            return true;
        Setze(AGrund, ADatei.errorString());
        return false;
    }
    // Straight to the file: the reason of a failure is errno of the write that failed.
    const char *P = ADaten.data();
    qsizetype Rest = ADaten.size();
    while (Rest > 0) {
        const ssize_t N = ::write(D, P, size_t(Rest));
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0) {
            // A write of 0 bytes sets no errno; it is reported as a full disk, and the loop cannot
            // spin on it.
            Setze(AGrund, SystemFehlerGrund(N < 0 ? errno : ENOSPC));
            return false;
        }
        // A write may take only part of the data; the next round goes on behind it.
        P += N;
        Rest -= N;
    }
    return true;
}

bool SpeichernAbschliessen(QSaveFile &ADatei, QString *AGrund) {
    if (!ADatei.flush()) {
        Setze(AGrund, ADatei.errorString());
        ADatei.cancelWriting();
        return false;
    }
    // QSaveFile syncs before renaming but ignores a failure: a file whose data never
    // reached the disk would replace the good one.
    const int D = ADatei.handle();
    if (D >= 0) {
        int Ergebnis = 0;
        do
            Ergebnis = ::fdatasync(D);
        while (Ergebnis != 0 && errno == EINTR);
        // EINVAL and EROFS mean that this kind of file cannot be synced at all, which is no sign
        // of lost data.
        if (Ergebnis != 0 && errno != EINVAL && errno != EROFS) {
            Setze(AGrund, SystemFehlerGrund(errno));
            ADatei.cancelWriting();
            return false;
        }
    }
    const QString Name = ADatei.fileName();
    if (!ADatei.commit()) {
        Setze(AGrund, ADatei.errorString());
        return false;
    }
    // Only after the commit, since the rename is what changes the folder's entry.
    OrdnerSichern(Name);
    return true;
}

void SpeicherresteEntfernen(const QString &AFilename) {
    const QFileInfo Info(AFilename);
    const QString Name = Info.fileName();
    if (Name.isEmpty())
        return;
    const QDir Ordner = Info.absoluteDir();
    const QRegularExpression Muster(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(Name) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QStringList Kandidaten =
        Ordner.entryList({Name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString &Kandidat : Kandidaten) {
        if (!Muster.match(Kandidat).hasMatch())
            continue;
        const QByteArray Pfad = QFile::encodeName(Ordner.filePath(Kandidat));
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a named pipe from blocking the
        // open.
        const int D = ::open(Pfad.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (D < 0)
            continue;
        // Filled from the open descriptor, so type and owner belong to the very file that is then
        // locked.
        struct stat Stat {};
        // Only a plain file of ours that no save is writing (a save holds its lock).
        if (::fstat(D, &Stat) == 0 && S_ISREG(Stat.st_mode) && Stat.st_uid == ::geteuid() &&
            ::flock(D, LOCK_EX | LOCK_NB) == 0)
            ::unlink(Pfad.constData());
        ::close(D);
    }
}
