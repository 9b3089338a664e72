// The decoding libraries print warnings about every odd file they probe to
// standard error; a component has no console, so only fatal messages remain.
extern "C" {
#include <libavutil/log.h>
}

namespace nuv::audio {
namespace {

struct QuietDecoderLog {
    QuietDecoderLog() { av_log_set_level(AV_LOG_FATAL); }
};

const QuietDecoderLog kQuietDecoderLog;

}  // namespace
}  // namespace nuv::audio
