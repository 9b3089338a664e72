// A project of more clips than a process may hold open descriptors (under
// the usual soft limit of 1 024) imports, draws and mixes: an idle clip holds
// no descriptor, and the mixdown opens a clip's source only while it reads it.
// The project runs in a child process with the limit lowered.
#include "audio/ImportFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace nuv::test {
namespace {

int openDescriptors()
{
    // The count includes the descriptor that the directory iterator itself holds while it walks
    // the folder.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Twenty lines of 100 clips make 2000 clips, nearly twice the limit of 1024. The clips on a line
// follow each other without a gap, so a line is 480000 frames long.
class DescriptorLimitTest : public ImportTest {
protected:
    static constexpr int kLines = 20;
    static constexpr int kClipsPerLine = 100;
    static constexpr LONG kClipFrames = 4800;

    // The whole project; an empty answer when everything held.
    std::string importDrawAndMix()
    {
        writeSawWav(dir / "clip.wav", 48000, kClipFrames);
        // The fixture's own line is the first of the twenty, so the loop adds only nineteen.
        std::vector<ComPtr<IATimeLine>> lines{line};
        for (int i = 1; i < kLines; ++i) {
            ComPtr<IATimeLine> added;
            if (control->Add(added.put()) != S_OK)
                return "Add failed";
            lines.push_back(added);
        }
        std::vector<ComPtr<IASelection>> clips;
        for (const auto& l : lines)
            for (int i = 0; i < kClipsPerLine; ++i) {
                ComPtr<IASelection> clip;
                if (l->AddSelection(clip.put()) != S_OK || clip->SetPos(i * kClipFrames, (i + 1) * kClipFrames) != S_OK)
                    return "AddSelection failed";
                if (putFileName(clip.get(), (dir / "clip.wav").string()) != S_OK)
                    return "PutFileName failed at clip " + std::to_string(clips.size());
                clips.push_back(clip);
            }
        // Waiting starts only after every clip has been given its file, so the imports are not
        // forced to run one at a time.
        for (const auto& clip : clips) {
            waitForImport(clip.get());
            if (samples(clip.get()) != kClipFrames)
                return "a clip did not open: " + std::to_string(samples(clip.get())) + " samples";
        }
        if (!site->messageBoxes().empty())
            return "a message box was shown: " + site->messageBoxes().front().text;
        const int idle = openDescriptors();
        // The bound leaves room for what the process itself keeps open, yet is far below one
        // descriptor for each clip.
        if (idle > 64)
            return "idle clips hold descriptors: " + std::to_string(idle) + " open";
        // A frame of the whole project, every wave image built.
        if (control->SetViewRange(0, kClipsPerLine * kClipFrames) != S_OK)
            return "SetViewRange failed";
        timeLines->refresh();
        site->pumpPostedWork();

        if (control->BeginReading(2) != S_OK)
            return "BeginReading failed";
        std::vector<int16_t> mix;
        for (;;) {
            SAFEARRAY* array = nullptr;
            if (control->ReadAudio(48000, &array) != S_OK)
                return "ReadAudio failed";
            if (!array)
                break;
            const auto* values = static_cast<const int16_t*>(array->pvData);
            // The values are copied out before the array that owns them is destroyed.
            mix.insert(mix.end(), values, values + array->rgsabound[0].cElements);
            SafeArrayDestroy(array);
            if (mix.size() >= size_t(kClipsPerLine) * kClipFrames * 2)
                break;
        }
        control->EndReading();
        // Guards the index below, which goes up to (99 * 4800 + 4799) * 2 = 959998 of the 960000
        // values.
        if (mix.size() < size_t(kClipsPerLine) * kClipFrames * 2)
            return "the mix ended early at " + std::to_string(mix.size() / 2);
        // Every clip sounds: somewhere in its span the mix is not silent.
        for (int i = 0; i < kClipsPerLine; ++i) {
            bool sounds = false;
            for (LONG n = 0; n < kClipFrames && !sounds; ++n)
                sounds = mix[(size_t(i) * kClipFrames + n) * 2] != 0;
            if (!sounds)
                return "clip " + std::to_string(i) + " is silent in the mix";
        }
        return {};
    }
};

// The child sends its verdict as text through a pipe, since a failed expectation in the child
// would not reach the parent's test result.
TEST_F(DescriptorLimitTest, TwoThousandClipsImportDrawAndMixUnderAThousandDescriptors)
{
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        // Set after the fork, so the parent and the tests that follow keep their own limit.
        const rlimit limit{1024, 1024};
        std::string answer = setrlimit(RLIMIT_NOFILE, &limit) == 0 ? importDrawAndMix() : "setrlimit failed";
        if (answer.empty())
            answer = "ok";
        [[maybe_unused]] const ssize_t written = write(channel[1], answer.data(), answer.size());
        // Leaves without running exit handlers or the fixture's teardown, which belong to the
        // parent. The code is 0 even when the project failed; the text tells the two apart.
        _exit(0);
    }
    // The parent must drop its own writing end, or the read below would never see the end of the
    // data.
    close(channel[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    // Reaped only after the pipe is drained, so a child blocked on writing cannot stall the wait.
    // If it crashes, the answer stays empty and both checks fail.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
    EXPECT_EQ(answer, "ok");
}

}  // namespace
}  // namespace nuv::test
