// What the control's document reads and writes of the control besides what
// every model object sees through model::ControlContext: the stored view and
// range values and the list of lines.  The control implements it.
//
// UI thread only.
#pragma once

#include "model/EditingOptions.h"

#include <nuv/ComPtr.h>
#include <nuv/ComTypes.h>

#include <vector>

namespace nuv::model {
class Line;
}

namespace nuv::persistence {

// The control's values that its document stores (besides WorkingDir and the lines).
struct ControlDocumentValues {
    LONG chamfer = 0;
    LONG startView = 0;
    LONG endView = 0;
    LONG maxPos = 0;
    LONG minPos = 0;
    double recalcFramerate = 0;
    SHORT fullZoom = 0;
    SHORT envelope = 0;
    // Written only where they differ from the defaults.
    model::EditingOptions editing;
};

class ControlDocumentAccess {
public:
    virtual ControlDocumentValues documentValues() const = 0;
    // Stored as they are, without the property rules or events.
    virtual void storeDocumentValues(const ControlDocumentValues& values) = 0;
    virtual LONG lineCount() const = 0;
    // The line at index (no reference added), or null outside the list.
    virtual model::Line* lineAt(LONG index) const = 0;
    // The lines from `first` on leave the list (detached) and `lines`, fresh
    // lines of this library, take their place, attached and numbered.
    // Throws std::bad_alloc with nothing changed when the list cannot grow.
    virtual void replaceLinesFrom(LONG first, const std::vector<ComPtr<model::Line>>& lines) = 0;

protected:
    ~ControlDocumentAccess() = default;
};

}  // namespace nuv::persistence
