// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "app/ends.h"
#include "configuration/config_window.h"
#include "configuration/editor_text.h"
#include "keeping/kept_files.h"
#include "keeping/rotation_source.h"
#include "store/ticker_settings.h"

class ApplyNote;
class ChangeBar;
class FollowedList;
class ListLine;
class SaveNotice;
class StripControls;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TickerWindow;
class PlacedWindow;
class ScreensWatch;

// The whole program: constructing it builds both windows, runs the event loop
// and returns once the configuration window is gone. It runs Setup, Apply and
// the close; the files are kept by `files` and the windows' places by
// PlacedWindow.
class ZozedizUdediz {
public:
    // `start_notice`, when there is one, stays above the editor for the run:
    // what the start could not do as it should (where the lock is kept).
    explicit ZozedizUdediz(int scroll_step, const QString &start_notice = {});

    // Tests only: the same start-up, without entering the event loop.
    struct StartOnly {};
    ZozedizUdediz(int scroll_step, StartOnly, const QString &start_notice = {});

    ~ZozedizUdediz();
    ZozedizUdediz(const ZozedizUdediz &) = delete;
    ZozedizUdediz &operator=(const ZozedizUdediz &) = delete;

    void Setup();
    void Apply();
    void OnClosing();

    int exit_status = 0;

    QString tf;
    QPointer<ConfigWindow> root;
    ChangeBar *change_bar = nullptr;
    // Offers the typing an earlier run kept while it asked about a change.
    ChangeBar *recovery_bar = nullptr;
    SaveNotice *save_notice = nullptr;
    SaveNotice *start_notice = nullptr;
    QWidget *top_frame = nullptr;
    QWidget *bottom_frame = nullptr;
    QPlainTextEdit *te = nullptr;
    QScrollBar *sb = nullptr;
    QPushButton *setup_button = nullptr;
    QPushButton *apply_button = nullptr;
    // Says when an applied text shows on the ticker.
    ApplyNote *apply_note = nullptr;
    // Pause and Hide.
    std::unique_ptr<StripControls> strip_controls;
    QPointer<TickerWindow> cw;
    // Goes with root.
    QPointer<KeptFiles> files;
    // How the run ends for the files; goes with them.
    QPointer<Ends> ends;
    // The followed list's file as "Ticker.ini" has it; empty when none.
    QString list_file;
    // Both go with root.
    ListLine *list_line = nullptr;
    QPointer<FollowedList> list;

    // The host chose the list file to follow; an empty path stops following.
    void FollowList(const QString &path);
    // The host chose a karaoke program's rotation instead: its database or
    // address, as "Ticker.ini" has it, and how many singers to show.
    void FollowRotation(RotationKind kind, const QString &where);
    QString list_openkj;
    QString list_pikaraoke;
    int list_singers = default_singers;
    // Goes with root; none while a list file or nothing is followed.
    QPointer<RotationSource> rotation;

private:
    // `ticker_first`: the ticker on screen before the configuration window is
    // built, as the host's start has it.
    void StartUp(int scroll_step, std::chrono::milliseconds settle, bool ticker_first, const QString &notice);
    // Positions and sizes as the windows have them now, with the flag.
    TickerSettings CurrentSettings() const;
    // The save notice's line: a failed save's `reason`, or nothing.
    void SayNotSaved(const QString &reason);
    // True when a save succeeded, or failed (`error`) and the host chose to
    // close without it.
    bool SavedOrGivenUp(const std::optional<QString> &error, const QString &what, const QString &file);
    // The list's entries or state changed.
    void ListChanged();
    // Follows the rotation, or none, without a save.
    void StartRotation(RotationKind kind, QString where);
    QStringList list_on_ticker;

    // Whether the running ticker has a frame, and how far its frame reaches
    // (measured when Setup switches it).
    // What the recovery bar offers.
    QString earlier_typing;
    bool ticker_framed = true;
    // The start did not read "Ticker.txt".
    bool unread_message = false;
    QMargins ticker_frame;
    std::unique_ptr<PlacedWindow> root_place;
    std::unique_ptr<PlacedWindow> cw_place;
    std::unique_ptr<ScreensWatch> screens;
};
