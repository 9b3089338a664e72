// The bytes as the document of a whole control (PutXMLString); the first
// byte also picks the Flag, so that keeping leading lines is exercised.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nuv::fuzz;
    ComPtr<IATimeLines> control = newControl();
    for (int i = 0; i < 2; ++i) {
        ComPtr<IATimeLine> line;
        control->Add(line.put());
    }
    const SHORT flag = size > 0 ? static_cast<SHORT>(data[0] % 4) - 1 : 0;

    control->PutXMLString(flag, textOf(data, size).get());
    nuv::Bstr first;
    control->GetXMLString(0, first.put());
    control->PutXMLString(0, first.get());
    nuv::Bstr second;
    control->GetXMLString(0, second.put());
    requireStable(first, second);
    return 0;
}
