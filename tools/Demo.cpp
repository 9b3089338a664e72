// `nuvtimeline demo`: builds a small timeline through the automation
// interfaces, saying in words what it does, what the control answers with
// its events, and what the control holds at the end.
#include "CommandTable.h"
#include "EventPrinter.h"
#include "BatchSite.h"

#include <nuv/NuvAudioTimeLines.h>
#include <nuv/Variant.h>

#include <string>

namespace nuv::tools {
namespace {

// Reports a failed call and remembers that the demo did not run cleanly.
struct Checker {
    // Borrowed stream; nothing in this struct closes it.
    std::FILE* out;
    // Decides the exit status of runDemo: one failed call is enough to turn 0 into 1, though the
    // demo carries on after most failures.
    int failures = 0;

    // Passes the outcome back so that a caller can guard the use of an object the call should have
    // delivered. Any success code counts as success, S_FALSE included, because SUCCEEDED looks
    // only at the sign.
    bool operator()(HRESULT hr, const char* what)
    {
        if (SUCCEEDED(hr))
            return true;
        std::fprintf(out, "error: %s failed (0x%08X)\n", what, static_cast<unsigned>(hr));
        ++failures;
        return false;
    }
};

// Takes ownership of the string: the caller must not use or free the BSTR afterwards.
std::string text(BSTR value)
{
    // The copy has to be made before the free, which invalidates the characters.
    std::string result = Utf8FromBstr(value);
    SysFreeString(value);
    return result;
}

// One row of the demo's clip table. Positions and fade lengths are in frames, so 4410 is a fade of
// 0.1 s.
struct Clip {
    LONG start, end, fadeIn, fadeOut;
    OLE_COLOR color;
    const char* text;
};

// A double, so that dividing a LONG by it keeps the fraction. Where a whole number of frames is
// needed it is cast to LONG before multiplying.
constexpr double kFramesPerSecond = 44100.0;

// A position in seconds at the demo's frame rate.
std::string seconds(LONG position)
{
    // Room enough for any LONG: the most negative one gives "-48695.77 s", 11 characters and the
    // terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f s", position / kFramesPerSecond);
    return buffer;
}

// An OLE colour (0x00BBGGRR) the way web pages write it.
std::string htmlColour(OLE_COLOR color)
{
    char buffer[16];
    // Red sits in the lowest byte, so the bytes are printed from low to high: RGB(200, 120, 40) is
    // stored as 0x002878C8 and comes out as #C87828.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                  static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
    return buffer;
}

// Only a count of exactly 1 takes the singular; zero gives "0 markers".
std::string plural(LONG count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void printSelection(IASelection* selection, std::FILE* out)
{
    // The getters' results are not checked, so each variable starts at zero and prints as zero if
    // its getter fails without writing to it.
    LONG s = 0, e = 0, fadeIn = 0, fadeOut = 0, params = 0;
    OLE_COLOR color = 0;
    BSTR clipText = nullptr;
    selection->get_StartPos(&s);
    selection->get_EndPos(&e);
    selection->get_FadeInLen(&fadeIn);
    selection->get_FadeOutLen(&fadeOut);
    selection->get_Color(&color);
    selection->get_Text(&clipText);
    selection->get_ParamCount(&params);
    // text() frees the clip's string here. The temporary strings behind the c_str() pointers live
    // until the whole call has ended, so the pointers stay valid while fprintf reads them.
    std::fprintf(out, "      clip \"%s\" from %s to %s, fading in over %s and out over %s, colour %s, %s\n",
                 text(clipText).c_str(), seconds(s).c_str(), seconds(e).c_str(), seconds(fadeIn).c_str(),
                 seconds(fadeOut).c_str(), htmlColour(color).c_str(), plural(params, "parameter", "parameters").c_str());
}

// Reads the control from the top down: its own properties, each line with its clips, the markers,
// then the range on the time scale. It changes nothing, and failures in here do not reach the
// Checker's count.
void printState(IATimeLines* control, std::FILE* out)
{
    LONG count = 0, selected = 0, minPos = 0, maxPos = 0, start = 0, end = 0, header = 0, scaleHeight = 0, percent = 0;
    double rate = 0;
    BSTR caption = nullptr, workingDir = nullptr;
    control->get_Count(&count);
    control->get_SelectedIndex(&selected);
    control->get_MinPos(&minPos);
    control->get_MaxPos(&maxPos);
    control->get_StartView(&start);
    control->get_EndView(&end);
    control->get_RecalcFramerate(&rate);
    control->GetLengthHeader(&header);
    control->GetHeightScale(&scaleHeight);
    control->get_Percent(&percent);
    control->get_Caption(&caption);
    control->get_WorkingDir(&workingDir);
    std::fprintf(out, "  The control \"%s\" holds %s; line %d is the selected one.\n", text(caption).c_str(),
                 plural(count, "line", "lines").c_str(), selected);
    std::fprintf(out, "  Its timeline runs from %s to %s at %.0f frames a second; the window shows %s to %s.\n",
                 seconds(minPos).c_str(), seconds(maxPos).c_str(), rate, seconds(start).c_str(), seconds(end).c_str());
    std::fprintf(out, "  Line headers are %d pixels wide and the time scale is %d pixels high.\n", header, scaleHeight);
    if (percent < 100)
        std::fprintf(out, "  Audio imports are %d%% done.\n", percent);
    else
        std::fprintf(out, "  No audio import is running.\n");
    std::fprintf(out, "  Working files go to %s.\n", text(workingDir).c_str());

    // The smart pointer is declared inside the loop, so each line is released before the next is
    // fetched. A line that cannot be fetched is left out and the rest are still printed.
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IATimeLine> line;
        if (FAILED(control->get_Item(i, line.put())) || !line)
            continue;
        BSTR lineCaption = nullptr;
        LONG height = 0, selections = 0, params = 0;
        VARIANT_BOOL checked = 0;
        line->get_Caption(&lineCaption);
        line->get_Height(&height);
        line->get_SelectionCount(&selections);
        line->get_ParamCount(&params);
        line->get_Checked(&checked);
        // The flag is tested for non-zero rather than compared with VARIANT_TRUE, so both -1 and 1
        // print as checked.
        std::fprintf(out, "    line %d \"%s\": %d pixels high, %s (%s), %s, %s:\n", i, text(lineCaption).c_str(), height,
                     checked ? "checked" : "unchecked", checked ? "heard in the mix" : "left out of the mix",
                     plural(params, "parameter", "parameters").c_str(), plural(selections, "clip", "clips").c_str());
        for (LONG j = 0; j < selections; ++j) {
            ComPtr<IASelection> selection;
            if (SUCCEEDED(line->get_Selection(j, selection.put())) && selection)
                printSelection(selection.get(), out);
        }
    }

    ComPtr<IAMarkers> markers;
    // Stays 0 when the marker collection cannot be had, which keeps the loop below from using a
    // null pointer.
    LONG markerCount = 0;
    if (SUCCEEDED(control->get_Markers(markers.put())) && markers)
        markers->get_Count(&markerCount);
    std::string markerList;
    for (LONG i = 0; i < markerCount; ++i) {
        LONG position = 0;
        markers->get_Marker(i, &position);
        // The first position is introduced by " at " and later ones by a comma, giving "2 markers
        // at 10.00 s, 20.00 s". With no markers the list stays empty and the line reads "0
        // markers."
        markerList += (i ? ", " : " at ") + seconds(position);
    }
    std::fprintf(out, "  %s%s.\n", plural(markerCount, "marker", "markers").c_str(), markerList.c_str());

    ComPtr<IAScale> scale;
    // Without a scale object both ends stay 0 and the range prints as 0.00 s to 0.00 s.
    LONG selStart = 0, selEnd = 0;
    if (SUCCEEDED(control->get_Scale(scale.put())) && scale) {
        scale->get_StartSelect(&selStart);
        scale->get_EndSelect(&selEnd);
    }
    std::fprintf(out, "  The range %s to %s is selected on the time scale.\n", seconds(selStart).c_str(),
                 seconds(selEnd).c_str());
}

// Returns 0 when every checked call succeeded and 1 otherwise, which becomes the exit status of
// the command.
int runDemo(std::FILE* out)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Checker check{out};
    const SIZE windowSize{640, 240};
    // Declared outside the block below so that it outlives the control, which is handed its
    // address.
    hosts::BatchSite site(windowSize);
    int result = 0;
    {
        std::fprintf(out, "Creating a timeline control and showing it in a %d x %d window that is not on screen.\n",
                     windowSize.cx, windowSize.cy);
        std::fprintf(out, "Events the control raises are printed as they arrive.\n");
        ComPtr<IATimeLines> control;
        // Without a control nothing further can run, so this failure ends the demo. The pointer is
        // still null then, so its destructor has nothing to release after COM is shut down.
        if (!check(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                    control.putVoid()),
                   "creating the control")) {
            CoUninitialize();
            return 1;
        }

