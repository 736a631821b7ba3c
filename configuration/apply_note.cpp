// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/apply_note.h"

#include <algorithm>

#include "configuration/announcement.h"
#include "ticker/wrap_time.h"

// Counts down in a label to the moment a change reaches or leaves the ticker, or shows a state
// word while the ticker stands still. Applied, ListChanged and ListRemoved go through Start, which
// keeps the words and the due time; a one-second timer then has Say write the text anew. Hold sets
// the time left aside and later restores it, and while `held` is not empty no countdown runs.
ApplyNote::ApplyNote(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    MakeAnnouncement(this);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Beside four buttons in the fixed window a long wait takes two lines
    // rather than losing its start.
    setWordWrap(true);
    countdown.setInterval(1000);
    connect(&countdown, &QTimer::timeout, this, &ApplyNote::Say);
    hide();
}

void ApplyNote::Applied(std::chrono::milliseconds wait)
{
    until_wrap = true;
    Start(QStringLiteral("Applied"), wait);
}

void ApplyNote::ListChanged(std::chrono::milliseconds wait)
{
    until_wrap = false;
    Start(QStringLiteral("List changed"), wait);
}

void ApplyNote::ListRemoved(std::chrono::milliseconds wait)
{
    until_wrap = false;
    // Said for a moment even when it never reached the strip.
    Start(QStringLiteral("List removed"), std::max(wait, std::chrono::milliseconds(1000)), QStringLiteral("off"));
}

void ApplyNote::Start(const QString &kind, std::chrono::milliseconds wait, const QString &on_or_off)
{
    what = kind;
    how = on_or_off;
    // A deadline rather than a count of ticks, so late timer ticks add no error.
    due = std::chrono::steady_clock::now() + wait;
    if (!held.isEmpty()) {
        // Counted from when the ticker moves again.
        left_when_held = wait;
        return;
    }
    Say();
    Announce(this);
    countdown.start();
}

void ApplyNote::Hold(const QString &state)
{
    using namespace std::chrono;
    if (state == held)
        return;
    const bool was_held = !held.isEmpty();
    held = state;
    if (!held.isEmpty()) {
        // Measured at the first hold only, since `due` goes stale while held: with 20 s left,
        // "Paused" for 5 s and then "Hidden" still resumes at 20 s.
        if (!was_held)
            left_when_held = duration_cast<milliseconds>(due - steady_clock::now());
        countdown.stop();
        setText(held);
        Announce(this);
        return;
    }
    if (what.isEmpty()) {
        hide();
        clear();
        return;
    }
    due = steady_clock::now() + left_when_held;
    Say();
    Announce(this);
    countdown.start();
}

void ApplyNote::Shown()
{
    if (!until_wrap)
        return;
    // Empty tells a later Hold that nothing is left to resume.
    what.clear();
    countdown.stop();
    if (!held.isEmpty())
        return;
    hide();
    clear();
}

void ApplyNote::Say()
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
    if (!until_wrap && left.count() <= 0) {
        // Otherwise Shown would return at its first test and the note would stay.
        until_wrap = true;
        Shown();
        return;
    }
    setText(QStringLiteral("%1: %2 the ticker in %3").arg(what, how, AboutTime(left)));
}
