// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "store/whole_file.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Checks which symbolic links the whole-file functions go through, first as a bare decision on
// owner ids, then with real links in a temporary folder. The table gives FollowsLink plain
// numbers, so it needs neither files nor privileges. The Unix-only tests build links on disk and
// expect ReadWholeFile and WriteWholeTextFile to agree on following or refusing them. Two of these
// hand links to another user with lchown and are skipped unless run as root.
constexpr unsigned host = 1000;
constexpr unsigned other = 1001;
constexpr unsigned root = 0;

TEST(WholeFile, LinksOfOthersAreFollowedOnlyWhereNobodyElseWrites)
{
    const struct {
        const char *what;
        // In order: the user running the program, the owner of the folder holding the link,
        // whether others can write in that folder, and the link's owner. {host, root, true, host}
        // is thus the host's own link in a folder like /tmp.
        LinkOwners owners;
        // True where the link belongs to the running user, or where nobody else can write in the
        // folder and either that user owns it or root owns both folder and link. Sharing an owner
        // with the folder is not enough otherwise: {host, other, false, other} is refused.
        bool followed;
    } cases[] = {
        {"the host's own link in the host's folder", {host, host, false, host}, true},
        {"another's link in the host's private folder", {host, host, false, other}, true},
        {"the host's own link in another's folder", {host, other, false, host}, true},
        {"another's link in their own folder", {host, other, false, other}, false},
        {"another's link in the host's folder open to the group", {host, host, true, other}, false},
        {"the host's link in a folder open to all", {host, root, true, host}, true},
        {"another's link in a folder open to all", {host, root, true, other}, false},
        {"root's link in a folder open to all", {host, root, true, root}, false},
        {"root's link where only root writes, as the system's", {host, root, false, root}, true},
        {"another's link where only root writes", {host, root, false, other}, false},
        {"root running in a user's folder", {root, other, false, other}, false},
        {"root in its own folder", {root, root, false, other}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FollowsLink(c.owners), c.followed) << c.what;
}

#ifdef Q_OS_UNIX
class WholeFileOnDisk : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with an empty folder, deleted
    // with its contents afterwards.
    QTemporaryDir dir;
    QString Path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(WholeFileOnDisk, TheHostsOwnLinksLeadToTheirFilesAndModesAreKept)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    const QString target = Path("elsewhere/list.txt");
    // The target counts from the link's folder, not the working directory. The first write has to
    // create list.txt through the link.
    ASSERT_TRUE(QFile::link("elsewhere/list.txt", Path("Ticker.txt")));  // dangling, relative
    EXPECT_EQ(WriteWholeTextFile(Path("Ticker.txt"), "Ann\n"), std::nullopt);
    // Replacing the file at the link's own path, not at its target, would fail here.
    EXPECT_TRUE(QFileInfo(Path("Ticker.txt")).isSymLink()) << "the link stays a link";
    EXPECT_EQ(ReadWholeFile(target), QByteArray("Ann\n"));

    // A mode other than the 0644 a new file gets under the common umask 022, so that a replacement
    // with default permissions shows.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    EXPECT_EQ(WriteWholeTextFile(Path("Ticker.txt"), "Bob\n"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(Path("Ticker.txt")), QByteArray("Bob\n"));
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "the file's mode survives its replacement";
    EXPECT_EQ(QDir(Path("elsewhere")).entryList(QDir::Files), QStringList{"list.txt"}) << "nothing left behind";
}

