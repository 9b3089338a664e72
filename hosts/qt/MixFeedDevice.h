// What Qt Multimedia's audio sink reads in the Qt demo: the MixFeed's
// frames (16-bit, interleaved), silence while the feeder has not caught up
// (the sink never waits and never starves), and the end once the mix has
// ended and every frame was taken.  Read on the sink's (the UI) thread.
#pragma once

#include "MixFeed.h"

#include <QIODevice>

namespace nuv::qt {

class MixFeedDevice final : public QIODevice {
public:
    MixFeedDevice(demo::MixFeed& feed, int channels) : m_feed(feed), m_frameBytes(channels * 2) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    demo::MixFeed& m_feed;
    const int m_frameBytes;
};

}  // namespace nuv::qt
