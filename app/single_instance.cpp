// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// How long a later start waits for a copy that holds the folder to answer: it
// may be starting up on a busy machine.
constexpr int answer_wait_ms = 15000;

QString SystemReason()
{
#ifdef Q_OS_WIN
    return qt_error_string(int(GetLastError()));
#else
    return QString::fromLocal8Bit(std::strerror(errno));
#endif
}

}  // namespace

QByteArray FolderIdentity(const QString &folder, QString *why)
{
#ifdef Q_OS_WIN
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(folder).utf16()), 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
    if (!known && why)
        *why = SystemReason();
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    if (!known)
        return {};
    return QByteArray::number(quint64(info.dwVolumeSerialNumber)) + ':'
         + QByteArray::number((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
#else
    struct stat status;
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) {
        if (why)
            *why = SystemReason();
        return {};
    }
    return QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino));
#endif
}

QString PrivateFolder(QString *why)
{
    const auto none = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
#ifdef Q_OS_WIN
    // The user's own profile, which other users cannot write.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !QDir().mkpath(runtime))
        return none(QStandardPaths::displayName(QStandardPaths::RuntimeLocation));
    return runtime;
#else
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
#endif
}

SingleInstance::SingleInstance(const QString &folder, const QString &this_word) : word(this_word)
{
    QString why;
    const QByteArray identity = FolderIdentity(folder, &why);
    if (identity.isEmpty()) {
        reason = QStringLiteral("the folder cannot be looked at: %1").arg(why);
        return;
    }
    const QByteArray hash = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex();
    const QString key = QStringLiteral("video-ticker-") + QString::fromLatin1(hash.left(24));
    const QString own = PrivateFolder(&why);
    if (own.isEmpty()) {
        // Better two copies than none: the host would be locked out.
        warning = QStringLiteral("no private folder for the lock (%1): a second start in this folder "
                                 "runs a second copy")
                      .arg(why);
        return;
    }
#ifdef Q_OS_WIN
    // Named pipes are seen by every user: the name carries whose it is.
    server_name = key + u'-' + qEnvironmentVariable("USERNAME");
#else
    server_name = QDir(own).filePath(key);
#endif
    lock = std::make_unique<QLockFile>(QDir(own).filePath(key + QStringLiteral(".lock")));
    // Never stale by age: only a lock whose owner has died is taken over.
    lock->setStaleLockTime(0);
}

SingleInstance::Claimed SingleInstance::Claim()
{
    if (!lock)
        return reason.isEmpty() ? Claimed::Owner : Claimed::Refused;
    const QDeadlineTimer deadline(answer_wait_ms);
    for (;;) {
        // Takes over the lock of a copy that has died.
        if (lock->tryLock(0)) {
            Serve();
            return Claimed::Owner;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            reason = QStringLiteral("cannot make the lock \"%1\"").arg(QDir::toNativeSeparators(lock->fileName()));
            return Claimed::Refused;
        }
        // The owner listens from the moment it holds the lock, and answers
        // once its windows are up.
        const int left = int(deadline.remainingTime());
        if (AskToComeForward(left))
            return Claimed::Forwarded;
        if (deadline.hasExpired())
            break;
        // A lock whose owner died before it wrote its name in it (a power
        // cut) never looks stale. A live owner holds its lock from a moment
        // after making it, so one older than that which nobody holds goes.
        const QDateTime made = QFileInfo(lock->fileName()).lastModified();
        if (made.isValid() && made.msecsTo(QDateTime::currentDateTime()) > 2000)
            lock->removeStaleLockFile();
        QThread::msleep(50);
    }
    reason = QStringLiteral("another copy holds \"%1\" but does not answer")
                 .arg(QDir::toNativeSeparators(lock->fileName()));
    return Claimed::Refused;
}

bool SingleInstance::AskToComeForward(int wait_ms)
{
    QLocalSocket socket;
    socket.connectToServer(server_name);
    if (!socket.waitForConnected(std::min(wait_ms, 1000)))
        return false;
    // Its process id first: only then may it take the foreground.
    const QDeadlineTimer deadline(wait_ms);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    const QByteArray hello = socket.readLine().trimmed();
    if (!hello.startsWith("pid "))
        return false;
    running_pid = hello.mid(4).toLongLong();
#ifdef Q_OS_WIN
    // This start was given the foreground by the host's click: pass it on.
    AllowSetForegroundWindow(DWORD(running_pid));
#endif
    socket.write(QStringLiteral("show %1\n").arg(word).toUtf8());
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(2000);
    return true;
}

void SingleInstance::Serve()
{
    // A socket left by a copy that was killed would make listen() fail; only
    // the lock's owner ever removes it.
    QLocalServer::removeServer(server_name);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(server_name))
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("A second start in this folder cannot reach this copy: %1")
                                    .arg(server.errorString())));
    QObject::connect(&server, &QLocalServer::newConnection, &server, [this] {
        while (QLocalSocket *peer = server.nextPendingConnection()) {
            peer->write(QByteArray("pid ") + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
            const auto read = [this, peer] {
                while (peer->canReadLine()) {
                    const QString line = QString::fromUtf8(peer->readLine()).trimmed();
                    if (!line.startsWith(QStringLiteral("show")) || !on_show)
                        continue;
                    const QString later = line.section(u' ', 1, 1);
                    // A box shown from here would run an event loop inside the
                    // socket's signal, and the socket may be deleted in it.
                    QMetaObject::invokeMethod(qApp, [show = on_show, later] { show(later); }, Qt::QueuedConnection);
                }
            };
            QObject::connect(peer, &QLocalSocket::readyRead, peer, read);
            QObject::connect(peer, &QLocalSocket::disconnected, peer, [peer, read] {
                read();
                peer->deleteLater();
            });
            read();
        }
    });
}

void SingleInstance::Listen(std::function<void(const QString &)> show)
{
    on_show = std::move(show);
}
