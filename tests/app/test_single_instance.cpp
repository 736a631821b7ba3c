// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "app/single_instance.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Checks how a folder is told apart from others, where the lock folder goes, and what claiming
// leaves behind, clears or refuses. LockFolderPlace is tested as a plain choice among given
// folders, PrivateFolder on the real disk, and SingleInstance on top of both through LockPath,
// Claim, Reason and Warning. Tests on the NoRuntimeFolder fixture point the environment at a
// temporary folder first, so they can predict the lock folder and spoil it. Claiming runs under a
// time limit where the thing at the lock's path could block a reader.
TEST(SingleInstance, AFolderIsKnownByWhatItIsNotByItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("a") && QDir(dir.path()).mkdir("b"));
    const QByteArray a = FolderIdentity(dir.filePath("a"));
    EXPECT_FALSE(a.isEmpty());
    EXPECT_NE(a, FolderIdentity(dir.filePath("b")));
    // Another spelling of the same folder must give the same identity; b has to exist, since the
    // system walks through it to reach a.
    EXPECT_EQ(a, FolderIdentity(dir.filePath("b/../a")));
#ifdef Q_OS_UNIX
    ASSERT_TRUE(QFile::link(dir.filePath("a"), dir.filePath("link")));
    EXPECT_EQ(a, FolderIdentity(dir.filePath("link")));
