// A stand-in for the control that model objects talk to: every value they
// read is a plain field the test sets, every request they make is counted.
// Its automation interface records MaxPos writes and applies them as the
// control does (a value not above MinPos is ignored); every other member of
// IATimeLines answers E_NOTIMPL.
#pragma once

#include "control/EventSender.h"
#include "model/ControlContext.h"

#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <mutex>
#include <string>
#include <vector>

namespace nuv::test {

class FakeControl final : public model::ControlContext {
public:
    // ---- what the model reads ----
    LONG min = 0;
    LONG max = 1000000;
    LONG viewStart = 0;
    LONG viewEnd = 1000000;
    LONG axisWidth = 1000;  // pixels of the time axis
    LONG bodyOffset = 66;   // BodyLeft(left) - left used by posToX
    bool envelopeOn = false;
    SHORT envType = 1;
    OLE_COLOR envColor = RGB(122, 219, 5);
    OLE_COLOR envTickColor = RGB(253, 237, 81);
    LONG height = 60;  // LineHeight
    std::u16string dir;
    WindowSite* windowSite = nullptr;
    bool scrollMoves = false;  // what scrollLineIntoView answers

    // ---- what the model asked for ----
    int refreshCount = 0;
    int invalidateCount = 0;
    int beginUpdateCount = 0;
    int endUpdateCount = 0;
    int recalcHeaderWidthCount = 0;
    int updateDepth = 0;
    std::vector<LONG> maxPosWrites;
    std::vector<RECT> scrollRequests;  // scrollLineIntoView calls

    // ---- ControlContext ----
    IATimeLines* automation() override { return &m_automation; }
    LONG minPos() const override { return min; }
    LONG maxPos() const override { return max; }
    LONG startView() const override { return viewStart; }
    LONG endView() const override { return viewEnd; }
    LONG timeAxisWidth() const override { return axisWidth; }
    // The control's mapping: x0 = BodyLeft(left), x1 = right - 2 - inset (1).
    LONG posToX(LONG left, LONG right, LONG pos) const override
    {
        const LONG x0 = left + bodyOffset;
        const LONG x1 = right - 3;
        return x0 + MulDiv(pos - viewStart, x1 - x0, viewEnd - viewStart);
    }
    bool scrollLineIntoView(const RECT& lineRect) override
    {
        scrollRequests.push_back(lineRect);
        return scrollMoves;
    }
    bool envelopeMode() const override { return envelopeOn; }
    SHORT envelopeType() const override { return envType; }
    OLE_COLOR envelopeColor() const override { return envColor; }
    OLE_COLOR envelopeTickColor() const override { return envTickColor; }
    LONG lineHeight() const override { return height; }
    std::u16string workingDir() const override { return dir; }
    void refresh() override { ++refreshCount; }
    void invalidate() override { ++invalidateCount; }
    void beginUpdate() override
    {
        ++beginUpdateCount;
        ++updateDepth;
    }
    void endUpdate() override
    {
        ++endUpdateCount;
        --updateDepth;
    }
    void recalcHeaderWidth() override { ++recalcHeaderWidthCount; }
    std::recursive_mutex& paintLock() override { return m_paintLock; }
    WindowSite* site() const override { return windowSite; }
    control::EventSender& events() override { return m_events; }

    void resetCounters()
    {
        refreshCount = invalidateCount = beginUpdateCount = endUpdateCount = recalcHeaderWidthCount = 0;
        maxPosWrites.clear();
        scrollRequests.clear();
    }

private:
    class Automation final : public IATimeLines {
    public:
        explicit Automation(FakeControl& owner) : m_owner(owner) {}

        HRESULT QueryInterface(REFIID riid, void** ppv) override
        {
            if (!ppv)
                return E_POINTER;
            *ppv = nullptr;
            if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IATimeLines) {
                *ppv = static_cast<IATimeLines*>(this);
                return S_OK;
            }
            return E_NOINTERFACE;
        }
        // Lives as long as its fake: counting does nothing.
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
        HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

        HRESULT get_MinPos(LONG* pVal) override
        {
            *pVal = m_owner.min;
            return S_OK;
        }
        HRESULT get_MaxPos(LONG* pVal) override
        {
            *pVal = m_owner.max;
            return S_OK;
        }
        HRESULT put_MaxPos(LONG newVal) override
        {
            m_owner.maxPosWrites.push_back(newVal);
            if (newVal > m_owner.min)
                m_owner.max = newVal;
            return S_OK;
        }

