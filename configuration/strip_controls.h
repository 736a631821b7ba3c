// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QPushButton;
class QWidget;

// The host's hold on the strip: "Pause" and "Hide", each a button that says
// what a press does next ("Resume", "Show") and a key from anywhere in the
// window, told in its tooltip and to a screen reader. Neither is kept
// between runs: every start scrolls.
class StripControls {
public:
    // `pause` and `hide` are told each new state; the buttons go in `parent`,
    // the keys in `window`.
    StripControls(QWidget *parent, QWidget *window, std::function<void(bool)> pause, std::function<void(bool)> hide);

    void TogglePause();
    void ToggleHide();
    bool Paused() const { return paused; }
    bool Hidden() const { return hidden; }
    // What the strip's stillness is called beside Apply: "Hidden", "Paused",
    // or nothing while it runs.
    QString State() const;

    QPushButton *const pause_button;
    QPushButton *const hide_button;

private:
    void Label();

    std::function<void(bool)> pause;
    std::function<void(bool)> hide;
    bool paused = false;
    bool hidden = false;
};
