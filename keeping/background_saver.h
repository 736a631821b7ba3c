// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QMutex>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "keeping/known_file.h"

struct FileWrite {
    QString path;
    QByteArray bytes;
    // Written only over this version of the file: another program's change
    // is never written over unseen.
    std::optional<Sighting> over;
    // Once written: the file as it is then; nothing when it no longer holds
    // these bytes (another program was quicker).
    std::optional<Sighting> seen = {};
};

struct SaveOutcome {
    std::vector<FileWrite> written;  // in order, as on disk now
    std::vector<QString> changed;    // left alone: not the version `over`
    std::optional<QString> failed_path;
    QString reason;
};

// Writes and reads files on a thread of its own, so that a slow disk never
// holds up the ticker. One job at a time, in the order asked; within a save
// the files are written in order and a failure stops the rest; a file changed
// on disk is left alone, and the rest still written.
class BackgroundSaver : public QObject {
public:
    using Done = std::function<void(const SaveOutcome &)>;
    using Seen = std::function<void(const Sighting &)>;

    BackgroundSaver();
    ~BackgroundSaver() override;

    // `done` runs later on this object's thread, by a queued call (or in
    // Settle), in the order the jobs were asked for.
    void Save(std::vector<FileWrite> files, Done done);
    // A look at `path` once the saves asked before it have ended; `seen` runs
    // as a save's `done` does, after theirs.
    void Look(const QString &path, Seen seen);
    // Removes the file at `path` once the jobs asked before have ended.
    void Remove(const QString &path);
    // Until every job asked for has ended, and each result still waiting has
    // run, here and now, without handling any other event; a result may ask
    // for more jobs, which are waited for too.
    void Settle();
    // Until every job asked for has reached the disk, running no result.
    void Wait();

private:
    void Start(std::function<std::function<void()>()> job);
    // Runs the results that have arrived, in order; false when there were none.
    bool RunResults();

    QThreadPool pool;
    QMutex results_lock;
    std::deque<std::function<void()>> results;
};
