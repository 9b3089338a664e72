// The frame pipeline: how a frame is asked for, rendered, frozen and
// presented, and the surfaces it keeps between frames — the last frame, the
// frozen picture of BeginUpdate/EndUpdate with its cursor overlay, the line
// pictures, the scale band's picture, the drag feedback over the frozen
// picture and the move cursor's column on it.
//
// What a frame shows is composed by the control (FrameHost::composeFrame):
// the layout and the layers read the control's properties.  The line
// pictures step (drawLines) is the pipeline's own, fed the look and the
// layout the composition computed.  Everything here runs on the UI thread;
// workers read the atomic flags only.
#pragma once

#include "audio/OpenSources.h"
#include "geometry/ViewGeometry.h"
#include "render/CursorFrame.h"
#include "render/CursorMoveGeometry.h"
#include "render/CursorOverlay.h"
#include "render/DragFeedback.h"
#include "render/LineCaches.h"
#include "render/LineLook.h"
#include "render/ScaleBandPicture.h"
#include "render/SelectionWaveImage.h"
#include "render/UpdateSnapshot.h"
#include "render/WaveImages.h"

#include <nuv/ComPtr.h>
#include <nuv/WindowSite.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace nuv::gfx {
class Canvas;
class Surface;
}
namespace nuv::model {
class Selection;
}

namespace nuv::control {

class LineCollection;
class TimelineView;

// What the pipeline asks of the control it draws.
class FrameHost {
public:
    virtual WindowSite* site() const = 0;
    // The client size; without a site, the size last read from one.
    virtual SIZE clientSize() const = 0;
    // A reference that keeps the control alive while a frame calls the host.
    virtual ComPtr<IUnknown> keepAlive() = 0;
    // Lays out and draws every layer of one frame onto frame (the client size).
    virtual void composeFrame(gfx::Surface& frame) = 0;
    // How the drag feedback over the frozen picture looks now.
    virtual render::DragFeedbackLook dragFeedbackLook() const = 0;
    // Where and how the move cursor's column is drawn in a window of size.
    virtual render::MoveCursorGeometry moveCursorGeometry(SIZE size) const = 0;
    virtual render::MoveCursorLine moveCursorLine(const render::MoveCursorGeometry& geometry) const = 0;
    virtual void showCursor(CursorId id) = 0;
    // Whether wave images show single samples where the zoom allows (the
    // editing extensions' wave detail).
    virtual bool waveSampleDetail() const = 0;

protected:
    ~FrameHost() = default;
};

// What the line pictures step draws into: the lines region of the frame and
// the layout of the lines in it.
struct LinesLayer {
    gfx::Rect region;
    LONG scaleHeight = 0;
    LONG hScroll = 0;
    gfx::Argb backColour = 0;
    render::LineLook look;
    geometry::LineStack stack;
    geometry::LineRange visible;
};

class FramePipeline {
public:
    // The wave images start from the pipeline's own (waveImageOf).
    FramePipeline(FrameHost& host, const LineCollection& lines, TimelineView& view);
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // ---- asking for frames ----
    // Renders a frame now and presents it (a frozen picture stays, with the
    // drag feedback over it); without an active site, asks it for a repaint.
    void refresh();
    void invalidate();
    // Answers a paint request: the frozen picture while one exists, else refresh.
    void onDraw();
    // Renders one complete frame of the client size into the last frame;
    // false when none was drawn (no site, painting disabled, a size whose
    // surface was refused).
    bool renderFrame();
    void presentFrame(const gfx::Surface& frame);
    // Presents picture saying that only changed differs from what the window shows.
    void presentChanged(const gfx::Surface& picture, const gfx::Rect& changed);

    // ---- painting switches ----
    bool paintingDisabled() const { return m_paintDisabled; }
    // For good: the control is going.
    void disablePainting() { m_paintDisabled = true; }
    bool lineCacheEnabled() const { return m_lineCacheEnabled; }
    void enableLineCache(bool enabled) { m_lineCacheEnabled = enabled; }
    // The kept pictures no longer match the window (a bar came or went, a
    // zoom, a new size): the next frame's lines step uses the flag up.
    bool surfacesStale() const { return m_surfacesStale; }
    void storeSurfacesStale(bool stale) { m_surfacesStale = stale; }
    // A new window: no frozen picture, no line pictures.
    void siteChanged();

    // ---- freezing (BeginUpdate / EndUpdate) ----
    // The first of nested calls freezes the window's picture; the last one
    // thaws it and refreshes.  Nothing without a site.
    void beginUpdate();
    void endUpdate();
    // BeginUpdate nesting; unbalanced calls may make it negative.
    LONG updateCounter() const { return m_updateCounter; }
    bool frozen() const { return m_snapshot != nullptr; }

