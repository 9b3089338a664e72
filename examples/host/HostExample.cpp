// A complete small host of the timeline control: it creates the control,
// connects an event sink, builds a line with one clip, makes changes that
// raise events, and reads back what the control holds.
#include <nuv/NuvAudioTimeLines.h>
#include <nuv/TimeLinesEvents.h>

#include <cstdio>

// The host's events: a typed sink overrides the handlers it wants; the
// others do nothing.  Answers (LONG&) go back to the control.
class PrintingEvents final : public nuv::TimeLinesEvents {
public:
    int events = 0;

private:
    void onSelectItem(LONG line) override
    {
        std::printf("event: line %d is about to be selected\n", line);
        ++events;
    }
    void onViewRangeChange() override
    {
        std::printf("event: the visible range was set\n");
        ++events;
    }
    void onEndDrawing() override { std::printf("event: no drawing work left\n"); }
    // Mouse edits: the start edge snaps to whole seconds; no clip may be
    // dropped onto another line.
    void onItemChangeing(LONG kind, LONG, LONG, LONG& start, LONG&, LONG&, LONG&) override
    {
        if (kind == 2)
            start -= start % 48000;
    }
    void onMoveSelDrag(IATimeLine*, LONG& accept) override { accept = 0; }
};

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool asExpected = false;
    {
        ComPtr<IATimeLines> timeLines;
        if (FAILED(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                    timeLines.putVoid()))) {
            std::fprintf(stderr, "cannot create the control\n");
            return 1;
        }

        PrintingEvents events;
        if (FAILED(events.connect(timeLines.get()))) {  // disconnected again by its destructor
            std::fprintf(stderr, "cannot connect to the control's events\n");
            return 1;
        }

        ComPtr<IATimeLine> line;
        timeLines->Add(line.put());
        line->put_Caption(nuv::Bstr("Drums").get());

        ComPtr<IASelection> clip;  // null: the line creates the selection
        line->AddSelection(clip.put());
        clip->SetPos(48000, 96000);  // one to two seconds at the default 48 kHz

        timeLines->put_SelectedIndex(0);        // raises SelectItem
        timeLines->SetViewRange(0, 48000 * 4);  // raises ViewRangeChange

        LONG start = 0, end = 0, count = 0;
        clip->get_StartPos(&start);
        clip->get_EndPos(&end);
        timeLines->get_Count(&count);
        nuv::Bstr caption;
        line->get_Caption(caption.put());
        std::printf("%d line, \"%s\", with a clip from %d to %d\n", count, caption.utf8().c_str(), start, end);

        asExpected = count == 1 && start == 48000 && end == 96000 && events.events == 2;
    }  // the last release of the control
    CoUninitialize();
    return asExpected ? 0 : 1;
}
