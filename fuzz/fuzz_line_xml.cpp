// The bytes as the XMLString of a line of a control.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nuv::fuzz;
    ComPtr<IATimeLines> control = newControl();
    ComPtr<IATimeLine> line;
    control->Add(line.put());

    line->put_XMLString(textOf(data, size).get());
    nuv::Bstr first;
    line->get_XMLString(first.put());
    line->put_XMLString(first.get());
    nuv::Bstr second;
    line->get_XMLString(second.put());
    requireStable(first, second);
    return 0;
}
