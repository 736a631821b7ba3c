// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "store/known_file.h"

namespace {

constexpr qint64 second = 1'000'000'000;

TEST(KnownFile, AStampTellsVersionsApartAndDoubtsOnlyWithinTheClockTick)
{
    const FileStamp seen{true, 7, 100, 50 * second};
    struct Case {
        const char *what;
        FileStamp now;
        qint64 seen_at;  // when the stamp `seen` was taken
        StampCheck check;
    };
    using enum StampCheck;
    const Case cases[] = {
        {"untouched, long after its last write", seen, 60 * second, Same},
        {"renamed over: another file", {true, 8, 100, 50 * second}, 60 * second, Changed},
        {"rewritten in place, longer", {true, 7, 120, 50 * second}, 60 * second, Changed},
        {"rewritten in place, later", {true, 7, 100, 61 * second}, 60 * second, Changed},
        {"deleted", {}, 60 * second, Changed},
        // Seen within two seconds of its last write: a same-size rewrite in
        // the same tick of a FAT clock would keep every field.
        {"seen just after a write", seen, 51 * second, CompareBytes},
        {"seen at the edge of the tick", seen, 52 * second, CompareBytes},
        {"seen just past it", seen, 52 * second + 1, Same},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckStamp({seen, QByteArray("x"), c.seen_at}, c.now), c.check) << c.what;
    EXPECT_EQ(CheckStamp({FileStamp{}, std::nullopt, 0}, FileStamp{}), Same) << "still absent";
}

TEST(KnownFile, AFileRenamedOverTheOneSeenIsAnotherEvenWithItsSizeAndTime)
{
    // Another program's list copied in with its time kept, then renamed
    // over: only which file it is tells the two apart.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Ticker.txt"));
    const QString other = QDir(folder.path()).filePath(QStringLiteral("new.txt"));
    const QDateTime when = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QString &name : {path, other}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name == path ? "Ann" : "Bob");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const FileStamp seen = StampOf(path);
    ASSERT_TRUE(seen.exists);
    EXPECT_EQ(StampOf(path), seen) << "a second look at the same file";
    const FileStamp incoming = StampOf(other);
    ASSERT_EQ(incoming.size, seen.size);
    ASSERT_EQ(incoming.modified_ns, seen.modified_ns);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    EXPECT_EQ(CheckStamp({seen, QByteArray("Ann"), seen.modified_ns + 60 * second}, StampOf(path)),
              StampCheck::Changed);
}

}  // namespace
