// The demo's editing on top of the control's own gestures: lines and clips
// added, the selected clip deleted, and undo/redo over whole control
// documents taken when an edit has ended.  Public API only.
#pragma once

#include "ClipPlacement.h"
#include "UndoHistory.h"
#include "VideoThumbnails.h"

#include <nuv/NuvAudioTimeLines.h>

#include <memory>
#include <string>
#include <vector>

namespace nuv::demo {

class EditEndWatcher;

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
    // A clip added by another way (a file dropped through the widget's
    // drag): recorded as a step, and its length taken when its source opens.
    void recordAddedClip(IASelection* clip);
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

}  // namespace nuv::demo
