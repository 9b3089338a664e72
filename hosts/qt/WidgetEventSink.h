// The widget's connection to the control's events: the typed sink of the
// public event table, each handler emitting the widget's signal of that
// event with the same arguments (answers as the control's own LONG&).
#pragma once

#include <nuv/TimeLinesEvents.h>

namespace nuv::qt {

// A forward declaration is enough because the class holds just a reference; the source file
// includes the widget's header for the signals.
class TimeLinesWidget;

// Lives as a member of TimeLinesWidget::Impl, which disconnects it first of all in its destructor,
// so that the control's shutdown emits no signals on a widget already being destroyed.
class WidgetEventSink final : public TimeLinesEvents {
public:
    // Runs while the widget is still creating its Impl, so it may store the reference but must not
    // call the widget's methods that go through m_impl.
    explicit WidgetEventSink(TimeLinesWidget& widget) : m_widget(widget) {}

private:
    // The handlers are private because they are reached through the base class's virtual
    // functions, not called on the sink directly.
    void onMouseDown(SHORT x, SHORT y) override;
    void onSelectItem(LONG itemIndex) override;
    void onItemChange(LONG itemIndex, LONG selectionIndex, LONG startPos, LONG endPos) override;
    void onMouseUp(SHORT x, SHORT y) override;
    void onPosChange() override;
    void onItemCheck(LONG itemIndex) override;
    void onCaptionMouseDown(LONG itemIndex) override;
    void onLineMouseDown(LONG itemIndex, LONG selection, LONG mouseButton) override;
    void onPosChanging(LONG changeType, LONG left, LONG top) override;
    // The LONG& parameters must stay references down to the signal; a copy on the way would lose
    // the listener's answer.
    void onItemChangeing(LONG changeType, LONG itemIndex, LONG selectionIndex, LONG& startPos, LONG& endPos,
                         LONG& fadeIn, LONG& fadeOut) override;
    void onViewRangeChange() override;
    void onKeyDown(BYTE key) override;
    void onKeyUp(BYTE key) override;
    void onStartSelDrag(IATimeLine* line, IASelection* selection) override;
    void onMoveSelDrag(IATimeLine* line, LONG& accept) override;
    void onEndSelDrag(IATimeLine* line, IASelection* selection, LONG oldStartPos, LONG oldEndPos) override;
    void onMarkerPosChange(LONG oldIndex, LONG newIndex) override;
    void onMarkerPosChanging(LONG index) override;
    void onEndDrawing() override;
    void onStartDrawing() override;
    void onSituationChange(LONG value, LONG oldIndex, LONG newIndex) override;
    void onStartLineDrag(LONG startIndex) override;
    void onMoveLineDrag(LONG currentIndex, LONG& accept) override;
    void onEndLineDrag(LONG startIndex, LONG endIndex) override;
    void onMouseDblClickSelection(LONG lineIndex, LONG selectionIndex) override;
    void onMouseDblClickHeader(LONG index) override;
    void onOperationProcess(LONG percent) override;
    void onSelectSelection(LONG itemIndex, LONG selectionIndex) override;

    // Not owned: the widget owns the Impl that holds this sink, so the reference stays valid for
    // the sink's life. A slot must not delete the widget outright, since that would destroy the
    // sink while its handler is still running; deleteLater waits for the event loop.
    TimeLinesWidget& m_widget;
};

}  // namespace nuv::qt
