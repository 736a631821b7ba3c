// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

// One line on standard error: `file` could not be saved, and why.
void Complain(const QString &file, const QString &reason);

// What becomes of a failed automatic save: the host is told which file was
// not saved and what stays, standard error is told once (not at every
// retry), and the save is tried again until one works, without a new change
// to wait for.
class SaveFailures : public QObject {
public:
    // `notice` shows the line above the editor (empty once a save worked);
    // `retry` is the automatic save, run again.
    SaveFailures(QObject *parent, std::function<void(const QString &)> notice, std::function<void()> retry);

    // `file` was not saved for `reason`; `text_saved`: the editor's message
    // is on disk all the same.
    void Failed(const QString &file, const QString &reason, bool text_saved);
    void Worked();
    // No retry from here on, until the next failure.
    void Stop() { retry_timer.stop(); }

    // Calls `ended` after each automatic save has ended, well or not.
    void OnEnded(std::function<void()> ended) { on_ended.push_back(std::move(ended)); }

private:
    void Ended();

    std::function<void(const QString &)> notice;
    QTimer retry_timer;
    // The notice of the last failed save; empty once one worked.
    QString failure;
    std::vector<std::function<void()>> on_ended;
};
