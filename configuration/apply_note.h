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
    // The followed list changed and shows in `wait`: "List changed: on the
    // ticker in about 20 s", until then.
    void ListChanged(std::chrono::milliseconds wait);
    // The followed list is no more and leaves the ticker in `wait`: "List
    // removed: off the ticker in about 20 s", until then.
    void ListRemoved(std::chrono::milliseconds wait);
    // The ticker has taken the applied text now: its note goes.
    void Shown();
    // While the ticker stands still the note says `state` ("Paused",
    // "Hidden"), and what it counted down waits; an empty state lets it
    // count on from where it stopped.
    void Hold(const QString &state);

private:
    void Start(const QString &what, std::chrono::milliseconds wait, const QString &how = QStringLiteral("on"));
    void Say();

    std::chrono::steady_clock::time_point due;
    QString what;
    // "on" or "off" the ticker.
    QString how;
    // The note goes at the next wrap, not when its time is up.
    bool until_wrap = true;
    QTimer countdown;
    QString held;
    // What was left to count down when the ticker stopped.
    std::chrono::milliseconds left_when_held{0};
};
