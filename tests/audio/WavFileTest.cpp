// WavWriter and WavReader: round trips, the size limit, and headers that lie.
#include "AudioFiles.h"

#include <numeric>

namespace nuv::test {
namespace {

using audio::WavFormat;
using audio::WavReader;
using audio::WavWriter;
using Bytes = std::vector<unsigned char>;

// The multiplier 37 is odd, so no value recurs within 65536 consecutive entries, and a dropped or
// shifted sample shows up in a comparison. Sums past 32767 wrap in the cast: with start 5, index
// 886 gives 32782 + 5 = 32787, stored as -32749.
std::vector<int16_t> ramp(std::size_t count, int start = -1000)
{
    std::vector<int16_t> values(count);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = static_cast<int16_t>(start + static_cast<int>(i * 37 % 65536));
    return values;
}

// Lowest byte first, as RIFF files store numbers: 400 becomes 0x90, 0x01, 0x00, 0x00.
void append32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void append16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void appendTag(Bytes& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(tag[i]));
}

// The defaults describe a stereo 16-bit file that the reader opens, so a test names only the
// fields it wants to differ. declaredData and dataBytes are independent, which is what lets a
// header claim more or less than the file holds.
struct HeaderLayout {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t fmtSize = 16;
    bool junkChunkFirst = false;  // an odd-sized chunk (with its pad byte) before "fmt "
    uint32_t declaredData = 0;    // the data size written in the header
    std::size_t dataBytes = 0;    // the bytes that really follow
};

// A hand-made WAVE file whose data bytes are 0, 1, 2, ... (mod 256).
Bytes craft(const HeaderLayout& s)
{
    Bytes b;
    appendTag(b, "RIFF");
    append32(b, 0);  // readers must not need it
    appendTag(b, "WAVE");
    if (s.junkChunkFirst) {
        appendTag(b, "LIST");
        // The declared size 3 leaves out the pad byte, while four bytes are written. A reader that
        // skips only three lands on the pad instead of the next tag. The whole chunk takes 12
        // bytes and so moves the sample data from byte 44 to byte 56.
        append32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    appendTag(b, "fmt ");
    append32(b, s.fmtSize);
    // Built apart from the file so that it can be cut or padded to fmtSize before it is appended.
    Bytes fmt;
    append16(fmt, s.tag);
    append16(fmt, s.channels);
    append32(fmt, s.rate);
    append32(fmt, s.rate * s.channels * 2);
    append16(fmt, static_cast<uint16_t>(s.channels * 2));
    append16(fmt, s.bits);
    // The extension takes 2 + 2 + 4 + 16 = 24 bytes after the 16 basic ones, so it is written only
    // when all 40 fit. With the extensible tag and a size of 18 the chunk therefore carries no
    // GUID.
    if (s.fmtSize >= 40) {
        append16(fmt, 22);
        append16(fmt, s.bits);
        append32(fmt, 3);
        const unsigned char pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), pcmGuid, pcmGuid + 16);
    }
    // Makes the chunk exactly as long as its header says. A size of 12 keeps the tag, channels,
    // rate and byte rate and drops the block size and bit depth; a size of 18 adds two zero bytes.
    fmt.resize(s.fmtSize, 0);
    b.insert(b.end(), fmt.begin(), fmt.end());
    appendTag(b, "data");
    append32(b, s.declaredData);
    // Follows dataBytes and not the declared size, and the cast wraps the counter at 256.
    for (std::size_t i = 0; i < s.dataBytes; ++i)
        b.push_back(static_cast<unsigned char>(i));
    return b;
}

