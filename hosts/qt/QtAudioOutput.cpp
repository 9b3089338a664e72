#include "QtAudioOutput.h"

#include "MixFeed.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>

namespace nuv::qt {

// What the sink reads: the feed's frames, silence while the feeder has not
// caught up, the end once the mix has ended and every frame was taken.
class MixFeedDevice final : public QIODevice {
public:
    MixFeedDevice(demo::MixFeed& feed, int channels) : m_feed(feed), m_frameBytes(channels * 2) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_feed.drained() ? 0 : 1 << 20; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const size_t frames = static_cast<size_t>(maxSize / m_frameBytes);
        if (frames == 0)
            return 0;
        const size_t pulled = m_feed.pull(reinterpret_cast<int16_t*>(data), frames);
        if (pulled == 0 && m_feed.drained())
            return 0;
        std::memset(data + pulled * m_frameBytes, 0, (frames - pulled) * m_frameBytes);
        return static_cast<qint64>(frames) * m_frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    demo::MixFeed& m_feed;
    const int m_frameBytes;
};

std::unique_ptr<QtAudioOutput> QtAudioOutput::open(int frameRate, int channels, std::string& error)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        error = "no audio output device";
        return nullptr;
    }
    QAudioFormat format;
    format.setSampleRate(frameRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        error = "the audio device takes no 16-bit PCM at " + std::to_string(frameRate) + " Hz";
        return nullptr;
    }
    return std::unique_ptr<QtAudioOutput>(new QtAudioOutput(std::make_unique<QAudioSink>(device, format), channels));
}

QtAudioOutput::QtAudioOutput(std::unique_ptr<QAudioSink> sink, int channels)
    : m_sink(std::move(sink)), m_channels(channels)
{
}

QtAudioOutput::~QtAudioOutput() { stop(); }

void QtAudioOutput::start(demo::MixFeed& feed)
{
    stop();
    m_device = std::make_unique<MixFeedDevice>(feed, m_channels);
    m_device->open(QIODevice::ReadOnly);
    m_sink->start(m_device.get());
}

void QtAudioOutput::stop()
{
    // The sink reads on this (the UI) thread: once stopped it no longer touches the feed.
    m_sink->stop();
    if (m_device)
        m_device->close();
    m_device.reset();
}

LONG QtAudioOutput::latencyFrames() const
{
    const qint64 queued = m_sink->bufferSize() - m_sink->bytesFree();
    return queued > 0 ? static_cast<LONG>(queued / (m_channels * 2)) : 0;
}

}  // namespace nuv::qt
