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
#include <utility>

#include "keeping/follow_rule.h"
#include "keeping/save_schedule.h"
#include "keeping/background_saver.h"
#include "keeping/known_file.h"
#include "keeping/recovery_copy.h"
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
        // The text the start read from "Ticker.txt" (null when it read none),
        // as the file has it: the editor may hold it in a form of its own.
        QString loaded = {};
        // Where the typing kept while the question is open goes.
        QString recovery_folder = RecoveryFolder();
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
    // Until the automatic saves and looks asked for have ended and been
    // taken note of.
    void WaitForSaves();
    // "Ticker.txt" looked at now, once the program's own saves are known:
    // the editor follows another program's change, or the host chooses.
    FollowStep FollowMessageFile();
    // Called each time a look at "Ticker.txt" has been decided on, whatever
    // it found and whichever way it was asked for.
    void OnLooked(std::function<void()> handler) { on_looked = std::move(handler); }

    // Typing kept by a run that ended before "Ticker.txt" took it, if any;
    // it stays kept until it is taken or given up.
    std::optional<QString> EarlierTyping() const { return earlier; }
    void DropEarlierTyping();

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
    // The host typed since the editor and the file last agreed.
    bool Typed() const { return MessageBytes() != saved_message; }
    // The editor's message for the follow rule: the agreed one while
    // nothing is typed, whatever form the editor gives it.
    QByteArray EditorForRule() const { return Typed() ? MessageBytes() : agreed_file; }
    // The decision on what a look at "Ticker.txt" found.
    FollowStep Follow(const Sighting &seen);
    // A look in the background, and the decision once it is back; one at a
    // time.
    void FollowSoon();
    // `refused`: why the message was not part of the save.
    void SaveDone(const SaveOutcome &outcome, const std::optional<QString> &refused);
    // What the recovery copy is to hold: the earlier run's typing while it
    // is on offer, and this run's typing that "Ticker.txt" may not take
    // (the question is open, or the file was not read) or has not taken
    // yet; nothing when neither. `typing_in_file`: the editor's text has
    // just been written there.
    std::optional<QString> TextToKeep(bool typing_in_file);
    // The copy brought in step with TextToKeep, in the background: within
    // `save` when given, and removed only without it.
    void KeepCopy(std::vector<FileWrite> *save = nullptr);
    // The same, now, at an end.
    void KeepCopyNow(bool typing_in_file);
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
    // The message the editor and the file last agreed on: as the editor
    // holds it, and as the file has it (which differ when the file holds
    // line ends or marks the editor has in a form of its own).
    QByteArray saved_message;
    QByteArray agreed_file;
    // Why "Ticker.txt", a file there is, was not read at the last look (too
    // long for a message): it is never written over. Nothing when read.
    std::optional<QString> message_unread;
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

    // A look under way, another asked for since, an automatic save waiting
    // for the look.
    bool looking = false;
    bool look_again = false;
    bool save_after_look = false;

    // Typing kept where "Ticker.txt" may not take it: the earlier run's,
    // while on offer; whether this run's is kept; the bytes last asked to be
    // written there (empty: no copy; nothing: unknown after a failure).
    RecoveryCopy recovery;
    std::optional<QString> earlier;
    bool typing_kept = false;
    std::optional<QByteArray> copy_bytes;

    std::unique_ptr<QObject> end_signals;
    std::function<void()> on_looked;
};
