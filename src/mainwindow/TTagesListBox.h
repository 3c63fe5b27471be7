#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QStringList>

#include "data/TagesZeilen.h"

// The lines of the day list as a model: the lines are handed over whole, their texts in one
// buffer, so that a list of tens of thousands of lines costs no object per line; a line's
// text is made only for the rows that are asked for.
class TTagesZeilenModell : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARolle = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;

    // Replaces all lines (one reset of the model).
    void Setzen(const QStringList &AZeilen);
    // The same with the lines of AZeilen, which gets the previous lines in exchange.
    void Tauschen(TTagesZeilen &AZeilen);
    const TTagesZeilen &Zeilen() const { return FZeilen; }
    void SetzeTag(int ARow, const TTagClass &ATag) { FZeilen.SetzeTag(ARow, ATag); }

private:
    TTagesZeilen FZeilen;
};

// The day list. Besides a plain list box it makes sure that a screen reader announces the
// chosen line once after the list was rebuilt or a line was chosen by a command:
// - while the list is rebuilt and a line chosen (Ruhig), the list sends no focus or
//   selection events of its own;
// - Ansagen then reports the current line as the focus, once, after the command;
// - when the list receives the keyboard focus, the current line is reported as the focus
//   too (otherwise only the list itself would be named);
// - an empty list is announced under a name that says which period it shows and that it
//   has no lines, also when the user pages from one empty period to the next.
class TTagesListBox : public QListView {
    Q_OBJECT
public:
    explicit TTagesListBox(QWidget *AParent = nullptr);

    // Replaces all lines inside one update bracket; the first line becomes current and
    // selected when there is one.
    void Fuellen(const QStringList &AZeilen);
    // The same with lines that know their occurrences; AZeilen gets the previous lines in
    // exchange (their memory serves the next build).
    void Fuellen(TTagesZeilen &AZeilen);
    // The lines with their occurrences and days.
    const TTagesZeilen &Zeilen() const { return FModell->Zeilen(); }
    // Points line ARow to another occurrence (its text stays).
    void SetzeTag(int ARow, const TTagClass &ATag) { FModell->SetzeTag(ARow, ATag); }

    int count() const { return int(FModell->Zeilen().size()); }
    // The text of line ARow (empty for a row out of range).
    QString Zeile(int ARow) const;
    // Whether line ARow is selected.
    bool Gewaehlt(int ARow) const;
    // The current line (-1 for none).
    int currentRow() const;
    // Makes line ARow current and the only selected line (as a click does); -1 leaves no
    // line current.
    void setCurrentRow(int ARow);
    void setCurrentRow(int ARow, QItemSelectionModel::SelectionFlags AFlags);

    // Makes line ARow current and the only selected line, and scrolls so that some lines
    // after it are visible too.
    void ZeileWaehlen(int ARow);

    // Brackets a rebuild: while it is on, changes of the current line are not announced.
    void SetzeRuhig(bool ARuhigS) { FRuhigS = ARuhigS; }
    bool Ruhig() const { return FRuhigS; }

    // Announces the current line as the focus once the current event is handled, when the
    // list has the keyboard focus then; otherwise as soon as it receives it.
    void Ansagen();

    // The name under which the list is announced while it has no line (which period, and
    // that it is empty); with lines it has its usual accessible name.
    void SetzeLeerName(const QString &ALeerName);
    QString LeerName() const { return FLeerName; }

    // How many times the current line was reported as the focus (tests).
    int Ansagen_Anzahl() const { return FAnsagen; }

protected:
    void focusInEvent(QFocusEvent *AEvent) override;
    void currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious) override;
    void selectionChanged(const QItemSelection &ASelected,
                          const QItemSelection &ADeselected) override;

private:
    // Replaces the lines by ASetzen inside one update bracket (see Fuellen).
    template <typename F> void FuellenMit(F ASetzen);
    void FokusMelden();

    void NamenAnpassen();

    TTagesZeilenModell *FModell;
    QString FName;
    QString FLeerName;
    bool FRuhigS = false;
    bool FAnsageOffenS = false;
    bool FAnsageGeplantS = false;
    int FAnsagen = 0;
};
