// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ends.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <cstdio>

#include "configuration/message_boxes.h"
#include "keeping/kept_files.h"
#include "platform/platform_process.h"
#include "store/message_file.h"
#include "store/whole_file.h"

Ends::Ends(KeptFiles *kept) : QObject(kept), files(kept) {}

bool Ends::BeforeClose(QWidget *box_parent)
{
    files->LookBeforeClose();
    if (files->QuestionOpen()) {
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
            files->TakeFileTextAtClose();
        else if (answer == QMessageBox::Save)
            files->KeepEditorTextAtClose();
        else
            return false;
    }
    files->StopSaving();
    files->WaitForWrites();
    return true;
}

void Ends::EndOnRequest()
{
    end_signals = TheProcess().WatchEndRequests([this] { EndWithoutBox(); });
    // The end of the desktop session, and on Windows shutdown and logoff.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) {
        files->WaitForSaves();
        files->WriteBothNow();
    });
}

void Ends::EndWithoutBox()
{
    files->StopSaving();
    files->WaitForSaves();
    exit_status = files->WriteBothNow() ? 0 : 1;
    // Ends every event loop, a box's too, so that nothing is deleted under an
    // open box; the windows go with the application object.
    QCoreApplication::exit(exit_status);
}

void Ends::EndWithoutDisplay()
{
    const bool written = files->WriteBothWithoutDisplay();
    std::fprintf(stderr, "%s\n",
                 written ? "The display was lost; both files were written."
                         : "The display was lost; a file could not be written.");
    exit_status = 1;
}
