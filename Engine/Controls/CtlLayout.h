// Ui::CLayout: nested rows and columns of a frame's children. A window
// describes its children once (groups, frames and spaces, each with a
// placement), then measures the description and applies it to its client
// rectangle from its measure and layout messages. Each placed item may
// consume a strip of the remaining space from the edge it is anchored to;
// the placing itself is the frame system's margins operations.
//
// Misuse (a member outside a group, an unclosed group, conflicting flags)
// is a fatal assertion. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <vector>

namespace Ui {

class CLayout {
public:
    // Margin flags, the frame system's placement flags.
    enum : uint32_t {
        BOTTOM = 0x01,
        CENTER = 0x02,
        LEFT = 0x04,
        RIGHT = 0x08,
        TOP = 0x10,
        FILL_H = 0x20,
        FILL_V = 0x40,
        CONSUME_H = 0x80,
        CONSUME_V = 0x100,
        HORIZONTAL_MASK = 0x2e,
        VERTICAL_MASK = 0x53,
    };
    enum NodeType : uint32_t {
        CODE_COLUMN = 0,
        CODE_FRAME = 1,
        CODE_SPACE = 2,
        CODE_ROW = 3,
    };
    enum DimsType : uint32_t {
        DIMS_MAX = 0,    // a 0 dimension means unlimited
        DIMS_MIN = 1,
        DIMS_FIXED = 2,  // a 0 dimension leaves that axis free
    };
    // Horizontal placements: 0 left, 1 centre, 2 right, 3 fill. Vertical
    // placements: 0 top, 1 centre, 2 bottom, 3 fill.
    enum : uint32_t { PLACE_NEAR = 0, PLACE_CENTER = 1, PLACE_FAR = 2, PLACE_FILL = 3 };

    struct SizeNode {
        enum : uint8_t { DIMS_FLAG_MAX = 0x1, DIMS_FLAG_MIN = 0x2, DIMS_FLAG_FIXED = 0x4, DIMS_FLAG_KEEP_HIDDEN = 0x8 };
        uint32_t m_id = 0;       // child code of a frame node
        float m_amount = 0;      // extent of a space node
        MathVec2 m_dims = {};
        uint8_t m_dimsFlags = 0;
        float m_margins[4] = {};  // left, bottom, right, top
        uint32_t m_marginFlags = 0;
        uint32_t m_nodeType = CODE_FRAME;

        void SetDims(MathVec2 dims, uint32_t dimsType);
        void SetMargins(float left, float bottom, float right, float top);
        void SetKeepHidden(bool keep);
    };

    CLayout() = default;
    virtual ~CLayout();
    CLayout(const CLayout&) = delete;
    CLayout& operator=(const CLayout&) = delete;

    void Clear();
    void SetFrame(FrameId frameId) { m_frameId = frameId; }
    FrameId GetFrame() const { return m_frameId; }

    SizeNode* BeginColumn(uint32_t hPlace, uint32_t vPlace, bool consume);
    SizeNode* BeginRow(uint32_t hPlace, uint32_t vPlace, bool consume);
    void EndGroup();
    SizeNode* AddFrame(uint32_t childCode, uint32_t hPlace, uint32_t vPlace, bool consume);
    SizeNode* AddSpace(float amount, uint32_t hPlace, uint32_t vPlace);

    // The size the description needs within maxSize (0: unlimited); (0, 0)
    // without nodes.
    void Measure(MathVec2* size, MathVec2 maxSize) const;
    // Places every frame inside the margins, which shrink by what is
    // consumed; nothing without nodes.
    void Apply(MathRect* margins) const;

    // Applied to space nodes: drops the horizontal bits unless CONSUME_H is
    // set and the vertical bits unless CONSUME_V is set.
    virtual uint32_t AdjustMarginFlags(uint32_t flags) const;

    unsigned NodeCount() const { return unsigned(m_nodes.size()); }

private:
    SizeNode* Append(uint32_t type, uint32_t flags);
    bool IsActive(const SizeNode& node) const;
    unsigned MeasureNode(unsigned index, MathVec2 available, uint32_t allowed, MathVec2* size) const;
    unsigned SkipNode(unsigned index) const;
    unsigned ApplyNode(unsigned index, MathRect* margins, uint32_t allowed) const;
    void CheckComplete() const;

    FrameId m_frameId = 0;
    std::vector<SizeNode*> m_nodes;  // pre-order; a group is closed by a null entry
};

}  // namespace Ui
