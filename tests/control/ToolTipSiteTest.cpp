// Tooltip windows belong to the site that made them: a site change tears
// them all down there, and nothing is ever destroyed on another site.
#include "ControlFixture.h"

#include <nuv/BstrUtf8.h>

namespace nuv::test {
namespace {

class ToolTipSites : public ControlTest {
protected:
    static void prepare(HeadlessSite& site)
    {
        site.setPositionRect({0, 0, 200, 100});
        site.setCursorPosition({10, 10});  // inside: tips are shown
    }

    // A selection with a tip and a marker with a window, on the current site.
    void addTips()
    {
        line = addLine();
        selection = addSelection(line.get());
        com::implementationOf<model::Line>(line.get())->setLineRect({0, 24, 198, 84});  // as a frame lays it out
        Bstr text("clip");
        ASSERT_EQ(selection->put_ToolTipText(text.get()), S_OK);
        ComPtr<IAMarkers> markers;
        ASSERT_EQ(control->get_Markers(markers.put()), S_OK);
        LONG index = -1;
        ASSERT_EQ(markers->Add(500, &index), S_OK);
    }

    ComPtr<IATimeLine> line;
    ComPtr<IASelection> selection;
};

TEST_F(ToolTipSites, ASiteChangeTearsEveryTipDownOnTheOldSiteOnly)
{
    HeadlessSite& a = activate();
    prepare(a);
    addTips();
    ASSERT_EQ(a.toolTipWindows().size(), 2u);  // the selection's and the markers'

    HeadlessSite b(SIZE{200, 100}, true);
    prepare(b);
    // A window another object owns on B, with the same id as one on A.
    const ToolTipWindowId foreign = b.createToolTipWindow(ToolTipWindowStyle{});
    ASSERT_EQ(a.toolTipWindows().count(foreign), 1u);

    inPlace(control)->SetSite(&b);
    EXPECT_TRUE(a.toolTipWindows().empty());
    auto onB = b.toolTipWindows();
    EXPECT_EQ(onB.count(foreign), 1u);
    EXPECT_EQ(onB.size(), 2u);  // the foreign one and the selection's, rebuilt here

    // Rebuilding the selection's tip replaces its own window only.
    Bstr other("clip two");
    ASSERT_EQ(selection->put_ToolTipText(other.get()), S_OK);
    onB = b.toolTipWindows();
    EXPECT_EQ(onB.count(foreign), 1u);
    EXPECT_EQ(onB.size(), 2u);

    inPlace(control)->SetSite(nullptr);
    onB = b.toolTipWindows();
    EXPECT_EQ(onB.size(), 1u);
    EXPECT_EQ(onB.count(foreign), 1u);
    EXPECT_TRUE(a.toolTipWindows().empty());
}

}  // namespace
}  // namespace nuv::test
