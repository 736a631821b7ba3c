// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_file.h"

#include <QFile>
#include <algorithm>

std::nullopt_t Refused(FileRefusal *why, const FileRefusal &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

std::optional<QByteArray> ReadOpened(QFile &file, qint64 largest, FileRefusal *why)
{
    // Room for the file as it stands and one byte more, which tells a file
    // that grew past the limit meanwhile: a buffer of the limit's size would
    // stay with the text, megabytes for a short message.
    const qint64 seen = std::clamp<qint64>(file.size() - file.pos(), 0, largest);
    QByteArray bytes(qsizetype(seen + 1), Qt::Uninitialized);
    qint64 have = 0;
    bool grew = false;
    while (have <= largest) {
        if (have == bytes.size()) {
            // Growing while it is read: in steps, never past the limit's byte more.
            grew = true;
            bytes.resize(qsizetype(std::min<qint64>(largest + 1, std::max<qint64>(2 * have, 64 * 1024))));
        }
        const qint64 got = file.read(bytes.data() + have, bytes.size() - have);
        if (got < 0)
            return Refused(why, {FileRefusal::Kind::System, file.errorString()});
        if (got == 0)
            break;
        have += got;
    }
    if (have > largest)
        return Refused(why, {FileRefusal::Kind::TooLarge});
    bytes.truncate(qsizetype(have));
    if (grew)
        bytes.squeeze();
    return bytes;
}
