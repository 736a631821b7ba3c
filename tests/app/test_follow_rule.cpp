#include <gtest/gtest.h>

#include "app/follow_rule.h"

namespace {

struct Case {
    const char *what;
    MessageOnDisk disk;
    QByteArray saved;
    QByteArray editor;
    FollowStep step;
};

TEST(FollowRule, TakesOutsideChangesAsksOverUnsavedTypingAndIgnoresItsOwnSaves)
{
    using enum FollowStep;
    const Case cases[] = {
        {"own save, or a touch", {MessageOnDisk::Read, "Ann"}, "Ann", "Ann", Nothing},
        {"own save while the host types on", {MessageOnDisk::Read, "Ann"}, "Ann", "Ann B", Nothing},
        {"a script's new list", {MessageOnDisk::Read, "Bob"}, "Ann", "Ann", Take},
        {"typed what the file says", {MessageOnDisk::Read, "Bob"}, "Ann", "Bob", Take},
        {"unsaved typing", {MessageOnDisk::Read, "Bob"}, "Ann", "Ann C", Ask},
        {"deleted", {MessageOnDisk::Missing, {}}, "Ann", "Ann C", Forget},
        {"a directory in its place", {MessageOnDisk::Unreadable, {}}, "Ann", "Ann", Nothing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextFollowStep(c.disk, c.saved, c.editor), c.step) << c.what;
}

}  // namespace
