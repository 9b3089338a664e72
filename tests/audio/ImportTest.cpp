// The import of a selection's source: probing, the working file names, the
// conversion into a working copy, opening for playback and the peak files,
// the progress bracket, failures shown through the site, and imports that
// are stopped by a new import, a deletion or the control's release.
#include "audio/ImportFixture.h"
#include "audio/WorkingFileNames.h"
#include "platform/com/ClassTable.h"

#include <algorithm>

namespace nuv::test {
namespace {

bool fileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The conversion and the load are one progress bracket each, one after the other.
void expectTwoBrackets(const RecordingSink& sink)
{
    std::vector<DISPID> brackets;
    for (DISPID id : sink.ids())
        if (id == DISPID_StartDrawing || id == DISPID_EndDrawing)
            brackets.push_back(id);
    EXPECT_EQ(brackets, (std::vector<DISPID>{DISPID_StartDrawing, DISPID_EndDrawing, DISPID_StartDrawing,
                                             DISPID_EndDrawing}));
}

TEST_F(ImportTest, AnAudioSourceIsOpenedWithItsPeaksAndTheClipTakesItsLength)
{
    RecordingSink* sink = connect();
    ASSERT_EQ(putFileName(selection.get(), fixture("saw.flac")), S_OK);
    waitForImport(selection.get());

    // 0.5 s of source at the control's 48000 positions per second.
    EXPECT_EQ(samples(selection.get()), 24000);
    LONG start = 0, end = 0, rate = 0, percent = 0;
    SHORT channels = 0;
    selection->get_StartPos(&start);
    selection->get_EndPos(&end);
    selection->GetFrequency(&rate);
    selection->GetChannels(&channels);
    control->get_Percent(&percent);
    EXPECT_EQ(start, 1000);
    EXPECT_EQ(end, 25000);
    EXPECT_EQ(rate, kSawRate);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(impl(selection.get()).state().contentKind, 2);
    EXPECT_FALSE(impl(selection.get()).state().waveDirty.load());

    // Played from the source itself (no working copy); the peaks sit beside the working file's name.
    EXPECT_EQ(workingFile(selection.get()), (dir / "saw0.tlt").string());
    EXPECT_FALSE(fileExists(dir / "saw0.tlt"));
    EXPECT_TRUE(fileExists(dir / "saw00.tlt"));
    EXPECT_TRUE(fileExists(dir / "saw01.tlt"));
    ASSERT_TRUE(impl(selection.get()).state().wave.peaks());
    EXPECT_EQ(impl(selection.get()).state().wave.peaks()->count(), 500);
    EXPECT_TRUE(impl(selection.get()).state().wave.peaks()->complete());

    const auto ids = sink->ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), DISPID_StartDrawing), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), DISPID_EndDrawing), 1);

    // The same source again takes the next free name.
    ComPtr<IASelection> second;
    ASSERT_EQ(line->AddSelection(second.put()), S_OK);
    ASSERT_EQ(putFileName(second.get(), fixture("saw.flac")), S_OK);
    waitForImport(second.get());
    EXPECT_EQ(workingFile(second.get()), (dir / "saw1.tlt").string());
    EXPECT_TRUE(fileExists(dir / "saw10.tlt"));
}

TEST_F(ImportTest, ASelectionMovedToAnotherLineDuringItsImportStillOpensItsSource)
{
    ComPtr<IATimeLine> other;
    ASSERT_EQ(control->Add(other.put()), S_OK);
    ASSERT_EQ(putFileName(selection.get(), fixture("saw.flac")), S_OK);
    // Its result reaches the selection only through the posted work: still running.
    ASSERT_TRUE(impl(selection.get()).importRunning());
    ASSERT_EQ(control->MoveSelection(0, 0, 1, 0), S_OK);
    LONG count = 0;
    other->get_SelectionCount(&count);
    ASSERT_EQ(count, 1);
    waitForImport(selection.get());
    EXPECT_EQ(samples(selection.get()), 24000);
    LONG start = 0, end = 0;
    selection->get_StartPos(&start);
    selection->get_EndPos(&end);
    EXPECT_EQ(end - start, 24000);  // the clip takes its source's length, as unmoved
    ASSERT_TRUE(impl(selection.get()).state().wave.peaks());
}

