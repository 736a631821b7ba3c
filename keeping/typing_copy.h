// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "keeping/background_saver.h"
#include "keeping/recovery_copy.h"

// The host's typing kept in a copy of its own where "Ticker.txt" may not
// take it: the earlier run's, while it is on offer, and this run's while the
// file may not take it (the question about another program's change is
// open, or the file was not read) or has not taken it yet. Nothing typed is
// ever only in the editor for longer than a save.
class TypingCopy {
public:
    // The editor's message as it is now, for the copy.
    struct Typing {
        bool typed = false;    // it differs from what it and the file last agreed on
        bool at_risk = false;  // "Ticker.txt" may not take it now
        QString text = {};     // as the file would keep it
    };
    // A write of the copy in the background that failed.
    using Failed = std::function<void(const QString &path, const QString &reason)>;

    TypingCopy(const QString &folder, const QString &working_folder, BackgroundSaver &saver, Failed failed);

    // Typing kept by a run that ended before "Ticker.txt" took it, if any;
    // it stays kept until it is taken or given up.
    const std::optional<QString> &Earlier() const { return earlier; }
    void DropEarlier(const Typing &now);

    // The copy brought in step with `now`, in the background: within `save`
    // when given, and removed only without it, since that save may be the
    // one that writes the typing to "Ticker.txt".
    void Keep(const Typing &now, std::vector<FileWrite> *save = nullptr);
    // The same, now, at an end: `typing_in_file`, the editor's text has just
    // been written there. The system's reason when the copy could not be
    // written.
    std::optional<QString> KeepNow(const Typing &now, bool typing_in_file);

    const QString &Path() const { return recovery.Path(); }
    // A save that was to write the copy failed before it: what is on disk
    // is not known.
    void Unknown() { copy_bytes.reset(); }

private:
    // What the copy is to hold; nothing when neither run has typing to keep.
    std::optional<QString> ToKeep(const Typing &now, bool typing_in_file);

    RecoveryCopy recovery;
    BackgroundSaver &saver;
    Failed failed;
    std::optional<QString> earlier;
    // This run's typing is kept: once kept, until the file has it.
    bool typing_kept = false;
    // The bytes last asked to be written there (empty: no copy; nothing:
    // unknown after a failure).
    std::optional<QByteArray> copy_bytes;
};