        // Connected before the first property is set, so that events raised by the set-up calls
        // are printed and counted too.
        EventPrinter printer(out);
        check(printer.connect(control.get()), "connecting the event sink");

        if (auto inPlace = control.as<INuvInPlaceControl>())
            check(inPlace->SetSite(&site), "activating the control");

        std::fprintf(out, "Naming the project, counting 44100 frames a second, making the timeline 60 s long.\n");
        Bstr projectCaption("Demo project");
        check(control->put_Caption(projectCaption.get()), "Caption");
        check(control->put_RecalcFramerate(kFramesPerSecond), "RecalcFramerate");
        // 44100 × 60 = 2646000 frames. The last clip ends at 1764000, or 40 s, well inside that.
        check(control->put_MaxPos(static_cast<LONG>(kFramesPerSecond) * 60), "MaxPos");
        check(control->put_LineHeight(48), "LineHeight");

        const char* captions[] = {"Drums", "Bass", "Vocals"};
        // Row i belongs to captions[i], so the two tables must keep the same order and length. The
        // first clip, "loop", runs from 0 to 441000 frames, that is 10 s.
        const Clip clips[][2] = {
            {{0, 441000, 4410, 4410, RGB(200, 120, 40), "loop"}, {529200, 882000, 0, 22050, RGB(200, 160, 40), "fill"}},
            {{88200, 1323000, 2205, 8820, RGB(40, 120, 200), "bass line"}, {1411200, 1764000, 0, 0, RGB(40, 160, 200), "outro"}},
            {{176400, 705600, 11025, 11025, RGB(120, 200, 40), "verse"}, {793800, 1587600, 8820, 44100, RGB(160, 200, 40), "chorus"}},
        };
        std::fprintf(out, "Adding three lines (Drums, Bass, Vocals) with two clips each.\n");
        for (size_t i = 0; i < std::size(captions); ++i) {
            ComPtr<IATimeLine> line;
            // A line that could not be added is skipped together with its clips; the failure is
            // already counted.
            if (!check(control->Add(line.put()), "Add") || !line)
                continue;
            Bstr lineCaption(captions[i]);
            check(line->put_Caption(lineCaption.get()), "line Caption");
            // Each line's parameter is its number counted from 1. The temporary Variant lives
            // until the call returns, so the value passed stays valid throughout it.
            check(line->AddParam(Variant::fromLong(static_cast<LONG>(i + 1)).get()), "line AddParam");
            for (const Clip& clip : clips[i]) {
                ComPtr<IASelection> selection;
                if (!check(line->AddSelection(selection.put()), "AddSelection") || !selection)
                    continue;
                check(selection->SetPos(clip.start, clip.end), "SetPos");
                check(selection->put_FadeInLen(clip.fadeIn), "FadeInLen");
                check(selection->put_FadeOutLen(clip.fadeOut), "FadeOutLen");
                check(selection->put_Color(clip.color), "Color");
                Bstr clipText(clip.text);
                check(selection->put_Text(clipText.get()), "Text");
                check(selection->AddParam(Variant::fromString("take 1").get()), "selection AddParam");
            }
        }