TEST(WavFile, RoundTripRestoresFramesAndWritesExactSizes)
{
    ScratchDir dir;
    for (int16_t channels : {int16_t{1}, int16_t{2}}) {
        const auto path = dir / ("rt" + std::to_string(channels) + ".wav");
        // Small writes, then one larger than the write buffer.
        const std::vector<int16_t> small = ramp(10 * channels, -32768);
        // With 40000 frames the values pass 32767 and wrap, so both signs occur in the large write
        // too.
        const std::vector<int16_t> large = ramp(40000 * channels, 5);
        WavWriter writer;
        ASSERT_TRUE(writer.create(path, {44100, channels}));
        ASSERT_TRUE(writer.write(small));
        ASSERT_TRUE(writer.write(large));
        ASSERT_TRUE(writer.write(small));
        // Frames are counted, not values: 10 + 40000 + 10 for mono and stereo alike.
        EXPECT_EQ(writer.framesWritten(), 40020u);
        ASSERT_TRUE(writer.close());

        std::vector<int16_t> expected = small;
        expected.insert(expected.end(), large.begin(), large.end());
        expected.insert(expected.end(), small.begin(), small.end());
        WavFormat format;
        EXPECT_EQ(readAll(path, &format), expected);
        EXPECT_EQ(format, (WavFormat{44100, channels}));

        const Bytes bytes = fileBytes(path);
        // Two bytes per value: 80040 for mono and 160080 for stereo, so the stereo file is 160124
        // bytes long with its 44-byte header.
        const uint32_t dataBytes = static_cast<uint32_t>(expected.size() * 2);
        ASSERT_EQ(bytes.size(), 44 + dataBytes);
        // Reads a little-endian number back. The top byte is widened to uint32_t first, which
        // makes the whole result unsigned for the comparisons below.
        auto at32 = [&](std::size_t i) { return bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t(bytes[i + 3]) << 24; };
        // The RIFF size leaves out its own tag and size field, 8 bytes, hence 44 - 8 = 36 on top
        // of the data.
        EXPECT_EQ(at32(4), 36 + dataBytes);
        EXPECT_EQ(at32(40), dataBytes);
        EXPECT_EQ(at32(28), 44100u * channels * 2);  // byte rate
    }
}

TEST(WavFile, WriterRefusesBadFormatsPartialFramesAndTheSizeLimit)
{
    ScratchDir dir;
    WavWriter bad;
    EXPECT_FALSE(bad.create(dir / "a.wav", {0, 2}));
    EXPECT_FALSE(bad.create(dir / "a.wav", {48000, 0}));
    // create does not make the folder that is absent from the path.
    EXPECT_FALSE(bad.create(dir / "missing-folder" / "a.wav", {48000, 2}));
    EXPECT_FALSE(bad.write(ramp(4)));  // not open

    // A limit of 44 + 400 bytes: 100 stereo frames fit, the 101st does not.
    const auto path = dir / "limit.wav";
    WavWriter writer(44 + 400);
    ASSERT_TRUE(writer.create(path, {8000, 2}));
    EXPECT_FALSE(writer.write(ramp(3)));  // one and a half frames
    // 160 values are 80 stereo frames or 320 bytes, which leaves 80 of the 400 bytes.
    ASSERT_TRUE(writer.write(ramp(160)));
    // 42 values need 84 bytes and only 80 are left. Nothing may be stored from a refused write, or
    // the next one, which needs exactly 80 bytes, would fail.
    EXPECT_FALSE(writer.write(ramp(42)));  // would pass the limit: refused whole
    ASSERT_TRUE(writer.write(ramp(40)));   // exactly up to it
    EXPECT_FALSE(writer.write(ramp(2)));
    ASSERT_TRUE(writer.close());
    // Only the two accepted writes may appear in the file; the refused ones leave no trace between
    // or after them.
    std::vector<int16_t> expected = ramp(160);
    const auto tail = ramp(40);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(readAll(path), expected);
}

TEST(WavFile, DefaultLimitIsBelowTwoGibibytes)
{
    EXPECT_EQ(WavWriter::kMaxFileBytes, 0x7FFFFFFFu);
    // A larger limit asked for is not granted.
    ScratchDir dir;
    WavWriter writer(uint64_t{1} << 40);
    ASSERT_TRUE(writer.create(dir / "big.wav", {48000, 2}));
    // One write the size of the whole allowance plus a frame is refused before
    // any byte is touched (the span's data is never read).
    const std::size_t values = (WavWriter::kMaxFileBytes - 44) / 2 + 2;
    static const int16_t anything = 0;
    EXPECT_FALSE(writer.write(std::span<const int16_t>(&anything, values)));
    EXPECT_EQ(writer.framesWritten(), 0u);
}

// frames is checked for refused files as well, so those cases state 0: a reader whose open failed
// must report no frames.
struct ReaderCase {
    const char* name;
    HeaderLayout layout;
    bool opens;
    int64_t frames;
};

