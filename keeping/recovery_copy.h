// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What the host typed while "Ticker.txt" may not take it (another program's
// change waits for the host's answer) is kept in a copy of its own, in the
// user's state folder, never beside "Ticker.txt": one copy per working
// folder, offered back at the next start when the run ended before the
// answer was given.

// The folder the copies are kept in: "video-ticker/recovery" in
// $XDG_STATE_HOME (~/.local/state) on Linux, in the local application data
// folder on Windows.
QString RecoveryFolder();

// The copy's file name for the working folder `folder`, by its full path.
QString RecoveryFileName(const QString &folder);

// A copy's bytes: a first line that says what it is, a line that names the
// folder it belongs to, then the text as UTF-8.
QByteArray EncodeRecovery(const QString &folder, const QString &text);

// The text of a copy made for `folder`, in either line end; nothing when the
// bytes are no copy, or the copy of another folder.
std::optional<QString> DecodeRecovery(QByteArray bytes, const QString &folder);

// The copy of one working folder, kept in `state_folder`.
class RecoveryCopy {
public:
    RecoveryCopy(const QString &state_folder, QString working_folder);

    // Where it is kept, for a write of its bytes.
    const QString &Path() const { return path; }
    // The bytes that keep `text`; the folder is made if needed.
    QByteArray Bytes(const QString &text) const;
    // The text kept, or nothing when there is no copy (or none of ours).
    std::optional<QString> Read() const;
    // The copy gone; true when there is none left.
    bool Clear() const;

private:
    QString folder;
    QString path;
};