TEST_F(WholeFileOnDisk, AnotherUsersLinkInAFolderOthersCanWriteIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    const QString kept = Path("kept");
    ASSERT_TRUE(QDir(dir.path()).mkdir("private"));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the host's\n");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);  // as /tmp is
    // One target exists and could be read or overwritten; the other does not and could only be
    // created.
    for (const QString &target : {kept, Path("private/new")}) {
        const QString link = Path("Ticker.ini");
        ASSERT_TRUE(QFile::link(target, link));
        // lchown changes the owner of the link itself; chown would change its target's.
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        QString why;
        EXPECT_EQ(ReadWholeFile(link, &why), std::nullopt) << qPrintable(target);
        EXPECT_EQ(why, unfollowed_link_words);
        EXPECT_EQ(WriteWholeTextFile(link, "[Settings]\n"), unfollowed_link_words);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // Removes the link, not its target, freeing the name for the next round.
        ASSERT_TRUE(QFile::remove(link));
    }
    EXPECT_EQ(ReadWholeFile(kept), QByteArray("the host's\n"));
    EXPECT_FALSE(QFileInfo::exists(Path("private/new"))) << "nothing made through a dangling link";
}

TEST_F(WholeFileOnDisk, AnotherUsersLinkAnywhereOnTheWayIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    // The host's own list elsewhere, and the host's link to a folder of
    // lists in a folder that others can write.
    ASSERT_TRUE(QDir(dir.path()).mkpath("friday"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("shared/lists"));
    const QString friday = Path("friday/Ticker.txt");
    ASSERT_EQ(WriteWholeTextFile(friday, "Friday's list\n"), std::nullopt);
    ASSERT_EQ(WriteWholeTextFile(Path("shared/lists/Ticker.txt"), "Tonight\n"), std::nullopt);
    ASSERT_EQ(::chmod(QFile::encodeName(Path("shared")).constData(), 01777), 0);
    const QString ours = Path("Ticker.txt");
    ASSERT_TRUE(QFile::link("shared/lists/Ticker.txt", ours));
    // Read before the swap, this shows that the later refusals come from the swapped link, not
    // from the open folder.
    EXPECT_EQ(ReadWholeFile(ours), QByteArray("Tonight\n")) << "the host's own links lead on";

    // Another user swaps the folder for a link of theirs to the host's
    // Friday folder, met by the host's links, straight, or through a link
    // of the host's to the shared folder.
    ASSERT_TRUE(QDir(Path("shared/lists")).removeRecursively());
    ASSERT_TRUE(QFile::link("shared", Path("via")));  // the host's, to the shared folder
    const struct {
        const char *what;
        QString target;
    } cases[] = {
        {"by its full path", Path("friday")},
        {"relative, up and over", "../friday"},
    };
    for (const auto &c : cases) {
        const QString swapped = Path("shared/lists");
        ASSERT_TRUE(QFile::link(c.target, swapped));
        ASSERT_EQ(::lchown(QFile::encodeName(swapped).constData(), 65534, 65534), 0);
        // All three paths meet the swapped link: ours through its own target, the second directly,
        // the third after via has led to shared. Followed, each would end at friday/Ticker.txt.
        for (const QString &path : {ours, Path("shared/lists/Ticker.txt"), Path("via/lists/Ticker.txt")}) {
            QString why;
            const std::string what = c.what + (" to " + path.toStdString());
            EXPECT_EQ(ReadWholeFile(path, &why), std::nullopt) << what;
            EXPECT_EQ(why, unfollowed_link_words) << what;
            EXPECT_EQ(NotAFileOfOurs(path), unfollowed_link_words) << what;
            EXPECT_EQ(WriteWholeTextFile(path, "Tonight\n"), unfollowed_link_words) << what;
        }
        ASSERT_TRUE(QFile::remove(swapped));
    }
    EXPECT_EQ(ReadWholeFile(friday), QByteArray("Friday's list\n"));
    EXPECT_EQ(QDir(Path("friday")).entryList(QDir::Files), QStringList{"Ticker.txt"}) << "nothing left there";

    // The same link as the host's own is followed.
    ASSERT_TRUE(QFile::link(Path("friday"), Path("shared/lists")));
    // Target and place are as in the refused case; only the link's owner differs.
    EXPECT_EQ(ReadWholeFile(ours), QByteArray("Friday's list\n"));
}
#endif

}  // namespace
