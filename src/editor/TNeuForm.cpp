/*
 * Edits one calendar entry in a dialog: a record goes into the widgets, is changed there and is
 * read back as a new TDatenClass. Standardwerte or SetDatensatz fills the fields and records what
 * they show, SchalterEinrichten fits the limits and lays out the window, and FormShow sets focus,
 * tab order and enabled states. On OK, done goes through FormCloseQuery, which adapts the texts,
 * compares with SpeicherDatensatz, asks the user and may change the result code or keep the dialog
 * open. AktuellerS and AlleS carry answers that the result code alone does not express.
 */
#include "TNeuForm.h"

#include "controls/TDatePicker.h"
#include "controls/TTimePicker.h"
#include "controls/Vorlesen.h"
#include "data/DateiText.h"
#include "data/EintragText.h"
#include "data/Eintragsbefehle.h"
#include "data/ResConst.h"
#include "data/Uhr.h"
#include "dialogs/DateiDialoge.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/TSpinEdit.h"
#include "platform/Meldungen.h"
#include "platform/Programmordner.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QAudioOutput>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

namespace {

// Limits for what can be typed. A loaded entry may exceed them; SetDatensatz then widens the
// limits for that entry, and Standardwerte returns to these values.
constexpr int KurztextLaenge = 35;
constexpr int LangtextLaenge = 1024;
constexpr int ZaehlerMax = 9999;

// The sound-file field: entering it does not select its whole text.
class TSoundFeld : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *AEvent) override {
        QLineEdit::focusInEvent(AEvent);
        // QLineEdit selects the whole text when the focus arrives by Tab, so typing would replace
        // the path. end(false) drops the selection and puts the cursor behind the last character.
        if (hasSelectedText())
            end(false);
    }
};

QLabel *NeuesLabel(QWidget *AEltern, const char *AName) {
    auto *L = new QLabel(AEltern);
    L->setObjectName(QString::fromLatin1(AName));
    return L;
}

} // namespace

// ---- TLangtextFeld

