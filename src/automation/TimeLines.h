// CATimeLines: the control's automation face.  It implements the control's
// interfaces and forwards to the parts in src/control, each of which owns
// its slice of the state: the lines (LineCollection), the range and view
// with the scroll-bar models (TimelineView), the frames (FramePipeline),
// the pointer (PointerRouter) and the drawing jobs (DrawingJobs).  It keeps
// the values of its plain properties (ControlProperties), the four option
// objects and the event connection point, and composes each frame's layers.
//
// The implementation is spread over several files by subject:
//   TimeLines.cpp            construction, teardown, simple properties, ControlContext
//   TimeLinesPaint.cpp       Refresh and update freezing (to the pipeline), header width, progress
//   TimeLinesDispatch.cpp    the IDispatch member table
//   TimeLinesEvents.cpp      connection point container and the event sink list
//   TimeLinesView.cpp        the window's layout; range, view and zoom members (to the view)
//   TimeLinesCollection.cpp  line collection members (to the collection), alignment
//   TimeLinesFrame.cpp       the frame's composition: layout, then the layers in order
//   TimeLinesScaleAndBars.cpp the scroll bars and the scale band of a frame
//   TimeLinesCursorLayers.cpp markers, cursors and edit guides of a frame; drag feedback look
//   TimeLinesMoveCursor.cpp  the move cursor members (to the pipeline), its geometry and look
//   TimeLinesMixdown.cpp     the mixdown reader over a snapshot of the arrangement
//   TimeLinesInputOut.cpp    the external drag, handed to the pointer router
//   TimeLinesGestureHost.cpp what the gestures and the pointer router use of the control
//   TimeLinesHostPersistence.cpp  stream, storage and property-bag persistence, pages, extent
//   TimeLinesPersistence.cpp the XML members and the document's access to the control
//   TimeLinesEditing.cpp     the editing extensions' entry guard, redraws, dispatch and split
#pragma once

#include "audio/MixdownSession.h"
#include "automation/ControlProperties.h"
#include "control/DrawingJobs.h"
#include "control/FramePipeline.h"
#include "control/LineCollection.h"
#include "control/Editing.h"
#include "control/MixArrangement.h"
#include "control/PointerRouter.h"
#include "events/EventSender.h"
#include "control/ScrollBarModel.h"
#include "control/TimelineView.h"
#include "control/WindowLayout.h"
#include "geometry/ViewGeometry.h"
#include "model/ControlContext.h"
#include "persistence/ControlDocumentAccess.h"
#include "model/UiThread.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"
#include "render/CursorMoveGeometry.h"
#include "render/DragFeedback.h"
#include "render/LineCaches.h"
#include "render/LineLook.h"
#include "render/SelectionWaveImage.h"

#include <nuv/PersistInterfaces.h>
#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <atomic>
#include <condition_variable>
#include <stop_token>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace nuv::model {
class Line;
class Selection;
}
namespace nuv::gfx {
class Canvas;
class Surface;
struct Rect;
}

