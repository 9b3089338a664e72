// A selection: one clip on a line, its state and its rules.  A selection
// stores its values from the moment it is created; the rules that need the
// control (MinPos, MaxPos, the view, the Envelope flag, redraws, the
// tooltip) apply once a line has attached it.
//
// The automation members of IASelection are the face's
// (automation::SelectionFace, the one concrete class): a selection is always
// a face, so it is counted and handed out as the interface, while everything
// here is state and rules.
//
// The implementation is spread over several files by subject:
//   Selection.cpp             construction, membership, span and fade rules
//   SelectionToolTip.cpp      the tooltip window
//   SelectionAudio.cpp        source file, working file and the import
//   SelectionVideo.cpp        the video picture a host hands over
//   SelectionEnvelope.cpp     the end of an envelope edge drag
#pragma once

#include "audio/Envelope.h"
#include "audio/SelectionWave.h"
#include "model/ControlContext.h"
#include "model/UiThread.h"
#include "model/ParamList.h"
#include "model/ToolTipWindow.h"
#include "model/VideoPicture.h"
#include "platform/com/ComObject.h"

#include <nuv/AudioFileInterfaces.h>
#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <atomic>
#include <memory>
#include <span>
#include <string>

namespace nuv::audio {
class ImportJob;
struct ImportResult;
}

namespace nuv::model {

class Line;

// Every field of a selection with its value right after construction.
// Trusted library code (persistence, rendering, import) reads and writes
// these directly; the automation members apply the rules on top.
struct SelectionState {
    SelectionState();  // the colours derived from the button face

    // ---- span and fades (positions) ----
    LONG startPos = 0;
    LONG endPos = 10;
    LONG fadeInLen = 0;
    LONG fadeOutLen = 0;
    LONG startOffset = 0;   // StartPos to the first repeat boundary of the source
    LONG openStartPos = 0;  // StartPos + StartOffset
    LONG samples = 0;       // length of one repeat of the source; 0 until the working file is ready
    LONG visibleStart = 0;  // part of the clip inside the view (Move, drawing)
    LONG visibleEnd = 0;

    // ---- flags ----
    bool synchroFade = false;
    VARIANT_BOOL fadeEnabled = VARIANT_FALSE;
    VARIANT_BOOL visible = VARIANT_TRUE;
    VARIANT_BOOL enabled = VARIANT_TRUE;
    bool grouped = false;  // member of the control's multi-selection
    // What the mouse edits (its zone): 2 start edge, 3 fade-in handle, 4 end
    // edge, 5 fade-out handle, 6 body, 10 envelope point; 0 none.
    LONG editState = 0;

    // ---- colours (OLE_COLOR unless noted) ----
    OLE_COLOR color = 0x8000000F;
    OLE_COLOR colorEnd = 0xFFFFFF;
    OLE_COLOR selectedColor = 0x8000000F;
    OLE_COLOR selectedColorEnd = 0xFFFFFF;
    OLE_COLOR activedColor = 0;  // face + 30
    OLE_COLOR activedColorEnd = 0xFFFFFF;
    OLE_COLOR boundaryColor = 0x80000010;
    OLE_COLOR selectedBoundaryColor = 0x80000010;
    OLE_COLOR activedBoundaryColor = 0x80000010;
    OLE_COLOR textColor = 0x80000010;
    OLE_COLOR waveColor = 0;      // face - 60
    OLE_COLOR waveTextColor = 0;  // face - 60; import progress text, not changed by WaveColor
    DWORD envelopeColor = 0xFF000000;  // 0xAARRGGBB, resolved when written
    DWORD tickColor = 0xFF000000;      // 0xAARRGGBB, resolved when written

    // ---- texts ----
    std::u16string text;
    std::u16string toolTipText;
    std::u16string fileName;
    std::u16string outFileName = u"-1";  // working file name, no directory

    // ---- tooltip ----
    ToolTipStyle toolTipStyle = ttRect;
    LONG toolTipMaxWidth = 0;  // never negative; 0 means 1800 pixels

    // ---- host parameters ----
    ParamList params;

    // ---- source and working file ----
    LONG startMSec = -1;  // -1: from the start of the source
    LONG endMSec = -1;    // -1: to its end
    LONG compressFormatEx = -1;
    LONG frequencyEx = -1;
    LONG channelsEx = -1;
    LONG bitPerSampleEx = -1;
    SHORT countChannels = 2;
    LONG frequency = 48000;
    SHORT contentKind = 0;  // 0 nothing to draw, 1 video picture, 2 audio ready
    bool viaVideo = false;  // the source opens through the video component
    // Read by the paint and progress threads while an import writes them.
    std::atomic<bool> waveDirty{false};
    std::atomic<LONG> convertPercent{0};
    std::atomic<LONG> peakPercent{-1};
    // Set by the import thread while it writes or opens the selection's
    // audio; the mixdown plays the clip as silence meanwhile.
    std::atomic<bool> importRunning{false};

