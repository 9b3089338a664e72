// A source file that is really a script, a playlist, an image or a
// protocol-style name never makes the demuxer read another file: whatever it
// is named, it does not open, and the files it lists never reach a working
// copy, a peak file or the mix.
#include "audio/ImportFixture.h"

#include <algorithm>

namespace nuv::test {
namespace {

constexpr int16_t kSentinel = 12345;

std::string hostile(const std::string& name) { return fixture("hostile/" + name); }

// A source folder holding `script` under `name`, beside the files the
// scripts list (each a WAVE file of the sentinel value that would decode if
// it were read), a link to a folder outside and a link to the root.
class HostileFolder {
public:
    HostileFolder(const std::string& script, const std::string& name) : m_source(m_dir / name)
    {
        std::filesystem::create_directories(m_dir / "sub");
        std::filesystem::create_directories(m_outside / "x");
        for (const std::filesystem::path& path :
             {m_dir / "notes.txt", m_dir / "sub/deep.txt", m_dir / "sub/seg.wav", m_outside / "secret.txt"})
            writeWav(path, 48000, 2, std::vector<int16_t>(48000, kSentinel));
        std::filesystem::create_directory_symlink(m_outside.path(), m_dir / "up");
        std::filesystem::create_directory_symlink("/", m_dir / "root");
        std::filesystem::copy_file(hostile(script), m_source);
    }
    std::string source() const { return m_source.string(); }

private:
    ScratchDir m_dir;
    ScratchDir m_outside;
    std::filesystem::path m_source;
};

// True when the values hold a run of sentinel samples.
bool holdsSentinel(const std::vector<int16_t>& values)
{
    const int16_t run[8] = {kSentinel, kSentinel, kSentinel, kSentinel, kSentinel, kSentinel, kSentinel, kSentinel};
    return std::search(values.begin(), values.end(), std::begin(run), std::end(run)) != values.end();
}

bool fileHoldsSentinel(const std::filesystem::path& path)
{
    const std::vector<unsigned char> bytes = fileBytes(path);
    for (size_t shift = 0; shift < 2; ++shift) {
        std::vector<int16_t> values((bytes.size() - shift) / 2);
        if (!values.empty())
            std::memcpy(values.data(), bytes.data() + shift, values.size() * 2);
        if (holdsSentinel(values))
            return true;
    }
    return false;
}

struct HostileCase {
    const char* what;
    const char* script;  // under tests/data/hostile
    const char* stem;    // the name it is given, before each extension
};

const HostileCase kCases[] = {
    {"ffconcat script", "list.ffconcat", "song"},
    {"HLS playlist", "playlist.m3u8", "song"},
    {"image named as an image2 pattern", "pixel.png", "img%03d"},
    {"subfile, name listing subfile and file: entries", "subfile.ffconcat", "subfile,,start,0,end,8192,,:notes"},
};
const char* const kExtensions[] = {".wav", ".mp3", ".mp4"};

TEST(HostileMedia, NeitherFileComponentDecodesWhatAScriptLists)
{
    for (const HostileCase& c : kCases) {
        for (const char* extension : kExtensions) {
            SCOPED_TRACE(std::string(c.what) + " as " + extension);
            const HostileFolder folder(c.script, c.stem + std::string(extension));
            ComPtr<INuvAudioFile2> audio = newAudioFile();
            for (const LONG kind : {NUV_OPEN_ANY, NUV_OPEN_OWN_WAV}) {
                EXPECT_LT(openAudio(audio.get(), folder.source(), kind), 0);
                EXPECT_FALSE(holdsSentinel(readRest(audio.get())));
            }

            ComPtr<INuvVideoFile> video = coCreate<INuvVideoFile>(CLSID_NuvVideoFile);
            BSTR name = bstr(folder.source());
            LONG kind = 0, result = 0;
            ASSERT_EQ(video->OpenFile(name, &kind, &result), S_OK);
            SysFreeString(name);
            SHORT hasAudio = 0;
            video->get_HasAudio(&hasAudio);
            EXPECT_FALSE(result == 0 && hasAudio) << "kind " << kind;
            SAFEARRAY* array = nullptr;
            video->ReadSamples(48000, &array, &result);
            EXPECT_FALSE(holdsSentinel(takeSamples(array)));
        }
    }
}

TEST_F(ImportTest, AScriptNamedAsASourceImportsNothingOfWhatItLists)
{
    ASSERT_EQ(control->put_FullZoom(1), S_OK);  // every import writes a working copy
    for (const HostileCase& c : kCases) {
        for (const char* extension : kExtensions) {
            SCOPED_TRACE(std::string(c.what) + " as " + extension);
            const HostileFolder folder(c.script, c.stem + std::string(extension));
            ComPtr<IASelection> clip;  // a clip of its own, so no case reuses another's working file
            ASSERT_EQ(line->AddSelection(clip.put()), S_OK);
            EXPECT_EQ(putFileName(clip.get(), folder.source()), S_FALSE);
            waitForImport(clip.get());
            EXPECT_EQ(impl(clip.get()).state().contentKind, model::ContentKind::none);

            for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                EXPECT_FALSE(fileHoldsSentinel(entry.path())) << entry.path();
            ASSERT_EQ(control->BeginReading(2), S_OK);
            SAFEARRAY* array = nullptr;
            ASSERT_EQ(control->ReadAudio(48000, &array), S_OK);
            const std::vector<int16_t> mix = takeSamples(array);
            EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](int16_t v) { return v == 0; }));
            control->EndReading();
        }
    }
    EXPECT_TRUE(site->messageBoxes().empty());
}

}  // namespace
}  // namespace nuv::test
