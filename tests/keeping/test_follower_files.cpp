// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <vector>

#include "folder_helpers.h"
#include "keeping/follower.h"

namespace {

// Real files, on the follower's own thread.
class FollowerOnDisk : public InScratchFolder {
protected:
    void TearDown() override
    {
        follower.reset();
        InScratchFolder::TearDown();
    }
    void Start(const QStringList &with = {})
    {
        follower = std::make_unique<Follower>(nullptr, [this](const Sighting &seen) { found.push_back(seen); });
        follower->Follow(QStringLiteral("rotation.db"), StampOf(QStringLiteral("rotation.db")), with);
    }
    std::unique_ptr<Follower> follower;
    std::vector<Sighting> found;
};

TEST_F(FollowerOnDisk, AChangeOfAFileThatGoesWithItIsAChangeOfTheFile)
{
    WriteFile("rotation.db", "rows");
    WriteFile("rotation.db-wal", "");
    Start({QStringLiteral("rotation.db-wal")});
    // Only the journal is written: the file is looked at all the same, once
    // both are still.
    ReplaceFile("rotation.db-wal", "new rows");
    ASSERT_TRUE(SpinUntil([&] { return !found.empty(); }));
    EXPECT_EQ(found.back().bytes, QByteArray("rows"));
    EXPECT_EQ(found.back().stamp, StampOf("rotation.db")) << "the file's own stamp, as read";
    // And the file's own change as ever.
    ReplaceFile("rotation.db", "more rows");
    ASSERT_TRUE(SpinUntil([&] { return found.back().bytes == QByteArray("more rows"); }));
}

}  // namespace
