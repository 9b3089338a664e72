/*
 * Keeps one rendered picture per line, keyed by the line's address, and drops those a frame did
 * not touch. Between beginFrame and endFrame, a line asks reusable first; on null it is drawn
 * between beginRender and endRender, while keepNear decides for lines not drawn.
 */
#include "render/LineCaches.h"

namespace nuv::render {

void LineCaches::beginFrame()
{
    for (auto& [line, entry] : m_entries)
        entry.touched = false;
}

void LineCaches::endFrame() { std::erase_if(m_entries, [](const auto& item) { return !item.second.touched; }); }

const gfx::Surface* LineCaches::reusable(const void* line, const LineLook& look, const gfx::Rect& rect,
                                         const gfx::Rect& visible)
{
    auto found = m_entries.find(line);
    if (found == m_entries.end())
        return nullptr;
    Entry& entry = found->second;
    // Set before the checks, so a picture that fails them keeps its surface through the frame and
    // beginRender can draw into it again.
    entry.touched = true;
    if (!entry.valid || !entry.pixels || !(entry.look == look) || entry.width != rect.width() || entry.height != rect.height())
        return nullptr;
    // Compared relative to the line's corner, so scrolling alone does not spoil a picture: a line
    // at 100 kept for rows 0 to 50 still serves at -20 with rows 20 to 50 showing.
    const gfx::Rect wanted = visible.translated(-rect.left, -rect.top);
    if (wanted.intersected(entry.kept) != wanted)
        return nullptr;
    return entry.pixels.get();
}

gfx::Rect LineCaches::keptPart(const void* line) const
{
    auto found = m_entries.find(line);
    return found == m_entries.end() ? gfx::Rect{} : found->second.kept;
}

void LineCaches::keepNear(const void* line, const gfx::Rect& rect, int regionHeight)
{
    auto found = m_entries.find(line);
    if (found == m_entries.end())
        return;
    const int64_t reach = int64_t(kKeepScreens) * regionHeight;
    // With a region 400 high, reach is 800: the bottom must be at least -800 and the top at most
    // 1200. The flag is assigned, so a distant line also loses a mark set earlier in the frame.
    found->second.touched = rect.bottom >= -reach && rect.top <= regionHeight + reach;
}

gfx::Surface* LineCaches::beginRender(const void* line, const LineLook& look, const gfx::Rect& rect,
                                      const gfx::Rect& visible)
{
    Entry& entry = m_entries[line];
    entry.touched = true;
    entry.valid = false;
    entry.look = look;
    entry.width = rect.width();
    entry.height = rect.height();
    entry.kept = visible.translated(-rect.left, -rect.top);
    if (!entry.pixels || entry.pixels->width() != visible.width() || entry.pixels->height() != visible.height()) {
        // Frees the old pixels before asking for new ones, so that both are never held at once.
        entry.pixels.reset();
        entry.pixels = gfx::Surface::create(visible.width(), visible.height());
    }
    if (!entry.pixels) {
        // Leaves no entry without pixels behind; entry dangles from here on, and a later endRender
        // for this line does nothing.
        m_entries.erase(line);
        return nullptr;
    }
    return entry.pixels.get();
}

void LineCaches::endRender(const void* line, bool reusable)
{
    auto found = m_entries.find(line);
    if (found != m_entries.end())
        found->second.valid = reusable;
}

size_t LineCaches::bytes() const
{
    size_t total = 0;
    for (const auto& [line, entry] : m_entries)
        if (entry.pixels)
            total += entry.pixels->byteSize();
    return total;
}

}  // namespace nuv::render
