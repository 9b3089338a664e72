/*
 * Turns an event into one printed line. The sink base passes each call to onEvent, which describes
 * the arguments one by one and puts them in call order; the dispatch id then picks both a name and
 * a sentence for the same line. The two lookups depend only on the id and ready-made strings, so
 * they work without a live control. Supporting a further event means extending both, since neither
 * is derived from the other.
 */
#include "EventPrinter.h"

namespace nuv::tools {

// The id is used directly as the index, so the order of the names must follow the dispatch ids.
// Slot 0 is the fallback: id 1 gives MouseDown, id 28 SelectSelection, and id 29 or more gives
// "?".
const char* eventName(DISPID id)
{
    static const char* const kNames[] = {
        "?",               "MouseDown",         "SelectItem",      "ItemChange",      "MouseUp",
        "PosChange",       "ItemCheck",         "CaptionMouseDown", "LineMouseDown",  "PosChanging",
        "ItemChangeing",   "ViewRangeChange",   "KeyDown",         "KeyUp",           "StartSelDrag",
        "MoveSelDrag",     "EndSelDrag",        "MarkerPosChange", "MarkerPosChanging", "EndDrawing",
        "StartDrawing",    "SituationChange",   "StartLineDrag",   "MoveLineDrag",    "EndLineDrag",
        "MouseDblClickSelection", "MouseDblClickHeader", "OperationProcess", "SelectSelection",
    };
    // DISPID is signed, so the lower bound keeps negative ids out of the table. Casting the size
    // keeps the comparison signed too.
    return id > 0 && id < static_cast<DISPID>(std::size(kNames)) ? kNames[id] : kNames[0];
}

std::string eventInWords(DISPID id, const std::vector<std::string>& a)
{
    // Missing arguments read as "?", so a malformed call still prints.
    auto arg = [&a](size_t i) { return i < a.size() ? a[i] : std::string("?"); };
    switch (id) {
    case DISPID_MouseDown: return "a mouse button went down at (" + arg(0) + ", " + arg(1) + ")";
    // The arguments are already text, so the test is on the string "-1", which is what describe
    // makes of a VT_I4 holding -1.
    case DISPID_SelectItem:
        return arg(0) == "-1" ? "no line is about to be selected" : "line " + arg(0) + " is about to become the selected line";
    case DISPID_ItemChange:
        return "selection " + arg(1) + " of line " + arg(0) + " was edited; it now spans " + arg(2) + " to " + arg(3);
    case DISPID_MouseUp: return "the mouse button was released at (" + arg(0) + ", " + arg(1) + ")";
    case DISPID_PosChange: return "the selection on the time scale changed";
    case DISPID_ItemCheck: return "line " + arg(0) + " was checked or unchecked";
    case DISPID_CaptionMouseDown: return "a press on the header of line " + arg(0);
    case DISPID_LineMouseDown: return "a press on line " + arg(0) + " (selection " + arg(1) + ", button " + arg(2) + ")";
    case DISPID_PosChanging: return "a gesture on the time scale is under way (step " + arg(0) + ", x " + arg(1) + ")";
    case DISPID_ItemChangeing:
        return "selection " + arg(2) + " of line " + arg(1) + " is about to change (kind " + arg(0) + "): " + arg(3) +
               " to " + arg(4) + ", fades " + arg(5) + " and " + arg(6);
    case DISPID_ViewRangeChange: return "the visible part of the timeline was set";
    case DISPID_KeyDown: return "key " + arg(0) + " went down";
    case DISPID_KeyUp: return "key " + arg(0) + " went up";
    case DISPID_StartSelDrag: return "a drag of " + arg(1) + " on " + arg(0) + " begins";
    case DISPID_MoveSelDrag: return "the dragged selection is over " + arg(0) + " (accepted: " + arg(1) + ")";
    case DISPID_EndSelDrag:
        return arg(1) + " was dropped onto " + arg(0) + " (it spanned " + arg(2) + " to " + arg(3) + ")";
    case DISPID_MarkerPosChange: return "marker " + arg(0) + " was moved; it is now marker " + arg(1);
    case DISPID_MarkerPosChanging: return "marker " + arg(0) + " is being dragged";
    case DISPID_EndDrawing: return "the control has no background drawing work left";
    case DISPID_StartDrawing: return "the control started background drawing work";
    case DISPID_SituationChange: return "edit stage " + arg(0) + " (" + arg(1) + ", " + arg(2) + ")";
    case DISPID_StartLineDrag: return "a drag of line " + arg(0) + " begins";
    case DISPID_MoveLineDrag: return "the dragged line would go to place " + arg(0) + " (accepted: " + arg(1) + ")";
    case DISPID_EndLineDrag: return "line " + arg(0) + " was moved to place " + arg(1);
    case DISPID_MouseDblClickSelection: return "a double-click on selection " + arg(1) + " of line " + arg(0);
    case DISPID_MouseDblClickHeader: return "a double-click on the header of line " + arg(0);
    case DISPID_OperationProcess: return "progress " + arg(0) + "%";
    case DISPID_SelectSelection:
        return "a press made a selection of line " + arg(0) + " the active one (before: selection " + arg(1) + ")";
    default: return "an event the tool does not know";
    }
}

namespace {

// Covers the integer types and objects with words of their own. A type outside these cases prints
// as its number, so a VT_BSTR reads "a value of type 8" and no argument is dropped, which would
// shift the ones after it.
std::string describe(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I4: return std::to_string(v.lVal);
    case VT_I2: return std::to_string(v.iVal);
    case VT_UI1: return std::to_string(v.bVal);
    // A by-reference argument shows what the caller's variable holds while the event is being
    // handled. It is only read here, so printing does not change the answer the caller gets back.
    case VT_I4 | VT_BYREF: return v.plVal ? std::to_string(*v.plVal) : "?";
    case VT_DISPATCH: {
        if (!v.pdispVal)
            return "nothing";
        // The object's kind is found by asking for interfaces, the line first. ComPtr gives back
        // whatever reference QueryInterface added.
        ComPtr<IATimeLine> line;
        if (SUCCEEDED(v.pdispVal->QueryInterface(IID_IATimeLine, line.putVoid())) && line) {
            // Preset so that the sentence shows -1 if the getter does not fill it in.
            LONG index = -1;
            line->get_Index(&index);
            return "line " + std::to_string(index);
        }
        ComPtr<IASelection> selection;
        if (SUCCEEDED(v.pdispVal->QueryInterface(IID_IASelection, selection.putVoid())) && selection) {
            LONG index = -1;
            selection->get_Index(&index);
            return "selection " + std::to_string(index);
        }
        return "an object";
    }
    default: return "a value of type " + std::to_string(v.vt);
    }
}

}  // namespace

void EventPrinter::onEvent(DISPID id, const DISPPARAMS* params)
{
    ++m_count;
    std::vector<std::string> arguments;
    const UINT count = params ? params->cArgs : 0;
    // The unsigned counter is tested before it is decremented, so zero arguments skip the loop
    // instead of wrapping. With three arguments it visits rgvarg[2], [1], [0], which become
    // arguments 0, 1 and 2.
    for (UINT i = count; i-- > 0;)  // rgvarg holds the last argument first
        arguments.push_back(describe(params->rgvarg[i]));
    std::fprintf(m_out, "    event %s: %s\n", eventName(id), eventInWords(id, arguments).c_str());
}

}  // namespace nuv::tools