    // ---- peaks (the wave images drawn from them are the drawing's) ----
    nuv::audio::SelectionWave wave;

    // ---- video picture (SetVideoArray) ----
    VideoPicture video;

    // ---- envelope (its curve type is the copy of the control's EnvelopeType) ----
    nuv::audio::Envelope envelope;
};

class Selection : public IASelection, public UiThreadBound {
public:
    // What the face answers with this part of itself (com::implementationOf<Selection>).
    static constexpr IID kImplementationId = {0x6D2F8A14, 0x3B7C, 0x4E91, {0xA5, 0x0E, 0x9C, 0x41, 0x7B, 0x23, 0xD8, 0x56}};

    SelectionState& state() { return m_state; }
    const SelectionState& state() const { return m_state; }

    // ---- membership (called by the line and the control) ----
    // Gives the selection its control and line, its index, its line's index
    // and the control's envelope type, then rebuilds the tooltip.  The line
    // and the control are not referenced: the line detaches its selections
    // before it goes, and the control detaches its lines.
    void attach(ControlContext* control, Line* line, LONG index, LONG lineIndex, SHORT envelopeType);
    // Destroys the tooltip and forgets the control and the line: the
    // selection behaves as a newly created one from then on.
    void detach();
    // Destroys the tooltip and forgets the control only (the line stays).
    void detachControl();
    void setIndices(LONG index, LONG lineIndex);
    LONG index() const { return m_index; }
    LONG lineIndex() const { return m_lineIndex; }
    ControlContext* control() const { return m_control; }
    Line* line() const { return m_line; }

    // RecalcFramerate changed from oldRate to newRate (both truncated to
    // integers): Samples scales by newRate / oldRate, then the end and the
    // start snap to the repeat boundaries.
    void rescaleSamples(LONG oldRate, LONG newRate);

    // The screen rectangle of the selection's line (header included, client
    // coordinates).  A new rectangle moves the tooltip's tool, or builds or
    // destroys the window when the line gains or loses its height.
    void setLineRect(const RECT& rect);
    const RECT& lineRect() const { return m_lineRect; }

    void setEnvelopeType(SHORT type);
    // Resolves both colours and stores them as opaque 0xAARRGGBB; no redraw.
    void setEnvelopeColors(OLE_COLOR envelopeColor, OLE_COLOR tickColor);

    // Marks the line dirty and refreshes the control; nothing without a control.
    void changeNotification();

    // While the control's Envelope flag is on, the envelope range start (or
    // end) becomes StartPos (or EndPos) and the envelope follows it.
    void followEnvelopeStart();
    void followEnvelopeEnd();
    // An edge drag that brackets its envelope ends: the envelope settles on
    // the clip's StartPos and EndPos and the clip is drawn again from it.
    void endEnvelopeEdgeDrag();

    // Recreates the tooltip window from the current text, style and geometry.
    void rebuildToolTip();
    // Destroys the window on the site that made it (the control calls it for
    // every selection before its site changes).
    void destroyToolTip() { m_toolTip.destroy(); }
    ToolTipWindowId toolTipWindow() const { return m_toolTip.id(); }

    // The tool's rectangle: the clip's span on its line, inside the line's edges.
    RECT toolRect() const;
    // The window stays; its tool follows the line rectangle.
    void moveToolTip();

    // A token that lives as long as the selection (made on first use; UI
    // thread): caches keyed by the selection's address hold it weakly, so an
    // entry left by a selection that is gone never passes for a new one
    // created at the same address.
    const std::shared_ptr<const void>& lifetime() const
    {
        if (!m_lifetime)
            m_lifetime = std::make_shared<const char>('\0');
        return m_lifetime;
    }

    // Tells a running import to end; polled from the import thread.
    void setStopping() { m_stopping.store(true, std::memory_order_release); }
    bool stopping() const { return m_stopping.load(std::memory_order_acquire); }

    // ---- span and fade rules (UI thread; the automation members run them) ----
    // StartPos: kept below EndPos less both fades and at MinPos or after,
    // snapped to a repeat boundary, followed by the envelope under Envelope.
    void setStartPos(LONG startPos);
    // EndPos: kept above StartPos plus both fades; grows the timeline past MaxPos.
    void setEndPos(LONG endPos);
    // A fade fits the span with the other fade; SynchroFade sets both.
    void setFadeInLen(LONG length);
    void setFadeOutLen(LONG length);
    // Both edges, the end opened first; the offset into the source becomes 0.
    void setPos(LONG startPos, LONG endPos);
    // Moves the clip keeping its length (no rules on the new start).
    void moveTo(LONG newStart);
    // Never negative; 0 means the default width.  The shown tooltip follows.
    void setToolTipMaxWidth(LONG width);
    // The picture of a host's video frame, kept at the line's height (see SelectionVideo.cpp).
    void setVideoArray(SAFEARRAY* array);

