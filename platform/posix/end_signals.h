// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns the system's requests to end (SIGTERM, SIGINT, SIGHUP) into a call of
// `on_end` from the event loop. The signal handler only writes a byte to a
// socket pair; everything else happens here, outside the handler.
class EndSignals : public QObject {
public:
    explicit EndSignals(std::function<void()> on_end);
    ~EndSignals() override;

private:
    std::function<void()> on_end;
    QSocketNotifier *notifier = nullptr;
};
