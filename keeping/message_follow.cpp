// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/message_follow.h"

#include "store/message_file.h"

QByteArray AsWritten(const QString &full_text)
{
    return EncodeMessage(MessageToKeep(full_text));
}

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

MessageFollow::MessageFollow(QObject *parent, MessageRecord &kept, BackgroundSaver &background, Editor with)
    : QObject(parent), record(kept), saver(background), editor(std::move(with)),
      follower(this, [this](const Sighting &seen) { Followed(seen); },
               // Behind the program's own saves, whose outcomes come back
               // first.
               {[this](const QString &path, Follower::Seen seen) { saver.Look(path, std::move(seen)); }})
{
}

void MessageFollow::Start()
{
    // Another program may feed the message file.
    follower.Follow(message_file_name, record.known_message->stamp);
    // Changed between the start's read and this look: followed as any change.
    std::optional<QString> text;
    if (const MessageOnDisk disk = AsFound(*record.known_message, text); text && disk.text != record.agreed_file)
        follower.Stir();
}

void MessageFollow::LookBeforeSave()
{
    save_after_look = true;
    follower.LookNow();
}

void MessageFollow::ChangeMet()
{
    follower.Stir();
    save_after_look = true;
}

void MessageFollow::Followed(const Sighting &seen)
{
    Follow(seen);
    if (save_after_look && !follower.Looking()) {
        save_after_look = false;
        editor.save();
    }
}

FollowStep MessageFollow::FollowNow()
{
    // The program's own saves are known before the file is looked at. Their
    // outcomes run here, but none of them follows: a change they met is
    // left to the follower.
    saver.Settle();
    return Follow(Look(message_file_name));
}

FollowStep MessageFollow::WouldDo(const Sighting &seen) const
{
    std::optional<QString> text;
    return NextFollowStep(AsFound(seen, text), record.agreed_file, EditorForRule(), QuestionOpen());
}

FollowStep MessageFollow::Follow(const Sighting &seen)
{
    record.known_message = seen;
    record.message_unread = Unread(seen);
    std::optional<QString> text;
    const MessageOnDisk disk = AsFound(seen, text);
    const FollowStep step = NextFollowStep(disk, record.agreed_file, EditorForRule(), QuestionOpen());
    switch (step) {
    case FollowStep::Nothing:
        return step;
    case FollowStep::Forget:
        // Nothing left to take: the next save writes the editor's text again.
        CloseQuestion();
        record.disk_message.reset();
        return step;
    case FollowStep::Take:
        CloseQuestion();
        TakeMessage(*text, disk.text);
        editor.keep_copy();
        return step;
    case FollowStep::Ask:
        break;
    }
    const bool was_open = QuestionOpen();
    outside = Outside{*text, disk.text};
    if (!was_open) {
        editor.question(true);
        // The typing so far exists nowhere else: kept within a second.
        editor.changed();
    }
    return step;
}

void MessageFollow::CloseQuestion()
{
    if (!outside)
        return;
    outside.reset();
    editor.question(false);
}

void MessageFollow::TakeFileText()
{
    if (!outside)
        return;
    const Outside taken = *outside;
    CloseQuestion();
    TakeMessage(taken.text, taken.as_written);
    editor.keep_copy();
}

bool MessageFollow::KeepEditorText()
{
    if (!outside)
        return false;
    record.disk_message = record.saved_message = record.agreed_file = outside->as_written;
    CloseQuestion();
    return true;
}

void MessageFollow::TakeMessage(const QString &text, const QByteArray &as_written)
{
    if (editor.bytes() != as_written)
        editor.take(text);
    // Agreed in both forms: what the editor made of the text is no change.
    record.disk_message = record.saved_message = editor.bytes();
    record.agreed_file = as_written;
}
