// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/posix_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/lock_folder.h"

namespace {

QString SystemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// `folder`, made where missing with mode 0700, checked to be a folder of the
// user's own and no link, and made private again where something opened it;
// what is wrong with it, or nothing.
QString MadePrivate(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (!QDir().mkpath(QFileInfo(folder).path()) || (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST))
        return QStringLiteral("cannot make \"%1\": %2").arg(folder, SystemReason());
    struct stat status;
    if (::lstat(native.constData(), &status) != 0)
        return QStringLiteral("cannot look at \"%1\": %2").arg(folder, SystemReason());
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return QStringLiteral("\"%1\" is not a folder of this user's own").arg(folder);
    if ((status.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return QStringLiteral("cannot make \"%1\" private: %2").arg(folder, SystemReason());
    return {};
}

}  // namespace

namespace posix {

QByteArray NativeName(const QString &path)
{
    constexpr char16_t first = 0xDC80, last = 0xDCFF;
    QByteArray bytes;
    qsizetype done = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // A low surrogate after a high one is half of a character.
        if (c < first || c > last || (i > 0 && path[i - 1].isHighSurrogate()))
            continue;
        bytes += QFile::encodeName(path.mid(done, i - done));
        bytes += char(c - 0xDC00);
        done = i + 1;
    }
    return bytes + QFile::encodeName(path.mid(done));
}

}  // namespace posix

QByteArray PosixFolders::FolderIdentity(const QString &folder, QString *why)
{
    struct stat status;
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) {
        if (why)
            *why = SystemReason();
        return {};
    }
    return QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino));
}

QString PosixFolders::PrivateFolder(QString *why)
{
    UserFolders folders;
    folders.runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    folders.state = qEnvironmentVariable("XDG_STATE_HOME");
    folders.home = qEnvironmentVariable("HOME");
    if (!LockFolderPlace({folders.runtime, {}, {}, {}}).isEmpty()) {
        // Qt makes it private, or refuses one that is not the user's own and
        // falls back on the shared temporary folder, where another user may
        // have made it first: that one only as checked below.
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && QDir::cleanPath(runtime) == QDir::cleanPath(folders.runtime))
            return runtime;
        folders.runtime.clear();
    }
    QString refused;
    const QString folder = LockFolderPlace(folders);
    if (folder.isEmpty())
        refused = QStringLiteral("there is neither XDG_RUNTIME_DIR nor a home folder");
    else if ((refused = MadePrivate(folder)).isEmpty())
        return folder;
    // Refused (another user's folder, a link): without a lock a second start
    // would run a second copy, so Qt's own runtime folder, which it makes in
    // the temporary folder, held to the same rules.
    const QString qt_runtime = LockFolderPlace({QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                                                {}, {}, {}});
    if (!qt_runtime.isEmpty() && MadePrivate(qt_runtime).isEmpty()) {
        if (why)
            *why = refused;
        return qt_runtime;
    }
    if (why)
        *why = refused;
    return {};
}

QString PosixFolders::StateFolder()
{
    // Qt names no state folder yet: the one the XDG base directories define.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    return QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
}

QString PosixFolders::LocalServerName(const QString &own, const QString &key)
{
    // The longest path a Unix socket can be named by.
    constexpr qsizetype socket_path_max = 107;
    const QString name = QDir(own).filePath(key);
    if (QFile::encodeName(name).size() <= socket_path_max)
        return name;
    // Too long (a long home folder's path): named through the folder held
    // open instead, a short path to the same place. Held for the process's
    // life, once for each folder.
    static QHash<QString, int> held;
    auto found = held.find(own);
    if (found == held.end()) {
        const int fd = ::open(QFile::encodeName(own).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return name;
        found = held.insert(own, fd);
    }
    return QStringLiteral("/proc/self/fd/%1/%2").arg(*found).arg(key);
}

WaylandSocket PosixWindows::WaylandDisplay()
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

std::chrono::nanoseconds PosixProcess::CpuTime()
{
    timespec used = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}