TEST_F(ImportTest, FullZoomOneConvertsTheChosenRangeIntoAWorkingCopy)
{
    // 60 s at 48 kHz: StartMSec x rate passes 32 bits.
    writeSawWav(dir / "long.wav", 48000, 48000 * 60);
    ASSERT_EQ(control->put_FullZoom(1), S_OK);
    RecordingSink* sink = connect();
    ASSERT_EQ(putFileName(selection.get(), (dir / "long.wav").string(), 50000, 50500), S_OK);
    LONG end = 0;
    selection->get_EndPos(&end);
    EXPECT_EQ(end, 1000 + 24000);  // from the probed range, before the import ends
    waitForImport(selection.get());

    audio::WavFormat format;
    const std::vector<int16_t> copy = readAll(dir / "long0.tlt", &format);
    EXPECT_EQ(format, (audio::WavFormat{48000, 2}));
    ASSERT_EQ(copy.size(), size_t{24000} * 2);
    for (int64_t n = 0; n < 24000; ++n)
        ASSERT_EQ(copy[n * 2 + 1], sawSample(2400000 + n, 1)) << n;
    EXPECT_EQ(samples(selection.get()), 24000);
    EXPECT_TRUE(fileExists(dir / "long00.tlt"));
    expectTwoBrackets(*sink);
}

TEST_F(ImportTest, AVideoSourceIsConvertedToAWavWorkingFile)
{
    RecordingSink* sink = connect();
    ASSERT_EQ(putFileName(selection.get(), fixture("sine_aac.mp4")), S_OK);
    waitForImport(selection.get());
    expectTwoBrackets(*sink);
    EXPECT_EQ(workingFile(selection.get()), (dir / "sine_aac0.wav").string());
    audio::WavFormat format;
    const std::vector<int16_t> copy = readAll(dir / "sine_aac0.wav", &format);
    EXPECT_EQ(format, (audio::WavFormat{44100, 2}));
    EXPECT_NEAR(static_cast<double>(copy.size()) / 2, 44100, 2205);
    EXPECT_NEAR(samples(selection.get()), 48000, 2400);
    EXPECT_EQ(impl(selection.get()).state().convertPercent.load(), 100);
}

TEST_F(ImportTest, SourcesThatNoProbeAcceptsAnswerSFalseAndKeepTheirNames)
{
    ScratchDir other;
    writeBytes(other / "notes.mp3", std::vector<unsigned char>(300, 'x'));
    writeBytes(other / "empty.wav", {});
    for (const std::string& path : {fixture("silent.avi"), (other / "notes.mp3").string(), (other / "empty.wav").string(),
                                    (other / "missing.ogg").string(), fixture("saw.flac") + ".txt"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(putFileName(selection.get(), path, 10, 20), S_FALSE);
        BSTR name = nullptr;
        selection->get_FileName(&name);
        EXPECT_EQ(Utf8FromUtf16(std::u16string(name, SysStringLen(name))), path);
        SysFreeString(name);
        EXPECT_EQ(impl(selection.get()).state().contentKind, 0);
        EXPECT_FALSE(impl(selection.get()).importRunning());
    }
    EXPECT_TRUE(site->messageBoxes().empty());
    // An empty name is stored and starts nothing.
    EXPECT_EQ(putFileName(selection.get(), ""), S_OK);
    EXPECT_FALSE(impl(selection.get()).importRunning());
}

// Whether a source is probed at all depends on its name alone: the same
// readable WAVE content under names on the lists, and under other names.
TEST_F(ImportTest, OnlyNamesOnTheProbeListsAreProbed)
{
    ScratchDir sources;
    writeSawWav(sources / "tone.wav", 48000, 4800);
    const struct {
        const char* name;
        HRESULT result;
    } cases[] = {
        {"a.flac", S_OK}, {"b.opus", S_OK}, {"c.oga", S_OK}, {"d.m4a", S_OK},    {"e.aac", S_OK},
        {"f.wv", S_OK},   {"g.mka", S_OK},  {"h.caf", S_OK}, {"i.W64", S_OK},    {"j.aiff", S_OK},
        {"k.xyz", S_FALSE}, {"l", S_FALSE}, {"m.wav.bak", S_FALSE}, {"n.flac2", S_FALSE},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::copy_file(sources / "tone.wav", sources / test.name);
        ComPtr<IASelection> clip;
        ASSERT_EQ(line->AddSelection(clip.put()), S_OK);
        const auto filesBefore = std::distance(std::filesystem::directory_iterator(dir.path()), {});
        EXPECT_EQ(putFileName(clip.get(), (sources / test.name).string()), test.result);
        if (test.result == S_OK) {
            waitForImport(clip.get());
            EXPECT_EQ(samples(clip.get()), 4800);
            continue;
        }
        EXPECT_EQ(impl(clip.get()).state().contentKind, 0);
        EXPECT_FALSE(impl(clip.get()).importRunning());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), filesBefore);  // no peaks, no copy
    }
}

