// The end of an envelope edge drag.
#include "model/Selection.h"

namespace nuv::model {

void Selection::endEnvelopeEdgeDrag()
{
    m_state.envelope.endEdgeDrag(static_cast<float>(m_state.startPos), static_cast<float>(m_state.endPos));
    // The frames of the drag drew the envelope on the range it had at the
    // press; the line's cached picture must not keep that.
    changeNotification();
}

}  // namespace nuv::model