        std::fprintf(out, "Placing markers at 10 s, 20 s and 30 s, then moving the first one to 22.68 s.\n");
        ComPtr<IAMarkers> markers;
        if (check(control->get_Markers(markers.put()), "Markers") && markers) {
            LONG index = 0;
            check(markers->Add(441000, &index), "marker Add");
            check(markers->Add(882000, &index), "marker Add");
            check(markers->Add(1323000, &index), "marker Add");
            // Moves the marker at 10 s to 1000000 / 44100 = 22.68 s, past the one at 20 s. The
            // index is handed back through the last argument, which the demo does not read.
            check(markers->SetMarker(0, 1000000, &index), "SetMarker");
        }
        std::fprintf(out, "Selecting 5 s to 15 s on the time scale.\n");
        ComPtr<IAScale> scale;
        if (check(control->get_Scale(scale.put()), "Scale") && scale)
            check(scale->SelectionRange(220500, 661500), "scale SelectionRange");

        std::fprintf(out, "Selecting the Bass line and showing the first 30 s.\n");
        // Lines are counted from 0, so 1 is Bass.
        check(control->put_SelectedIndex(1), "SelectedIndex");
        check(control->SetViewRange(0, static_cast<LONG>(kFramesPerSecond) * 30), "SetViewRange");
        check(control->put_EnvelopeColor(RGB(255, 0, 0)), "EnvelopeColor");
        check(control->put_Chamfer(8), "Chamfer");
        // Work posted to the site waits until it is run here, on this thread. Running it before
        // the report lets the printed state and the frame count include its effects.
        site.runPostedWork();

        std::fprintf(out, "What the control holds now:\n");
        printState(control.get(), out);
        std::fprintf(out, "The control drew %d frames into its window while it was built.\n", site.presentCount());

        std::fprintf(out, "Taking the control out of its window and releasing it.\n");
        // The interface pointer lives only as long as this if statement. Kept longer, it would
        // hold a reference and the assignment below would not be the final release.
        if (auto inPlace = control.as<INuvInPlaceControl>())
            inPlace->SetSite(nullptr);
        control = nullptr;  // the final release fires EndDrawing while the sink is still connected
        // Read after the release, so that events fired during it are in the total.
        std::fprintf(out, "%s received in all.\n", plural(printer.count(), "event", "events").c_str());
        result = check.failures == 0 ? 0 : 1;
    }
    // Comes after the block's end, when the COM pointers declared in it have been released.
    CoUninitialize();
    return result;
}

}  // namespace

// The function takes no arguments, so anything typed after the command's name is ignored. A comma
// outside parentheses in this body would be read by the macro as the start of another argument.
NUV_TOOL_COMMAND(demo, "", "build a small timeline, print its events and what it holds", [](int, char**) {
    return runDemo(stdout);
});

}  // namespace nuv::tools
