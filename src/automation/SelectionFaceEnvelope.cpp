// The selection's gain curve for the mixdown.
#include "automation/SelectionFace.h"

#include <algorithm>
#include <new>
#include <span>

namespace nuv::automation {


HRESULT SelectionFace::GetLineArray(LONG startSample, LONG endSample, SAFEARRAY** pArray)
{
    return onUiThread([&] {
        if (!pArray)
            return E_POINTER;
        // An end before the start gives an empty array rather than a huge one.
        const int64_t count = std::max<int64_t>(0, int64_t{endSample} - startSample);
        SAFEARRAY* array = SafeArrayCreateVector(VT_R4, 0, static_cast<ULONG>(count));
        if (!array)
            return E_OUTOFMEMORY;
        if (count > 0) {
            void* data = nullptr;
            if (SafeArrayAccessData(array, &data) != S_OK) {
                SafeArrayDestroy(array);
                return E_UNEXPECTED;
            }
            const std::span<float> gains(static_cast<float*>(data), static_cast<std::size_t>(count));
            try {
                state().envelope.fillGains(startSample, gains);
            } catch (const std::bad_alloc&) {  // the filter's working buffers
                SafeArrayUnaccessData(array);
                SafeArrayDestroy(array);
                return E_OUTOFMEMORY;
            }
            SafeArrayUnaccessData(array);
        }
        // What the caller held there is not freed.
        *pArray = array;
        return S_OK;
    });
}

}  // namespace nuv::automation
