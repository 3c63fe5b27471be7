#pragma once

// The characters every door of the calendar is tested with: what comes in, and what the
// calendar keeps of it as a short text.

#include <QList>
#include <QString>

struct TZeichenFall {
    QString Ein;
    QString Gespeichert;
    bool ErsetztS() const { return Ein != Gespeichert; }
    // Whether the text holds U+0000, which a command line and an iCalendar file cannot
    // carry.
    bool NulS() const { return Ein.contains(QChar(0)); }
};

inline const QList<TZeichenFall> &Zeichenfaelle() {
    static const QList<TZeichenFall> Faelle = {
        {QStringLiteral("Müßig äöü ÄÖÜ"), QStringLiteral("Müßig äöü ÄÖÜ")},
        {QStringLiteral("Eintritt 5€"), QStringLiteral("Eintritt 5€")},
        {QStringLiteral("a – b — c"), QStringLiteral("a – b — c")},
        {QStringLiteral("„Zitat“ ”x”"), QStringLiteral("„Zitat“ ”x”")},
        {QStringLiteral("‚halb‘ ’s"), QStringLiteral("‚halb‘ ’s")},
        {QStringLiteral("Warte… • ™"), QStringLiteral("Warte… • ™")},
        {QStringLiteral("Łódź"), QStringLiteral("Lódz")},
        {QStringLiteral("źle"), QStringLiteral("zle")},
        {QStringLiteral("Party 😀"), QStringLiteral("Party ?")},
        {QStringLiteral("会議"), QStringLiteral("??")},
        {QStringLiteral("Null") + QChar(0) + QStringLiteral("Byte"), QStringLiteral("NullByte")},
        {QStringLiteral("DC3\u0013Zeichen"), QStringLiteral("DC3Zeichen")},
        {QStringLiteral("Mar\uFEFFke"), QStringLiteral("Marke")},
    };
    return Faelle;
}
