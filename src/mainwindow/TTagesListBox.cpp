#include "TTagesListBox.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QTimer>

namespace {

// How many lines after the chosen one the list shows when it has to scroll.
constexpr int Nachlauf = 10;

} // namespace

int TTagesZeilenModell::rowCount(const QModelIndex &AParent) const {
    return AParent.isValid() ? 0 : int(FZeilen.size());
}

QVariant TTagesZeilenModell::data(const QModelIndex &AIndex, int ARolle) const {
    if (!AIndex.isValid() || AIndex.row() >= FZeilen.size())
        return QVariant();
    if (ARolle == Qt::DisplayRole || ARolle == Qt::EditRole)
        return FZeilen.Text(AIndex.row());
    return QVariant();
}

Qt::ItemFlags TTagesZeilenModell::flags(const QModelIndex &AIndex) const {
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    // What a list box's line has always had (a screen reader reads the line's states from
    // them).
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
           Qt::ItemIsDragEnabled;
}

void TTagesZeilenModell::Setzen(const QStringList &AZeilen) {
    beginResetModel();
    FZeilen.Setzen(AZeilen);
    endResetModel();
}

void TTagesZeilenModell::Tauschen(TTagesZeilen &AZeilen) {
    beginResetModel();
    std::swap(FZeilen, AZeilen);
    endResetModel();
}

TTagesListBox::TTagesListBox(QWidget *AParent)
    : QListView(AParent), FModell(new TTagesZeilenModell(this)) {
    setModel(FModell);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TTagesListBox::Fuellen(const QStringList &AZeilen) {
    FuellenMit([&] { FModell->Setzen(AZeilen); });
}

void TTagesListBox::Fuellen(TTagesZeilen &AZeilen) {
    FuellenMit([&] { FModell->Tauschen(AZeilen); });
}

template <typename F> void TTagesListBox::FuellenMit(F ASetzen) {
    const bool VorherRuhigS = FRuhigS;
    FRuhigS = true;
    setUpdatesEnabled(false);
    ASetzen();
    if (count() > 0)
        setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    setUpdatesEnabled(true);
    FRuhigS = VorherRuhigS;
}

QString TTagesListBox::Zeile(int ARow) const {
    return ARow >= 0 && ARow < count() ? FModell->Zeilen().Text(ARow) : QString();
}

bool TTagesListBox::Gewaehlt(int ARow) const {
    return ARow >= 0 && ARow < count() && selectionModel()->isSelected(FModell->index(ARow));
}

int TTagesListBox::currentRow() const {
    return currentIndex().row();
}

void TTagesListBox::setCurrentRow(int ARow) {
    setCurrentRow(ARow, QItemSelectionModel::ClearAndSelect);
}

void TTagesListBox::setCurrentRow(int ARow, QItemSelectionModel::SelectionFlags AFlags) {
    selectionModel()->setCurrentIndex(FModell->index(ARow), AFlags);
}

void TTagesListBox::ZeileWaehlen(int ARow) {
    if (ARow < 0 || ARow >= count())
        return;
    // The line some way below first, then the chosen one: the list scrolls so that lines
    // after the chosen one are visible.
    scrollTo(FModell->index(std::min(ARow + Nachlauf, count() - 1)));
    setCurrentRow(ARow, QItemSelectionModel::ClearAndSelect);
    scrollTo(FModell->index(ARow));
}

void TTagesListBox::Ansagen() {
    FAnsageOffenS = true;
    if (FAnsageGeplantS)
        return;
    // After the current event: several rebuilds in one command give one announcement, and
    // when the list has just received the focus, it comes after the list itself was named.
    FAnsageGeplantS = true;
    QTimer::singleShot(0, this, [this] {
        FAnsageGeplantS = false;
        if (FAnsageOffenS && hasFocus())
            FokusMelden();
    });
}

void TTagesListBox::SetzeLeerName(const QString &ALeerName) {
    if (FName.isEmpty())
        FName = accessibleName();
    FLeerName = ALeerName;
    // At once while empty: when the list is the focus (paging from one empty period to the
    // next), the screen reader speaks the new name.
    if (count() == 0)
        NamenAnpassen();
}

void TTagesListBox::NamenAnpassen() {
    const QString Soll = count() == 0 && !FLeerName.isEmpty() ? FLeerName : FName;
    if (!Soll.isEmpty() && accessibleName() != Soll)
        setAccessibleName(Soll);
}

void TTagesListBox::FokusMelden() {
    FAnsageOffenS = false;
    if (currentRow() >= 0)
        ++FAnsagen;
    if (currentRow() < 0) {
        // An empty list is announced as itself, under the name that tells its period.
        NamenAnpassen();
    }
    if (QAccessible::isActive()) {
        if (currentRow() < 0) {
            // A screen reader does not announce again what is its focus already, and it
            // ignores name changes of lists: the empty list gets a new accessible object, so
            // that the next empty period is announced as well.
            if (QAccessibleInterface *Alt = QAccessible::queryAccessibleInterface(this))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(Alt));
        }
        QAccessibleEvent Ereignis(this, QAccessible::Focus);
        if (currentRow() >= 0)
            Ereignis.setChild(currentRow());
        QAccessible::updateAccessibility(&Ereignis);
    }
    // With lines, the name goes back once the line is the focus: a name change of what is
    // no longer the focus is not spoken.
    if (currentRow() >= 0)
        NamenAnpassen();
}

void TTagesListBox::focusInEvent(QFocusEvent *AEvent) {
    // The list is named as what it holds now, before it is announced.
    NamenAnpassen();
    QListView::focusInEvent(AEvent);
    Ansagen();
}

void TTagesListBox::currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious) {
    if (FRuhigS) {
        // Skips the list view's own announcement.
        QAbstractItemView::currentChanged(ACurrent, APrevious);
        return;
    }
    // The list view reports every new current line as the focus.
    if (ACurrent.isValid())
        ++FAnsagen;
    QListView::currentChanged(ACurrent, APrevious);
}

void TTagesListBox::selectionChanged(const QItemSelection &ASelected,
                                     const QItemSelection &ADeselected) {
    if (FRuhigS) {
        QAbstractItemView::selectionChanged(ASelected, ADeselected);
        return;
    }
    QListView::selectionChanged(ASelected, ADeselected);
}
