// The state of one of the control's scroll bars as the view and layout rules
// see it: whether the bar exists, its range, page ratio and position.  The
// frame creates a bar on first need and destroys it when the bar is no longer
// shown; the bar's drawing and mouse handling work on this state.
//
// Threads: the scroll bars' auto-repeat thread steps the position while the
// UI thread renders and reads it, so every field is atomic.  A step is a load
// and a store, not one atomic operation: two threads stepping at once may
// lose a step, never corrupt the position.
#pragma once

#include "geometry/ViewGeometry.h"

#include <nuv/TimeLinesInterfaces.h>

#include <atomic>
#include <cstdint>

namespace nuv::control {

class ScrollBarModel {
public:
    explicit ScrollBarModel(bool vertical) : m_vertical(vertical) {}
    ScrollBarModel(const ScrollBarModel&) = delete;
    ScrollBarModel& operator=(const ScrollBarModel&) = delete;

    bool vertical() const { return m_vertical; }

    // ---- existence ----
    bool exists() const { return m_exists.load(std::memory_order_acquire); }
    // A new bar: range 0 ... 0, page ratio 1.0, position 0.  Creating an
    // existing bar keeps its state.
    void create();
    // Removes the bar; its state returns to that of a new bar.
    void destroy();

    // ---- range and position ----
    // Stores the range and clamps the position into it: first raised to the
    // minimum, then lowered to the maximum (so a reversed range leaves the
    // position at the maximum).
    void setRange(int64_t minimum, int64_t maximum, double pageRatio);
    void setRange(const geometry::ScrollRange& range) { setRange(range.minimum, range.maximum, range.pageRatio); }
    // Stores the position, clamped as in setRange.
    void setPosition(int64_t position);
    // position += delta, clamped; returns the new position.
    int64_t step(int64_t delta);
    // Steps by the options' SmallChange or LargeChange in direction -1 or +1
    // (1 and 5 without options, as a bar without options steps).
    int64_t stepSmall(int direction, IAScrollBarOptions* options);
    int64_t stepLarge(int direction, IAScrollBarOptions* options);

    int64_t minimum() const { return m_minimum.load(std::memory_order_relaxed); }
    int64_t maximum() const { return m_maximum.load(std::memory_order_relaxed); }
    double pageRatio() const { return m_pageRatio.load(std::memory_order_relaxed); }
    int64_t position() const { return m_position.load(std::memory_order_relaxed); }

    // ---- layout ----
    // The bar's area in client coordinates, given by every frame that shows it.
    void setRect(const RECT& rect);
    RECT rect() const;

private:
    int64_t clamped(int64_t position) const;

    const bool m_vertical;
    std::atomic<bool> m_exists{false};
    std::atomic<int64_t> m_minimum{0};
    std::atomic<int64_t> m_maximum{0};
    std::atomic<double> m_pageRatio{1.0};
    std::atomic<int64_t> m_position{0};
    std::atomic<LONG> m_left{0}, m_top{0}, m_right{0}, m_bottom{0};
};

}  // namespace nuv::control
