// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#include "app/single_instance.h"
#include "fake_platform.h"

namespace {

// The running copy, answering from a thread of its own as another process
// would, while the later start waits for it.
class RunningCopy {
public:
    explicit RunningCopy(const QString &folder)
    {
        context.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(&context, [this, folder] {
            instance = std::make_unique<SingleInstance>(folder, QStringLiteral("slow"));
            claimed = instance->Claim();
            instance->Listen([](const QString &) {});
        }, Qt::BlockingQueuedConnection);
    }
    ~RunningCopy()
    {
        QMetaObject::invokeMethod(&context, [this] { instance.reset(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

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
    RunningCopy running(folder.path());
    ASSERT_EQ(running.claimed, SingleInstance::Claimed::Owner);

    SingleInstance later(folder.path(), QStringLiteral("fast"));
    EXPECT_EQ(later.Claim(), SingleInstance::Claimed::Forwarded);
    // Here both are this process.
    EXPECT_EQ(later.RunningPid(), QCoreApplication::applicationPid());
}

TEST(SingleInstance, TheLockIsKeptInThePlatformsPrivateFolderAndTheForegroundPassedOn)
{
    QTemporaryDir folder, own;
    ASSERT_TRUE(folder.isValid() && own.isValid());
    FakePlatform platform;
    platform.private_folder = own.path();
    {
        RunningCopy running(folder.path());
        ASSERT_EQ(running.claimed, SingleInstance::Claimed::Owner);
        const QStringList locks = QDir(own.path()).entryList({"*.lock"}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(locks.size(), 1) << qPrintable(locks.join(' '));

        SingleInstance later(folder.path(), QStringLiteral("fast"));
        EXPECT_EQ(later.Claim(), SingleInstance::Claimed::Forwarded);
        EXPECT_EQ(platform.foreground_allowed, std::vector<qint64>{QCoreApplication::applicationPid()});
    }
    EXPECT_TRUE(QDir(own.path()).entryList({"*.lock"}, QDir::Files | QDir::Hidden).isEmpty())
        << "given back when the copy ends";
}

}  // namespace
