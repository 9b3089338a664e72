// The end of an envelope edge drag, and the selection's gain curve for the mixdown.
#include "model/Selection.h"

#include <algorithm>
#include <new>

namespace nuv::model {

void Selection::endEnvelopeEdgeDrag()
{
    m_state.envelope.endEdgeDrag(static_cast<float>(m_state.startPos), static_cast<float>(m_state.endPos));
    // The frames of the drag drew the envelope on the range it had at the
    // press; the line's cached picture must not keep that.
    changeNotification();
}

HRESULT Selection::GetLineArray(LONG startSample, LONG endSample, SAFEARRAY** pArray)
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
                m_state.envelope.fillGains(startSample, gains);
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

}  // namespace nuv::model
