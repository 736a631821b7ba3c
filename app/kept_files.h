// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "app/follow_rule.h"
#include "app/save_schedule.h"
#include "store/background_saver.h"
#include "store/known_file.h"
#include "store/ticker_settings.h"

class QFileSystemWatcher;
class QWidget;

// Keeps "Ticker.txt" and "Ticker.ini" in step with what the host has on the
// screen while the program runs: it knows what each file holds, saves what
// changed in the background, lets the editor follow another program's change
// of the message file, and writes both files when the system ends the
// program. It holds no widgets: it reads the message and the settings, and
// hands a text taken from the file back, through `Sources`.
class KeptFiles : public QObject {
public:
    struct Sources {
        std::function<QString()> message;           // the editor's full text
        std::function<TickerSettings()> settings;   // as the windows are now
        std::function<void(const QString &)> take;  // the editor takes this text, then Apply
        std::function<void(bool)> question;         // show or hide the question about a change
        // Show why the last automatic save failed, or nothing once one worked.
        std::function<void(const QString &)> not_saved = {};
    };

    // What the files are taken to hold is what `sources` give now: the start
    // shows what is on disk, so only what changes from here on is saved.
    // Boxes are shown over `box_parent`, and this goes with it, as the
    // widgets that `sources` read do.
    KeptFiles(QWidget *box_parent, Sources sources);
    ~KeptFiles() override;

    // Something the files hold may have changed: save soon, without a box.
    void Changed();
    // Writes, in the background, each file whose content differs from what
    // it is known to hold; the message first, and the settings only if that
    // worked. "Ticker.txt" is written only over the version last looked at:
    // a change not looked at yet is looked at first, as another program's.
    // A failure is one line on standard error and the `not_saved` notice,
    // and is tried again until a save works.
    void AutoSave();
    // Until the automatic saves asked for have ended and been taken note of.
    void WaitForSaves();
    // "Ticker.txt" has been still for a moment after a change on disk: the
    // editor follows another program's change, or the host chooses.
    FollowStep FollowMessageFile();

    // The host's answers to the question about another program's change:
    // the editor takes the file's latest text, or the editor's text is
    // written over it at once.
    void TakeFileText();
    void KeepEditorText();
    bool QuestionOpen() const { return outside.has_value(); }

    // Before the close writes both files: a change on disk not looked at yet
    // is looked at, an open question is put to the host (false: the host
    // chose not to close), and no automatic save writes behind the close's
    // back.
    bool BeforeClose();
    // The close's write of the message, after BeforeClose: the editor's
    // text, unless another program's text just taken stays as it is.
    std::optional<QString> SaveMessageAtClose();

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
    // Writes both files now, each tried even if the other fails, once the
    // message file has been looked at; true when both worked. Failures go to
    // standard error. Without `display`, the settings are the ones last
    // taken from the windows.
    bool SaveBothQuietly(bool display = true);
    QByteArray MessageBytes() const;
    QByteArray SettingsBytes() const;
    // The editor's text is `text` as read from the file, and agreed on.
    void TakeMessage(const QString &text, const QByteArray &as_written);
    void Watch();
    // A look at the message file's stamp: true when it moved since the last
    // look, and the wait for stillness begins again.
    bool StampMoved();
    void SaveFailed(const QString &file, const QString &reason);
    void SaveWorked();
    void CloseQuestion();

    QWidget *box_parent;
    Sources sources;

    // What each file is known to hold, as this program writes it; nothing
    // when unknown.
    std::optional<QByteArray> disk_message;
    std::optional<QByteArray> disk_settings;
    // The message the editor and the file last agreed on.
    QByteArray saved_message;
    // The version of "Ticker.txt" last looked at or written, the only one a
    // save may write over; nothing when unknown.
    std::optional<Sighting> known_message;
    // The settings as last taken from the windows, at the last change.
    QByteArray held_settings;
    // The close leaves the file to the other program's text it just took.
    bool leave_message = false;

    SaveSchedule schedule;
    QTimer save_timer;
    std::unique_ptr<BackgroundSaver> saver;

    QFileSystemWatcher *watcher = nullptr;
    QTimer poll_timer;
    // "Ticker.txt"'s stamp when last looked at by the watch.
    FileStamp watched_stamp;
    QTimer still_timer;
    QTimer retry_timer;
    // The notice of the last failed automatic save; empty once one worked.
    QString failure;
    // While the host has yet to choose: another program's latest text, which
    // no automatic save writes over.
    struct Outside {
        QString text;
        QByteArray as_written;
    };
    std::optional<Outside> outside;

    std::unique_ptr<QObject> end_signals;
};