TEST_F(ImportTest, FailuresAreShownAsCriticalErrorsThroughTheSite)
{
    auto& table = nuv::com::ClassTable::instance();
    table.setCreationFailure(CLSID_NuvAudioFile2, E_OUTOFMEMORY);
    EXPECT_EQ(putFileName(selection.get(), fixture("saw.flac")), S_FALSE);
    table.clearCreationFailures();
    ASSERT_EQ(site->messageBoxes().size(), 1u);
    EXPECT_EQ(site->messageBoxes()[0].text, "can`t create NuvAudioFile2");
    EXPECT_EQ(site->messageBoxes()[0].caption, "Critical Error");
    EXPECT_EQ(site->messageBoxes()[0].flags, MB_OK);

    // Without a working folder a video's copy cannot be made, and the load that follows cannot open it.
    setWorkingDir("");
    ASSERT_EQ(putFileName(selection.get(), fixture("sine_aac.mp4")), S_OK);
    waitForImport(selection.get());
    ASSERT_EQ(site->messageBoxes().size(), 2u);
    EXPECT_EQ(site->messageBoxes()[1].text, "can`t OpenFile");
    EXPECT_TRUE(impl(selection.get()).state().waveDirty.load());
    LONG percent = 0;
    control->get_Percent(&percent);
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(timeLines->drawingJobs(), 0);
}

TEST_F(ImportTest, StoppedImportsLeaveNoThreadAndNoHalfWrittenCopy)
{
    writeSawWav(dir / "big.wav", 48000, 48000 * 30);
    ASSERT_EQ(control->put_FullZoom(1), S_OK);
    const auto copyIsWholeOrAbsent = [&](const std::filesystem::path& path) {
        if (!fileExists(path))
            return true;
        audio::WavReader reader;
        return reader.open(path) && reader.frames() == 48000 * 30;
    };

    // A new import of the same selection stops the previous one first.
    ASSERT_EQ(putFileName(selection.get(), (dir / "big.wav").string()), S_OK);
    ASSERT_EQ(putFileName(selection.get(), fixture("saw.flac")), S_OK);
    EXPECT_TRUE(copyIsWholeOrAbsent(dir / "big0.tlt"));
    waitForImport(selection.get());
    EXPECT_EQ(samples(selection.get()), 24000);
    EXPECT_EQ(timeLines->drawingJobs(), 0);

    // Deleting the line, then releasing the control, while imports run.
    ComPtr<IASelection> other;
    ASSERT_EQ(line->AddSelection(other.put()), S_OK);
    ASSERT_EQ(putFileName(other.get(), (dir / "big.wav").string()), S_OK);
    ASSERT_EQ(control->Delete(0), S_OK);
    EXPECT_FALSE(impl(other.get()).importRunning());
    EXPECT_TRUE(copyIsWholeOrAbsent(dir / "big1.tlt"));

    ComPtr<IATimeLine> second;
    ComPtr<IASelection> third;
    ASSERT_EQ(control->Add(second.put()), S_OK);
    ASSERT_EQ(second->AddSelection(third.put()), S_OK);
    ASSERT_EQ(putFileName(third.get(), (dir / "big.wav").string()), S_OK);
    inPlace(control)->SetSite(nullptr);
    control = nullptr;  // the teardown stops and joins the import
    EXPECT_FALSE(impl(third.get()).importRunning());
    EXPECT_TRUE(copyIsWholeOrAbsent(dir / "big2.tlt"));
    site->pumpPostedWork();  // work queued by the stopped imports finds nothing to do
}

