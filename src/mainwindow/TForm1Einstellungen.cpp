// The settings store (read once at start-up, written after every change and at every close
// query), the display font and background colour, the start-up link (autostart), and their
// menu items.

#include "TForm1.h"

#include "SchriftDialog.h"
#include "TPeriodenFeld.h"
#include "TTagesListBox.h"
#include "controls/Vorlesen.h"
#include "dialogs/TAnzeige.h"
#include "dialogs/THintergrundForm.h"
#include "platform/Autostart.h"
#include "platform/Einstellungen.h"
#include "platform/Meldungen.h"
#include "platform/Programmordner.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSslCertificate>
#include <optional>

namespace {

// Value names of the settings store.
const QString WKomprimiertS = QStringLiteral("KomprimiertS");
const QString WFeiertagS = QStringLiteral("FeiertagS");
const QString WFeiertagsFilename = QStringLiteral("FeiertagsFilename");
const QString WSonderS = QStringLiteral("SonderS");
const QString WSonderFilename = QStringLiteral("SonderFilename");
const QString WSikDateiAnlegen = QStringLiteral("SikDateiAnlegen");
const QString WVorschautage = QStringLiteral("Vorschautage");
const QString WKalFilename = QStringLiteral("KalFilename");
const QString WKwocheS = QStringLiteral("KwocheS");
const QString WHintColor = QStringLiteral("HintColor");
const QString WFontName = QStringLiteral("FontName");
const QString WFontSize = QStringLiteral("FontSize");
const QString WFontColor = QStringLiteral("FontColor");
const QString WFontCharSet = QStringLiteral("FontCharSet");
const QString WFontStyle = QStringLiteral("FontStyle");
// The calendar synchronisation: address, user name, accepted server certificates (PEM, one
// after the other). The password is never stored here.
const QString WAbgleichAdresse = QStringLiteral("AbgleichAdresse");
const QString WAbgleichBenutzer = QStringLiteral("AbgleichBenutzer");
const QString WAbgleichZertifikate = QStringLiteral("AbgleichZertifikate");
// Minutes between two automatic runs (0: none by the clock).
const QString WAbgleichMinuten = QStringLiteral("AbgleichMinuten");
// Whether the automatic runs happen at all (1, the default) or only F5 synchronises (0).
const QString WAbgleichAutomatisch = QStringLiteral("AbgleichAutomatisch");
// The line every PEM certificate starts with; the TLS library reads no certificate without it.
constexpr char PemAnfang[] = "-----BEGIN CERTIFICATE-----";

// The recent files are values of the program's own key, the top level of the store.
const QString HistoryGruppe;

// Style bits of FontStyle.
constexpr int fsKursiv = 1;
constexpr int fsFett = 2;
constexpr int fsUnterstrichen = 4;
constexpr int fsDurchgestrichen = 8;

// A colour value of the store: 0x00BBGGRR for a colour of its own; the system's window-text
// colour (the text colour that follows the desktop) has its own number.
constexpr qint32 FarbeFensterText = qint32(0x80000008u);

// Font sizes outside these points are not a font anyone reads with: the default is taken.
constexpr int GroesseMin = 4;
constexpr int GroesseMax = 96;

// A whole number stored under AName; none when missing or not a number (a hand-edited or
// damaged store).
std::optional<qint64> Zahl(const QSettings &AIni, const QString &AName) {
    const QVariant Wert = AIni.value(AName);
    bool OkS = false;
    qint64 Ergebnis = 0;
    switch (Wert.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        Ergebnis = Wert.toLongLong(&OkS);
        break;
    case QMetaType::QString:
        Ergebnis = Wert.toString().trimmed().toLongLong(&OkS);
        break;
    default:
        break;
    }
    if (!OkS)
        return std::nullopt;
    return Ergebnis;
}

// A number within 32 bits, else AStandard.
int Ganzzahl(const QSettings &AIni, const QString &AName, int AStandard) {
    const std::optional<qint64> Wert = Zahl(AIni, AName);
    if (!Wert || *Wert < std::numeric_limits<qint32>::min() ||
        *Wert > std::numeric_limits<qint32>::max())
        return AStandard;
    return int(*Wert);
}

// A boolean is true exactly when the stored number is 1.
bool JaNein(const QSettings &AIni, const QString &AName, bool AStandard) {
    const std::optional<qint64> Wert = Zahl(AIni, AName);
    return Wert ? *Wert == 1 : AStandard;
}

// A text value; none when missing or not a text.
std::optional<QString> Text(const QSettings &AIni, const QString &AName) {
    const QVariant Wert = AIni.value(AName);
    if (Wert.typeId() != QMetaType::QString)
        return std::nullopt;
    return Wert.toString();
}

QColor FarbeAusWert(qint32 AWert) {
    if (AWert < 0 || AWert > 0xFFFFFF)
        return QColor(); // a system colour: the desktop's text colour
    return QColor(AWert & 0xFF, (AWert >> 8) & 0xFF, (AWert >> 16) & 0xFF);
}

qint32 WertAusFarbe(const QColor &AFarbe) {
    if (!AFarbe.isValid())
        return FarbeFensterText;
    return qint32(AFarbe.red() | (AFarbe.green() << 8) | (AFarbe.blue() << 16));
}

int StilBits(const QFont &AFont) {
    return (AFont.italic() ? fsKursiv : 0) | (AFont.bold() ? fsFett : 0) |
           (AFont.underline() ? fsUnterstrichen : 0) | (AFont.strikeOut() ? fsDurchgestrichen : 0);
}

QString MitTrenner(const QString &AOrdner) {
    return AOrdner.endsWith(QLatin1Char('/')) ? AOrdner : AOrdner + QLatin1Char('/');
}

// Whether the store can be read: a file that is there but cannot be read (or is no file)
// leaves every setting at its default.
bool Lesbar(const QSettings &AIni) {
    return AIni.status() == QSettings::NoError;
}

} // namespace

