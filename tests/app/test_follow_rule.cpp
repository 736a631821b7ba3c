// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/follow_rule.h"

namespace {

// One state of the file, the last agreed text and the editor, with the step expected from them.
// `question_open` comes last with a default, so that only the rows about a pending question name
// it.
struct Case {
    const char *what;
    MessageOnDisk disk;
    QByteArray saved;
    QByteArray editor;
    FollowStep step;
    bool question_open = false;
};

// The rule compares three texts. With "Bob" on disk and "Ann" saved, an editor still at "Ann" has
// nothing to lose, so the step is Take; an editor at "Ann C" differs from both, so it is Ask.
TEST(FollowRule, TakesOutsideChangesAsksOverUnsavedTypingAndIgnoresItsOwnSaves)
{
    using enum FollowStep;
    // Among these rows an open question changes the result in one situation only: the disk is back
    // at the saved text while the editor differs. That is Nothing normally, but Ask while the
    // question stands.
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
        bool may_ask;
        EndWrite end;
    };
    // All eight pairs of these four steps and the flag. `may_ask` matters only after Ask: without
    // it the editor's text is written over the change, with it the host is asked.
    const EndCase cases[] = {
        {Nothing, false, EndWrite::Editor},      {Nothing, true, EndWrite::Editor},
        {Forget, false, EndWrite::Editor},       {Forget, true, EndWrite::Editor},
        {Take, false, EndWrite::Leave},          {Take, true, EndWrite::Leave},
        {Ask, false, EndWrite::EditorOverChange}, {Ask, true, EndWrite::Ask},
    };
    for (const EndCase &c : cases)
        EXPECT_EQ(MessageAtEnd(c.looked, c.may_ask), c.end) << int(c.looked) << " " << c.may_ask;
}

}  // namespace
