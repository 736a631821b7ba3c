// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/wrap_time.h"

#include <algorithm>

// Integer arithmetic turns a distance left to scroll into a wait, and a wait into a short phrase.
std::chrono::milliseconds TimeToWrap(qint64 pixels, int pixels_per_second)
{
    if (pixels <= 0 || pixels_per_second <= 0)
        return std::chrono::milliseconds(0);
    // Adding the divisor less one rounds up: 100 pixels at 60 give 1667 ms, not 1666.
    return std::chrono::milliseconds((pixels * 1000 + pixels_per_second - 1) / pixels_per_second);
}

QString AboutTime(std::chrono::milliseconds wait)
{
    const qint64 seconds = std::max<qint64>(1, (wait.count() + 999) / 1000);
    const qint64 h = seconds / 3600, min = seconds / 60 % 60, s = seconds % 60;
    // From an hour on, leftover seconds are dropped: 3659 s reads "about 1 h".
    if (h > 0)
        return min > 0 ? QStringLiteral("about %1 h %2 min").arg(h).arg(min) : QStringLiteral("about %1 h").arg(h);
    if (min > 0)
        return s > 0 ? QStringLiteral("about %1 min %2 s").arg(min).arg(s) : QStringLiteral("about %1 min").arg(min);
    return QStringLiteral("about %1 s").arg(s);
}
