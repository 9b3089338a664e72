// Bad inputs through the file components end in a failed open or a short
// read, never a crash or a hang; writing refuses arrays that do not fit.
#include "audio/AudioFiles.h"
#include "audio/FileComponentFixture.h"

#include <random>

namespace nuv::test {
namespace {

std::vector<unsigned char> truncated(const std::string& name, size_t keep)
{
    std::vector<unsigned char> bytes = fileBytes(fixture(name));
    // The minimum matters because resize would otherwise pad a shorter file with zeros instead of
    // leaving it as it is.
    bytes.resize(std::min(bytes.size(), keep));
    return bytes;
}

// Keeps the first `header` bytes and scrambles the rest.
std::vector<unsigned char> scrambled(const std::string& name, size_t header)
{
    std::vector<unsigned char> bytes = fileBytes(fixture(name));
    // The fixed seed gives the same bytes on every run, and the standard fixes this generator's
    // sequence, so a failure can be repeated.
    std::mt19937 random(7);
    for (size_t i = header; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(random());
    return bytes;
}

TEST(AudioFileFaults, BadFilesOpenAsNothingOrReadShort)
{
    ScratchDir dir;
    std::vector<unsigned char> lyingWav = fileBytes(fixture("saw_s24.wav"));
    // Needs eight bytes from i on, four for the tag and four for the size. Adding to i instead of
    // subtracting from the size avoids unsigned wrap-around on a short file. The scan does not
    // stop at the first match.
    for (size_t i = 0; i + 8 <= lyingWav.size(); ++i)
        if (std::memcmp(&lyingWav[i], "data", 4) == 0) {
            // Written low byte first, the size becomes 0x7FFFFFFF = 2147483647 bytes, the largest
            // positive 32-bit value and far more than the file holds.
            lyingWav[i + 4] = lyingWav[i + 5] = lyingWav[i + 6] = 0xFF;
            lyingWav[i + 7] = 0x7F;
        }
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        // False demands that the open fails. True merely permits success: a damaged file that is
        // refused passes as well.
        bool mayOpen;
        // The bound for cases that give none of their own. For half.wav, 30000 bytes at 3 bytes a
        // sample are at most 10000 samples, so 10000 frames is a ceiling even for one channel.
        size_t maxFrames = 200000;
    } cases[] = {
        {"empty.wav", {}, false},
        {"text.mp3", std::vector<unsigned char>(400, 'a'), false},
        {"header_only.wav", truncated("saw_s24.wav", 44), false},
        {"half.wav", truncated("saw_s24.wav", 30000), true, 10000},
        {"lying.wav", lyingWav, true, size_t{kSawFrames}},
        {"half.flac", truncated("saw.flac", 9000), true, size_t{kSawFrames}},
        {"scrambled.flac", scrambled("saw.flac", 200), true},
        {"scrambled.mp3", scrambled("sine.mp3", 600), true},
        {"scrambled.ogg", scrambled("sine.ogg", 4000), true},
        {"half.ogg", truncated("sine.ogg", 4000), true},
        {"scrambled.mp4", scrambled("sine_aac.mp4", 100), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir / c.name, c.bytes);
        ComPtr<INuvAudioFile2> file = newAudioFile();
        const LONG opened = openAudio(file.get(), (dir / c.name).string());
        LONG status = 0;
        file->get_Status(&status);
        // A refused file must report the failure both in the open's result and in the status, and
        // must show no duration. The -1 preset reveals a getter that writes nothing.
        if (opened != 0) {
            EXPECT_LT(opened, 0);
            EXPECT_LT(status, 0);
            LONG duration = -1;
            file->get_DurationMs(&duration);
            EXPECT_EQ(duration, 0);
            continue;
        }
        EXPECT_TRUE(c.mayOpen);
        LONG length = 0;
        SHORT channels = 0;
        file->get_Length(&length);
        file->get_Channels(&channels);
        // Fatal on purpose, as the frame count below divides by the number of channels.
        ASSERT_GT(channels, 0);
        const std::vector<int16_t> values = readRest(file.get());
        // Never more than the file holds, whatever its header claims.
        EXPECT_LE(values.size() / channels, c.maxFrames);
        EXPECT_LE(length, static_cast<LONG>(c.maxFrames));
        LONG position = -1;
        // The first read has run to the end. Going back to the middle and reading again checks
        // that a damaged stream also survives a seek and still comes to an end.
        EXPECT_EQ(file->SetReadPosition(length / 2, NUV_SEEK_FRAMES, &position), S_OK);
        readRest(file.get());
    }

    ComPtr<INuvAudioFile2> file = newAudioFile();
    EXPECT_LT(openAudio(file.get(), (dir / "missing.wav").string()), 0);
    EXPECT_LT(openAudio(file.get(), dir.path().string()), 0);  // a folder
    EXPECT_LT(openAudio(file.get(), fixture("silent.avi")), 0);  // video without sound
    EXPECT_LT(openAudio(file.get(), fixture("saw_s24.wav"), NUV_OPEN_OWN_WAV), 0);  // only our own format
    // Nothing open: reads give nothing.
    file->CloseFile();
    // A deliberately invalid, non-null pointer: the comparison with null below can hold only if
    // ReadSamples cleared it. The call itself returns S_OK, and the file error arrives in result.
    SAFEARRAY* array = reinterpret_cast<SAFEARRAY*>(1);
    LONG result = 0;
    EXPECT_EQ(file->ReadSamples(100, &array, &result), S_OK);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(result, NUV_FILE_NOT_OPEN);
}

// Raw files carry no header, so the component cannot know rate, channels or coding until the
// caller has set them.
TEST(AudioFileFaults, AHeaderlessFileWithoutItsSettingsDoesNotOpen)
{
    ComPtr<INuvAudioFile2> file = newAudioFile();
    EXPECT_LT(openAudio(file.get(), fixture("mono8k.vox")), 0);
    // The refused settings must not take effect, which the next open shows by still failing.
    EXPECT_EQ(file->SetRawFormat(NUV_RAW_PCM, 22050, 2, 12), E_INVALIDARG);
    EXPECT_LT(openAudio(file.get(), fixture("saw_s16le.raw")), 0);
    // The return value is not looked at here; the failed open that follows is what counts.
    file->SetG726Format(8000, 9);  // no such code size
    EXPECT_LT(openAudio(file.get(), fixture("mono8k.g726")), 0);
}

TEST(AudioFileWriter, WritesWhatIsReadBackAndRefusesArraysThatDoNotFit)
{
    ScratchDir dir;
    const std::string path = (dir / "out.wav").string();
    ComPtr<INuvAudioFile2> writer = newAudioFile();
    ASSERT_EQ(writer->SetWriteFormat(44100, 2, 16), S_OK);
    // The refused call must leave the accepted 16-bit format in force, since the file is created
    // and written with it below.
    EXPECT_EQ(writer->SetWriteFormat(44100, 2, 24), E_INVALIDARG);
    BSTR name = bstr(path);
    // Preset to 1 so that the zero expected below must come from the call.
    LONG result = 1;
    ASSERT_EQ(writer->CreateFile(name, 0, &result), S_OK);
    ASSERT_EQ(result, 0);

    // Six values are three stereo frames. The loop fills them with i * 1000 - 2500, from -2500 at
    // i = 0 to 2500 at i = 5, so both signs and the sample order are tested.
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, 6);
    auto* values = static_cast<int16_t*>(array->pvData);
    for (int i = 0; i < 6; ++i)
        values[i] = static_cast<int16_t>(i * 1000 - 2500);
    ASSERT_EQ(writer->WriteSamples(&array, &result), S_OK);
    EXPECT_EQ(result, 0);
    // The writer receives the array's address but does not take it over, so the test destroys it
    // after the call.
    SafeArrayDestroy(array);
    // Three values cannot be split into stereo frames, so the whole array is refused.
    SAFEARRAY* odd = SafeArrayCreateVector(VT_I2, 0, 3);
    EXPECT_EQ(writer->WriteSamples(&odd, &result), S_OK);
    EXPECT_EQ(result, NUV_FILE_BAD_FORMAT);
    SafeArrayDestroy(odd);
    // Four elements would fit two stereo frames, so here it is the element type alone that is
    // wrong.
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 4);
    EXPECT_EQ(writer->WriteSamples(&bytes, &result), S_OK);
    EXPECT_EQ(result, NUV_FILE_BAD_FORMAT);
    SafeArrayDestroy(bytes);
    writer->CloseFile();

