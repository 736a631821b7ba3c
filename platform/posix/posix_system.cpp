// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/posix_system.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString SystemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

namespace posix {

FileFacts Stamp(const QString &path)
{
    FileFacts stamp;
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.id = (quint64(info.st_dev) << 40) ^ quint64(info.st_ino);
    stamp.size = info.st_size;
    stamp.modified_ns = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return stamp;
}

QByteArray FolderIdentity(const QString &folder, QString *why)
{
    struct stat status;
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) {
        if (why)
            *why = SystemReason();
        return {};
    }
    return QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino));
}

QString PrivateFolder(QString *why)
{
    const auto none = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    // Qt makes it, or refuses one that is not the user's own with mode 0700.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    // Without one (a session started without a login manager), never Qt's
    // fallback in the shared temporary folder, where another user may have
    // made it first.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return none(QStringLiteral("there is neither XDG_RUNTIME_DIR nor a home folder"));
    // A folder of its own, so that nothing else there is ever made private.
    const QString parent = QDir(cache).filePath(QStringLiteral("video-ticker"));
    const QString folder = QDir(parent).filePath(QStringLiteral("runtime"));
    const QByteArray native = QFile::encodeName(folder);
    if (!QDir().mkpath(parent) || (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST))
        return none(QStringLiteral("cannot make \"%1\": %2").arg(folder, SystemReason()));
    struct stat status;
    if (::lstat(native.constData(), &status) != 0)
        return none(QStringLiteral("cannot look at \"%1\": %2").arg(folder, SystemReason()));
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return none(QStringLiteral("\"%1\" is not a folder of this user's own").arg(folder));
    if ((status.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return none(QStringLiteral("cannot make \"%1\" private: %2").arg(folder, SystemReason()));
    return folder;
}

WaylandSocket WaylandDisplay()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return WaylandSocket::Unset;
    // Where the client library looks: a full path, or a name in the
    // runtime folder.
    const QByteArray path = name.startsWith('/') ? name : qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return WaylandSocket::Stale;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return WaylandSocket::Listening;  // cannot tell: Qt will
    const bool listening = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return listening ? WaylandSocket::Listening : WaylandSocket::Stale;
}

std::chrono::nanoseconds ProcessCpuTime()
{
    timespec used = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

}  // namespace posix
