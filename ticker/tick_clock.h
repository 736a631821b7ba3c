#pragma once

#include <chrono>

// Paces one-shot ticks to a fixed period. A plain re-arm of "period" after
// each tick drifts slow by the tick's own run time and the timer's latency;
// arming for the time left to the next deadline keeps the long-run rate
// exact while still firing at most once per timer.
class TickClock {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::milliseconds;

    explicit TickClock(Duration every) : period(every) {}

    // Called once per tick with the time of the tick; returns how long to arm
    // the next one-shot for. After a stall (the machine was busy or asleep)
    // the schedule restarts from now instead of racing to catch up.
    Duration NextDelay(Clock::time_point now);

private:
    Duration period;
    Clock::time_point deadline{};
    bool started = false;
};
