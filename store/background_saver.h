// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <vector>

#include "store/known_file.h"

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

// Writes files on a thread of its own, so that a slow disk never holds up the
// ticker. One save at a time, in the order asked; within a save the files are
// written in order and a failure stops the rest; a file changed on disk is
// left alone, and the rest still written.
class BackgroundSaver : public QObject {
public:
    using Done = std::function<void(const SaveOutcome &)>;

    BackgroundSaver();
    ~BackgroundSaver() override;

    // `done` runs later on this object's thread, from its event loop.
    void Save(std::vector<FileWrite> files, Done done);
    // Until every save asked for has reached the disk (their `done` still
    // waits for the event loop).
    void Wait();

private:
    QThreadPool pool;
};
