/*
 * Turns each callback from the control into one English sentence on the output stream. The
 * handlers only build the wording and pass it, with the event's dispatch id, to one shared
 * function that counts the event, looks up its name and writes the line. Numbers go through a
 * small formatting helper, and line or selection objects are described by asking them for their
 * index. Arguments that come by reference are read and never assigned, so printing does not alter
 * what the control proposed.
 */
#include "EventPrinter.h"

namespace nuv::tools {
namespace {

// Taking a LONG widens the BYTE key codes and SHORT coordinates first, so key 65 prints as "65"
// and not as the letter A.
std::string n(LONG value) { return std::to_string(value); }

// The pointer is borrowed and not released here.
std::string describe(IATimeLine* line)
{
    LONG index = -1;
    // The null test must come first, since it keeps the call from being made through a null
    // pointer. A failing get_Index is worded the same way as a missing line.
    if (!line || FAILED(line->get_Index(&index)))
        return "no line";
    return "line " + n(index);
}

// Works as the overload for lines does; the pointer's type picks between them.
std::string describe(IASelection* selection)
{
    LONG index = -1;
    if (!selection || FAILED(selection->get_Index(&index)))
        return "no selection";
    return "selection " + n(index);
}

}  // namespace

void EventPrinter::print(DISPID id, const std::string& sentence)
{
    // Counted before the name is looked up, so an event whose id is not found still adds to the
    // total.
    ++m_count;
    const TimeLinesEventInfo* event = findTimeLinesEvent(id);
    // An id without an entry prints as "?", and its sentence is still written.
    std::fprintf(m_out, "    event %s: %s\n", event ? event->name : "?", sentence.c_str());
}

void EventPrinter::onMouseDown(SHORT x, SHORT y)
{
    print(DISPID_MouseDown, "a mouse button went down at (" + n(x) + ", " + n(y) + ")");
}
void EventPrinter::onSelectItem(LONG line)
{
    // -1 stands for no line and gets a wording of its own; without this case it would print as
    // "line -1".
    print(DISPID_SelectItem,
          line == -1 ? "no line is about to be selected" : "line " + n(line) + " is about to become the selected line");
}
void EventPrinter::onItemChange(LONG line, LONG selection, LONG start, LONG end)
{
    // Positions are printed as the raw numbers received, unlike in the demo's report, which turns
    // them into seconds: 441000 stays 441000 here.
    print(DISPID_ItemChange,
          "selection " + n(selection) + " of line " + n(line) + " was edited; it now spans " + n(start) + " to " + n(end));
}
void EventPrinter::onMouseUp(SHORT x, SHORT y)
{
    print(DISPID_MouseUp, "the mouse button was released at (" + n(x) + ", " + n(y) + ")");
}
void EventPrinter::onPosChange() { print(DISPID_PosChange, "the selection on the time scale changed"); }
void EventPrinter::onItemCheck(LONG line) { print(DISPID_ItemCheck, "line " + n(line) + " was checked or unchecked"); }
void EventPrinter::onCaptionMouseDown(LONG line)
{
    print(DISPID_CaptionMouseDown, "a press on the header of line " + n(line));
}
void EventPrinter::onLineMouseDown(LONG line, LONG selection, LONG button)
{
    print(DISPID_LineMouseDown,
          "a press on line " + n(line) + " (selection " + n(selection) + ", button " + n(button) + ")");
}
// The last argument is left unnamed because the sentence does not use it.
void EventPrinter::onPosChanging(LONG step, LONG x, LONG)
{
    print(DISPID_PosChanging, "a gesture on the time scale is under way (step " + n(step) + ", x " + n(x) + ")");
}
// The four references let a sink change the proposed edit. This one only reads them, so the edit
// goes on with the values it arrived with.
void EventPrinter::onItemChangeing(LONG kind, LONG line, LONG selection, LONG& start, LONG& end, LONG& fadeIn,
                                   LONG& fadeOut)
{
    print(DISPID_ItemChangeing, "selection " + n(selection) + " of line " + n(line) + " is about to change (kind " +
                                    n(kind) + "): " + n(start) + " to " + n(end) + ", fades " + n(fadeIn) + " and " +
                                    n(fadeOut));
}
void EventPrinter::onViewRangeChange() { print(DISPID_ViewRangeChange, "the visible part of the timeline was set"); }
void EventPrinter::onKeyDown(BYTE key) { print(DISPID_KeyDown, "key " + n(key) + " went down"); }
void EventPrinter::onKeyUp(BYTE key) { print(DISPID_KeyUp, "key " + n(key) + " went up"); }
void EventPrinter::onStartSelDrag(IATimeLine* line, IASelection* selection)
{
    print(DISPID_StartSelDrag, "a drag of " + describe(selection) + " on " + describe(line) + " begins");
}
// The flag is an in-out argument: it is shown as received and left as it is, so this sink neither
// accepts nor refuses a drop.
void EventPrinter::onMoveSelDrag(IATimeLine* line, LONG& accept)
{
    print(DISPID_MoveSelDrag, "the dragged selection is over " + describe(line) + " (accepted: " + n(accept) + ")");
}
void EventPrinter::onEndSelDrag(IATimeLine* line, IASelection* selection, LONG oldStart, LONG oldEnd)
{
    // The old span comes from the arguments; the selection itself is asked only for its index.
    print(DISPID_EndSelDrag, describe(selection) + " was dropped onto " + describe(line) + " (it spanned " +
                                 n(oldStart) + " to " + n(oldEnd) + ")");
}
void EventPrinter::onMarkerPosChange(LONG oldIndex, LONG newIndex)
{
    print(DISPID_MarkerPosChange, "marker " + n(oldIndex) + " was moved; it is now marker " + n(newIndex));
}
void EventPrinter::onMarkerPosChanging(LONG index)
{
    print(DISPID_MarkerPosChanging, "marker " + n(index) + " is being dragged");
}
void EventPrinter::onEndDrawing() { print(DISPID_EndDrawing, "the control has no background drawing work left"); }
void EventPrinter::onStartDrawing() { print(DISPID_StartDrawing, "the control started background drawing work"); }
void EventPrinter::onSituationChange(LONG stage, LONG first, LONG second)
{
    print(DISPID_SituationChange, "edit stage " + n(stage) + " (" + n(first) + ", " + n(second) + ")");
}
void EventPrinter::onStartLineDrag(LONG line) { print(DISPID_StartLineDrag, "a drag of line " + n(line) + " begins"); }
// As with a dragged selection, the flag is reported and not changed.
void EventPrinter::onMoveLineDrag(LONG place, LONG& accept)
{
    print(DISPID_MoveLineDrag, "the dragged line would go to place " + n(place) + " (accepted: " + n(accept) + ")");
}
void EventPrinter::onEndLineDrag(LONG from, LONG to)
{
    print(DISPID_EndLineDrag, "line " + n(from) + " was moved to place " + n(to));
}
void EventPrinter::onMouseDblClickSelection(LONG line, LONG selection)
{
    print(DISPID_MouseDblClickSelection, "a double-click on selection " + n(selection) + " of line " + n(line));
}
void EventPrinter::onMouseDblClickHeader(LONG line)
{
    print(DISPID_MouseDblClickHeader, "a double-click on the header of line " + n(line));
}
void EventPrinter::onOperationProcess(LONG percent) { print(DISPID_OperationProcess, "progress " + n(percent) + "%"); }
// The sentence names the line and the selection that was active before; the newly active one is
// not among the arguments.
void EventPrinter::onSelectSelection(LONG line, LONG before)
{
    print(DISPID_SelectSelection,
          "a press made a selection of line " + n(line) + " the active one (before: selection " + n(before) + ")");
}

}  // namespace nuv::tools
