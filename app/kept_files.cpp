#include "app/kept_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QSessionManager>
#include <cstdio>

#include "app/end_signals.h"
#include "app/follow_rule.h"
#include "app/message_boxes.h"
#include "store/message_file.h"
#include "store/settings_file.h"
#include "store/whole_file.h"
#include "ticker/text_prep.h"

namespace {

// The message file's bytes for an editor whose full text is `full_text`.
QByteArray AsWritten(const QString &full_text)
{
    return EncodeMessage(TrimTrailingNewlines(full_text));
}

void Complain(const QString &file, const QString &reason)
{
    std::fprintf(stderr, "%s\n",
                 qPrintable(QStringLiteral("Could not save \"%1\": %2").arg(ShownPath(file), reason)));
}

}  // namespace

KeptFiles::KeptFiles(QWidget *parent, Sources from)
    : QObject(parent), box_parent(parent), sources(std::move(from)), saver(std::make_unique<BackgroundSaver>())
{
    disk_message = saved_message = MessageBytes();
    disk_settings = SettingsBytes();
    save_timer.setSingleShot(true);
    connect(&save_timer, &QTimer::timeout, this, [this] { AutoSave(); });
    Watch();
}

KeptFiles::~KeptFiles() = default;

void KeptFiles::Watch()
{
    // Another program may feed the message file. A rename onto it (the
    // usual atomic save) ends the file's watch, so the folder is watched too.
    // By the names relative to the folder, which work whatever its own name.
    watcher = new QFileSystemWatcher(this);
    watcher->addPath(QStringLiteral("."));
    if (QFileInfo::exists(message_file_name))
        watcher->addPath(message_file_name);
    still_timer.setSingleShot(true);
    // A writer half-way through is given time to finish.
    still_timer.setInterval(300);
    connect(&still_timer, &QTimer::timeout, this, [this] { FollowMessageFile(); });
    const auto on_disk_change = [this] {
        if (!watcher->files().contains(message_file_name) && QFileInfo::exists(message_file_name))
            watcher->addPath(message_file_name);
        still_timer.start();
    };
    connect(watcher, &QFileSystemWatcher::fileChanged, this, on_disk_change);
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, on_disk_change);
}

void KeptFiles::Changed()
{
    const auto now = SaveSchedule::Clock::now();
    schedule.Changed(now);
    save_timer.start(*schedule.DueIn(now));
}

QByteArray KeptFiles::MessageBytes() const
{
    return AsWritten(sources.message());
}

QByteArray KeptFiles::SettingsBytes() const
{
    return EncodeSettings(sources.settings());
}

void KeptFiles::AutoSave()
{
    schedule.Saved();
    std::vector<FileWrite> files;
    if (const QByteArray message = MessageBytes(); !outside && message != disk_message)
        files.push_back({message_file_name, message});
    if (const QByteArray settings = SettingsBytes(); settings != disk_settings)
        files.push_back({settings_file_name, settings});
    if (files.empty())
        return;
    saver->Save(std::move(files), [this](const SaveOutcome &outcome) {
        for (const FileWrite &file : outcome.written) {
            if (file.path == message_file_name)
                disk_message = saved_message = file.bytes;
            else
                disk_settings = file.bytes;
        }
        // Tried again at the next change.
        if (outcome.failed_path)
            Complain(*outcome.failed_path, outcome.reason);
    });
}

void KeptFiles::WaitForSaves()
{
    saver->Wait();
    QCoreApplication::sendPostedEvents(saver.get());
}

void KeptFiles::FollowMessageFile()
{
    // The program's own saves are known before the file is looked at.
    WaitForSaves();
    QString why;
    const std::optional<QString> text = LoadMessage(message_file_name, &why);
    MessageOnDisk disk{text ? MessageOnDisk::Read : why.isEmpty() ? MessageOnDisk::Missing : MessageOnDisk::Unreadable,
                       text ? AsWritten(*text + u'\n') : QByteArray()};  // as if the editor held it
    switch (NextFollowStep(disk, saved_message, MessageBytes(), QuestionOpen())) {
    case FollowStep::Nothing:
        return;
    case FollowStep::Forget:
        // Nothing left to take: the next save writes the editor's text again.
        CloseQuestion();
        disk_message.reset();
        return;
    case FollowStep::Take:
        CloseQuestion();
        TakeMessage(*text, disk.text);
        return;
    case FollowStep::Ask:
        break;
    }
    const bool was_open = QuestionOpen();
    outside = Outside{*text, disk.text};
    if (!was_open)
        sources.question(true);
}

void KeptFiles::CloseQuestion()
{
    if (!outside)
        return;
    outside.reset();
    sources.question(false);
}

void KeptFiles::TakeFileText()
{
    if (!outside)
        return;
    const Outside taken = *outside;
    CloseQuestion();
    TakeMessage(taken.text, taken.as_written);
}

void KeptFiles::KeepEditorText()
{
    if (!outside)
        return;
    disk_message = saved_message = outside->as_written;
    CloseQuestion();
    AutoSave();
}

void KeptFiles::TakeMessage(const QString &text, const QByteArray &as_written)
{
    if (MessageBytes() != as_written)
        sources.take(text);
    disk_message = saved_message = as_written;
}

bool KeptFiles::BeforeClose()
{
    if (still_timer.isActive()) {
        still_timer.stop();
        FollowMessageFile();
    }
    if (outside) {
        // Closing is deliberate: here a box may ask.
        const auto answer =
            Ask(box_parent, {QMessageBox::Question, QStringLiteral("Ticker.txt changed"),
                             QStringLiteral("Another program changed \"%1\", and the editor holds changes "
                                            "that are not saved yet.\n\n"
                                            "Save writes the editor's text over the file.\n"
                                            "Discard takes the file's text instead.")
                                 .arg(ShownPath(message_file_name)),
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel});
        if (answer == QMessageBox::Discard)
            TakeFileText();
        else if (answer == QMessageBox::Save)
            CloseQuestion();
        else
            return false;
    }
    save_timer.stop();
    saver->Wait();
    return true;
}

bool KeptFiles::SaveBothQuietly()
{
    bool ok = true;
    if (const auto error = SaveMessage(TrimTrailingNewlines(sources.message()))) {
        Complain(message_file_name, *error);
        ok = false;
    }
    if (const auto error = SaveSettings(sources.settings())) {
        Complain(settings_file_name, *error);
        ok = false;
    }
    return ok;
}

void KeptFiles::EndOnRequest()
{
    end_signals = std::make_unique<EndSignals>([this] { EndWithoutBox(); });
    // The end of the desktop session, and on Windows shutdown and logoff.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) {
        saver->Wait();
        SaveBothQuietly();
    });
}

void KeptFiles::EndWithoutBox()
{
    save_timer.stop();
    saver->Wait();
    // The host's typing exists nowhere else, and the other program can write
    // its list again.
    if (outside)
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("Another program's change of \"%1\" was replaced by the "
                                               "editor's text.")
                                    .arg(ShownPath(message_file_name))));
    exit_status = SaveBothQuietly() ? 0 : 1;
    // Ends every event loop, a box's too, so that nothing is deleted under an
    // open box; the windows go with the application object.
    QCoreApplication::exit(exit_status);
}
