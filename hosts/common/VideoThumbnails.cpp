/*
 * Keeps pictures by name and copies them into clips as byte arrays. attach checks and stores a
 * picture, then show hands it to the clip and writes the name into the clip's parameter. giveBack
 * later walks the clips, reads that name and calls show again.
 */
#include "VideoThumbnails.h"

#include "ClipWalk.h"

#include <nuv/Variant.h>

#include <cstring>

namespace nuv::demo {
namespace {

const std::string kMark = "nuvtimeline-demo video:";

// The name the clip is marked with, or empty.
std::string markOf(IASelection& clip)
{
    LONG count = 0;
    if (FAILED(clip.get_ParamCount(&count)) || count < 1)
        return {};
    BSTR value = nullptr;
    if (FAILED(clip.get_ParamByBSTR(0, &value)) || !value)
        return {};
    std::string text = Utf8FromBstr(value);
    SysFreeString(value);
    // Only a match at index 0 counts; other text gives an empty name, which giveBack passes over.
    return text.rfind(kMark, 0) == 0 ? text.substr(kMark.size()) : std::string();
}

}  // namespace

bool VideoThumbnails::show(IASelection& clip, const std::string& name) const
{
    const auto found = m_pictures.find(name);
    if (found == m_pictures.end())
        return false;
    const VideoPicture& picture = found->second;
    // The first dimension varies fastest in a SAFEARRAY, so 4 bytes, then width, then height
    // matches the packed rows of pixels and one memcpy will do.
    SAFEARRAYBOUND bounds[3] = {{4, 0}, {static_cast<ULONG>(picture.width), 0}, {static_cast<ULONG>(picture.height), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_UI1, 3, bounds);
    if (!array)
        return false;
    void* data = nullptr;
    if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
        std::memcpy(data, picture.pixels.data(), picture.pixels.size());
        SafeArrayUnaccessData(array);
    }
    bool shown = SUCCEEDED(clip.SetVideoArray(&array));
    SafeArrayDestroy(array);
    // The mark is the clip's one parameter (a picture may clear the list).
    clip.ClearParams();
    // AddParam stands first so the mark is attempted even when the picture was refused.
    shown = SUCCEEDED(clip.AddParam(Variant::fromString(kMark + name).get())) && shown;
    return shown;
}

bool VideoThumbnails::attach(IASelection& clip, const std::string& name, VideoPicture picture)
{
    // A 2 by 3 picture must bring 24 bytes; show copies pixels.size() bytes into an array sized
    // from width and height and relies on this.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4)
        return false;
    m_pictures[name] = std::move(picture);
    return show(clip, name);
}

size_t VideoThumbnails::giveBack(IATimeLines& control) const
{
    size_t given = 0;
    hosts::forEachClip(control, [&](LONG, IATimeLine&, LONG, IASelection& clip) {
        const std::string name = markOf(clip);
        if (!name.empty() && show(clip, name))
            ++given;
        return true;
    });
    return given;
}

}  // namespace nuv::demo
