// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "platform/links.h"

// Whole files in, whole files out: the two files are read and written in one
// piece, and only when they are what they claim to be. They are opened by
// the names given, relative to the working folder, so that a folder whose
// full name cannot be spelled (not UTF-8, longer than the system allows)
// works like any other.

// The longest message, in characters: some 20,000 singers, and still a start
// well within a second whatever its lines are (the editor takes the
// longest). Counted in characters, not bytes, so that whatever the program
// reads, in whichever encoding, it can write as UTF-8 and read again.
inline constexpr qsizetype largest_message = 512 * 1024;
inline constexpr const char *largest_message_words = "524,288 characters";

// The largest file the program reads or writes: the longest message in
// UTF-8, three bytes a character at most (a line end written as CR LF takes
// two). Anything larger, such as a stray video, is no message.
inline constexpr qint64 largest_file = 3 * largest_message;
inline constexpr const char *largest_file_words = "1.5 MB";

// The reason for a link that the link rule (platform/links.h) does not follow.
inline constexpr const char *unfollowed_link_words = "a link of another user's in a folder that others can write";
// The reason a write gives when its `may_replace` said no.
inline constexpr const char *left_as_it_was_words = "changed by another program meanwhile";
// "larger than 1.5 MB" for a file of `bytes` bytes that is too large to be
// one of the program's; nothing when it is not.
std::optional<QString> LargerThanAFile(qint64 bytes);

// Why the program neither reads `path` nor writes over it ("not a regular
// file", "larger than 1.5 MB", a link it does not follow); nothing when it
// is a regular file of a size a message can have, or absent. Never opens the
// file, so a FIFO or a device cannot hold the program up.
std::optional<QString> NotAFileOfOurs(const QString &path);

// The file's bytes; or nothing, with the reason in `why` (left empty when the
// file is simply absent).
std::optional<QByteArray> ReadWholeFile(const QString &path, QString *why = nullptr);

// Writes a text file as a whole or not at all: a failed or interrupted write
// keeps the earlier file, and a file that is not one of ours is never written
// over. Line feeds become the platform's line ends. Returns the system's
// reason on failure, nothing on success. `may_replace`, when given, is asked
// once the new file is written, just before it takes the old one's place:
// false leaves the old file as it is, and the reason is then
// `left_as_it_was_words`.
std::optional<QString> WriteWholeTextFile(const QString &path, const QByteArray &bytes,
                                          const std::function<bool()> &may_replace = {});

// The working folder by its full path, for messages: by the name it had when
// last seen if it has been deleted since, or if its name grew too long.
QString WorkingFolder();

// A file of the working directory as the host is told of it: by its full
// path, since a folder chosen by the menu is out of sight.
QString ShownPath(const QString &name);
