// Computing a source's peaks, and the peak files that keep them beside the
// working file so that a later import of the same working file reads them
// back instead of scanning the audio again.
//
// Peak file c is a one-channel 16-bit WAVE file of 2 × count values: the
// buffer values c, c + channels, c + 2 × channels, ...  (for one channel the
// (min, max) pairs in order; for two, file 0 holds every minimum and file 1
// every maximum).  A peak file that is missing, short, not of that form, or
// holds a pair that no scan could produce is not trusted: the peaks are
// computed again and the files rewritten.
#pragma once

#include "audio/FrameStream.h"
#include "audio/PeakData.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

namespace nuv::audio {

// The peak file of a channel.
using PeakFileNamer = std::function<std::filesystem::path(int channel)>;

struct PeakProgress {
    std::function<bool()> stopping = {};         // polled once per block; true ends the work early
    std::atomic<int32_t>* percent = nullptr;      // 0 .. 100 while scanning, -1 otherwise
    // Receives the peaks before they are filled, so that the wave image can
    // show the part already final while the scan runs.
    std::function<void(const std::shared_ptr<PeakData>&)> created = {};
};

// Runs on the import thread.  Null when the source has no channels or no
// frames, or lasts less than a millisecond (no peak frame).  A stopped scan
// returns the peaks gathered so far and writes no file.
std::shared_ptr<PeakData> computePeaks(FrameStream& source, const PeakFileNamer& peakFile, PeakProgress progress);

// The scan alone, without peak files: what computePeaks does when no peak
// file is trusted, for a caller that writes the files itself.
std::shared_ptr<PeakData> scanPeaks(FrameStream& source, const PeakProgress& progress);
// Fills peaks from source, reporting 0 .. 100 (not the final -1).
void scanInto(PeakData& peaks, FrameStream& source, const PeakProgress& progress);

// Fills peaks, whose pairs are at their initial values, from its peak files;
// false (the pairs back at their initial values, none final) when any of
// them is not to be trusted.
bool readPeakFiles(PeakData& peaks, const PeakFileNamer& peakFile);
// Writes one peak file per channel; false when one could not be written.
bool writePeakFiles(const PeakData& peaks, const PeakFileNamer& peakFile);

}  // namespace nuv::audio