    ComPtr<INuvAudioFile2> reader = newAudioFile();
    ASSERT_EQ(openAudio(reader.get(), path, NUV_OPEN_OWN_WAV), 0);
    LONG rate = 0;
    reader->get_Frequency(&rate);
    EXPECT_EQ(rate, 44100);
    // Exactly the six values come back, which also shows that the two refused arrays left nothing
    // in the file.
    EXPECT_EQ(readRest(reader.get()), (std::vector<int16_t>{-2500, -1500, -500, 500, 1500, 2500}));

    // SetStoreFrequency names the rate of the next file only; a folder that does not exist fails the create.
    writer->SetStoreFrequency(8000);
    writer->SetOutputFormat(8000, 1);
    ASSERT_EQ(writer->CreateFile(name, 1, &result), S_OK);
    writer->CloseFile();
    // The same reader object is opened again on the same path, so the rate below has to come from
    // the new file and not from the earlier open.
    ASSERT_EQ(openAudio(reader.get(), path, NUV_OPEN_OWN_WAV), 0);
    reader->get_Frequency(&rate);
    EXPECT_EQ(rate, 8000);
    SysFreeString(name);
    // The folder "no" is not created in the scratch directory, so the path has no parent to hold
    // the file. The failure shows in result and status while the call returns S_OK.
    BSTR nowhere = bstr((dir / "no" / "such.wav").string());
    EXPECT_EQ(writer->CreateFile(nowhere, 0, &result), S_OK);
    EXPECT_LT(result, 0);
    LONG status = 0;
    writer->get_Status(&status);
    EXPECT_LT(status, 0);
    SysFreeString(nowhere);
}

