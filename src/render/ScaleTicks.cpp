#include "render/ScaleTicks.h"

#include <cmath>
#include <limits>

namespace nuv::render {

namespace g = geometry;

namespace {

int64_t labelInterval(const g::TimeAxis& axis, const g::ViewRange& view, int64_t step, int sampleLabelWidth)
{
    const double spacing = 1.1 * sampleLabelWidth;
    // Ten steps can overflow a LONG only for views beyond the 32-bit range:
    // the mapping takes 64-bit lengths through mulDiv directly.
    const int64_t x0 = axis.x0();
    const int64_t tenSteps = g::mulDiv(10 * step, (int64_t(axis.right) - axis.inset - 1) - x0, view.viewLength());
    if (tenSteps > spacing)
        return 10;
    if (tenSteps <= 0)  // ten steps cover no pixel: only multiples of a huge interval are labelled
        return int64_t(10) * (std::numeric_limits<int32_t>::max() / 10);
    const double factor = std::trunc(spacing / double(tenSteps) + 1);
    return int64_t(10) * int64_t(std::min<double>(factor, std::numeric_limits<int32_t>::max() / 10));
}

}  // namespace

ScaleTickPlan planScaleTicks(const g::TimeAxis& axis, const g::ViewRange& view, int sampleLabelWidth)
{
    ScaleTickPlan plan;
    const int64_t x0 = axis.x0();
    const int64_t width = int64_t(axis.right) - x0 - 2;
    const int64_t count = width / 5;
    if (count < 1)
        return plan;
    const int64_t length = view.viewLength();
    plan.step = std::max<int64_t>(length / count, 1);
    plan.labelInterval = labelInterval(axis, view, plan.step, sampleLabelWidth);
    if (length <= 0)
        return plan;  // every position maps to x0 - 1: no tick is drawn

    // From the first multiple of step at or below StartView while p < EndView:
    // about n + 1 ticks, since step >= length / n.
    plan.ticks.reserve(size_t(std::min<int64_t>(length / plan.step + 2, count + 2)));
    for (int64_t k = g::floorDiv(view.startView, plan.step);; ++k) {
        const int64_t position = k * plan.step;
        if (position >= view.endView)
            break;
        const int64_t x = x0 + g::mulDiv(position - view.startView, width, length);
        if (x <= x0 - 1 || x >= axis.right)
            continue;
        plan.ticks.push_back({int(x), position, k % plan.labelInterval == 0});
    }
    return plan;
}

}  // namespace nuv::render
