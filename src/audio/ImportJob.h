// One background import of a selection's source: the optional conversion
// into a working copy, opening the file the selection plays, and its peaks.
//
// The job owns no model state.  It works on a copy of what it needs
// (ImportRequest), writes progress into atomics that outlive it (the
// selection joins the job before it goes), and hands everything else back
// through its callbacks: messages and the result, which the selection
// forwards to the UI thread.  A stop request ends every loop at its next
// block; a conversion that stops deletes its half-written working copy.
#pragma once

#include "audio/HeaderlessInputSetup.h"
#include "audio/ImportPool.h"
#include "audio/PeakData.h"

#include <nuv/AudioFileInterfaces.h>
#include <nuv/ComPtr.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace nuv::audio {

enum class ImportMode { kConvertFromVideo = 1, kConvertFromAudio = 2, kOpenOnly = 3 };

struct ImportRequest {
    ImportMode mode = ImportMode::kOpenOnly;
    bool load = false;  // the source was found usable (content kind 2): open it and compute its peaks
    std::u16string fileName;
    std::u16string workingFile;
    std::u16string workingDir;
    SHORT fullZoom = 0;
    bool viaVideo = false;
    LONG outputRate = 48000;  // RecalcFramerate, truncated
    LONG startMSec = 0;
    LONG endMSec = 0;
    LONG frequency = 48000;   // of the source, from the probe
    SHORT channels = 2;       // of the source, from the probe
    SourceFormatEx formatEx;
};

struct ImportResult {
    bool loadRan = false;  // the request asked to open the played file
    bool opened = false;   // and it opened: the fields below are set
    LONG samples = 0;
    SHORT channels = 0;
    ComPtr<INuvAudioFile2> component;  // the selection's component back, closed
    std::shared_ptr<PeakData> peaks;
};

struct ImportCallbacks {
    std::function<void(const std::string& text)> showMessage;  // a "Critical Error" box; must not block
    std::function<void(ImportResult result)> finished;         // the job's last act; not called for a stopped job
    // A conversion into the working copy ran (the working folder was there)
    // and ended, whatever its outcome; the load follows.  On the job's thread.
    std::function<void()> conversionEnded;
    std::function<bool()> controlClosing;
    std::atomic<LONG>* convertPercent = nullptr;
    std::atomic<LONG>* peakPercent = nullptr;
};

// Runs on a worker of an ImportPool.  Shared: the pool holds the job while it
// waits and runs, so a callback that ends the job's selection on the job's
// own worker does not free it under its feet.
class ImportJob final : public ImportPool::Task, public std::enable_shared_from_this<ImportJob> {
public:
    // component is the selection's audio component, used by the job alone
    // until it hands it back in the result.
    ImportJob(ImportRequest request, ComPtr<INuvAudioFile2> component, ImportCallbacks callbacks);
    ~ImportJob();  // stops, and waits when it runs
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    // Queues the job on pool; an urgent one (a clip in view) goes ahead of
    // the others.  Throws std::system_error when the pool has no worker.
    void start(ImportPool& pool, bool urgent);
    void requestStop() { m_stop.store(true, std::memory_order_release); }
    // Requests a stop: a waiting job is dropped and never runs, a running one
    // is waited for (except from the job's own worker, which is ending it).
    void stopAndJoin();
    bool stopRequested() const { return m_stop.load(std::memory_order_acquire); }

private:
    void run() override;
    // False when there was no working folder to convert into.
    bool convert(bool fromAudio);
    // True when the working copy was written whole.
    bool copyFromAudio(INuvAudioFile2* writer);
    bool copyFromVideo(INuvAudioFile2* writer);
    // Copies frames from reader into writer until total frames are done or
    // the source ends (true), or until a write fails or a stop is requested
    // (false: the copy is cut short).
    // The copy, with the load's peak scan run on the frames as they are
    // written when the load would scan the copy (scansWhileCopying).
    template <class Reader>
    bool copy(Reader* reader, int rate, int channels, INuvAudioFile2* writer, int64_t total);
    bool scansWhileCopying() const;
    template <class Reader>
    bool copyFrames(Reader* reader, int rate, int channels, INuvAudioFile2* writer, int64_t total);
    void load();
    void loadPlayedFile(ImportResult& result);
    bool openPlayedFile(const std::u16string& path);

    ImportRequest m_request;
    ComPtr<INuvAudioFile2> m_component;
    ImportCallbacks m_callbacks;
    std::atomic<bool> m_stop{false};
    std::shared_ptr<PeakData> m_copiedPeaks;  // scanned during a whole copy, for the load
    ImportPool* m_pool = nullptr;
    ImportPool::Handle m_queued;
};

}  // namespace nuv::audio
