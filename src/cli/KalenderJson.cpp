/*
 * Turns calendar series into JSON and back. Writing appends UTF-8 bytes directly, which fixes the
 * order of the keys and puts each series and each record on a new line; reading lets Qt parse the
 * text and then checks field by field. Days travel as whole numbers and the start time as text.
 * The key names are spelled out separately in the writer and in the reader, so a renamed or added
 * field has to be changed in both. Reading stops at the first error and hands over a calendar only
 * when every series was accepted.
 */
#include "KalenderJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace {

// Escapes byte by byte in UTF-8. This cannot split a character, because all bytes of a multi-byte
// character are 0x80 or higher and so never equal a quote, a backslash or a control character;
// they are copied unchanged.
void JsonText(QByteArray &A, const QString &AText) {
    A += '"';
    const QByteArray U = AText.toUtf8();
    for (char C : U) {
        switch (C) {
        case '"':
            A += "\\\"";
            break;
        case '\\':
            A += "\\\\";
            break;
        case '\n':
            A += "\\n";
            break;
        case '\r':
            A += "\\r";
            break;
        case '\t':
            A += "\\t";
            break;
        default:
            if (quint8(C) < 0x20) {
                char Puffer[8];
                std::snprintf(Puffer, sizeof Puffer, "\\u%04x", unsigned(quint8(C)));
                A += Puffer;
            } else {
                A += C;
            }
        }
    }
    A += '"';
}

const char *Wahr(bool B) {
    return B ? "true" : "false";
}

// The key is written without escaping, so it must be a plain literal. Callers cast numbers and
// enums to qint64 explicitly: an int converts equally well to qint64 and to bool, and the call
// would be ambiguous.
void Feld(QByteArray &A, const char *AName, qint64 AWert) {
    A += '"';
    A += AName;
    A += "\": ";
    A += QByteArray::number(AWert);
}

// A char pointer passed as the value would select this overload, since the conversion to bool
// ranks before the one to QString, and would be written as true. Text must therefore arrive as a
// QString.
void Feld(QByteArray &A, const char *AName, bool AWert) {
    A += '"';
    A += AName;
    A += "\": ";
    A += Wahr(AWert);
}

void Feld(QByteArray &A, const char *AName, const QString &AWert) {
    A += '"';
    A += AName;
    A += "\": ";
    JsonText(A, AWert);
}

void SerieSchreiben(QByteArray &A, const TDatenClass &S) {
    A += '{';
    Feld(A, "AnzeigenTyp", qint64(S.AnzeigenTyp));
    A += ", ";
    Feld(A, "CounterS", S.CounterS);
    A += ", ";
    Feld(A, "CounterStart", qint64(S.CounterStart));
    A += ", ";
    // GanzerTag and the cast make the day a whole number, which the reader insists on: Zahl
    // refuses any fraction.
    Feld(A, "EndeDatum", qint64(GanzerTag(S.EndeDatum)));
    A += ", ";
    Feld(A, "Id", qint64(S.Id));
    A += ", ";
    Feld(A, "IdDatei", qint64(S.IdDatei));
    A += ", ";
    Feld(A, "Kurztext", S.Kurztext);
    A += ", ";
    Feld(A, "Langtext", S.Langtext);
    A += ", ";
    Feld(A, "Sounddatei", S.Sounddatei);
    A += ", ";
    Feld(A, "SounddateiS", S.SounddateiS);
    A += ", ";
    Feld(A, "TagTyp", qint64(S.TagTyp));
    A += ", \"records\": [";
    for (int i = 0; i < S.Count(); ++i) {
        const TDatumClass &R = S[i];
        // The separator is written before each record, not after it, so no comma follows the last
        // one. A series without records gives an empty list.
        A += i == 0 ? "\n{" : ",\n{";
        Feld(A, "Datum", qint64(GanzerTag(R.Datum)));
        A += ", ";
        Feld(A, "VonDatum", qint64(GanzerTag(R.VonDatum)));
        A += ", ";
        Feld(A, "BisDatum", qint64(GanzerTag(R.BisDatum)));
        A += ", ";
        Feld(A, "VonZeit", ZeitText(R.VonZeit));
        A += ", ";
        Feld(A, "AktivTyp", qint64(R.AktivTyp));
        A += ", ";
        Feld(A, "GanzerTagS", R.GanzerTagS);
        A += ", ";
        Feld(A, "LoeschenS", R.LoeschenS);
        A += '}';
    }
    A += "]}";
}