#endif
    QString why;
    // A folder that is not there has an empty identity, and the reason arrives through the second
    // argument.
    EXPECT_TRUE(FolderIdentity(dir.filePath("gone"), &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

TEST(SingleInstance, TheLockIsKeptWhereNoCacheCleanerOrBuildReachesIt)
{
    const QString home = QDir::homePath() + "/host";
    const QString local = home + "/AppData/Local";
    // Each row gives the runtime folder, the state folder, the home and the local application data
    // folder, in that order. The runtime folder is used as it is, less its trailing slash; the
    // others get video-ticker/lock below them. Qt counts a path that starts with a colon as
    // absolute, so a test for absolute paths alone would let ":/state" through.
    const struct {
        const char *what;
        UserFolders folders;
        QString place;
    } cases[] = {
        {"the runtime folder itself", {"/run/user/1000/", home + "/state", home, {}}, "/run/user/1000"},
        {"the state folder", {{}, home + "/state", home, {}}, home + "/state/video-ticker/lock"},
        {"the state folder's default", {{}, {}, home, {}}, home + "/.local/state/video-ticker/lock"},
        {"relative paths are none", {"run", "state", home, {}}, home + "/.local/state/video-ticker/lock"},
        {"Qt's resources are none", {":/..", ":/state", home, {}}, home + "/.local/state/video-ticker/lock"},
        {"a resource home is none", {{}, {}, ":/home", ":/local"}, {}},
        {"the local application data folder, not the profile", {{}, {}, home, local},
         local + "/video-ticker/lock"},
        {"nowhere", {{}, {}, {}, {}}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LockFolderPlace(c.folders), c.place) << c.what;
}

// The environment as a session without a runtime folder has it, for one test;
// the cache folder apart from the state folder.
class NoRuntimeFolder : public ::testing::Test {
protected:
    // TMPDIR is saved here though SetUp leaves it alone, because a test sets it later and TearDown
    // has to put it back.
    void SetUp() override
    {
        // TMPDIR holds Qt's own runtime folder without XDG_RUNTIME_DIR.
        for (const char *name : {"XDG_RUNTIME_DIR", "XDG_STATE_HOME", "XDG_CACHE_HOME", "TMPDIR"})
            saved.push_back({name, qgetenv(name)});
        // With this unset and XDG_STATE_HOME set to the temporary folder, the lock folder becomes
        // video-ticker/lock below home.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath("cache")));
    }
    void TearDown() override
    {
        // A null value means the variable was not set at all, while an empty one was set to
        // nothing; testing isNull rather than isEmpty restores the two differently.
        for (const auto &[name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    QTemporaryDir home;
    std::vector<std::pair<const char *, QByteArray>> saved;
};

#ifdef Q_OS_UNIX
// The stages build on each other: the user's own folder is loosened, then replaced by a link, and
// then the fallback is replaced by a file. Each one spoils the place the stage before it ended
// with.
TEST_F(NoRuntimeFolder, TheLockGoesToAPrivateFolderOfTheUsersOwnOrNowhere)
{
    const QString expected = home.filePath("video-ticker/lock");
    // lstat looks at a link itself rather than its target. The mask drops the file type and keeps
    // the permission bits, so a private folder gives 0700 and a missing one 0.
    const auto mode = [&] {
        struct stat status;
        return ::lstat(QFile::encodeName(expected).constData(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    EXPECT_EQ(PrivateFolder(), expected);
    EXPECT_EQ(mode(), 0700u);
    ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0755), 0);
    EXPECT_EQ(PrivateFolder(), expected) << "the user's own, made private again";
    EXPECT_EQ(mode(), 0700u);

    // The folder has to go first, as QFile::link does not replace what is already at the path.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    ASSERT_TRUE(QDir(home.path()).mkdir("elsewhere"));
    ASSERT_TRUE(QFile::link(home.filePath("elsewhere"), expected));
    // Refused, yet a lock: Qt's own runtime folder, in the temporary folder.
    ASSERT_TRUE(QDir(home.path()).mkdir("tmp"));
    qputenv("TMPDIR", QFile::encodeName(home.filePath("tmp")));
    QString why;
    const QString fallback = PrivateFolder(&why);
    EXPECT_TRUE(fallback.startsWith(home.filePath("tmp/runtime-"))) << qPrintable(fallback);
    EXPECT_TRUE(why.contains("not a folder of this user's own")) << qPrintable(why);
    {
        // The block ends this instance before its folder is removed below.
        SingleInstance first(home.path(), "slow");
        EXPECT_EQ(first.Claim(), SingleInstance::Claimed::Owner);
        EXPECT_EQ(QFileInfo(first.LockPath()).path(), fallback);
        EXPECT_TRUE(first.Warning().contains(QString("kept in \"%1\" instead").arg(fallback)))
            << qPrintable(first.Warning());
        // The second argument differs, yet the path is the same: it must not depend on that
        // argument, or two starts in one folder would miss each other.
        EXPECT_EQ(SingleInstance(home.path(), "fast").LockPath(), first.LockPath()) << "a second start finds it";
        EXPECT_TRUE(QFileInfo(home.filePath("elsewhere")).isDir() && QDir(home.filePath("elsewhere")).isEmpty())
            << "nothing went through the link";
    }

    // Another user's, or anything but a folder: nowhere.
    ASSERT_TRUE(QDir(fallback).removeRecursively());
    // A plain file now holds the name of the fallback folder, so neither place can be used.
    QFile squat(fallback);
    ASSERT_TRUE(squat.open(QIODevice::WriteOnly));
    squat.close();
    EXPECT_EQ(PrivateFolder(&why), QString());
    EXPECT_TRUE(why.contains("not a folder of this user's own")) << qPrintable(why);

    // Never locked out: the program runs, and says what it cannot promise.
    SingleInstance instance(home.path(), "slow");
    EXPECT_EQ(instance.Claim(), SingleInstance::Claimed::Owner);
    EXPECT_TRUE(instance.Warning().contains("a second start in this folder runs a second copy"))
        << qPrintable(instance.Warning());
}

// A lock file of `process`, as QLockFile writes one.
QByteArray LockOf(qint64 process, const QString &path)
{
    // A real lock supplies the lines after the process number, and only the first line is swapped:
    // "4711\nname\nhost" for process 99 becomes "99\nname\nhost". The content is read before
    // unlock, which removes the file, so the caller has to write it again.
    QLockFile lock(path);
    EXPECT_TRUE(lock.tryLock(0));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    lock.unlock();
    return QByteArray::number(process) + content.mid(content.indexOf('\n'));
}

TEST_F(NoRuntimeFolder, ACleanEndLeavesNothingAndAStartClearsOnlyWhatDeadCopiesLeft)
{
    QTemporaryDir a, b, c;
    const QString own = PrivateFolder();
    ASSERT_FALSE(own.isEmpty());
    // QDir::System is needed because Qt lists sockets as system files; with QDir::Files alone only
    // the locks would show.
    const auto left = [&] { return QDir(own).entryList({"video-ticker-*"}, QDir::Files | QDir::System); };
    {
        SingleInstance first(a.path(), "slow");
        ASSERT_EQ(first.Claim(), SingleInstance::Claimed::Owner);
        EXPECT_EQ(left().size(), 2) << qPrintable(left().join(' ')) << ": a lock and a socket";
    }
    EXPECT_EQ(left(), QStringList()) << "a clean end removes its own";

    // Left by a copy that was killed: its process is gone.
    QProcess gone;
    gone.start("sh", {"-c", "exit 0"});
    ASSERT_TRUE(gone.waitForStarted());
    // The number is read before waitForFinished, since processId gives 0 once the process has
    // ended. Waiting also reaps it, so the number no longer belongs to a process.
    const qint64 dead = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    const QString dead_lock = QDir(own).filePath("video-ticker-dead.lock");
    const QByteArray content = LockOf(dead, dead_lock);
    QFile file(dead_lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    // A plain file stands for the socket, named as the lock without ".lock".
    QFile socket(QDir(own).filePath("video-ticker-dead"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();
    // And one nobody can prove dead: without its writer's name.
    QFile empty(QDir(own).filePath("video-ticker-unknown.lock"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    // This start is for another folder than the dead copy's, so the clearing has to cover the
    // whole lock folder.
    SingleInstance running(b.path(), "slow");
    ASSERT_EQ(running.Claim(), SingleInstance::Claimed::Owner);
    const QStringList with_running = left();
    EXPECT_FALSE(with_running.contains("video-ticker-dead.lock")) << qPrintable(with_running.join(' '));
    EXPECT_FALSE(with_running.contains("video-ticker-dead")) << qPrintable(with_running.join(' '));
    EXPECT_TRUE(with_running.contains("video-ticker-unknown.lock"));
    EXPECT_TRUE(with_running.contains(QFileInfo(running.LockPath()).fileName()));

    // A live copy's lock and socket are never taken.
    SingleInstance later(c.path(), "slow");
    ASSERT_EQ(later.Claim(), SingleInstance::Claimed::Owner);
    const QStringList now = left();
    // Only the names from before are looked for, as the third copy adds files of its own.
    for (const QString &name : with_running)
        EXPECT_TRUE(now.contains(name)) << qPrintable(name) << " was removed while its copy runs";
}
#endif

#ifdef Q_OS_WIN
// Without the fixture this works in the real data folder of whoever runs it, and checks that the
// folder exists as well as its name.
TEST(SingleInstance, OnWindowsTheLockIsInTheLocalApplicationDataFolder)
{
    const QString folder = PrivateFolder();
    EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/'))
        << qPrintable(folder);
    EXPECT_TRUE(folder.endsWith("/video-ticker/lock")) << qPrintable(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}
#endif

// Claim, given 10 s: one that hangs fails the test rather than the run.
SingleInstance::Claimed ClaimWithin10s(SingleInstance &instance)
{
    // Shared with the thread, so the promise lives until both are done with it. A future from
    // std::async would not do: its destructor waits for the thread, and the test would hang with
    // it.
    auto claimed = std::make_shared<std::promise<SingleInstance::Claimed>>();
    auto answer = claimed->get_future();
    std::thread([&instance, claimed] { claimed->set_value(instance.Claim()); }).detach();
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "the start hangs\n");
        // Returning would destroy the instance while the detached thread still uses it, so the
        // process ends at once, without destructors.
        std::_Exit(1);
    }
    return answer.get();
}

TEST_F(NoRuntimeFolder, WhatIsNoLockFileIsNamedNotWaitedFor)
{
    QTemporaryDir folder;
    // This instance only tells the path and never claims, so the path stays free for each case to
    // fill.
    const QString lock = SingleInstance(folder.path(), "slow").LockPath();
    ASSERT_FALSE(lock.isEmpty());
    const struct {
        const char *what;
        std::function<bool()> make;
        const char *said;
    } cases[] = {
        {"a folder", [&] { return QDir().mkdir(lock); }, "is a folder, not a regular file"},
#ifdef Q_OS_UNIX
        {"a dangling link", [&] { return QFile::link(home.filePath("gone"), lock); }, "is a link, not a regular file"},
        {"a link to /dev/zero", [&] { return QFile::link("/dev/zero", lock); }, "is a link, not a regular file"},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; },
         "is not a regular file (a FIFO or a device)"},
#endif
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(c.make()) << c.what;
        SingleInstance instance(folder.path(), "slow");
        EXPECT_EQ(ClaimWithin10s(instance), SingleInstance::Claimed::Refused) << c.what;
        EXPECT_TRUE(instance.Reason().contains(QDir::toNativeSeparators(lock))) << qPrintable(instance.Reason());
        EXPECT_TRUE(instance.Reason().contains(c.said)) << qPrintable(instance.Reason());
        // A link is tested for first, so that the link goes and not its target. Otherwise rmdir
        // takes the folder, and remove takes the FIFO that rmdir refuses.
        EXPECT_TRUE(QFileInfo(lock).isSymLink() ? QFile::remove(lock) : QDir().rmdir(lock) || QFile::remove(lock))
            << c.what;
    }
    SingleInstance instance(folder.path(), "slow");
    EXPECT_EQ(instance.Claim(), SingleInstance::Claimed::Owner) << "once it has gone";
}

}  // namespace
