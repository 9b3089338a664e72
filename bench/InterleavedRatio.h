// The ratio of two timings taken in alternating rounds, as a median: a load
// that changes during the run touches both sides of each round alike.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace nuv::bench {

template <class F>
double secondsOf(F&& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Median over `rounds` of time(numerator) / time(denominator).
template <class N, class D>
double medianTimeRatio(int rounds, N&& numerator, D&& denominator)
{
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        const double n = secondsOf(numerator);
        const double d = secondsOf(denominator);
        ratios.push_back(n / d);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

}  // namespace nuv::bench
