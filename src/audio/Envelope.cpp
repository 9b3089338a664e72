#include "audio/Envelope.h"

namespace nuv::audio {

Envelope::Envelope() : m_points{{kDefaultMinX, 0.0f}, {kDefaultMaxX, 0.0f}} {}

void Envelope::setRange(float start, float end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
}

}  // namespace nuv::audio