TEST(VideoFileComponent, ReportsTheSoundTrackOfVideoAndSoundOnlyFiles)
{
    const struct {
        const char* file;
        LONG kind;
        SHORT hasAudio;
        LONG rate;
    } cases[] = {
        {"sine_aac.mp4", NUV_VIDEO_WITH_SOUND, VARIANT_TRUE, 44100},
        {"silent.avi", NUV_VIDEO_SILENT, VARIANT_FALSE, 0},
        {"saw.flac", NUV_SOUND_ONLY, VARIANT_TRUE, kSawRate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ComPtr<INuvVideoFile> video = coCreate<INuvVideoFile>(CLSID_NuvVideoFile);
        BSTR name = bstr(fixture(c.file));
        // The presets differ from the expected values, so an output left unwritten is noticed; the
        // 7 below is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0).
        LONG kind = 0, result = 1, rate = -1;
        SHORT hasAudio = 7;
        ASSERT_EQ(video->OpenFile(name, &kind, &result), S_OK);
        SysFreeString(name);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(kind, c.kind);
        video->get_HasAudio(&hasAudio);
        video->get_AudioFrequency(&rate);
        EXPECT_EQ(hasAudio, c.hasAudio);
        EXPECT_EQ(rate, c.rate);
    }

    // SeekMs positions the sound exactly: 250 ms into the sawtooth is frame 5512.
    ComPtr<INuvVideoFile> video = coCreate<INuvVideoFile>(CLSID_NuvVideoFile);
    BSTR name = bstr(fixture("saw.flac"));
    LONG kind = 0, result = 1;
    ASSERT_EQ(video->OpenFile(name, &kind, &result), S_OK);
    SysFreeString(name);
    // At 22050 frames a second, 250 ms is 5512.5 frames, and the half frame is dropped.
    ASSERT_EQ(video->SeekMs(250), S_OK);
    SAFEARRAY* array = nullptr;
    ASSERT_EQ(video->ReadSamples(2, &array, &result), S_OK);
    const std::vector<int16_t> values = takeSamples(array);
    // Two stereo frames, interleaved: index 0 is the first channel of frame 5512 and index 3 the
    // second channel of frame 5513, so both ends of the block are checked.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], sawSample(5512, 0));
    EXPECT_EQ(values[3], sawSample(5513, 1));

    BSTR missing = bstr("/no/such/file.avi");
    // Reuses the object that still has the sound file open, so a failed open is also tested on a
    // component already in use.
    ASSERT_EQ(video->OpenFile(missing, &kind, &result), S_OK);
    SysFreeString(missing);
    EXPECT_LT(result, 0);
}

}  // namespace
}  // namespace nuv::test
