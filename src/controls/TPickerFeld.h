#pragma once

#include "TPickerModell.h"

#include <QLineEdit>
#include <QPointer>

#include "TUpDown.h"

// The edit field shared by the date and the time picker: a one-line edit field that only
// mirrors its editing model, with the up-down button beside it. Keys, characters, mouse
// clicks and the focus go to the model; afterwards the model's text and selection are put
// into the field, and the screen reader is told about the marked part.
class TPickerFeld : public QLineEdit {
    Q_OBJECT
public:
    ~TPickerFeld() override;

    // Top and left of the edit part; the width of edit part and up-down button together.
    // Writing one places the button again and shows the value last set (dropping what was
    // typed since).
    enum { piTop = 1, piLeft = 2, piWidth = 3 };
    int GetByIndex(int AIndex) const;
    void SetByIndex(int AIndex, int AWert);
    int Top() const { return GetByIndex(piTop); }
    int Left() const { return GetByIndex(piLeft); }
    int Width() const { return GetByIndex(piWidth); }
    void SetTop(int AWert) { SetByIndex(piTop, AWert); }
    void SetLeft(int AWert) { SetByIndex(piLeft, AWert); }
    void SetWidth(int AWert) { SetByIndex(piWidth, AWert); }

    // Validates and normalises the marked part.
    void CheckEingabe();

    // The up-down button (a child of the owner; deleted with the picker).
    TUpDown *UpDown() const { return FUpDown; }

protected:
    explicit TPickerFeld(QWidget *AOwner);

    virtual TPickerModell &Modell() = 0;
    // Leaving the field (the focus went to another control of the window).
    virtual void FeldVerlassen();

    // Puts the model's text and selection into the field.
    void Anzeigen();

    bool event(QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    void UpDownVerstellt(bool AAufS);
    void Anhaengen();

    QPointer<TUpDown> FUpDown;
    // The focus left for another window or a menu (and is still the field's there).
    bool FWegS = false;
};
