#include "store/background_saver.h"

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
        for (const FileWrite &file : files) {
            if (const auto error = WriteWholeTextFile(file.path, file.bytes)) {
                outcome.failed_path = file.path;
                outcome.reason = *error;
                break;
            }
            outcome.written.push_back(file);
        }
        QMetaObject::invokeMethod(this, [outcome, done] { done(outcome); }, Qt::QueuedConnection);
    });
}

void BackgroundSaver::Wait()
{
    pool.waitForDone();
}
