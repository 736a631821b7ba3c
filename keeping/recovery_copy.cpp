// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/recovery_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "platform/platform_folders.h"
#include "store/whole_file.h"

namespace {

// Keeps a text in one file per working folder, under a name hashed from that folder's path. Two
// header lines come before the text, and DecodeRecovery checks both before giving it back. Bytes()
// only prepares the folder and the bytes, so the caller does the write; Read() and Clear() use the
// same path.
constexpr char first_line[] = "Video Ticker recovery copy\n";
constexpr char folder_words[] = "folder: ";

}  // namespace

QString RecoveryFolder()
{
    return TheFolders().StateFolder() + QStringLiteral("/video-ticker/recovery");
}

QString RecoveryFileName(const QString &folder)
{
    // A folder's name can be longer than a file's may be, and hold anything.
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex();
    // Half of the hash's 64 hex digits, so the name is 36 characters however long the path is.
    return QString::fromLatin1(hash.left(32)) + QStringLiteral(".txt");
}

QByteArray EncodeRecovery(const QString &folder, const QString &text)
{
    // The folder on one line, whatever its name holds.
    return first_line + (folder_words + QUrl::toPercentEncoding(folder)) + '\n' + text.toUtf8();
}

std::optional<QString> DecodeRecovery(QByteArray bytes, const QString &folder)
{
    // Written as a text file: CR LF on Windows.
    bytes.replace("\r\n", "\n");
    if (!bytes.startsWith(first_line))
        return std::nullopt;
    // sizeof counts the closing null too: 28 - 1 = 27, the first byte of the folder line.
    const qsizetype start = qsizetype(sizeof first_line) - 1;
    const qsizetype end = bytes.indexOf('\n', start);
    if (end < 0 || bytes.mid(start, end - start) != folder_words + QUrl::toPercentEncoding(folder))
        return std::nullopt;
    return QString::fromUtf8(bytes.mid(end + 1));
}

// The class declares folder before path, so folder is already set when the file name is made from
// it; working_folder has been moved from by then.
RecoveryCopy::RecoveryCopy(const QString &state_folder, QString working_folder)
    : folder(std::move(working_folder)), path(state_folder + u'/' + RecoveryFileName(folder))
{
}

QByteArray RecoveryCopy::Bytes(const QString &text) const
{
    QDir().mkpath(QFileInfo(path).path());
    return EncodeRecovery(folder, text);
}

std::optional<QString> RecoveryCopy::Read() const
{
    const auto bytes = ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return DecodeRecovery(*bytes, folder);
}

bool RecoveryCopy::Clear() const
{
    // A copy that never existed counts as cleared: remove fails, but nothing is there.
    return QFile::remove(path) || !QFile::exists(path);
}
