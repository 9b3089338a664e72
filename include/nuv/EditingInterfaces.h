// Editing extensions of the timeline control: snapping of placed edges,
// splitting a clip at a position, a scale of round steps and waveforms
// down to single samples.  A host asks the control for the interface with
// QueryInterface (or reaches the same members by name and dispatch id
// through the control's own IDispatch); with every property at its default
// the control edits, draws and raises events exactly as without them.
#pragma once

#include <nuv/TimeLinesInterfaces.h>

inline constexpr IID IID_INuvTimeLinesEditing = {0x0B0AE28A, 0xC31E, 0x44BC, {0x90, 0x83, 0x2D, 0x3C, 0xD9, 0x89, 0x2F, 0x9E}};

// Flags of SnapMode: what a placed edge snaps to.
enum NuvSnapTarget : LONG {
    snapOff = 0,
    snapScaleTicks = 1,   // the scale's ticks
    snapSelections = 2,   // the edges of every selection of every line
    snapMarkers = 4,      // the markers
    snapCursor = 8,       // the cursor and the ends of the selected range
};
// ScaleSteps: the steps of the scale's ticks and labels.
enum NuvScaleSteps : LONG { scaleStepsClassic = 0, scaleStepsRound = 1 };
// WaveDetail: how a wave image is drawn when zoomed in.
enum NuvWaveDetail : LONG { waveDetailPeaks = 0, waveDetailSamples = 1 };

enum NuvEditingDispId : DISPID {
    DISPID_SnapMode = 0x6E00,
    DISPID_SnapDistance = 0x6E01,
    DISPID_ScaleSteps = 0x6E02,
    DISPID_WaveDetail = 0x6E03,
    DISPID_SplitSelection = 0x6E04,
};

struct INuvTimeLinesEditing : IDispatch {
    NUV_INTERFACE_ID(INuvTimeLinesEditing)
    // Flags of NuvSnapTarget; 0 (the default) snaps nothing.  Other bits are dropped.
    virtual HRESULT get_SnapMode(LONG* pVal) = 0;                        // 0x6E00
    virtual HRESULT put_SnapMode(LONG newVal) = 0;
    // How near (pixels) an edge must come to a target to snap; default 8, 0 ... 100.
    virtual HRESULT get_SnapDistance(LONG* pVal) = 0;                    // 0x6E01
    virtual HRESULT put_SnapDistance(LONG newVal) = 0;
    // NuvScaleSteps; default 0.
    virtual HRESULT get_ScaleSteps(LONG* pVal) = 0;                      // 0x6E02
    virtual HRESULT put_ScaleSteps(LONG newVal) = 0;
    // NuvWaveDetail; default 0.
    virtual HRESULT get_WaveDetail(LONG* pVal) = 0;                      // 0x6E03
    virtual HRESULT put_WaveDetail(LONG newVal) = 0;
    // Cuts selection Index of line Line at Pos (StartPos < Pos < EndPos) into
    // two that together play what the one played; the right part is added
    // after it and returned.  E_INVALIDARG, nothing changed, otherwise.
    virtual HRESULT SplitSelection(LONG Line, LONG Index, LONG Pos, IASelection** NewSelection) = 0;  // 0x6E04

protected:
    ~INuvTimeLinesEditing() = default;
};
