// A FIFO or a device named where the library expects a file (a sound file, a
// working copy, a peak file, the registry, a stream file, a document) is
// refused at once.  Each open runs in a child with a deadline, so an open
// that waits for a writer fails the test instead of hanging it.
#include "audio/AudioFiles.h"
#include "audio/FileComponentFixture.h"
#include "audio/PeakComputation.h"
#include "audio/PeakData.h"
#include "audio/PlaybackSource.h"
#include "persistence/XmlFiles.h"
#include "platform/com/RegistryFile.h"
#include "support/ChildProcess.h"

#include <nuv/PersistInterfaces.h>

#include <functional>
#include <sys/stat.h>

namespace nuv::test {
namespace {

// Each opener answers whether it opened the path.
struct Opener {
    const char* what;
    const char* plainFile;  // a regular file it opens
    std::function<bool(const std::filesystem::path&)> opens;
};

BSTR name(const std::filesystem::path& path) { return bstr(path.string()); }

const Opener kOpeners[] = {
    {"sound file (any kind)", "plain.wav",
     [](const std::filesystem::path& path) { return openAudio(newAudioFile().get(), path.string()) == 0; }},
    {"working copy (own WAVE only)", "plain.wav",
     [](const std::filesystem::path& path) {
         return openAudio(newAudioFile().get(), path.string(), NUV_OPEN_OWN_WAV) == 0;
     }},
    {"video probe", "plain.wav",
     [](const std::filesystem::path& path) {
         ComPtr<INuvVideoFile> video = coCreate<INuvVideoFile>(CLSID_NuvVideoFile);
         BSTR file = name(path);
         LONG kind = 0, result = -1;
         video->OpenFile(file, &kind, &result);
         SysFreeString(file);
         return result == 0;
     }},
    {"played working copy", "plain.wav",
     [](const std::filesystem::path& path) { return audio::openWavPlaybackSource(path, 48000, 2) != nullptr; }},
    {"peak file", "peaks.wav",
     [](const std::filesystem::path& path) {
         audio::PeakData peaks(1, 48000, 48000);
         return audio::readPeakFiles(peaks, [&](int) { return path; });
     }},
    {"registry file", "registry",
     [](const std::filesystem::path& path) {
         nuv::com::RegistryKey root;
         return SUCCEEDED(nuv::com::loadRegistry(path, root));
     }},
    {"stream file", "plain.wav",
     [](const std::filesystem::path& path) {
         ComPtr<IStream> stream;
         const std::u16string file = path.u16string();
         return SUCCEEDED(SHCreateStreamOnFileEx(reinterpret_cast<LPCWSTR>(file.c_str()), STGM_READ, 0, FALSE,
                                                 nullptr, stream.put()));
     }},
    {"project document", "doc.xml",
     [](const std::filesystem::path& path) {
         pugi::xml_document doc;
         return !persistence::loadDocumentFile(doc, path.u16string()).empty();
     }},
};

TEST(SpecialFiles, AFifoOrADeviceNamedAsAFileIsRefusedAtOnce)
{
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.wav");
    writeWav(dir / "plain.wav", 48000, 2, std::vector<int16_t>(96000, 100));
    std::vector<int16_t> pairs(2000);
    for (size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = i % 2 ? 5 : -5;
    writeWav(dir / "peaks.wav", 48000, 1, pairs);
    writeBytes(dir / "registry", {});
    const std::string xml = "<doc/>";
    writeBytes(dir / "doc.xml", std::vector<unsigned char>(xml.begin(), xml.end()));
    for (const Opener& opener : kOpeners) {
        for (const char* special : {"fifo.wav", "zero.wav"}) {
            SCOPED_TRACE(std::string(opener.what) + " on " + special);
            const ChildOutcome outcome =
                runInChild([&] { return opener.opens(dir / special) ? 1 : 0; }, std::chrono::seconds(10));
            EXPECT_FALSE(outcome.timedOut);
            EXPECT_TRUE(outcome.succeeded()) << "exit code " << outcome.code;
        }
    }
    // Each opener does open a regular file, so a refusal above is the special file's.
    for (const Opener& opener : kOpeners)
        EXPECT_TRUE(opener.opens(dir / opener.plainFile)) << opener.what;
}

}  // namespace
}  // namespace nuv::test
