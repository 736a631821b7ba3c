#include "app/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString &folder, const QString &this_word) : word(this_word)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString key = QStringLiteral("video-ticker-") + QString::fromLatin1(hash.left(24));
    // Qt makes it, or refuses one that is not the user's own with mode 0700.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !QDir().mkpath(runtime)) {
        reason = QStringLiteral("there is no private runtime folder for this user (XDG_RUNTIME_DIR)");
        return;
    }
#ifdef Q_OS_WIN
    // Named pipes are seen by every user: the name carries whose it is.
    server_name = key + u'-' + qEnvironmentVariable("USERNAME");
#else
    server_name = QDir(runtime).filePath(key);
#endif
    lock = std::make_unique<QLockFile>(QDir(runtime).filePath(key + QStringLiteral(".lock")));
    // Never stale by age: only a lock whose owner has died is taken over.
    lock->setStaleLockTime(0);
}

SingleInstance::Claimed SingleInstance::Claim()
{
    if (!lock)
        return Claimed::Refused;
    if (lock->tryLock(0))
        return Claimed::Owner;
    QLocalSocket socket;
    socket.connectToServer(server_name);
    if (socket.waitForConnected(2000)) {
        socket.write(QStringLiteral("show %1\n").arg(word).toUtf8());
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        return Claimed::Forwarded;
    }
    // Locked, but nobody answers: the owner died between lock and listen, or
    // hangs. Take the folder over rather than refuse to start.
    lock->removeStaleLockFile();
    if (lock->tryLock(0))
        return Claimed::Owner;
    reason = QStringLiteral("another copy holds \"%1\" but does not answer").arg(lock->fileName());
    return Claimed::Refused;
}

void SingleInstance::Listen(std::function<void(const QString &)> on_show)
{
    // A socket left by a copy that was killed would make listen() fail.
    QLocalServer::removeServer(server_name);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(server_name);
    QObject::connect(&server, &QLocalServer::newConnection, &server, [this, on_show] {
        while (QLocalSocket *peer = server.nextPendingConnection()) {
            const auto read = [peer, on_show] {
                while (peer->canReadLine()) {
                    const QString line = QString::fromUtf8(peer->readLine()).trimmed();
                    if (!line.startsWith(QStringLiteral("show")))
                        continue;
                    const QString later = line.section(u' ', 1, 1);
                    // A box shown from here would run an event loop inside the
                    // socket's signal, and the socket may be deleted in it.
                    QMetaObject::invokeMethod(qApp, [on_show, later] { on_show(later); }, Qt::QueuedConnection);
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