TEST(WavFile, ReaderClampsToTheRealDataAndRefusesWhatIsNotPcm16)
{
    // A stereo frame takes 4 bytes, so 400 bytes give 100 frames and 403 give 100 with 3 bytes
    // left over. The smaller of the declared size and the real data counts, except that a declared
    // 0 followed by data means everything up to the end of the file. A file with no data bytes
    // still opens, with zero frames, whereas an unsupported format makes open itself fail.
    const ReaderCase cases[] = {
        {"exact", {.declaredData = 400, .dataBytes = 400}, true, 100},
        {"truncated data", {.declaredData = 4000, .dataBytes = 400}, true, 100},
        {"trailing partial frame", {.declaredData = 403, .dataBytes = 403}, true, 100},
        {"size never fixed up", {.declaredData = 0, .dataBytes = 400}, true, 100},
        {"streaming size", {.declaredData = 0xFFFFFFFF, .dataBytes = 400}, true, 100},
        {"shorter than declared file", {.declaredData = 200, .dataBytes = 400}, true, 50},
        {"odd chunk before fmt", {.junkChunkFirst = true, .declaredData = 400, .dataBytes = 400}, true, 100},
        {"extensible pcm", {.tag = 0xFFFE, .fmtSize = 40, .declaredData = 400, .dataBytes = 400}, true, 100},
        {"no data bytes", {.declaredData = 400, .dataBytes = 0}, true, 0},
        {"8-bit", {.bits = 8, .declaredData = 400, .dataBytes = 400}, false, 0},
        {"float", {.tag = 3, .bits = 32, .declaredData = 400, .dataBytes = 400}, false, 0},
        {"extensible without pcm guid", {.tag = 0xFFFE, .fmtSize = 18, .declaredData = 4, .dataBytes = 4}, false, 0},
        {"zero channels", {.channels = 0, .declaredData = 400, .dataBytes = 400}, false, 0},
        {"zero rate", {.rate = 0, .declaredData = 400, .dataBytes = 400}, false, 0},
        {"short fmt", {.fmtSize = 12, .declaredData = 400, .dataBytes = 400}, false, 0},
    };
    ScratchDir dir;
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "case.wav";
        // Every case overwrites the same file, and each gets a fresh reader, so nothing carries
        // over from the case before.
        writeBytes(path, craft(c.layout));
        WavReader reader;
        ASSERT_EQ(reader.open(path), c.opens);
        EXPECT_EQ(reader.frames(), c.frames);
        if (!c.opens)
            continue;
        // Room for 500 stereo frames, more than any case holds, so the count returned is limited
        // by the file and not by the buffer.
        std::vector<int16_t> all(1000);
        ASSERT_EQ(reader.read(all), static_cast<std::size_t>(c.frames));
        if (c.frames > 0) {
            // The second value proves that reading starts at the first data byte, also behind the
            // odd chunk. An offset of one byte would give 0x0403 or 0x0201 instead.
            EXPECT_EQ(all[1], int16_t(0x0302));  // bytes 2, 3 of the data
        }
    }
}

TEST(WavFile, ReaderRefusesFilesThatAreNotWave)
{
    ScratchDir dir;
    const Bytes good = craft({.declaredData = 40, .dataBytes = 40});
    // The cuts follow the chunk layout: 12 bytes end after the WAVE tag, and 36 bytes end after
    // the complete fmt chunk (12 + 8 + 16), just before the data tag.
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"empty", {}},
        {"riff only", Bytes(good.begin(), good.begin() + 12)},
        {"header without data chunk", Bytes(good.begin(), good.begin() + 36)},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        writeBytes(dir / "x.wav", bytes);
        WavReader reader;
        EXPECT_FALSE(reader.open(dir / "x.wav"));
        // A failed open leaves the reader closed but still usable: read must return 0 instead of
        // touching the buffer's contents as if a file were there.
        EXPECT_FALSE(reader.isOpen());
        std::vector<int16_t> out(8);
        EXPECT_EQ(reader.read(out), 0u);
    }
    // A fmt chunk whose size points past the end of the file.
    Bytes lying = good;
    // The fmt size field occupies bytes 16 to 19. Filling its two low bytes makes it 65535 in a
    // file of 84 bytes.
    lying[16] = 0xFF;
    lying[17] = 0xFF;
    writeBytes(dir / "lying.wav", lying);
    // One reader takes all three failures in turn, so a failed open must not get in the way of the
    // next attempt.
    WavReader reader;
    EXPECT_FALSE(reader.open(dir / "lying.wav"));
    EXPECT_FALSE(reader.open(dir / "does-not-exist.wav"));
    EXPECT_FALSE(reader.open(dir.path()));  // a folder
}