    // ---- source and working file (SelectionAudio.cpp) ----
    // FileName with the source range: a fresh working file name and the
    // import; S_FALSE when the source opens neither as audio nor as video.
    HRESULT putFileName(const std::u16string& name, LONG startMSec, LONG endMSec);
    // FileName, converted again into the working file it names.
    void replaceWorkFileName(const std::u16string& name);
    // Deletes the peak files of the working file.
    void clearTempFile();

    // The working file: WorkingDir + "/" + OutFileName (".wav" in place of
    // the extension when the source opens through the video component).
    std::u16string workingFilePath() const;
    // The peak file of a channel, beside the working file.
    std::u16string peakFilePath(int channel) const;

    // ---- import (SelectionAudio.cpp; UI thread) ----
    // What a selection document with a FileName starts: the import of its
    // source, reusing the working file its OutFileName names when it opens.
    void importFromDocument();
    // Stops the running import, if any, and waits for it; drops a waiting one.
    void stopImport();
    // Starts the last import again as it was asked (after a move to another
    // line of the control stopped it); nothing without a control or a source.
    void restartImport();
    // The clip overlaps the shown time range: its import goes ahead of the others.
    bool inView() const;
    bool importRunning() const { return m_state.importRunning.load(); }
    // The selection's audio component (closed between imports), else null.
    INuvAudioFile2* audioComponent() const { return m_audio.get(); }
    // Shared with the work an import hands to the UI thread: cleared when
    // the import is stopped, so late work finds no selection.
    struct ImportTicket;

    // Every member enters here: work the control kept while it had no site runs first.
    template <class Body>
    HRESULT onUiThread(Body&& body) const noexcept
    {
        if (m_control && uiThread().isCurrent())
            m_control->runKeptWork();
        return UiThreadBound::onUiThread(static_cast<Body&&>(body));
    }

protected:
    Selection();
    virtual ~Selection();

private:

    // Position units per pixel on the time axis; 0 when there is no usable axis.
    double pixelSize() const;
    void snapStart();
    void snapEnd();

    // ---- import steps (SelectionAudio.cpp) ----
    // Chooses a working file name of the selection's own when it has none
    // (the default "-1" would be shared by every such selection).
    void chooseOutFileNameIfNone();
    // Gives the name's reservation back when the source cannot be opened.
    void releaseOutFileName();
    // Holds the working name through a probe: gives it back on leaving the
    // scope (a source that cannot be opened, an exception) unless kept.
    class NameHold {
    public:
        explicit NameHold(Selection& selection) : m_selection(selection) {}
        ~NameHold();
        NameHold(const NameHold&) = delete;
        NameHold& operator=(const NameHold&) = delete;
        void keep() { m_kept = true; }

    private:
        Selection& m_selection;
        bool m_kept = false;
    };
    // 0 cannot open, 1 opens as video, 2 opens as audio, 3 the working file exists.
    int prepareSource(bool flag, LONG startMSec, LONG endMSec);
    bool probeAsAudio(const std::u16string& path, LONG startMSec, LONG endMSec, bool flag);
    bool probeAsVideo(const std::u16string& path, LONG startMSec, LONG endMSec, bool flag);
    void setSourceRange(LONG lengthMs, LONG startMSec, LONG endMSec, bool flag);
    void startImport(int mode, bool flag);
    void applyImportResult(audio::ImportResult& result, bool flag);
    // Balances the progress bracket of the import once, by whoever comes first.
    void closeImportBracket();
    void showCriticalError(const char* text);

    SelectionState m_state;
    ControlContext* m_control = nullptr;
    Line* m_line = nullptr;
    LONG m_index = 0;
    LONG m_lineIndex = 0;
    RECT m_lineRect{};
    ToolTipWindow m_toolTip;
    std::atomic<bool> m_stopping{false};

    ComPtr<INuvAudioFile2> m_audio;  // the selection's own audio component
    ComPtr<INuvVideoFile> m_video;   // kept after a successful video probe
    bool m_probeAllowed = false;
    std::shared_ptr<audio::ImportJob> m_import;
    std::shared_ptr<ImportTicket> m_ticket;
    int m_importMode = 3;        // the last import's, for restartImport
    bool m_importFlag = false;
    mutable std::shared_ptr<const void> m_lifetime;
};

}  // namespace nuv::model
