// The control's events as the widget's signals: X(dispatch id, signal,
// argument types...), in the order of the dispatch ids.  The sink decodes
// each event with this list, the compiler checks each signal's signature
// against it, and a test checks the list against the signals moc saw.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

// The list expands to nothing by itself: the user defines X and passes it in. No separator stands
// between rows, so X has to supply its own, and it must be variadic, since rows such as posChange
// have no argument types while itemChangeing has seven. A LONG& marks an answer the listener may
// write; itemChangeing, moveSelDrag and moveLineDrag have them. A new event needs its row here, a
// signal of the same signature in the widget and a handler in WidgetEventSink. Each row but the
// last must end in its backslash, and a // comment inside would swallow the rows after it.
#define NUV_QT_TIMELINES_EVENTS(X)                                                   \
    X(DISPID_MouseDown, mouseDown, SHORT, SHORT)                                     \
    X(DISPID_SelectItem, selectItem, LONG)                                           \
    X(DISPID_ItemChange, itemChange, LONG, LONG, LONG, LONG)                         \
    X(DISPID_MouseUp, mouseUp, SHORT, SHORT)                                         \
    X(DISPID_PosChange, posChange)                                                   \
    X(DISPID_ItemCheck, itemCheck, LONG)                                             \
    X(DISPID_CaptionMouseDown, captionMouseDown, LONG)                               \
    X(DISPID_LineMouseDown, lineMouseDown, LONG, LONG, LONG)                         \
    X(DISPID_PosChanging, posChanging, LONG, LONG, LONG)                             \
    X(DISPID_ItemChangeing, itemChangeing, LONG, LONG, LONG, LONG&, LONG&, LONG&, LONG&) \
    X(DISPID_ViewRangeChange, viewRangeChange)                                       \
    X(DISPID_KeyDown, keyDown, BYTE)                                                 \
    X(DISPID_KeyUp, keyUp, BYTE)                                                     \
    X(DISPID_StartSelDrag, startSelDrag, IATimeLine*, IASelection*)                  \
    X(DISPID_MoveSelDrag, moveSelDrag, IATimeLine*, LONG&)                           \
    X(DISPID_EndSelDrag, endSelDrag, IATimeLine*, IASelection*, LONG, LONG)          \
    X(DISPID_MarkerPosChange, markerPosChange, LONG, LONG)                           \
    X(DISPID_MarkerPosChanging, markerPosChanging, LONG)                             \
    X(DISPID_EndDrawing, endDrawing)                                                 \
    X(DISPID_StartDrawing, startDrawing)                                             \
    X(DISPID_SituationChange, situationChange, LONG, LONG, LONG)                     \
    X(DISPID_StartLineDrag, startLineDrag, LONG)                                     \
    X(DISPID_MoveLineDrag, moveLineDrag, LONG, LONG&)                                \
    X(DISPID_EndLineDrag, endLineDrag, LONG, LONG)                                   \
    X(DISPID_MouseDblClickSelection, mouseDblClickSelection, LONG, LONG)             \
    X(DISPID_MouseDblClickHeader, mouseDblClickHeader, LONG)                         \
    X(DISPID_OperationProcess, operationProcess, LONG)                               \
    X(DISPID_SelectSelection, selectSelection, LONG, LONG)
