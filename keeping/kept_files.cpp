// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/kept_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QSessionManager>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "keeping/follow_rule.h"
#include "configuration/message_boxes.h"
#include "platform/platform.h"
#include "store/message_file.h"
#include "store/settings_file.h"
#include "store/whole_file.h"
#include "ticker/text_prep.h"

namespace {

// The message file's bytes for an editor whose full text is `full_text`.
QByteArray AsWritten(const QString &full_text)
{
    return EncodeMessage(TrimTrailingNewlines(full_text));
}

// What a look at the message file found, for the follow rule, and its text.
MessageOnDisk AsFound(const Sighting &seen, std::optional<QString> &text)
{
    text.reset();
    if (!seen.stamp.exists)
        return {MessageOnDisk::Missing, {}};
    if (!seen.bytes)
        return {MessageOnDisk::Unreadable, {}};
    text = MessageFromFile(*seen.bytes);
    if (!text)
        return {MessageOnDisk::Unreadable, {}};
    return {MessageOnDisk::Read, AsWritten(*text + u'\n')};  // as if the editor held it
}

// The line above the editor after a failed automatic save: which file was
// not saved, and what stays. The settings wait for the message, so when they
// fail the text may well be on disk already.
QString NotSavedNotice(const QString &file, const QString &reason, bool text_saved)
{
    if (file == settings_file_name)
        return QStringLiteral("Settings not saved: %1 (%2). %3The windows' places and the ticker's frame are "
                              "saved once a retry works.")
            .arg(reason, ShownPath(file),
                 text_saved ? QStringLiteral("The text is saved in \"%1\". ").arg(message_file_name) : QString());
    return QStringLiteral("Not saved: %1 (%2). The text stays in the editor, and saving is tried again.")
        .arg(reason, ShownPath(file));
}

// Why a file there is was not taken as a message, when it is a regular file
// the program must not write over: too long for a message, or too large to
// read. Nothing when it was read, is absent or is no file at all.
std::optional<QString> Unread(const Sighting &seen)
{
    if (!seen.stamp.exists)
        return std::nullopt;
    QString why;
    if (seen.bytes) {
        if (MessageFromFile(*seen.bytes, &why))
            return std::nullopt;
    } else if (seen.stamp.size <= largest_file || !QFileInfo(message_file_name).isFile()) {
        return std::nullopt;
    } else {
        why = QStringLiteral("larger than %1").arg(QString::fromLatin1(largest_file_words));
    }
    return QStringLiteral("not read at the start (%1), so not written over").arg(why);
}

// Something there that is no file of ours at all (a folder, a FIFO, a link
// not followed): an end still tries to write the message, and says why it
// cannot.
bool NoFile(const Sighting &seen)
{
    return seen.stamp.exists && !seen.bytes && !Unread(seen);
}

void Complain(const QString &file, const QString &reason)
{
    std::fprintf(stderr, "%s\n",
                 qPrintable(QStringLiteral("Could not save \"%1\": %2").arg(ShownPath(file), reason)));
}

}  // namespace

KeptFiles::KeptFiles(QWidget *parent, Sources from)
    : QObject(parent), box_parent(parent), sources(std::move(from)), saver(std::make_unique<BackgroundSaver>()),
      recovery(sources.recovery_folder, WorkingFolder())
{
    earlier = recovery.Read();
    copy_bytes = earlier ? recovery.Bytes(*earlier) : QByteArray();
    disk_message = saved_message = MessageBytes();
    agreed_file = sources.loaded.isNull() ? saved_message : AsWritten(sources.loaded + u'\n');
    disk_settings = held_settings = SettingsBytes();
    known_message = Look(message_file_name);
    message_unread = Unread(*known_message);
    save_timer.setSingleShot(true);
    connect(&save_timer, &QTimer::timeout, this, [this] { AutoSave(); });
    // Tried again while it fails, without a new change to wait for.
    retry_timer.setSingleShot(true);
    retry_timer.setInterval(3000);
    connect(&retry_timer, &QTimer::timeout, this, [this] { AutoSave(); });
    Watch();
    // Changed between the start's read and this look: followed as any change.
    std::optional<QString> text;
    if (const MessageOnDisk disk = AsFound(*known_message, text); text && disk.text != agreed_file)
        still_timer.start();
}

KeptFiles::~KeptFiles() = default;

