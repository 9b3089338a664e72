#include "audio/DemuxerConfinement.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace nuv::audio {
namespace {

int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

// Containers: WAVE (and Sony Wave64, xWMA), AIFF, AU, CAF, FLAC, MP3 (and
// MP1/MP2), Ogg, Matroska/WebM, MP4/MOV/3GP, AVI, MPEG program and transport
// streams, ASF (WMA/WMV), FLV, DV, IVF; bare audio streams: AAC (ADTS), AC-3,
// E-AC-3, DTS, AMR, Musepack, WavPack, Monkey's Audio, TTA, Creative Voice.
// The headerless inputs (.raw, .vox, .g72x) never reach a demuxer: their
// packets are cut from the file by HeaderlessStream.
const char* const kAllowedDemuxers =
    "wav,w64,xwma,aiff,au,caf,flac,mp3,ogg,matroska,mov,avi,mpeg,mpegts,asf,flv,dv,ivf,"
    "aac,ac3,eac3,dts,amr,mpc,mpc8,wv,ape,tta,voc";

bool confineDemuxer(AVFormatContext& format)
{
    av_freep(&format.format_whitelist);
    av_freep(&format.protocol_whitelist);
    format.format_whitelist = av_strdup(kAllowedDemuxers);
    format.protocol_whitelist = av_strdup("");  // names no protocol: every one is refused
    format.io_open = &refuseNestedOpen;
    return format.format_whitelist && format.protocol_whitelist;
}

}  // namespace nuv::audio
