// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/follow_rule.h"

FollowStep NextFollowStep(const MessageOnDisk &disk, const QByteArray &saved, const QByteArray &editor,
                          bool question_open)
{
    switch (disk.kind) {
    case MessageOnDisk::Missing:
        return FollowStep::Forget;
    case MessageOnDisk::Unreadable:
        // Reported at close, as ever; nothing to take from it.
        return FollowStep::Nothing;
    case MessageOnDisk::Read:
        break;
    }
    if (question_open) {
        // Whatever the file holds now, even the text last agreed on, is
        // another program's change that the host has yet to see.
        return editor == disk.text ? FollowStep::Take : FollowStep::Ask;
    }
    if (disk.text == saved)
        return FollowStep::Nothing;
    // The host typed exactly what the file now says: nothing to choose.
    if (editor == saved || editor == disk.text)
        return FollowStep::Take;
    return FollowStep::Ask;
}

EndWrite MessageAtEnd(FollowStep looked, bool typed, bool may_ask)
{
    switch (looked) {
    case FollowStep::Nothing:
        // Taking the file's text is no change: untouched, it stays byte for
        // byte as it was written.
        return typed ? EndWrite::Editor : EndWrite::Leave;
    case FollowStep::Take:
        // Nothing typed that the file lacks: the list another program just
        // wrote is the newest text there is.
        return EndWrite::Leave;
    case FollowStep::Ask:
        // Both changed: the host's typing exists nowhere else, and the other
        // program can write its list again.
        return may_ask ? EndWrite::Ask : EndWrite::EditorOverChange;
    case FollowStep::Forget:
        break;
    }
    return EndWrite::Editor;
}
