// The window title, the save question, saving, opening a handed-over file and the import:
// what the start-up, a second start and the close need of the file commands.

#include "TForm1.h"

#include "DateiDialoge.h"
#include "platform/Meldungen.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString ProgrammTitel = QStringLiteral("Kalvora V1.02");

QString Ordner(const QString &APfad) {
    const QString O = QFileInfo(APfad).absolutePath();
    return O.endsWith(QLatin1Char('/')) ? O : O + QLatin1Char('/');
}

} // namespace

bool TForm1::HatDateiname() const {
    return !FKalFilename.isEmpty() && !FKalFilename.endsWith(QLatin1Char('/')) &&
           !QFileInfo(FKalFilename).isDir();
}

void TForm1::SetKalFilename(const QString &AValue) {
    FKalFilename = AValue;
    const QString Name =
        HatDateiname() ? QFileInfo(FKalFilename).fileName() : QStringLiteral("KeinName");
    setWindowTitle(QStringLiteral("%1 - %2").arg(Name, ProgrammTitel));
}

bool TForm1::Geaendert() const {
    return !SpeicherDaten || !Daten.Ident(SpeicherDaten.get(), false);
}

bool TForm1::SpeichernFrage() {
    if (!Geaendert())
        return true;
    TFrageSchalter Schalter;
    Schalter.AbbrechenS = true;
    switch (Meldungen().Frage(
        QStringLiteral("Sollen die vorgenommenen Änderungen gespeichert werden?"), Schalter)) {
    case TMeldungAntwort::Ja:
        return Speichern(!HatDateiname());
    case TMeldungAntwort::Nein:
        return true;
    default:
        return false;
    }
}

bool TForm1::Speichern(bool ASpeichernUnterS) {
    if (ASpeichernUnterS) {
        QWidget *Merk = focusWidget();
        const QString Start = FKalFilename.isEmpty() ? KalenderUserPath
                              : HatDateiname()       ? Ordner(FKalFilename)
                                                     : FKalFilename;
        const QString Name = DateiDialogZeigen(this, SpeichernUnterDialog(Start));
        if (Merk)
            Merk->setFocus(Qt::OtherFocusReason);
        if (Name.isEmpty())
            return false;
        KalFilenameSichern();
        SetKalFilename(Name);
    } else {
        KalFilenameSichern();
    }
    // SaveToFile reports a failure itself; the old file then stays as it was.
    if (!Daten.SaveToFile(FKalFilename))
        return false;
    SpeicherDaten = std::make_unique<TDaten>(Daten);
    return true;
}

void TForm1::KalFilenameSichern() {
    if (!SikDateiAnlegenS || !HatDateiname() || !QFileInfo::exists(FKalFilename))
        return;
    const QFileInfo Info(FKalFilename);
    const QString Sicherung =
        Info.path() + QLatin1Char('/') + Info.completeBaseName() + QStringLiteral(".KVO");
    if (Sicherung.compare(FKalFilename, Qt::CaseInsensitive) == 0)
        return;
    if (QFileInfo::exists(Sicherung)) {
        QFile::setPermissions(Sicherung, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(Sicherung);
    }
    QFile::copy(FKalFilename, Sicherung); // a failed copy does not stop the save
}

void TForm1::ZusatzdateienLaden() {
    Geladen.Clear();
    if (FeiertagsdateiS)
        Geladen.LadeFilename(FeiertagsFilename);
    if (SonderdateiS)
        Geladen.LadeFilename(SonderFilename);
}

void TForm1::MenuDateiOeffnenOhneDialog() {
    const QFileInfo Datei(ParameterFilename);
    if (ParameterFilename.isEmpty() || !Datei.isFile())
        return;
    if (!SpeichernFrage())
        return;
    const QString Name = Datei.absoluteFilePath();
    if (Daten.LoadFromFile(Name, true, 0)) {
        SetKalFilename(Name);
        ZusatzdateienLaden();
        SpeicherDaten = std::make_unique<TDaten>(Daten);
    }
    MenuSprungHeuteClick();
}

bool TForm1::DateiImportCheckOk() const {
    return Argument.startsWith(QLatin1String("/I:"), Qt::CaseInsensitive) &&
           QFileInfo(Argument.mid(3)).isFile();
}

void TForm1::ImportStarten(const QString &AFilename) {
    if (AFilename.isEmpty() || !QFileInfo(AFilename).isFile())
        return;
    const QString Name = QFileInfo(AFilename).absoluteFilePath();
    ImportFilename = Name;
    if (Name.compare(FKalFilename, Qt::CaseInsensitive) == 0) {
        Meldungen().Information(
            QStringLiteral("Die Datei \"%1\" kann nicht in sich selbst importiert werden!")
                .arg(FKalFilename));
        return;
    }
    if (Meldungen().Frage(QStringLiteral("Soll die Datei \"%1\" importiert werden?").arg(Name)) !=
        TMeldungAntwort::Ja)
        return;
    Daten.Import(Name);
    MenuSprungHeuteClick();
}
