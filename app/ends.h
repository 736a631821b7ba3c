// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class KeptFiles;
class QWidget;

// How a run ends, for the files: the host's close, which may ask in a box,
// and the ends the system brings (its signals, the end of the desktop
// session, another program destroying the window, the display lost), which
// write both files without one.
class Ends : public QObject {
public:
    // Goes with `files`.
    explicit Ends(KeptFiles *files);

    // The host's close, before both files are written: a change on disk not
    // looked at yet is looked at, an open question about another program's
    // change is put to the host in a box over `box_parent` (false: the host
    // chose not to close), and no automatic save writes behind the close's
    // back.
    bool BeforeClose(QWidget *box_parent);

    // From now on the system's requests to end (signals, the end of the
    // desktop session) write both files without a box.
    void EndOnRequest();
    // Both files written, no box, and the event loop ends with `exit_status`:
    // 0, or 1 when a file could not be written.
    void EndWithoutBox();
    // The display is gone and the process is about to end: both files
    // written from what the program holds, with no call to the display or
    // to a widget, and one line on standard error that says so.
    void EndWithoutDisplay();
    int exit_status = 0;

private:
    KeptFiles *files;
    std::unique_ptr<QObject> end_signals;
};
