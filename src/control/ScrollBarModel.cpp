/*
 * Keeps a scroll bar's range, position and rectangle in separate atomics and holds the position
 * within the range. setRange(), setPosition() and the step functions all pass a new position
 * through clamped(), which reads the limits currently stored. stepSmall() and stepLarge() turn a
 * direction into a signed delta for step().
 */
#include "control/ScrollBarModel.h"

#include <limits>

namespace nuv::control {

void ScrollBarModel::create()
{
    // Pairs with the acquire load in exists(): a thread that sees true also sees what was written
    // before this store.
    m_exists.store(true, std::memory_order_release);
}

void ScrollBarModel::destroy()
{
    m_exists.store(false, std::memory_order_release);
    m_minimum.store(0, std::memory_order_relaxed);
    m_maximum.store(0, std::memory_order_relaxed);
    m_pageRatio.store(1.0, std::memory_order_relaxed);
    m_position.store(0, std::memory_order_relaxed);
    setRect(RECT{});
}

int64_t ScrollBarModel::clamped(int64_t position) const
{
    if (position < minimum())
        position = minimum();
    if (position > maximum())
        position = maximum();
    return position;
}

void ScrollBarModel::setRange(int64_t minimum, int64_t maximum, double pageRatio)
{
    m_minimum.store(minimum, std::memory_order_relaxed);
    m_maximum.store(maximum, std::memory_order_relaxed);
    m_pageRatio.store(pageRatio, std::memory_order_relaxed);
    // Must follow the two limit stores, since clamped() reads them back.
    m_position.store(clamped(position()), std::memory_order_relaxed);
}

void ScrollBarModel::setPosition(int64_t position) { m_position.store(clamped(position), std::memory_order_relaxed); }

int64_t ScrollBarModel::step(int64_t delta)
{
    int64_t next;
    // A sum beyond 64 bits goes to the end it was heading for: near the int64_t maximum, a delta
    // of +5 gives that maximum, which clamped() then lowers to maximum().
    if (__builtin_add_overflow(position(), delta, &next))
        next = delta < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    next = clamped(next);
    m_position.store(next, std::memory_order_relaxed);
    return next;
}

int64_t ScrollBarModel::stepSmall(int direction, IAScrollBarOptions* options)
{
    LONG amount = 1;
    if (options)
        options->get_SmallChange(&amount);
    // The product is formed in 64 bits, so negating the lowest LONG cannot overflow.
    return step(int64_t(direction) * amount);
}

int64_t ScrollBarModel::stepLarge(int direction, IAScrollBarOptions* options)
{
    LONG amount = 5;
    if (options)
        options->get_LargeChange(&amount);
    return step(int64_t(direction) * amount);
}

void ScrollBarModel::setRect(const RECT& rect)
{
    m_left.store(rect.left, std::memory_order_relaxed);
    m_top.store(rect.top, std::memory_order_relaxed);
    m_right.store(rect.right, std::memory_order_relaxed);
    m_bottom.store(rect.bottom, std::memory_order_relaxed);
}

RECT ScrollBarModel::rect() const
{
    return RECT{m_left.load(std::memory_order_relaxed), m_top.load(std::memory_order_relaxed),
                m_right.load(std::memory_order_relaxed), m_bottom.load(std::memory_order_relaxed)};
}

}  // namespace nuv::control