namespace nuv::automation {

// The parts the face forwards to.
using control::DrawingJobs;
using control::DrawingJobsHost;
using control::Editing;
using control::EditingHost;
using control::FrameHost;
using control::FramePipeline;
using control::LineCollection;
using control::MixArrangement;
using control::PointerRouter;
using control::PointerRouterHost;
using control::ScrollBarModel;
using control::TimelineView;
using control::LayoutSource;
using control::WindowLayout;

class EventSinks;


class TimeLines final
    : public nuv::com::ComObject<TimeLines, nuv::com::DispatchImpl<TimeLines, IATimeLines>, IConnectionPointContainer,
                                 INuvInPlaceControl, IPersistStreamInit, IPersistStorage, IPersistPropertyBag,
                                 ISpecifyPropertyPages, IOleObjectExtent>,
      public model::ControlContext,
      public persistence::ControlDocumentAccess,
      public PointerRouterHost,
      public DrawingJobsHost,
      public LayoutSource,
      public FrameHost,
      public EditingHost,
      public model::UiThreadBound {
public:
    static constexpr IID kImplementationId = {0x3E0C5B71, 0x9A42, 0x4D8B, {0xA1, 0x6F, 0x52, 0x7D, 0x0E, 0x93, 0xC4, 0x18}};

    // The class object's creation function: builds the control and its four
    // option objects.  When an option object cannot be created, the control is
    // not handed out and the creation's error is returned.
    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const nuv::com::DispatchMember<IATimeLines>> dispatchTable();

    TimeLines();

    // ---- internal operations other parts call ----
    // Brackets a background wave-building job.  The first job starts the
    // progress thread and fires StartDrawing; the last one stops it, sets
    // Percent to 100 and fires EndDrawing.  Callable from any thread.
    void startDrawing() override;
    void endDrawing() override;
    // While a reading session is open, publishes the arrangement as it is
    // now when anything the mix reads changed, rebuilding only the lines
    // whose revision moved; the reads go on from their position.  The end of
    // every member and every refresh outside one call it, so an edit is
    // heard at the next read.  Does nothing off the UI thread.
    void refreshMixdownSnapshot() noexcept;
    // Number of background jobs under way.
    int drawingJobs() const { return m_jobs.count(); }
    // The background jobs and the progress they show.
    DrawingJobs& drawing() { return m_jobs; }
    const DrawingJobs& drawing() const { return m_jobs; }
    // One step of the drags' auto-scroll: with a vertical bar, its position
    // moves by delta (clamped to its range) and a frame is rendered.  Runs
    // on the UI thread; the auto-scroll thread posts it there.
    void autoScrollStep(LONG delta) override;
    // Recomputes Percent from the selections' progress (the progress thread's step).
    void updatePercent();
    // Renders one complete frame of the client size into the last frame;
    // false when none was drawn (no site, painting
    // disabled, a size whose surface was refused).
    bool renderFrame();
    // The header box style and body box style derived from BorderStyle.
    BorderStyle headerBoxStyle() const;
    BorderStyle bodyBoxStyle() const;
    LONG bodyInset() const { return bodyBoxStyle() == bsNone ? 0 : 1; }
    // x of the first time-axis pixel inside a line body starting at left.
    LONG bodyLeft(LONG left) const override { return left + m_props.headerLen + 4 + bodyInset(); }

    // ---- IATimeLines ----
    HRESULT get_Item(LONG Index, IATimeLine** pVal) override;
    HRESULT get_WorkingDir(BSTR* pVal) override;
    HRESULT put_WorkingDir(BSTR newVal) override;
    HRESULT Add(IATimeLine** pVal) override;
    HRESULT get_Count(LONG* pVal) override;
    HRESULT Delete(LONG Index) override;
    HRESULT get_CaptionFont(IFontDisp** pVal) override;
    HRESULT putref_CaptionFont(IFontDisp* newVal) override;
    HRESULT get_SelectedIndex(LONG* pVal) override;
    HRESULT put_SelectedIndex(LONG newVal) override;
    HRESULT get_MinPos(LONG* pVal) override;
    HRESULT put_MinPos(LONG newVal) override;
    HRESULT get_MaxPos(LONG* pVal) override;
    HRESULT put_MaxPos(LONG newVal) override;
    HRESULT get_BorderStyle(BorderStyle* pVal) override;
    HRESULT put_BorderStyle(BorderStyle newVal) override;
    HRESULT get_BorderColor(OLE_COLOR* pVal) override;
    HRESULT put_BorderColor(OLE_COLOR newVal) override;
    HRESULT get_CheckBoxes(VARIANT_BOOL* pVal) override;
    HRESULT put_CheckBoxes(VARIANT_BOOL newVal) override;
    HRESULT get_LineHeight(LONG* pVal) override;
    HRESULT put_LineHeight(LONG newVal) override;
    HRESULT BeginUpdate() override;
    HRESULT EndUpdate() override;
    HRESULT SetViewRange(LONG StartView, LONG EndView) override;
    HRESULT get_HScroll(IAScrollBarOptions** pVal) override;
    HRESULT put_HScroll(IAScrollBarOptions* newVal) override;
    HRESULT get_VScroll(IAScrollBarOptions** pVal) override;
    HRESULT put_VScroll(IAScrollBarOptions* newVal) override;
    HRESULT get_CursorColor(OLE_COLOR* pVal) override;
    HRESULT put_CursorColor(OLE_COLOR newVal) override;
    HRESULT get_SelCursorColor(OLE_COLOR* pVal) override;
    HRESULT put_SelCursorColor(OLE_COLOR newVal) override;
    HRESULT get_CursorStyle(CursorStyle* pVal) override;
    HRESULT put_CursorStyle(CursorStyle newVal) override;
    HRESULT get_Scale(IAScale** pVal) override;
    HRESULT put_Scale(IAScale* newVal) override;
    HRESULT get_BackColor(OLE_COLOR* pVal) override;
    HRESULT put_BackColor(OLE_COLOR newVal) override;
    HRESULT get_Markers(IAMarkers** pVal) override;
    HRESULT put_Markers(IAMarkers* newVal) override;
    HRESULT get_MarkerColor(OLE_COLOR* pVal) override;
    HRESULT put_MarkerColor(OLE_COLOR newVal) override;
    HRESULT DeleteAll() override;
    HRESULT ZoomIn() override;
    HRESULT ZoomOut() override;
    HRESULT ZoomFull() override;
    HRESULT DrawMoveCursor(LONG Pos) override;
    HRESULT BeginMoveCursor() override;
    HRESULT EndMoveCursor() override;
    HRESULT get_CursorType(CursorType* pVal) override;
    HRESULT put_CursorType(CursorType newVal) override;
    HRESULT get_RecalcFramerate(double* pVal) override;
    HRESULT put_RecalcFramerate(double newVal) override;
    HRESULT FrameToTime(LONG Frame, LONG* MSec) override;
    HRESULT TimeToFrame(LONG MSec, LONG* Frame) override;
    HRESULT GetStartView(LONG* pVal) override;
    HRESULT GetEndView(LONG* pVal) override;
    HRESULT GetMoveCursorPos(LONG* pVal) override;
    HRESULT AlignPosition(Align attr) override;
    HRESULT get_Chamfer(LONG* pVal) override;
    HRESULT put_Chamfer(LONG newVal) override;
    HRESULT get_Superposition(VARIANT_BOOL* pVal) override;
    HRESULT put_Superposition(VARIANT_BOOL newVal) override;
    HRESULT Save(SHORT Flag, BSTR bstrFileName) override;
    HRESULT Load(SHORT Flag, BSTR bstrFileName) override;
    HRESULT get_Gradient(VARIANT_BOOL* pVal) override;
    HRESULT put_Gradient(VARIANT_BOOL newVal) override;
    HRESULT GetXMLString(SHORT Flag, BSTR* pVal) override;
    HRESULT PutXMLString(SHORT Flag, BSTR newVal) override;
    HRESULT get_NumberPosition(ModeDraw* pVal) override;
    HRESULT put_NumberPosition(ModeDraw newVal) override;
    HRESULT Insert(LONG Index, IATimeLine** Line) override;
    HRESULT DuplicateSelection(LONG Index, IASelection** Sel, IATimeLine** Line, IASelection** pVal) override;
    HRESULT MoveLine(LONG OldIndex, LONG NewIndex) override;
    HRESULT MoveSelection(LONG OldLineIndex, LONG OldSelIndex, LONG NewLineIndex, LONG NewSelIndex) override;
    HRESULT MakeVisible(LONG Index) override;
    HRESULT get_StartView(LONG* pVal) override;
    HRESULT get_EndView(LONG* pVal) override;
    HRESULT get_FullZoom(VARIANT_BOOL* pVal) override;
    HRESULT put_FullZoom(VARIANT_BOOL newVal) override;
    HRESULT get_Envelope(VARIANT_BOOL* pVal) override;
    HRESULT put_Envelope(VARIANT_BOOL newVal) override;
    HRESULT BeginReading(SHORT AudioChannels) override;
    HRESULT EndReading() override;
    HRESULT Seek(LONG NewPos) override;
    HRESULT ReadAudio(LONG AmountSamples, SAFEARRAY** pVal) override;
    HRESULT get_EnvelopeTickColor(OLE_COLOR* pVal) override;
    HRESULT put_EnvelopeTickColor(OLE_COLOR newVal) override;
    HRESULT get_EnvelopeColor(OLE_COLOR* pVal) override;
    HRESULT put_EnvelopeColor(OLE_COLOR newVal) override;
    HRESULT get_Caption(BSTR* pVal) override;
    HRESULT put_Caption(BSTR newVal) override;
    HRESULT get_EnvelopeType(SHORT* pVal) override;
    HRESULT put_EnvelopeType(SHORT newVal) override;
    HRESULT get_LineType(SHORT* pVal) override;
    HRESULT put_LineType(SHORT newVal) override;
    HRESULT ClearNotUsesTempFile() override;
    HRESULT BeginMoveOut() override;
    HRESULT MouseMoveOut(LONG xPos, LONG yPos) override;
    HRESULT MouseDownOut(SHORT xPos, SHORT yPos, LONG MouseButton) override;
    HRESULT MouseUpOut(SHORT xPos, SHORT yPos, IATimeLine** MoveLine) override;
    HRESULT GetLengthHeader(LONG* pVal) override;
    HRESULT GetHeightScale(LONG* pVal) override;
    HRESULT get_Percent(LONG* pVal) override;
    HRESULT get_ResizeLine(VARIANT_BOOL* pVal) override;
    HRESULT put_ResizeLine(VARIANT_BOOL newVal) override;
    HRESULT get_FixedLines(SHORT* pVal) override;
    HRESULT put_FixedLines(SHORT newVal) override;
    HRESULT get_ScrollVisible(VARIANT_BOOL* pVal) override;
    HRESULT put_ScrollVisible(VARIANT_BOOL newVal) override;
    HRESULT get_HighlightColor(OLE_COLOR* pVal) override;
    HRESULT put_HighlightColor(OLE_COLOR newVal) override;
    HRESULT get_ShadowColor(OLE_COLOR* pVal) override;
    HRESULT put_ShadowColor(OLE_COLOR newVal) override;
    HRESULT get_LevelTick(VARIANT_BOOL* pVal) override;
    HRESULT put_LevelTick(VARIANT_BOOL newVal) override;
    HRESULT SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) override;
    HRESULT GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) override;

    // ---- IDispatch: the members of IATimeLines, then those of the editing extensions ----
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // ---- the editing extensions (TimeLinesEditing.cpp) ----
    HRESULT enterEditingMember(const std::function<HRESULT()>& body) override;
    void editingChanged(Change change) override;
    HRESULT splitSelection(LONG line, LONG index, LONG pos, IASelection** newSelection) override;

    // ---- IConnectionPointContainer ----
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

    // ---- INuvInPlaceControl ----
    HRESULT SetSite(WindowSite* site) override;
    HRESULT GetSite(WindowSite** site) override;
    HRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // ---- host persistence (TimeLinesHostPersistence.cpp) ----
    void* queryExtraInterface(REFIID riid);
    HRESULT GetClassID(CLSID* pClassID) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* pStm) override;
    HRESULT Save(IStream* pStm, BOOL fClearDirty) override;
    HRESULT GetSizeMax(ULARGE_INTEGER* pcbSize) override;
    HRESULT InitNew() override;
    HRESULT InitNew(IStorage* pStg) override;
    HRESULT Load(IStorage* pStg) override;
    HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) override;
    HRESULT SaveCompleted(IStorage* pStgNew) override;
    HRESULT HandsOffStorage() override;
    HRESULT Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) override;
    HRESULT Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) override;
    HRESULT GetPages(CAUUID* pPages) override;
    HRESULT SetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
    HRESULT GetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;

    // ---- model::ControlContext ----
    std::thread::id uiThreadId() const override { return m_uiThread.id(); }
    ComPtr<IUnknown> keepAlive() override { return ComPtr<IUnknown>(static_cast<IATimeLines*>(this)); }
    const model::ControlContext* lineOwner() const override { return this; }
    void extendRangeTo(LONG endPos) override;
    LONG minPos() const override { return m_view.minPos(); }
    LONG maxPos() const override { return m_view.maxPos(); }
    LONG startView() const override { return m_view.startView(); }
    LONG endView() const override { return m_view.endView(); }
    LONG timeAxisWidth() const override;
    LONG posToX(LONG left, LONG right, LONG pos) const override;
    bool scrollLineIntoView(const RECT& lineRect) override { return scrollIntoView(lineRect); }
    bool envelopeMode() const override { return m_props.envelope != VARIANT_FALSE; }
    SHORT envelopeType() const override { return m_props.envelopeType; }
    OLE_COLOR envelopeColor() const override { return m_props.envelopeColor; }
    OLE_COLOR envelopeTickColor() const override { return m_props.envelopeTickColor; }
    LONG lineHeight() const override { return m_props.lineHeight; }
    std::u16string workingDir() const override { return m_props.workingDir; }
    void refresh() override;
    void invalidate() override;
    void beginUpdate() override;
    void endUpdate() override;
    void recalcHeaderWidth() override;
    WindowSite* site() const override { return m_site; }
    SHORT fullZoomValue() const override { return m_view.fullZoom(); }
    double recalcFramerate() const override { return m_view.recalcFramerate(); }
    void raiseMaxPos(LONG pos) override;
    bool closing() const override { return m_closing; }
    void importFinished() override { refreshMixdownSnapshot(); }
    void runOnUiThread(std::function<void()> work) override;
    void runKeptWork() override;
    events::EventSender& events() override { return m_events; }
    // ---- persistence::ControlDocumentAccess (with lineAt below) ----
    persistence::ControlDocumentValues documentValues() const override;
    void storeDocumentValues(const persistence::ControlDocumentValues& values) override;
    LONG lineCount() const override { return m_lines.count(); }
    void replaceLinesFrom(LONG first, const std::vector<ComPtr<model::Line>>& lines) override;

    // The last frame rendered (null before the first); for tests and tools.
    const gfx::Surface* lastFrame() const { return m_frames.lastFrame(); }
    // Lines rendered (not copied from their cached pictures) so far: a test hook.
    size_t lineRenderCount() const { return m_frames.lineRenderCount(); }
    const render::LineCaches& lineCaches() const { return m_frames.lineCaches(); }
    // Where audio selections get their wave images from; without one they
    // show their import percentage.
    void setWaveImageSource(render::WaveImageSource source) { m_frames.setWaveImageSource(std::move(source)); }
    // The default source: the wave images the frame pipeline keeps.
    render::WaveImageView waveImageOf(model::Selection& selection, const render::WaveImageRequest& request)
    {
        return m_frames.waveImageOf(selection, request);
    }
    // The control-wide inputs of the lines' pixels as they are now.
    render::LineLook lineLook() const;
    // The drag gestures' feedback state: while the picture is frozen and it
    // is active, every refresh draws it over the frozen picture.
    render::DragFeedbackState& dragFeedback() override { return m_frames.dragFeedback(); }
    // The frames: freezing, the move cursor, the kept pictures.
    FramePipeline& frames() { return m_frames; }
    const FramePipeline& frames() const { return m_frames; }

    // The horizontal and vertical scroll-bar state; the frame creates each
    // bar on first need and destroys it when it is no longer shown.
    ScrollBarModel& hScrollBar() { return m_view.hScrollBar(); }
    ScrollBarModel& vScrollBar() { return m_view.vScrollBar(); }
    const ScrollBarModel& hScrollBar() const { return m_view.hScrollBar(); }
    const ScrollBarModel& vScrollBar() const { return m_view.vScrollBar(); }
    // The range, the view, the frame rate, the vertical offset and the bars.
    TimelineView& view() { return m_view; }
    const TimelineView& view() const { return m_view; }
    // The caption font's handle (null before the first frame and without a font).
    HFONT captionFontHandle() const { return m_props.captionFont; }
    // The end marker's position (SetAdditionalParam); -1 for none.
    LONG endMarkerPos() const { return m_props.endMarkerPos; }
    // Exchanges the scale object as it is, without attaching or detaching
    // either: a test hook for a control without a scale (only a failed
    // construction leaves one).
    ComPtr<IAScale> exchangeScaleObject(ComPtr<IAScale> scale)
    {
        m_props.scale.swap(scale);
        return scale;
    }
    // The lines, the selected line and the multi-selection.
    const LineCollection& lineCollection() const { return m_lines; }
    // The pointer: the press chain, the gestures, the capture and the cursor.
    PointerRouter& pointer() { return m_pointer; }
    const PointerRouter& pointer() const { return m_pointer; }
    // Renderings of the scale band (not copied from its kept picture) so far: a test hook.
    size_t scaleBandRenders() const { return m_frames.scaleBandRenders(); }

    // ---- what the gestures and the pointer router use (TimeLinesGestureHost.cpp) ----
    const std::vector<ComPtr<model::Line>>& lines() const override { return m_lines.lines(); }
    LONG selectedIndex() const override { return m_lines.selectedIndex(); }
    void selectLine(LONG index) override;
    void storeSelectedIndex(LONG index) override { m_lines.storeSelectedIndex(index); }
    void moveLine(LONG oldIndex, LONG newIndex) override;
    void duplicateSelection(LONG index, IASelection** selection, IATimeLine** line, IASelection** copy) override;
    LONG headerLen() const override { return m_props.headerLen; }
    LONG scaleHeight() const override { return m_frames.scaleHeight(); }
    SHORT fixedLines() const override { return m_props.fixedLines; }
    BorderStyle borderStyle() const override { return m_props.borderStyle; }
    bool hasVerticalScrollBar() const override { return m_view.vScrollBar().exists(); }
    bool moveCursorMode() const override { return m_frames.moveCursorMode(); }
    bool resizeLineAllowed() const override { return m_props.resizeLine != VARIANT_FALSE; }
    bool superposition() const override { return m_props.superposition; }
    IAScale* scaleObject() const override { return m_props.scale.get(); }
    IAMarkers* markersObject() const override { return m_props.markers.get(); }
    const model::EditingOptions& editingOptions() const override { return m_editing.options(); }
    int64_t scaleTickStep() const override { return m_editing.scaleTickStep(); }
    void showSnapGuide(std::optional<LONG> position) override { m_editing.setSnapGuide(position); }
    void takeCapture() override { m_pointer.takeCapture(); }
    void giveBackCapture() override { m_pointer.giveBackCapture(); }
    bool captured() const override { return m_pointer.captured(); }
    void showCursor(CursorId id) override { m_pointer.showCursor(id); }
    void restoreCursor() override { m_pointer.restoreCursor(); }
    CursorId shownCursor() const override { return m_pointer.shownCursor(); }
    bool drawingBusy() const override { return m_jobs.busy(); }
    void zoomWithButton(int index) override;
    IAScrollBarOptions* scrollBarOptions(bool vertical) const override
    {
        return vertical ? m_props.vScroll.get() : m_props.hScroll.get();
    }
    bool scrollBarsKept() const override { return m_props.scrollVisible != VARIANT_FALSE; }
    bool paintingDisabled() const override { return m_frames.paintingDisabled(); }

    // ---- view and layout (TimeLinesView.cpp) ----
    // Client size of the window; without one, the size last read from a
    // site here (0 x 0 before any), so the mappings keep working unattached.
    SIZE clientSize() const override;
    // The client rectangle less the one-pixel outer frame (none with bsNone):
    // the rectangle the frame lays its regions out in.
    RECT layoutRect() const;
    // Height S of the scale band: the scale's height when it exists and is Visible, else 0.
    LONG scaleBandHeight() const;
    // Height H of the horizontal scroll bar under the current options and view.
    LONG hScrollHeight() const override;
    // The lines region: (l, t + S, R, b - H) of the layout rectangle.
    RECT linesRegion() const;
    geometry::ViewRange viewRange() const;
    // The time axis of a line body between left and right.
    geometry::TimeAxis timeAxis(LONG left, LONG right) const
    {
        return {left, right, m_props.headerLen, geometry::bodyInset(m_props.borderStyle)};
    }
    LONG posToX(LONG left, LONG right, LONG pos, bool clamp) const override;
    LONG xToPos(LONG left, LONG right, LONG x, bool clamp) const override;
    LONG posLenToPixels(LONG left, LONG right, LONG length) const;
    // The lines' heights (filled into heights) with FixedLines and the vertical offset.
    geometry::LineStack lineStack(std::vector<LONG>& heights) const override;
    geometry::LineRange visibleLineRange() const override;
    void markVisibleLinesDirty();
    // SetViewRange over 64-bit requests: zoom and paging compute past 32 bits.
    void setView(int64_t start, int64_t end);
    // The MaxPos rule: a value not above MinPos is ignored; otherwise the
    // range grows or shrinks, the scale's selection collapses and the control refreshes.
    void setMaxPos(LONG newVal);
    // Resets the horizontal bar's range and page from the view, when the bar exists.
    void resetHScrollRange();
    using ZoomMode = TimelineView::ZoomMode;
    // Nothing without a scale object; otherwise the view changes, the
    // surfaces go stale and the control refreshes.
    void zoom(ZoomMode mode);
    // The move cursor's paging: when pos has passed EndView the view moves on
    // by a page (through setView); true when it did.
    bool pageViewForMoveCursor(LONG pos);
    // The frame's use of the horizontal bar: range from the view, then the
    // view moved to the bar's position; ViewRangeChange when it changed.
    // True when the view changed.
    bool applyHScrollPosition();
    // The frame's layout of the vertical bar: shown under the VScroll options
    // when the lines do not fit (or always with vtYes), with its range and
    // page from the line heights; the scroll offset becomes its position.  A
    // bar no longer shown is destroyed (the surfaces go stale) and the offset
    // is 0.  True while the bar is shown.
    bool applyVScrollLayout();
    // Scrolls the vertical bar so that a line with this screen rectangle (as
    // the frame stores it: the lines region begins at S) is wholly in the
    // lines region, moving as little as possible.  Nothing without a
    // vertical bar; true when the position changed.
    bool scrollIntoView(const RECT& lineRect);

    // ---- lines collection (TimeLinesCollection.cpp) ----
    // The line at index (no reference added), or null outside the list.
    model::Line* lineAt(LONG index) const override;
    // Creates a line through the class table, appends and adopts it (Index,
    // owner, Height = LineHeight), then renumbers.  Null when the class could
    // not be created; an unattached line when the list could not grow.  The
    // caller receives the creation's reference.
    ComPtr<model::Line> createLine();
    // Each line's Index becomes its position; each selection's index and line index follow.
    void renumber();
    // Moves the very selection object at (oldLine, oldSelection) into newLine
    // at newSelection; the control shows the result in one frame.
    // Returns the moved selection, or null when the indices name no lines or
    // no selection (then nothing happens).
    ComPtr<model::Selection> moveSelection(LONG oldLine, LONG oldSelection, LONG newLine, LONG newSelection) override;

    // ---- multi-selection: a group flag per selection plus an anchor ----
    // Clears every selection's flag and the anchor.
    void clearGroup() override;
    void addToGroup(model::Selection* selection);
    bool isGrouped(const model::Selection* selection) const override;
    void setGroupAnchor(LONG lineIndex, LONG selectionIndex) override;
    // The anchor selection, or null when there is none (or its indices name nothing).
    model::Selection* groupAnchor() const override;

    // Every member enters here: work kept while there was no site runs
    // first, and an open reading session hears the member's edits once the
    // outermost member returns (never a state half-way through one).
    template <class Body>
    HRESULT onUiThread(Body&& body) const noexcept
    {
        if (!uiThread().isCurrent())
            return model::UiThreadBound::onUiThread(static_cast<Body&&>(body));  // refused
        auto* self = const_cast<TimeLines*>(this);
        self->runKeptWork();
        // Only the outermost member of an open session publishes, and only
        // when the control outlived it (a handler may have released it).
        if (m_inMember || !m_mixdown.hasSnapshot())
            return model::UiThreadBound::onUiThread(static_cast<Body&&>(body));
        const std::shared_ptr<events::OwnerHandle> alive = m_self;
        self->m_inMember = true;
        const HRESULT result = model::UiThreadBound::onUiThread(static_cast<Body&&>(body));
        if (alive->lock()) {
            self->m_inMember = false;
            self->refreshMixdownSnapshot();
        }
        return result;
    }

