#pragma once

#include <QListWidget>

// The day list. Besides a plain list box it makes sure that a screen reader announces the
// chosen line once after the list was rebuilt or a line was chosen by a command:
// - while the list is rebuilt and a line chosen (Ruhig), the list sends no focus or
//   selection events of its own;
// - Ansagen then reports the current line as the focus, once, after the command;
// - when the list receives the keyboard focus, the current line is reported as the focus
//   too (otherwise only the list itself would be named);
// - an empty list is announced under a name that says which period it shows and that it
//   has no lines, also when the user pages from one empty period to the next.
class TTagesListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TTagesListBox(QWidget *AParent = nullptr);

    // Replaces all lines inside one update bracket; the first line becomes current and
    // selected when there is one.
    void Fuellen(const QStringList &AZeilen);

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
    void FokusMelden();

    void NamenAnpassen();

    QString FName;
    QString FLeerName;
    bool FRuhigS = false;
    bool FAnsageOffenS = false;
    bool FAnsageGeplantS = false;
    int FAnsagen = 0;
};
