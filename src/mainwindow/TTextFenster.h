#pragma once

#include <QWidget>

class QPushButton;
class QTextEdit;
class TAnzeige;

// A window of its own that shows one longer text (a help text, the program information)
// read-only, in the display font and colour, for reading line by line with the arrow keys:
// the text pane has a keyboard caret, "S&chließen" and Escape close the window. It is not
// modal, so the user can go back and forth between it and the calendar; closing only hides
// it, and the main window shows the same window again at the next request.
class TTextFenster : public QWidget {
    Q_OBJECT
public:
    // AAnzeige (not owned) is the display font and colour; AParent the main window.
    TTextFenster(TAnzeige *AAnzeige, QWidget *AParent);

    QTextEdit *RichEdit1;
    QPushButton *Button1;

    // Title and text (lines ended by CR LF or LF); the caret goes to the start.
    void TextSetzen(const QString &ATitel, const QString &AText);
    // Shows the window, or brings it to the front when it is shown, with the focus in the
    // text.
    void Zeigen();

    void SchriftartZuweisen();
    void SchalterEinrichten();

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    TAnzeige *FAnzeige;
    bool FPlatziertS = false;
};
