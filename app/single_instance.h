// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QLockFile>
#include <QLocalServer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/lock_folder.h"

// One program per folder: two copies writing the same two files would throw
// each other's edits away. The lock and the socket live in a private folder
// of the user's own (see LockFolderPlace), named after the working folder's
// identity on disk rather than its name, so that every name of one folder
// finds the same copy; nothing is left in the host's folder, and other
// folders run side by side.
//
// A later start talks to the running copy in lines: the running copy says
// "pid <its process id>", the later start answers "show <word>".
class SingleInstance {
public:
    // `folder` is the working folder; `word` says which program this is
    // ("slow" or "fast"), and a later start sends its own to the running copy.
    SingleInstance(const QString &folder, const QString &word);

    ~SingleInstance();

    enum class Claimed {
        Owner,      // this process now owns the folder, and answers later starts
        Forwarded,  // another live copy does, and has been asked to come forward
        Refused,    // neither: `Reason()` says why
        GaveUp,     // the host stopped waiting for the copy that holds it
    };
    // A copy that holds the folder but is still starting up counts as
    // running: this waits for it to answer, 15 s at most. Once it has waited
    // a second, it calls `waiting` every 50 ms or so until it is done, to say
    // that it waits; false from it stops the wait.
    Claimed Claim(const std::function<bool()> &waiting = {});
    QString Reason() const { return reason; }
    // Said on standard error and in the window when the lock's usual folder
    // is refused and it is kept elsewhere, or there is no private folder for
    // it at all and the program runs without one; empty otherwise.
    QString Warning() const { return warning; }
    // The lock file's path; empty without a private folder.
    QString LockPath() const { return lock ? lock->fileName() : QString(); }
    // After Forwarded: the running copy's process id, as it said through the
    // pipe (0 if it did not).
    qint64 RunningPid() const { return running_pid; }

    // Calls `on_show` with the later start's word whenever one asks this copy
    // to come forward; from the event loop, never from inside the socket's
    // own signals.
    void Listen(std::function<void(const QString &word)> on_show);

private:
    // Whether the copy that holds the lock answered by `deadline`; sets
    // `gave_up` when `still_waiting` said to stop.
    bool AskToComeForward(const QDeadlineTimer &deadline, const std::function<bool()> &still_waiting);
    void Serve();
    // Removes the locks and sockets of other folders' copies that died
    // (killed, or a power cut) and left them: only those QLockFile knows to
    // be dead, never one held.
    void RemoveStale() const;

    QString word;
    QString key;
    QString own_folder;
    QString server_name;
    QString reason;
    QString warning;
    qint64 running_pid = 0;
    bool gave_up = false;
    std::unique_ptr<QLockFile> lock;
    QLocalServer server;
    std::function<void(const QString &)> on_show;
};

// The folder's identity on disk, the same whatever name reaches it: device
// and inode, or on Windows the volume and file index. Empty, with the
// system's reason in `why`, when the folder cannot be looked at.
QByteArray FolderIdentity(const QString &folder, QString *why = nullptr);


// That folder, made where missing: "video-ticker/lock" with mode 0700, and
// checked to be a folder of the user's own and no link; when it is refused,
// Qt's own runtime folder held to the same rules, with the refusal in `why`.
// Empty, with the reason in `why`, when there is none.
QString PrivateFolder(QString *why = nullptr);

// What is wrong with what stands where a lock file belongs, if anything: a
// FIFO would hang the start, a device would be read without end, and a link
// or a folder never has an owner to answer. Empty for a lock file or nothing.
QString NotALockFile(const QString &path);
