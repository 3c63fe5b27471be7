#include "THistoryMenuList.h"

#include <QAction>

QAction *THistoryMenuList::GetMenuItem(int AIndex, const TKlick &AOnClickProc) const {
    auto *A = new QAction();
    if (AIndex < 0 || AIndex >= Count())
        return A;
    // An "&" of the path is shown as it is, not taken as a second accelerator.
    QString Pfad = Strings(AIndex);
    Pfad.replace(QLatin1Char('&'), QLatin1String("&&"));
    A->setText(QStringLiteral("&%1 %2").arg(AIndex + 1).arg(Pfad));
    A->setData(AIndex);
    if (AOnClickProc)
        QObject::connect(A, &QAction::triggered, A, [A, AOnClickProc] { AOnClickProc(A); });
    return A;
}
