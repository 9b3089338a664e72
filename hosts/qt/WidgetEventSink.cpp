/*
 * Turns the control's event callbacks into the widget's signals. TimeLinesWidget::Impl connects
 * the sink to the control when it is built; from then on an event arrives as a call of one of
 * these handlers, which emits the matching signal on the widget. Directly connected slots run
 * inside that call, so the control goes on only after they have returned.
 */
#include "WidgetEventSink.h"

#include <nuv/qt/TimeLinesWidget.h>

namespace nuv::qt {

// Each handler passes its arguments on unchanged: a slot that writes a
// LONG& writes the control's variable.
void WidgetEventSink::onMouseDown(SHORT x, SHORT y) { emit m_widget.mouseDown(x, y); }
void WidgetEventSink::onSelectItem(LONG itemIndex) { emit m_widget.selectItem(itemIndex); }
void WidgetEventSink::onItemChange(LONG itemIndex, LONG selectionIndex, LONG startPos, LONG endPos)
{
    emit m_widget.itemChange(itemIndex, selectionIndex, startPos, endPos);
}
void WidgetEventSink::onMouseUp(SHORT x, SHORT y) { emit m_widget.mouseUp(x, y); }
void WidgetEventSink::onPosChange() { emit m_widget.posChange(); }
void WidgetEventSink::onItemCheck(LONG itemIndex) { emit m_widget.itemCheck(itemIndex); }
void WidgetEventSink::onCaptionMouseDown(LONG itemIndex) { emit m_widget.captionMouseDown(itemIndex); }
void WidgetEventSink::onLineMouseDown(LONG itemIndex, LONG selection, LONG mouseButton)
{
    emit m_widget.lineMouseDown(itemIndex, selection, mouseButton);
}
void WidgetEventSink::onPosChanging(LONG changeType, LONG left, LONG top)
{
    emit m_widget.posChanging(changeType, left, top);
}
// The four references are in and out: a slot that sets startPos to 100 leaves 100 in the control's
// variable when the emit returns. That needs a direct connection, as a queued slot would run too
// late to answer.
void WidgetEventSink::onItemChangeing(LONG changeType, LONG itemIndex, LONG selectionIndex, LONG& startPos,
                                      LONG& endPos, LONG& fadeIn, LONG& fadeOut)
{
    emit m_widget.itemChangeing(changeType, itemIndex, selectionIndex, startPos, endPos, fadeIn, fadeOut);
}
void WidgetEventSink::onViewRangeChange() { emit m_widget.viewRangeChange(); }
void WidgetEventSink::onKeyDown(BYTE key) { emit m_widget.keyDown(key); }
void WidgetEventSink::onKeyUp(BYTE key) { emit m_widget.keyUp(key); }
// The interface pointers go out as they came, with no reference added here. A slot that keeps one
// beyond its own call has to take its own reference.
void WidgetEventSink::onStartSelDrag(IATimeLine* line, IASelection* selection)
{
    emit m_widget.startSelDrag(line, selection);
}
// With no slot connected, accept keeps the value the control gave it. With several, each writes
// the same variable in the order of connection, so the last write stands.
void WidgetEventSink::onMoveSelDrag(IATimeLine* line, LONG& accept) { emit m_widget.moveSelDrag(line, accept); }
void WidgetEventSink::onEndSelDrag(IATimeLine* line, IASelection* selection, LONG oldStartPos, LONG oldEndPos)
{
    emit m_widget.endSelDrag(line, selection, oldStartPos, oldEndPos);
}
void WidgetEventSink::onMarkerPosChange(LONG oldIndex, LONG newIndex) { emit m_widget.markerPosChange(oldIndex, newIndex); }
void WidgetEventSink::onMarkerPosChanging(LONG index) { emit m_widget.markerPosChanging(index); }
void WidgetEventSink::onEndDrawing() { emit m_widget.endDrawing(); }
void WidgetEventSink::onStartDrawing() { emit m_widget.startDrawing(); }
void WidgetEventSink::onSituationChange(LONG value, LONG oldIndex, LONG newIndex)
{
    emit m_widget.situationChange(value, oldIndex, newIndex);
}
void WidgetEventSink::onStartLineDrag(LONG startIndex) { emit m_widget.startLineDrag(startIndex); }
// Answered through accept in the same way as onMoveSelDrag.
void WidgetEventSink::onMoveLineDrag(LONG currentIndex, LONG& accept) { emit m_widget.moveLineDrag(currentIndex, accept); }
void WidgetEventSink::onEndLineDrag(LONG startIndex, LONG endIndex) { emit m_widget.endLineDrag(startIndex, endIndex); }
void WidgetEventSink::onMouseDblClickSelection(LONG lineIndex, LONG selectionIndex)
{
    emit m_widget.mouseDblClickSelection(lineIndex, selectionIndex);
}
void WidgetEventSink::onMouseDblClickHeader(LONG index) { emit m_widget.mouseDblClickHeader(index); }
void WidgetEventSink::onOperationProcess(LONG percent) { emit m_widget.operationProcess(percent); }
// Both arguments are LONG, so a swapped pair would compile unnoticed; the order has to match the
// signal's, here and in the other handlers that take several LONGs.
void WidgetEventSink::onSelectSelection(LONG itemIndex, LONG selectionIndex)
{
    emit m_widget.selectSelection(itemIndex, selectionIndex);
}

}  // namespace nuv::qt