// ---- the settings store

void TForm1::RegistryLadenSpeichern(bool ALadenS) {
    const std::unique_ptr<QSettings> Ini = OeffneEinstellungen();
    if (!ALadenS) {
        HistoryMenuList.SaveToStream(*Ini, HistoryGruppe, true);
        Ini->setValue(WKomprimiertS, int(KomprimiertS()));
        Ini->setValue(WFeiertagS, int(FeiertagsdateiS));
        Ini->setValue(WFeiertagsFilename, FeiertagsFilename);
        Ini->setValue(WSonderS, int(SonderdateiS));
        Ini->setValue(WSonderFilename, SonderFilename);
        Ini->setValue(WSikDateiAnlegen, int(SikDateiAnlegenS));
        Ini->setValue(WVorschautage, Vorschautage());
        Ini->setValue(WKalFilename, KalFilename());
        Ini->setValue(WKwocheS, int(KwocheS()));
        Ini->setValue(WHintColor, HintergrundNr());
        const TSchrift &Schrift = Anzeige->Schrift();
        Ini->setValue(WFontName, Schrift.Font.family());
        const int Punkte = Schrift.Font.pointSize() > 0 ? Schrift.Font.pointSize()
                                                        : qRound(Schrift.Font.pointSizeF());
        Ini->setValue(WFontSize, Punkte);
        Ini->setValue(WFontColor, WertAusFarbe(Schrift.Farbe));
        Ini->setValue(WFontCharSet, FontCharSet);
        Ini->setValue(WFontStyle, StilBits(Schrift.Font));
        Ini->setValue(WAbgleichAdresse, AbgleichAdresse);
        Ini->setValue(WAbgleichBenutzer, AbgleichBenutzer);
        Ini->setValue(WAbgleichZertifikate, QString::fromLatin1(AbgleichZertifikate.join()));
        Ini->setValue(WAbgleichMinuten, AbgleichMinuten);
        Ini->setValue(WAbgleichAutomatisch, int(AbgleichAutomatischS));
        Ini->sync();
        // Told once per run; the settings are tried again at every occasion.
        if (Ini->status() != QSettings::NoError && !FSchreibfehlerS) {
            FSchreibfehlerS = true;
            Meldungen().Fehler(
                QStringLiteral("Die Einstellungen konnten nicht in der Datei \"%1\" gespeichert "
                               "werden!\r\nKalvora versucht es bei jeder Änderung wieder.")
                    .arg(EinstellungsDatei()));
        }
        return;
    }

    // What holds before anything is read: the holiday file next to the program in use (when
    // it is there), no special file, and the preview of 3 days.
    FeiertagsFilename = KalenderProgPath + QStringLiteral("Oesterreichische Feiertage.kvf");
    FeiertagsdateiS = true;
    SonderFilename = KalenderProgPath;
    SonderdateiS = false;
    SikDateiAnlegenS = false;
    SetVorschautage(3);

    const bool LesbarS = Lesbar(*Ini);
    if (LesbarS) {
        HistoryMenuList.Clear();
        HistoryMenuList.LoadFromStream(*Ini, HistoryGruppe);
        SetVorschautage(Ganzzahl(*Ini, WVorschautage, 3));
        SikDateiAnlegenS = JaNein(*Ini, WSikDateiAnlegen, false);
        FeiertagsdateiS = JaNein(*Ini, WFeiertagS, true);
        SetKomprimiertS(JaNein(*Ini, WKomprimiertS, false));
        SonderdateiS = JaNein(*Ini, WSonderS, false);
        if (const auto Name = Text(*Ini, WFeiertagsFilename); Name && QFileInfo(*Name).isFile())
            FeiertagsFilename = *Name;
        if (const auto Name = Text(*Ini, WSonderFilename); Name && QFileInfo(*Name).isFile())
            SonderFilename = *Name;
        AbgleichAdresse = Text(*Ini, WAbgleichAdresse).value_or(QString()).trimmed();
        AbgleichBenutzer = Text(*Ini, WAbgleichBenutzer).value_or(QString()).trimmed();
        AbgleichMinuten = std::clamp(Ganzzahl(*Ini, WAbgleichMinuten, 15), 0, 24 * 60);
        AbgleichAutomatischS = JaNein(*Ini, WAbgleichAutomatisch, true);
        AbgleichUhrStellen();
        AbgleichZertifikate.clear();
        // Only what reads as certificates is kept. A text without the start line of a PEM
        // certificate holds none: then the TLS library is not loaded at all (it costs a
        // start without certificates a fifth of its time).
        const QByteArray Pem = Text(*Ini, WAbgleichZertifikate).value_or(QString()).toLatin1();
        if (Pem.contains(PemAnfang))
            for (const QSslCertificate &Z : QSslCertificate::fromData(Pem, QSsl::Pem))
                if (!Z.isNull())
                    AbgleichZertifikate.append(Z.toPem());
    }
    if (!QFileInfo(FeiertagsFilename).isFile())
        FeiertagsdateiS = false;
    if (!QFileInfo(SonderFilename).isFile())
        SonderdateiS = false;

    // The calendar: the file of the first argument, else the one of the last run, else its
    // folder, else the user's calendar folder.
    if (!Argument.isEmpty() && QFileInfo(Argument).isFile()) {
        SetKalFilename(QFileInfo(Argument).absoluteFilePath());
    } else {
        QString Name = KalenderUserPath;
        const std::optional<QString> Gespeichert =
            LesbarS ? Text(*Ini, WKalFilename) : std::nullopt;
        if (Gespeichert && !Gespeichert->trimmed().isEmpty()) {
            const QFileInfo Info(*Gespeichert);
            if (Info.isFile())
                Name = Info.absoluteFilePath();
            else if (Info.isDir())
                Name = MitTrenner(Info.absoluteFilePath());
            else if (QFileInfo(Info.absolutePath()).isDir())
                Name = MitTrenner(Info.absolutePath());
        }
        SetKalFilename(Name);
    }

    if (!LesbarS)
        return;
    SetByIndex(scKwoche, JaNein(*Ini, WKwocheS, true));

    TSchrift Schrift = TAnzeige::StandardSchrift();
    const std::optional<QString> Name = Text(*Ini, WFontName);
    if (Name && !Name->trimmed().isEmpty())
        Schrift.Font.setFamily(Name->trimmed());
    const int Groesse = Ganzzahl(*Ini, WFontSize, 12);
    Schrift.Font.setPointSize(Groesse >= GroesseMin && Groesse <= GroesseMax ? Groesse : 12);
    Schrift.Farbe = FarbeAusWert(Ganzzahl(*Ini, WFontColor, FarbeFensterText));
    FontCharSet = Ganzzahl(*Ini, WFontCharSet, 0);
    const int Stil = Ganzzahl(*Ini, WFontStyle, 0);
    Schrift.Font.setItalic(Stil & fsKursiv);
    Schrift.Font.setBold(Stil & fsFett);
    Schrift.Font.setUnderline(Stil & fsUnterstrichen);
    Schrift.Font.setStrikeOut(Stil & fsDurchgestrichen);
    Anzeige->SetzeSchrift(Schrift);
    SetHintergrundNr(Ganzzahl(*Ini, WHintColor, 1));
}

