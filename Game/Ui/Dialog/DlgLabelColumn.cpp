// Row label columns (see DlgLabelColumn.h).
#include "Game/Ui/Dialog/DlgLabelColumn.h"

#include "Engine/Frame/FrameRect.h"

#include <algorithm>

void DlgLabelColumn::Fit(FrameId parent) {
    if (m_fitted)
        return;
    m_fitted = true;
    float width = 0;
    for (const Label& label : m_labels)
        if (const FrameId frame = FrameGetChild(parent, label.childCode))
            width = std::max(width, FrameMeasureUnconstrained(frame).x);
    // The limit caps the padded width: a widest label of 90 with pad 10 and limit 95 gives 95.
    // Labels without a frame add nothing.
    width = std::min(width + m_pad, m_limit);
    for (const Label& label : m_labels)
        label.node->SetDims({width, 0}, Ui::CLayout::DIMS_FIXED);
}