void KeptFiles::Watch()
{
    // Another program may feed the message file. Only the folder is watched,
    // by a name relative to itself that works whatever its own name: on
    // Windows a watched path is held open, and a file or folder named
    // "Ticker.txt" could then be neither removed nor replaced.
    watcher = new QFileSystemWatcher(this);
    watcher->addPath(QStringLiteral("."));
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] { StampMoved(); });
    // A folder's watch does not report a file written in place everywhere;
    // one stat now and then does.
    poll_timer.setInterval(250);
    connect(&poll_timer, &QTimer::timeout, this, [this] { StampMoved(); });
    poll_timer.start();
    watched_stamp = known_message->stamp;
    // A writer half-way through is given time to finish. Only the file's own
    // stillness counts: other files of the folder, such as a karaoke
    // program's logs, may change all the time.
    still_timer.setSingleShot(true);
    still_timer.setInterval(300);
    connect(&still_timer, &QTimer::timeout, this, [this] {
        if (!StampMoved())
            FollowSoon();
    });
}

bool KeptFiles::StampMoved()
{
    const FileStamp now = StampOf(message_file_name);
    if (now == watched_stamp)
        return false;
    watched_stamp = now;
    still_timer.start();
    return true;
}

void KeptFiles::Changed()
{
    // Kept for an end without a display, which can no longer ask the windows.
    held_settings = SettingsBytes();
    const auto now = SaveSchedule::Clock::now();
    schedule.Changed(now);
    save_timer.start(*schedule.DueIn(now));
}

QByteArray KeptFiles::MessageBytes() const
{
    return AsWritten(sources.message());
}

QByteArray KeptFiles::SettingsBytes() const
{
    return EncodeSettings(sources.settings());
}

void KeptFiles::AutoSave()
{
    schedule.Saved();
    retry_timer.stop();
    held_settings = SettingsBytes();
    const QByteArray message = MessageBytes();
    const bool message_changed = !outside && message != disk_message;
    // A change not looked at yet is looked at first, and the save comes
    // after; the saver checks again just before it writes.
    if (message_changed
        && (!known_message || CheckStamp(*known_message, StampOf(message_file_name)) == StampCheck::Changed)) {
        save_after_look = true;
        FollowSoon();
        return;
    }
    std::vector<FileWrite> files;
    std::optional<QString> refused;
    if (message_changed) {
        refused = message_unread ? message_unread : TooLongForAMessage(TrimTrailingNewlines(sources.message()));
        if (!refused)
            files.push_back({message_file_name, message, known_message});
    }
    // Typing "Ticker.txt" may not take goes to a copy of its own.
    KeepCopy(&files);
    // As any failed save: the settings wait for the message.
    if (!refused && held_settings != disk_settings)
        files.push_back({settings_file_name, held_settings, std::nullopt});
    if (files.empty()) {
        KeepCopy();
        if (refused)
            SaveFailed(message_file_name, *refused);
        else
            SaveWorked();
        return;
    }
    saver->Save(std::move(files), [this, refused](const SaveOutcome &outcome) { SaveDone(outcome, refused); });
}

void KeptFiles::SaveDone(const SaveOutcome &outcome, const std::optional<QString> &refused)
{
    for (const FileWrite &file : outcome.written) {
        if (file.path == message_file_name) {
            disk_message = saved_message = agreed_file = file.bytes;
            known_message = file.seen;
        } else if (file.path == settings_file_name) {
            disk_settings = file.bytes;
        }
    }
    if (outcome.failed_path) {
        // The rest of the save, the copy too, may not have been written.
        if (std::none_of(outcome.written.begin(), outcome.written.end(),
                         [this](const FileWrite &file) { return file.path == recovery.Path(); }))
            copy_bytes.reset();
        SaveFailed(*outcome.failed_path, outcome.reason);
        return;
    }
    // The typing may be in "Ticker.txt" now.
    KeepCopy();
    if (refused) {
        SaveFailed(message_file_name, *refused);
        return;
    }
    SaveWorked();
    if (!outcome.changed.empty()) {
        // Another program was quicker: its change is looked at as any other,
        // once still, and the editor's text saved after, if it still may be.
        still_timer.start();
        save_after_look = true;
    }
}

void KeptFiles::SaveFailed(const QString &file, const QString &reason)
{
    const QString notice = NotSavedNotice(file, reason, !outside && MessageBytes() == disk_message);
    // Said once, not at every retry.
    if (notice != failure)
        Complain(file, reason);
    failure = notice;
    if (sources.not_saved)
        sources.not_saved(notice);
    retry_timer.start();
}