// ---- display font and background colour

int TForm1::HintergrundNr() const {
    return HintergrundForm->HintergrundNr();
}

void TForm1::SetHintergrundNr(int AValue) {
    HintergrundForm->SetzeHintergrundNr(AValue);
    Anzeige->SetzeHintergrund(HintergrundForm->HintergrundFarbe());
    SchriftartZuweisen();
}

void TForm1::MenuAnsSchriftClick() {
    QPointer<QWidget> Merk = focusWidget();
    TSchrift Schrift = Anzeige->Schrift();
    if (SchriftDialogZeigen(this, Schrift)) {
        Anzeige->SetzeSchrift(Schrift);
        SetHintergrundNr(HintergrundNr());
        RegistryLadenSpeichern(false);
    }
    FokusZurueck(Merk);
}

void TForm1::MenuEinstAnsHintergrundClick() {
    QPointer<QWidget> Merk = focusWidget();
    HintergrundForm->SchriftartZuweisen(Anzeige->Schrift(), Anzeige->Hintergrund());
    if (HintergrundForm->exec() == QDialog::Accepted) {
        SetHintergrundNr(HintergrundForm->HintergrundNr());
        RegistryLadenSpeichern(false);
    }
    FokusZurueck(Merk);
}

// ---- autostart

namespace {

QString StartupLink() {
    return AutostartVerknuepfung(QCoreApplication::applicationFilePath());
}

} // namespace

