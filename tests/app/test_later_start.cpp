// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#include "app/single_instance.h"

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

}  // namespace
