#include "TagesZeilen.h"

#include <QStringList>
#include <algorithm>

TTagesListe TTagesZeilen::Liste() const {
    TTagesListe L;
    L.reserve(size());
    for (qsizetype I = 0; I < size(); ++I)
        L.append((*this)[I]);
    return L;
}

void TTagesZeilen::Setzen(const QStringList &ATexte) {
    Leeren();
    qsizetype Zeichen = 0;
    for (const QString &T : ATexte)
        Zeichen += T.size();
    FText.reserve(Zeichen + 1);
    FKoepfe.reserve(size_t(ATexte.size()));
    for (const QString &T : ATexte) {
        Anfangen(0, nullptr, -1, T.size());
        FText += T;
        Beenden();
    }
}

void TTagesZeilen::Leeren() {
    // resize keeps the memory of a text that is not shared; clear would give it back.
    FText.resize(0);
    FKoepfe.clear();
}

void TTagesZeilen::Schrumpfen(const TTagesZeilen &AMass) {
    // Far more held than the other lines take (kept from a year's view while a week is
    // shown): the memory goes back; a build of the size of the other lines gets its own.
    if (FText.capacity() > 4 * AMass.FText.size() + 65536 ||
        FKoepfe.capacity() > 4 * AMass.FKoepfe.size() + 2048) {
        FText = QString();
        FKoepfe = std::vector<TKopf>();
    }
}

void TTagesZeilen::Wachsen(qsizetype APlatz) {
    // By half of the size at least: appending line by line then costs a few copies of the
    // buffer in all, not one per line.
    const qsizetype Soll = std::max(FText.size() + FText.size() / 2, FText.size() + APlatz) + 256;
    FText.reserve(Soll);
}

void TTagesZeilen::Ersetzen(qsizetype I, qsizetype ALaenge, QStringView AText) {
    TKopf &K = FKoepfe[size_t(I)];
    if (AText.size() == ALaenge) {
        std::copy(AText.cbegin(), AText.cend(), FText.data() + K.Anfang);
        return;
    }
    // Of another length: the new text goes to the end of the buffer.
    const QString Rest = QStringView(FText).mid(K.Anfang + ALaenge, K.Laenge - ALaenge).toString();
    const qsizetype Anfang = FText.size();
    FText += AText;
    FText += Rest;
    K.Anfang = Anfang;
    K.Laenge = qint32(FText.size() - Anfang);
}
