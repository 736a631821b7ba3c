#pragma once

#include <QLockFile>
#include <QLocalServer>
#include <QString>
#include <functional>
#include <memory>

// One program per folder: two copies writing the same two files would throw
// each other's edits away. The lock and the socket live in the system's
// temporary folder, named after the working folder's canonical path, so
// nothing is left in the host's folder and other folders run side by side.
class SingleInstance {
public:
    explicit SingleInstance(const QString &folder);

    // True when this process now owns the folder. False when another live
    // copy does; it has then been asked to show its configuration window.
    bool Claim();
    // Calls `on_show` whenever a later start asks this copy to come forward.
    void Listen(std::function<void()> on_show);

private:
    QString key;
    std::unique_ptr<QLockFile> lock;
    QLocalServer server;
};
