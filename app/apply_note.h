// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QTimer>
#include <chrono>

// The sign that Apply took the text, beside the Apply button: "Applied: on
// the ticker in about 1 min 20 s", counting down until the ticker has the
// text. It never takes the focus, so the host types on; a screen reader
// speaks it when it appears.
class ApplyNote : public QLabel {
public:
    explicit ApplyNote(QWidget *parent);

    // The text is taken and shows in `wait`.
    void Applied(std::chrono::milliseconds wait);
    // The ticker shows it now: the note goes.
    void Shown();

private:
    void Say();

    std::chrono::steady_clock::time_point due;
    QTimer countdown;
};
