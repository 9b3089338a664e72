// The selection's source file, working file and format members, and the
// import they start: probing the source on the UI thread, then an ImportJob
// on the import pool whose result is applied back here on the UI thread.
#include "model/Selection.h"

#include "audio/HeaderlessFormat.h"
#include "audio/HeaderlessInputSetup.h"
#include "audio/ImportJob.h"
#include "audio/SourceProbe.h"
#include "audio/WorkingCopyCheck.h"
#include "audio/WorkingFileNames.h"
#include "model/Line.h"
#include "model/PropertyHelpers.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <chrono>

namespace nuv::model {

struct Selection::ImportTicket {
    // Guards the two fields below, never held while work runs.
    std::mutex mutex;
    Selection* selection = nullptr;
    std::atomic<bool> stopping{false};  // set before the import is joined
    bool bracketOpen = false;  // the import's last StartDrawing still waits for its EndDrawing
};

namespace {

constexpr std::array<std::string_view, 19> kVideoExtensions = {
    ".ifo", ".avi", ".div", ".divx", ".ivf", ".mpg", ".mp2", ".mpeg", ".wmv", ".dat",
    ".mov", ".mp4", ".3gp2", ".3gpp", ".3gp", ".3g2", ".vob", ".mpe", ".qt"};
// Names probed as audio first; the last nine are formats the decoder reads
// that the original list did not know.
constexpr std::array<std::string_view, 28> kAudioExtensions = {
    ".wav",  ".mp3", ".mp2",  ".mpc",  ".wma",  ".ogg",  ".au",  ".snd", ".aif", ".aiff",
    ".aifc", ".mpeg", ".mpeg3", ".tmp", ".raw", ".vox", ".g721", ".g723", ".g726",
    ".flac", ".opus", ".oga", ".m4a", ".aac", ".wv", ".mka", ".caf", ".w64"};
// Compares exactly, case included, so the extension has to arrive in lower case with its dot:
// ".mp4" is found, ".MP4" and "mp4" are not.
template <size_t N>
bool listed(const std::array<std::string_view, N>& list, const std::string& extension)
{
    return std::find(list.begin(), list.end(), extension) != list.end();
}

// The caller owns the result and has to release it with SysFreeString. Passing the length keeps
// embedded null characters.
BSTR newBstr(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// Values outside LONG stop at its limits instead of wrapping: 3000000000 becomes 2147483647.
LONG saturate(int64_t value)
{
    return static_cast<LONG>(std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Used by both the audio probe and the import request, so a headerless source is read with the
// same settings in both.
audio::SourceFormatEx formatExOf(const SelectionState& s)
{
    return {s.compressFormatEx, s.frequencyEx, s.channelsEx, s.bitPerSampleEx};
}

// OutFileName of a selection that never had one chosen.
constexpr std::u16string_view kNoOutFileName = u"-1";

std::u16string chooseOutFileNameFor(const ControlContext* control, const std::u16string& source)
{
    return audio::chooseOutFileName(control ? control->workingDir() : std::u16string(), source);
}

// Runs work for the selection on the UI thread: at once when called there,
// else handed to the control, which posts it through its site or keeps it
// until the UI thread next calls in.  Work that arrives after the import was
// stopped finds no selection and does nothing.
void deliverToSelection(const std::shared_ptr<Selection::ImportTicket>& ticket, ControlContext* control,
                        std::function<void(Selection&)> work)
{
    auto run = [ticket, work = std::move(work)] {
        // The work may raise events whose handlers release the selection.
        ComPtr<IASelection> keepAlive;
        {
            // The lock covers only the taking of the reference. Work runs after it is released
            // because applyImportResult reaches closeImportBracket, which locks the same
            // non-recursive mutex and would otherwise deadlock.
            std::lock_guard lock(ticket->mutex);
            keepAlive = ComPtr<IASelection>(ticket->selection);
        }
        if (keepAlive)
            work(*static_cast<Selection*>(keepAlive.get()));
    };
    if (control->uiThreadId() == std::this_thread::get_id())
        run();
    else
        control->runOnUiThread(std::move(run));
}

}  // namespace

// ---- names ----

std::u16string Selection::workingFilePath() const
{
    // Built anew at each call from outFileName and viaVideo, so changing either moves the working
    // file's path and the peak files' paths with it.
    return audio::workingFilePath(m_control ? m_control->workingDir() : std::u16string(), m_state.outFileName,
                                  m_state.viaVideo);
}

std::u16string Selection::peakFilePath(int channel) const { return audio::peakFilePath(workingFilePath(), channel); }

// ---- source and working file ----

HRESULT Selection::putFileName(const std::u16string& name, LONG startMSec, LONG endMSec)
{
    m_state.fileName = name;
    if (m_state.fileName.empty())
        return S_OK;
    m_state.startMSec = startMSec;
    m_state.endMSec = endMSec;
    m_state.startOffset = 0;
    m_state.openStartPos = m_state.startPos;
    m_state.outFileName = chooseOutFileNameFor(m_control, m_state.fileName);
    NameHold hold(*this);
    const int source = prepareSource(true, startMSec, endMSec);
    if (source == 0)
        return S_FALSE;
    m_state.viaVideo = source == 1;
    const int mode = m_control->fullZoomValue() == 1 ? source : source == 1 ? 1 : 3;
    startImport(mode, true);
    hold.keep();
    return S_OK;
}

void Selection::replaceWorkFileName(const std::u16string& name)
{
    m_state.fileName = name;
    if (m_state.fileName.empty())
        return;
    clearTempFile();
    chooseOutFileNameIfNone();
    NameHold hold(*this);
    const int source = prepareSource(false, m_state.startMSec, m_state.endMSec);
    if (m_control)
        startImport(m_control->fullZoomValue() == 1 ? source : 3, false);
    if (source != 0)
        hold.keep();
}

void Selection::clearTempFile()
{
    for (int channel = 0; channel < m_state.countChannels; ++channel) {
        const std::filesystem::path peakFile = audio::toPath(peakFilePath(channel));
        std::error_code ignored;
        if (std::filesystem::is_regular_file(peakFile, ignored))
            std::filesystem::remove(peakFile, ignored);
    }
}


void Selection::importFromDocument()
{
    if (m_state.fileName.empty() || !m_control)
        return;
    if (m_state.wave.peaks()) {
        m_state.contentKind = 2;
        return;
    }
    chooseOutFileNameIfNone();
    NameHold hold(*this);
    const int source = prepareSource(false, m_state.startMSec, m_state.endMSec);
    startImport(m_control->fullZoomValue() == 1 ? source : 3, false);
    if (source != 0)
        hold.keep();
}

void Selection::releaseOutFileName()
{
    if (m_control)
        audio::releaseOutFileName(m_control->workingDir(), m_state.outFileName);
}

Selection::NameHold::~NameHold()
{
    if (!m_kept) {
        try {
            m_selection.releaseOutFileName();
        } catch (...) {
            // Out of memory while unwinding: the empty file keeps the name taken, nothing worse.
        }
    }
}

void Selection::chooseOutFileNameIfNone()
{
    if (m_state.outFileName == kNoOutFileName)
        m_state.outFileName = chooseOutFileNameFor(m_control, m_state.fileName);
}

// ---- probing (UI thread) ----
//
// Sources with a video name are probed as video first, all others as audio
// first; the second probe runs only when the first did not find the file
// unusable (ProbeAllowed).

void Selection::showCriticalError(const char* text)
{
    if (WindowSite* site = m_control ? m_control->site() : nullptr)
        site->messageBox(text, "Critical Error", MB_OK);
}

int Selection::prepareSource(bool flag, LONG startMSec, LONG endMSec)
{
    if (!m_control)
        return 0;
    m_state.contentKind = 0;
    if (m_audio) {
        m_audio->CloseFile();
        m_audio = nullptr;
    }
    if (FAILED(CoCreateInstance(CLSID_NuvAudioFile2, nullptr, CLSCTX_ALL, IID_INuvAudioFile2, m_audio.putVoid())) ||
        !m_audio) {
        m_audio = nullptr;
        showCriticalError("can`t create NuvAudioFile2");
        return 0;
    }
    m_audio->SetInitOption(VARIANT_TRUE);
    m_probeAllowed = true;

    // A working copy counts only when it is whole: a conversion that was
    // killed, or that ran out of disk under an earlier version, left a part
    // that would otherwise play (and loop) as the clip.  A link or any other
    // kind of file at the working name is never read as one.
    LONG opened = -1;
    const std::u16string working = workingFilePath();
    if (audio::isCompleteWorkingCopy(audio::toPath(working), {m_state.startMSec, m_state.endMSec})) {
        BSTR name = newBstr(working);
        m_audio->OpenFile(name, NUV_OPEN_ANY, 1, &opened);
        SysFreeString(name);
    }
    if (opened == 0) {
        m_state.contentKind = 2;
        // No probe follows: the working copy says how many channels the
        // source has, so that it is opened, drawn and its peaks stored with
        // those (a mono source stays one band on every load).
        SHORT channels = 0;
        m_audio->get_Channels(&channels);
        if (channels > 0)
            m_state.countChannels = channels;
        m_audio->CloseFile();
        return 3;
    }

    const std::string sourcePath = Utf8FromUtf16(m_state.fileName);
    // Neither probe opens what is no file: one stat answers for both (a
    // document of a thousand clips whose sources are gone reads at once).
    if (!audio::isRegularFile(sourcePath))
        return 0;
    const std::string extension = audio::lowerExtension(sourcePath);
    int source = 0;
    if (listed(kVideoExtensions, extension)) {
        source = probeAsVideo(m_state.fileName, startMSec, endMSec, flag)   ? 1
                 : probeAsAudio(m_state.fileName, startMSec, endMSec, flag) ? 2
                                                                             : 0;
    } else if (listed(kAudioExtensions, extension)) {
        source = probeAsAudio(m_state.fileName, startMSec, endMSec, flag)   ? 2
                 : probeAsVideo(m_state.fileName, startMSec, endMSec, flag) ? 1
                                                                             : 0;
    }
    // Any other name is not probed at all: the clip stays a plain box.
    if (source == 0)
        return 0;
    m_state.contentKind = 2;
    changeNotification();
    return source;
}

bool Selection::probeAsAudio(const std::u16string& path, LONG startMSec, LONG endMSec, bool flag)
{
    if (!m_probeAllowed || !m_audio)
        return false;
    m_audio->CloseFile();
    const std::string file = Utf8FromUtf16(path);
    const audio::SourceFormatEx formatEx = formatExOf(m_state);
    audio::setUpHeaderlessInput(m_audio.get(), file, formatEx);
    // The file's own facts, read without decoding it: this runs on the UI
    // thread for every clip of a document.  The import counts a lossy
    // file's exact length when it opens the source.
    const std::optional<audio::SourceFacts> facts = audio::probeSource(file, audio::headerlessSettingsFor(file, formatEx));
    if (!facts)
        return false;
    const LONG duration = saturate(facts->durationMs);
    if (duration == 0) {
        m_probeAllowed = false;
        return false;
    }
    m_state.countChannels = static_cast<SHORT>(facts->channels);
    m_state.frequency = facts->frequency;
    setSourceRange(duration, startMSec, endMSec, flag);
    return true;
}

bool Selection::probeAsVideo(const std::u16string& path, LONG startMSec, LONG endMSec, bool flag)
{
    if (!m_probeAllowed)
        return false;
    m_video = nullptr;
    if (FAILED(CoCreateInstance(CLSID_NuvVideoFile, nullptr, CLSCTX_ALL, IID_INuvVideoFile, m_video.putVoid())) ||
        !m_video) {
        m_video = nullptr;
        return false;
    }
    m_video->SetInitOption(1);
    BSTR name = newBstr(path);
    LONG kind = 0, opened = -1;
    m_video->OpenFile(name, &kind, &opened);
    SysFreeString(name);
    // The state is still untouched here, and an audio probe may follow.
    if (opened != 0 || kind < 1 || kind > 5)
        return false;
    SHORT hasAudio = 0;
    LONG channels = 0, frequency = 0, duration = 0;
    m_video->get_HasAudio(&hasAudio);
    m_video->get_AudioFrequency(&frequency);
    // A video without sound is final: the audio probe is barred too. Channels and frequency are
    // written to the state only after this check.
    if (hasAudio == 0 || frequency < 0) {
        m_video->CloseFile();
        m_probeAllowed = false;
        return false;
    }
    m_video->get_AudioChannels(&channels);
    m_video->get_DurationMs(&duration);
    m_state.countChannels = static_cast<SHORT>(channels);
    m_state.frequency = frequency;
    setSourceRange(duration, startMSec, endMSec, flag);
    m_video->CloseFile();
    return true;
}

// Example with length 5000, start 1000, end -1, startPos 200 and rate 8000: the range becomes 1000
// to 5000, the span 4000 ms is 32000 samples, and endPos is 32200. Without the flag only the
// source range is set.
void Selection::setSourceRange(LONG lengthMs, LONG startMSec, LONG endMSec, bool flag)
{
    m_state.startMSec = startMSec == -1 ? 0 : startMSec;
    m_state.endMSec = endMSec == -1 ? lengthMs : endMSec;
    if (!flag || !m_control)
        return;
    // Milliseconds x rate passes 32 bits within seconds: 64 bits, saturated.
    const int64_t rate = static_cast<int64_t>(m_control->recalcFramerate());
    const int64_t span = static_cast<int64_t>(m_state.endMSec) - m_state.startMSec;
    const LONG end = saturate(m_state.startPos + std::llround(static_cast<double>(span) * static_cast<double>(rate) / 1000.0));
    m_control->extendRangeTo(end);
    m_state.endPos = end;
    followEnvelopeEnd();
}

// ---- the import thread ----

void Selection::restartImport()
{
    if (!m_control || m_state.fileName.empty() || m_import)
        return;
    // The stopped import took the source's component with it: probed again,
    // without touching the clip's span (as a document's import does).
    NameHold hold(*this);
    if (prepareSource(false, m_state.startMSec, m_state.endMSec) == 0)
        return;
    startImport(m_importMode, m_importFlag);
    hold.keep();
}

void Selection::startImport(int mode, bool flag)
{
    stopImport();
    m_importMode = mode;
    m_importFlag = flag;
    ControlContext* control = m_control;
    if (!control)
        return;
    audio::ImportRequest request;
    request.mode = mode == 1 ? audio::ImportMode::kConvertFromVideo
                   : mode == 2 ? audio::ImportMode::kConvertFromAudio
                               : audio::ImportMode::kOpenOnly;
    request.load = m_state.contentKind == 2;
    request.fileName = m_state.fileName;
    request.workingFile = workingFilePath();
    request.workingDir = control->workingDir();
    request.fullZoom = control->fullZoomValue();
    request.viaVideo = m_state.viaVideo;
    request.outputRate = std::max<LONG>(static_cast<LONG>(std::min(control->recalcFramerate(), 768000.0)), 1);
    request.startMSec = m_state.startMSec;
    request.endMSec = m_state.endMSec;
    request.frequency = m_state.frequency;
    request.channels = std::max<SHORT>(m_state.countChannels, 1);
    request.formatEx = formatExOf(m_state);
    if (request.mode == audio::ImportMode::kOpenOnly && !request.load)
        return;  // nothing to convert and nothing to open

    std::error_code error;
    const bool converts = request.mode != audio::ImportMode::kOpenOnly && !request.workingDir.empty() &&
                          std::filesystem::is_directory(audio::toPath(request.workingDir), error);
    auto ticket = std::make_shared<ImportTicket>();
    ticket->selection = this;
    const bool bracket = converts || request.load;
    const bool scansPeaks = request.load && (request.fullZoom == 0 || request.fullZoom == 1);

    audio::ImportCallbacks callbacks;
    callbacks.showMessage = [ticket, control](const std::string& text) {
        deliverToSelection(ticket, control, [text](Selection& selection) { selection.showCriticalError(text.c_str()); });
    };
    callbacks.finished = [ticket, control, flag](audio::ImportResult result) {
        auto shared = std::make_shared<audio::ImportResult>(std::move(result));
        deliverToSelection(ticket, control,
                           [shared, flag](Selection& selection) { selection.applyImportResult(*shared, flag); });
    };
    // A conversion and the load that follows are two progress brackets: the
    // conversion's ends here and the load's begins.
    callbacks.conversionEnded = [ticket, control, load = request.load] {
        bool open = false;
        {
            std::lock_guard lock(ticket->mutex);
            open = ticket->bracketOpen;
            ticket->bracketOpen = open && load;
        }
        if (!open)
            return;
        control->endDrawing();
        if (load)
            control->startDrawing();
    };
    callbacks.controlClosing = [control] { return control->closing(); };
    callbacks.convertPercent = &m_state.convertPercent;
    callbacks.peakPercent = &m_state.peakPercent;
    // Everything that can fail for lack of memory comes before the state
    // changes, and the state is complete before the thread can report.
    auto job = std::make_shared<audio::ImportJob>(std::move(request), m_audio, std::move(callbacks));
    const ComPtr<INuvAudioFile2> component = std::move(m_audio);
    m_audio = nullptr;
    m_import = job;
    m_ticket = ticket;
    m_state.convertPercent = 0;
    m_state.importRunning = true;
    if (m_line)
        m_line->setDirty(true);
    // Until a worker takes it up the import counts as not done in Percent.
    if (scansPeaks)
        m_state.peakPercent = 0;
    if (bracket) {
        ticket->bracketOpen = true;
        m_state.waveDirty = true;
        control->startDrawing();
    }
    try {
        job->start(audio::ImportPool::shared(), inView());
    } catch (const std::system_error&) {
        // No worker: the selection stays as it was, its component with it.
        m_state.peakPercent = -1;
        ticket->selection = nullptr;
        m_import = nullptr;
        m_audio = component;
        m_state.importRunning = false;
        closeImportBracket();
        m_ticket = nullptr;
    }
}

// Clips in the shown time range are imported ahead of the others.
bool Selection::inView() const
{
    return m_control && m_state.startPos <= m_control->endView() && m_state.endPos >= m_control->startView();
}

// The exchange under the lock makes endDrawing run once per startDrawing, even when
// applyImportResult closes the bracket and stopImport comes by later. endDrawing is called with
// the mutex released, so code it reaches may lock it again.
void Selection::closeImportBracket()
{
    bool open = false;
    if (m_ticket) {
        std::lock_guard lock(m_ticket->mutex);
        open = std::exchange(m_ticket->bracketOpen, false);
    }
    if (open && m_control)
        m_control->endDrawing();
}

void Selection::stopImport()
{
    if (!m_import)
        return;
    if (m_ticket)
        m_ticket->stopping = true;
    m_import->stopAndJoin();
    if (m_ticket) {
        std::lock_guard lock(m_ticket->mutex);
        m_ticket->selection = nullptr;
    }
    m_import.reset();
    m_state.importRunning = false;
    if (m_line)
        m_line->setDirty(true);
    m_state.peakPercent = -1;
    closeImportBracket();
    m_ticket.reset();
}

void Selection::applyImportResult(audio::ImportResult& result, bool flag)
{
    m_audio = std::move(result.component);
    if (result.loadRan && result.opened) {
        m_state.samples = result.samples;
        if (result.channels > 0)
            m_state.countChannels = result.channels;
        if (result.peaks)
            m_state.wave.setPeaks(std::move(result.peaks));
        if (flag && m_control) {
            const LONG end = saturate(int64_t{m_state.startPos} + m_state.samples);
            m_control->raiseMaxPos(end);
            m_state.endPos = end;
            followEnvelopeEnd();
        }
    }
    // After the fields: whoever sees the import ended sees its result.
    m_state.importRunning = false;
    if (m_line)
        m_line->setDirty(true);  // the mixdown's copy of the line is out of date
    if (m_control)
        m_control->importFinished();
    closeImportBracket();
    // A source that could not be opened keeps its wave marked for rebuilding
    // (the last bracket's frame clears every selection's mark).
    m_state.waveDirty = result.loadRan && !result.opened;
}

}  // namespace nuv::model
