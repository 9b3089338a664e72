#include "EditorCommands.h"

#include "ViewGestures.h"

#include <nuv/TimeLinesEvents.h>

#include <algorithm>
#include <cstdio>

namespace nuv::demo {

// An event sink that notes the events ending an edit the user made with
// the control's own gestures.
class EditEndWatcher final : public TimeLinesEvents {
public:
    bool takeEnded()
    {
        const bool ended = m_ended;
        m_ended = false;
        return ended;
    }
    void forget() { m_ended = false; }

private:
    // An edge, a fade or an envelope edit released.
    void onItemChange(LONG, LONG, LONG, LONG) override { m_ended = true; }
    // Clips moved or copied.
    void onEndSelDrag(IATimeLine*, IASelection*, LONG, LONG) override { m_ended = true; }
    // A line reordered.
    void onEndLineDrag(LONG, LONG) override { m_ended = true; }
    // A line's check box.
    void onItemCheck(LONG) override { m_ended = true; }
    // A marker dragged.
    void onMarkerPosChange(LONG, LONG) override { m_ended = true; }
    void onSituationChange(LONG, LONG, LONG) override { m_ended = true; }

    bool m_ended = false;
};

EditorCommands::EditorCommands(IATimeLines& control, const VideoThumbnails* thumbnails, size_t historyLimit)
    : m_control(control), m_thumbnails(thumbnails), m_history(historyLimit), m_watcher(std::make_unique<EditEndWatcher>())
{
    if (FAILED(m_watcher->connect(&control)))
        std::fprintf(stderr, "nuvtimeline-demo: the control's events cannot be watched; undo sees only the demo's own edits\n");
}

EditorCommands::~EditorCommands() = default;

std::string EditorCommands::document() const
{
    BSTR xml = nullptr;
    if (FAILED(m_control.GetXMLString(0, &xml)) || !xml)
        return {};
    std::string text = Utf8FromBstr(xml);
    SysFreeString(xml);
    return text;
}

void EditorCommands::startHistory()
{
    m_watcher->forget();
    m_history.reset(document());
}

void EditorCommands::recordFinishedEdits()
{
    if (m_watcher->takeEnded())
        m_history.record(document());
    // An added clip takes its source's length when its import ends: that
    // belongs to the step that added it, so the step's document is taken again.
    const size_t waiting = m_importing.size();
    std::erase_if(m_importing, [](const ComPtr<IASelection>& clip) {
        LONG samples = 0;
        LONG index = -1;
        // Gone (deleted or replaced by a restore) or open: no longer waited for.
        return FAILED(clip->get_Index(&index)) || index < 0 || (SUCCEEDED(clip->get_Samples(&samples)) && samples > 0);
    });
    if (m_importing.size() != waiting)
        m_history.replaceCurrent(document());
}

LONG EditorCommands::addLine()
{
    ComPtr<IATimeLine> line;
    LONG index = -1;
    if (FAILED(m_control.Add(line.put())) || !line || FAILED(line->get_Index(&index)))
        return -1;
    LONG count = 0;
    m_control.get_Count(&count);
    const Bstr caption("Line " + std::to_string(count));
    line->put_Caption(caption.get());
    m_history.record(document());
    return index;
}

bool EditorCommands::addClip(const std::string& file, LONG lineIndex, LONG position)
{
    LONG before = 0;
    ComPtr<IATimeLine> line;
    if (lineIndex >= 0 && SUCCEEDED(m_control.get_Item(lineIndex, line.put())) && line)
        line->get_SelectionCount(&before);
    if (!addClipOfFile(m_control, file, lineIndex, position))
        return false;
    // The new clip: the last of its line (or of the new last line).
    if (!line) {
        LONG count = 0;
        m_control.get_Count(&count);
        m_control.get_Item(count - 1, line.put());
    }
    ComPtr<IASelection> clip;
    if (line)
        line->get_Selection(before, clip.put());
    recordAddedClip(clip.get());
    return true;
}

void EditorCommands::recordAddedClip(IASelection* clip)
{
    if (clip)
        m_importing.push_back(ComPtr<IASelection>(clip));
    m_history.record(document());
}

bool EditorCommands::addClipAt(const std::string& file, LONG x, LONG y, LONG clientWidth)
{
    return addClip(file, lineAtY(m_control, y), positionAtX(m_control, x, clientWidth));
}

bool EditorCommands::deleteSelectedClip()
{
    LONG lineIndex = -1, clipIndex = -1, count = 0;
    ComPtr<IATimeLine> line;
    if (FAILED(m_control.get_SelectedIndex(&lineIndex)) || lineIndex < 0 ||
        FAILED(m_control.get_Item(lineIndex, line.put())) || !line ||
        FAILED(line->get_ActivedSelection(&clipIndex)) || clipIndex < 0 ||
        FAILED(line->get_SelectionCount(&count)) || clipIndex >= count)
        return false;
    if (FAILED(line->DeleteSelection(clipIndex)))
        return false;
    m_history.record(document());
    return true;
}

bool EditorCommands::splitSelectedClip(LONG position)
{
    LONG lineIndex = -1, clipIndex = -1;
    ComPtr<IATimeLine> line;
    ComPtr<INuvTimeLinesEditing> editing;
    if (FAILED(m_control.get_SelectedIndex(&lineIndex)) || lineIndex < 0 ||
        FAILED(m_control.get_Item(lineIndex, line.put())) || !line ||
        FAILED(line->get_ActivedSelection(&clipIndex)) || clipIndex < 0 ||
        FAILED(m_control.QueryInterface(IID_INuvTimeLinesEditing, editing.putVoid())) || !editing)
        return false;
    ComPtr<IASelection> right;
    if (FAILED(editing->SplitSelection(lineIndex, clipIndex, position, right.put())))
        return false;
    m_history.record(document());
    return true;
}

bool EditorCommands::restore(const std::string& text)
{
    // The document carries the view too; the user's view is not an edit.
    const ViewRange view = currentView(m_control);
    const Bstr xml(text);
    m_control.BeginUpdate();
    const bool restored = SUCCEEDED(m_control.PutXMLString(0, xml.get()));
    if (m_thumbnails)
        m_thumbnails->giveBack(m_control);
    LONG minPos = 0, maxPos = 0;
    m_control.get_MinPos(&minPos);
    m_control.get_MaxPos(&maxPos);
    const ViewRange kept = zoomedAround(view, view.start, 1.0, minPos, maxPos);
    m_control.SetViewRange(static_cast<LONG>(kept.start), static_cast<LONG>(kept.end));
    m_control.EndUpdate();
    // What the restore itself fired is not an edit of the user's.
    m_watcher->forget();
    m_history.replaceCurrent(document());
    return restored;
}

bool EditorCommands::undo()
{
    recordFinishedEdits();
    const std::optional<std::string> previous = m_history.undo();
    return previous && restore(*previous);
}

bool EditorCommands::redo()
{
    recordFinishedEdits();
    const std::optional<std::string> next = m_history.redo();
    return next && restore(*next);
}

}  // namespace nuv::demo
