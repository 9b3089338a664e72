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
// after the file; its source opens in the background.  False, and nothing added, when the file cannot be opened.
bool addClipOfFile(IATimeLines& control, const std::string& file, LONG lineIndex, LONG position);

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
