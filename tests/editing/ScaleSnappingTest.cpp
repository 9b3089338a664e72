// Snapping on the scale: a click, a dragged range end and a dragged marker
// snap to clip edges and markers; the events report the snapped places.
#include "interaction/ScaleGestureFixture.h"

#include <nuv/NuvAudioTimeLines.h>

namespace nuv::test {
namespace {

class ScaleSnapping : public ScaleGestureTest {
protected:
    void SetUp() override
    {
        ScaleGestureTest::SetUp();
        ASSERT_EQ(control->QueryInterface(IID_INuvTimeLinesEditing, editing.putVoid()), S_OK);
        ComPtr<IATimeLine> line;
        control->Add(line.put());
        ComPtr<IASelection> clip;
        line->AddSelection(clip.put());
        clip->put_EndPos(7000);
        clip->put_StartPos(5000);
        addMarkers({2000, 3000});
        timeLines->refresh();
        editing->put_SnapMode(snapSelections | snapMarkers);
        clearEvents();
    }
    void collapseSelection()
    {
        scale->SelectionRange(100, 100);
        timeLines->refresh();
    }
    ComPtr<INuvTimeLinesEditing> editing;
};

TEST_F(ScaleSnapping, ClickRangeEndAndMarkerSnap)
{
    // A click near the clip's start puts the cursor on it.
    press({xOf(5000) + 3, middle()});
    EXPECT_EQ(fired().front(), (Fired{kPosChanging, {0, xOf(5000), bottom()}}));
    // Dragging the range's end near the clip's end.
    moveTo({xOf(7000) - 40, middle()});
    moveTo({xOf(7000) - 4, middle()});
    release({xOf(7000) - 4, middle()});
    EXPECT_EQ(startSelect(), 5000);
    EXPECT_EQ(endSelect(), 7000);

    // Alt held: the click stays where it is.
    collapseSelection();
    message(WM_SYSKEYDOWN, WPARAM(VK_MENU), 0);
    press({xOf(5000) + 3, middle()});
    release({xOf(5000) + 3, middle()});
    message(WM_SYSKEYUP, WPARAM(VK_MENU), 0);
    EXPECT_EQ(startSelect(), clickPos(xOf(5000) + 3));
    EXPECT_NE(startSelect(), 5000);

    // The marker at 2000 dragged near the other one at 3000 lands on it.
    const POINT at{xOf(2000), upper()};
    press(at);
    moveTo({xOf(3000) - 5, at.y});
    release({xOf(3000) - 5, at.y});
    EXPECT_EQ(markerPositions(), (std::vector<LONG>{3000, 3000}));

    // Off: no snapping.
    editing->put_SnapMode(snapOff);
    collapseSelection();
    press({xOf(7000) - 4, middle()});
    release({xOf(7000) - 4, middle()});
    EXPECT_EQ(startSelect(), clickPos(xOf(7000) - 4));
}

}  // namespace
}  // namespace nuv::test
