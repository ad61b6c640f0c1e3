// A column of row labels in a page's layout, as wide as its widest label.
// The labels are measured when the layout is first measured or applied,
// not when it is described: a page describes its layout as it is made,
// before most label texts have arrived, and describes it again whenever a
// label changes size, so a measure taken then would be thrown away.
// Game thread only.
#pragma once

#include "Engine/Controls/CtlLayout.h"
#include "Engine/Frame/Frame.h"

#include <cstdint>
#include <vector>

class DlgLabelColumn {
public:
    // pad is added to the widest label; the result is at most limit.
    DlgLabelColumn(float pad, float limit) : m_pad(pad), m_limit(limit) {}

    // Forgets the labels of the previous description.
    void Reset() {
        m_labels.clear();
        m_fitted = false;
    }
    // Adds a label's layout node; its width is set by Fit.
    void Add(uint32_t childCode, Ui::CLayout::SizeNode* node) { m_labels.push_back({childCode, node}); }
    // Sets every label node's width, once per description.
    void Fit(FrameId parent);

private:
    struct Label {
        uint32_t childCode;
        Ui::CLayout::SizeNode* node;
    };
    std::vector<Label> m_labels;
    float m_pad, m_limit;
    bool m_fitted = false;
};
