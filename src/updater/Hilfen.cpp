/*
 * Gives an updater its file and system functions on Linux: private working folders, a test for a
 * held lock, comparing, copying and replacing files, checks on paths, and the control file with
 * its encodings. New file content is written to a temporary file in the target's folder and then
 * renamed over the target, so readers see the old or the complete new content. Most functions
 * report failure by their return value, and where a file itself is judged, lstat or O_NOFOLLOW
 * often keeps a symbolic link from being taken for its target. The German date names are shared
 * state that DatumsnamenAnpassen fills and Datumsnamen hands out.
 */
#include "Hilfen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Frischler {

namespace {

QString MitTrenner(const QString &AOrdner) {
    // An empty path stays empty. With a slash added, a failure would turn into the root folder.
    if (AOrdner.isEmpty() || AOrdner.endsWith(QLatin1Char('/')))
        return AOrdner;
    return AOrdner + QLatin1Char('/');
}

// An absolute path from an environment variable, or empty.
QString AbsoluterPfad(const char *AName) {
    const QString Wert = qEnvironmentVariable(AName);
    // A relative value counts as not set, since it would depend on the current folder. cleanPath
    // also removes a slash at the end, with which lstat would follow a link instead of reporting
    // it.
    return QDir::isAbsolutePath(Wert) ? QDir::cleanPath(Wert) : QString();
}

// Makes APfad a folder of the user's own that nobody else can enter and returns it with a
// trailing "/"; empty when that is not possible.
QString PrivaterOrdner(const QString &APfad) {
    if (APfad.isEmpty())
        return {};
    const QByteArray Pfad = QFile::encodeName(APfad);
    // A name that already exists is no error yet; the checks below decide whether it can be used.
    if (::mkdir(Pfad.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat Info;
    // lstat reports a link as a link, so a link to a folder is refused here, as is a folder of
    // another user.
    if (::lstat(Pfad.constData(), &Info) != 0 || !S_ISDIR(Info.st_mode) ||
        Info.st_uid != ::geteuid())
        return {};
    // Tightens a folder that was already there with wider rights, and corrects the mode if the
    // umask took away more.
    if ((Info.st_mode & 07777) != 0700 && ::chmod(Pfad.constData(), 0700) != 0)
        return {};
    return MitTrenner(APfad);
}

// The lock file's name: the lock name without characters that have a meaning in paths.
QString SperrName(const QString &AName) {
    QString Ergebnis = AName;
    // Turns a/b into a_b. The program that holds the lock must form its file name in the same way,
    // or MutexVorhanden looks for another file.
    for (QChar &C : Ergebnis)
        if (C == u'/' || C == u'\\' || C.unicode() < 0x20)
            C = QLatin1Char('_');
    return Ergebnis;
}

QByteArray Name(const QString &APfad) {
    return QFile::encodeName(APfad);
}

// Reads up to ALaenge bytes, as many as there are; -1 on an error.
qint64 Lesen(int ADatei, char *APuffer, qint64 ALaenge) {
    qint64 Gelesen = 0;
    while (Gelesen < ALaenge) {
        const ssize_t N = ::read(ADatei, APuffer + Gelesen, size_t(ALaenge - Gelesen));
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0)
            return -1;
        if (N == 0)
            break;
        Gelesen += N;
    }
    return Gelesen;
}

bool Schreiben(int ADatei, const char *APuffer, qint64 ALaenge) {
    qint64 Geschrieben = 0;
    while (Geschrieben < ALaenge) {
        // write may take only part of the data, so the loop goes on from there. A signal before
        // the first byte leads to a new try, and a result of 0 counts as failure, which rules out
        // an endless loop.
        const ssize_t N = ::write(ADatei, APuffer + Geschrieben, size_t(ALaenge - Geschrieben));
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            return false;
        Geschrieben += N;
    }
    return true;
}

// Opens a regular file for reading without following a symbolic link; -1 if that fails.
int LesenOeffnen(const QString &ADatei) {
    const int Datei = ::open(Name(ADatei).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (Datei < 0)
        return -1;
    // Checks the opened file by its descriptor and not by its name, so the answer holds for the
    // very file that is read.
    struct stat Info;
    if (::fstat(Datei, &Info) != 0 || !S_ISREG(Info.st_mode)) {
        ::close(Datei);
        return -1;
    }
    return Datei;
}

// Writes ADaten as the whole new content of ADatei: a new file beside it, renamed over it.
// AModus is used when there was no file yet; an existing file keeps its permissions.
bool Ersetzen(const QString &ADatei, const QByteArray &ADaten, mode_t AModus) {
    const QFileInfo Info(ADatei);
    // rename works only within one file system, hence the same folder. mkostemp writes the final
    // name into Vorlage itself, which is why the buffer must be writable and is used again below.
    QByteArray Vorlage = Name(Info.absolutePath() + QStringLiteral("/.") + Info.fileName() +
                              QStringLiteral(".XXXXXX"));
    const int Datei = ::mkostemp(Vorlage.data(), O_CLOEXEC);
    if (Datei < 0)
        return false;
    struct stat Alt;
    // If ADatei is a link, AModus applies, and the rename replaces the link and not its target.
    const mode_t Modus = ::lstat(Name(ADatei).constData(), &Alt) == 0 && S_ISREG(Alt.st_mode)
                             ? Alt.st_mode & 07777
                             : AModus;
    // fsync comes before the rename; otherwise the new name could be on the disk after a crash
    // while its content is not.
    const bool OkS = Schreiben(Datei, ADaten.constData(), ADaten.size()) &&
                     ::fchmod(Datei, Modus) == 0 && ::fsync(Datei) == 0;
    // close stands first so that it runs even after an earlier failure; its own error counts as
    // well. In each failing case the temporary file is removed and the old file stays untouched.
    if (::close(Datei) != 0 || !OkS ||
        ::rename(Vorlage.constData(), Name(ADatei).constData()) != 0) {
        ::unlink(Vorlage.constData());
        return false;
    }
    return true;
}

} // namespace

QString TempOrdner() {
    // Tries several places in turn and takes the first that PrivaterOrdner accepts.
    // KALVORA_TEMP_HOME is the exception: when it holds an absolute path it decides alone, and a
    // failure there gives an empty result without trying the others.
    const QString Test = AbsoluterPfad("KALVORA_TEMP_HOME");
    if (!Test.isEmpty()) {
        // Creates the parent folders only. The last one is left to PrivaterOrdner, which creates
        // it with mode 0700 from the start.
        QDir().mkpath(QFileInfo(Test).absolutePath());
        return PrivaterOrdner(Test);
    }

    // The runtime folder is the user's own by definition; it is used only when it is.
    const QString Laufzeit = AbsoluterPfad("XDG_RUNTIME_DIR");
    if (!Laufzeit.isEmpty()) {
        struct stat Info;
        if (::lstat(Name(Laufzeit).constData(), &Info) == 0 && S_ISDIR(Info.st_mode) &&
            Info.st_uid == ::geteuid() && (Info.st_mode & 077) == 0) {
            const QString Ordner = PrivaterOrdner(Laufzeit + QStringLiteral("/kalvora"));
            if (!Ordner.isEmpty())
                return Ordner;
        }
    }

    // The user's number keeps the folders of several users apart in the common temp folder. If the
    // name is already taken by someone else, the result is empty and the cache folder comes next.
    const QString System = PrivaterOrdner(QDir::tempPath() + QStringLiteral("/kalvora-") +
                                          QString::number(::geteuid()));
    if (!System.isEmpty())
        return System;

    QString Cache = AbsoluterPfad("XDG_CACHE_HOME");
    if (Cache.isEmpty())
        Cache = QDir::homePath() + QStringLiteral("/.cache");
    QDir().mkpath(Cache);
    return PrivaterOrdner(Cache + QStringLiteral("/kalvora-temp"));
}

// Tells whether another process holds the lock at this moment. A missing lock file counts as not
// held, and the file is not created here. Both processes must arrive at the same TempOrdner for
// the answer to mean anything.
bool MutexVorhanden(const QString &AName) {
    if (AName.isEmpty())
        return false;
    const QString Ordner = TempOrdner();
    if (Ordner.isEmpty())
        return false;
    const QString Pfad = Ordner + SperrName(AName) + QStringLiteral(".lock");
    const int Datei = ::open(Name(Pfad).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (Datei < 0)
        return false;
    // Getting the lock shows that it was free, and the close below gives it back. Only EWOULDBLOCK
    // means held; other errors count as free.
    const bool BelegtS = ::flock(Datei, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(Datei);
    return BelegtS;
}

qint64 DateiGroesse(const QString &ADatei) {
    struct stat Info;
    // -1 keeps a missing file apart from an empty one, which gives 0. For a link this is the size
    // of the link itself.
    if (ADatei.isEmpty() || ::lstat(Name(ADatei).constData(), &Info) != 0)
        return -1;
    return Info.st_size;
}

// AFehlerS is set to true on an error but never reset, so the caller has to start it at false.
// Different sizes, or just one file missing, give false without an error; if both are missing, the
// sizes agree at -1 and the failed opening sets AFehlerS.
bool DateienGleich(const QString &AQuelle, const QString &AZiel, bool &AFehlerS) {
    if (DateiGroesse(AQuelle) != DateiGroesse(AZiel))
        return false;
    const int Quelle = LesenOeffnen(AQuelle);
    const int Ziel = Quelle < 0 ? -1 : LesenOeffnen(AZiel);
    if (Quelle < 0 || Ziel < 0) {
        if (Quelle >= 0)
            ::close(Quelle);
        AFehlerS = true;
        return false;
    }
    constexpr qint64 Block = 65536;
    QByteArray A(Block, Qt::Uninitialized), B(Block, Qt::Uninitialized);
    bool GleichS = true;
    for (;;) {
        const qint64 NA = Lesen(Quelle, A.data(), Block);
        const qint64 NB = Lesen(Ziel, B.data(), Block);
        if (NA < 0 || NB < 0) {
            AFehlerS = true;
            GleichS = false;
            break;
        }
        // Unequal lengths can still occur here if a file changes while it is being read. They are
        // tested first, so memcmp stays within what both reads delivered.
        if (NA != NB || std::memcmp(A.constData(), B.constData(), size_t(NA)) != 0) {
            GleichS = false;
            break;
        }
        // Two equal files of 70000 bytes take a block of 65536 and one of 4464, which ends the
        // loop. At exactly 65536 bytes, a second round reads 0 and ends it.
        if (NA < Block)
            break;
    }
    ::close(Quelle);
    ::close(Ziel);
    return GleichS;
}

bool DateiDatum(const QString &ADatei, timespec &AZeit) {
    struct stat Info;
    if (ADatei.isEmpty() || ::lstat(Name(ADatei).constData(), &Info) != 0)
        return false;
    AZeit = Info.st_mtim;
    return true;
}

bool DateiDatumSetzen(const QString &ADatei, const timespec &AZeit) {
    // The first element is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time.
    const timespec Zeiten[2] = {{0, UTIME_OMIT}, AZeit};
    // 201 tries with 200 pauses of 25 ms wait about 5 seconds at most. Each kind of failure is
    // tried again, a missing file included, so that case takes the full time too.
    for (int Versuch = 0; Versuch < 201; ++Versuch) {
        if (Versuch > 0)
            QThread::msleep(25);
        if (::utimensat(AT_FDCWD, Name(ADatei).constData(), Zeiten, AT_SYMLINK_NOFOLLOW) == 0)
            return true;
    }
    return false;
}

// Replaces AZiel in the same way as Ersetzen, but block by block, so that the file need not fit in
// memory. The permissions come from the source, not from a former target. The modification time is
// not carried over; DateiDatumSetzen can do that afterwards.
bool DateiKopieren(const QString &AQuelle, const QString &AZiel) {
    const int Quelle = LesenOeffnen(AQuelle);
    if (Quelle < 0)
        return false;
    struct stat Info;
    const bool InfoS = ::fstat(Quelle, &Info) == 0;
    const QFileInfo Ziel(AZiel);
    QByteArray Vorlage = Name(Ziel.absolutePath() + QStringLiteral("/.") + Ziel.fileName() +
                              QStringLiteral(".XXXXXX"));
    // Without the data from fstat no temporary file is made, since the permissions below are taken
    // from Info.
    const int Neu = InfoS ? ::mkostemp(Vorlage.data(), O_CLOEXEC) : -1;
    if (Neu < 0) {
        ::close(Quelle);
        return false;
    }
    QByteArray Puffer(65536, Qt::Uninitialized);
    bool OkS = true;
    for (;;) {
        const qint64 N = Lesen(Quelle, Puffer.data(), Puffer.size());
        if (N < 0 || (N > 0 && !Schreiben(Neu, Puffer.constData(), N))) {
            OkS = false;
            break;
        }
        if (N < Puffer.size())
            break;
    }
    ::close(Quelle);
    OkS = OkS && ::fchmod(Neu, Info.st_mode & 07777) == 0 && ::fsync(Neu) == 0;
    if (::close(Neu) != 0 || !OkS || ::rename(Vorlage.constData(), Name(AZiel).constData()) != 0) {
        ::unlink(Vorlage.constData());
        return false;
    }
    // The new name reaches the disk too.
    const int Ordner =
        ::open(Name(Ziel.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The copy is already in place here, so a folder that cannot be opened or synchronised does
    // not turn the result into a failure.
    if (Ordner >= 0) {
        ::fsync(Ordner);
        ::close(Ordner);
    }
    return true;
}

void AttributeLoeschen(const QString &ADatei) {
    struct stat Info;
    const QByteArray Pfad = Name(ADatei);
    if (::lstat(Pfad.constData(), &Info) != 0 || !S_ISREG(Info.st_mode) ||
        Info.st_uid != ::geteuid())
        return;
    // Adds read and write for the owner and keeps the other bits: 0444 becomes 0644. Links and
    // files of other users were left alone above.
    if ((Info.st_mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR))
        ::chmod(Pfad.constData(), (Info.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

// Accepts an absolute path in its cleaned form, so /a/../b, /a//b and /a/ are refused. The folder
// must exist, as realpath fails otherwise; the file itself may be missing.
bool PfadSicher(const QString &APfad) {
    if (APfad.isEmpty() || !APfad.startsWith(QLatin1Char('/')) || APfad == QLatin1String("/") ||
        QDir::cleanPath(APfad) != APfad)
        return false;
    for (const QChar C : APfad)
        if (C.unicode() < 0x20 || C.unicode() == 0x7F)
            return false;
    const QFileInfo Info(APfad);
    // The folder, resolved, must be the folder as written: no link on the way.
    char Echt[PATH_MAX];
    const QByteArray Ordner = Name(Info.path());
    // Where /bin is a link to /usr/bin, a path /bin/x is refused and /usr/bin/x passes.
    if (!::realpath(Ordner.constData(), Echt) || Ordner != QByteArray(Echt))
        return false;
    struct stat Datei;
    // lstat shows a link in the last part as a link, which is no regular file and gives false. Of
    // the errors, only a missing file is accepted.
    if (::lstat(Name(APfad).constData(), &Datei) != 0)
        return errno == ENOENT;
    return S_ISREG(Datei.st_mode);
}

bool Startbar(const QString &APfad) {
    if (!APfad.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar C : APfad)
        if (C.unicode() < 0x20 || C.unicode() == 0x7F)
            return false;
    const QFileInfo Info(APfad);
    // Both tests follow links, so a link to an executable file is accepted here, unlike in
    // PfadSicher.
    return Info.isFile() && Info.isExecutable();
}

// Tells whether an installed package lists the file, by reading the lists of dpkg line by line.
// Lists that cannot be opened are skipped, and without any lists the answer is false.
bool PaketDatei(const QString &APfad) {
    QString Verwaltung = qEnvironmentVariable("KALVORA_DPKG_ADMINDIR");
    // An unset variable is empty and so not absolute, which leads to the usual folder as well.
    if (!QDir::isAbsolutePath(Verwaltung))
        Verwaltung = QStringLiteral("/var/lib/dpkg");
    // dpkg names its files by their paths as installed; a path given through a link (/bin
    // on a merged /usr) is looked up resolved, too.
    QList<QByteArray> Pfade{Name(APfad)};
    const QFileInfo Info(APfad);
    // Only the folder is resolved and the file name kept, so a file that is itself a link is also
    // found under its own name. canonicalFilePath is empty for a path that does not exist, and
    // such forms are left out.
    const QString Ordner = QFileInfo(Info.path()).canonicalFilePath();
    if (!Ordner.isEmpty())
        Pfade << Name(Ordner + QLatin1Char('/') + Info.fileName());
    if (!Info.canonicalFilePath().isEmpty())
        Pfade << Name(Info.canonicalFilePath());
    const QFileInfoList Listen = QDir(Verwaltung + QStringLiteral("/info"))
                                     .entryInfoList({QStringLiteral("*.list")}, QDir::Files);
    for (const QFileInfo &Liste : Listen) {
        QFile Datei(Liste.filePath());
        if (!Datei.open(QIODevice::ReadOnly))
            continue;
        while (!Datei.atEnd()) {
            QByteArray Zeile = Datei.readLine();
            if (Zeile.endsWith('\n'))
                Zeile.chop(1);
            // Compares whole lines, so /usr/bin/x is not found through an entry /usr/bin/xy.
            if (Pfade.contains(Zeile))
                return true;
        }
    }
    return false;
}

bool DateiAusfuehren(const QString &ADatei, const QStringList &AArgumente) {
    if (ADatei.isEmpty())
        return false;
    // True means only that the program was started; how it ends is not known here. It runs in the
    // folder of the file, and the arguments are passed as a list without a shell.
    return QProcess::startDetached(ADatei, AArgumente, QFileInfo(ADatei).path());
}

// Takes only a regular file that belongs to the user. The encoding is read from the byte order
// mark and kept in ASteuerdatei, so SteuerdateiSchreiben can write the file back in the same one.
// ASteuerdatei is left unchanged when reading fails.
bool SteuerdateiLesen(const QString &ADatei, TSteuerdatei &ASteuerdatei) {
    const int Datei = LesenOeffnen(ADatei);
    if (Datei < 0)
        return false;
    struct stat Info;
    QByteArray Daten;
    bool OkS = ::fstat(Datei, &Info) == 0 && Info.st_uid == ::geteuid();
    QByteArray Puffer(65536, Qt::Uninitialized);
    while (OkS) {
        const qint64 N = Lesen(Datei, Puffer.data(), Puffer.size());
        if (N < 0)
            OkS = false;
        else
            Daten.append(Puffer.constData(), N);
        if (N < Puffer.size())
            break;
    }
    ::close(Datei);
    if (!OkS)
        return false;

    QString Text;
    if (Daten.startsWith("\xEF\xBB\xBF")) {
        ASteuerdatei.Kodierung = TSteuerdatei::Utf8;
        Text = QString::fromUtf8(Daten.mid(3));
    } else if (Daten.startsWith("\xFF\xFE") || Daten.startsWith("\xFE\xFF")) {
        const bool KleinS = Daten.startsWith("\xFF\xFE");
        ASteuerdatei.Kodierung = KleinS ? TSteuerdatei::Utf16Le : TSteuerdatei::Utf16Be;
        const QByteArray Rest = Daten.mid(2);
        // An odd byte at the end is dropped by the division.
        Text.resize(Rest.size() / 2);
        for (qsizetype I = 0; I < Text.size(); ++I) {
            const auto A = uchar(Rest[2 * I]), B = uchar(Rest[2 * I + 1]);
            // The shift binds tighter than the or. The bytes 41 00 give 0x0041 in the
            // little-endian form, 00 41 in the other.
            Text[I] = QChar(KleinS ? ushort(A | B << 8) : ushort(A << 8 | B));
        }
    } else {
        ASteuerdatei.Kodierung = TSteuerdatei::Ansi;
        Text = Windows1252Dekodieren(Daten);
    }

    ASteuerdatei.Zeilen.clear();
    qsizetype Anfang = 0;
    // CR LF, a single CR and a single LF each end a line. Empty lines in between are kept, as they
    // hold a place in the list.
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] != u'\r' && Text[I] != u'\n')
            continue;
        ASteuerdatei.Zeilen << Text.mid(Anfang, I - Anfang);
        if (Text[I] == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n')
            ++I;
        Anfang = I + 1;
    }
    // Adds a last line without a line end; a text that ends with one gets no extra empty line.
    if (Anfang < Text.size())
        ASteuerdatei.Zeilen << Text.mid(Anfang);
    return true;
}

bool SteuerdateiSchreiben(const QString &ADatei, const TSteuerdatei &ASteuerdatei) {
    QString Text;
    // Each line gets CR LF, the last one too, so single CR or LF ends from the file read become
    // pairs. Reading the result gives the same lines again.
    for (const QString &Zeile : ASteuerdatei.Zeilen)
        Text += Zeile + QStringLiteral("\r\n");
    QByteArray Daten;
    switch (ASteuerdatei.Kodierung) {
    case TSteuerdatei::Ansi:
        Daten = Windows1252Kodieren(Text);
        break;
    case TSteuerdatei::Utf8:
        Daten = "\xEF\xBB\xBF" + Text.toUtf8();
        break;
    case TSteuerdatei::Utf16Le:
    case TSteuerdatei::Utf16Be: {
        const bool KleinS = ASteuerdatei.Kodierung == TSteuerdatei::Utf16Le;
        Daten = KleinS ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar C : Text) {
            const char Hoch = char(C.unicode() >> 8), Tief = char(C.unicode() & 0xFF);
            Daten.append(KleinS ? Tief : Hoch);
            Daten.append(KleinS ? Hoch : Tief);
        }
        break;
    }
    }
    // 0600 applies to a new file only.
    return Ersetzen(ADatei, Daten, 0600);
}

namespace {
// Bytes 80..9F of Windows-1252; 0 marks the five bytes the code page leaves undefined.
const char16_t Hoch1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

QString Windows1252Dekodieren(const QByteArray &ABytes) {
    QString Text(ABytes.size(), Qt::Uninitialized);
    for (qsizetype I = 0; I < ABytes.size(); ++I) {
        const auto B = uchar(ABytes[I]);
        // A byte with a 0 in the table becomes the character of the same number, 0x81 becoming
        // U+0081, so Windows1252Kodieren can turn it back into the same byte.
        const char16_t Zeichen =
            B >= 0x80 && B <= 0x9F && Hoch1252[B - 0x80] ? Hoch1252[B - 0x80] : B;
        Text[I] = QChar(Zeichen);
    }
    return Text;
}

QByteArray Windows1252Kodieren(const QString &AText) {
    QByteArray Bytes(AText.size(), Qt::Uninitialized);
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const char16_t Z = AText[I].unicode();
        char B = '?';
        // These codes equal their byte. The last part lets the undefined bytes through unchanged,
        // the reverse of the decoding.
        if (Z < 0x80 || (Z >= 0xA0 && Z <= 0xFF) || (Z >= 0x80 && Z <= 0x9F && !Hoch1252[Z - 0x80]))
            B = char(Z);
        else
            for (int K = 0; K < 32; ++K)
                if (Hoch1252[K] == Z) {
                    B = char(0x80 + K);
                    break;
                }
        Bytes[I] = B;
    }
    return Bytes;
}

namespace {
TDatumsnamen &Namen() {
    // Created at the first call, so it exists no matter when it is first asked for. Its lists stay
    // empty until DatumsnamenAnpassen has run.
    static TDatumsnamen N;
    return N;
}
} // namespace

void DatumsnamenAnpassen() {
    const QLocale Deutsch(QLocale::German, QLocale::Austria);
    // Filled as a separate object and assigned at the end, so a second call replaces the names
    // instead of appending to them.
    TDatumsnamen N;
    // Qt counts the days from 1 for Monday, so index 0 of the lists is Monday.
    for (int I = 1; I <= 7; ++I) {
        QString Kurz = Deutsch.dayName(I, QLocale::ShortFormat);
        if (Kurz.endsWith(QLatin1Char('.')))
            Kurz.chop(1);
        N.KurzeWochentage << Kurz;
        N.LangeWochentage << Deutsch.dayName(I, QLocale::LongFormat);
    }
    for (int I = 1; I <= 12; ++I) {
        QString Kurz = Deutsch.standaloneMonthName(I, QLocale::ShortFormat);
        // Puts in the Austrian forms where the locale data give the ones common in Germany; other
        // names stay as delivered.
        if (Kurz.compare(QLatin1String("JAN"), Qt::CaseInsensitive) == 0)
            Kurz = QStringLiteral("Jän");
        else if (Kurz.compare(QLatin1String("MRZ"), Qt::CaseInsensitive) == 0)
            Kurz = QStringLiteral("Mär");
        N.KurzeMonate << Kurz;
        N.LangeMonate << Deutsch.monthName(I, QLocale::LongFormat);
    }
    // value gives an empty string for a missing element, so the test needs no check of the length.
    if (N.LangeMonate.value(0).compare(QLatin1String("JANUAR"), Qt::CaseInsensitive) == 0)
        N.LangeMonate[0] = QStringLiteral("Jänner");
    Namen() = N;
}

const TDatumsnamen &Datumsnamen() {
    // A reference to the shared object: a later DatumsnamenAnpassen changes what its holders see.
    return Namen();
}

} // namespace Frischler
