// The widget's connection to the control's events: an event sink that
// decodes each event's arguments (last first, by-reference longs as
// pointers, lines and selections as their interfaces) and emits the
// widget's signal of that event with them.
#pragma once

#include "EventSink.h"

namespace nuv::qt {

class TimeLinesWidget;

class WidgetEventSink final : public hosts::EventSink {
public:
    explicit WidgetEventSink(TimeLinesWidget& widget) : m_widget(widget) {}

private:
    ~WidgetEventSink() override = default;
    void onEvent(DISPID id, const DISPPARAMS* params) override;

    TimeLinesWidget& m_widget;
};

}  // namespace nuv::qt
