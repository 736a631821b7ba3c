// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

#include "folder_helpers.h"
#include "keeping/kept_files.h"

// The keeper with a message and settings of its own instead of windows, in a
// scratch working directory; boxes are answered with `answer`.
class Keeper : public InScratchFolder {
protected:
    void SetUp() override
    {
        InScratchFolder::SetUp();
        answer = QMessageBox::Save;
    }
    void TearDown() override
    {
        files.reset();
        InScratchFolder::TearDown();
    }
    void Start()
    {
        files = std::make_unique<KeptFiles>(
            nullptr, KeptFiles::Sources{[this] { return message; }, [this] { return settings; },
                                        [this](const QString &text) { message = text + u'\n'; },
                                        [this](bool open) {
                                            questions += open ? 1 : 0;
                                            question_open = open;
                                        },
                                        [this](const QString &why) { notice = why; }});
        Listen();
    }
    // What the keeper's looks took and how many automatic saves ended, for
    // the waits.
    void Listen()
    {
        files->OnLooked([this](const Sighting &seen, bool taken) {
            if (taken)
                looks.push_back(seen.stamp);
        });
        files->OnSaved([this] { ++saves_ended; });
    }
    // Until a look has taken "Ticker.txt" as it is now.
    bool Followed(int ms = 3000)
    {
        const FileStamp now = StampOf("Ticker.txt");
        return SpinUntil([&] { return std::find(looks.begin(), looks.end(), now) != looks.end(); }, ms);
    }
    // The host's typing: the editor tells the keeper of each change.
    void Type(const QString &text)
    {
        message = text;
        if (files)
            files->Changed();
    }
    // What an end writes, without the end itself (app/ends.h).
    bool EndWrite()
    {
        files->StopSaving();
        files->WaitForSaves();
        return files->WriteBothNow();
    }
    void Save()
    {
        files->AutoSave();
        files->WaitForSaves();
    }

    QString message = QStringLiteral("Ann\n");
    TickerSettings settings;
    std::unique_ptr<KeptFiles> files;
    int questions = 0;  // how often a question was put
    bool question_open = false;
    QString notice;  // why the last automatic save failed
    std::vector<FileStamp> looks;
    int saves_ended = 0;
};
