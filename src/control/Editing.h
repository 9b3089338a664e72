// The editing extensions' part of the control: the options a host switches
// on and the INuvTimeLinesEditing face that reads and writes them.  The face
// is a part of the control's object, not an object of its own: its
// reference count and QueryInterface are the control's.
#pragma once

#include "model/EditingOptions.h"
#include "platform/com/Dispatch.h"

#include <nuv/EditingInterfaces.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace nuv::control {

// What the face needs of the control.
class EditingHost {
public:
    enum class Change { snapping, scale, waveDetail };
    // Runs a member's body under the control's entry guard (thread, exceptions).
    virtual HRESULT enterEditingMember(const std::function<HRESULT()>& body) = 0;
    // An option changed its value: the control shows what follows from it.
    virtual void editingChanged(Change change) = 0;
    // The body of SplitSelection.
    virtual HRESULT splitSelection(LONG line, LONG index, LONG pos, IASelection** newSelection) = 0;

protected:
    ~EditingHost() = default;
};

class Editing final : public com::DispatchImpl<Editing, INuvTimeLinesEditing> {
public:
    Editing(IUnknown& outer, EditingHost& host) : m_outer(outer), m_host(host) {}
    Editing(const Editing&) = delete;
    Editing& operator=(const Editing&) = delete;

    static std::span<const com::DispatchMember<INuvTimeLinesEditing>> dispatchTable();
    // True for the dispatch ids of the face's members (the control's IDispatch forwards them).
    static bool ownsDispatchId(DISPID id) { return id >= DISPID_SnapMode && id <= DISPID_SplitSelection; }

    const model::EditingOptions& options() const { return m_options; }
    // Stored as they are (a document's values have passed the rules already).
    void storeOptions(const model::EditingOptions& options) { m_options = options; }

    // The position a gesture's edge snapped to, whose guide the frames draw.
    const std::optional<LONG>& snapGuide() const { return m_snapGuide; }
    void setSnapGuide(std::optional<LONG> position) { m_snapGuide = position; }
    // The scale's tick step as the last frame drew it: the grid edges snap to.
    int64_t scaleTickStep() const { return m_scaleTickStep; }
    void noteScaleTickStep(int64_t step) { m_scaleTickStep = step; }

    // ---- IUnknown: the control's ----
    HRESULT QueryInterface(REFIID riid, void** ppv) override { return m_outer.QueryInterface(riid, ppv); }
    ULONG AddRef() override { return m_outer.AddRef(); }
    ULONG Release() override { return m_outer.Release(); }

    // ---- INuvTimeLinesEditing ----
    HRESULT get_SnapMode(LONG* pVal) override;
    HRESULT put_SnapMode(LONG newVal) override;
    HRESULT get_SnapDistance(LONG* pVal) override;
    HRESULT put_SnapDistance(LONG newVal) override;
    HRESULT get_ScaleSteps(LONG* pVal) override;
    HRESULT put_ScaleSteps(LONG newVal) override;
    HRESULT get_WaveDetail(LONG* pVal) override;
    HRESULT put_WaveDetail(LONG newVal) override;
    HRESULT SplitSelection(LONG Line, LONG Index, LONG Pos, IASelection** NewSelection) override;

private:
    HRESULT getValue(const LONG& field, LONG* pVal);
    HRESULT putValue(LONG& field, LONG value, EditingHost::Change change);

    IUnknown& m_outer;
    EditingHost& m_host;
    model::EditingOptions m_options;
    std::optional<LONG> m_snapGuide;
    int64_t m_scaleTickStep = 0;
};

}  // namespace nuv::control
