#pragma once

#include "data/TTagClass.h"
#include "dialogs/TDialogBasis.h"
#include "infos/Vorschau.h"

#include <QStringList>
#include <optional>

class QAction;
class QMenu;
class QPushButton;
class QTextEdit;
class QTimer;
class TDaten;
class TMediaPlayer;

// The information window: the one read-only text viewer of the program. One pane (preview,
// overviews) or two (day information: the day above, the entry below), read line by line by
// a screen reader with the arrow keys; "S&chließen", and in the preview "&Beenden", which
// ends the program. On opening it plays the queued sound files one after another.
//
// Results of exec(): Cancel (2) by "S&chließen", Escape or the close box; Abort (3) by
// "&Beenden"; All (12) by Enter on an event line of a preview.
class TInfosForm : public TDialogBasis {
    Q_OBJECT
public:
    enum TErgebnis : int { mrCancel = 2, mrAbort = 3, mrAll = 12 };

    TInfosForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);
    ~TInfosForm() override;

    // ---- the caller's settings for one showing
    bool VorschauS = false;    // a preview is shown
    bool ZweiFensterS = false; // day information in two panes
    // ---- state
    bool NurHeuteS = false; // the last preview built was today's
    bool StopS = true;      // stop request for the sound playback
    // The lines of the last preview with the entry copies of its event lines.
    QList<TVorschauZeile> ObjSl;
    // The sound files to play when the window opens, in playing order.
    QStringList SounddateienSl;

    QTextEdit *RichEdit1;
    QTextEdit *RichEdit2;
    QPushButton *Button1;
    QPushButton *Button2;
    QTimer *Timer1;
    QMenu *PuRe1;
    TMediaPlayer *MediaPlayer1;

    // Replaces the media player (tests); the window takes it over.
    void SetzeMediaPlayer(TMediaPlayer *APlayer);

    // The day information of a day and an occurrence; fills SounddateienSl.
    QString InfosInText(const std::optional<TTagClass> &ATagClass, TDateTime ADatum);
    // The names that have their name day on the day of ADatum ("-" for none).
    QString Namenstage(TDateTime ADatum) const;
    // The preview (ATage 0: today); sets NurHeuteS and SounddateienSl, and sounds the
    // exclamation when the collection is empty.
    TVorschau VorschauInText(const TDaten &ADaten, int ATage);
    // Puts a preview into the upper pane and its lines into ObjSl.
    void VorschauUebernehmen(const TVorschau &AVorschau);
    // Puts a text (lines ended by CR LF) into a pane.
    static void TextSetzen(QTextEdit *APane, const QString &AText);

    // The preview line (from 0) holding the caret of the upper pane; a preview line that
    // runs over several lines of the pane counts as one.
    int AktZeile() const;

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;

    void done(int AErgebnis) override;
    void reject() override;

    // ---- the context menu PuRe1 of both panes; its shortcuts work in the whole window
    QAction *PuRe1AllesMarkieren;
    QAction *PuRe1Kopieren;
    QAction *PuRe1Speichern;
    QAction *PuRe1Drucken;
    // The enabled states by the focused pane (when the menu opens).
    void PuRe1Popup();
    void PuRe1AllesMarkierenClick();
    void PuRe1KopierenClick();
    void PuRe1SpeichernClick();
    void PuRe1DruckenClick();
    // The pane that has the focus; null when the focus is elsewhere (a button).
    QTextEdit *FokusPane() const;
    // The save dialog's filter, 1 "Rich Text Format", 2 "Textdokument",
    // 3 "Unicode-Textdokument"; 1 at first, then as the user last left it.
    int SaveDialog1FilterIndex = 1;
    // The folder the save dialog starts in: the last one saved to.
    QString SaveDialog1Ordner;

protected:
    void FormShow() override;
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override;

private:
    void Timer1Timer();
    void NaechsteDatei();
    void WiedergabeStoppen();
    void PaneTaste(QKeyEvent *ATaste);

    int FDateiNr = 0;
    // Start of every preview line in the upper pane's text.
    QList<int> FZeilenAnfang;
};
