#pragma once

#include "TDaten.h"
#include "TGemerktClass.h"

#include <QString>
#include <QStringList>
#include <memory>

// The changes the entry commands make to the calendar, shared by the main window and the
// command-line program. Each works on the collection and the series it is given and leaves
// the view to the caller.

// AMuster with each "%s" replaced by the next of AWerte, in order (the texts stay as they
// are, "%" in them included).
QString FormatS(const QString &AMuster, const QStringList &AWerte);

// The longest span an interval allows, so that a span never reaches the next occurrence.
int MaxDauer(TAnzeigenTyp AIntervall);

// Adds the series of ATagClass (whose record 0 is the template of one span) to the edited
// calendar as a new series: a new Id, IdDatei 0, the template active, expanded by its
// interval up to the end of the calendar range. Returns the new series (owned by ADaten).
TDatenClass *NeueSerieHinzufuegen(TDaten &ADaten, const TTagClass &ATagClass);

// Applies an edit of span ASpanne of ASerie: AEdit holds the edited values (infos and one
// record, the span's first day). AModifyNr tells what changed (1 infos only, 2 time or
// flags, 3 the span's dates); AAktuellerS limits the change to this span, AAlleS extends a
// change of kind 2 to every span. Returns the index of the edited span's first record.
int SerieBearbeiten(TDatenClass &ASerie, TDatumVonBisNr ASpanne, const TDatenClass &AEdit,
                    int AModifyNr, bool AAktuellerS, bool AAlleS);

// Sets the activation of every record of the span.
void SpanneAktivSetzen(TDatenClass &ASerie, TDatumVonBisNr ASpanne, TAktivTyp AAktivTyp);

// Deletes the span from ASerie (a series of ADaten). When records remain and none of the
// remaining spans starts on or before the calendar limit, the whole series is removed.
// Returns true when the series was removed from the collection.
bool SpanneLoeschen(TDaten &ADaten, TDatenClass *ASerie, TDatumVonBisNr ASpanne);

// Removes the series from the collection; false when it is not in it.
bool SerieEntfernen(TDaten &ADaten, const TDatenClass *ASerie);

// Whether ASerie is one of the collection's series (by object, not by value).
bool SerieVorhanden(const TDaten &ADaten, const TDatenClass *ASerie);

// Hides the occurrence ADatumNr and everything after it: the calendar limit becomes the day
// before its span's first day. No record is deleted.
void SerieAusblenden(TDatenClass &ASerie, int ADatumNr);

// A new memo of the span holding ADatumNr of ASerie (copy or cut; the records are not
// deleted here).
std::unique_ptr<TGemerktClass> SpanneMerken(TDatenClass *ASerie, int ADatumNr, bool AKopierenS);

// The paste check for the day AZiel: the span the memo would cover must lie in the calendar
// range and must not touch the series the memo names. On success the memo's records are
// moved to that span.
bool EinfuegenPruefen(TGemerktClass &AGemerkt, TDateTime AZiel);

// Pastes a checked memo: into its series again as an extra span, or as a new series. Raises
// the receiving series' calendar limit when the span ends after it. Returns the receiving
// series; the caller frees a cut memo afterwards. A new series takes the memo's texts made
// fit for the calendar file (TextFuerDatei); AErsetztS tells whether that changed them.
TDatenClass *GemerktEinfuegen(TDaten &ADaten, TGemerktClass &AGemerkt, bool *AErsetztS = nullptr);

// Target of a jump within a series (ATag 1 first or previous, 2 last or next;
// AVorigerNaechsterS chooses previous/next). -1 when there is nowhere to go.
int SerienSprungZiel(const TDatenClass &ASerie, int ADatumNr, int ATag, bool AVorigerNaechsterS);

// Percent-encoding of a mailto header value (RFC 6068), UTF-8.
QString MailKodieren(const QString &AText);

// The mailto address that hands occurrence ADatumNr of the series to a mail program: subject
// "KV: " with the short text (and the counter), body the first 400 characters of the long
// text.
QString MailAdresse(const TDatenClass &ASerie, int ADatumNr);
