// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/single_instance.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

TEST(SingleInstance, AFolderIsKnownByWhatItIsNotByItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("a") && QDir(dir.path()).mkdir("b"));
    const QByteArray a = FolderIdentity(dir.filePath("a"));
    EXPECT_FALSE(a.isEmpty());
    EXPECT_NE(a, FolderIdentity(dir.filePath("b")));
    EXPECT_EQ(a, FolderIdentity(dir.filePath("b/../a")));
#ifdef Q_OS_UNIX
    ASSERT_TRUE(QFile::link(dir.filePath("a"), dir.filePath("link")));
    EXPECT_EQ(a, FolderIdentity(dir.filePath("link")));
#endif
    QString why;
    EXPECT_TRUE(FolderIdentity(dir.filePath("gone"), &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

#ifdef Q_OS_UNIX
// The environment as a session without a runtime folder has it, for one test.
class NoRuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime = qgetenv("XDG_RUNTIME_DIR");
        cache = qgetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override
    {
        runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
        cache.isNull() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", cache);
    }
    QTemporaryDir home;
    QByteArray runtime, cache;
};

TEST_F(NoRuntimeFolder, TheLockGoesToAPrivateFolderOfTheUsersOwnOrNowhere)
{
    const QString expected = home.filePath("video-ticker/runtime");
    const auto mode = [&] {
        struct stat status;
        return ::lstat(QFile::encodeName(expected).constData(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    EXPECT_EQ(PrivateFolder(), expected);
    EXPECT_EQ(mode(), 0700u);
    ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0755), 0);
    EXPECT_EQ(PrivateFolder(), expected) << "the user's own, made private again";
    EXPECT_EQ(mode(), 0700u);

    ASSERT_TRUE(QDir(expected).removeRecursively());
    ASSERT_TRUE(QDir(home.path()).mkdir("elsewhere"));
    ASSERT_TRUE(QFile::link(home.filePath("elsewhere"), expected));
    QString why;
    EXPECT_EQ(PrivateFolder(&why), QString()) << "a link is no private folder";
    EXPECT_TRUE(why.contains("not a folder of this user's own")) << qPrintable(why);

    // Never locked out: the program runs, and says what it cannot promise.
    SingleInstance instance(home.path(), "slow");
    EXPECT_EQ(instance.Claim(), SingleInstance::Claimed::Owner);
    EXPECT_TRUE(instance.Warning().contains("a second start in this folder runs a second copy"))
        << qPrintable(instance.Warning());
}
#endif

}  // namespace
