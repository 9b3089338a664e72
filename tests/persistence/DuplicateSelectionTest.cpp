/*
 * Checks what DuplicateSelection copies, where the copy is placed and which calls leave the line
 * as it was. A selection is copied by way of its document, and an audio selection also gets its
 * own copy of the working file under a numbered name. The audio tests therefore work on real files
 * in a temporary folder, which they make the context's directory before duplicating.
 */
#include "PersistenceFixture.h"
#include "TempDir.h"

#include <filesystem>

namespace nuv::test {
namespace {

namespace fs = std::filesystem;

class DuplicateSelection : public AdoptedLine {
protected:
    ComPtr<IASelection> duplicate(LONG index, model::Selection* source)
    {
        IASelection* sourceRef = source;
        IASelection* copy = nullptr;
        EXPECT_EQ(line->DuplicateSelection(index, &sourceRef, &copy), S_OK);
        // The call hands over a reference along with the pointer; adopt takes that one over, so it
        // is released once.
        return ComPtr<IASelection>::adopt(copy);
    }
    model::Selection* concrete(const ComPtr<IASelection>& s) { return com::implementationOf<model::Selection>(s.get()); }

    TempDir dir;
};

TEST_F(DuplicateSelection, CopiesTheDocumentAndInsertsTheCopyAtIndex)
{
    auto first = addSelection();
    auto source = addSelection();
    source->state().text = u"original";
    source->state().startPos = 40;
    source->state().endPos = 90;
    // Empties the recorder, so that only events from the duplication are compared below.
    context.recorder.take();

    auto copy = duplicate(1, source.get());
    ASSERT_TRUE(copy);
    ASSERT_EQ(line->selections().size(), 3u);
    // The copy takes index 1 and pushes the source, which was there, to index 2.
    EXPECT_EQ(line->selections()[1].get(), concrete(copy));
    EXPECT_EQ(xmlOf(copy.get()), xmlOf(source.get()));
    // Writing the copy's document reports it; one frame for the whole copy.
    EXPECT_EQ(context.recorder.take(), (std::vector<FiredEvent>{{DISPID_ItemChange, {0, 1, 40, 90}}}));
    // A greatest depth of 1 that ends at 0 means one balanced update around the whole copy, with
    // none nested inside.
    EXPECT_EQ(context.maxUpdateDepth, 1);
    EXPECT_EQ(context.updateDepth, 0);
}

TEST_F(DuplicateSelection, AudioSourceGetsItsOwnCopyOfTheWorkingFile)
{
    context.dir = Utf16FromUtf8(dir.path().string());
    TempDir::write(dir / "song1.tlt", "RIFF-data");
    auto source = addSelection();
    source->state().contentKind = model::ContentKind::audio;
    source->state().outFileName = u"song1.tlt";
    source->state().startPos = 500;
    // Differs from startPos on purpose: the copy's openStartPos must come from the start position,
    // 500, and not from this 777.
    source->state().openStartPos = 777;

    auto copy = duplicate(-1, source.get());
    EXPECT_EQ(concrete(copy)->state().outFileName, u"song1_1.tlt");
    EXPECT_EQ(concrete(copy)->state().openStartPos, 500);
    EXPECT_EQ(TempDir::read(dir / "song1_1.tlt"), "RIFF-data");

    auto second = duplicate(-1, source.get());
    // song1_1.tlt exists by now, so the number moves on to 2.
    EXPECT_EQ(concrete(second)->state().outFileName, u"song1_2.tlt");
    EXPECT_TRUE(fs::exists(dir / "song1_2.tlt"));

    // A missing working file is not copied; the copy still gets the next name.
    fs::remove(dir / "song1.tlt");
    auto third = duplicate(-1, source.get());
    EXPECT_EQ(concrete(third)->state().outFileName, u"song1_3.tlt");
    EXPECT_FALSE(fs::exists(dir / "song1_3.tlt"));
}

// The extension is looked for in the file name only: the copy of a working
// file without one stays in the working folder even when a folder has a dot.
TEST_F(DuplicateSelection, CopyStaysInTheWorkingFolder)
{
    // Cutting the full path at its last dot would turn project.v2/take into project and put the
    // copy beside the folder as project_1.tlt.
    fs::create_directory(dir / "project.v2");
    context.dir = Utf16FromUtf8(dir / "project.v2");
    TempDir::write(dir / "project.v2/take", "pcm");
    auto source = addSelection();
    source->state().contentKind = model::ContentKind::audio;
    source->state().outFileName = u"take";

    auto copy = duplicate(0, source.get());
    // A name without an extension gets .tlt after the number.
    EXPECT_EQ(concrete(copy)->state().outFileName, u"take_1.tlt");
    EXPECT_EQ(TempDir::read(dir / "project.v2/take_1.tlt"), "pcm");
    EXPECT_FALSE(fs::exists(dir / "project_1.tlt"));
}

TEST_F(DuplicateSelection, VideoPictureAndMissingArgumentsCopyNothing)
{
    auto source = addSelection();
    source->state().contentKind = model::ContentKind::videoPicture;
    source->state().text = u"picture";
    auto copy = duplicate(0, source.get());
    // A new selection is still inserted and returned, but nothing of the source is carried over.
    ASSERT_TRUE(copy);
    EXPECT_EQ(concrete(copy)->state().text, u"");  // defaults
    EXPECT_EQ(line->selections().size(), 2u);

    IASelection* sourceRef = source.get();
    // A marker that is compared but never dereferenced: if it is unchanged, the call did not write
    // its result.
    IASelection* untouched = reinterpret_cast<IASelection*>(0x1);
    IASelection* none = nullptr;
    EXPECT_EQ(line->DuplicateSelection(0, &none, &untouched), S_OK);
    EXPECT_EQ(line->DuplicateSelection(0, nullptr, &untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<IASelection*>(0x1));
    // Only a missing result pointer is an error; a missing source gives S_OK and no copy.
    EXPECT_EQ(line->DuplicateSelection(0, &sourceRef, nullptr), E_POINTER);
    auto loose = newLine();
    EXPECT_EQ(loose->DuplicateSelection(0, &sourceRef, &untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<IASelection*>(0x1));
    // The source and the picture's empty copy; none of the later calls added to the line.
    EXPECT_EQ(line->selections().size(), 2u);
}

}  // namespace
}  // namespace nuv::test
