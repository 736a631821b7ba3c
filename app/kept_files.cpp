// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kept_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QSessionManager>
#include <cstdio>

#include "app/follow_rule.h"
#include "app/message_boxes.h"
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

void Complain(const QString &file, const QString &reason)
{
    std::fprintf(stderr, "%s\n",
                 qPrintable(QStringLiteral("Could not save \"%1\": %2").arg(ShownPath(file), reason)));
}

}  // namespace

KeptFiles::KeptFiles(QWidget *parent, Sources from)
    : QObject(parent), box_parent(parent), sources(std::move(from)), saver(std::make_unique<BackgroundSaver>())
{
    disk_message = saved_message = MessageBytes();
    disk_settings = held_settings = SettingsBytes();
    known_message = Look(message_file_name);
    save_timer.setSingleShot(true);
    connect(&save_timer, &QTimer::timeout, this, [this] { AutoSave(); });
    // Tried again while it fails, without a new change to wait for.
    retry_timer.setSingleShot(true);
    retry_timer.setInterval(3000);
    connect(&retry_timer, &QTimer::timeout, this, [this] { AutoSave(); });
    Watch();
    // Changed between the start's read and this look: followed as any change.
    std::optional<QString> text;
    if (const MessageOnDisk disk = AsFound(*known_message, text); text && disk.text != saved_message)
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
            FollowMessageFile();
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
    std::vector<FileWrite> files;
    // A change not looked at yet is looked at first; the saver checks again
    // just before it writes.
    if (!outside && MessageBytes() != disk_message
        && (!known_message || CheckStamp(*known_message, StampOf(message_file_name)) == StampCheck::Changed))
        FollowMessageFile();
    if (const QByteArray message = MessageBytes(); !outside && message != disk_message) {
        if (const auto reason = TooLongForAMessage(TrimTrailingNewlines(sources.message()))) {
            // As any failed save: the settings wait for the message.
            SaveFailed(message_file_name, *reason);
            return;
        }
        files.push_back({message_file_name, message, known_message});
    }
    if (held_settings != disk_settings)
        files.push_back({settings_file_name, held_settings, std::nullopt});
    if (files.empty()) {
        SaveWorked();
        return;
    }
    saver->Save(std::move(files), [this](const SaveOutcome &outcome) {
        for (const FileWrite &file : outcome.written) {
            if (file.path == message_file_name) {
                disk_message = saved_message = file.bytes;
                known_message = file.seen;
            } else {
                disk_settings = file.bytes;
            }
        }
        if (outcome.failed_path) {
            SaveFailed(*outcome.failed_path, outcome.reason);
            return;
        }
        SaveWorked();
        if (!outcome.changed.empty()) {
            // Another program was quicker: its change is looked at as any
            // other, and the editor's text saved after, if it still may be.
            FollowMessageFile();
            if (!outside && MessageBytes() != disk_message)
                Changed();
        }
    });
}

void KeptFiles::SaveFailed(const QString &file, const QString &reason)
{
    const QString notice = QStringLiteral("Not saved: %1 (%2). The text stays in the editor, and saving is "
                                          "tried again.")
                               .arg(reason, ShownPath(file));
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
    saver->Wait();
    QCoreApplication::sendPostedEvents(saver.get());
}

FollowStep KeptFiles::FollowMessageFile()
{
    still_timer.stop();
    // The program's own saves are known before the file is looked at.
    WaitForSaves();
    const Sighting seen = Look(message_file_name);
    known_message = seen;
    std::optional<QString> text;
    const MessageOnDisk disk = AsFound(seen, text);
    const FollowStep step = NextFollowStep(disk, saved_message, MessageBytes(), QuestionOpen());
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
        return step;
    case FollowStep::Ask:
        break;
    }
    const bool was_open = QuestionOpen();
    outside = Outside{*text, disk.text};
    if (!was_open)
        sources.question(true);
    return step;
}

void KeptFiles::CloseQuestion()
{
    if (!outside)
        return;
    outside.reset();
    sources.question(false);
}

void KeptFiles::TakeFileText()
{
    if (!outside)
        return;
    const Outside taken = *outside;
    CloseQuestion();
    TakeMessage(taken.text, taken.as_written);
}

void KeptFiles::KeepEditorText()
{
    if (!outside)
        return;
    disk_message = saved_message = outside->as_written;
    CloseQuestion();
    AutoSave();
}

void KeptFiles::TakeMessage(const QString &text, const QByteArray &as_written)
{
    if (MessageBytes() != as_written)
        sources.take(text);
    disk_message = saved_message = as_written;
}

bool KeptFiles::BeforeClose()
{
    // Whatever another program wrote last is looked at first, however
    // recent.
    leave_message = MessageAtEnd(FollowMessageFile(), true) == EndWrite::Leave;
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
    if (leave_message)
        return std::nullopt;
    return SaveMessage(TrimTrailingNewlines(sources.message()));
}

bool KeptFiles::SaveBothQuietly(bool display)
{
    // What another program wrote last is looked at first, however recent:
    // it stays unless the host typed too. Only a look: the editor is not
    // touched, as the display may be gone.
    std::optional<QString> text;
    const MessageOnDisk disk = AsFound(Look(message_file_name), text);
    const EndWrite what = MessageAtEnd(NextFollowStep(disk, saved_message, MessageBytes(), QuestionOpen()), false);
    if (what == EndWrite::EditorOverChange)
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("Another program's change of \"%1\" was replaced by the "
                                               "editor's text.")
                                    .arg(ShownPath(message_file_name))));
    bool ok = true;
    if (what != EndWrite::Leave) {
        if (const auto error = SaveMessage(TrimTrailingNewlines(sources.message()))) {
            Complain(message_file_name, *error);
            ok = false;
        }
    }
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
