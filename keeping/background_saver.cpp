// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/background_saver.h"

#include <QFile>

#include "platform/platform_files.h"
#include "store/whole_file.h"

BackgroundSaver::BackgroundSaver()
{
    pool.setMaxThreadCount(1);
}

BackgroundSaver::~BackgroundSaver()
{
    pool.waitForDone();
}

void BackgroundSaver::Start(std::function<std::function<void()>()> job)
{
    // The destructor waits for the pool, so `this` outlives the job; a result
    // still waiting when it goes is dropped with it.
    pool.start([this, job = std::move(job)] {
        std::function<void()> result = job();
        if (!result)
            return;
        {
            const QMutexLocker locked(&results_lock);
            results.push_back(std::move(result));
        }
        QMetaObject::invokeMethod(this, [this] { RunResults(); }, Qt::QueuedConnection);
    });
}

bool BackgroundSaver::RunResults()
{
    bool ran = false;
    for (;;) {
        std::function<void()> next;
        {
            const QMutexLocker locked(&results_lock);
            if (results.empty())
                return ran;
            next = std::move(results.front());
            results.pop_front();
        }
        next();
        ran = true;
    }
}

void BackgroundSaver::Save(std::vector<FileWrite> files, Done done)
{
    Start([files = std::move(files), done = std::move(done)]() -> std::function<void()> {
        SaveOutcome outcome;
        for (FileWrite file : files) {
            // Before the write, and again once the new file is whole, just
            // before it takes the old one's place, so that little time is
            // left for a change between the look and the write however slow
            // the disk.
            bool changed = false;
            const auto still_as_seen = [&] {
                changed = file.over && !StillAsSeen(*file.over, file.path);
                return !changed;
            };
            const auto error = still_as_seen() ? WriteWholeTextFile(file.path, file.bytes, still_as_seen)
                                               : std::nullopt;
            if (changed) {
                outcome.changed.push_back(file.path);
                continue;
            }
            if (error) {
                outcome.failed_path = file.path;
                outcome.reason = *error;
                break;
            }
            if (Sighting seen = ::Look(file.path); seen.bytes == TheFiles().AsOnDisk(file.bytes))
                file.seen = std::move(seen);
            outcome.written.push_back(std::move(file));
        }
        return [outcome = std::move(outcome), done] { done(outcome); };
    });
}

void BackgroundSaver::Look(const QString &path, Seen seen)
{
    Start([path, seen = std::move(seen)]() -> std::function<void()> {
        return [sighting = ::Look(path), seen] { seen(sighting); };
    });
}

void BackgroundSaver::Remove(const QString &path)
{
    Start([path]() -> std::function<void()> {
        QFile::remove(path);
        return {};
    });
}

void BackgroundSaver::Settle()
{
    do
        pool.waitForDone();
    while (RunResults());
}

void BackgroundSaver::Wait()
{
    pool.waitForDone();
}