        HRESULT get_Item(LONG, IATimeLine**) override { return E_NOTIMPL; }
        HRESULT get_WorkingDir(BSTR*) override { return E_NOTIMPL; }
        HRESULT put_WorkingDir(BSTR) override { return E_NOTIMPL; }
        HRESULT Add(IATimeLine**) override { return E_NOTIMPL; }
        HRESULT get_Count(LONG*) override { return E_NOTIMPL; }
        HRESULT Delete(LONG) override { return E_NOTIMPL; }
        HRESULT get_CaptionFont(IFontDisp**) override { return E_NOTIMPL; }
        HRESULT putref_CaptionFont(IFontDisp*) override { return E_NOTIMPL; }
        HRESULT get_SelectedIndex(LONG*) override { return E_NOTIMPL; }
        HRESULT put_SelectedIndex(LONG) override { return E_NOTIMPL; }
        HRESULT put_MinPos(LONG) override { return E_NOTIMPL; }
        HRESULT get_BorderStyle(BorderStyle*) override { return E_NOTIMPL; }
        HRESULT put_BorderStyle(BorderStyle) override { return E_NOTIMPL; }
        HRESULT get_BorderColor(OLE_COLOR*) override { return E_NOTIMPL; }
        HRESULT put_BorderColor(OLE_COLOR) override { return E_NOTIMPL; }
        HRESULT get_CheckBoxes(VARIANT_BOOL*) override { return E_NOTIMPL; }
        HRESULT put_CheckBoxes(VARIANT_BOOL) override { return E_NOTIMPL; }
        HRESULT get_LineHeight(LONG*) override { return E_NOTIMPL; }
        HRESULT put_LineHeight(LONG) override { return E_NOTIMPL; }
        HRESULT BeginUpdate() override { return E_NOTIMPL; }
        HRESULT EndUpdate() override { return E_NOTIMPL; }
        HRESULT SetViewRange(LONG, LONG) override { return E_NOTIMPL; }
        HRESULT get_HScroll(IAScrollBarOptions**) override { return E_NOTIMPL; }
        HRESULT put_HScroll(IAScrollBarOptions*) override { return E_NOTIMPL; }
        HRESULT get_VScroll(IAScrollBarOptions**) override { return E_NOTIMPL; }
        HRESULT put_VScroll(IAScrollBarOptions*) override { return E_NOTIMPL; }
        HRESULT get_CursorColor(OLE_COLOR*) override { return E_NOTIMPL; }
        HRESULT put_CursorColor(OLE_COLOR) override { return E_NOTIMPL; }
        HRESULT get_SelCursorColor(OLE_COLOR*) override { return E_NOTIMPL; }
        HRESULT put_SelCursorColor(OLE_COLOR) override { return E_NOTIMPL; }
        HRESULT get_CursorStyle(CursorStyle*) override { return E_NOTIMPL; }
        HRESULT put_CursorStyle(CursorStyle) override { return E_NOTIMPL; }
        HRESULT get_Scale(IAScale**) override { return E_NOTIMPL; }
        HRESULT put_Scale(IAScale*) override { return E_NOTIMPL; }
        HRESULT get_BackColor(OLE_COLOR*) override { return E_NOTIMPL; }
        HRESULT put_BackColor(OLE_COLOR) override { return E_NOTIMPL; }
        HRESULT get_Markers(IAMarkers**) override { return E_NOTIMPL; }
        HRESULT put_Markers(IAMarkers*) override { return E_NOTIMPL; }
        HRESULT get_MarkerColor(OLE_COLOR*) override { return E_NOTIMPL; }
        HRESULT put_MarkerColor(OLE_COLOR) override { return E_NOTIMPL; }
        HRESULT DeleteAll() override { return E_NOTIMPL; }
        HRESULT ZoomIn() override { return E_NOTIMPL; }
        HRESULT ZoomOut() override { return E_NOTIMPL; }
        HRESULT ZoomFull() override { return E_NOTIMPL; }
        HRESULT DrawMoveCursor(LONG) override { return E_NOTIMPL; }
        HRESULT BeginMoveCursor() override { return E_NOTIMPL; }
        HRESULT EndMoveCursor() override { return E_NOTIMPL; }
        HRESULT get_CursorType(CursorType*) override { return E_NOTIMPL; }
        HRESULT put_CursorType(CursorType) override { return E_NOTIMPL; }
        HRESULT get_RecalcFramerate(double*) override { return E_NOTIMPL; }
        HRESULT put_RecalcFramerate(double) override { return E_NOTIMPL; }
        HRESULT FrameToTime(LONG, LONG*) override { return E_NOTIMPL; }
        HRESULT TimeToFrame(LONG, LONG*) override { return E_NOTIMPL; }
        HRESULT GetStartView(LONG*) override { return E_NOTIMPL; }
        HRESULT GetEndView(LONG*) override { return E_NOTIMPL; }
        HRESULT GetMoveCursorPos(LONG*) override { return E_NOTIMPL; }
        HRESULT AlignPosition(Align) override { return E_NOTIMPL; }
        HRESULT get_Chamfer(LONG*) override { return E_NOTIMPL; }
        HRESULT put_Chamfer(LONG) override { return E_NOTIMPL; }
        HRESULT get_Superposition(VARIANT_BOOL*) override { return E_NOTIMPL; }
        HRESULT put_Superposition(VARIANT_BOOL) override { return E_NOTIMPL; }
        HRESULT Save(SHORT, BSTR) override { return E_NOTIMPL; }
        HRESULT Load(SHORT, BSTR) override { return E_NOTIMPL; }
        HRESULT get_Gradient(VARIANT_BOOL*) override { return E_NOTIMPL; }
        HRESULT put_Gradient(VARIANT_BOOL) override { return E_NOTIMPL; }
        HRESULT GetXMLString(SHORT, BSTR*) override { return E_NOTIMPL; }
        HRESULT PutXMLString(SHORT, BSTR) override { return E_NOTIMPL; }
        HRESULT get_NumberPosition(ModeDraw*) override { return E_NOTIMPL; }
        HRESULT put_NumberPosition(ModeDraw) override { return E_NOTIMPL; }
        HRESULT Insert(LONG, IATimeLine**) override { return E_NOTIMPL; }
        HRESULT DuplicateSelection(LONG, IASelection**, IATimeLine**, IASelection**) override { return E_NOTIMPL; }
        HRESULT MoveLine(LONG, LONG) override { return E_NOTIMPL; }
        HRESULT MoveSelection(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
        HRESULT MakeVisible(LONG) override { return E_NOTIMPL; }
        HRESULT get_StartView(LONG*) override { return E_NOTIMPL; }
        HRESULT get_EndView(LONG*) override { return E_NOTIMPL; }
        HRESULT get_FullZoom(VARIANT_BOOL*) override { return E_NOTIMPL; }
        HRESULT put_FullZoom(VARIANT_BOOL) override { return E_NOTIMPL; }
        HRESULT get_Envelope(VARIANT_BOOL*) override { return E_NOTIMPL; }
        HRESULT put_Envelope(VARIANT_BOOL) override { return E_NOTIMPL; }
        HRESULT BeginReading(SHORT) override { return E_NOTIMPL; }
        HRESULT EndReading() override { return E_NOTIMPL; }
        HRESULT Seek(LONG) override { return E_NOTIMPL; }
        HRESULT ReadAudio(LONG, SAFEARRAY**) override { return E_NOTIMPL; }
        HRESULT get_EnvelopeTickColor(OLE_COLOR*) override { return E_NOTIMPL; }
        HRESULT put_EnvelopeTickColor(OLE_COLOR) override { return E_NOTIMPL; }
        HRESULT get_EnvelopeColor(OLE_COLOR*) override { return E_NOTIMPL; }
        HRESULT put_EnvelopeColor(OLE_COLOR) override { return E_NOTIMPL; }
        HRESULT get_Caption(BSTR*) override { return E_NOTIMPL; }
        HRESULT put_Caption(BSTR) override { return E_NOTIMPL; }
        HRESULT get_EnvelopeType(SHORT*) override { return E_NOTIMPL; }
        HRESULT put_EnvelopeType(SHORT) override { return E_NOTIMPL; }
        HRESULT get_LineType(SHORT*) override { return E_NOTIMPL; }
        HRESULT put_LineType(SHORT) override { return E_NOTIMPL; }
        HRESULT ClearNotUsesTempFile() override { return E_NOTIMPL; }
        HRESULT BeginMoveOut() override { return E_NOTIMPL; }
        HRESULT MouseMoveOut(LONG, LONG) override { return E_NOTIMPL; }
        HRESULT MouseDownOut(SHORT, SHORT, LONG) override { return E_NOTIMPL; }
        HRESULT MouseUpOut(SHORT, SHORT, IATimeLine**) override { return E_NOTIMPL; }
        HRESULT GetLengthHeader(LONG*) override { return E_NOTIMPL; }
        HRESULT GetHeightScale(LONG*) override { return E_NOTIMPL; }
        HRESULT get_Percent(LONG*) override { return E_NOTIMPL; }
        HRESULT get_ResizeLine(VARIANT_BOOL*) override { return E_NOTIMPL; }
        HRESULT put_ResizeLine(VARIANT_BOOL) override { return E_NOTIMPL; }
        HRESULT get_FixedLines(SHORT*) override { return E_NOTIMPL; }
        HRESULT put_FixedLines(SHORT) override { return E_NOTIMPL; }
        HRESULT get_ScrollVisible(VARIANT_BOOL*) override { return E_NOTIMPL; }
        HRESULT put_ScrollVisible(VARIANT_BOOL) override { return E_NOTIMPL; }
        HRESULT get_HighlightColor(OLE_COLOR*) override { return E_NOTIMPL; }
        HRESULT put_HighlightColor(OLE_COLOR) override { return E_NOTIMPL; }
        HRESULT get_ShadowColor(OLE_COLOR*) override { return E_NOTIMPL; }
        HRESULT put_ShadowColor(OLE_COLOR) override { return E_NOTIMPL; }
        HRESULT get_LevelTick(VARIANT_BOOL*) override { return E_NOTIMPL; }
        HRESULT put_LevelTick(VARIANT_BOOL) override { return E_NOTIMPL; }
        HRESULT SetAdditionalParam(BSTR, VARIANT) override { return E_NOTIMPL; }
        HRESULT GetAdditionalParam(BSTR, VARIANT*) override { return E_NOTIMPL; }

    private:
        FakeControl& m_owner;
    };

    Automation m_automation{*this};
    control::EventSender m_events;
    std::recursive_mutex m_paintLock;
};

}  // namespace nuv::test
