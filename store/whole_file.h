#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Whole files in, whole files out: the two files are read and written in one
// piece, and only when they are what they claim to be.

// The largest file the program reads or writes: it holds some 20,000 singers
// and still starts well within a second whatever its lines are (the editor
// takes the longest), and anything larger, such as a stray video, is no
// message.
inline constexpr qint64 largest_file = 512 * 1024;
inline constexpr const char *largest_file_words = "512 KB";

// Why the program neither reads `path` nor writes over it ("not a regular
// file", "larger than 512 KB"); nothing when it is a regular file of a size a
// message can have, or absent. Never opens the file, so a FIFO or a device
// cannot hold the program up.
std::optional<QString> NotAFileOfOurs(const QString &path);

// The file's bytes; or nothing, with the reason in `why` (left empty when the
// file is simply absent).
std::optional<QByteArray> ReadWholeFile(const QString &path, QString *why = nullptr);

// Writes a text file as a whole or not at all: a failed or interrupted write
// keeps the earlier file, and a file that is not one of ours is never written
// over. Line feeds become the platform's line ends. Returns the system's
// reason on failure, nothing on success.
std::optional<QString> WriteWholeTextFile(const QString &path, const QByteArray &bytes);

// A file of the working directory as the host is told of it: by its full
// path, since a folder chosen by the menu is out of sight.
QString ShownPath(const QString &name);
