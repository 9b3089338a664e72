// The events of _IATimeLinesEvents, once: dispatch id, name and arguments
// in call order.  Everything that names an event is expanded from this list
// (the DISPID_ constants, the control's senders and their packing, the type
// library's description of the interface, the typed sink nuv::TimeLinesEvents
// and its decoding), so they cannot disagree.
//
//   NUV_TIMELINES_EVENTS(EVENT, IN, REF)
//     EVENT(id, Name, arguments...)   once per event, in dispatch-id order;
//                                     arguments may be empty
//     IN(Type, Name)                  an argument passed by value
//     REF(Type, Name)                 a long passed by reference: the sink's
//                                     answer (VT_I4 | VT_BYREF)
//
// Types: SHORT (VT_I2), LONG (VT_I4), BYTE (VT_UI1, the low byte of a key
// code), IATimeLine* and IASelection* (VT_DISPATCH, the object's dual
// interface).  Argument names are those of the type library.
//
// What the answers mean:
//   ItemChangeing   SPos, EPos, FIN, FOUT carry the proposed StartPos,
//                   EndPos, FadeInLen, FadeOutLen; after the call the value
//                   that the edit kind (ChangeType) controls is applied:
//                   2 start edge, 3 fade-in, 4 end edge, 5 fade-out.
//   MoveSelDrag,
//   MoveLineDrag    Accept enters as 1; 0 refuses the proposed drop target.
#pragma once

#define NUV_TIMELINES_EVENTS(EVENT, IN, REF)                                                                     \
    EVENT(1, MouseDown, IN(SHORT, x), IN(SHORT, y))                                                              \
    EVENT(2, SelectItem, IN(LONG, ItemIndex))                                                                    \
    EVENT(3, ItemChange, IN(LONG, ItemIndex), IN(LONG, SelectionIndex), IN(LONG, SSelection), IN(LONG, ESelection)) \
    EVENT(4, MouseUp, IN(SHORT, x), IN(SHORT, y))                                                                \
    EVENT(5, PosChange)                                                                                          \
    EVENT(6, ItemCheck, IN(LONG, ItemIndex))                                                                     \
    EVENT(7, CaptionMouseDown, IN(LONG, ItemIndex))                                                              \
    EVENT(8, LineMouseDown, IN(LONG, ItemIndex), IN(LONG, Selection), IN(LONG, MouseButton))                     \
    EVENT(9, PosChanging, IN(LONG, ChangeType), IN(LONG, Left), IN(LONG, Top))                                   \
    EVENT(10, ItemChangeing, IN(LONG, ChangeType), IN(LONG, ItemIndex), IN(LONG, SelectionIndex), REF(LONG, SPos), \
          REF(LONG, EPos), REF(LONG, FIN), REF(LONG, FOUT))                                                      \
    EVENT(11, ViewRangeChange)                                                                                   \
    EVENT(12, KeyDown, IN(BYTE, Key))                                                                            \
    EVENT(13, KeyUp, IN(BYTE, Key))                                                                              \
    EVENT(14, StartSelDrag, IN(IATimeLine*, Line), IN(IASelection*, Selection))                                  \
    EVENT(15, MoveSelDrag, IN(IATimeLine*, Line), REF(LONG, Accept))                                             \
    EVENT(16, EndSelDrag, IN(IATimeLine*, Line), IN(IASelection*, Selection), IN(LONG, OldStartPos),             \
          IN(LONG, OldEndPos))                                                                                   \
    EVENT(17, MarkerPosChange, IN(LONG, OldIndex), IN(LONG, NewIndex))                                           \
    EVENT(18, MarkerPosChanging, IN(LONG, Index))                                                                \
    EVENT(19, EndDrawing)                                                                                        \
    EVENT(20, StartDrawing)                                                                                      \
    EVENT(21, SituationChange, IN(LONG, value), IN(LONG, OldIndex), IN(LONG, NewIndex))                          \
    EVENT(22, StartLineDrag, IN(LONG, StartIndex))                                                               \
    EVENT(23, MoveLineDrag, IN(LONG, CurrentIndex), REF(LONG, Accept))                                           \
    EVENT(24, EndLineDrag, IN(LONG, StartIndex), IN(LONG, EndIndex))                                             \
    EVENT(25, MouseDblClickSelection, IN(LONG, LineIndex), IN(LONG, SelectionIndex))                             \
    EVENT(26, MouseDblClickHeader, IN(LONG, Index))                                                              \
    EVENT(27, OperationProcess, IN(LONG, Percent))                                                               \
    EVENT(28, SelectSelection, IN(LONG, ItemIndex), IN(LONG, SelectionIndex))
