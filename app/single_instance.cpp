#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

SingleInstance::SingleInstance(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    key = QStringLiteral("video-ticker-") + QString::fromLatin1(hash.left(24));
    lock = std::make_unique<QLockFile>(QDir::temp().filePath(key + QStringLiteral(".lock")));
    // Never stale by age: only a lock whose owner has died is taken over.
    lock->setStaleLockTime(0);
}

bool SingleInstance::Claim()
{
    if (lock->tryLock(0))
        return true;
    QLocalSocket socket;
    socket.connectToServer(key);
    if (socket.waitForConnected(2000)) {
        socket.write("show\n");
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        return false;
    }
    // Locked, but nobody answers: the owner died between lock and listen, or
    // hangs. Take the folder over rather than refuse to start.
    lock->removeStaleLockFile();
    return lock->tryLock(0);
}

void SingleInstance::Listen(std::function<void()> on_show)
{
    // A socket left by a copy that was killed would make listen() fail.
    QLocalServer::removeServer(key);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(key);
    QObject::connect(&server, &QLocalServer::newConnection, &server, [this, on_show] {
        while (QLocalSocket *peer = server.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            on_show();
        }
    });
}