TEST_F(ImportTest, ADotInAFolderNeverCutsTheWorkingFileNames)
{
    const std::filesystem::path folder = dir / "work.d";
    std::filesystem::create_directory(folder);
    setWorkingDir(folder.string());
    std::filesystem::copy_file(fixture("saw_s16.wav"), dir / "noext");
    BSTR name = bstr((dir / "noext").string());
    ASSERT_EQ(selection->ReplaceWorkFileName(name), S_OK);  // a name without an extension is probed as audio
    SysFreeString(name);
    ASSERT_EQ(putFileName(selection.get(), fixture("saw.flac")), S_OK);
    waitForImport(selection.get());
    EXPECT_EQ(workingFile(selection.get()), (folder / "saw0.tlt").string());
    EXPECT_TRUE(fileExists(folder / "saw00.tlt"));
    EXPECT_TRUE(fileExists(folder / "saw01.tlt"));
    EXPECT_EQ(audio::replaceExtension(u"/a/work.d/noext", u"0.tlt"), u"/a/work.d/noext0.tlt");
    EXPECT_EQ(audio::replaceExtension(u"/a/work.d/song.mp3", u"1.tlt"), u"/a/work.d/song1.tlt");
    EXPECT_EQ(audio::peakFilePath(u"/a/b.c/clip0.wav", 1), u"/a/b.c/clip01.tlt");
}

