// The video clips' thumbnails are the host's data: a control document does
// not carry them.  The demo keeps each picture under a name, marks the clip
// with that name (its one parameter, which the document does carry) and
// gives the pictures back to the marked clips after a document replaced
// the arrangement (undo, redo).
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nuv::demo {

struct VideoPicture {
    LONG width = 0, height = 0;
    std::vector<uint8_t> pixels;  // blue, green, red, spare; rows bottom-up
};

class VideoThumbnails {
public:
    // Gives the clip the picture and marks it; false when the clip refuses.
    bool attach(IASelection& clip, const std::string& name, VideoPicture picture);
    // Gives every marked clip of the control its picture again; how many.
    size_t giveBack(IATimeLines& control) const;
    size_t size() const { return m_pictures.size(); }

private:
    bool show(IASelection& clip, const std::string& name) const;

    std::map<std::string, VideoPicture> m_pictures;
};

}  // namespace nuv::demo
