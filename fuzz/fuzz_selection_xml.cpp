// The bytes as the XMLString of a selection on a line of a control.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nuv::fuzz;
    ComPtr<IATimeLines> control = newControl();
    ComPtr<IATimeLine> line;
    control->Add(line.put());
    ComPtr<IASelection> selection;
    line->AddSelection(selection.put());

    selection->put_XMLString(textOf(data, size).get());
    nuv::Bstr first;
    selection->get_XMLString(first.put());
    selection->put_XMLString(first.get());
    nuv::Bstr second;
    selection->get_XMLString(second.put());
    requireStable(first, second);
    return 0;
}
