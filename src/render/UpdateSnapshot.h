// The frozen picture behind BeginUpdate/EndUpdate: saved holds the window's
// contents when the freeze began; work is where drag feedback is composed
// over a copy of saved, so the next composition starts from a clean picture
// and the move cursor can restore columns from saved.
#pragma once

#include "platform/gfx/Surface.h"

#include <memory>

namespace nuv::render {

class UpdateSnapshot {
public:
    // A copy of window; null when the memory is refused.
    static std::unique_ptr<UpdateSnapshot> capture(const gfx::Surface& window);

    int width() const { return m_saved->width(); }
    int height() const { return m_saved->height(); }
    const gfx::Surface& saved() const { return *m_saved; }
    // work, reset to a copy of saved, to draw feedback on; null when the
    // memory for it is refused.
    gfx::Surface* beginCompose();
    // work as the last drawing left it (a copy of saved when first asked
    // for); null when the memory for it is refused.  Callers that change
    // only parts of it keep track of what differs from saved.
    gfx::Surface* work();

private:
    explicit UpdateSnapshot(std::unique_ptr<gfx::Surface> saved) : m_saved(std::move(saved)) {}

    std::unique_ptr<gfx::Surface> m_saved;
    std::unique_ptr<gfx::Surface> m_work;  // made at the first composition
};

}  // namespace nuv::render
