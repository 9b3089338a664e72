// A complete small host of the timeline control: it creates the control,
// connects an event sink, builds a line with one clip, makes changes that
// raise events, and reads back what the control holds.
#include <nuv/NuvAudioTimeLines.h>

#include <cstdio>

// The host's event sink: an IDispatch connected to _IATimeLinesEvents.
// Arguments arrive last first; by-reference longs as VT_I4 | VT_BYREF.
class PrintingSink final : public IDispatch {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IATimeLinesEvents) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The sink lives on main's stack: counting is all it needs.
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return --m_refs; }
    HRESULT GetTypeInfoCount(UINT* count) override { return count ? (*count = 0, S_OK) : E_POINTER; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        switch (id) {
        case DISPID_SelectItem:  // ItemIndex
            std::printf("event: line %d is about to be selected\n", params->rgvarg[0].lVal);
            break;
        case DISPID_ViewRangeChange:
            std::printf("event: the visible range was set\n");
            break;
        case DISPID_EndDrawing:
            std::printf("event: no drawing work left\n");
            break;
        default:
            std::printf("event: %d\n", id);
        }
        ++events;
        return S_OK;
    }

    int events = 0;

private:
    ULONG m_refs = 0;
};

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PrintingSink sink;
    bool asExpected = false;
    {
        ComPtr<IATimeLines> timeLines;
        if (FAILED(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                    timeLines.putVoid()))) {
            std::fprintf(stderr, "cannot create the control\n");
            return 1;
        }

        ComPtr<IConnectionPointContainer> container = timeLines.as<IConnectionPointContainer>();
        ComPtr<IConnectionPoint> point;
        DWORD cookie = 0;
        container->FindConnectionPoint(DIID__IATimeLinesEvents, point.put());
        point->Advise(&sink, &cookie);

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

        point->Unadvise(cookie);
        asExpected = count == 1 && start == 48000 && end == 96000 && sink.events == 2;
    }  // the last release of the control
    CoUninitialize();
    return asExpected ? 0 : 1;
}
