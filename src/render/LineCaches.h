// The pictures of lines as last rendered, one per line that has been drawn.
//
// A picture holds the part of the line that was on the lines surface when it
// was drawn (a line taller than the region, or scrolled partly out, keeps
// only what was visible), with the look it was drawn with.  It may be reused
// at a new place only while the line is not dirty, the look is equal, the
// size is the same and the part now visible lies inside the part kept.
//
// Memory: a frame keeps the pictures of the lines within kKeepScreens region
// heights of the lines region and drops the rest, and those of lines that
// left the control.
#pragma once

#include "platform/gfx/Surface.h"
#include "render/LineLook.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace nuv::render {

class LineCaches {
public:
    static constexpr int kKeepScreens = 2;

    // Starts a frame: every picture not touched by keep() or store() before
    // endFrame() is dropped.
    void beginFrame();
    // Drops the pictures no line of this frame kept.
    void endFrame();

    // The picture of line if it can show the line at rect (lines-surface
    // coordinates) with the visible part visible of it; null otherwise.
    // Keeps the picture for this frame either way.
    const gfx::Surface* reusable(const void* line, const LineLook& look, const gfx::Rect& rect, const gfx::Rect& visible);
    // Where in rect the picture returned by reusable() starts (its offset
    // from the line's top-left corner).
    gfx::Rect keptPart(const void* line) const;
    // Keeps the picture of a line that is not drawn this frame, while its
    // rectangle is near the region (regionHeight high).
    void keepNear(const void* line, const gfx::Rect& rect, int regionHeight);
    // The surface to draw the visible part of the line into: visible's size,
    // its origin at visible's top-left corner.  Null when the memory is
    // refused (the caller draws the line elsewhere).  The picture is not
    // reusable until endRender says so.
    gfx::Surface* beginRender(const void* line, const LineLook& look, const gfx::Rect& rect, const gfx::Rect& visible);
    // reusable: the picture may stand in for the line in later frames.
    void endRender(const void* line, bool reusable);
    void clear() { m_entries.clear(); }

    size_t count() const { return m_entries.size(); }
    size_t bytes() const;

private:
    struct Entry {
        std::unique_ptr<gfx::Surface> pixels;
        LineLook look;
        int width = 0;     // of the line's rectangle
        int height = 0;
        gfx::Rect kept;    // relative to the line's top-left corner
        bool valid = false;
        bool touched = false;
    };
    std::unordered_map<const void*, Entry> m_entries;
};

}  // namespace nuv::render