// Reading: every key must be there with the right type.
struct TJsonLeser {
    // Set by the check that failed. The checks are chained with ||, which stops at the first
    // failure, so the message names the first bad field in reading order.
    QString Fehler;

    bool Zahl(const QJsonObject &O, const char *AName, qint64 AMin, qint64 AMax, qint64 &AWert) {
        const QJsonValue V = O.value(QLatin1String(AName));
        const double D = V.toDouble(std::nan(""));
        // A missing key gives an undefined value, which is not a double and is refused like a
        // text. 3.0 passes as 3, while 3.5 differs from its floor and fails. The range is tested
        // before the cast, so the conversion to qint64 cannot overflow for the 32-bit limits used
        // here.
        if (!V.isDouble() || D != std::floor(D) || D < double(AMin) || D > double(AMax)) {
            Fehler =
                QStringLiteral("Das Feld \"%1\" fehlt oder ist keine ganze Zahl von %2 bis %3.")
                    .arg(QLatin1String(AName))
                    .arg(AMin)
                    .arg(AMax);
            return false;
        }
        AWert = qint64(D);
        return true;
    }

    bool Wahrheit(const QJsonObject &O, const char *AName, bool &AWert) {
        const QJsonValue V = O.value(QLatin1String(AName));
        if (!V.isBool()) {
            Fehler = QStringLiteral("Das Feld \"%1\" fehlt oder ist nicht true oder false.")
                         .arg(QLatin1String(AName));
            return false;
        }
        AWert = V.toBool();
        return true;
    }

    bool Text(const QJsonObject &O, const char *AName, QString &AWert) {
        const QJsonValue V = O.value(QLatin1String(AName));
        if (!V.isString()) {
            Fehler = QStringLiteral("Das Feld \"%1\" fehlt oder ist kein Text.")
                         .arg(QLatin1String(AName));
            return false;
        }
        AWert = V.toString();
        return true;
    }

    // Reads everything into local variables first; R is touched only once all fields have the
    // right type. After an unreadable time R is partly filled, and the caller drops it.
    bool Datensatz(const QJsonObject &O, TDatumClass &R) {
        constexpr qint64 Min = std::numeric_limits<qint32>::min();
        constexpr qint64 Max = std::numeric_limits<qint32>::max();
        qint64 Datum = 0, Von = 0, Bis = 0, Aktiv = 0;
        bool GanzerTagS = false, LoeschenS = false;
        QString Zeit;
        // AktivTyp is limited to 0 up to AktivTypAnzahl - 1 here, because the cast to the enum
        // further down checks nothing.
        if (!Zahl(O, "Datum", Min, Max, Datum) || !Zahl(O, "VonDatum", Min, Max, Von) ||
            !Zahl(O, "BisDatum", Min, Max, Bis) || !Text(O, "VonZeit", Zeit) ||
            !Zahl(O, "AktivTyp", 0, AktivTypAnzahl - 1, Aktiv) ||
            !Wahrheit(O, "GanzerTagS", GanzerTagS) || !Wahrheit(O, "LoeschenS", LoeschenS))
            return false;
        R.GanzerTagS = GanzerTagS;
        R.LoeschenS = LoeschenS;
        if (!ZeitAusText(Zeit, R.VonZeit)) {
            Fehler = QStringLiteral("Die Uhrzeit \"%1\" ist nicht lesbar.").arg(Zeit);
            return false;
        }
        R.Datum = TDateTime(Datum);
        R.VonDatum = TDateTime(Von);
        R.BisDatum = TDateTime(Bis);
        R.AktivTyp = TAktivTyp(Aktiv);
        return true;
    }

