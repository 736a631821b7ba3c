// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/end_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Carries end signals into the event loop through a socket pair: a byte written to end 0 wakes the
// notifier on end 1. Its slot reads the byte and calls on_end. The pair is static, as a signal
// handler gets no object, so only one EndSignals may live at a time.
int pipe_ends[2] = {-1, -1};
constexpr int end_signals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int)
{
    const char byte = 1;
    // Async-signal-safe: one write, nothing else.
    [[maybe_unused]] const auto written = ::write(pipe_ends[0], &byte, 1);
}

}  // namespace

EndSignals::EndSignals(std::function<void()> handler) : on_end(std::move(handler))
{
    // Without a pair the signals keep their earlier action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipe_ends) != 0)
        return;
    notifier = new QSocketNotifier(pipe_ends[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const auto got = ::read(pipe_ends[1], &byte, 1);
        on_end();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : end_signals)
        sigaction(s, &action, nullptr);
}

EndSignals::~EndSignals()
{
    // Handlers go first, so no signal writes to a closed end; the notifier goes before its
    // descriptor.
    for (const int s : end_signals)
        std::signal(s, SIG_DFL);
    delete notifier;
    for (int &end : pipe_ends) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

