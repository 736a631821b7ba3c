// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "keeping/recovery_copy.h"
#include "store/whole_file.h"

namespace {

TEST(RecoveryCopy, KeepsTheTextForItsOwnFolderOnly)
{
    // The line break and the percent sign test that a folder's name comes through the encoding
    // whole; the text adds an empty line, letters beyond ASCII and a line break at its end.
    const QString folder = QStringLiteral("/home/host/Friday\nlist 100%");
    const QString text = QStringLiteral("Ann\n\nZo\u00eb \U0001F3A4\n");
    EXPECT_EQ(DecodeRecovery(EncodeRecovery(folder, text), folder), text);
    // Every line break in the copy is changed, those inside the text included, and decoding must
    // still give the text with plain ones.
    QByteArray crlf = EncodeRecovery(folder, text);
    EXPECT_EQ(DecodeRecovery(crlf.replace("\n", "\r\n"), folder), text) << "as written on Windows";

    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // "/home/host/Friday" is the real folder's name up to its line break, so comparing first lines
    // alone would wrongly accept it; the name with an x added catches a comparison of beginnings.
    const Case refused[] = {
        {"another folder's", EncodeRecovery(QStringLiteral("/home/host/Friday"), text)},
        {"a folder whose name starts alike", EncodeRecovery(folder + u'x', text)},
        {"no copy", "Ann\nBob\n"},
        {"cut short", EncodeRecovery(folder, text).left(30)},
        {"empty", ""},
    };
    for (const Case &c : refused)
        EXPECT_FALSE(DecodeRecovery(c.bytes, folder)) << c.what;

    // Different folders need different names, and one folder the same name each time, or its copy
    // could not be found again.
    EXPECT_NE(RecoveryFileName(folder), RecoveryFileName(QStringLiteral("/home/host/Friday")));
    EXPECT_EQ(RecoveryFileName(folder), RecoveryFileName(folder));
    EXPECT_FALSE(RecoveryFileName(QString(5000, u'a')).contains(u'/'));
    // A folder's path of 5000 characters must still give a name short enough for a file system.
    EXPECT_LT(RecoveryFileName(QString(5000, u'a')).size(), 100);
}

TEST(RecoveryCopy, IsWrittenReadAndClearedInTheStateFolder)
{
    const QTemporaryDir state;
    // Neither "deeper" nor "recovery" exists yet, so reading and clearing must cope with a missing
    // folder.
    const RecoveryCopy copy(state.path() + QStringLiteral("/deeper/recovery"), QStringLiteral("/some/folder"));
    EXPECT_FALSE(copy.Read());
    EXPECT_TRUE(copy.Clear()) << "nothing to clear";
    // The result is false when the write succeeds, as the text read back next confirms.
    ASSERT_FALSE(WriteWholeTextFile(copy.Path(), copy.Bytes(QStringLiteral("Ann\nBob"))));
    EXPECT_EQ(copy.Read(), QStringLiteral("Ann\nBob"));
    // Another folder's copy lives elsewhere.
    EXPECT_FALSE(RecoveryCopy(state.path() + QStringLiteral("/deeper/recovery"), QStringLiteral("/other")).Read());
    EXPECT_TRUE(copy.Clear());
    EXPECT_FALSE(QFile::exists(copy.Path()));
    EXPECT_FALSE(copy.Read());
}

TEST(RecoveryCopy, LivesInTheUsersStateFolder)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Null if the variable was not set, which differs from set but empty; the end of the test uses
    // this to put back exactly what was there.
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/tmp/state-of-the-host");
    EXPECT_EQ(RecoveryFolder(), QStringLiteral("/tmp/state-of-the-host/video-ticker/recovery"));
    // A relative value is no base directory, and is ignored.
    qputenv("XDG_STATE_HOME", "state");
    EXPECT_TRUE(RecoveryFolder().endsWith(QStringLiteral("/.local/state/video-ticker/recovery")))
        << RecoveryFolder().toStdString();
    if (before.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", before);
#else
    EXPECT_TRUE(RecoveryFolder().endsWith(QStringLiteral("/video-ticker/recovery")));
#endif
}

}  // namespace
