// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/whole_file.h"

#include <QDir>

#include "platform/platform_files.h"

namespace {

QString TooLarge()
{
    return QStringLiteral("larger than %1").arg(QString::fromLatin1(largest_file_words));
}

// The system's refusal in the host's words; empty for a file simply absent.
QString Words(const FileRefusal &refusal)
{
    // Only a refusal of kind System uses the platform's own reason; the other kinds have fixed
    // words here.
    switch (refusal.kind) {
    case FileRefusal::Kind::Absent:
        return {};
    case FileRefusal::Kind::NotAFile:
        return QStringLiteral("not a regular file");
    case FileRefusal::Kind::TooLarge:
        return TooLarge();
    case FileRefusal::Kind::ForeignLink:
        return QString::fromLatin1(unfollowed_link_words);
    case FileRefusal::Kind::LeftAsItWas:
        return QString::fromLatin1(left_as_it_was_words);
    case FileRefusal::Kind::System:
        break;
    }
    return refusal.reason;
}

// Keeps "no refusal" apart from a refusal without words: an absent file gives an optional that
// holds an empty string. Callers must therefore test the optional, not its text.
std::optional<QString> Words(const std::optional<FileRefusal> &refusal)
{
    if (!refusal)
        return std::nullopt;
    return Words(*refusal);
}

}  // namespace

std::optional<QString> LargerThanAFile(qint64 bytes)
{
    // A file of exactly `largest_file` bytes, 3 * 524,288 = 1,572,864, still passes.
    if (bytes > largest_file)
        return TooLarge();
    return std::nullopt;
}

std::optional<QString> NotAFileOfOurs(const QString &path)
{
    return Words(TheFiles().NotAFileOfOurs(path, largest_file));
}

std::optional<QByteArray> ReadWholeFile(const QString &path, QString *why)
{
    // Starts as Absent, so `why` ends up empty if the platform reads nothing and sets no refusal.
    FileRefusal refusal{FileRefusal::Kind::Absent};
    std::optional<QByteArray> bytes = TheFiles().ReadWholeFile(path, largest_file, &refusal);
    // Cleared on success too, so that a reason from an earlier call does not linger in the
    // caller's string.
    if (why)
        *why = bytes ? QString() : Words(refusal);
    return bytes;
}

std::optional<QString> WriteWholeTextFile(const QString &path, const QByteArray &bytes,
                                          const std::function<bool()> &may_replace)
{
    // Counted as the program's own text, whatever line ends the disk gets.
    if (const auto larger = LargerThanAFile(bytes.size()))
        return larger;
    PlatformFiles &files = TheFiles();
    // The limit goes along once more because AsOnDisk runs after the check above and can lengthen
    // the text where line ends take two bytes.
    return Words(files.WriteWholeFile(path, files.AsOnDisk(bytes), largest_file, may_replace));
}

QString WorkingFolder()
{
    return TheFiles().WorkingFolder();
}

QString ShownPath(const QString &name)
{
    // An absolute name does not depend on the working folder; a relative one is joined to that
    // folder's name without asking whether the file exists.
    if (QDir::isAbsolutePath(name))
        return QDir::toNativeSeparators(name);
    return QDir::toNativeSeparators(QDir(WorkingFolder()).filePath(name));
}
