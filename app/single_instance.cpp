// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "platform/platform_folders.h"
#include "platform/platform_windows.h"

namespace {

// How long a later start waits for a copy that holds the folder to answer: it
// may be starting up on a busy machine.
constexpr int answer_wait_ms = 15000;
// A start that has waited this long says so, and then looks again this often.
constexpr int said_after_ms = 1000;
constexpr int step_ms = 50;

}  // namespace

QByteArray FolderIdentity(const QString &folder, QString *why)
{
    return TheFolders().FolderIdentity(folder, why);
}

QString PrivateFolder(QString *why)
{
    return TheFolders().PrivateFolder(why);
}

QString NotALockFile(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    const QString remove = QStringLiteral(": remove it, and start again");
    if (info.isSymLink())
        return QStringLiteral("\"%1\" is a link, not a regular file").arg(shown) + remove;
    if (!info.exists() || info.isFile())
        return {};
    if (info.isDir())
        return QStringLiteral("\"%1\" is a folder, not a regular file").arg(shown) + remove;
    return QStringLiteral("\"%1\" is not a regular file (a FIFO or a device)").arg(shown) + remove;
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
    key = QStringLiteral("video-ticker-") + QString::fromLatin1(hash.left(24));
    why.clear();
    const QString own = PrivateFolder(&why);
    if (own.isEmpty()) {
        // Better two copies than none: the host would be locked out.
        warning = QStringLiteral("No private folder for the lock (%1): a second start in this folder "
                                 "runs a second copy.")
                      .arg(why);
        return;
    }
    if (!why.isEmpty())
        warning = QStringLiteral("The lock's usual folder is refused (%1): it is kept in \"%2\" instead, "
                                 "where a second start in this folder finds this copy.")
                      .arg(why, QDir::toNativeSeparators(own));
    own_folder = own;
    server_name = TheFolders().LocalServerName(own, key);
    lock = std::make_unique<QLockFile>(QDir(own).filePath(key + QStringLiteral(".lock")));
    // Never stale by age: only a lock whose owner has died is taken over.
    lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    // Removed while its name, which may lead through the held-open folder, still reaches it.
    server.close();
}

SingleInstance::Claimed SingleInstance::Claim(const std::function<bool()> &waiting)
{
    if (!lock)
        return reason.isEmpty() ? Claimed::Owner : Claimed::Refused;
    QElapsedTimer waited;
    waited.start();
    const auto still_waiting = [&] { return waited.elapsed() < said_after_ms || !waiting || waiting(); };
    const QDeadlineTimer deadline(answer_wait_ms);
    for (;;) {
        // Nothing but a lock file is read or waited for.
        const QString wrong = NotALockFile(lock->fileName());
        if (!wrong.isEmpty()) {
            reason = wrong;
            return Claimed::Refused;
        }
        // Takes over the lock of a copy that has died.
        if (lock->tryLock(0)) {
            Serve();
            RemoveStale();
            return Claimed::Owner;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            reason = QStringLiteral("cannot make the lock \"%1\"").arg(QDir::toNativeSeparators(lock->fileName()));
            return Claimed::Refused;
        }
        // The owner listens from the moment it holds the lock, and answers
        // once its windows are up.
        if (AskToComeForward(deadline, still_waiting))
            return Claimed::Forwarded;
        if (gave_up)
            return Claimed::GaveUp;
        if (deadline.hasExpired())
            break;
        // A lock whose owner died before it wrote its name in it (a power
        // cut) never looks stale. A live owner holds its lock from a moment
        // after making it, so one older than that which nobody holds goes.
        const QDateTime made = QFileInfo(lock->fileName()).lastModified();
        if (made.isValid() && made.msecsTo(QDateTime::currentDateTime()) > 2000)
            lock->removeStaleLockFile();
        if (!still_waiting())
            return Claimed::GaveUp;
        QThread::msleep(step_ms);
    }
    qint64 pid = 0;
    QString host, application;
    const QString copy = lock->getLockInfo(&pid, &host, &application) && pid > 0
                           ? QStringLiteral("another copy (process %1)").arg(pid)
                           : QStringLiteral("another copy");
    reason = QStringLiteral("%1 holds \"%2\" but has not answered in %3 s")
                 .arg(copy, QDir::toNativeSeparators(lock->fileName()))
                 .arg(answer_wait_ms / 1000);
    return Claimed::Refused;
}

bool SingleInstance::AskToComeForward(const QDeadlineTimer &deadline, const std::function<bool()> &still_waiting)
{
    QLocalSocket socket;
    socket.connectToServer(server_name);
    // A step at a time, so that a long wait can be said.
    const auto wait_until = [&](const QDeadlineTimer &until, auto done, auto step) {
        while (!done()) {
            if (until.hasExpired() || socket.state() == QLocalSocket::UnconnectedState)
                return false;
            step(int(std::min<qint64>(until.remainingTime(), step_ms)));
            if (!still_waiting()) {
                gave_up = true;
                return false;
            }
        }
        return true;
    };
    if (!wait_until(QDeadlineTimer(std::min<qint64>(deadline.remainingTime(), 1000)),
                    [&] { return socket.state() == QLocalSocket::ConnectedState; },
                    [&](int ms) { socket.waitForConnected(ms); }))
        return false;
    // Its process id first: only then may it take the foreground.
    if (!wait_until(deadline, [&] { return socket.canReadLine(); }, [&](int ms) { socket.waitForReadyRead(ms); }))
        return false;
    const QByteArray hello = socket.readLine().trimmed();
    if (!hello.startsWith("pid "))
        return false;
    running_pid = hello.mid(4).toLongLong();
    // This start was given the foreground by the host's click: pass it on.
    TheWindows().AllowForeground(running_pid);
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

void SingleInstance::RemoveStale() const
{
    const QDir own(own_folder);
    QStringList keys;
    const QString lock_end = QStringLiteral(".lock");
    // Sockets are "system" files to Qt.
    for (const QString &name : own.entryList({QStringLiteral("video-ticker-*")}, QDir::Files | QDir::System)) {
        const QString other = name.endsWith(lock_end) ? name.chopped(lock_end.size()) : name;
        if (other != key && !other.contains(u'.') && !keys.contains(other))
            keys.append(other);
    }
    for (const QString &other : keys) {
        const QString path = own.filePath(other + lock_end);
        if (!NotALockFile(path).isEmpty())
            continue;
        QLockFile dead(path);
        // Taken only from an owner that died on this machine: a live one's,
        // or one of another machine sharing the folder, stays.
        dead.setStaleLockTime(0);
        if (!dead.tryLock(0))
            continue;
        // Held now, so no copy of that folder serves on the socket.
        QLocalServer::removeServer(TheFolders().LocalServerName(own_folder, other));
        dead.unlock();
    }
}

void SingleInstance::Listen(std::function<void(const QString &)> show)
{
    on_show = std::move(show);
}
