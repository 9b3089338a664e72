#include "render/RoundScaleTicks.h"

#include "render/ScaleTimeFormat.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nuv::render {

namespace {

constexpr double kMinTickSpacing = 5.0;  // pixels between minor ticks
constexpr double kLabelSpacing = 1.1;    // label widths between label centres
constexpr int kLabelGap = 2;             // pixels kept free between two labels

// The round steps of a scale type, ascending (extended by stepAt).
std::vector<int64_t> roundSteps(ScaleType type)
{
    if (type == stFrame)
        return {1, 2, 5};
    return {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 15000, 30000, 60000, 120000, 300000, 600000,
            900000, 1800000, 3600000};
}

// The n-th round step: for frames 1, 2, 5 x 10^k; for times the table,
// then 2, 5, 10 x 10^k hours.
int64_t stepAt(const std::vector<int64_t>& table, size_t n)
{
    if (table.size() == 3) {  // frames: 1, 2, 5 x 10^k throughout
        int64_t power = 1;
        for (size_t k = 0; k < n / 3 && power < (INT64_MAX / 100); ++k)
            power *= 10;
        return table[n % 3] * power;
    }
    if (n < table.size())
        return table[n];
    static constexpr int64_t kFactors[] = {2, 5, 10};
    const size_t beyond = n - table.size();
    int64_t base = table.back();
    for (size_t k = 0; k < beyond / 3 && base < (INT64_MAX / 100); ++k)
        base *= 10;
    return base * kFactors[beyond % 3];
}

// The smallest value a label of the type can show: labels step on multiples of it.
int64_t labelResolution(ScaleType type)
{
    switch (type) {
    case stTime1:
    case stTime3:
    case stTime5: return 100;
    case stTime2:
    case stTime4:
    case stTime6: return 1000;
    default: return 1;
    }
}

struct Units {
    double framesPerUnit = 1;  // 1 for frames; frames per millisecond for times
    double pixelsPerFrame = 0;
    double pixelsPerUnit() const { return framesPerUnit * pixelsPerFrame; }
};

Units unitsOf(const geometry::TimeAxis& axis, const geometry::ViewRange& view, ScaleType type, double frameRate)
{
    Units units;
    units.framesPerUnit = type == stFrame ? 1.0 : frameRate / 1000.0;
    const double width = double(int64_t(axis.right) - 2 - axis.inset - axis.x0());
    const double length = double(view.viewLength());
    units.pixelsPerFrame = length > 0 ? width / length : 0;
    return units;
}

int64_t minorStep(const Units& units, const std::vector<int64_t>& table)
{
    if (units.pixelsPerUnit() <= 0)
        return 0;
    for (size_t n = 0; n < 64; ++n) {
        const int64_t step = stepAt(table, n);
        if (double(step) * units.pixelsPerUnit() >= kMinTickSpacing)
            return step;
    }
    return 0;
}

std::u16string labelText(int64_t value, ScaleType type)
{
    if (type != stFrame)
        return formatScaleTime(value, type);
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

bool overlaps(const gfx::Rect& a, const gfx::Rect& b)
{
    return a.left < b.right + kLabelGap && b.left < a.right + kLabelGap && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

int64_t roundScaleStepInFrames(const geometry::TimeAxis& axis, const geometry::ViewRange& view, ScaleType type,
                               double frameRate)
{
    const Units units = unitsOf(axis, view, type, frameRate);
    const int64_t step = minorStep(units, roundSteps(type));
    if (step <= 0)
        return 0;
    return std::max<int64_t>(1, std::llround(double(step) * units.framesPerUnit));
}

RoundScalePlan planRoundScale(const geometry::TimeAxis& axis, const geometry::ViewRange& view, ScaleType type,
                              double frameRate, const gfx::Rect& labelArea,
                              const std::function<int(const std::u16string&)>& measure,
                              const std::vector<gfx::Rect>& reserved)
{
    RoundScalePlan plan;
    const Units units = unitsOf(axis, view, type, frameRate);
    const std::vector<int64_t> table = roundSteps(type);
    plan.step = minorStep(units, table);
    if (plan.step <= 0)
        return plan;

    // The values in view, in units, and their columns.
    const double x0 = double(axis.x0());
    const double right = double(labelArea.right);
    const double firstUnit = double(view.startView) / units.framesPerUnit;
    const double lastUnit = double(view.endView) / units.framesPerUnit;
    const auto columnOf = [&](int64_t value) {
        if (type == stFrame)  // whole positions map as everywhere else
            return int(geometry::posToX(axis, view, value, false));
        return int(std::floor(x0 + (double(value) * units.framesPerUnit - double(view.startView)) * units.pixelsPerFrame));
    };
    const auto valuesOnStep = [&](int64_t step) {
        std::vector<int64_t> values;
        const auto first = int64_t(std::ceil(firstUnit / double(step)));
        const auto last = int64_t(std::floor(lastUnit / double(step)));
        for (int64_t k = first; k <= last && values.size() < 100000; ++k)
            values.push_back(k * step);
        return values;
    };

    // The label step: a multiple of the minor step and of what the type can
    // show, far enough apart for the widest of its labels.
    const int64_t resolution = labelResolution(type);
    for (size_t n = 0; n < 64 && plan.labelStep == 0; ++n) {
        const int64_t candidate = stepAt(table, n);
        if (candidate < plan.step || candidate % plan.step != 0 || candidate % resolution != 0)
            continue;
        const double spacing = double(candidate) * units.pixelsPerUnit();
        int widest = 0;
        for (int64_t value : valuesOnStep(candidate))
            widest = std::max(widest, measure(labelText(value, type)));
        if (spacing >= kLabelSpacing * widest)
            plan.labelStep = candidate;
    }

    for (int64_t value : valuesOnStep(plan.step)) {
        const int x = columnOf(value);
        if (x < int(x0) - 1 || x >= int(right) + 2)
            continue;
        plan.ticks.push_back({x, value, plan.labelStep > 0 && value % plan.labelStep == 0});
    }

    // Labels centred on their ticks; the first and the last are moved inside
    // the label area rather than cut.  One that would still touch the label
    // before it, or a marker's number, is left out.
    const int areaLeft = labelArea.left, areaRight = labelArea.right;
    for (const RoundTick& tick : plan.ticks) {
        if (!tick.labelled)
            continue;
        RoundLabel label;
        label.text = labelText(tick.value, type);
        const int width = measure(label.text);
        if (width > areaRight - areaLeft)
            continue;
        const int left = std::clamp(tick.x - width / 2, areaLeft, areaRight - width);
        label.rect = {left, labelArea.top, left + width, labelArea.bottom};
        if (!plan.labels.empty() && overlaps(plan.labels.back().rect, label.rect))
            continue;
        if (std::any_of(reserved.begin(), reserved.end(), [&](const gfx::Rect& r) { return overlaps(r, label.rect); }))
            continue;
        plan.labels.push_back(std::move(label));
    }
    return plan;
}

}  // namespace nuv::render
