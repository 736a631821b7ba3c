// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/posix_system.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/links.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/qt_file.h"

// By bytes, relative to the working folder: Qt would make every name a full
// path of decoded text, which a folder name that is not UTF-8 or longer than
// PATH_MAX does not survive.

namespace {

FileRefusal SystemReason(int error = errno)
{
    return {FileRefusal::Kind::System, QString::fromLocal8Bit(std::strerror(error))};
}

// The file that `name` leads to through the links the rule lets the program
// follow, or why it does not go there. Every link on the way is judged in
// its own folder, those among the folders too and those their targets name,
// as the kernel does at each step: a folder of the host's swapped for a link
// by someone who can write where it stands leads nowhere. The name given
// back holds no link but, maybe, its last part when that does not exist.
struct Resolved {
    QByteArray name;
    std::optional<FileRefusal> refused;
};

Resolved Resolve(const QByteArray &name)
{
    // The parts left to walk, the next one last; `done` is the way walked,
    // with no link in it (empty: the working folder).
    QByteArrayList left = name.split('/');
    std::reverse(left.begin(), left.end());
    QByteArray done = name.startsWith('/') ? QByteArray("/") : QByteArray();
    const auto in_done = [&done](const QByteArray &part) {
        return done.isEmpty() ? part : done.endsWith('/') ? done + part : done + '/' + part;
    };
    int hops = 0;
    while (!left.isEmpty()) {
        const QByteArray part = left.takeLast();
        if (part.isEmpty() || part == ".")
            continue;
        const QByteArray next = in_done(part);
        struct stat entry;
        const bool there = ::lstat(next.constData(), &entry) == 0;
        if (!there || !S_ISLNK(entry.st_mode)) {
            done = next;
            if (there && S_ISDIR(entry.st_mode))
                continue;
            // What is not there, or is no folder, ends the walk: nothing
            // after it can be there.
            while (!left.isEmpty())
                if (const QByteArray rest = left.takeLast(); !rest.isEmpty() && rest != ".")
                    done = in_done(rest);
            break;
        }
        if (++hops > 40)
            return {next, SystemReason(ELOOP)};
        struct stat folder;
        if (::stat(done.isEmpty() ? "." : done.constData(), &folder) != 0)
            return {next, SystemReason()};
        if (!FollowsLink({unsigned(::geteuid()), unsigned(folder.st_uid),
                          (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0, unsigned(entry.st_uid)}))
            return {next, FileRefusal{FileRefusal::Kind::ForeignLink}};
        QByteArray target(qsizetype(entry.st_size) + 1, '\0');
        const ssize_t length = ::readlink(next.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size())
            return {next, length < 0 ? SystemReason() : SystemReason(ELOOP)};  // changed under us
        target.truncate(length);
        if (target.startsWith('/'))
            done = "/";
        const QByteArrayList parts = target.split('/');
        for (auto step = parts.crbegin(); step != parts.crend(); ++step)
            left.push_back(*step);
    }
    return {done.isEmpty() ? QByteArray(".") : done, std::nullopt};
}

// Why the resolved file is none of ours; nothing when it is, or is absent.
std::optional<FileRefusal> NotOurs(const Resolved &file, qint64 largest)
{
    if (file.refused)
        return file.refused;
    struct stat status;
    if (::lstat(file.name.constData(), &status) != 0)
        return std::nullopt;  // absent; opening it says why if it is not
    if (!S_ISREG(status.st_mode))
        return FileRefusal{FileRefusal::Kind::NotAFile};
    if (status.st_size > largest)
        return FileRefusal{FileRefusal::Kind::TooLarge};
    return std::nullopt;
}

}  // namespace

FileStamp PosixFiles::Stamp(const QString &path)
{
    FileStamp stamp;
    struct stat info = {};
    if (::stat(posix::NativeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.id = (quint64(info.st_dev) << 40) ^ quint64(info.st_ino);
    stamp.size = info.st_size;
    stamp.modified_ns = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return stamp;
}

std::optional<FileRefusal> PosixFiles::NotAFileOfOurs(const QString &path, qint64 largest)
{
    // A link to a device is a device.
    return NotOurs(Resolve(posix::NativeName(path)), largest);
}

std::optional<QByteArray> PosixFiles::ReadWholeFile(const QString &path, qint64 largest, FileRefusal *why)
{
    const Resolved file = Resolve(posix::NativeName(path));
    if (const auto reason = NotOurs(file, largest))
        return Refused(why, *reason);
    // No link followed that was not judged just now, and a FIFO swapped in
    // since cannot hold the program up.
    const int fd = ::open(file.name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Refused(why, errno == ENOENT ? FileRefusal{FileRefusal::Kind::Absent} : SystemReason());
    QFile opened;
    if (!opened.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refused(why, {FileRefusal::Kind::System, opened.errorString()});
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return Refused(why, {FileRefusal::Kind::NotAFile});
    return ReadOpened(opened, largest, why);
}

std::optional<FileRefusal> PosixFiles::WriteWholeFile(const QString &path, const QByteArray &bytes, qint64 largest,
                                                      const std::function<bool()> &may_replace)
{
    const Resolved file = Resolve(posix::NativeName(path));
    if (const auto reason = NotOurs(file, largest))
        return reason;
    // The host's own link keeps leading to the file: that one is replaced,
    // beside itself; a file the host has made read-only stays as it is.
    struct stat existing;
    const bool exists = ::stat(file.name.constData(), &existing) == 0;
    if (exists && ::access(file.name.constData(), W_OK) != 0)
        return SystemReason();
    // A new file beside the old one, renamed over it once it is whole: until
    // then the old file stays as it was.
    QByteArray temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = file.name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return SystemReason();
    }
    if (fd < 0)
        return SystemReason(EEXIST);
    const auto fail = [&](int error) -> std::optional<FileRefusal> {
        ::close(fd);
        ::unlink(temporary.constData());
        return SystemReason(error);
    };
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return fail(errno);
    // Each write reaches the system: a full disk takes part of one without a
    // word, and the next part then fails with the system's own reason.
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t part = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            return fail(part < 0 ? errno : ENOSPC);
        written += part;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SystemReason(error);
    }
    // A slow disk may take seconds over the sync.
    if (may_replace && !may_replace()) {
        ::unlink(temporary.constData());
        return FileRefusal{FileRefusal::Kind::LeftAsItWas};
    }
    if (::rename(temporary.constData(), file.name.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SystemReason(error);
    }
    return std::nullopt;
}

QString PosixFiles::WorkingFolder()
{
    // Remembered, for a folder deleted while the program runs: the system
    // then no longer names it.
    static QString last_seen;
    if (char *folder = ::getcwd(nullptr, 0)) {
        last_seen = QFile::decodeName(folder);
        std::free(folder);
    }
    return last_seen;
}