void KeptFiles::SaveWorked()
{
    failure.clear();
    if (sources.not_saved)
        sources.not_saved({});
}

void KeptFiles::WaitForSaves()
{
    saver->Settle();
}

void KeptFiles::FollowSoon()
{
    still_timer.stop();
    if (looking) {
        look_again = true;
        return;
    }
    looking = true;
    // Behind the program's own saves, whose outcomes come back first.
    saver->Look(message_file_name, [this](const Sighting &seen) {
        looking = false;
        Follow(seen);
        if (on_looked)
            on_looked();
        if (look_again) {
            look_again = false;
            FollowSoon();
        } else if (save_after_look) {
            save_after_look = false;
            AutoSave();
        }
    });
}

FollowStep KeptFiles::FollowMessageFile()
{
    still_timer.stop();
    // The program's own saves are known before the file is looked at. Their
    // outcomes run here, but none of them follows: a change they met is
    // left to the watch.
    saver->Settle();
    const FollowStep step = Follow(Look(message_file_name));
    if (on_looked)
        on_looked();
    return step;
}

FollowStep KeptFiles::Follow(const Sighting &seen)
{
    known_message = seen;
    message_unread = Unread(seen);
    std::optional<QString> text;
    const MessageOnDisk disk = AsFound(seen, text);
    const FollowStep step = NextFollowStep(disk, agreed_file, EditorForRule(), QuestionOpen());
    switch (step) {
    case FollowStep::Nothing:
        return step;
    case FollowStep::Forget:
        // Nothing left to take: the next save writes the editor's text again.
        CloseQuestion();
        disk_message.reset();
        return step;
    case FollowStep::Take:
        CloseQuestion();
        TakeMessage(*text, disk.text);
        KeepCopy();
        return step;
    case FollowStep::Ask:
        break;
    }
    const bool was_open = QuestionOpen();
    outside = Outside{*text, disk.text};
    if (!was_open) {
        sources.question(true);
        // The typing so far exists nowhere else: kept within a second.
        Changed();
    }
    return step;
}

void KeptFiles::CloseQuestion()
{
    if (!outside)
        return;
    outside.reset();
    sources.question(false);
}

std::optional<QString> KeptFiles::TextToKeep(bool typing_in_file)
{
    // Once kept, the typing stays kept until the file has it.
    typing_kept = !typing_in_file && Typed() && (outside || message_unread || typing_kept);
    QStringList kept;
    if (earlier)
        kept.append(*earlier);
    if (typing_kept)
        kept.append(TrimTrailingNewlines(sources.message()));
    if (kept.isEmpty())
        return std::nullopt;
    // Both, when this run has typing to keep before the host answered the
    // offer of the earlier run's: neither replaces the other.
    return kept.join(QStringLiteral("\n\n"));
}

void KeptFiles::KeepCopy(std::vector<FileWrite> *save)
{
    const std::optional<QString> text = TextToKeep(false);
    const QByteArray bytes = text ? recovery.Bytes(*text) : QByteArray();
    if (bytes == copy_bytes)
        return;
    if (bytes.isEmpty()) {
        // Only after the save, which may be the one that writes the typing
        // to "Ticker.txt".
        if (save)
            return;
        saver->Remove(recovery.Path());
    } else if (save) {
        save->push_back({recovery.Path(), bytes, std::nullopt});
    } else {
        saver->Save({{recovery.Path(), bytes, std::nullopt}}, [this](const SaveOutcome &outcome) {
            if (outcome.failed_path) {
                copy_bytes.reset();
                SaveFailed(*outcome.failed_path, outcome.reason);
            }
        });
    }
    copy_bytes = bytes;
}

void KeptFiles::KeepCopyNow(bool typing_in_file)
{
    saver->Wait();
    const std::optional<QString> text = TextToKeep(typing_in_file);
    const QByteArray bytes = text ? recovery.Bytes(*text) : QByteArray();
    if (bytes == copy_bytes)
        return;
    if (bytes.isEmpty()) {
        if (recovery.Clear())
            copy_bytes = bytes;
    } else if (const auto error = WriteWholeTextFile(recovery.Path(), bytes)) {
        Complain(recovery.Path(), *error);
        copy_bytes.reset();
    } else {
        copy_bytes = bytes;
    }
}

void KeptFiles::DropEarlierTyping()
{
    earlier.reset();
    KeepCopy();
}

void KeptFiles::TakeFileText()
{
    if (!outside)
        return;
    const Outside taken = *outside;
    CloseQuestion();
    TakeMessage(taken.text, taken.as_written);
    KeepCopy();
}

