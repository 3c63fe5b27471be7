#pragma once

#include "DatumZeit.h"
#include "ResConst.h"

#include <QList>
#include <type_traits>

// A whole day in four bytes. It reads as the TDateTime of the day and takes any TDateTime,
// keeping its whole day (GanzerTag: truncated toward zero, clamped to 32 bits), which is
// what the calendar file stores of it.
class TTagFeld {
public:
    constexpr TTagFeld() = default;
    TTagFeld(TDateTime AWert) : FTag(GanzerTag(AWert)) {}

    TTagFeld &operator=(TDateTime AWert) {
        FTag = GanzerTag(AWert);
        return *this;
    }
    TTagFeld &operator+=(TDateTime AWert) { return *this = TDateTime(FTag) + AWert; }
    TTagFeld &operator-=(TDateTime AWert) { return *this = TDateTime(FTag) - AWert; }

    operator TDateTime() const { return TDateTime(FTag); }

    // The day number itself.
    qint32 Tag() const { return FTag; }
    void SetzeTag(qint32 ATag) { FTag = ATag; }

private:
    qint32 FTag = 0;
};

// A time of day in two bytes: the minute of the day. It reads as the TDateTime of that
// time (exactly KodiereZeit(hours, minutes)) and takes any TDateTime, keeping the hours and
// minutes of its time part as DekodiereZeit reads them, which is what the calendar file
// stores of it ("hh:mm"); seconds are dropped.
class TZeitFeld {
public:
    constexpr TZeitFeld() = default;
    TZeitFeld(TDateTime AWert) : FMinute(quint16(MinuteDesTages(AWert))) {}

    TZeitFeld &operator=(TDateTime AWert) {
        FMinute = quint16(MinuteDesTages(AWert));
        return *this;
    }

    // The same value as KodiereZeit(FMinute / 60, FMinute % 60).
    operator TDateTime() const { return double(FMinute) * 60000.0 / 86400000.0; }

    // 0 (00:00) to 1439 (23:59).
    int Minute() const { return FMinute; }
    // The time of that minute of the day (0 to 1439), as from KodiereZeit.
    static TZeitFeld AusMinute(int AMinute) {
        TZeitFeld Z;
        Z.FMinute = quint16(AMinute);
        return Z;
    }

private:
    quint16 FMinute = 0;
};

// One dated occurrence record: the day it stands for, the first and last day of the span
// it belongs to, the start time and three flags. 16 bytes, copied by value: the days are
// whole day numbers and the time a minute of the day, as the calendar file keeps them.
struct TDatumClass {
    TTagFeld Datum;
    TTagFeld VonDatum;
    TTagFeld BisDatum;
    TZeitFeld VonZeit;
    TAktivTyp AktivTyp = avAktiv;
    bool GanzerTagS : 1 = false;
    bool LoeschenS : 1 = false;
};
static_assert(sizeof(TDatumClass) == 16);
static_assert(std::is_trivially_copyable_v<TDatumClass>);
// Lists of records copy and move their memory as a whole.
Q_DECLARE_TYPEINFO(TDatumClass, Q_PRIMITIVE_TYPE);

// Readers of texts straight into the fields of a record (as into a TDateTime).
inline bool ZeitAusText(QStringView AText, TZeitFeld &AZeit) {
    TDateTime Wert = 0;
    if (!ZeitAusText(AText, Wert))
        return false;
    AZeit = Wert;
    return true;
}
inline bool DatumAusText(QStringView AText, TTagFeld &ATag) {
    TDateTime Wert = 0;
    if (!DatumAusText(AText, Wert))
        return false;
    ATag = Wert;
    return true;
}

// The records of a series in ascending order of Datum. One contiguous, implicitly shared
// array: copying a series shares it until one side changes.
using TDatumListe = QList<TDatumClass>;

// First and last index of one span within a date list.
struct TDatumVonBisNr {
    int VonNr = 0;
    int BisNr = 0;
};