TEST(WavFile, SeekClampsAndReadsWholeFramesFromThePosition)
{
    ScratchDir dir;
    const auto path = dir / "seek.wav";
    const std::vector<int16_t> samples = ramp(2 * 50);
    writeWav(path, 8000, 2, samples);
    WavReader reader;
    ASSERT_TRUE(reader.open(path));
    reader.seek(45);
    // Five frames remain after frame 45, fewer than fit here. The odd last value can never be
    // filled, because read hands out whole frames only.
    std::vector<int16_t> out(2 * 10 + 1);  // room for 10 frames and a half
    ASSERT_EQ(reader.read(out), 5u);
    // Frame 45 begins at value 90 of the interleaved samples, and five frames are ten values.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 10, samples.begin() + 90));
    EXPECT_EQ(reader.position(), 50);
    EXPECT_EQ(reader.read(out), 0u);
    reader.seek(-7);
    EXPECT_EQ(reader.position(), 0);
    reader.seek(1000);
    EXPECT_EQ(reader.position(), 50);

    // The file shrinks under an open reader: reads stop at what is left.
    std::filesystem::resize_file(path, 44 + 4 * 20 + 1);
    // The file now holds 20 frames and one stray byte, so from frame 18 only two can be read; the
    // stray byte must not count as part of a third.
    reader.seek(18);
    EXPECT_EQ(reader.read(out), 2u);
    EXPECT_EQ(reader.read(out), 0u);
}

TEST(WavFile, ReadInPlaceGivesWhatReadGivesAcrossPagesAndFrameSizes)
{
    // Frames of 2, 4 and 6 bytes (6 does not divide a page), data starting at
    // byte 44 or 56, blocks shorter and longer than a page.
    ScratchDir dir;
    for (const uint16_t channels : {1, 2, 3}) {
        for (const bool junk : {false, true}) {
            const auto path = dir / "inplace.wav";
            // 18006 bytes are 9003 mono frames, 4501 stereo frames with two bytes over, or 3001
            // frames of three channels. The stereo runs therefore also cover a partial frame at
            // the end.
            writeBytes(path, craft({.channels = channels, .junkChunkFirst = junk, .declaredData = 6 * 3001,
                                    .dataBytes = 6 * 3001}));
            WavReader whole;
            ASSERT_TRUE(whole.open(path));
            // A plain read of the whole file supplies the reference, so this test compares the two
            // ways of reading with each other rather than with known samples.
            std::vector<int16_t> expected(static_cast<std::size_t>(whole.frames()) * channels);
            ASSERT_EQ(whole.read(expected), static_cast<std::size_t>(whole.frames()));
            // In stereo these are 4, 2800 and 20000 bytes, the last one more than the whole file.
            for (const std::size_t block : {std::size_t{1}, std::size_t{700}, std::size_t{5000}}) {
                SCOPED_TRACE(testing::Message() << channels << " ch, junk " << junk << ", blocks of " << block);
                WavReader reader;
                ASSERT_TRUE(reader.open(path));
                std::vector<int16_t> got;
                // An empty view is the only end signal. A view shorter than the block is allowed
                // anywhere, so callers must go on until nothing comes back.
                for (auto view = reader.readInPlace(block); !view.empty(); view = reader.readInPlace(block)) {
                    ASSERT_LE(view.size(), block * channels);
                    // A frame that straddles a page must still arrive whole, never split over two
                    // views.
                    ASSERT_EQ(view.size() % channels, 0u);
                    got.insert(got.end(), view.begin(), view.end());
                }
                EXPECT_EQ(got, expected);
                EXPECT_EQ(reader.position(), reader.frames());
            }
        }
    }

    // From a seek position, and from a file that shrank under the reader.
    const auto path = dir / "shrinks.wav";
    const std::vector<int16_t> samples = ramp(2 * 3000);
    writeWav(path, 8000, 2, samples);
    WavReader reader;
    ASSERT_TRUE(reader.open(path));
    reader.seek(1021);
    const auto view = reader.readInPlace(10);
    // The form of std::equal with four iterators also compares the lengths, so a view of fewer
    // than 10 frames fails here.
    EXPECT_TRUE(std::equal(view.begin(), view.end(), samples.begin() + 2 * 1021, samples.begin() + 2 * 1031));
    EXPECT_EQ(reader.position(), 1031);
    // Leaves 2000 whole frames and three bytes of another while the reader stands at frame 1031.
    std::filesystem::resize_file(path, 44 + 4 * 2000 + 3);
    std::size_t frames = 0;
    // Must stop after 969 frames, although the file had 3000 when it was opened. A view's size
    // counts values, hence the division by two channels.
    for (auto more = reader.readInPlace(512); !more.empty(); more = reader.readInPlace(512))
        frames += more.size() / 2;
    EXPECT_EQ(frames, 2000u - 1031u);
}

}  // namespace
}  // namespace nuv::test
