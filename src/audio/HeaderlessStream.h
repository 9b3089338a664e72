// A file without a header (.raw, .vox, .g721, .g723, .g726), decoded by the
// codec its HeaderlessFormat names.
#pragma once

#include "audio/CodecStream.h"
#include "audio/HeaderlessFormat.h"

#include <cstdio>
#include <memory>
#include <string>

namespace nuv::audio {

class HeaderlessStream final : public CodecStream {
public:
    // Null when the file cannot be opened, is empty, or does not decode.
    static std::unique_ptr<HeaderlessStream> open(const std::string& path, const HeaderlessFormat& format);
    ~HeaderlessStream() override;
    std::string formatName() const override { return "headerless: " + codecName(); }

protected:
    PacketResult readPacket(AVPacket* packet) override;
    bool rewindSource() override;
    bool seekSourceNear(int64_t frame) override;
    int64_t frameIndexOf(const AVFrame& frame) const override;

private:
    HeaderlessStream() = default;

    std::FILE* m_file = nullptr;
    HeaderlessFormat m_format;
    int64_t m_nextFrame = 0;  // frame index of the next PCM packet
};

}  // namespace nuv::audio