bool TForm1::AutostartS() const {
    return QFileInfo::exists(StartupLink());
}

void TForm1::SetAutostartS(bool AValue) {
    if (ProgInStartup(AValue))
        if (QAction *A = Aktion(QStringLiteral("MenuEinstAutostart")))
            A->setChecked(AValue);
}

bool TForm1::ProgInStartup(bool AAktivS) {
    const QString Link = StartupLink();
    // A link left read-only can be replaced or deleted all the same.
    if (QFileInfo::exists(Link))
        QFile::setPermissions(Link, QFile::ReadOwner | QFile::WriteOwner);
    if (AAktivS) {
        const QString Programm = QCoreApplication::applicationFilePath();
        return VerknuepfungErstellen(Link, Programm, QStringLiteral("/systemstartup"), 1, 0,
                                     QFileInfo(Programm).absolutePath(), QString());
    }
    if (!QFileInfo::exists(Link))
        return true;
    return QFile::remove(Link);
}

void TForm1::MenuEinstAutostartClick() {
    QAction *Item = Aktion(QStringLiteral("MenuEinstAutostart"));
    const bool AnS = AutostartS();
    if (!AnS && Meldungen().Frage(QStringLiteral("Soll der Kalvora und das Vorschaufenster beim "
                                                 "Systemstart aufgerufen werden?")) !=
                    TMeldungAntwort::Ja) {
        Item->setChecked(AnS);
        return;
    }
    SetAutostartS(!AnS);
    Item->setChecked(AutostartS());
    SchalterAnsagen(this, Item->text(), AutostartS());
}

// ---- menus

void TForm1::EinstellungenEinrichten() {
    const auto Neu = [this](QMenu *AMenu, const QString &AName, const QString &ACaption) {
        auto *A = new QAction(ACaption, AMenu);
        A->setObjectName(AName);
        return A;
    };
    const auto SchriftItems = [&](QMenu *AMenu, const QString &AVorsilbe, QAction *AVor) {
        QAction *Schrift =
            Neu(AMenu, AVorsilbe + QStringLiteral("Schrift"), QStringLiteral("&Schriftart..."));
        QAction *Hintergrund = Neu(AMenu, AVorsilbe + QStringLiteral("Hintergrund"),
                                   QStringLiteral("Schrift&hintergrund..."));
        AMenu->insertSeparator(AVor);
        AMenu->insertActions(AVor, {Schrift, Hintergrund});
        connect(Schrift, &QAction::triggered, this, &TForm1::MenuAnsSchriftClick);
        connect(Hintergrund, &QAction::triggered, this, &TForm1::MenuEinstAnsHintergrundClick);
    };
    // "&Ansicht" and its copy in "&Einstellungen" end with them; the period field's context
    // menu too; the day list's has them after its visible commands, before the hidden copies
    // of the display switches.
    SchriftItems(MenuAnsicht, QStringLiteral("MenuAns"), nullptr);
    SchriftItems(MenuEinstAnsicht, QStringLiteral("MenuEinstAns"), nullptr);
    SchriftItems(PuCb1, QStringLiteral("PuCb1"), nullptr);
    SchriftItems(PuLb1, QStringLiteral("PuLb1"), SchalterItems[2][scBelegt]);

    // "&Einstellungen": the autostart item before the file settings.
    QAction *Autostart = Neu(MenuEinstellungen, QStringLiteral("MenuEinstAutostart"),
                             QStringLiteral("Automatisch beim &Hochfahren starten ein"));
    Autostart->setCheckable(true);
    Autostart->setChecked(AutostartS());
    MenuEinstellungen->insertAction(Aktion(QStringLiteral("MenuEinstFeiertagsdatei")), Autostart);
    connect(Autostart, &QAction::triggered, this, &TForm1::MenuEinstAutostartClick);

    // Nothing to take over from an older kind of autostart here (no machine-wide run list).
    const QString Alt = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (AutostartWertVorhanden(Alt)) {
        SetAutostartS(true);
        AutostartWertEntfernen(Alt);
    }
}

void TForm1::EinstellungenMenuUpdate() {
    if (QAction *A = Aktion(QStringLiteral("MenuEinstAutostart")))
        A->setChecked(AutostartS());
}
