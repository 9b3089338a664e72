#include "EventPrinter.h"

#include <string>

namespace nuv::tools {

const char* eventName(DISPID id)
{
    static const char* const kNames[] = {
        "?",               "MouseDown",         "SelectItem",      "ItemChange",      "MouseUp",
        "PosChange",       "ItemCheck",         "CaptionMouseDown", "LineMouseDown",  "PosChanging",
        "ItemChangeing",   "ViewRangeChange",   "KeyDown",         "KeyUp",           "StartSelDrag",
        "MoveSelDrag",     "EndSelDrag",        "MarkerPosChange", "MarkerPosChanging", "EndDrawing",
        "StartDrawing",    "SituationChange",   "StartLineDrag",   "MoveLineDrag",    "EndLineDrag",
        "MouseDblClickSelection", "MouseDblClickHeader", "OperationProcess", "SelectSelection",
    };
    return id > 0 && id < static_cast<DISPID>(std::size(kNames)) ? kNames[id] : kNames[0];
}

namespace {

std::string describe(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I4: return std::to_string(v.lVal);
    case VT_I2: return std::to_string(v.iVal) + "s";
    case VT_UI1: return "key " + std::to_string(v.bVal);
    case VT_I4 | VT_BYREF: return "&" + std::to_string(v.plVal ? *v.plVal : 0);
    case VT_DISPATCH: {
        if (!v.pdispVal)
            return "null";
        IATimeLine* line = nullptr;
        if (SUCCEEDED(v.pdispVal->QueryInterface(IID_IATimeLine, reinterpret_cast<void**>(&line)))) {
            LONG index = -1;
            line->get_Index(&index);
            line->Release();
            return "line " + std::to_string(index);
        }
        IASelection* selection = nullptr;
        if (SUCCEEDED(v.pdispVal->QueryInterface(IID_IASelection, reinterpret_cast<void**>(&selection)))) {
            LONG index = -1;
            selection->get_Index(&index);
            selection->Release();
            return "selection " + std::to_string(index);
        }
        return "object";
    }
    default: return "vt " + std::to_string(v.vt);
    }
}

}  // namespace

HRESULT EventPrinter::QueryInterface(REFIID riid, void** ppv)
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

ULONG EventPrinter::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT EventPrinter::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT EventPrinter::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    ++m_count;
    std::string line = "event " + std::string(eventName(id)) + " (" + std::to_string(id) + ")";
    const UINT count = params ? params->cArgs : 0;
    for (UINT i = count; i-- > 0;)  // rgvarg holds the last argument first
        line += (i + 1 == count ? ": " : ", ") + describe(params->rgvarg[i]);
    std::fprintf(m_out, "%s\n", line.c_str());
    return S_OK;
}

}  // namespace nuv::tools
