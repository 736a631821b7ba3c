// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/kept_files.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "keeping/follow_rule.h"
#include "platform/platform.h"
#include "store/message_file.h"
#include "store/settings_file.h"
#include "store/whole_file.h"

namespace {

// The message file's bytes for an editor whose full text is `full_text`.
QByteArray AsWritten(const QString &full_text)
{
    return EncodeMessage(MessageToKeep(full_text));
}

// What a look at the message file found, for the follow rule, and its text.
MessageOnDisk AsFound(const Sighting &seen, std::optional<QString> &text)
{
    text.reset();
    if (seen.found == Sighting::Found::Missing)
        return {MessageOnDisk::Missing, {}};
    if (seen.found != Sighting::Found::Read)
        return {MessageOnDisk::Unreadable, {}};
    text = MessageFromFile(*seen.bytes);
    if (!text)
        return {MessageOnDisk::Unreadable, {}};
    return {MessageOnDisk::Read, AsWritten(*text + u'\n')};  // as if the editor held it
}

// Why a file there is was not taken as a message, when it is a regular file
// the program must not write over: too long for a message, or too large to
// read. Nothing when it was read, is absent or is no file at all.
std::optional<QString> Unread(const Sighting &seen)
{
    QString why = seen.why;
    if (seen.found == Sighting::Found::Read) {
        if (MessageFromFile(*seen.bytes, &why))
            return std::nullopt;
    } else if (seen.found != Sighting::Found::TooLarge) {
        return std::nullopt;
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

}  // namespace

KeptFiles::KeptFiles(QObject *parent, Sources from)
    : QObject(parent), sources(std::move(from)), saver(std::make_unique<BackgroundSaver>()),
      follower(this, [this](const Sighting &seen) { Followed(seen); },
               // Behind the program's own saves, whose outcomes come back
               // first.
               {[this](const QString &path, Follower::Seen seen) { saver->Look(path, std::move(seen)); }}),
      failures(this, sources.not_saved, [this] { AutoSave(); }),
      copy(sources.recovery_folder, WorkingFolder(), *saver,
           [this](const QString &path, const QString &reason) { SaveFailed(path, reason); })
{
    disk_message = saved_message = MessageBytes();
    agreed_file = sources.loaded.isNull() ? saved_message : AsWritten(sources.loaded + u'\n');
    disk_settings = held_settings = SettingsBytes();
    known_message = Look(message_file_name);
    message_unread = Unread(*known_message);
    save_timer.setSingleShot(true);
    connect(&save_timer, &QTimer::timeout, this, [this] { AutoSave(); });
    // Another program may feed the message file.
    follower.Follow(message_file_name, known_message->stamp);
    // Changed between the start's read and this look: followed as any change.
    std::optional<QString> text;
    if (const MessageOnDisk disk = AsFound(*known_message, text); text && disk.text != agreed_file)
        follower.Stir();
}

KeptFiles::~KeptFiles() = default;

void KeptFiles::Changed()
{
    // Kept for an end without a display, which can no longer ask the windows.
    held_settings = SettingsBytes();
    // The editor's text is worked out again, once, when next asked for.
    message_text.reset();
    message_bytes.reset();
    const auto now = SaveSchedule::Clock::now();
    schedule.Changed(now);
    save_timer.start(*schedule.DueIn(now));
}

const QString &KeptFiles::MessageText() const
{
    if (!message_text)
        message_text = MessageToKeep(sources.message());
    return *message_text;
}

const QByteArray &KeptFiles::MessageBytes() const
{
    if (!message_bytes)
        message_bytes = EncodeMessage(MessageText());
    return *message_bytes;
}

QByteArray KeptFiles::SettingsBytes() const
{
    return EncodeSettings(sources.settings());
}

void KeptFiles::AutoSave()
{
    schedule.Saved();
    failures.Stop();
    held_settings = SettingsBytes();
    const QByteArray &message = MessageBytes();
    const bool message_changed = !outside && message != disk_message;
    // A change not looked at yet is looked at first, and the save comes
    // after; the saver checks again just before it writes.
    if (message_changed
        && (!known_message || CheckStamp(*known_message, StampOf(message_file_name)) == StampCheck::Changed)) {
        save_after_look = true;
        follower.LookNow();
        return;
    }
    std::vector<FileWrite> files;
    std::optional<QString> refused;
    if (message_changed) {
        refused = message_unread ? message_unread : TooLongForAMessage(MessageText());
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
                         [this](const FileWrite &file) { return file.path == copy.Path(); }))
            copy.Unknown();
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
        follower.Stir();
        save_after_look = true;
    }
}

void KeptFiles::SaveFailed(const QString &file, const QString &reason)
{
    failures.Failed(file, reason, !outside && MessageBytes() == disk_message);
}

void KeptFiles::SaveWorked()
{
    failures.Worked();
}

void KeptFiles::WaitForSaves()
{
    saver->Settle();
}

void KeptFiles::Followed(const Sighting &seen)
{
    Follow(seen);
    if (save_after_look && !follower.Looking()) {
        save_after_look = false;
        AutoSave();
    }
}

FollowStep KeptFiles::FollowMessageFile()
{
    // The program's own saves are known before the file is looked at. Their
    // outcomes run here, but none of them follows: a change they met is
    // left to the follower.
    saver->Settle();
    return Follow(Look(message_file_name));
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

TypingCopy::Typing KeptFiles::TypingNow() const
{
    return {Typed(), outside.has_value() || message_unread.has_value(), MessageText()};
}

void KeptFiles::KeepCopy(std::vector<FileWrite> *save)
{
    copy.Keep(TypingNow(), save);
}

void KeptFiles::KeepCopyNow(bool typing_in_file)
{
    if (const auto error = copy.KeepNow(TypingNow(), typing_in_file))
        Complain(copy.Path(), *error);
}

void KeptFiles::DropEarlierTyping()
{
    copy.DropEarlier(TypingNow());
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
    if (MessageBytes() != as_written) {
        sources.take(text);
        message_text.reset();
        message_bytes.reset();
    }
    // Agreed in both forms: what the editor made of the text is no change.
    disk_message = saved_message = MessageBytes();
    agreed_file = as_written;
}

void KeptFiles::LookBeforeClose()
{
    // Whatever another program wrote last is looked at first, however
    // recent.
    const FollowStep looked = FollowMessageFile();
    leave_message = MessageAtEnd(looked, Typed() || NoFile(*known_message), true) == EndWrite::Leave;
}

void KeptFiles::TakeFileTextAtClose()
{
    TakeFileText();
    leave_message = true;
}

void KeptFiles::KeepEditorTextAtClose()
{
    CloseQuestion();
}

void KeptFiles::StopSaving()
{
    save_timer.stop();
    failures.Stop();
}

void KeptFiles::WaitForWrites()
{
    saver->Wait();
}

std::optional<QString> KeptFiles::SaveMessageAtClose()
{
    std::optional<QString> error;
    if (message_unread)
        error = Typed() ? message_unread : std::nullopt;
    else if (!leave_message)
        error = SaveMessage(MessageText());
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
        if (const auto error = SaveMessage(MessageText())) {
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

bool KeptFiles::WriteBothWithoutDisplay()
{
    // No event is handled from here on: a save under way is waited for, and
    // its outcome, still queued, is not needed to look at the file.
    saver->Wait();
    return SaveBothQuietly(false);
}
