#pragma once

#include "data/TDaten.h"
#include "dialogs/TDialogBasis.h"

#include <QPlainTextEdit>
#include <memory>

class QAction;
class QAudioOutput;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMediaPlayer;
class QMenu;
class QPushButton;
class TDatePicker;
class TSpinEdit;
class TTimePicker;

// The long-text field of the entry editor: plain text of at most MaxLength characters;
// typing or pasting beyond that is cut off. Escape is left to the dialog.
class TLangtextFeld : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLangtextFeld(QWidget *AParent = nullptr);
    int MaxLength = 1024;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void insertFromMimeData(const QMimeData *ASource) override;

private:
    // How many characters may still be inserted in place of the selection.
    qsizetype Platz() const;
};

// The entry editor: creates an entry or changes one occurrence of a series. The caller puts
// in what it needs (RefDaten, NeuS, Standardwerte or Datensatz, the limits of the start
// date), shows it, and on OK reads Datensatz, ModifyNr, AktuellerS and AlleS.
class TNeuForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 10;
    // The result of the closing question "No": the dialog closed, nothing is saved.
    static constexpr int mrNein = 7;
    static constexpr int SchalterBreiteNeu = 166;

    TNeuForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);
    ~TNeuForm() override;

    // ---- controls
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label10;
    TDatePicker *DatePicker1;
    TSpinEdit *SpinEdit1;
    QCheckBox *CheckBox2;
    TTimePicker *TimePicker;
    TDatePicker *DatePicker2;
    QLineEdit *Edit1;
    TLangtextFeld *RichEdit1;
    QListWidget *ListBox1;
    QListWidget *ListBox2;
    QCheckBox *CheckBox1;
    TSpinEdit *SpinEdit2;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox4;
    QLineEdit *Edit2;
    QPushButton *Button3;
    QPushButton *Button1;
    QPushButton *Button2;
    QMediaPlayer *MediaPlayer1;
    QAudioOutput *AudioOutput1;

    // ---- context menus
    QMenu *PuEdit2;
    QAction *PuEdit2Durchsuchen;
    QAction *PuEdit2Play;
    QAction *PuEdit2Stop;
    QMenu *PuRe1;
    QAction *PuRe1AllesMarkieren;
    QAction *PuRe1Kopieren;
    QAction *PuRe1Ausschneiden;
    QAction *PuRe1Einfuegen;
    QAction *PuRe1Loeschen;

    // ---- what the caller sets and reads
    TDaten *RefDaten = nullptr;
    bool NeuS = true;
    bool AktuellerS = false;
    bool AlleS = false;

    // Loads occurrence ATagClass into the dialog.
    void SetDatensatz(const TTagClass &ATagClass);
    // The entered data as a new series whose one record (number 0) is the template of the
    // span; the caller owns it.
    std::unique_ptr<TDatenClass> Datensatz();

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;
    void TabOrderZuweisen();
    void Standardwerte();
    void MaxValueSpinEdit();
    void DatePicker1Exit();
    // 1 only the infos changed, 2 the time or a flag, 3 the span's first or last day.
    int ModifyNr();

    // The series being edited and the reference as loaded (tests).
    const TDatenClass &FDatensatzRef() const { return *FDatensatz; }
    const TDatenClass &SpeicherDatensatzRef() const { return *SpeicherDatensatz; }

    // Browse, play and stop of the sound file.
    void Button3Click();
    void Play();
    void Stop();
    bool Spielt() const;

    void done(int AErgebnis) override;

    // Does once, while the dialog is hidden, the work of its first showing: styles, fonts and
    // layout, the fields' enabled states, and what a screen reader asks of its controls. The
    // first opening is then as quick as every later one.
    void Vorbereiten();
    bool Vorbereitet() const { return FVorbereitetS; }

protected:
    void FormShow() override;
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override;

private:
    void CheckBox1Click(bool AFokusS);
    void CheckBox2Click(bool AFokusS);
    void CheckBox4Click(bool AFokusS);
    bool FormCloseQuery(int &AErgebnis);
    void PuEdit2Popup();
    void PuRe1Popup();
    // The entry line of the first occurrence of the series the dialog would create.
    QString NeueZeile();

    // A value as loaded and as its field showed it then: a value the user did not change
    // is written back as loaded, even beyond the limits of what may be typed.
    template <typename T> struct TGeladen {
        T Wert{};
        T Gezeigt{};
        // AFeld the field's content, ANeu the value it gives when it was changed.
        T Lesen(const T &AFeld, const T &ANeu) const { return AFeld == Gezeigt ? Wert : ANeu; }
    };
    TGeladen<QString> FKurztext, FLangtext, FSounddatei;
    TGeladen<int> FZaehler;
    // The limits of the fields: those of what is typed, widened to the value loaded.
    int FKurztextGrenze = 35;
    int FLangtextGrenze = 1024;
    int FZaehlerMin = 0;
    int FZaehlerMax = 9999;
    void GrenzenSetzen();
    void GeladenMerken();
    // Makes typed texts fit for the calendar file; true when that changed a field.
    bool TexteAnpassen();

    std::unique_ptr<TDatenClass> FDatensatz;
    std::unique_ptr<TDatenClass> SpeicherDatensatz;
    bool FVorbereitetS = false;
};
