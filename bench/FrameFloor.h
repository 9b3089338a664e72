// The frame floor the benchmarks measure against: a full-frame cairo
// SOURCE paint of a 1920 x 1080 ARGB32 surface onto another (the block
// transfer any frame must make), measured in the same run.
#pragma once

#include "InterleavedRatio.h"
#include "platform/gfx/Surface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace nuv::bench {

using Clock = std::chrono::steady_clock;

inline constexpr int kWidth = 1920;
inline constexpr int kHeight = 1080;

inline void sourcePaint(cairo_t* cr, cairo_surface_t* source)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_surface_flush(cairo_get_target(cr));
}

// Seconds of one floor paint: the median of many.
inline double floorSeconds()
{
    static const double seconds = [] {
        auto from = nuv::gfx::Surface::create(kWidth, kHeight);
        auto to = nuv::gfx::Surface::create(kWidth, kHeight);
        cairo_t* cr = cairo_create(to->cairoSurface());
        for (int i = 0; i < 100; ++i)  // pages touched, caches warm
            sourcePaint(cr, from->cairoSurface());
        std::vector<double> samples;
        for (int i = 0; i < 500; ++i) {
            const auto start = Clock::now();
            sourcePaint(cr, from->cairoSurface());
            samples.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        cairo_destroy(cr);
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        return samples[samples.size() / 2];
    }();
    return seconds;
}

// Times the loop body and reports it against the floor; x_floor_rounds is
// the median ratio of rounds that alternate frames and floor paints, which a
// load changing during the run touches alike.
template <class Frame>
void runFrames(benchmark::State& state, Frame&& frame)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frame();
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["x_floor"] = total / double(state.iterations()) / floorSeconds();

    auto from = nuv::gfx::Surface::create(kWidth, kHeight);
    auto to = nuv::gfx::Surface::create(kWidth, kHeight);
    cairo_t* cr = cairo_create(to->cairoSurface());
    sourcePaint(cr, from->cairoSurface());
    constexpr int kPerRound = 10;
    state.counters["x_floor_rounds"] = medianTimeRatio(
        31,
        [&] {
            for (int i = 0; i < kPerRound; ++i)
                frame();
        },
        [&] {
            for (int i = 0; i < kPerRound; ++i)
                sourcePaint(cr, from->cairoSurface());
        });
    cairo_destroy(cr);
}

}  // namespace nuv::bench
