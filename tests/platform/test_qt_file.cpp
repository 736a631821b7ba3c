// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/qt/qt_file.h"

namespace {

constexpr qint64 limit = 100'000;

TEST(ReadOpened, TakesRoomForTheFileAsItIsAndRefusesPastTheLimit)
{
    const struct {
        const char *what;
        qint64 size;
        bool read;
    } cases[] = {
        {"empty", 0, true},
        {"a short message", 210, true},
        {"just within the limit", limit, true},
        {"a byte past the limit", limit + 1, false},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray written(qsizetype(c.size), 'x');
        QFile file(dir.filePath("Ticker.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(written), c.size);
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        FileRefusal why{FileRefusal::Kind::Absent};
        const std::optional<QByteArray> bytes = ReadOpened(file, limit, &why);
        if (!c.read) {
            EXPECT_EQ(bytes, std::nullopt);
            EXPECT_EQ(why.kind, FileRefusal::Kind::TooLarge);
            continue;
        }
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, written);
        // What the text keeps is its own size, not the limit's.
        EXPECT_LE(bytes->capacity(), c.size + 64);
    }
}

#ifdef Q_OS_LINUX
TEST(ReadOpened, AFileThatSaysNoSizeIsStillReadWholeAndNoFurtherThanTheLimit)
{
    // The system's own files tell no size and grow as they are read.
    QFile whole("/proc/self/maps");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    ASSERT_EQ(whole.size(), 0);
    const std::optional<QByteArray> bytes = ReadOpened(whole, 10'000'000, nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->contains("[stack]")) << "read to its end";

    QFile longer("/proc/self/maps");
    ASSERT_TRUE(longer.open(QIODevice::ReadOnly));
    FileRefusal why{FileRefusal::Kind::Absent};
    EXPECT_EQ(ReadOpened(longer, qint64(bytes->size() / 2), &why), std::nullopt);
    EXPECT_EQ(why.kind, FileRefusal::Kind::TooLarge);
}
#endif

}  // namespace
