#include "DemoProject.h"

#include "DemoMedia.h"

#include <cstdio>

namespace nuv::demo {
namespace {

constexpr LONG kSecond = kDemoSampleRate;

class Checker {
public:
    explicit Checker(DemoProjectReport& report) : m_report(report) {}

    bool operator()(HRESULT hr, const std::string& what)
    {
        if (SUCCEEDED(hr))
            return true;
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        m_report.failures.push_back(what + ": " + code);
        return false;
    }

private:
    DemoProjectReport& m_report;
};

constexpr OLE_COLOR kWhite = RGB(255, 255, 255);
constexpr OLE_COLOR kBlack = RGB(0, 0, 0);

// from moved percent of the way to to, channel by channel.
OLE_COLOR towards(OLE_COLOR from, OLE_COLOR to, int percent)
{
    auto channel = [&](int shift) {
        const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        return static_cast<OLE_COLOR>(a + (b - a) * percent / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

struct ClipPlan {
    double start, end;         // seconds
    double fadeIn, fadeOut;    // seconds
    OLE_COLOR color, colorEnd;
    const char* text;
    const char* toolTip;
};

// Envelope points go in through the selection's document, the one public
// way to set them.  The envelope's x is a position on the time line, and
// the points added are clamped into the clip's span, so the demo states
// its points as parts of the clip (x 0 ... 22050 from the clip's start to
// its end, y -20 ... +20) and places them on the clip's span of the moment.
HRESULT setEnvelope(IASelection& selection, const EnvelopeShape& points)
{
    LONG start = 0, end = 0;
    HRESULT hr = selection.get_StartPos(&start);
    if (SUCCEEDED(hr))
        hr = selection.get_EndPos(&end);
    if (FAILED(hr))
        return hr;
    BSTR xml = nullptr;
    hr = selection.get_XMLString(&xml);
    if (FAILED(hr))
        return hr;
    std::string text = Utf8FromBstr(xml);
    SysFreeString(xml);
    std::string values = "<EnvelopeValues>";
    for (auto [x, y] : points) {
        const auto position = start + static_cast<LONG>(int64_t{end - start} * x / kEnvelopeSpan);
        values += "<EnvelopeValue><ValueX>" + std::to_string(position) + "</ValueX><ValueY>" + std::to_string(y) +
                  "</ValueY></EnvelopeValue>";
    }
    values += "</EnvelopeValues>";
    const size_t params = text.find("<Params");
    if (params == std::string::npos)
        return E_UNEXPECTED;
    text.insert(params, values);
    Bstr document(text);
    return selection.put_XMLString(document.get());
}

// A picture for a video clip: a colour ramp with a sun, 64 x 48 pixels of
// blue, green, red and a spare byte, rows bottom-up.
VideoPicture sunsetPicture()
{
    VideoPicture picture;
    picture.width = 64;
    picture.height = 48;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    for (LONG y = 0; y < picture.height; ++y)
        for (LONG x = 0; x < picture.width; ++x) {
            uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
            const bool sun = (x - 44) * (x - 44) + (y - 32) * (y - 32) < 64;
            p[0] = sun ? 40 : static_cast<uint8_t>(120 + y * 2);   // blue: sky above
            p[1] = sun ? 220 : static_cast<uint8_t>(60 + y * 3);   // green
            p[2] = sun ? 250 : static_cast<uint8_t>(30 + x);       // red
            p[3] = 0;
        }
    return picture;
}

ComPtr<IASelection> addClip(Checker& check, IATimeLine& line, const ClipPlan& plan)
{
    ComPtr<IASelection> selection;
    if (!check(line.AddSelection(selection.put()), "AddSelection") || !selection)
        return nullptr;
    check(selection->SetPos(static_cast<LONG>(plan.start * kSecond), static_cast<LONG>(plan.end * kSecond)), "SetPos");
    check(selection->put_FadeInLen(static_cast<LONG>(plan.fadeIn * kSecond)), "FadeInLen");
    check(selection->put_FadeOutLen(static_cast<LONG>(plan.fadeOut * kSecond)), "FadeOutLen");
    check(selection->put_Color(plan.color), "Color");
    check(selection->put_ColorEnd(plan.colorEnd), "ColorEnd");
    // On the selected line the clips lighten, and the active one (the clicked
    // clip) lightens most and takes a dark outline, so a selection shows.
    check(selection->put_SelectedColor(towards(plan.color, kWhite, 35)), "SelectedColor");
    check(selection->put_SelectedColorEnd(plan.colorEnd), "SelectedColorEnd");
    check(selection->put_SelectedBoundaryColor(towards(plan.color, kBlack, 45)), "SelectedBoundaryColor");
    check(selection->put_ActivedColor(towards(plan.color, kWhite, 65)), "ActivedColor");
    check(selection->put_ActivedColorEnd(towards(plan.colorEnd, plan.color, 25)), "ActivedColorEnd");
    check(selection->put_ActivedBoundaryColor(kBlack), "ActivedBoundaryColor");
    const Bstr text(plan.text);
    check(selection->put_Text(text.get()), "Text");
    // The labels sit on the light end of each clip's gradient: near-black
    // reads on every clip colour, where the default grey does not.
    check(selection->put_TextColor(RGB(0x30, 0x30, 0x30)), "TextColor");
    if (plan.toolTip) {
        const Bstr toolTip(plan.toolTip);
        check(selection->put_ToolTipText(toolTip.get()), "ToolTipText");
    }
    return selection;
}

ComPtr<IATimeLine> addLine(Checker& check, IATimeLines& control, const char* caption, LONG height)
{
    ComPtr<IATimeLine> line;
    if (!check(control.Add(line.put()), std::string("Add line ") + caption) || !line)
        return nullptr;
    const Bstr text(caption);
    check(line->put_Caption(text.get()), "line Caption");
    check(line->put_Height(height), "line Height");
    return line;
}

// The clip plays the file; once it is open the clip gets the span of its
// plan and then its envelope.  An import first makes the clip as long as
// its source, and the envelope's points are clamped to that shorter span:
// placed before, the points past the source's end would be lost.  A clip
// without a source has its span already and takes its envelope at once.
void setSource(Checker& check, DemoProjectReport& report, IASelection& selection, const ClipPlan& plan,
               const std::string& file, const EnvelopeShape& envelope = {})
{
    if (!file.empty()) {
        const Bstr name(file);
        if (check(selection.put_FileName(name.get()), "FileName")) {
            report.spansAfterImport.push_back(
                {ComPtr<IASelection>(&selection), static_cast<LONG>(plan.start * kSecond),
                 static_cast<LONG>(plan.end * kSecond), static_cast<LONG>(plan.fadeIn * kSecond),
                 static_cast<LONG>(plan.fadeOut * kSecond), envelope});
            return;
        }
    }
    if (!envelope.empty())
        check(setEnvelope(selection, envelope), "envelope");
}

}  // namespace

DemoProjectReport buildDemoProject(IATimeLines& control, VideoThumbnails& thumbnails)
{
    DemoProjectReport report;
    Checker check(report);
    std::string mediaFolders;
    const DemoSounds sounds = findDemoSounds(mediaFolders);
    if (sounds.drums.empty() || sounds.bass.empty() || sounds.pad.empty())
        report.failures.push_back("the demo's sound files are not in " + mediaFolders + "; audio clips stay empty");

    check(control.BeginUpdate(), "BeginUpdate");
    const Bstr caption("NuvAudioTimeLines demo");
    check(control.put_Caption(caption.get()), "Caption");
    check(control.put_RecalcFramerate(kDemoSampleRate), "RecalcFramerate");
    check(control.put_MaxPos(90 * kSecond), "MaxPos");
    check(control.put_LineHeight(56), "LineHeight");
    check(control.put_Gradient(-1), "Gradient");
    check(control.put_Chamfer(6), "Chamfer");
    check(control.put_Envelope(-1), "Envelope");
    check(control.put_LevelTick(-1), "LevelTick");
    check(control.put_CheckBoxes(-1), "CheckBoxes");
    check(control.put_EnvelopeColor(RGB(200, 30, 30)), "EnvelopeColor");
    // Sources are converted into working copies, so an import shows its
    // progress on the clip, and the view may zoom in to single samples.
    check(control.put_FullZoom(1), "FullZoom");

    const OLE_COLOR white = RGB(255, 255, 255);
    if (auto drums = addLine(check, control, "Drums", 56)) {
        // Eight seconds of a two-second loop: four copies.
        const ClipPlan loop{0, 8, 0.05, 1.0, RGB(230, 150, 70), white, "Beat (looped)", "drums.flac, looped four times"};
        if (auto clip = addClip(check, *drums, loop))
            setSource(check, report, *clip, loop, sounds.drums);
        const ClipPlan again{10, 15, 0, 0.5, RGB(230, 180, 70), white, "Beat 2", nullptr};
        if (auto clip = addClip(check, *drums, again))
            setSource(check, report, *clip, again, sounds.drums);
    }
    if (auto bass = addLine(check, control, "Bass", 64)) {
        const ClipPlan line{2, 12, 0.2, 0.8, RGB(80, 140, 220), white, "Bass line", "bass.flac"};
        if (auto clip = addClip(check, *bass, line))
            setSource(check, report, *clip, line, sounds.bass,
                      {{0, 0}, {4000, -8}, {9000, 6}, {16000, -12}, {kEnvelopeSpan, 0}});
    }
    if (auto pad = addLine(check, control, "Pad", 64)) {
        const ClipPlan swell{4, 22, 2.0, 3.0, RGB(120, 200, 110), white, "Pad swell", "pad.ogg, stereo"};
        if (auto clip = addClip(check, *pad, swell))
            setSource(check, report, *clip, swell, sounds.pad,
                      {{0, -20}, {5000, 0}, {17000, 0}, {kEnvelopeSpan, -20}});
    }
    if (auto video = addLine(check, control, "Video", 56)) {
        if (auto clip = addClip(check, *video, {1, 9, 0.5, 0.5, RGB(170, 120, 200), white, "Camera 1", "a video clip"}))
            if (!thumbnails.attach(*clip, "sunset", sunsetPicture()))
                report.failures.push_back("SetVideoArray: the picture was refused");
    }
    if (auto notes = addLine(check, control, "Sections", 48)) {
        addClip(check, *notes, {0, 4, 1.0, 0, RGB(210, 210, 120), white, "Intro", "plain clip with a fade-in"});
        addClip(check, *notes, {4, 12, 0, 0, RGB(200, 170, 200), white, "Verse", nullptr});
        addClip(check, *notes, {12, 20, 0.5, 2.0, RGB(160, 210, 210), white, "Chorus", nullptr});
    }
    if (auto click = addLine(check, control, "Click (muted)", 40)) {
        check(click->put_Checked(0), "line Checked");
        addClip(check, *click, {0, 30, 0, 0, RGB(190, 190, 190), white, "Metronome", nullptr});
    }

    ComPtr<IAMarkers> markers;
    if (check(control.get_Markers(markers.put()), "Markers") && markers) {
        const std::pair<double, const char*> places[] = {{4, "Verse"}, {12, "Chorus"}, {20, "Outro"}};
        for (auto [seconds, name] : places) {
            LONG index = -1;
            if (check(markers->Add(static_cast<LONG>(seconds * kSecond), &index), "marker Add")) {
                const Bstr tip(name);
                check(markers->put_ToolTipText(index, tip.get()), "marker ToolTipText");
            }
        }
    }
    ComPtr<IAScale> scale;
    if (check(control.get_Scale(scale.put()), "Scale") && scale)
        check(scale->SelectionRange(2 * kSecond, 6 * kSecond), "scale SelectionRange");

    check(control.put_SelectedIndex(1), "SelectedIndex");
    check(control.SetViewRange(0, 24 * kSecond), "SetViewRange");
    check(control.EndUpdate(), "EndUpdate");
    return report;
}

size_t applySpansAfterImport(std::vector<SpanAfterImport>& spans)
{
    std::erase_if(spans, [](const SpanAfterImport& span) {
        LONG samples = 0;
        if (FAILED(span.selection->get_Samples(&samples)) || samples <= 0)
            return false;
        span.selection->SetPos(span.start, span.end);
        span.selection->put_FadeInLen(span.fadeIn);
        span.selection->put_FadeOutLen(span.fadeOut);
        if (!span.envelope.empty())
            setEnvelope(*span.selection, span.envelope);
        return true;
    });
    return spans.size();
}

}  // namespace nuv::demo
