// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

inline constexpr char config_window_title[] = "Video Ticker Configuration";

// The configuration window, `root`: the program's main window, whose close
// button asks the application first and whose size stays fixed.
class ConfigWindow : public QWidget {
public:
    explicit ConfigWindow(std::function<void()> close_handler) : on_close(std::move(close_handler)) {}

    // Shown, raised and given the keyboard, also when minimised: what a
    // second start in the same folder asks of the running copy.
    void ComeForward();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Some window managers resize even a fixed-size window on request.
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void()> on_close;
};