TEST_F(ImportTest, ClearTempFileAndClearNotUsesTempFileKeepWhatSelectionsUse)
{
    ASSERT_EQ(control->put_FullZoom(1), S_OK);
    ASSERT_EQ(putFileName(selection.get(), fixture("saw.flac")), S_OK);
    waitForImport(selection.get());
    ASSERT_TRUE(fileExists(dir / "saw0.tlt"));
    ScratchDir outside;
    writeBytes(outside / "precious.txt", {1, 2, 3});
    writeBytes(dir / "stale.tlt", {1});
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(outside / "precious.txt", dir / "link");

    EXPECT_EQ(control->ClearNotUsesTempFile(), S_OK);
    EXPECT_FALSE(fileExists(dir / "stale.tlt"));
    EXPECT_TRUE(fileExists(dir / "saw0.tlt"));  // the working file a selection plays
    EXPECT_TRUE(fileExists(dir / "saw00.tlt"));
    EXPECT_TRUE(fileExists(dir / "saw01.tlt"));
    EXPECT_TRUE(fileExists(dir / "folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_TRUE(fileExists(outside / "precious.txt"));

    EXPECT_EQ(selection->ClearTempFile(), S_OK);
    EXPECT_FALSE(fileExists(dir / "saw00.tlt"));
    EXPECT_FALSE(fileExists(dir / "saw01.tlt"));
    EXPECT_TRUE(fileExists(dir / "saw0.tlt"));

    // No working folder: nothing is touched (an empty one would name the root).
    writeBytes(dir / "stale.tlt", {1});
    setWorkingDir("");
    EXPECT_EQ(control->ClearNotUsesTempFile(), S_FALSE);
    setWorkingDir((dir / "missing").string());
    EXPECT_EQ(control->ClearNotUsesTempFile(), S_FALSE);
    EXPECT_TRUE(fileExists(dir / "stale.tlt"));
}

TEST_F(ImportTest, ASelectionDocumentWithAFileNameReusesItsWorkingFileAndPeaks)
{
    ASSERT_EQ(control->put_FullZoom(1), S_OK);
    ASSERT_EQ(putFileName(selection.get(), fixture("saw.flac")), S_OK);
    waitForImport(selection.get());
    BSTR document = nullptr;
    ASSERT_EQ(selection->get_XMLString(&document), S_OK);

    ComPtr<IASelection> restored;
    ASSERT_EQ(line->AddSelection(restored.put()), S_OK);
    ASSERT_EQ(restored->put_XMLString(document), S_OK);
    SysFreeString(document);
    EXPECT_TRUE(impl(restored.get()).importRunning());
    std::vector<LONG> progress;
    while (impl(restored.get()).importRunning()) {
        progress.push_back(impl(restored.get()).state().peakPercent.load());
        site->pumpPostedWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    site->pumpPostedWork();
    // The working file named by OutFileName opened, its peaks were read back.
    EXPECT_EQ(workingFile(restored.get()), (dir / "saw0.tlt").string());
    EXPECT_EQ(samples(restored.get()), 24000);
    ASSERT_TRUE(impl(restored.get()).state().wave.peaks());
    EXPECT_TRUE(impl(restored.get()).state().wave.peaks()->complete());
    // No scan ran: the import counted as not done (0) while it waited, then -1 throughout.
    const auto running = std::find_if(progress.begin(), progress.end(), [](LONG p) { return p != 0; });
    EXPECT_TRUE(std::all_of(running, progress.end(), [](LONG p) { return p == -1; }));
}

// The envelope's x values are positions on the time line.  The import cuts
// the clip to its source's length (interior points clamped to that end, the
// end moved there); lengthening and moving the clip afterwards keeps every
// interior point's distance from the clip's start and spans the new length.
TEST_F(ImportTest, EnvelopePointsFollowTheClipThroughTheImportAndLaterSpans)
{
    ASSERT_EQ(control->put_Envelope(VARIANT_TRUE), S_OK);
    ASSERT_EQ(selection->SetPos(1000, 100000), S_OK);
    BSTR document = nullptr;
    ASSERT_EQ(selection->get_XMLString(&document), S_OK);
    std::string text = Utf8FromUtf16(std::u16string(document, SysStringLen(document)));
    SysFreeString(document);
    const std::string values = "<EnvelopeValues>"
                               "<V><ValueX>1000</ValueX><ValueY>0</ValueY></V>"
                               "<V><ValueX>5000</ValueX><ValueY>-8</ValueY></V>"
                               "<V><ValueX>20000</ValueX><ValueY>6</ValueY></V>"
                               "<V><ValueX>60000</ValueX><ValueY>-12</ValueY></V>"
                               "<V><ValueX>100000</ValueX><ValueY>0</ValueY></V>"
                               "</EnvelopeValues>";
    text.insert(text.find("<Params"), values);
    ASSERT_EQ(selection->put_XMLString(Bstr(text).get()), S_OK);

    const auto points = [&] {
        BSTR xml = nullptr;
        EXPECT_EQ(selection->get_XMLString(&xml), S_OK);
        const std::string saved = Utf8FromUtf16(std::u16string(xml, SysStringLen(xml)));
        SysFreeString(xml);
        std::vector<std::pair<int, int>> result;
        for (size_t at = saved.find("<ValueX>"); at != std::string::npos; at = saved.find("<ValueX>", at + 1)) {
            const size_t y = saved.find("<ValueY>", at);
            result.emplace_back(std::stoi(saved.substr(at + 8)), std::stoi(saved.substr(y + 8)));
        }
        return result;
    };
    using Points = std::vector<std::pair<int, int>>;
    EXPECT_EQ(points(), (Points{{1000, 0}, {5000, -8}, {20000, 6}, {60000, -12}, {100000, 0}}));

    // 0.5 s of source: the clip ends at 25000 once the source is open.
    ASSERT_EQ(putFileName(selection.get(), fixture("saw.flac")), S_OK);
    waitForImport(selection.get());
    LONG end = 0;
    selection->get_EndPos(&end);
    ASSERT_EQ(end, 25000);
    EXPECT_EQ(points(), (Points{{1000, 0}, {5000, -8}, {20000, 6}, {25000, -12}, {25000, 0}}));

    // The host gives the clip its looped length back (the end snaps to whole
    // loops of the source), then moves it.
    ASSERT_EQ(selection->SetPos(1000, 100000), S_OK);
    selection->get_EndPos(&end);
    EXPECT_GT(end, 90000);
    EXPECT_EQ(points(), (Points{{1000, 0}, {5000, -8}, {20000, 6}, {25000, -12}, {end, 0}}));
    ASSERT_EQ(selection->SetPos(3000, 102000), S_OK);
    selection->get_EndPos(&end);
    EXPECT_GT(end, 90000);
    EXPECT_EQ(points(), (Points{{3000, 0}, {7000, -8}, {22000, 6}, {27000, -12}, {end, 0}}));
}

}  // namespace
}  // namespace nuv::test

namespace nuv::test {
namespace {

// Without a site the result is kept until the UI thread next calls a member
// (a host without a window polls); deleting a line or releasing the control
// at any point of the import must neither hang nor leave the thread running.
TEST(ImportWithoutSite, FinishesAndStopsCleanly)
{
    ScratchDir dir;
    for (int round = 0; round < 20; ++round) {
        ComPtr<IATimeLines> control = coCreate<IATimeLines>(CLSID_CATimeLines);
        control->put_WorkingDir(Bstr(dir.path().string()).get());
        ComPtr<IATimeLine> line;
        ComPtr<IASelection> selection;
        ASSERT_EQ(control->Add(line.put()), S_OK);
        ASSERT_EQ(line->AddSelection(selection.put()), S_OK);
        ASSERT_EQ(selection->PutFileName(Bstr(fixture("saw_s16.wav")).get(), -1, -1), S_OK);
        auto& impl = *nuv::com::implementationOf<model::Selection>(selection.get());
        if (round % 2 == 0) {
            LONG samples = 0;
            for (int wait = 0; wait < 10000 && impl.importRunning(); ++wait) {
                selection->get_Samples(&samples);  // runs the result the import handed over
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_FALSE(impl.importRunning());
            selection->get_Samples(&samples);
            EXPECT_EQ(samples, 24000);
        }
        // Round by round, at whatever point the import has reached.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 150));
        ASSERT_EQ(control->Delete(0), S_OK);
        EXPECT_FALSE(impl.importRunning());
    }
}

// tone1s.mp3 decodes to 44100 frames (ffmpeg -i tone1s.mp3 -f s16le - | wc -c:
// 88200 bytes of one channel); its header counts 46080 with the encoder's
// priming and padding.  The clip, its peaks and the mix all end where the
// decoded sound ends.
TEST_F(ImportTest, AnMp3ClipIsAsLongAsItsDecodedSound)
{
    constexpr LONG kDecodedFrames = 44100;
    for (SHORT fullZoom : {SHORT{0}, SHORT{1}}) {
        SCOPED_TRACE(fullZoom);
        ASSERT_EQ(control->put_RecalcFramerate(44100.0), S_OK);
        ASSERT_EQ(control->put_FullZoom(fullZoom), S_OK);
        ComPtr<IASelection> clip;
        ASSERT_EQ(line->AddSelection(clip.put()), S_OK);
        ASSERT_EQ(clip->SetPos(0, 10), S_OK);
        ASSERT_EQ(putFileName(clip.get(), fixture("tone1s.mp3")), S_OK);
        waitForImport(clip.get());
        EXPECT_EQ(samples(clip.get()), kDecodedFrames);
        LONG end = 0;
        clip->get_EndPos(&end);
        EXPECT_EQ(end, kDecodedFrames);

        const auto peaks = impl(clip.get()).state().wave.peaks();
        ASSERT_TRUE(peaks);
        ASSERT_EQ(peaks->count(), 1000);
        // The tone (at an eighth of full scale) lasts into the last milliseconds.
        const std::span<const int16_t> last = peaks->buffer().last(2 * 3);
        EXPECT_LT(*std::min_element(last.begin(), last.end()), -1000);
        EXPECT_GT(*std::max_element(last.begin(), last.end()), 1000);

        ASSERT_EQ(control->put_MaxPos(kDecodedFrames), S_OK);
        ASSERT_EQ(control->BeginReading(1), S_OK);
        ASSERT_EQ(control->Seek(kDecodedFrames - 200), S_OK);
        SAFEARRAY* array = nullptr;
        ASSERT_EQ(control->ReadAudio(200, &array), S_OK);
        const std::vector<int16_t> tail = takeSamples(array);
        control->EndReading();
        ASSERT_EQ(tail.size(), 200u);
        EXPECT_GT(*std::max_element(tail.begin(), tail.end()), 500);  // sounding to the clip's end
        ASSERT_EQ(line->DeleteSelection(1), S_OK);
    }
}

}  // namespace
}  // namespace nuv::test
