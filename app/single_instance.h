#pragma once

#include <QLockFile>
#include <QLocalServer>
#include <QString>
#include <functional>
#include <memory>

// One program per folder: two copies writing the same two files would throw
// each other's edits away. The lock and the socket live in the user's own
// runtime folder (mode 0700, so no other user can put one there), named after
// the working folder's canonical path; nothing is left in the host's folder,
// and other folders run side by side.
class SingleInstance {
public:
    // `word` says which program this is ("slow" or "fast"); a later start
    // sends its own to the running copy.
    SingleInstance(const QString &folder, const QString &word);

    enum class Claimed {
        Owner,      // this process now owns the folder
        Forwarded,  // another live copy does, and has been asked to come forward
        Refused,    // neither: `Reason()` says why
    };
    Claimed Claim();
    QString Reason() const { return reason; }

    // Calls `on_show` with the later start's word whenever one asks this copy
    // to come forward; from the event loop, never from inside the socket's
    // own signals.
    void Listen(std::function<void(const QString &word)> on_show);

private:
    QString word;
    QString server_name;
    QString reason;
    std::unique_ptr<QLockFile> lock;
    QLocalServer server;
};