    // ---- the move cursor over the frozen picture ----
    bool moveCursorMode() const { return m_moveCursorMode; }
    LONG moveCursorPos() const { return m_moveCursorPos; }
    void beginMoveCursor();
    void endMoveCursor();
    // One step: freezes afresh when the window's size or the view changed,
    // or when the cursor ran past EndView, which first pages the view; then
    // moves the column.
    void drawMoveCursor(LONG pos);

    // ---- the layers' kept state ----
    // The line pictures step: stores every line's rectangle and renders (into
    // its picture) or copies each line to be shown into the lines region.
    void drawLines(gfx::Canvas& frameCanvas, const LinesLayer& layer);
    // The drag gestures' feedback state: while the picture is frozen and it
    // is active, every refresh draws it over the frozen picture.
    render::DragFeedbackState& dragFeedback() { return m_dragFeedback; }
    // The geometry of the last frame's cursor layers, which feedback frames reuse.
    render::CursorFrame& cursorFrame() { return m_cursorFrame; }
    render::ScaleBandPicture& scaleBand() { return m_scaleBand; }
    // Height of the scale band in the last frame; 0 when it was hidden.
    LONG scaleHeight() const { return m_scaleHeight; }
    void storeScaleHeight(LONG height) { m_scaleHeight = height; }
    // Bottom of the vertical cursor lines in the last frame; LONG_MIN for none.
    LONG cursorBottom() const { return m_cursorBottom; }
    void storeCursorBottom(LONG bottom) { m_cursorBottom = bottom; }

    // ---- wave images ----
    // Where audio selections get their wave images from; without one they
    // show their import percentage.
    void setWaveImageSource(render::WaveImageSource source) { m_waveImages = std::move(source); }
    // The default source: the wave images this pipeline keeps (FrameWaveImages.cpp).
    render::WaveImageView waveImageOf(model::Selection& selection, const render::WaveImageRequest& request);

    // ---- for tests and tools ----
    // The last frame rendered (null before the first).
    const gfx::Surface* lastFrame() const { return m_frame.get(); }
    // Lines rendered (not copied from their cached pictures) so far.
    size_t lineRenderCount() const { return m_lineRenderCount; }
    const render::LineCaches& lineCaches() const { return m_lineCaches; }
    // Renderings of the scale band (not copied from its kept picture) so far.
    size_t scaleBandRenders() const { return m_scaleBand.renders(); }

private:
    // A refresh while frozen: the drag feedback over the frozen picture (or
    // the frozen picture restored where feedback was), presented by area.
    void presentDragFeedback();
    // The window shows a newly rendered frame: it becomes the frozen picture.
    void recaptureSnapshot();
    // Renders and presents a frame of the current view and size and freezes
    // it afresh; records the rectangle and view it was made for.
    void refreezeMoveCursor();
    void recordMoveCursorFreeze();

    FrameHost& m_host;
    const LineCollection& m_lines;
    TimelineView& m_view;  // the move cursor pages it

    LONG m_updateCounter = 0;
    std::atomic<bool> m_paintDisabled{false};
    std::atomic<bool> m_lineCacheEnabled{true};
    bool m_surfacesStale = false;
    LONG m_scaleHeight = 25;
    LONG m_cursorBottom = 0;
    LONG m_bodyOriginCache = 0;

    std::unique_ptr<gfx::Surface> m_frame;               // last rendered frame
    std::unique_ptr<render::UpdateSnapshot> m_snapshot;  // the frozen picture while updateCounter > 0
    render::CursorOverlay m_cursorOverlay;               // where the frozen picture's work surface differs from saved
    render::DragFeedbackState m_dragFeedback;
    std::optional<CursorId> m_dragPointer;  // the pointer the drag feedback last set
    render::CursorFrame m_cursorFrame;      // of the last frame
    render::LineCaches m_lineCaches;
    size_t m_lineRenderCount = 0;
    render::ScaleBandPicture m_scaleBand;
    // The wave images the lines step hands the selection drawer, and the
    // images the default source builds and keeps, beside the line pictures
    // they feed.
    render::WaveImageSource m_waveImages;
    render::WaveImages m_waveImageCache;
    audio::OpenSources m_waveSources;  // the working files wave images are drawn from

    bool m_moveCursorMode = false;
    LONG m_moveCursorPos = -1;
    // The client rectangle and view the frozen picture was made for (a move
    // cursor step freezes afresh when they change).
    RECT m_moveCursorRect{};
    LONG m_moveCursorStartView = 0;
    LONG m_moveCursorEndView = 0;
};

}  // namespace nuv::control
