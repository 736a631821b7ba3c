// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/kept_files.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "keeping/follow_rule.h"
#include "platform/platform_files.h"
#include "store/message_file.h"
#include "store/settings_file.h"
#include "store/whole_file.h"

namespace {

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
      follow(this, record, *saver,
             {[this]() -> const QByteArray & { return MessageBytes(); },
              [this](const QString &text) {
                  sources.take(text);
                  message_text.reset();
                  message_bytes.reset();
              },
              sources.question, [this] { Changed(); }, [this] { KeepCopy(); }, [this] { AutoSave(); }}),
      failures(this, sources.not_saved, [this] { AutoSave(); }),
      copy(sources.recovery_folder, WorkingFolder(), *saver,
           [this](const QString &path, const QString &reason) { SaveFailed(path, reason); })
{
    record.disk_message = record.saved_message = MessageBytes();
    record.agreed_file = sources.loaded.isNull() ? record.saved_message : AsWritten(sources.loaded + u'\n');
    disk_settings = held_settings = SettingsBytes();
    record.known_message = Look(message_file_name);
    record.message_unread = Unread(*record.known_message);
    save_timer.setSingleShot(true);
    connect(&save_timer, &QTimer::timeout, this, [this] { AutoSave(); });
    follow.Start();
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
    const bool message_changed = !follow.QuestionOpen() && message != record.disk_message;
    // A change not looked at yet is looked at first, and the save comes
    // after; the saver checks again just before it writes.
    if (message_changed
        && (!record.known_message || CheckStamp(*record.known_message, StampOf(message_file_name)) == StampCheck::Changed)) {
        follow.LookBeforeSave();
        return;
    }
    std::vector<FileWrite> files;
    std::optional<QString> refused;
    if (message_changed) {
        refused = record.message_unread ? record.message_unread : TooLongForAMessage(MessageText());
        if (!refused)
            files.push_back({message_file_name, message, record.known_message});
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
            record.disk_message = record.saved_message = record.agreed_file = file.bytes;
            record.known_message = file.seen;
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
        follow.ChangeMet();
    }
}

void KeptFiles::SaveFailed(const QString &file, const QString &reason)
{
    failures.Failed(file, reason, !follow.QuestionOpen() && MessageBytes() == record.disk_message);
}

void KeptFiles::SaveWorked()
{
    failures.Worked();
}

void KeptFiles::WaitForSaves()
{
    saver->Settle();
}

FollowStep KeptFiles::FollowMessageFile()
{
    return follow.FollowNow();
}

TypingCopy::Typing KeptFiles::TypingNow() const
{
    return {Typed(), follow.QuestionOpen() || record.message_unread.has_value(), MessageText()};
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
    follow.TakeFileText();
}

void KeptFiles::KeepEditorText()
{
    if (follow.KeepEditorText())
        AutoSave();
}

void KeptFiles::LookBeforeClose()
{
    // Whatever another program wrote last is looked at first, however
    // recent.
    const FollowStep looked = FollowMessageFile();
    leave_message = MessageAtEnd(looked, Typed() || NoFile(*record.known_message), true) == EndWrite::Leave;
}

void KeptFiles::TakeFileTextAtClose()
{
    TakeFileText();
    leave_message = true;
}

void KeptFiles::KeepEditorTextAtClose()
{
    follow.CloseQuestion();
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
    if (record.message_unread)
        error = Typed() ? record.message_unread : std::nullopt;
    else if (!leave_message)
        error = SaveMessage(MessageText());
    // Whatever the file did not take stays kept, even when the host then
    // closes without saving.
    KeepCopyNow(!error && !leave_message && !record.message_unread);
    return error;
}

bool KeptFiles::SaveBothQuietly(bool display)
{
    // What another program wrote last is looked at first, however recent:
    // it stays unless the host typed too. Only a look: the editor is not
    // touched, as the display may be gone.
    const Sighting seen = Look(message_file_name);
    const EndWrite what = MessageAtEnd(follow.WouldDo(seen), Typed() || NoFile(seen), false);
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
