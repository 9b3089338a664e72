// SetVideoArray: the host hands a frame of its video (see model::Selection::setVideoArray).
#include "automation/SelectionFace.h"


namespace nuv::automation {


HRESULT SelectionFace::SetVideoArray(SAFEARRAY** pArray)
{
    return onUiThread([&] {
        setVideoArray(pArray ? *pArray : nullptr);
        return S_OK;
    });
}

}  // namespace nuv::automation
