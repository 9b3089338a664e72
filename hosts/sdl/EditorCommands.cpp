#include "EditorCommands.h"

#include "ViewGestures.h"

#include <nuv/TimeLinesEvents.h>

#include <algorithm>
#include <cstdio>

namespace nuv::sdlhost {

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

bool addClipOfFile(IATimeLines& control, const std::string& file, LONG lineIndex, LONG position)
{
    ComPtr<IATimeLine> line;
    if (lineIndex >= 0)
        control.get_Item(lineIndex, line.put());
    const bool newLine = !line;
    if (newLine && (FAILED(control.Add(line.put())) || !line))
        return false;
    const size_t slash = file.find_last_of('/');
    const Bstr text(slash == std::string::npos ? file : file.substr(slash + 1));
    if (newLine)
        line->put_Caption(text.get());
    ComPtr<IASelection> clip;
    if (FAILED(line->AddSelection(clip.put())) || !clip)
        return false;
    double rate = 0;
    control.get_RecalcFramerate(&rate);
    // The import makes the clip as long as its source, from where it starts.
    clip->SetPos(position, position + static_cast<LONG>(rate > 0 ? rate : 1));
    clip->put_Text(text.get());
    const Bstr name(file);
    const HRESULT opened = clip->PutFileName(name.get(), 0, 0);
    if (opened != S_OK) {
        LONG index = -1;
        clip->get_Index(&index);
        line->DeleteSelection(index);
        if (newLine) {
            LONG emptyLine = -1;
            line->get_Index(&emptyLine);
            control.Delete(emptyLine);
        }
        return false;
    }
    return true;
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
    if (line && SUCCEEDED(line->get_Selection(before, clip.put())) && clip)
        m_importing.push_back(clip);
    m_history.record(document());
    return true;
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

bool EditorCommands::addClipAt(const std::string& file, LONG x, LONG y, LONG clientWidth)
{
    return addClip(file, lineAtY(m_control, y), positionAtX(m_control, x, clientWidth));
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
    if (span <= 0)
        return start;
    const long long numerator = (inner - x0) * (static_cast<long long>(end) - start);
    // Rounded to the nearest position, halves away from zero.
    const long long rounded = (numerator >= 0 ? numerator + span / 2 : numerator - span / 2) / span;
    return static_cast<LONG>(std::clamp<long long>(start + rounded, minPos, std::max(minPos, maxPos)));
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

}  // namespace nuv::sdlhost
