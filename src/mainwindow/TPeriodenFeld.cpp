#include "TPeriodenFeld.h"

#include "controls/Vorlesen.h"
#include "dialogs/DialogRegeln.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

namespace {

// The list under the edit line never has the focus, so a change of its current label must
// not be reported as a focus change (the list view of this Qt version reports every one):
// the screen reader stays with the edit line, whose text changes with the label.
class TLabelListe : public QListView {
public:
    using QListView::QListView;

protected:
    void currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious) override {
        QAbstractItemView::currentChanged(ACurrent, APrevious);
    }
};

} // namespace

TPeriodenFeld::TPeriodenFeld(QWidget *AParent)
    : QWidget(AParent), Edit(new QLineEdit(this)), Liste(new TLabelListe(this)),
      FModell(new QStringListModel(this)) {
    Edit->setObjectName(QStringLiteral("ComboBox1Edit"));
    Liste->setObjectName(QStringLiteral("ComboBox1Liste"));
    Edit->setAccessibleName(QStringLiteral("Zeitraum"));
    Liste->setAccessibleName(QStringLiteral("Zeiträume"));
    GanzLesen(Edit);
    Liste->setModel(FModell);
    Liste->setUniformItemSizes(true);
    Liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    Liste->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(Edit);
    setFocusPolicy(Qt::StrongFocus);

    Edit->installEventFilter(this);
    Edit->setContextMenuPolicy(Qt::CustomContextMenu);
    Liste->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { emit KontextMenu(Edit->mapToGlobal(P)); });
    connect(Liste, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { emit KontextMenu(Liste->viewport()->mapToGlobal(P)); });
    connect(Liste, &QAbstractItemView::clicked, this, [this](const QModelIndex &I) {
        Waehlen(I.row());
        Edit->setFocus(Qt::MouseFocusReason);
    });
}

void TPeriodenFeld::SetzeItems(const QStringList &AItems) {
    FItemIndex = -1;
    FModell->setStringList(AItems);
}

int TPeriodenFeld::Count() const {
    return FModell->rowCount();
}

QString TPeriodenFeld::Item(int AIndex) const {
    return FModell->index(AIndex).data().toString();
}

void TPeriodenFeld::SetzeItemIndex(int AIndex) {
    if (AIndex < 0 || AIndex >= Count()) {
        FItemIndex = -1;
        Liste->clearSelection();
        return;
    }
    FItemIndex = AIndex;
    const QModelIndex I = FModell->index(AIndex);
    Liste->setCurrentIndex(I);
    Liste->scrollTo(I, QAbstractItemView::PositionAtCenter);
    if (Edit->text() != Item(AIndex)) {
        TAuswahlStille Ruhe(Edit);
        Edit->setText(Item(AIndex));
    }
}

QString TPeriodenFeld::Text() const {
    return Edit->text();
}

void TPeriodenFeld::SetzeText(const QString &AText) {
    Edit->setText(AText);
}

void TPeriodenFeld::SelectAll() {
    Edit->selectAll();
}

void TPeriodenFeld::Waehlen(int AIndex) {
    if (AIndex < 0 || AIndex >= Count())
        return;
    // As in a combo box the picked label stands selected. A screen reader speaks an inserted
    // text that is selected afterwards; it takes the removal of a text equal to the old
    // selection for "Selection deleted", and the selection changes for news of their own.
    // So the new label goes in first, the old one goes out one character at a time, and the
    // selection changes are not reported (TAuswahlStille).
    TAuswahlStille Ruhe(Edit);
    const QString Alt = Edit->text();
    const QString Neu = Item(AIndex);
    if (Alt != Neu) {
        Edit->setCursorPosition(0);
        Edit->insert(Neu);
        for (qsizetype I = 0; I < Alt.size(); ++I)
            Edit->del();
    }
    SetzeItemIndex(AIndex);
    Edit->selectAll();
    emit Klick();
}

bool TPeriodenFeld::eventFilter(QObject *AObjekt, QEvent *AEvent) {
    if (AObjekt != Edit || AEvent->type() != QEvent::KeyPress)
        return QWidget::eventFilter(AObjekt, AEvent);
    auto *E = static_cast<QKeyEvent *>(AEvent);
    const Qt::KeyboardModifiers Mod = E->modifiers() & ~Qt::KeypadModifier;
    if (Mod != Qt::NoModifier)
        return false;
    // The keys a list box takes while its edit line has the focus: they move the selection
    // and put the label into the edit line.
    const int Seite =
        std::max(1, Liste->viewport()->height() / std::max(1, Liste->sizeHintForRow(0)) - 1);
    int Neu = -1;
    switch (E->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit Eingabe();
        return true;
    case Qt::Key_Up:
        Neu = FItemIndex < 0 ? 0 : FItemIndex - 1;
        break;
    case Qt::Key_Down:
        Neu = FItemIndex < 0 ? 0 : FItemIndex + 1;
        break;
    case Qt::Key_PageUp:
        Neu = FItemIndex < 0 ? 0 : std::max(0, FItemIndex - Seite);
        break;
    case Qt::Key_PageDown:
        Neu = FItemIndex < 0 ? 0 : std::min(Count() - 1, FItemIndex + Seite);
        break;
    default:
        return false;
    }
    if (Neu >= 0 && Neu < Count() && Neu != FItemIndex)
        Waehlen(Neu);
    return true;
}

void TPeriodenFeld::resizeEvent(QResizeEvent *AEvent) {
    QWidget::resizeEvent(AEvent);
    Anordnen();
}

void TPeriodenFeld::Anordnen() {
    const int Zeile = ControlHoehe(Edit->font(), Edit);
    Edit->setGeometry(0, 0, width(), Zeile);
    Liste->setGeometry(0, Zeile, width(), std::max(0, height() - Zeile));
}
