// A control on a headless site laid out by a first frame, with a recording
// sink and helpers that press, move and release at points computed from
// the scale band the frame stored: x of a position, and y in the upper,
// middle or lower third of the band.
#pragma once

#include "control/SinkFixture.h"
#include "interaction/ScaleGesture.h"
#include "model/Markers.h"
#include "model/Scale.h"

#include <vector>

namespace nuv::test {

constexpr DISPID kPosChange = 5;
constexpr DISPID kPosChanging = 9;
constexpr DISPID kMarkerPosChange = 17;
constexpr DISPID kMarkerPosChanging = 18;

// An event reduced to its id and integer arguments, for comparing sequences.
struct Fired {
    DISPID id;
    std::vector<int64_t> args;
    bool operator==(const Fired&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Fired& f)
{
    out << f.id << "(";
    for (size_t i = 0; i < f.args.size(); ++i)
        out << (i ? ", " : "") << f.args[i];
    return out << ")";
}

class ScaleGestureTest : public SinkControlTest {
protected:
    void SetUp() override
    {
        SinkControlTest::SetUp();
        site = std::make_unique<HeadlessSite>(SIZE{600, 300}, true);
        inPlace(control)->SetSite(site.get());
        message(WM_SIZE, 0, MAKELPARAM(600, 300));
        control->put_RecalcFramerate(480.0);  // a view of 10000 frames is allowed
        control->put_MaxPos(100000);
        timeLines->refresh();
        control->SetViewRange(0, 10000);
        control->get_Scale(scale.put());
        control->get_Markers(markers.put());
        timeLines->refresh();
        sink = connect();
    }
    void TearDown() override
    {
        scale = nullptr;
        markers = nullptr;
        SinkControlTest::TearDown();
    }

    LRESULT message(UINT id, WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = 0;
        inPlace(control)->OnWindowMessage(id, wParam, lParam, &result);
        return result;
    }
    void press(POINT p) { message(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void moveTo(POINT p, WPARAM flags = MK_LBUTTON) { message(WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y)); }
    void release(POINT p) { message(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)); }

    model::Scale& scaleImpl() { return *com::implementationOf<model::Scale>(scale.get()); }
    model::Markers& markersImpl() { return *com::implementationOf<model::Markers>(markers.get()); }
    RECT band() { return scaleImpl().rect(); }
    LONG bottom() { return band().bottom; }
    LONG upper() { return band().top + 2; }
    LONG middle() { return band().top + (band().bottom - band().top) / 2; }
    LONG lower() { return band().bottom - 2; }
    // PosToX and XToPos over the band.
    LONG xOf(LONG pos) { return timeLines->posToX(band().left, band().right, pos, false); }
    LONG posAt(LONG x) { return timeLines->xToPos(band().left, band().right, x, false); }
    // The scale's mapping of a click, computed here from the view: 0 ... 10000
    // over right - bodyLeft - 2 pixels, rounded to nearest.
    LONG clickPos(LONG x)
    {
        const LONG bodyLeft = timeLines->bodyLeft(band().left);
        const double width = band().right - bodyLeft - 2;
        return LONG(std::lround((x - bodyLeft) * 10000.0 / width));
    }

    LONG startSelect()
    {
        LONG v = 0;
        scale->get_StartSelect(&v);
        return v;
    }
    LONG endSelect()
    {
        LONG v = 0;
        scale->get_EndSelect(&v);
        return v;
    }
    std::vector<LONG> markerPositions() { return markersImpl().positions(); }
    void addMarkers(std::initializer_list<LONG> positions)
    {
        for (LONG pos : positions) {
            LONG index = 0;
            markers->Add(pos, &index);
        }
    }

    // The scale's and the markers' events so far, in order.
    std::vector<Fired> fired() const
    {
        std::vector<Fired> out;
        for (const RecordedEvent& e : sink->events) {
            if (e.id != kPosChange && e.id != kPosChanging && e.id != kMarkerPosChange && e.id != kMarkerPosChanging)
                continue;
            Fired f{e.id, {}};
            for (const RecordedArg& a : e.args)
                f.args.push_back(a.value);
            out.push_back(f);
        }
        return out;
    }
    void clearEvents() { sink->events.clear(); }

    ComPtr<IAScale> scale;
    ComPtr<IAMarkers> markers;
    RecordingSink* sink = nullptr;
};

}  // namespace nuv::test
