/*
 * Works out the window's regions afresh on each call from the source's settings, the lines and the
 * view; only the client size is remembered. clientSize feeds layoutRect, and linesRegion is what
 * remains of that once the scale band and the scroll bars are taken off. visibleLineRange uses the
 * same band heights, and markVisibleLinesDirty passes its range on to the lines.
 */
#include "control/WindowLayout.h"

#include "control/LineCollection.h"
#include "model/Line.h"
#include "model/Scale.h"

namespace nuv::control {

namespace g = geometry;

SIZE WindowLayout::clientSize() const
{
    if (WindowSite* site = m_source.site()) {
        const SIZE size = site->clientSize();
        m_knownClientWidth.store(size.cx, std::memory_order_relaxed);
        m_knownClientHeight.store(size.cy, std::memory_order_relaxed);
        return size;
    }
    return SIZE{m_knownClientWidth.load(std::memory_order_relaxed), m_knownClientHeight.load(std::memory_order_relaxed)};
}

RECT WindowLayout::layoutRect() const
{
    const SIZE size = clientSize();
    RECT rect{0, 0, size.cx, size.cy};
    if (m_source.borderStyle() != bsNone) {
        rect.left += 1;
        rect.top += 1;
        rect.right -= 1;
        rect.bottom -= 1;
    }
    return rect;
}

LONG WindowLayout::scaleBandHeight() const
{
    IAScale* scale = m_source.scaleObject();
    if (!scale)
        return 0;
    VARIANT_BOOL visible = VARIANT_FALSE;
    scale->get_Visible(&visible);
    if (visible == VARIANT_FALSE)
        return 0;
    // A host may put a scale object of another origin; it has the default height.
    const model::Scale* own = nuv::com::implementationOf<model::Scale>(scale);
    return own ? own->height() : 24;
}

LONG WindowLayout::hScrollHeight() const
{
    // These defaults stand when the source has no options object for the horizontal bar.
    LONG width = 16;
    ScrollVisibleType visible = vtAuto;
    if (IAScrollBarOptions* options = m_source.scrollBarOptions(false)) {
        options->get_Width(&width);
        options->get_Visible(&visible);
    }
    return g::hScrollHeight(m_source.scrollBarsKept(), width, visible, m_view.range());
}

RECT WindowLayout::linesRegion() const
{
    // In a bordered 800 x 400 client, layoutRect gives (1, 1, 799, 399); a scale band of 24 and a
    // bar of 16 leave top 25 and bottom 383.
    RECT rect = layoutRect();
    rect.top += scaleBandHeight();
    rect.bottom -= hScrollHeight();
    if (m_view.vScrollBar().exists())
        rect.right -= g::kVScrollWidth;
    return rect;
}

LONG WindowLayout::timeAxisWidth() const
{
    // Starts from the full client width, not layoutRect: the border enters through bodyInset.
    const SIZE size = clientSize();
    return g::saturate(size.cx - g::bodyLeft(0, m_source.headerLen(), g::bodyInset(m_source.borderStyle())));
}

g::LineStack WindowLayout::lineStack(std::vector<LONG>& heights) const
{
    heights.clear();
    heights.reserve(m_lines.lines().size());
    // A null line counts as height 0 rather than being left out, so indexes into heights match
    // those of the lines that markDirty is given.
    for (const auto& line : m_lines.lines())
        heights.push_back(line ? line->state().height : 0);
    return {heights, m_source.fixedLines(), m_view.verticalScrollOffset()};
}

g::LineRange WindowLayout::visibleLineRange() const
{
    std::vector<LONG> heights;
    const g::LineStack stack = lineStack(heights);
    const RECT rect = layoutRect();
    return g::visibleLineRange(stack, int64_t(rect.bottom) - rect.top, scaleBandHeight(), hScrollHeight());
}

void WindowLayout::markVisibleLinesDirty() const
{
    const g::LineRange range = visibleLineRange();
    m_lines.markDirty(range.first, range.end);
}

}  // namespace nuv::control
