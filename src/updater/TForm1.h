#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QTimer;

// Frischler2's main object. It has no window: Timer1 runs the replacement once, 250 ms after
// the start, and Timer0 ends the program 250 ms after that.
//
// The replacement: the control file (argument 1, a file name in the user's own temporary
// folder) names in its lines 12 to 14 a lock, a source file and a target file. Once the lock
// is free (or after 400 rounds of 10 ms), the target is replaced by the source, the source's
// modification date is kept, line 21 records the outcome ("1" replaced, "-1" failed, left as
// it was when the files were already identical), the source is deleted and the target is
// started again with argument 1, "/U" and, with "/M" as argument 2, "/M".
class TForm1 : public QObject {
    Q_OBJECT
public:
    // AArgumente: the program's arguments without the program's name. APiep gives the beep
    // when there is no control file.
    TForm1(const QStringList &AArgumente, std::function<void()> APiep, QObject *AParent = nullptr);

    // Starts Timer1; the program ends with the signal Fertig.
    void FormCreate();

    bool UpdaterMinimiertS = false;
    QTimer *Timer1;
    QTimer *Timer0;

signals:
    void Fertig();

private:
    void Timer1Timer();
    void Timer0Timer();
    // The run with an existing control file; ends with the restart of the target.
    void Ersetzen(const QString &ASteuerdatei);

    QStringList FArgumente;
    std::function<void()> FPiep;
};
