/*
 * Copies a surface once and lends out a second one for drawing, which the snapshot keeps owning.
 */
#include "render/UpdateSnapshot.h"

namespace nuv::render {

std::unique_ptr<UpdateSnapshot> UpdateSnapshot::capture(const gfx::Surface& window)
{
    auto saved = gfx::Surface::create(window.width(), window.height());
    if (!saved || !saved->copyPixelsFrom(window))
        return nullptr;
    return std::unique_ptr<UpdateSnapshot>(new UpdateSnapshot(std::move(saved)));
}

gfx::Surface* UpdateSnapshot::beginCompose()
{
    if (!m_work)
        m_work = gfx::Surface::create(m_saved->width(), m_saved->height());
    // Copied on each call, so earlier drawing on the work surface is discarded; work() skips this
    // once the surface exists.
    if (!m_work || !m_work->copyPixelsFrom(*m_saved))
        return nullptr;
    return m_work.get();
}

gfx::Surface* UpdateSnapshot::work()
{
    if (m_work)
        return m_work.get();
    return beginCompose();
}

}  // namespace nuv::render
