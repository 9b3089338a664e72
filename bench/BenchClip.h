// The clip the document benchmarks fill their projects with: a span, a
// text, a source and working name, a ten-point envelope and three
// parameters, so a selection's document carries every kind of element.
#pragma once

#include "model/Selection.h"
#include "platform/com/ComObject.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>
#include <nuv/Variant.h>

#include <string>
#include <vector>

inline void fillBenchClip(IASelection* clip, int line, int index, LONG start, LONG length, const std::u16string& source)
{
    clip->SetPos(start, start + length);
    clip->put_Text(nuv::Bstr("clip " + std::to_string(index)).get());
    auto* selection = nuv::com::implementationOf<nuv::model::Selection>(clip);
    selection->state().fileName = source;
    selection->state().outFileName = u"take" + std::u16string(1, u'0' + index % 10) + u".tlt";
    std::vector<nuv::audio::EnvelopePoint> points;
    for (int p = 0; p < 10; ++p)
        points.push_back({p * 2450.0f, static_cast<float>((p * 7) % 41 - 20)});
    selection->state().envelope.replacePoints(points);
    clip->AddParam(nuv::Variant::fromLong(index * 1000 + line).get());
    clip->AddParam(nuv::Variant::fromString("tag-" + std::to_string(index)).get());
    clip->AddParam(nuv::Variant::fromDouble(0.5 * index).get());
}
