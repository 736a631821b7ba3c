// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <optional>

// What "Ticker.txt" holds when it has been still for a moment after a change
// on disk.
struct MessageOnDisk {
    enum Kind { Missing, Unreadable, Read } kind;
    QByteArray text;  // with Read: the message as this program would write it
};

enum class FollowStep {
    Nothing,  // the program's own save, or nothing new
    Forget,   // gone: the next save writes it again, the editor stays
    Take,     // the editor takes the file's text, as after Apply
    Ask,      // the editor holds unsaved typing: the host chooses, and while
              // the question is open, the file's latest text is the one offered
};

// `saved` is the file's message the editor last agreed on, `editor` the
// editor's message now (the agreed one while nothing is typed), both as this
// program would write them;
// `question_open` whether the host has yet to choose about an earlier change.
FollowStep NextFollowStep(const MessageOnDisk &disk, const QByteArray &saved, const QByteArray &editor,
                          bool question_open = false);

// What an end (the close, a signal, the end of the session, a lost display)
// does with "Ticker.txt", once it has looked at the file: `looked` is what
// the follow would do with what it found.
enum class EndWrite {
    Editor,            // the editor's text, as always
    EditorOverChange,  // the editor's text over another program's change, said on standard error
    Leave,             // the other program's text stays on disk as it wrote it
    Ask,               // the host chooses, in a box
};

// `typed`: the editor holds typing the file lacks since they last agreed;
// `may_ask`: the end is the host's own close, where a box may ask.
EndWrite MessageAtEnd(FollowStep looked, bool typed, bool may_ask);
