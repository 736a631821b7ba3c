// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "keeping/known_file.h"

namespace {

constexpr qint64 second = 1'000'000'000;

TEST(KnownFile, AStampTellsVersionsApartAndDoubtsOnlyWithinTheClockTickAndLag)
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
        {"untouched, long after its last write", seen, 90 * second, Same},
        {"renamed over: another file", {true, 8, 100, 50 * second}, 90 * second, Changed},
        {"rewritten in place, longer", {true, 7, 120, 50 * second}, 90 * second, Changed},
        {"rewritten in place, later", {true, 7, 100, 91 * second}, 90 * second, Changed},
        {"deleted", {}, 90 * second, Changed},
        // Seen soon after its last write: a same-size rewrite in the same
        // two-second tick of a FAT clock would keep every field, and the
        // file system's clock may be behind the wall clock that dates the
        // sighting, by a few ms on a local disk, by seconds on a server.
        {"seen just after a write", seen, 51 * second, CompareBytes},
        {"seen past the tick, by a clock 3.9 ms behind", seen, 52 * second + 3'900'000, CompareBytes},
        {"seen past the tick, by a server's clock 8 s behind", seen, 60 * second, CompareBytes},
        {"seen at the edge of the tick and the lag", seen, 62 * second, CompareBytes},
        {"seen just past it", seen, 62 * second + 1, Same},
        {"written by a clock ahead of the sighting's", seen, 49 * second, CompareBytes},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckStamp({seen, QByteArray("x"), c.seen_at}, c.now), c.check) << c.what;
    EXPECT_EQ(CheckStamp({FileStamp{}, std::nullopt, 0}, FileStamp{}), Same) << "still absent";
}

// Another program's list copied in with its time kept, then renamed over the
// one seen. Elsewhere the inode tells the two apart. On Windows the birth time
// stands for which file it is, and Windows hands the vanished file's birth
// time to the next of that name: then the stamp cannot tell them apart, and
// only the bytes, compared while the stamp is in doubt, do.
TEST(KnownFile, AReplacementWithTheSameSizeTimeAndBirthTimeIsToldOnlyByItsBytesOnWindows)
{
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
#ifdef Q_OS_WIN
        // As Windows does for a file created or renamed in under a name
        // just vacated.
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileBirthTime));
#endif
    }
    const Sighting seen = Look(path);
    ASSERT_TRUE(seen.stamp.exists);
    EXPECT_EQ(StampOf(path), seen.stamp) << "a second look at the same file";
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    const FileStamp now = StampOf(path);
    // Seen a second after the list's last write, and a minute after it.
    const Sighting soon{seen.stamp, seen.bytes, seen.stamp.modified_ns + second};
    const Sighting late{seen.stamp, seen.bytes, seen.stamp.modified_ns + 60 * second};
#ifdef Q_OS_WIN
    EXPECT_EQ(now, seen.stamp) << "the limit: by its stamp the replacement is the file seen";
    EXPECT_FALSE(StillAsSeen(soon, path)) << "seen soon after a write: the bytes tell";
    EXPECT_TRUE(StillAsSeen(late, path)) << "the limit: seen long after, it would be written over";
#else
    EXPECT_NE(now.id, seen.stamp.id);
    EXPECT_FALSE(StillAsSeen(soon, path));
    EXPECT_FALSE(StillAsSeen(late, path));
#endif
}

}  // namespace
