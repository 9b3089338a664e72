// CASelection: the automation face of a selection.  Every member of
// IASelection enters the selection's UI thread guard here and runs the
// selection's rules (model::Selection) or its document functions
// (persistence).
//
// The members are spread over files by subject:
//   SelectionFace.cpp           span, fades, colours, flags, texts, parameters
//   SelectionFaceToolTip.cpp    the tooltip properties
//   SelectionFaceAudio.cpp      source file, working file and format members
//   SelectionFaceVideo.cpp      SetVideoArray
//   SelectionFaceEnvelope.cpp   the gain curve handed to the mixdown
//   SelectionFaceDocuments.cpp  XML text and files
//   SelectionFaceDispatch.cpp   the IDispatch member table
#pragma once

#include "model/Selection.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::automation {

// Presents a model::Selection as the COM object behind IASelection. The class derives from the
// model part through DispatchImpl and ComObject, so members reach the state with state() and call
// the model's rules as their own functions. A call enters by the vtable or by IDispatch, passes
// the UI thread guard, and then reads a field, runs a rule or goes to the XML functions.
// CreateInstance is the way in for the class object, since the constructor is private. Code that
// holds only an IASelection gets back to the model part through the Implementation id.
class SelectionFace final
    : public com::ComObject<SelectionFace, com::DispatchImpl<SelectionFace, IASelection, model::Selection>> {
public:
    // QueryInterface answers model::Selection::kImplementationId with the selection part.
    using Implementation = model::Selection;

    // The class object's creation function.
    static HRESULT CreateInstance(REFIID riid, void** ppv);
    // The table has to name each member that late-bound callers should reach; declaring an
    // override below is enough only for callers that use the vtable.
    static std::span<const com::DispatchMember<IASelection>> dispatchTable();

    HRESULT get_StartPos(LONG* pVal) override;
    HRESULT put_StartPos(LONG newVal) override;
    HRESULT get_EndPos(LONG* pVal) override;
    HRESULT put_EndPos(LONG newVal) override;
    HRESULT get_FadeInLen(LONG* pVal) override;
    HRESULT put_FadeInLen(LONG newVal) override;
    HRESULT get_FadeOutLen(LONG* pVal) override;
    HRESULT put_FadeOutLen(LONG newVal) override;
    // Read-only, like Samples, StartOffset and ParamCount: the interface part implemented here has
    // no matching put.
    HRESULT get_Index(LONG* pVal) override;
    HRESULT get_XMLString(BSTR* pVal) override;
    HRESULT put_XMLString(BSTR newVal) override;
    HRESULT Save(BSTR bstrFileName) override;
    // Answers S_FALSE, which is a success code, when the file is missing, cannot be read as a
    // document or has another root element. A caller that tests only with SUCCEEDED does not
    // notice that nothing was loaded.
    HRESULT Load(BSTR bstrFileName) override;
    HRESULT get_Color(OLE_COLOR* pVal) override;
    HRESULT put_Color(OLE_COLOR newVal) override;
    HRESULT get_ColorEnd(OLE_COLOR* pVal) override;
    HRESULT put_ColorEnd(OLE_COLOR newVal) override;
    HRESULT get_SelectedColor(OLE_COLOR* pVal) override;
    HRESULT put_SelectedColor(OLE_COLOR newVal) override;
    HRESULT get_SelectedColorEnd(OLE_COLOR* pVal) override;
    HRESULT put_SelectedColorEnd(OLE_COLOR newVal) override;
    HRESULT get_ActivedColor(OLE_COLOR* pVal) override;
    HRESULT put_ActivedColor(OLE_COLOR newVal) override;
    HRESULT get_ActivedColorEnd(OLE_COLOR* pVal) override;
    HRESULT put_ActivedColorEnd(OLE_COLOR newVal) override;
    HRESULT get_BoundaryColor(OLE_COLOR* pVal) override;
    HRESULT put_BoundaryColor(OLE_COLOR newVal) override;
    HRESULT get_SelectedBoundaryColor(OLE_COLOR* pVal) override;
    HRESULT put_SelectedBoundaryColor(OLE_COLOR newVal) override;
    HRESULT get_ActivedBoundaryColor(OLE_COLOR* pVal) override;
    HRESULT put_ActivedBoundaryColor(OLE_COLOR newVal) override;
    HRESULT get_FadeEnabled(VARIANT_BOOL* pVal) override;
    HRESULT put_FadeEnabled(VARIANT_BOOL newVal) override;
    HRESULT get_ToolTipText(BSTR* pVal) override;
    HRESULT put_ToolTipText(BSTR newVal) override;
    HRESULT get_ToolTipStyle(ToolTipStyle* pVal) override;
    HRESULT put_ToolTipStyle(ToolTipStyle newVal) override;
    HRESULT get_ToolTipMaxWidth(LONG* pVal) override;
    HRESULT put_ToolTipMaxWidth(LONG newVal) override;
    HRESULT get_Text(BSTR* pVal) override;
    HRESULT put_Text(BSTR newVal) override;
    HRESULT get_SynchroFade(VARIANT_BOOL* pVal) override;
    HRESULT put_SynchroFade(VARIANT_BOOL newVal) override;
    HRESULT get_FileName(BSTR* pVal) override;
    // Same as PutFileName with -1 for both times.
    HRESULT put_FileName(BSTR newVal) override;
    HRESULT SetVideoArray(SAFEARRAY** pArray) override;
    HRESULT get_WaveColor(OLE_COLOR* pVal) override;
    HRESULT put_WaveColor(OLE_COLOR newVal) override;
    HRESULT GetOutFileName(BSTR* pVal) override;
    HRESULT PutFileName(BSTR name, LONG startMSec, LONG endMSec) override;
    HRESULT get_TextColor(OLE_COLOR* pVal) override;
    HRESULT put_TextColor(OLE_COLOR newVal) override;
    HRESULT get_Samples(LONG* pVal) override;
    HRESULT get_StartOffset(LONG* pVal) override;
    // The array has endSample - startSample elements of type float, so the end sample itself is
    // not included: 100 to 110 gives 10 gains. The caller owns the array and has to destroy it.
    HRESULT GetLineArray(LONG startSample, LONG endSample, SAFEARRAY** pArray) override;
    HRESULT get_Param(LONG Index, VARIANT* pVal) override;
    HRESULT put_Param(LONG Index, VARIANT newVal) override;
    HRESULT get_ParamCount(LONG* pVal) override;
    HRESULT AddParam(VARIANT Value) override;
    HRESULT DeleteParam(LONG Index) override;
    HRESULT ClearParams() override;
    HRESULT get_ParamByLong(LONG Index, LONG* pVal) override;
    HRESULT get_ParamByShort(LONG Index, VARIANT_BOOL* pVal) override;
    HRESULT get_ParamByBSTR(LONG Index, BSTR* pVal) override;
    HRESULT get_ParamByArrayPtr(LONG Index, LONG_PTR* pVal) override;
    HRESULT GetFrequency(LONG* pVal) override;
    HRESULT GetChannels(SHORT* pVal) override;
    HRESULT ReplaceWorkFileName(BSTR name) override;
    HRESULT ClearTempFile() override;
    HRESULT get_Visible(VARIANT_BOOL* pVal) override;
    HRESULT put_Visible(VARIANT_BOOL newVal) override;
    HRESULT SetPos(LONG StartPos, LONG EndPos) override;
    HRESULT SetFormatEx(LONG compressFormatEx, LONG frequencyEx, LONG channelsEx, LONG bitPerSampleEx) override;
    // Write-only, as is TickColor; the control's own EnvelopeColor and EnvelopeTickColor are the
    // ones that can be read.
    HRESULT put_EnvelopeColor(OLE_COLOR newVal) override;
    HRESULT put_TickColor(OLE_COLOR newVal) override;
    HRESULT Move(LONG newStart) override;
    HRESULT get_Enabled(VARIANT_BOOL* pVal) override;
    HRESULT put_Enabled(VARIANT_BOOL newVal) override;

private:
    // ComObject creates and destroys the object, and both the constructor and the destructor are
    // private to it. This keeps a selection off the stack and away from a plain delete, where its
    // reference count would mean nothing.
    friend class com::ComObject<SelectionFace, com::DispatchImpl<SelectionFace, IASelection, model::Selection>>;
    SelectionFace() = default;
    ~SelectionFace() override = default;

    // Sets a colour or flag field and reports the change.
    template <class T>
    HRESULT storeAndNotify(T& field, T value)
    {
        // T is deduced from the field and from the value, so the two must have exactly the same
        // type or the call does not compile. That catches a colour passed in the wrong width, but
        // not an OLE_COLOR stored in an ARGB field of the same type. The store has to come first,
        // because the notification may lead to a read of the field.
        field = value;
        changeNotification();
        return S_OK;
    }
};

}  // namespace nuv::automation
