// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "keeping/background_saver.h"
#include "keeping/follow_rule.h"
#include "keeping/follower.h"
#include "keeping/known_file.h"

// What "Ticker.txt" and the editor are known to hold, as this program writes
// the message: kept by the saves and the follow together.
struct MessageRecord {
    // What the file is known to hold; nothing when unknown.
    std::optional<QByteArray> disk_message;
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
};

// The message file's bytes for an editor whose full text is `full_text`.
QByteArray AsWritten(const QString &full_text);
// What a look at the message file found, for the follow rule, and its text.
MessageOnDisk AsFound(const Sighting &seen, std::optional<QString> &text);
// Why a file there is was not taken as a message, when it is a regular file
// the program must not write over: too long for a message, or too large to
// read. Nothing when it was read, is absent or is no file at all.
std::optional<QString> Unread(const Sighting &seen);

// Lets the editor follow another program's change of "Ticker.txt": the
// file followed by the rule of every file another program writes, behind
// the program's own saves; what a look finds, taken into the editor or put
// to the host as a question while the editor holds typing of its own.
class MessageFollow : public QObject {
public:
    struct Editor {
        // The editor's message as the file would keep it, as the program
        // writes it.
        std::function<const QByteArray &()> bytes;
        // The editor takes this text, then Apply.
        std::function<void(const QString &)> take;
        // Show or hide the question about another program's change.
        std::function<void(bool)> question;
        // The question opened: the typing so far is to be kept soon.
        std::function<void()> changed;
        // The recovery copy is to be brought in step.
        std::function<void()> keep_copy;
        // The automatic save that waited for a look.
        std::function<void()> save;
    };

    MessageFollow(QObject *parent, MessageRecord &record, BackgroundSaver &saver, Editor editor);

    // Follows the file from the version the record knows.
    void Start();
    // A look at once, and the save waiting for it after.
    void LookBeforeSave();
    // A save met another program's change: looked at once still, and the
    // save tried again after.
    void ChangeMet();
    // "Ticker.txt" looked at now, once the program's own saves are known.
    FollowStep FollowNow();
    // What the follow would do with what `seen` shows, with no effect.
    FollowStep WouldDo(const Sighting &seen) const;

    bool QuestionOpen() const { return outside.has_value(); }
    // The host's answers: the editor takes the file's latest text, or the
    // editor's text is to be written over it (true when there was a
    // question to answer).
    void TakeFileText();
    bool KeepEditorText();
    void CloseQuestion();

    // The editor typed since it and the file last agreed.
    bool Typed() const { return editor.bytes() != record.saved_message; }
    void OnLooked(Follower::Looked looked) { follower.OnLooked(std::move(looked)); }

private:
    // The editor's message for the follow rule: the agreed one while
    // nothing is typed, whatever form the editor gives it.
    QByteArray EditorForRule() const { return Typed() ? editor.bytes() : record.agreed_file; }
    // What a look in the background found, followed; a save that waited
    // for the look comes after it.
    void Followed(const Sighting &seen);
    FollowStep Follow(const Sighting &seen);
    // The editor's text is `text` as read from the file, and agreed on.
    void TakeMessage(const QString &text, const QByteArray &as_written);

    MessageRecord &record;
    BackgroundSaver &saver;
    Editor editor;
    Follower follower;
    // While the host has yet to choose: another program's latest text, which
    // no automatic save writes over.
    struct Outside {
        QString text;
        QByteArray as_written;
    };
    std::optional<Outside> outside;
    // An automatic save waits for the look under way.
    bool save_after_look = false;
};
