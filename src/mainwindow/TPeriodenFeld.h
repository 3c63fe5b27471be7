#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListView;
class QStringListModel;

// The period field: an edit line with the list of its labels always shown below it. The
// user types a label and presses Enter, or moves through the list with the arrow keys in
// the edit line, or clicks a label. The edit line keeps the keyboard focus; the list is
// never focused, so a screen reader speaks the edit line and its text.
class TPeriodenFeld : public QWidget {
    Q_OBJECT
public:
    explicit TPeriodenFeld(QWidget *AParent = nullptr);

    QLineEdit *Edit;
    QListView *Liste;

    // Replaces the labels; no label is selected afterwards and the text stays.
    void SetzeItems(const QStringList &AItems);
    int Count() const;
    QString Item(int AIndex) const;

    // The selected label, or -1.
    int ItemIndex() const { return FItemIndex; }
    // Selects a label and puts it into the edit line (-1 only clears the selection).
    void SetzeItemIndex(int AIndex);

    QString Text() const;
    void SetzeText(const QString &AText);
    // Selects the whole text of the edit line.
    void SelectAll();

    // Places the edit line (its height from the font) and the list below it.
    void Anordnen();

signals:
    // Enter in the edit line.
    void Eingabe();
    // A label was picked from the list (click, or an arrow key in the edit line).
    void Klick();
    // The context menu was asked for (right click, menu key, Shift+F10), at a global point.
    void KontextMenu(const QPoint &APunkt);

protected:
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void Waehlen(int AIndex);

    QStringListModel *FModell;
    int FItemIndex = -1;
};
