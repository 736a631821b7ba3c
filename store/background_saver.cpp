// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/background_saver.h"

#include "platform/platform.h"
#include "store/whole_file.h"

BackgroundSaver::BackgroundSaver()
{
    pool.setMaxThreadCount(1);
}

BackgroundSaver::~BackgroundSaver()
{
    pool.waitForDone();
}

void BackgroundSaver::Save(std::vector<FileWrite> files, Done done)
{
    // The destructor waits for the pool, so `this` outlives the job; a result
    // still queued when it goes is dropped with it.
    pool.start([this, files = std::move(files), done = std::move(done)] {
        SaveOutcome outcome;
        for (FileWrite file : files) {
            // As late as can be, so that little time is left for a change
            // between the look and the write.
            if (file.over && !StillAsSeen(*file.over, file.path)) {
                outcome.changed.push_back(file.path);
                continue;
            }
            if (const auto error = WriteWholeTextFile(file.path, file.bytes)) {
                outcome.failed_path = file.path;
                outcome.reason = *error;
                break;
            }
            if (Sighting seen = Look(file.path); seen.bytes == ThePlatform().AsOnDisk(file.bytes))
                file.seen = std::move(seen);
            outcome.written.push_back(std::move(file));
        }
        QMetaObject::invokeMethod(this, [outcome, done] { done(outcome); }, Qt::QueuedConnection);
    });
}

void BackgroundSaver::Wait()
{
    pool.waitForDone();
}
