// What the demuxer may do with a file the user opens: read that file's bytes
// (through our own I/O) with a container format that carries sound or
// video, and nothing else.
#pragma once

struct AVFormatContext;

namespace nuv::audio {

// The demuxers allowed, as FFmpeg's comma-separated list.  None of them opens
// further files, devices or network streams; scripts, playlists, manifests,
// image sequences, text formats, raw PCM and devices are left out.
extern const char* const kAllowedDemuxers;

// Set on a context before avformat_open_input: only the allowed demuxers
// (whatever the probe would pick otherwise, the open then fails), no
// protocol at all (nested contexts a demuxer makes copy both lists), and
// every nested open through this context refused.  False when out of memory.
bool confineDemuxer(AVFormatContext& format);

}  // namespace nuv::audio
