// Linked from the model's objects and the layers below it only (no
// persistence, no automation faces, no drawing of the control): the link
// fails when a model file reaches up.  Running it checks that a model object
// works on its own.
#include "model/ParamList.h"

#include <cstdio>

int main()
{
    nuv::model::ParamList params;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 7;
    LONG count = 0;
    if (FAILED(params.add(value)) || (count = params.count()) != 1) {
        std::fprintf(stderr, "a parameter list without the layers above the model does not work\n");
        return 1;
    }
    return 0;
}