    // Flags and texts go straight into S, while numbers pass through qint64 variables and are
    // narrowed after their range check. S can therefore be half filled when this returns false and
    // must then be discarded. Keys that are not asked for are ignored.
    bool Serie(const QJsonObject &O, TDatenClass &S) {
        constexpr qint64 Min = std::numeric_limits<qint32>::min();
        constexpr qint64 Max = std::numeric_limits<qint32>::max();
        qint64 Intervall = 0, Start = 0, Ende = 0, Id = 0, IdDatei = 0, Typ = 0;
        if (!Zahl(O, "AnzeigenTyp", 0, AnzeigenTypAnzahl - 1, Intervall) ||
            !Wahrheit(O, "CounterS", S.CounterS) || !Zahl(O, "CounterStart", Min, Max, Start) ||
            !Zahl(O, "EndeDatum", Min, Max, Ende) || !Zahl(O, "Id", Min, Max, Id) ||
            !Zahl(O, "IdDatei", Min, Max, IdDatei) || !Text(O, "Kurztext", S.Kurztext) ||
            !Text(O, "Langtext", S.Langtext) || !Text(O, "Sounddatei", S.Sounddatei) ||
            !Wahrheit(O, "SounddateiS", S.SounddateiS) ||
            !Zahl(O, "TagTyp", 0, TagTypAnzahl - 1, Typ))
            return false;
        S.AnzeigenTyp = TAnzeigenTyp(Intervall);
        S.CounterStart = qint32(Start);
        S.EndeDatum = TDateTime(Ende);
        S.Id = qint32(Id);
        S.IdDatei = qint32(IdDatei);
        S.TagTyp = TTagTyp(Typ);
        const QJsonValue Records = O.value(QLatin1String("records"));
        if (!Records.isArray()) {
            Fehler = QStringLiteral("Das Feld \"records\" fehlt oder ist keine Liste.");
            return false;
        }
        const QJsonArray Liste = Records.toArray();
        S.DatumListe.reserve(Liste.size());
        for (const QJsonValue &V : Liste) {
            TDatumClass R;
            if (!V.isObject()) {
                Fehler = QStringLiteral("Ein Eintrag in \"records\" ist kein Objekt.");
                return false;
            }
            if (!Datensatz(V.toObject(), R))
                return false;
            S.Add(R);
        }
        return true;
    }
};

} // namespace

QByteArray SerieAlsJson(const TDatenClass &ASerie) {
    QByteArray A;
    SerieSchreiben(A, ASerie);
    return A;
}

QByteArray KalenderAlsJson(const TDaten &ADaten, int AVersion) {
    QByteArray A;
    A += "{\"version\": ";
    A += QByteArray::number(AVersion);
    A += ", \"series\": [";
    // The loop also handles an empty calendar, which gives an empty "series" list that
    // KalenderAusJson accepts.
    for (int i = 0; i < ADaten.Count(); ++i) {
        A += i == 0 ? "\n" : ",\n";
        SerieSchreiben(A, *ADaten[i]);
    }
    A += "]}\n";
    return A;
}

bool KalenderAusJson(const QByteArray &AJson, TDaten &ADaten, QString &AFehler) {
    QJsonParseError Fehler;
    const QJsonDocument Dok = QJsonDocument::fromJson(AJson, &Fehler);
    if (Dok.isNull()) {
        AFehler = QStringLiteral("Das JSON ist fehlerhaft (Zeichen %1): %2")
                      .arg(Fehler.offset)
                      .arg(Fehler.errorString());
        return false;
    }
    // object() of a document that holds an array is an empty object, so looking up the key before
    // the isObject test does no harm; the value is then undefined and fails the test below.
    const QJsonValue Serien = Dok.object().value(QLatin1String("series"));
    if (!Dok.isObject() || !Serien.isArray()) {
        AFehler = QStringLiteral("Das JSON hat keine Liste \"series\".");
        return false;
    }
    TJsonLeser L;
    // The series are collected in a separate calendar. If the fifth of ten is faulty, the function
    // returns with ADaten exactly as the caller passed it.
    TDaten Neu;
    for (const QJsonValue &V : Serien.toArray()) {
        TDatenClass S;
        if (!V.isObject()) {
            AFehler = QStringLiteral("Ein Eintrag in \"series\" ist kein Objekt.");
            return false;
        }
        if (!L.Serie(V.toObject(), S)) {
            AFehler = L.Fehler;
            return false;
        }
        Neu.Add(S);
    }
    // The only place that changes ADaten: its previous content is replaced as a whole, not added
    // to. AFehler is left untouched on success, so the return value decides.
    ADaten = std::move(Neu);
    return true;
}
