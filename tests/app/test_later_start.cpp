// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#include "app/single_instance.h"
#include "platform/fake_folders.h"
#include "platform/fake_windows.h"

namespace {

// The running copy, answering from a thread of its own as another process
// would, while the later start waits for it.
class RunningCopy {
public:
    explicit RunningCopy(const QString &folder)
    {
        // Calls queued to `context` run on the thread it lives in, so it has to move before the
        // first one is made.
        context.moveToThread(&thread);
        thread.start();
        // The blocking call returns once the lambda has finished, so `claimed` is set when the
        // constructor ends, and the instance is created on the thread that will answer for it.
        QMetaObject::invokeMethod(&context, [this, folder] {
            instance = std::make_unique<SingleInstance>(folder, QStringLiteral("slow"));
            claimed = instance->Claim();
            instance->Listen([](const QString &) {});
        }, Qt::BlockingQueuedConnection);
    }
    ~RunningCopy()
    {
        // The instance is destroyed on the thread that created it, while that thread's event loop
        // still runs. Only then is the loop told to quit, and the wait is needed because a QThread
        // must not be destroyed while running.
        QMetaObject::invokeMethod(&context, [this] { instance.reset(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    // Starts as something other than Owner, so that the tests' check fails if no claim was made.
    SingleInstance::Claimed claimed = SingleInstance::Claimed::Refused;

private:
    QThread thread;
    QObject context;
    std::unique_ptr<SingleInstance> instance;
};

TEST(SingleInstance, ALaterStartLearnsWhoRunsSoThatItCanLetItComeForward)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Declared after the folder, so the copy ends before its folder is deleted.
    RunningCopy running(folder.path());
    ASSERT_EQ(running.claimed, SingleInstance::Claimed::Owner);

    SingleInstance later(folder.path(), QStringLiteral("fast"));
    // The two copies meet through the folder they share, although their second arguments differ.
    EXPECT_EQ(later.Claim(), SingleInstance::Claimed::Forwarded);
    // Here both are this process.
    EXPECT_EQ(later.RunningPid(), QCoreApplication::applicationPid());
}

#ifdef Q_OS_UNIX
TEST(SingleInstance, AHomeFolderWithALongPathStillFindsTheRunningCopy)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    // Far past the 107 bytes a Unix socket's path may have.
    const QString state = top.filePath(QString(60, u'h') + "/" + QString(60, u'o') + "/.local/state");
    ASSERT_TRUE(QDir().mkpath(state));
    // Kept to be restored below, since later tests in this process see the same environment. A
    // variable that was not set comes back as a null array, which is how it gets unset again
    // instead of set to nothing.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), saved_state = qgetenv("XDG_STATE_HOME");
    // Without a runtime folder, the long state folder is the one left to use. Its two names of 60
    // letters and "/.local/state" alone make 135 characters with their slashes.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    {
        // The inner block ends both copies before the variables are restored and the lock folder
        // is searched for leftovers.
        QTemporaryDir folder;
        RunningCopy running(folder.path());
        ASSERT_EQ(running.claimed, SingleInstance::Claimed::Owner);
        SingleInstance later(folder.path(), QStringLiteral("fast"));
        EXPECT_EQ(later.Claim(), SingleInstance::Claimed::Forwarded);
    }
    runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
    saved_state.isNull() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", saved_state);
    // Sockets are listed only with the System filter.
    EXPECT_EQ(QDir(state + "/video-ticker/lock").entryList(QDir::System | QDir::Files | QDir::Hidden), QStringList())
        << "nothing left";
}
#endif

TEST(SingleInstance, AWaitForACopyThatDoesNotAnswerIsSaidAfterASecondAndCanBeStopped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Owned here, on the thread that waits: it cannot answer, as a stopped
    // process cannot.
    SingleInstance running(folder.path(), QStringLiteral("slow"));
    ASSERT_EQ(running.Claim(), SingleInstance::Claimed::Owner);

    SingleInstance later(folder.path(), QStringLiteral("fast"));
    QElapsedTimer waited;
    waited.start();
    qint64 said_at = -1;
    int calls = 0;
    // Called while the claim waits; its answer says whether to go on. It gives true twice and
    // false at the third call, so the claim ends as GaveUp with `calls` at 3.
    const auto claimed = later.Claim([&] {
        if (calls++ == 0)
            said_at = waited.elapsed();
        return calls < 3;
    });
    EXPECT_EQ(claimed, SingleInstance::Claimed::GaveUp);
    EXPECT_EQ(calls, 3);
    // A little under the second, to allow for a coarse timer; the upper limit is wide so that a
    // busy machine does not fail the test.
    EXPECT_GE(said_at, 900) << "not for a short wait";
    EXPECT_LT(said_at, 10000) << "long before the wait is over";
}

TEST(SingleInstance, TheLockIsKeptInThePlatformsPrivateFolderAndTheForegroundPassedOn)
{
    QTemporaryDir folder, own;
    ASSERT_TRUE(folder.isValid() && own.isValid());
    // The fakes are set up before the copies and outlive them, so claiming and giving back both
    // happen in the test's own folder.
    FakeFolders folders(own.path());
    FakeWindows windows;
    {
        RunningCopy running(folder.path());
        ASSERT_EQ(running.claimed, SingleInstance::Claimed::Owner);
        // Hidden files are included, so that a lock whose name begins with a dot is counted too.
        const QStringList locks = QDir(own.path()).entryList({"*.lock"}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(locks.size(), 1) << qPrintable(locks.join(' '));

        SingleInstance later(folder.path(), QStringLiteral("fast"));
        EXPECT_EQ(later.Claim(), SingleInstance::Claimed::Forwarded);
        // Exactly one entry: the later start lets the running copy, here this same process, take
        // the foreground once.
        EXPECT_EQ(windows.foreground_allowed, std::vector<qint64>{QCoreApplication::applicationPid()});
    }
    EXPECT_TRUE(QDir(own.path()).entryList({"*.lock"}, QDir::Files | QDir::Hidden).isEmpty())
        << "given back when the copy ends";
}

}  // namespace