private:
    ~TimeLines() override;
    friend class nuv::com::ComObject<TimeLines, nuv::com::DispatchImpl<TimeLines, IATimeLines>,
                                     IConnectionPointContainer, INuvInPlaceControl, IPersistStreamInit,
                                     IPersistStorage, IPersistPropertyBag, ISpecifyPropertyPages, IOleObjectExtent>;

    // Creates the four option objects in their order and attaches them.
    HRESULT createOptionObjects();
    void initWorkingDir();
    // Shared by the three option-object puts: query, replace, invalidate.
    template <class Iface>
    HRESULT replaceOption(ComPtr<Iface>& slot, Iface* newVal);
    // Stores a property, then renders a frame now (refresh) or asks the site
    // for a repaint (invalidate).
    template <class T>
    HRESULT storeAndRefresh(T& field, std::type_identity_t<T> newVal);
    template <class T>
    HRESULT storeAndInvalidate(T& field, std::type_identity_t<T> newVal);
    // A control-wide setting handed to every selection, shown in one frame.
    template <class F>
    void applyToEverySelection(F&& apply);
    // Marks every line that holds at least one selection dirty.
    void markLinesWithSelectionsDirty();
    void markAllLinesDirty();
    void setWaveDirty(bool dirty);
    // ---- DrawingJobsHost (TimeLinesPaint.cpp) ----
    void drawingFrame(bool finished) override;
    void lineCachesFollowJobs(bool finished) override;
    LONG selectionsProgress() const override;
    void progressFrame() override;
    // Before the site changes: every selection's and the markers' tooltip window goes.
    void tearDownToolTips();
    // Answers a paint request: the frozen picture while one exists, else Refresh.
    void onDraw();
    // ---- FrameHost ----
    void composeFrame(gfx::Surface& frame) override;
    render::DragFeedbackLook dragFeedbackLook() const override;
    render::MoveCursorGeometry moveCursorGeometry(SIZE size) const override;
    render::MoveCursorLine moveCursorLine(const render::MoveCursorGeometry& geometry) const override;
    bool waveSampleDetail() const override { return m_editing.options().sampleDetail(); }
    // ---- cursor layers and drag feedback (TimeLinesCursorLayers.cpp) ----
    // The frame's markers, scale cursor, edit guides and end marker, over
    // the scale; the geometry is kept for the feedback frames.
    void drawCursorLayers(gfx::Canvas& canvas, const gfx::Rect& area, int linesRight, LONG scaleHeight,
                          LONG hScroll);
    // ---- the frame's steps (TimeLinesFrame.cpp) ----
    // The default caption font, created at the first frame and announced.
    void ensureDefaultCaptionFont();
    // The horizontal bar: the view follows its position, then it is created,
    // placed or (when not shown and not ScrollVisible) destroyed.
    void layoutHScrollBar(const gfx::Rect& area, int linesRight, LONG height);
    // Stores every line's rectangle and renders (into its picture) or copies
    // each line to be shown into the lines region of the frame.
    void drawLines(gfx::Canvas& frameCanvas, const gfx::Rect& region, LONG scaleHeight, LONG hScroll,
                   uint32_t backColour);
    // ---- the scroll bars and the scale on the frame (TimeLinesScaleAndBars.cpp) ----
    // Draws the bars the layout shows, from the parts it computed.
    void drawScrollBars(gfx::Canvas& canvas);
    // Draws the scale band into scaleRect and places the zoom buttons.
    void drawScaleBand(gfx::Canvas& canvas, const gfx::Rect& scaleRect);
    // Copies what the mixdown reads from the lines and selections (UI thread).
    // The mixdown's copy of the arrangement as it is now; null when nothing
    // it reads changed since the copy published last.
    std::shared_ptr<const audio::MixSnapshot> mixSnapshotIfChanged();
    // Pixels per logical inch of the window's surface.
    static constexpr int kDpi = 96;

    ControlProperties m_props;
    LineCollection m_lines{*this};
    TimelineView m_view{m_layout, m_events};
    WindowLayout m_layout{*this, m_lines, m_view};
    FramePipeline m_frames{*this, m_lines, m_view};
    PointerRouter m_pointer{*this, m_view.hScrollBar(), m_view.vScrollBar()};
    std::atomic<WindowSite*> m_site{nullptr};
    events::SiteHandOver m_handOver;  // how workers reach the site's UI thread
    // Work handed over by workers while there was no site, run at the next member entry.
    std::mutex m_keptWorkMutex;
    std::vector<std::function<void()>> m_keptWork;
    std::atomic<bool> m_hasKeptWork{false};
    bool m_runningKeptWork = false;
    events::EventSender m_events;
    Editing m_editing{*static_cast<IATimeLines*>(this), *this};
    std::unique_ptr<EventSinks> m_sinks;  // the connection point of _IATimeLinesEvents

    // Work handed to the UI thread holds m_self, the weak handle that tells
    // it whether the control still lives (cleared first in the teardown).
    std::shared_ptr<events::OwnerHandle> m_self;
    std::atomic<bool> m_closing{false};
    DrawingJobs m_jobs{*this, m_events, m_handOver, uiThread(), m_self};

    // The mixdown reader: its own lock, never the paint lock (see MixdownSession).
    audio::MixdownSession m_mixdown;
    MixArrangement m_mixArrangement;
    bool m_inMember = false;  // a member that publishes its edits at its end is under way
    std::atomic<SHORT> m_mixChannels{2};
};

}  // namespace nuv::automation
