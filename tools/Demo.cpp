#include "Demo.h"

#include "EventPrinter.h"
#include "platform/site/HeadlessSite.h"

#include <nuv/NuvAudioTimeLines.h>

#include <string>

namespace nuv::tools {
namespace {

// Reports a failed call and remembers that the demo did not run cleanly.
struct Checker {
    std::FILE* out;
    int failures = 0;

    bool operator()(HRESULT hr, const char* what)
    {
        if (SUCCEEDED(hr))
            return true;
        std::fprintf(out, "error: %s failed (0x%08X)\n", what, static_cast<unsigned>(hr));
        ++failures;
        return false;
    }
};

std::string text(BSTR value)
{
    std::string result = Utf8FromBstr(value);
    SysFreeString(value);
    return result;
}

struct Clip {
    LONG start, end, fadeIn, fadeOut;
    OLE_COLOR color;
    const char* text;
};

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
    std::fprintf(out, "control \"%s\": %d lines, selected %d, range %d..%d, view %d..%d, %.2f frames/s\n",
                 text(caption).c_str(), count, selected, minPos, maxPos, start, end, rate);
    std::fprintf(out, "  header %d px, scale %d px, progress %d%%, working folder %s\n", header, scaleHeight, percent,
                 text(workingDir).c_str());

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
        std::fprintf(out, "  line %d \"%s\": height %d, %s, %d params, %d selections\n", i, text(lineCaption).c_str(),
                     height, checked ? "checked" : "unchecked", params, selections);
        for (LONG j = 0; j < selections; ++j) {
            ComPtr<IASelection> selection;
            if (FAILED(line->get_Selection(j, selection.put())) || !selection)
                continue;
            LONG s = 0, e = 0, fi = 0, fo = 0, paramCount = 0;
            OLE_COLOR color = 0;
            BSTR clipText = nullptr;
            selection->get_StartPos(&s);
            selection->get_EndPos(&e);
            selection->get_FadeInLen(&fi);
            selection->get_FadeOutLen(&fo);
            selection->get_Color(&color);
            selection->get_Text(&clipText);
            selection->get_ParamCount(&paramCount);
            std::fprintf(out, "    selection %d \"%s\": %d..%d, fades %d/%d, colour 0x%06X, %d params\n", j,
                         text(clipText).c_str(), s, e, fi, fo, static_cast<unsigned>(color), paramCount);
        }
    }

    ComPtr<IAMarkers> markers;
    LONG markerCount = 0;
    if (SUCCEEDED(control->get_Markers(markers.put())) && markers)
        markers->get_Count(&markerCount);
    std::fprintf(out, "  markers:");
    for (LONG i = 0; i < markerCount; ++i) {
        LONG position = 0;
        markers->get_Marker(i, &position);
        std::fprintf(out, " %d", position);
    }
    std::fprintf(out, "\n");

    ComPtr<IAScale> scale;
    LONG selStart = 0, selEnd = 0;
    if (SUCCEEDED(control->get_Scale(scale.put())) && scale) {
        scale->get_StartSelect(&selStart);
        scale->get_EndSelect(&selEnd);
    }
    std::fprintf(out, "  scale selection %d..%d\n", selStart, selEnd);
}

}  // namespace

int runDemo(std::FILE* out)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Checker check{out};
    HeadlessSite site({640, 240});
    int result = 0;
    {
        ComPtr<IATimeLines> control;
        if (!check(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                    control.putVoid()),
                   "creating the control")) {
            CoUninitialize();
            return 1;
        }

        EventPrinter* printer = new EventPrinter(out);
        ComPtr<IConnectionPoint> point;
        DWORD cookie = 0;
        if (auto container = control.as<IConnectionPointContainer>())
            check(container->FindConnectionPoint(DIID__IATimeLinesEvents, point.put()), "finding the event point");
        if (point)
            check(point->Advise(printer, &cookie), "connecting the event sink");

        if (auto inPlace = control.as<INuvInPlaceControl>())
            check(inPlace->SetSite(&site), "activating the control");

        Bstr projectCaption("Demo project");
        check(control->put_Caption(projectCaption.get()), "Caption");
        check(control->put_RecalcFramerate(44100.0), "RecalcFramerate");
        check(control->put_MaxPos(44100 * 60), "MaxPos");
        check(control->put_LineHeight(48), "LineHeight");

        const char* captions[] = {"Drums", "Bass", "Vocals"};
        const Clip clips[][2] = {
            {{0, 441000, 4410, 4410, RGB(200, 120, 40), "loop"}, {529200, 882000, 0, 22050, RGB(200, 160, 40), "fill"}},
            {{88200, 1323000, 2205, 8820, RGB(40, 120, 200), "bass line"}, {1411200, 1764000, 0, 0, RGB(40, 160, 200), "outro"}},
            {{176400, 705600, 11025, 11025, RGB(120, 200, 40), "verse"}, {793800, 1587600, 8820, 44100, RGB(160, 200, 40), "chorus"}},
        };
        for (size_t i = 0; i < std::size(captions); ++i) {
            ComPtr<IATimeLine> line;
            if (!check(control->Add(line.put()), "Add") || !line)
                continue;
            Bstr lineCaption(captions[i]);
            check(line->put_Caption(lineCaption.get()), "line Caption");
            VARIANT param;
            VariantInit(&param);
            param.vt = VT_I4;
            param.lVal = static_cast<LONG>(i + 1);
            check(line->AddParam(param), "line AddParam");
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
                VARIANT tag;
                VariantInit(&tag);
                tag.vt = VT_BSTR;
                tag.bstrVal = SysAllocString(u"take 1");
                check(selection->AddParam(tag), "selection AddParam");
                VariantClear(&tag);
            }
        }

        ComPtr<IAMarkers> markers;
        if (check(control->get_Markers(markers.put()), "Markers") && markers) {
            LONG index = 0;
            check(markers->Add(441000, &index), "marker Add");
            check(markers->Add(882000, &index), "marker Add");
            check(markers->Add(1323000, &index), "marker Add");
            check(markers->SetMarker(0, 1000000, &index), "SetMarker");
        }
        ComPtr<IAScale> scale;
        if (check(control->get_Scale(scale.put()), "Scale") && scale)
            check(scale->SelectionRange(220500, 661500), "scale SelectionRange");

        check(control->put_SelectedIndex(1), "SelectedIndex");
        check(control->SetViewRange(0, 44100 * 30), "SetViewRange");
        check(control->put_EnvelopeColor(RGB(255, 0, 0)), "EnvelopeColor");
        check(control->put_Chamfer(8), "Chamfer");

        printState(control.get(), out);
        std::fprintf(out, "frames presented: %d\n", site.presentCount());

        if (auto inPlace = control.as<INuvInPlaceControl>())
            inPlace->SetSite(nullptr);
        control = nullptr;  // the final release fires EndDrawing while the sink is still connected
        point = nullptr;
        std::fprintf(out, "events received: %d\n", printer->count());
        printer->Release();
        result = check.failures == 0 ? 0 : 1;
    }
    CoUninitialize();
    return result;
}

}  // namespace nuv::tools
