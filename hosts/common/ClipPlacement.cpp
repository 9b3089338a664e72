/*
 * Puts a clip of a sound file on a timeline line and maps window pixels to a line index and a
 * position. addClipNamedAfter makes the line and the clip, openClipSource attaches the file and
 * rolls back through removePlacedClip on failure, and addClipOfFile chains the two. The PlacedClip
 * passed between them carries newLine, which decides whether the line is deleted along with the
 * clip.
 */
#include "ClipPlacement.h"

#include <algorithm>

namespace nuv::demo {

PlacedClip addClipNamedAfter(IATimeLines& control, const std::string& file, LONG lineIndex, LONG position)
{
    PlacedClip placed;
    if (lineIndex >= 0)
        control.get_Item(lineIndex, placed.line.put());
    // The result of get_Item is not checked: a line still null here, after a negative index or one
    // the control did not hand out, means a new one is made.
    placed.newLine = !placed.line;
    if (placed.newLine && (FAILED(control.Add(placed.line.put())) || !placed.line))
        return {};
    const size_t slash = file.find_last_of('/');
    const Bstr text(slash == std::string::npos ? file : file.substr(slash + 1));
    if (placed.newLine)
        placed.line->put_Caption(text.get());
    if (FAILED(placed.line->AddSelection(placed.clip.put())) || !placed.clip) {
        removePlacedClip(control, placed);
        return {};
    }
    double rate = 0;
    control.get_RecalcFramerate(&rate);
    // One second in positions: at a rate of 44100, position 1000 gives 1000 to 45100. A rate left
    // at 0 gives one position, so the clip is never empty.
    placed.clip->SetPos(position, position + static_cast<LONG>(rate > 0 ? rate : 1));
    placed.clip->put_Text(text.get());
    return placed;
}

bool openClipSource(IATimeLines& control, const PlacedClip& placed, const std::string& file)
{
    const Bstr name(file);
    // The import makes the clip as long as its source, from where it starts.
    if (placed.clip && placed.clip->PutFileName(name.get(), 0, 0) == S_OK)
        return true;
    removePlacedClip(control, placed);
    return false;
}

void removePlacedClip(IATimeLines& control, const PlacedClip& placed)
{
    // The index is asked for at removal time, because edits made since the placement may have
    // shifted it.
    LONG index = -1;
    if (placed.clip && placed.line && SUCCEEDED(placed.clip->get_Index(&index)) && index >= 0)
        placed.line->DeleteSelection(index);
    LONG emptyLine = -1;
    if (placed.newLine && placed.line && SUCCEEDED(placed.line->get_Index(&emptyLine)) && emptyLine >= 0)
        control.Delete(emptyLine);
}

bool addClipOfFile(IATimeLines& control, const std::string& file, LONG lineIndex, LONG position)
{
    const PlacedClip placed = addClipNamedAfter(control, file, lineIndex, position);
    return placed.clip && openClipSource(control, placed, file);
}

LONG lineAtY(IATimeLines& control, LONG y)
{
    LONG scale = 0, count = 0;
    control.GetHeightScale(&scale);
    control.get_Count(&count);
    long long top = 1 + static_cast<long long>(scale);
    if (y < top)
        return -1;
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IATimeLine> line;
        LONG height = 0;
        if (FAILED(control.get_Item(i, line.put())) || !line || FAILED(line->get_Height(&height)))
            return -1;
        top += height;
        if (y < top)
            return i;
    }
    return -1;
}

LONG positionAtX(IATimeLines& control, LONG x, LONG clientWidth)
{
    LONG start = 0, end = 0, header = 0, minPos = 0, maxPos = 0;
    control.get_StartView(&start);
    control.get_EndView(&end);
    control.GetLengthHeader(&header);
    control.get_MinPos(&minPos);
    control.get_MaxPos(&maxPos);
    // Inside the one-pixel frame a line spans 0 ... right; its time axis
    // starts past the header length (which includes the header's gap) and
    // the body's one-pixel inset, and ends two pixels before right.
    const long long inner = static_cast<long long>(x) - 1;
    const long long right = static_cast<long long>(clientWidth) - 2;
    const long long x0 = static_cast<long long>(header) + 1;
    const long long span = right - 2 - x0;
    // Too narrow for a time axis; this also keeps the division below from dividing by zero.
    if (span <= 0)
        return start;
    // A header of 98 and a width of 203 give a span of 100. In a view from 0 to 250, x 101 lies
    // 2.5 positions in and rounds to 3, x 99 to -3 before clamping.
    const long long numerator = (inner - x0) * (static_cast<long long>(end) - start);
    // Rounded to the nearest position, halves away from zero.
    const long long rounded = (numerator >= 0 ? numerator + span / 2 : numerator - span / 2) / span;
    // std::clamp needs ordered bounds, hence the max for a MaxPos below MinPos.
    return static_cast<LONG>(std::clamp<long long>(start + rounded, minPos, std::max(minPos, maxPos)));
}

}  // namespace nuv::demo
