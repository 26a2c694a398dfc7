/*
 * Benchmark helpers: fractional milliseconds from steady-clock durations, and a median that sorts
 * its own copy, returning 0 when empty.
 */
#pragma once

// What the benchmark programs print their figures with.

#include <algorithm>
#include <chrono>
#include <vector>

namespace quilox::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // Even counts average the middle pair: {1,2,3,4} gives (2+3)/2 = 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace quilox::bench
