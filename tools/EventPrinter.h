// An event sink for the command-line host: prints each event of the control
// as a sentence ("marker 0 was moved; it is now marker 1"), with the event's
// name for those who look it up.
#pragma once

#include <nuv/TimeLinesEvents.h>

#include <cstdio>
#include <string>

namespace nuv::tools {

// Connect it to a control through the base class, as the demo does, and read the total when done.
// The handlers are private overrides: they are reached through the base class's virtual calls, not
// called directly on a printer.
class EventPrinter final : public TimeLinesEvents {
public:
    // The stream is borrowed and must stay open as long as events can arrive.
    explicit EventPrinter(std::FILE* out) : m_out(out) {}

    // Events printed so far, including those whose name was not found.
    int count() const { return m_count; }

private:
    // The one place that writes to the stream and raises the count, so a new handler must go
    // through it to be included in the total.
    void print(DISPID id, const std::string& sentence);

    void onMouseDown(SHORT x, SHORT y) override;
    void onSelectItem(LONG line) override;
    void onItemChange(LONG line, LONG selection, LONG start, LONG end) override;
    void onMouseUp(SHORT x, SHORT y) override;
    void onPosChange() override;
    void onItemCheck(LONG line) override;
    void onCaptionMouseDown(LONG line) override;
    void onLineMouseDown(LONG line, LONG selection, LONG button) override;
    void onPosChanging(LONG step, LONG x, LONG y) override;
    void onItemChangeing(LONG kind, LONG line, LONG selection, LONG& start, LONG& end, LONG& fadeIn,
                         LONG& fadeOut) override;
    void onViewRangeChange() override;
    void onKeyDown(BYTE key) override;
    void onKeyUp(BYTE key) override;
    void onStartSelDrag(IATimeLine* line, IASelection* selection) override;
    void onMoveSelDrag(IATimeLine* line, LONG& accept) override;
    void onEndSelDrag(IATimeLine* line, IASelection* selection, LONG oldStart, LONG oldEnd) override;
    void onMarkerPosChange(LONG oldIndex, LONG newIndex) override;
    void onMarkerPosChanging(LONG index) override;
    void onEndDrawing() override;
    void onStartDrawing() override;
    void onSituationChange(LONG stage, LONG first, LONG second) override;
    void onStartLineDrag(LONG line) override;
    void onMoveLineDrag(LONG place, LONG& accept) override;
    void onEndLineDrag(LONG from, LONG to) override;
    void onMouseDblClickSelection(LONG line, LONG selection) override;
    void onMouseDblClickHeader(LONG line) override;
    void onOperationProcess(LONG percent) override;
    void onSelectSelection(LONG line, LONG before) override;

    // Not closed by this class.
    std::FILE* m_out;
    // Only ever goes up; nothing resets it, so it covers the printer's whole life.
    int m_count = 0;
};

}  // namespace nuv::tools
