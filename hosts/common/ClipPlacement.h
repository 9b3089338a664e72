// Where a clip goes in the control's window, over the public interface
// only: the line and the position under a window pixel, and a clip of a
// sound file put there.  Shared by the demo's editing and by the toolkit
// widgets' file drops.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <string>

namespace nuv::demo {

// A clip of the file on the line (a new line, captioned with the file's
// name, when lineIndex < 0 or no such line), starting at position, named
// after the file; its source opens in the background.  False, and nothing
// added, when the file cannot be opened.
bool addClipOfFile(IATimeLines& control, const std::string& file, LONG lineIndex, LONG position);

// The same in two steps, for a clip that is placed before its source opens
// (a file dragged over a window): the clip, one second long, named after
// the file, and its line.
struct PlacedClip {
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> clip;  // null when nothing could be added
    bool newLine = false;      // the line was made for the clip
};
PlacedClip addClipNamedAfter(IATimeLines& control, const std::string& file, LONG lineIndex, LONG position);
// Gives the clip its source; false, and the clip (with a line made for it)
// removed, when the file cannot be opened as a sound.
bool openClipSource(IATimeLines& control, const PlacedClip& placed, const std::string& file);
// Takes the clip away again, with a line made for it.
void removePlacedClip(IATimeLines& control, const PlacedClip& placed);

// The line under window pixel y of the control in the demo's one-pixel
// frame, from the scale's height and the lines' heights; -1 above the
// lines or below the last.  The public interface does not tell how far the
// lines are scrolled, so this counts from the first line.
LONG lineAtY(IATimeLines& control, LONG y);

// The position under window pixel x of a control clientWidth pixels wide
// in the demo's one-pixel frame, from its view and header length, within
// [MinPos, MaxPos] (as a line's time axis maps it while no vertical scroll
// bar takes its right edge).
LONG positionAtX(IATimeLines& control, LONG x, LONG clientWidth);

}  // namespace nuv::demo
