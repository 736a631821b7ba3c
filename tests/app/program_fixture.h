// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program started as in a run, for the tests of `ZozedizUdediz`.

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <memory>

#include "app/zozediz_udediz.h"
#include "folder_helpers.h"
#include "keeping/kept_files.h"

// Runs the program's start-up, without its event loop, in a scratch working
// directory, and answers its boxes.
class Program : public InScratchFolder {
protected:
    void TearDown() override
    {
        gui.reset();
        InScratchFolder::TearDown();
    }

    void Start()
    {
        gui = std::make_unique<ZozedizUdediz>(1, ZozedizUdediz::StartOnly{});
        gui->files->OnLooked([this](const Sighting &, bool) { ++looks; });
    }
    // Until "Ticker.txt" has been looked at again, after the `before`th look.
    bool LookedAgain(int before) { return SpinUntil([&] { return looks > before; }); }
    void Type(const QString &text) { gui->te->setPlainText(text); }
    // Closes the configuration window as its close button would.
    bool Close()
    {
        gui->root->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gui->root.isNull();
    }

    std::unique_ptr<ZozedizUdediz> gui;
    int looks = 0;  // at "Ticker.txt", since the start
};

// What a first start puts in the editor.
inline const QByteArray welcome_file =
    "Welcome To The Karaoke Held Here Every Day At This Time.\n"
    "If you fancy singing please fill in a karaoke slip and give it to me at the DJ box.\n"
    "One song request per person at a time please.\n"
    "Singers are as follows:";
