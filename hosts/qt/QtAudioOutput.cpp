/*
 * Plays a MixFeed through Qt's audio sink. open checks the default device and the format before it
 * builds an object, so an instance always has a sink. start wraps the feed in a new MixFeedDevice
 * that the sink pulls from, and stop takes the two apart again. The feed is held by reference and
 * must live until stop.
 */
#include "QtAudioOutput.h"

#include "MixFeedDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace nuv::qt {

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

// Stopping first matters on a restart: replacing m_device destroys the old one, which the sink may
// still be reading.
void QtAudioOutput::start(demo::MixFeed& feed)
{
    stop();
    m_device = std::make_unique<MixFeedDevice>(feed, m_channels);
    m_device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);  // the ring is the buffer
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

// Counts what the sink has taken but not yet played: 9600 queued bytes in stereo are 9600 / 4 =
// 2400 frames.
LONG QtAudioOutput::latencyFrames() const
{
    const qint64 queued = m_sink->bufferSize() - m_sink->bytesFree();
    return queued > 0 ? static_cast<LONG>(queued / (m_channels * 2)) : 0;
}

}  // namespace nuv::qt
