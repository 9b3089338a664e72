// The demo's editing on top of the control's own gestures: lines and clips
// added, the selected clip deleted, and undo/redo over whole control
// documents taken when an edit has ended.  Public API only.
#pragma once

#include "UndoHistory.h"
#include "VideoThumbnails.h"

#include <nuv/NuvAudioTimeLines.h>

#include <memory>
#include <string>
#include <vector>

namespace nuv::sdlhost {

class EditEndWatcher;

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

class EditorCommands {
public:
    // thumbnails (may be null): the pictures given back to the video clips
    // after an undo or a redo.
    explicit EditorCommands(IATimeLines& control, const VideoThumbnails* thumbnails = nullptr,
                            size_t historyLimit = 64);
    ~EditorCommands();
    EditorCommands(const EditorCommands&) = delete;
    EditorCommands& operator=(const EditorCommands&) = delete;

    // Takes the control's document as the start of the history (after the
    // project is loaded).
    void startHistory();
    // Records a snapshot when an edit ended since the last call (the events
    // only set a flag: the document is read outside the control's events).
    // Call once per pass of the host's loop.
    void recordFinishedEdits();

    // A new, empty line at the end; its index.
    LONG addLine();
    // A clip of the file on the line (a new line when lineIndex < 0),
    // starting at position; false when the file cannot be given to it.
    bool addClip(const std::string& file, LONG lineIndex, LONG position);
    // A sound file dropped at window pixel (x, y): a clip on the line
    // there (a new line when there is none) at the position there.
    bool addClipAt(const std::string& file, LONG x, LONG y, LONG clientWidth);
    // Deletes the active clip of the selected line; false when there is none.
    bool deleteSelectedClip();
    // Cuts the active clip of the selected line in two at position (the
    // control's editing extension); false when the position is not inside it.
    bool splitSelectedClip(LONG position);
    // Undo and redo give back the arrangement: the view (and so the zoom)
    // stays as it is, and the video clips keep their pictures.
    bool undo();
    bool redo();

    const UndoHistory& history() const { return m_history; }

private:
    std::string document() const;
    bool restore(const std::string& document);

    IATimeLines& m_control;
    const VideoThumbnails* m_thumbnails;
    UndoHistory m_history;
    std::unique_ptr<EditEndWatcher> m_watcher;
    std::vector<ComPtr<IASelection>> m_importing;  // added clips whose source has not opened yet
};

}  // namespace nuv::sdlhost
