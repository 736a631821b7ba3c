// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/apply_note.h"

#include "app/announcement.h"
#include "ticker/wrap_time.h"

ApplyNote::ApplyNote(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    MakeAnnouncement(this);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countdown.setInterval(1000);
    connect(&countdown, &QTimer::timeout, this, &ApplyNote::Say);
    hide();
}

void ApplyNote::Applied(std::chrono::milliseconds wait)
{
    // The end is kept as a time point, so each tick works out what is left afresh and late ticks
    // add no drift.
    due = std::chrono::steady_clock::now() + wait;
    Say();
    // Announced once, with its text already set; the timer's ticks call only Say.
    Announce(this);
    countdown.start();
}

void ApplyNote::Shown()
{
    // Otherwise the ticks would go on filling the hidden note.
    countdown.stop();
    hide();
    clear();
}

void ApplyNote::Say()
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
    setText(QStringLiteral("Applied: on the ticker in ") + AboutTime(left));
}