void KeptFiles::KeepEditorText()
{
    if (!outside)
        return;
    disk_message = saved_message = agreed_file = outside->as_written;
    CloseQuestion();
    AutoSave();
}

void KeptFiles::TakeMessage(const QString &text, const QByteArray &as_written)
{
    if (MessageBytes() != as_written)
        sources.take(text);
    // Agreed in both forms: what the editor made of the text is no change.
    disk_message = saved_message = MessageBytes();
    agreed_file = as_written;
}

bool KeptFiles::BeforeClose()
{
    // Whatever another program wrote last is looked at first, however
    // recent.
    const FollowStep looked = FollowMessageFile();
    leave_message = MessageAtEnd(looked, Typed() || NoFile(*known_message), true) == EndWrite::Leave;
    if (outside) {
        // Closing is deliberate: here a box may ask.
        const auto answer =
            Ask(box_parent, {QMessageBox::Question, QStringLiteral("Ticker.txt changed"),
                             QStringLiteral("Another program changed \"%1\", and the editor holds changes "
                                            "that are not saved yet.\n\n"
                                            "Save writes the editor's text over the file.\n"
                                            "Discard takes the file's text instead.")
                                 .arg(ShownPath(message_file_name)),
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel});
        if (answer == QMessageBox::Discard) {
            TakeFileText();
            leave_message = true;
        } else if (answer == QMessageBox::Save) {
            CloseQuestion();
        } else {
            return false;
        }
    }
    save_timer.stop();
    retry_timer.stop();
    saver->Wait();
    return true;
}

std::optional<QString> KeptFiles::SaveMessageAtClose()
{
    std::optional<QString> error;
    if (message_unread)
        error = Typed() ? message_unread : std::nullopt;
    else if (!leave_message)
        error = SaveMessage(TrimTrailingNewlines(sources.message()));
    // Whatever the file did not take stays kept, even when the host then
    // closes without saving.
    KeepCopyNow(!error && !leave_message && !message_unread);
    return error;
}

bool KeptFiles::SaveBothQuietly(bool display)
{
    // What another program wrote last is looked at first, however recent:
    // it stays unless the host typed too. Only a look: the editor is not
    // touched, as the display may be gone.
    const Sighting seen = Look(message_file_name);
    std::optional<QString> text;
    const MessageOnDisk disk = AsFound(seen, text);
    const EndWrite what = MessageAtEnd(NextFollowStep(disk, agreed_file, EditorForRule(), QuestionOpen()),
                                       Typed() || NoFile(seen), false);
    if (what == EndWrite::EditorOverChange)
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("Another program's change of \"%1\" was replaced by the "
                                               "editor's text.")
                                    .arg(ShownPath(message_file_name))));
    bool ok = true;
    bool written = false;
    if (const auto unread = Unread(seen); unread && what != EndWrite::Leave) {
        Complain(message_file_name, *unread);
        ok = false;
    } else if (what != EndWrite::Leave) {
        if (const auto error = SaveMessage(TrimTrailingNewlines(sources.message()))) {
            Complain(message_file_name, *error);
            ok = false;
        } else {
            written = true;
        }
    }
    KeepCopyNow(written);
    const auto error = display ? SaveSettings(sources.settings())
                               : WriteWholeTextFile(settings_file_name, held_settings);
    if (error) {
        Complain(settings_file_name, *error);
        ok = false;
    }
    return ok;
}

void KeptFiles::EndOnRequest()
{
    end_signals = ThePlatform().WatchEndRequests([this] { EndWithoutBox(); });
    // The end of the desktop session, and on Windows shutdown and logoff.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) {
        WaitForSaves();
        SaveBothQuietly();
    });
}

void KeptFiles::EndWithoutBox()
{
    save_timer.stop();
    retry_timer.stop();
    WaitForSaves();
    exit_status = SaveBothQuietly() ? 0 : 1;
    // Ends every event loop, a box's too, so that nothing is deleted under an
    // open box; the windows go with the application object.
    QCoreApplication::exit(exit_status);
}

void KeptFiles::EndWithoutDisplay()
{
    // No event is handled from here on: a save under way is waited for, and
    // its outcome, still queued, is not needed to look at the file.
    saver->Wait();
    const bool written = SaveBothQuietly(false);
    std::fprintf(stderr, "%s\n",
                 written ? "The display was lost; both files were written."
                         : "The display was lost; a file could not be written.");
    exit_status = 1;
}
