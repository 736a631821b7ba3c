#include "ticker/tick_clock.h"

#include <algorithm>

TickClock::Duration TickClock::NextDelay(Clock::time_point now)
{
    // Falling this far behind is no longer jitter but a stall.
    const auto stall = 5 * period;
    if (!started || now - deadline > stall) {
        started = true;
        deadline = now;
    }
    deadline += period;
    const auto left = std::chrono::ceil<Duration>(deadline - now);
    return std::clamp(left, Duration::zero(), period);
}
