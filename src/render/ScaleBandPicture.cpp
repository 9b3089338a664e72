/*
 * Draws the scale band through a kept surface: draw builds a key from its inputs, renders with
 * drawScale when the key differs or no surface exists, then copies the surface to the canvas.
 * m_key and m_picture belong together: a set key says that the surface holds that key's pixels.
 * Pressed states and zoomLook stay out of the key, so pressing a button causes no rendering.
 */
#include "render/ScaleBandPicture.h"

namespace nuv::render {

ScaleBandPicture::Key ScaleBandPicture::keyOf(const gfx::Rect& scaleRect, const ScaleLook& look,
                                              const ScaleContext& context)
{
    Key key;
    key.scaleRect = scaleRect;
    key.look = look;
    key.look.zoomButtons = false;  // the buttons are drawn apart
    key.headerBoxStyle = context.headerBoxStyle;
    key.edges = context.edges;
    key.headerLen = context.headerLen;
    key.bodyInset = context.bodyInset;
    key.minPos = context.view.minPos;
    key.maxPos = context.view.maxPos;
    key.startView = context.view.startView;
    key.endView = context.view.endView;
    key.frameRate = context.frameRate;
    key.roundSteps = context.roundSteps;
    key.markerNumbers = context.markerNumbers;
    return key;
}

void ScaleBandPicture::draw(gfx::Canvas& canvas, const gfx::Rect& scaleRect, const ScaleLook& look,
                            const ScaleContext& context)
{
    const gfx::Rect band = scaleBandRect(scaleRect, context);
    if (band.empty())
        return;
    Key key = keyOf(scaleRect, look, context);
    if (!m_picture || m_key != key) {
        ++m_renders;
        // Cleared before drawing, so a rendering that does not finish leaves no key matching stale
        // pixels.
        m_key.reset();
        if (!m_picture || m_picture->width() != band.width() || m_picture->height() != band.height()) {
            m_picture.reset();
            m_picture = gfx::Surface::create(band.width(), band.height());
        }
        // The key stays empty here, so the next call tries again to create a surface.
        if (!m_picture) {
            drawScale(canvas, scaleRect, look, context);
            return;
        }
        // The picture's origin is the band's corner.
        gfx::Canvas pictureCanvas(*m_picture);
        drawScale(pictureCanvas, scaleRect.translated(-band.left, -band.top), look, context);
        m_key = std::move(key);
    }
    canvas.copyFrom(*m_picture, m_picture->bounds(), band.left, band.top);
}

void ScaleBandPicture::clear()
{
    m_key.reset();
    m_picture.reset();
}

}  // namespace nuv::render
