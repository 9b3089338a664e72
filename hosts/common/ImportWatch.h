// Waiting for a control's background imports, the one way every batch host
// does it.  Each import the control starts opens a drawing bracket: the
// control fires StartDrawing when the first one starts (on the UI thread,
// inside the call that started it, such as Load) and EndDrawing when the last
// one ends (handed to the UI thread through the site's posted work).  So the
// watch is made before the call that starts imports, counts the brackets and
// runs the site's posted work until every bracket has closed.  Percent is
// recomputed only by the progress ticks and reads 100 while a long file is
// still being opened, which is why it is not what the wait rests on.
#pragma once

#include "BatchSite.h"

#include <nuv/NuvAudioTimeLines.h>

#include <chrono>
#include <memory>

namespace nuv::hosts {

class ImportWatch {
public:
    // Listens to the control's events from now on.
    explicit ImportWatch(IATimeLines& control);
    ~ImportWatch();
    ImportWatch(const ImportWatch&) = delete;
    ImportWatch& operator=(const ImportWatch&) = delete;

    // Runs the site's posted work until no import runs and Percent reads 100;
    // false when that took longer than the limit (the imports still run).
    bool wait(BatchSite& site, std::chrono::milliseconds limit = std::chrono::minutes(10));

    // How many times imports started and ended (brackets opened and closed).
    int started() const;
    int ended() const;

private:
    class Sink;
    IATimeLines& m_control;
    std::unique_ptr<Sink> m_sink;
};

}  // namespace nuv::hosts