TLangtextFeld::TLangtextFeld(QWidget *AParent) : QPlainTextEdit(AParent) {
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Counts the selection as free room because inserting replaces it. With MaxLength 1024, 1020
// characters in the field and 10 of them selected, 1024 - 1020 + 10 gives 14.
qsizetype TLangtextFeld::Platz() const {
    const QTextCursor C = textCursor();
    const qsizetype Ausgewaehlt = C.selectionEnd() - C.selectionStart();
    return std::max<qsizetype>(0, MaxLength - toPlainText().size() + Ausgewaehlt);
}

// Only keys that would insert text are checked against Platz. Arrow keys carry no text, Backspace
// carries a control character, and Ctrl or Alt combinations count as commands, so these reach the
// base class even when the field is full.
void TLangtextFeld::keyPressEvent(QKeyEvent *AEvent) {
    const QString T = AEvent->text();
    const bool ZeichenS = !T.isEmpty() && (T[0].isPrint() || AEvent->key() == Qt::Key_Return ||
                                           AEvent->key() == Qt::Key_Enter);
    const bool Befehl = AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (ZeichenS && !Befehl && Platz() < T.size()) {
        // The refused key is marked as handled; otherwise a Return in a full field would travel on
        // to the dialog and press the default button.
        AEvent->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
}

// Pasted content does not pass the check in keyPressEvent, so the limit is applied here too: with
// room for 4 characters, a paste of 10 keeps its first 4. Formatting is dropped, and content
// without text is ignored.
void TLangtextFeld::insertFromMimeData(const QMimeData *ASource) {
    if (!ASource || !ASource->hasText())
        return;
    QString T = ASource->text();
    T.truncate(Platz());
    if (!T.isEmpty())
        insertPlainText(T);
}

// ---- TNeuForm

TNeuForm::TNeuForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), FDatensatz(std::make_unique<TDatenClass>()),
      SpeicherDatensatz(std::make_unique<TDatenClass>()) {
    setObjectName(QStringLiteral("NeuForm"));
    Label1 = NeuesLabel(this, "Label1");
    DatePicker1 = new TDatePicker(this);
    DatePicker1->setObjectName(QStringLiteral("DatePicker1"));
    Label2 = NeuesLabel(this, "Label2");
    SpinEdit1 = new TSpinEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    CheckBox2 = new QCheckBox(this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Label10 = NeuesLabel(this, "Label10");
    TimePicker = new TTimePicker(this);
    TimePicker->setObjectName(QStringLiteral("TimePicker"));
    Label8 = NeuesLabel(this, "Label8");
    DatePicker2 = new TDatePicker(this);
    DatePicker2->setObjectName(QStringLiteral("DatePicker2"));
    Label3 = NeuesLabel(this, "Label3");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Read whole when the focus comes back after a question ("Zahnarzt Dr. Huber").
    GanzLesen(Edit1);
    Label4 = NeuesLabel(this, "Label4");
    RichEdit1 = new TLangtextFeld(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    Label5 = NeuesLabel(this, "Label5");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Label6 = NeuesLabel(this, "Label6");
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label9 = NeuesLabel(this, "Label9");
    SpinEdit2 = new TSpinEdit(this);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    CheckBox3 = new QCheckBox(this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox4 = new QCheckBox(this);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    Label7 = NeuesLabel(this, "Label7");
    Edit2 = new TSoundFeld(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Button3 = new QPushButton(this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    MediaPlayer1 = nullptr;
    AudioOutput1 = nullptr;

    // Both labels stay hidden but are still used: they give SpinEdit2 and Edit2 their accessible
    // names, and Label7 also serves as a measure for the width of CheckBox4.
    Label7->hide();
    Label9->hide();
    for (QListWidget *L : {ListBox1, ListBox2}) {
        L->setSelectionMode(QAbstractItemView::SingleSelection);
        L->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    Edit1->setMaxLength(KurztextLaenge);
    RichEdit1->MaxLength = LangtextLaenge;
    SpinEdit1->setRange(1, 99);
    SpinEdit2->setRange(0, ZaehlerMax);
    SpinEdit2->SetzeMaxLength(4);
    SpinEdit1->SetzeOkSchalter(Button1);
    SpinEdit2->SetzeOkSchalter(Button1);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TNeuForm::Button3Click);

    DatePicker1->SetMinDatum(KalMinDatum);
    DatePicker1->SetMaxDatum(KalMaxDatum);
    DatePicker1->OnExit = [this] { DatePicker1Exit(); };
    DatePicker2->SetMinDatum(KalMinDatum);
    DatePicker2->SetMaxDatum(KalMaxDatum);
    ListBox1->installEventFilter(this);
    ListBox2->installEventFilter(this);

    // The clicked signal comes from the user's clicks and keys but not from setChecked. Loading
    // values therefore moves no focus, but it also leaves the dependent fields as they were until
    // the three click methods are called with false.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(true); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(true); });
    connect(CheckBox4, &QCheckBox::clicked, this, [this] { CheckBox4Click(true); });

    // The sound file's context menu; its shortcuts work in the field.
    PuEdit2 = new QMenu(this);
    PuEdit2->setObjectName(QStringLiteral("PuEdit2"));
    const auto Item = [](QMenu *AMenu, QWidget *AFeld, const char *AName, const QString &ACaption,
                         const QKeySequence &AKurz, bool AKurztasteS) {
        auto *A = new QAction(ACaption, AMenu);
        A->setObjectName(QString::fromLatin1(AName));
        A->setShortcut(AKurz);
        A->setShortcutContext(Qt::WidgetShortcut);
        AMenu->addAction(A);
        // WidgetShortcut limits the key to the widgets that carry the action. Being in the menu
        // only displays it; added to the field as well, it fires there. The long text passes false
        // because QPlainTextEdit handles these keys itself.
        if (AKurztasteS)
            AFeld->addAction(A);
        return A;
    };
    PuEdit2Durchsuchen =
        Item(PuEdit2, Edit2, "PuEdit2Durchsuchen", QStringLiteral("Durchsuchen..."),
             QKeySequence(Qt::CTRL | Qt::Key_D), true);
    PuEdit2Play = Item(PuEdit2, Edit2, "PuEdit2Play", QStringLiteral("Play"),
                       QKeySequence(Qt::CTRL | Qt::Key_P), true);
    PuEdit2Stop = Item(PuEdit2, Edit2, "PuEdit2Stop", QStringLiteral("Stop"),
                       QKeySequence(Qt::CTRL | Qt::Key_S), true);
    connect(PuEdit2Durchsuchen, &QAction::triggered, Button3, &QPushButton::click);
    connect(PuEdit2Play, &QAction::triggered, this, &TNeuForm::Play);
    connect(PuEdit2Stop, &QAction::triggered, this, &TNeuForm::Stop);
    Edit2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edit2, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        PuEdit2Popup();
        PuEdit2->popup(Edit2->mapToGlobal(P));
    });
    // After the menu the shortcuts act by their own checks again.
    connect(PuEdit2, &QMenu::aboutToHide, this, [this] {
        for (QAction *A : PuEdit2->actions())
            A->setEnabled(true);
    });

    // The long text's context menu: the field's own keys, shown with their shortcuts.
    PuRe1 = new QMenu(this);
    PuRe1->setObjectName(QStringLiteral("PuRe1"));
    PuRe1AllesMarkieren =
        Item(PuRe1, RichEdit1, "PuRe1AllesMarkieren", QStringLiteral("Alles &markieren"),
             QKeySequence(Qt::CTRL | Qt::Key_A), false);
    PuRe1Kopieren = Item(PuRe1, RichEdit1, "PuRe1Kopieren", QStringLiteral("Kopieren"),
                         QKeySequence(Qt::CTRL | Qt::Key_C), false);
    PuRe1Ausschneiden = Item(PuRe1, RichEdit1, "PuRe1Ausschneiden", QStringLiteral("Ausschneiden"),
                             QKeySequence(Qt::CTRL | Qt::Key_X), false);
    PuRe1Einfuegen = Item(PuRe1, RichEdit1, "PuRe1Einfuegen", QStringLiteral("Einfügen"),
                          QKeySequence(Qt::CTRL | Qt::Key_V), false);
    PuRe1Loeschen = Item(PuRe1, RichEdit1, "PuRe1Loeschen", QStringLiteral("Löschen"),
                         QKeySequence(Qt::Key_Delete), false);
    connect(PuRe1AllesMarkieren, &QAction::triggered, RichEdit1, &QPlainTextEdit::selectAll);
    connect(PuRe1Kopieren, &QAction::triggered, RichEdit1, &QPlainTextEdit::copy);
    connect(PuRe1Ausschneiden, &QAction::triggered, RichEdit1, &QPlainTextEdit::cut);
    connect(PuRe1Einfuegen, &QAction::triggered, RichEdit1, &QPlainTextEdit::paste);
    // Works like the Delete key: a selection goes as a whole, otherwise the character after the
    // cursor. textCursor returns a copy, so the changed cursor has to be set back.
    connect(PuRe1Loeschen, &QAction::triggered, this, [this] {
        QTextCursor C = RichEdit1->textCursor();
        if (C.hasSelection())
            C.removeSelectedText();
        else
            C.deleteChar();
        RichEdit1->setTextCursor(C);
    });
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        PuRe1Popup();
        PuRe1->popup(RichEdit1->viewport()->mapToGlobal(P));
    });

    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
    NeuS = true;
}

TNeuForm::~TNeuForm() {
    if (MediaPlayer1)
        MediaPlayer1->stop();
}

// Besides setting the captions this rebuilds both lists and puts them back to row 0. A later call
// therefore loses the chosen interval and entry type, and values have to be filled in after it.
void TNeuForm::CaptionZuweisen() {
    Label1->setText(QStringLiteral("&Von:"));
    Label2->setText(QStringLiteral("Da&uer (Tage):"));
    CheckBox2->setText(QStringLiteral("Ga&nztägig"));
    Label10->setText(QStringLiteral("U&hrzeit:"));
    Label8->setText(QStringLiteral("Kalender&grenze für diesen Eintrag:"));
    Label3->setText(QStringLiteral("Kurz&text:"));
    Label4->setText(QStringLiteral("Langte&xt:"));
    Label5->setText(QStringLiteral("&Intervall:"));
    Label6->setText(QStringLiteral("&Eintragstyp:"));
    CheckBox1->setText(QStringLiteral("Zähl&funktion"));
    Label9->setText(QStringLiteral("&Zählfunktion-Startwert:"));
    CheckBox3->setText(QStringLiteral("&Löschfunktion"));
    CheckBox4->setText(QStringLiteral("&Sounddatei"));
    Label7->setText(QStringLiteral("&Sounddatei"));
    Button3->setText(QStringLiteral("&Durchsuchen..."));
    Button1->setText(QStringLiteral("O&K"));
    Button2->setText(QStringLiteral("&Abbrechen"));

    ListBox1->clear();
    // Row numbers double as enum values: Datensatz casts the current row to TAnzeigenTyp and
    // TTagTyp, so the lines must stay in the order of those enums.
    for (const QString &T : IntervallTexte)
        ListBox1->addItem(T);
    ListBox1->setCurrentRow(0);
    ListBox2->clear();
    for (const QString &T : TagTypTexte)
        ListBox2->addItem(T);
    ListBox2->setCurrentRow(0);

    // What a screen reader names each field by.
    const std::pair<QWidget *, QLabel *> Namen[] = {
        {DatePicker1, Label1}, {SpinEdit1, Label2}, {TimePicker, Label10}, {DatePicker2, Label8},
        {Edit1, Label3},       {RichEdit1, Label4}, {ListBox1, Label5},    {ListBox2, Label6},
        {SpinEdit2, Label9},   {Edit2, Label7},
    };
    for (const auto &[Feld, Label] : Namen)
        Feld->setAccessibleName(OhneKuerzel(Label->text()));
}

// Fills the fields for a new entry: today, one day long, whole day, with 7:00 held ready for when
// the whole day is switched off. The date and length limits are reset before the values because an
// entry shown earlier may have changed them.
void TNeuForm::Standardwerte() {
    DatePicker1->SetMinDatum(KalMinDatum);
    DatePicker1->SetMaxDatum(KalMaxDatum);
    DatePicker1->SetDatum(GanzerTag(Heute()));
    DatePicker2->SetMinDatum(KalMinDatum);
    DatePicker2->SetMaxDatum(KalMaxDatum);
    DatePicker2->SetDatum(KalMaxDatum);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(true);
    CheckBox3->setChecked(false);
    CheckBox4->setChecked(false);
    TimePicker->SetZeit(KodiereZeit(7, 0));
    SpinEdit1->setRange(0, 99);
    SpinEdit1->setValue(1);
    FKurztextGrenze = KurztextLaenge;
    FLangtextGrenze = LangtextLaenge;
    FZaehlerMin = 0;
    FZaehlerMax = ZaehlerMax;
    GrenzenSetzen();
    SpinEdit2->setValue(0);
    Edit1->clear();
    Edit2->clear();
    RichEdit1->clear();
    ListBox1->setCurrentRow(atEinmalig);
    ListBox2->setCurrentRow(ttTermin);
    // GeladenMerken has to read the widgets first; the same values then become Wert, so shown and
    // stored value start out equal.
    GeladenMerken();
    FKurztext.Wert = FKurztext.Gezeigt;
    FLangtext.Wert = FLangtext.Gezeigt;
    FSounddatei.Wert = FSounddatei.Gezeigt;
    FZaehler.Wert = FZaehler.Gezeigt;
}

// Applies the current limits to the widgets. The counter's length must fit the longer of both
// bounds including a minus sign: for -12345 and 9999 that is 6 characters.
void TNeuForm::GrenzenSetzen() {
    Edit1->setMaxLength(FKurztextGrenze);
    RichEdit1->MaxLength = FLangtextGrenze;
    SpinEdit2->setRange(FZaehlerMin, FZaehlerMax);
    SpinEdit2->SetzeMaxLength(
        int(std::max(QString::number(FZaehlerMin).size(), QString::number(FZaehlerMax).size())));
}

// Takes the contents back from the widgets, not from the record, because a widget can change what
// it is given: QPlainTextEdit, for example, returns each line break as a single newline.
// TexteAnpassen compares with these values to tell changed text from loaded text.
void TNeuForm::GeladenMerken() {
    FKurztext.Gezeigt = Edit1->text();
    FLangtext.Gezeigt = RichEdit1->toPlainText();
    FSounddatei.Gezeigt = Edit2->text();
    FZaehler.Gezeigt = SpinEdit2->Value();
}

// Adapts only texts that differ from what was loaded. The comparison stands first, so
// TextFuerDatei never sees an untouched text and an unusual value from a file stays as it is.
// Returns whether at least one field was rewritten.
bool TNeuForm::TexteAnpassen() {
    bool ErsetztS = false;
    QString T = Edit1->text();
    if (T != FKurztext.Gezeigt && TextFuerDatei(T, false)) {
        Edit1->setText(T);
        ErsetztS = true;
    }
    T = RichEdit1->toPlainText();
    if (T != FLangtext.Gezeigt && TextFuerDatei(T, true)) {
        RichEdit1->setPlainText(T);
        ErsetztS = true;
    }
    T = Edit2->text();
    if (T != FSounddatei.Gezeigt && TextFuerDatei(T, false)) {
        Edit2->setText(T);
        ErsetztS = true;
    }
    return ErsetztS;
}

// Loads one occurrence of a series into the fields. SpeicherDatensatz keeps that single occurrence
// with the series' information as it was before editing, for FormCloseQuery and ModifyNr to
// compare with. Without a series, or with an index outside its list, nothing is changed.
void TNeuForm::SetDatensatz(const TTagClass &ATagClass) {
    const TDatenClass *Serie = ATagClass.DatenClass;
    if (!Serie || ATagClass.DatumNr < 0 || ATagClass.DatumNr >= Serie->Count())
        return;
    *FDatensatz = *Serie;
    const TDatumClass R = (*Serie)[ATagClass.DatumNr];
    SpeicherDatensatz->Clear();
    SpeicherDatensatz->AssignInfos(*Serie);
    SpeicherDatensatz->Add(R);

    ListBox1->setCurrentRow(Serie->AnzeigenTyp < AnzeigenTypAnzahl ? Serie->AnzeigenTyp : 0);
    ListBox2->setCurrentRow(Serie->TagTyp < TagTypAnzahl ? Serie->TagTyp : 0);
    const int Start = GanzerTag(R.VonDatum);
    DatePicker1->SetDatum(Start);
    TimePicker->SetZeit(R.VonZeit);
    // The limits are fitted to the interval when the dialog is laid out.
    SpinEdit1->setRange(0, 99);
    // The duration counts both end days: from day 100 to day 102 gives 102 - 100 + 1 = 3.
    // Datensatz reverses this with 100 + 3 - 1.
    SpinEdit1->setValue(GanzerTag(R.BisDatum) - Start + 1);
    CheckBox2->setChecked(R.GanzerTagS);
    CheckBox3->setChecked(R.LoeschenS);

    DatePicker2->SetDatum(GanzerTag(Serie->EndeDatum));
    // A value longer or larger than what may be typed (a file of another program) is shown
    // and kept whole.
    FKurztextGrenze = int(std::max<qsizetype>(KurztextLaenge, Serie->Kurztext.size()));
    FLangtextGrenze = int(std::max<qsizetype>(LangtextLaenge, Serie->Langtext.size()));
    FZaehlerMin = std::min<qint32>(0, Serie->CounterStart);
    FZaehlerMax = std::max<qint32>(ZaehlerMax, Serie->CounterStart);
    // Must come before the fields are filled, since QLineEdit cuts a text longer than its maximum.
    // A short text of 50 characters has raised the limit to 50, one of 12 leaves it at 35, and a
    // counter start of -5 lowers the minimum to -5.
    GrenzenSetzen();
    Edit1->setText(Serie->Kurztext);
    RichEdit1->setPlainText(Serie->Langtext);
    Edit2->setText(Serie->Sounddatei);
    CheckBox4->setChecked(Serie->SounddateiS);
    CheckBox1->setChecked(Serie->CounterS);
    SpinEdit2->setValue(Serie->CounterStart);
    // Wert holds the record's values as they came, while GeladenMerken stores what the widgets
    // made of them; the two can differ for an entry nobody has touched.
    FKurztext.Wert = Serie->Kurztext;
    FLangtext.Wert = Serie->Langtext;
    FSounddatei.Wert = Serie->Sounddatei;
    FZaehler.Wert = Serie->CounterStart;
    GeladenMerken();
}

// Builds a record with one occurrence from the fields. The caller owns the returned copy and may
// change it freely, whereas FDatensatz is rewritten by each call, including those from NeueZeile
// and ModifyNr.
std::unique_ptr<TDatenClass> TNeuForm::Datensatz() {
    TDatumClass R;
    const int Start = GanzerTag(DatePicker1->Datum());
    R.Datum = Start;
    R.VonDatum = Start;
    // A duration of 0 counts as one day: 100 + max(0, 1) - 1 = 100, so the end never lies before
    // the start.
    R.BisDatum = Start + std::max(SpinEdit1->Value(), 1) - 1;
    R.VonZeit = TimePicker->Zeit();
    // While the interval list is enabled, or nothing is stored, the occurrence becomes active;
    // otherwise it keeps its stored state.
    R.AktivTyp = ListBox1->isEnabled() || SpeicherDatensatz->Count() == 0
                     ? avAktiv
                     : (*SpeicherDatensatz)[0].AktivTyp;
    R.GanzerTagS = CheckBox2->isChecked();
    R.LoeschenS = CheckBox3->isChecked();

    FDatensatz->Clear();
    FDatensatz->Add(R);
    FDatensatz->Kurztext = FKurztext.Lesen(Edit1->text(), Edit1->text().trimmed());
    FDatensatz->Langtext =
        FLangtext.Lesen(RichEdit1->toPlainText(), RichEdit1->toPlainText().trimmed());
    FDatensatz->EndeDatum = GanzerTag(DatePicker2->Datum());
    // currentRow is -1 when no line is chosen; clamp turns that into the first type.
    FDatensatz->AnzeigenTyp = TAnzeigenTyp(std::clamp(ListBox1->currentRow(), 0, 11));
    FDatensatz->CounterS = CheckBox1->isChecked();
    FDatensatz->CounterStart = FZaehler.Lesen(SpinEdit2->Value(), SpinEdit2->Value());
    FDatensatz->TagTyp = TTagTyp(std::clamp(ListBox2->currentRow(), 0, 2));
    FDatensatz->Sounddatei = FSounddatei.Lesen(Edit2->text(), Edit2->text().trimmed());
    FDatensatz->SounddateiS = CheckBox4->isChecked();
    return std::make_unique<TDatenClass>(*FDatensatz);
}

// Fits the duration to the interval and to the calendar's end. With start day 100, last day 110
// and an interval allowing 31 days, 100 + 31 - 1 = 130 exceeds 110, so the maximum becomes 110 -
// 100 + 1 = 11. It depends on interval and start date, so it has to run again after either has
// changed.
void TNeuForm::MaxValueSpinEdit() {
    int Max = MaxDauer(TAnzeigenTyp(std::clamp(ListBox1->currentRow(), 0, 11)));
    const int Start = GanzerTag(DatePicker1->Datum());
    const int Grenze = GanzerTag(DatePicker1->MaxDatum());
    if (Start + Max - 1 > Grenze)
        Max = std::max(Grenze - Start + 1, 1);
    const int Wert = SpinEdit1->Value();
    // With a maximum of 1 the lower bound is 0, not 1; FormCloseQuery and Datensatz turn a 0 back
    // into one day.
    SpinEdit1->setRange(Max == 1 ? 0 : 1, Max);
    if (Wert > Max)
        SpinEdit1->setValue(Max);
    SpinEdit1->SetzeMaxLength(int(QString::number(Max).size()));
    SpinEdit2->setRange(FZaehlerMin, FZaehlerMax);
    SpinEdit2->SetzeMaxLength(
        int(std::max(QString::number(FZaehlerMin).size(), QString::number(FZaehlerMax).size())));
}

// CheckEingabe comes first so that the next steps use the checked date, which is the earliest
// calendar limit and decides how many days remain for the duration. FormCloseQuery calls this too,
// because pressing Enter for OK does not take the focus from the date field.
void TNeuForm::DatePicker1Exit() {
    DatePicker1->CheckEingabe();
    DatePicker2->SetMinDatum(GanzerTag(DatePicker1->Datum()));
    MaxValueSpinEdit();
}

// Sorts a change by its reach: 3 when the days differ or nothing is stored, 2 when the days match
// but time, active state, whole day or deletion flag differ, and 1 when the occurrence itself is
// unchanged. A start moved from day 100 to 101 gives 3 even if the time changed too.
// FormCloseQuery picks the question and the meaning of its answers by this number.
int TNeuForm::ModifyNr() {
    const std::unique_ptr<TDatenClass> Neu = Datensatz();
    if (SpeicherDatensatz->Count() == 0)
        return 3;
    const TDatumClass &A = (*Neu)[0];
    const TDatumClass &B = (*SpeicherDatensatz)[0];
    if (GanzerTag(A.VonDatum) != GanzerTag(B.VonDatum) ||
        GanzerTag(A.BisDatum) != GanzerTag(B.BisDatum))
        return 3;
    if (A.VonZeit != B.VonZeit || A.AktivTyp != B.AktivTyp || A.GanzerTagS != B.GanzerTagS ||
        A.LoeschenS != B.LoeschenS)
        return 2;
    return 1;
}

// Renders the current input as a line of text for the confirmation question. The TTagClass gets
// the address of Serie, so Serie is declared before Temp and outlives it.
QString TNeuForm::NeueZeile() {
    TDatenClass Serie(*Datensatz());
    Serie.IdDatei = 0;
    TDaten Temp;
    Temp.Add(TTagClass(0, &Serie));
    return EintragText(Temp[0], 0);
}

// Playback stops and the file is released even if the questions then keep the dialog open. Only an
// accepted result runs through FormCloseQuery, which takes AErgebnis by reference and can turn it
// into mrNein before the base class receives it.
void TNeuForm::done(int AErgebnis) {
    if (MediaPlayer1 && !MediaPlayer1->source().isEmpty()) {
        MediaPlayer1->stop();
        MediaPlayer1->setSource(QUrl());
    }
    // Reset on each attempt, so an answer from an earlier use of the dialog does not carry over.
    AktuellerS = false;
    AlleS = false;
    if (AErgebnis == QDialog::Accepted && !FormCloseQuery(AErgebnis))
        return;
    TDialogBasis::done(AErgebnis);
}

// Returns true when the dialog may close, with AErgebnis set by the answer. The date is settled
// and the texts are adapted first because the later comparisons and questions read the fields.
bool TNeuForm::FormCloseQuery(int &AErgebnis) {
    DatePicker1Exit();
    // What was typed or pasted is made fit for the calendar file and shown so, and the user
    // is told once.
    if (TexteAnpassen())
        Meldungen().Information(ErsetztHinweis({Edit1->text().trimmed()}));
    const QString Kurz = Edit1->text().trimmed();
    if (Kurz.isEmpty()) {
        Edit1->setFocus(Qt::OtherFocusReason);
        Meldungen().Information(QStringLiteral("Es wurde noch kein Kurztext eingegeben!"));
        return false;
    }
    // The field allows a 0 when the maximum is 1; it is corrected here so that the dialog shows
    // the duration that Datensatz uses.
    if (SpinEdit1->Value() < 1)
        SpinEdit1->setValue(1);
    // Only a new entry is checked for a known short text, since an edited one could find itself.
    // Without RefDaten the check is skipped.
    if (NeuS && RefDaten && RefDaten->FindeKurztext(Kurz)) {
        Edit1->setFocus(Qt::OtherFocusReason);
        const QString Frage =
            FormatS(QStringLiteral("Der Kurztext \"%s\" ist bereits vorhanden!\r\n"
                                   "Soll trotzdem fortgesetzt werden?"),
                    {Kurz});
        if (Meldungen().Frage(Frage) != TMeldungAntwort::Ja) {
            // The whole text is read, selected, when the focus comes back after the question.
            // Selected only now: done while the question came up, the field in the focus now
            // and then still spoke of its selection before the question.
            TAuswahlStille Ruhe(Edit1);
            Edit1->selectAll();
            return false;
        }
    }
    if (!NeuS) {
        // The occurrence may have been opened on a later day of its span; the editor shows
        // the span from its first day.
        TDatenClass Vorher(*SpeicherDatensatz);
        if (Vorher.Count() > 0)
            Vorher.DatumListe[0].Datum = Vorher[0].VonDatum;
        const std::unique_ptr<TDatenClass> Neu = Datensatz();
        // A series of one span is made active again when created anew; that alone is no
        // change.
        if (ListBox1->isEnabled() && Neu->Count() > 0 && Vorher.Count() > 0)
            Neu->DatumListe[0].AktivTyp = Vorher[0].AktivTyp;
        // Both sides were brought to the same form above, so a match means that nothing was
        // edited. The dialog then stays open with the focus on the start date.
        if (Neu->Ident(&Vorher, false)) {
            DatePicker1->setFocus(Qt::OtherFocusReason);
            Meldungen().Information(QStringLiteral("Es wurde keine Änderung vorgenommen!"));
            return false;
        }
    }
    if (ListBox1->isEnabled()) {
        const int Typ = std::clamp(ListBox2->currentRow(), 0, TagTypAnzahl - 1);
        const QString Frage = FormatS(NeuFragen[NeuS ? 1 : 0], {TagTypTexte[Typ], NeueZeile()});
        TFrageSchalter Schalter;
        Schalter.AbbrechenS = true;
        // Ja closes with Accepted and Nein with mrNein, which the caller can tell apart; Abbrechen
        // or closing the question leads back to the fields.
        switch (Meldungen().Frage(Frage, Schalter)) {
        case TMeldungAntwort::Ja:
            AErgebnis = QDialog::Accepted;
            return true;
        case TMeldungAntwort::Nein:
            AErgebnis = mrNein;
            return true;
        default:
            return false;
        }
    }
    const int Nr = ModifyNr();
    TFrageSchalter Schalter;
    Schalter.AbbrechenS = true;
    Schalter.AlleS = Nr == 2;
    switch (Meldungen().Frage(AenderungFragen[Nr - 1], Schalter)) {
    case TMeldungAntwort::Ja:
        AErgebnis = QDialog::Accepted;
        return true;
    case TMeldungAntwort::Nein:
        // The meaning of Nein depends on the case: with 1 the dialog ends with mrNein, with 2 or 3
        // it is accepted and AktuellerS records the answer.
        if (Nr == 1) {
            AErgebnis = mrNein;
        } else {
            AktuellerS = true;
            AErgebnis = QDialog::Accepted;
        }
        return true;
    case TMeldungAntwort::Alle:
        if (Nr != 2)
            return false;
        AlleS = true;
        AErgebnis = QDialog::Accepted;
        return true;
    default:
        return false;
    }
}

// AFokusS is true for a click, so the user lands in the field just enabled, and false while the
// dialog is being set up, when the focus must not move. CheckBox2Click and CheckBox4Click use it
// the same way.
void TNeuForm::CheckBox1Click(bool AFokusS) {
    SpinEdit2->setEnabled(CheckBox1->isChecked());
    if (AFokusS && CheckBox1->isChecked())
        SpinEdit2->setFocus(Qt::OtherFocusReason);
}

void TNeuForm::CheckBox2Click(bool AFokusS) {
    TimePicker->setEnabled(!CheckBox2->isChecked());
    if (AFokusS && !CheckBox2->isChecked())
        TimePicker->setFocus(Qt::OtherFocusReason);
}

// Edit2 becomes read-only, not disabled, so it can still take the focus and its path can still be
// read and played.
void TNeuForm::CheckBox4Click(bool AFokusS) {
    Edit2->setReadOnly(!CheckBox4->isChecked());
    if (AFokusS && CheckBox4->isChecked())
        Edit2->setFocus(Qt::OtherFocusReason);
}

// Works out the start path for the file dialog: an absolute D:/Musik/a.wav keeps its folder, a
// relative a.wav is placed in Sounddateien below the program folder, and an empty field gives just
// that folder. The folder name is appended directly, so ProgrammOrdner has to end with a
// separator.
void TNeuForm::Button3Click() {
    const QString Text = Edit2->text().trimmed();
    const QFileInfo Info(Text);
    QString Ordner = ProgrammOrdner() + QStringLiteral("Sounddateien");
    if (!Text.isEmpty() && Info.isAbsolute())
        Ordner = Info.absolutePath();
    TDateiDialog D;
    D.Titel = QStringLiteral("Audiodatei öffnen");
    D.Ordner = Text.isEmpty() ? Ordner : Ordner + QLatin1Char('/') + Info.fileName();
    D.Filter = QStringLiteral("Audiodateien (*.MP3; *.WAV)|*.MP3;*.WAV|Alle Dateien (*.*)|*.*");
    D.FilterIndex = 1;
    D.Erweiterung = QStringLiteral("WAV");
    MerkeActiveControl();
    const QString Datei = DateiDialogZeigen(this, D);
    // An empty result leaves field and playback alone. Otherwise the old sound is stopped before
    // its path is replaced.
    if (!Datei.isEmpty()) {
        Stop();
        Edit2->setText(QDir::toNativeSeparators(Datei));
        Edit2->setFocus(Qt::OtherFocusReason);
    }
    FokusWiederherstellen();
}

// The shortcut calls this without the menu's check, so an empty field or a path that is no
// existing file is ignored here. Player and output are created on first use and kept for later
// calls.
void TNeuForm::Play() {
    const QString Datei = Edit2->text().trimmed();
    if (Datei.isEmpty() || !QFileInfo(Datei).isFile())
        return;
    if (!MediaPlayer1) {
        MediaPlayer1 = new QMediaPlayer(this);
        AudioOutput1 = new QAudioOutput(this);
        MediaPlayer1->setAudioOutput(AudioOutput1);
    }
    MediaPlayer1->setSource(QUrl::fromLocalFile(QFileInfo(Datei).absoluteFilePath()));
    MediaPlayer1->play();
}

void TNeuForm::Stop() {
    if (!Spielt())
        return;
    MediaPlayer1->stop();
    MediaPlayer1->setPosition(0);
}

// Also false while no player exists yet, which lets Stop use the pointer without a test of its
// own.
bool TNeuForm::Spielt() const {
    return MediaPlayer1 && MediaPlayer1->playbackState() == QMediaPlayer::PlayingState;
}

void TNeuForm::PuEdit2Popup() {
    const QString Datei = Edit2->text().trimmed();
    PuEdit2Durchsuchen->setEnabled(true);
    PuEdit2Play->setEnabled(!Datei.isEmpty() && QFileInfo(Datei).isFile());
    PuEdit2Stop->setEnabled(Spielt());
}

// Copy and cut need a selection; deleting needs only some text because it can also remove the
// character at the cursor. Pasting is offered for clipboard text alone, matching what
// insertFromMimeData accepts.
void TNeuForm::PuRe1Popup() {
    const bool TextS = !RichEdit1->document()->isEmpty();
    const bool AuswahlS = RichEdit1->textCursor().hasSelection();
    PuRe1AllesMarkieren->setEnabled(TextS);
    PuRe1Kopieren->setEnabled(AuswahlS);
    PuRe1Ausschneiden->setEnabled(AuswahlS && !RichEdit1->isReadOnly());
    const QClipboard *Ablage = QGuiApplication::clipboard();
    PuRe1Einfuegen->setEnabled(Ablage && Ablage->mimeData() && Ablage->mimeData()->hasText());
    PuRe1Loeschen->setEnabled(TextS);
}

bool TNeuForm::eventFilter(QObject *AObjekt, QEvent *AEvent) {
    // The largest duration depends on the chosen interval, so it is refitted as soon as the list
    // is left.
    if (AObjekt == ListBox1 && AEvent->type() == QEvent::FocusOut)
        MaxValueSpinEdit();
    // A list that receives the focus is named by Qt without its chosen line; the line is
    // reported as the focus right after, so that a screen reader speaks it too.
    auto *Liste = qobject_cast<QListWidget *>(AObjekt);
    if (Liste && (Liste == ListBox1 || Liste == ListBox2) && AEvent->type() == QEvent::FocusIn) {
        // The report waits until the focus event has been handled. By then the list may be gone or
        // have lost the focus, hence the QPointer and the tests inside.
        QPointer<QListWidget> Ziel(Liste);
        QTimer::singleShot(0, this, [Ziel] {
            if (!Ziel || !Ziel->hasFocus() || Ziel->currentRow() < 0 || !QAccessible::isActive())
                return;
            QAccessibleEvent Ereignis(Ziel.data(), QAccessible::Focus);
            Ereignis.setChild(Ziel->currentRow());
            QAccessible::updateAccessibility(&Ereignis);
        });
    }
    return TDialogBasis::eventFilter(AObjekt, AEvent);
}

// Links 17 widgets with 16 calls, each continuing the chain from the one before. The interval
// comes ahead of the duration because leaving ListBox1 sets the range of SpinEdit1.
void TNeuForm::TabOrderZuweisen() {
    QWidget *Folge[] = {DatePicker1, CheckBox2, TimePicker, ListBox1,  SpinEdit1, DatePicker2,
                        Edit1,       RichEdit1, ListBox2,   CheckBox1, SpinEdit2, CheckBox3,
                        CheckBox4,   Edit2,     Button3,    Button1,   Button2};
    for (size_t I = 1; I < std::size(Folge); ++I)
        setTabOrder(Folge[I - 1], Folge[I]);
}

// Lays the dialog out from top to bottom, each row starting Rand below the one before. Within a
// row the label's left edge is set first, the field goes to its right, and the label is centred on
// the field last; another order would use outdated positions.
void TNeuForm::SchalterEinrichten() {
    SchalterGroessen(this, SchalterBreiteNeu);
    // The dialog keeps the full width of the screen; only its height is fitted.
    const QScreen *Schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    // width() excludes the frame, so the frame is subtracted to keep the outer window within the
    // screen width.
    const int Rahmen = frameGeometry().width() - width();
    const int B = (Schirm ? Schirm->geometry().width() : 1024) - std::max(Rahmen, 0);
    DatePicker1Exit();
    Edit1->setMaxLength(FKurztextGrenze);
    Edit2->setMaxLength(32767);
    RichEdit1->MaxLength = FLangtextGrenze;

    const int E = ControlHoehe(Edit1->font(), Edit1);
    const int SpinHoehe = ControlHoehe(SpinEdit1->font(), SpinEdit1);
    const int CheckHoehe = ControlHoehe(CheckBox1->font(), CheckBox1);

    // Start date and duration.
    Label1->move(Rand, Label1->y());
    // Bounds takes top, left and width, unlike setGeometry, which starts with the left edge.
    DatePicker1->Bounds(Rand, RechtsVonLabel(Label1), 7 * E);
    LabelZentrieren(Label1, DatePicker1);
    const int PickerBreite = DatePicker1->Width();
    Label2->move(DatePicker1->Left() + PickerBreite + Rand, Label2->y());
    SpinEdit1->setGeometry(RechtsVonLabel(Label2), Rand, 3 * Label2->height(), SpinHoehe);
    LabelZentrieren(Label2, SpinEdit1);

    // Whole day and time.
    int Top = SpinEdit1->y() + SpinEdit1->height() + Rand;
    CheckBox2->setGeometry(Rand, Top, PickerBreite, CheckHoehe);
    Label10->move(Rand + PickerBreite + Rand, Label10->y());
    TimePicker->Bounds(Top, RechtsVonLabel(Label10), 3 * E);
    LabelZentrieren(Label10, TimePicker);
    CheckBox2->move(Rand, TimePicker->y() + (TimePicker->height() - CheckBox2->height()) / 2);

    // Calendar limit.
    Top = TimePicker->y() + TimePicker->height() + Rand;
    Label8->move(Rand, Label8->y());
    DatePicker2->Bounds(Top, RechtsVonLabel(Label8), PickerBreite);
    LabelZentrieren(Label8, DatePicker2);

    // Short text.
    Top = DatePicker2->y() + DatePicker2->height() + Rand;
    Label3->move(Rand, Label3->y());
    const int KurzLinks = RechtsVonLabel(Label3);
    Edit1->setGeometry(KurzLinks, Top, std::max((B - KurzLinks - Rand) / 2, 1), E);
    LabelZentrieren(Label3, Edit1);

    // Long text and interval list.
    Top = Edit1->y() + Edit1->height() + Rand;
    Label4->move(Rand, Label4->y());
    const int LangLinks = RechtsVonLabel(Label4);
    // Long text and interval list get equal widths. With B 1920, LangLinks 100 and a label of 80,
    // (1920 - 100 - 80 - 25) / 2 gives 857. The lower bound of 1 keeps the width positive on a
    // narrow screen.
    const int LangBreite = std::max((B - LangLinks - Label5->width() - 25) / 2, 1);
    RichEdit1->setGeometry(LangLinks, Top, LangBreite, 6 * E);
    LabelZentrieren(Label4, RichEdit1);
    Label5->move(RichEdit1->x() + RichEdit1->width() + Rand, Label5->y());
    ListBox1->setGeometry(RechtsVonLabel(Label5), Top, LangBreite, 6 * E);
    LabelZentrieren(Label5, ListBox1);

    // Entry type, counter, deletion, sound file.
    Top = RichEdit1->y() + RichEdit1->height() + Rand;
    Label6->move(Rand, Label6->y());
    ListBox2->setGeometry(RechtsVonLabel(Label6), Top, std::max(LangBreite / 2, 1), 3 * E);
    LabelZentrieren(Label6, ListBox2);
    const int Rechts = ListBox2->x() + ListBox2->width() + Rand;
    CheckBox1->setGeometry(Rechts, Top, PickerBreite, CheckHoehe);
    SpinEdit2->setGeometry(CheckBox1->x() + CheckBox1->width() + Rand, Top, 2 * SpinEdit1->width(),
                           SpinHoehe);
    CheckBox3->setGeometry(
        Rechts,
        std::max(CheckBox1->y() + CheckBox1->height(), SpinEdit2->y() + SpinEdit2->height()) + Rand,
        PickerBreite, CheckHoehe);
    // The lower edge of the entry type list is the base line of the sound row: CheckBox4, Button3
    // and Edit2 are measured upwards from it. Button3 is placed before Edit2, which fills the
    // space up to it.
    const int Unten = ListBox2->y() + ListBox2->height();
    CheckBox4->setGeometry(Rechts, Unten - CheckHoehe, Label7->width() + 2 * Label7->height(),
                           CheckHoehe);
    Button3->move(B - Rand - Button3->width(), Unten - Button3->height());
    const int SoundLinks = CheckBox4->x() + CheckBox4->width() + Rand;
    Edit2->setGeometry(SoundLinks, Unten - E, std::max(Button3->x() - Rand - SoundLinks, 1), E);

    // Buttons.
    Top = Unten + Rand;
    // Splits the free width into three equal gaps. With B 1920 and buttons of 120, (1920 - 240) /
    // 3 = 560: the first button covers 560 to 680 and the second starts at 1920 - 120 - 560 =
    // 1240.
    const int Links = (B - 2 * SchalterBreiteNeu) / 3;
    Button1->move(Links, Top);
    Button2->move(B - SchalterBreiteNeu - Links, Top);
    ClientGroesse(B, ClientHoehe(Button1));
    FensterEinrichten();
}

// Does work of the first opening in advance. It runs once and not while the dialog is visible,
// because Standardwerte would overwrite what the fields hold; an entry therefore has to be loaded
// after this call.
void TNeuForm::Vorbereiten() {
    if (FVorbereitetS || isVisible())
        return;
    FVorbereitetS = true;
    const QList<QWidget *> Controls = findChildren<QWidget *>();
    ensurePolished();
    for (QWidget *W : Controls)
        W->ensurePolished();
    SchriftartZuweisen();
    // The fields' states as a new entry shows them: an opening then changes no state that a
    // screen reader hears of first. (The window itself is left to the first showing: made
    // early, it stands among the program's windows and every opening is heard later.)
    Standardwerte();
    CheckBox1Click(false);
    CheckBox2Click(false);
    CheckBox4Click(false);
    // Asking for the interfaces makes Qt create them now; the step is skipped while accessibility
    // is not in use.
    if (QAccessible::isActive()) {
        QAccessible::queryAccessibleInterface(this);
        for (QWidget *W : Controls)
            QAccessible::queryAccessibleInterface(W);
    }
}

void TNeuForm::FormShow() {
    SchriftartZuweisen();
    DatePicker1->setFocus(Qt::OtherFocusReason);
    // Moving the cursor to the start also drops a selection left in the long text.
    QTextCursor C = RichEdit1->textCursor();
    C.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(C);
    TabOrderZuweisen();
    Label1->setBuddy(DatePicker1);
    Label2->setBuddy(SpinEdit1);
    Label10->setBuddy(TimePicker);
    Label8->setBuddy(DatePicker2);
    Label3->setBuddy(Edit1);
    Label4->setBuddy(RichEdit1);
    Label5->setBuddy(ListBox1);
    Label6->setBuddy(ListBox2);
    Label9->setBuddy(SpinEdit2);
    // Loading uses setChecked, which sends no clicked signal, so the dependent fields are brought
    // in line here. Passing false leaves the focus on DatePicker1.
    CheckBox1Click(false);
    CheckBox2Click(false);
    CheckBox4Click(false);
}
