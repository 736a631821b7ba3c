// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "keeping/follow_rule.h"

namespace {

// One row of the first table: what a look found on disk, the text last agreed between file and
// editor (`saved`), the editor's text now, and the step that must follow. `question_open` defaults
// to false, so only rows with an unanswered question name it.
struct Case {
    const char *what;
    MessageOnDisk disk;
    QByteArray saved;
    QByteArray editor;
    FollowStep step;
    bool question_open = false;
};

TEST(FollowRule, TakesOutsideChangesAsksOverUnsavedTypingAndIgnoresItsOwnSaves)
{
    using enum FollowStep;
    // Equal disk and `saved` texts normally mean Nothing, even with the editor at "Ann B". While a
    // question is open the same match still gives Ask, as the host has yet to answer; only a file
    // that matches the editor ("Ann C" in both) settles it with Take.
    const Case cases[] = {
        {"own save, or a touch", {MessageOnDisk::Read, "Ann"}, "Ann", "Ann", Nothing},
        {"own save while the host types on", {MessageOnDisk::Read, "Ann"}, "Ann", "Ann B", Nothing},
        {"a script's new list", {MessageOnDisk::Read, "Bob"}, "Ann", "Ann", Take},
        {"typed what the file says", {MessageOnDisk::Read, "Bob"}, "Ann", "Bob", Take},
        {"unsaved typing", {MessageOnDisk::Read, "Bob"}, "Ann", "Ann C", Ask},
        {"deleted", {MessageOnDisk::Missing, {}}, "Ann", "Ann C", Forget},
        {"a directory in its place", {MessageOnDisk::Unreadable, {}}, "Ann", "Ann", Nothing},
        // The host has not answered about an earlier change yet.
        {"asking: changed again", {MessageOnDisk::Read, "Carol"}, "Ann", "Ann C", Ask, true},
        {"asking: back to the agreed text", {MessageOnDisk::Read, "Ann"}, "Ann", "Ann C", Ask, true},
        {"asking: now what the host typed", {MessageOnDisk::Read, "Ann C"}, "Ann", "Ann C", Take, true},
        {"asking: deleted", {MessageOnDisk::Missing, {}}, "Ann", "Ann C", Forget, true},
        {"asking: unreadable", {MessageOnDisk::Unreadable, {}}, "Ann", "Ann C", Nothing, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextFollowStep(c.disk, c.saved, c.editor, c.question_open), c.step) << c.what;
}

}  // namespace

namespace {

TEST(FollowRule, AnEndLooksFirstAndLeavesAnotherProgramsListUnlessTheHostTypedToo)
{
    using enum FollowStep;
    struct EndCase {
        FollowStep looked;
        bool typed;
        bool may_ask;
        EndWrite end;
    };
    // `typed` decides the outcome only where the look found Nothing, and `may_ask` only at Ask.
    // Forget gives Editor even with nothing typed, so a deleted file is written again at the end.
    const EndCase cases[] = {
        // Nothing new on disk: written only over what the host typed.
        {Nothing, true, false, EndWrite::Editor},  {Nothing, true, true, EndWrite::Editor},
        {Nothing, false, false, EndWrite::Leave},  {Nothing, false, true, EndWrite::Leave},
        {Forget, false, false, EndWrite::Editor},  {Forget, true, true, EndWrite::Editor},
        {Take, false, false, EndWrite::Leave},     {Take, true, true, EndWrite::Leave},
        {Ask, true, false, EndWrite::EditorOverChange}, {Ask, true, true, EndWrite::Ask},
    };
    // These rows carry no name, so a failure prints the three inputs to tell which one it was.
    for (const EndCase &c : cases)
        EXPECT_EQ(MessageAtEnd(c.looked, c.typed, c.may_ask), c.end)
            << int(c.looked) << " " << c.typed << " " << c.may_ask;
}

}  // namespace
