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
#include "keeping/follower.h"
#include "keeping/message_follow.h"
#include "keeping/save_schedule.h"
#include "keeping/background_saver.h"
#include "keeping/known_file.h"
#include "keeping/recovery_copy.h"
#include "keeping/save_failures.h"
#include "keeping/typing_copy.h"
#include "store/ticker_settings.h"

// Keeps "Ticker.txt" and "Ticker.ini" in step with what the host has on the
// screen while the program runs: it knows what each file holds and saves
// what changed, in the background and at the ends (app/ends.h says when).
// Another program's change of the message file is followed by
// MessageFollow, the failures are told by SaveFailures, and typing the file
// may not take is kept by TypingCopy. It holds no widgets: it reads the
// message and the settings, and hands a text taken from the file back,
// through `Sources`.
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
    // This goes with `parent`, as the widgets that `sources` read do.
    KeptFiles(QObject *parent, Sources sources);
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
    // Calls `looked` after each look at "Ticker.txt" in the background, and
    // `saved` after each automatic save has ended, well or not.
    void OnLooked(Follower::Looked looked) { follow.OnLooked(std::move(looked)); }
    void OnSaved(std::function<void()> saved) { failures.OnEnded(std::move(saved)); }
    // "Ticker.txt" looked at now, once the program's own saves are known:
    // the editor follows another program's change, or the host chooses.
    FollowStep FollowMessageFile();

    // Typing kept by a run that ended before "Ticker.txt" took it, if any;
    // it stays kept until it is taken or given up.
    std::optional<QString> EarlierTyping() const { return copy.Earlier(); }
    void DropEarlierTyping();

    // The host's answers to the question about another program's change:
    // the editor takes the file's latest text, or the editor's text is
    // written over it at once.
    void TakeFileText();
    void KeepEditorText();
    bool QuestionOpen() const { return follow.QuestionOpen(); }

    // The close, before it writes both files: a change on disk not looked
    // at yet is looked at, however recent. An open question is then the
    // host's to answer: the file's text taken and left as it is, or the
    // editor's written over it.
    void LookBeforeClose();
    void TakeFileTextAtClose();
    void KeepEditorTextAtClose();
    // The close's write of the message, after the look: the editor's text,
    // unless another program's text just taken stays as it is.
    std::optional<QString> SaveMessageAtClose();

    // No automatic save from here on; and until every write asked for has
    // reached the disk.
    void StopSaving();
    void WaitForWrites();
    // An end's write of both files, now, each tried even if the other fails,
    // once the message file has been looked at; true when both worked.
    // Failures go to standard error. Only a look: the editor is not touched.
    bool WriteBothNow() { return SaveBothQuietly(true); }
    // The same when the display is gone: the settings are the ones last
    // taken from the windows, and no event is handled.
    bool WriteBothWithoutDisplay();

private:
    bool SaveBothQuietly(bool display);
    // The editor's message as the file keeps it, worked out once a change.
    const QString &MessageText() const;
    const QByteArray &MessageBytes() const;
    QByteArray SettingsBytes() const;
    // The host typed since the editor and the file last agreed.
    bool Typed() const { return follow.Typed(); }
    // `refused`: why the message was not part of the save.
    void SaveDone(const SaveOutcome &outcome, const std::optional<QString> &refused);
    // The editor's message now, for the recovery copy.
    TypingCopy::Typing TypingNow() const;
    // The copy brought in step, in the background (TypingCopy::Keep).
    void KeepCopy(std::vector<FileWrite> *save = nullptr);
    // The same, now, at an end.
    void KeepCopyNow(bool typing_in_file);
    void SaveFailed(const QString &file, const QString &reason);
    void SaveWorked();

    Sources sources;

    // What "Ticker.txt" and the editor are known to hold.
    MessageRecord record;
    mutable std::optional<QString> message_text;
    mutable std::optional<QByteArray> message_bytes;
    // What "Ticker.ini" is known to hold; nothing when unknown.
    std::optional<QByteArray> disk_settings;
    // The settings as last taken from the windows, at the last change.
    QByteArray held_settings;
    // The close leaves the file to the other program's text it just took.
    bool leave_message = false;

    SaveSchedule schedule;
    QTimer save_timer;
    std::unique_ptr<BackgroundSaver> saver;

    MessageFollow follow;
    SaveFailures failures;
    // Typing kept where "Ticker.txt" may not take it.
    TypingCopy copy;
};
