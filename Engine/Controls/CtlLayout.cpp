// The row and column layout: the description is a flat pre-order array of
// nodes walked by index, with nodes taken from a pool shared by every
// layout, so measuring and applying allocate nothing.
#include "Engine/Controls/CtlLayout.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <algorithm>
#include <limits>

namespace Ui {

namespace {

constexpr float kUnlimited = 100000.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Game thread only, like the frames the layouts place. The free nodes go
// with the process.
struct NodePool {
    std::vector<CLayout::SizeNode*> free;
    ~NodePool() {
        for (CLayout::SizeNode* node : free)
            delete node;
    }
};

std::vector<CLayout::SizeNode*>& Pool() {
    static NodePool s_pool;
    return s_pool.free;
}

CLayout::SizeNode* PoolTake() {
    std::vector<CLayout::SizeNode*>& pool = Pool();
    if (pool.empty())
        return new CLayout::SizeNode;
    CLayout::SizeNode* node = pool.back();
    pool.pop_back();
    *node = CLayout::SizeNode{};
    return node;
}

void PoolGive(CLayout::SizeNode* node) {
    if (node)
        Pool().push_back(node);
}

uint32_t PlacementFlags(uint32_t hPlace, uint32_t vPlace, bool consume) {
    uint32_t flags = 0;
    switch (hPlace) {
    case CLayout::PLACE_NEAR: flags |= CLayout::LEFT; break;
    case CLayout::PLACE_CENTER: flags |= CLayout::CENTER; break;
    case CLayout::PLACE_FAR: flags |= CLayout::RIGHT; break;
    case CLayout::PLACE_FILL: flags |= CLayout::FILL_H; break;
    default: FATAL("No valid case for switch variable 'hPlace'");
    }
    switch (vPlace) {
    case CLayout::PLACE_NEAR: flags |= CLayout::TOP; break;
    case CLayout::PLACE_CENTER: flags |= CLayout::CENTER; break;
    case CLayout::PLACE_FAR: flags |= CLayout::BOTTOM; break;
    case CLayout::PLACE_FILL: flags |= CLayout::FILL_V; break;
    default: FATAL("No valid case for switch variable 'vPlace'");
    }
    if (consume) {
        if (hPlace != CLayout::PLACE_CENTER)
            flags |= CLayout::CONSUME_H;
        if (vPlace != CLayout::PLACE_CENTER)
            flags |= CLayout::CONSUME_V;
    }
    return flags;
}

void CheckFlags(uint32_t flags) {
    ASSERTMSG(flags & CLayout::HORIZONTAL_MASK, "marginFlags & HORIZONTAL_MASK");
    ASSERTMSG(flags & CLayout::VERTICAL_MASK, "marginFlags & VERTICAL_MASK");
    ASSERTMSG(!((flags & CLayout::LEFT) && (flags & CLayout::RIGHT)), "!(LEFT && RIGHT)");
    ASSERTMSG(!((flags & CLayout::BOTTOM) && (flags & CLayout::TOP)), "!(BOTTOM && TOP)");
    ASSERTMSG(!((flags & CLayout::FILL_H) && (flags & (CLayout::LEFT | CLayout::RIGHT))), "!(FILL_H && (LEFT || RIGHT))");
    ASSERTMSG(!((flags & CLayout::FILL_V) && (flags & (CLayout::BOTTOM | CLayout::TOP))), "!(FILL_V && (BOTTOM || TOP))");
}

bool IsGroup(uint32_t type) {
    return type == CLayout::CODE_ROW || type == CLayout::CODE_COLUMN;
}

// Whether the node is centred on an axis: CENTER without another
// placement of that axis.
bool CentredH(uint32_t flags) {
    return (flags & CLayout::CENTER) && !(flags & (CLayout::LEFT | CLayout::RIGHT | CLayout::FILL_H));
}
bool CentredV(uint32_t flags) {
    return (flags & CLayout::CENTER) && !(flags & (CLayout::BOTTOM | CLayout::TOP | CLayout::FILL_V));
}

}  // namespace

// Nodes -----------------------------------------------------------------------------

void CLayout::SizeNode::SetDims(MathVec2 dims, uint32_t dimsType) {
    m_dimsFlags &= DIMS_FLAG_KEEP_HIDDEN;
    switch (dimsType) {
    case DIMS_MAX:
        m_dims = {dims.x ? dims.x : kUnlimited, dims.y ? dims.y : kUnlimited};
        m_dimsFlags |= DIMS_FLAG_MAX;
        break;
    case DIMS_MIN:
        m_dims = dims;
        m_dimsFlags |= DIMS_FLAG_MIN;
        break;
    case DIMS_FIXED:
        m_dims = dims;
        m_dimsFlags |= DIMS_FLAG_FIXED;
        break;
    default:
        FATAL("No valid case for switch variable 'dimsType'");
    }
}

void CLayout::SizeNode::SetMargins(float left, float bottom, float right, float top) {
    m_margins[0] = left;
    m_margins[1] = bottom;
    m_margins[2] = right;
    m_margins[3] = top;
}

void CLayout::SizeNode::SetKeepHidden(bool keep) {
    if (keep)
        m_dimsFlags |= DIMS_FLAG_KEEP_HIDDEN;
    else
        m_dimsFlags &= uint8_t(~DIMS_FLAG_KEEP_HIDDEN);
}

// Building ---------------------------------------------------------------------------

CLayout::~CLayout() {
    Clear();
}

void CLayout::Clear() {
    for (SizeNode* node : m_nodes)
        PoolGive(node);
    m_nodes.clear();
}

CLayout::SizeNode* CLayout::Append(uint32_t type, uint32_t flags) {
    CheckFlags(flags);
    SizeNode* node = PoolTake();
    node->m_nodeType = type;
    node->m_marginFlags = flags;
    node->m_dims = {kInfinity, kInfinity};
    node->m_dimsFlags = SizeNode::DIMS_FLAG_MAX;
    if (m_nodes.empty())
        m_nodes.reserve(64);
    m_nodes.push_back(node);
    return node;
}

CLayout::SizeNode* CLayout::BeginColumn(uint32_t hPlace, uint32_t vPlace, bool consume) {
    return Append(CODE_COLUMN, PlacementFlags(hPlace, vPlace, consume));
}

CLayout::SizeNode* CLayout::BeginRow(uint32_t hPlace, uint32_t vPlace, bool consume) {
    return Append(CODE_ROW, PlacementFlags(hPlace, vPlace, consume));
}

void CLayout::EndGroup() {
    ASSERTMSG(!m_nodes.empty(), "m_nodes.Count() != 0");
    m_nodes.push_back(nullptr);
}

CLayout::SizeNode* CLayout::AddFrame(uint32_t childCode, uint32_t hPlace, uint32_t vPlace, bool consume) {
    ASSERTMSG(!m_nodes.empty(), "m_nodes.Count() != 0");
    SizeNode* node = Append(CODE_FRAME, PlacementFlags(hPlace, vPlace, consume));
    node->m_id = childCode;
    return node;
}

CLayout::SizeNode* CLayout::AddSpace(float amount, uint32_t hPlace, uint32_t vPlace) {
    ASSERTMSG(!m_nodes.empty(), "m_nodes.Count() != 0");
    const uint32_t flags = PlacementFlags(hPlace, vPlace, true);
    ASSERTMSG(!(flags & (FILL_H | FILL_V)), "!IS_TRUE(marginFlags & (FILL_H | FILL_V))");
    SizeNode* node = Append(CODE_SPACE, flags);
    node->m_amount = amount;
    return node;
}

uint32_t CLayout::AdjustMarginFlags(uint32_t flags) const {
    if (!(flags & CONSUME_H))
        flags &= ~uint32_t(HORIZONTAL_MASK);
    if (!(flags & CONSUME_V))
        flags &= ~uint32_t(VERTICAL_MASK);
    return flags;
}

// Walks --------------------------------------------------------------------------------

bool CLayout::IsActive(const SizeNode& node) const {
    if (node.m_nodeType != CODE_FRAME)
        return true;
    const FrameId child = FrameGetChild(m_frameId, node.m_id);
    if (!child)
        return false;
    return FrameIsShown(child) || (node.m_dimsFlags & SizeNode::DIMS_FLAG_KEEP_HIDDEN);
}

void CLayout::CheckComplete() const {
    ASSERTMSG(m_frameId, "m_frameId");
    ASSERTMSG(m_nodes.back() == nullptr, "*m_nodes.Top() == NULL");
}

unsigned CLayout::SkipNode(unsigned index) const {
    const SizeNode* node = m_nodes[index];
    ASSERTMSG(node, "node != NULL");
    if (!IsGroup(node->m_nodeType))
        return index + 1;
    unsigned at = index + 1;
    while (at < m_nodes.size() && m_nodes[at])
        at = SkipNode(at);
    ASSERTMSG(at < m_nodes.size(), "node == NULL");
    return at + 1;
}

unsigned CLayout::MeasureNode(unsigned index, MathVec2 available, uint32_t allowed, MathVec2* size) const {
    const SizeNode& node = *m_nodes[index];
    const float mh = node.m_margins[0] + node.m_margins[2];
    const float mv = node.m_margins[1] + node.m_margins[3];
    const bool active = IsActive(node);
    const bool fixed = node.m_dimsFlags & SizeNode::DIMS_FLAG_FIXED;
    if (node.m_dimsFlags & SizeNode::DIMS_FLAG_MAX) {
        available.x = std::min(available.x, node.m_dims.x);
        available.y = std::min(available.y, node.m_dims.y);
    }
    const bool fullyFixed = fixed && node.m_dims.x != 0 && node.m_dims.y != 0;
    if (fixed && !fullyFixed) {
        if (node.m_dims.x != 0)
            available.x = node.m_dims.x;
        if (node.m_dims.y != 0)
            available.y = node.m_dims.y;
    }
    MathVec2 inner = {std::max(available.x - mh, 0.0f), std::max(available.y - mv, 0.0f)};
    MathVec2 s = {0, 0};
    unsigned next = index + 1;

    if (IsGroup(node.m_nodeType)) {
        const bool row = node.m_nodeType == CODE_ROW;
        const uint32_t memberAllowed = row ? CONSUME_H : CONSUME_V;
        while (true) {
            ASSERTMSG(next < m_nodes.size(), "node == NULL");
            const SizeNode* member = m_nodes[next];
            if (!member)
                break;
            MathVec2 ms = {0, 0};
            const unsigned after = MeasureNode(next, inner, memberAllowed, &ms);
            ms.x = std::min(ms.x, inner.x);
            ms.y = std::min(ms.y, inner.y);
            if (!fullyFixed) {
                const bool consumes = member->m_marginFlags & (CONSUME_H | CONSUME_V);
                if (row) {
                    ASSERTMSG(member->m_marginFlags & HORIZONTAL_MASK,
                              "thisNode->m_nodeType != CODE_ROW || IS_TRUE(node->m_marginFlags & HORIZONTAL_MASK)");
                    if (consumes) {
                        s.x += ms.x;
                        inner.x -= ms.x;
                        ASSERTMSG(inner.x >= -0.001f, "localMaxDims.x >= 0.0f");
                        inner.x = std::max(inner.x, 0.0f);
                    } else {
                        s.x = std::max(s.x, ms.x);
                    }
                    s.y = std::max(s.y, ms.y);
                } else {
                    ASSERTMSG(member->m_marginFlags & VERTICAL_MASK,
                              "thisNode->m_nodeType != CODE_COLUMN || IS_TRUE(node->m_marginFlags & VERTICAL_MASK)");
                    if (consumes) {
                        s.y += ms.y;
                        inner.y -= ms.y;
                        ASSERTMSG(inner.y >= -0.001f, "localMaxDims.y >= 0.0f");
                        inner.y = std::max(inner.y, 0.0f);
                    } else {
                        s.y = std::max(s.y, ms.y);
                    }
                    s.x = std::max(s.x, ms.x);
                }
            }
            next = after;
        }
        ++next;  // the group's closing entry
    } else if (node.m_nodeType == CODE_FRAME) {
        if (active && !fullyFixed)
            s = FrameMeasure(FrameGetChild(m_frameId, node.m_id), inner);
    } else {
        ASSERTMSG(!fullyFixed, "!skipQuery");
        const uint32_t flags = AdjustMarginFlags(node.m_marginFlags & ~((CONSUME_H | CONSUME_V) & ~allowed));
        if (flags & (LEFT | RIGHT))
            s.x = node.m_amount;
        else if (flags & (BOTTOM | TOP))
            s.y = node.m_amount;
    }

    if (active) {
        if (fixed) {
            if (node.m_dims.x != 0)
                s.x = node.m_dims.x;
            if (node.m_dims.y != 0)
                s.y = node.m_dims.y;
        }
        if (node.m_dimsFlags & SizeNode::DIMS_FLAG_MIN) {
            if (node.m_dims.x != 0)
                s.x = std::max(s.x, node.m_dims.x);
            if (node.m_dims.y != 0)
                s.y = std::max(s.y, node.m_dims.y);
        }
        s.x += mh;
        s.y += mv;
    }
    if (inner.x == 0)
        s.x = available.x;
    if (inner.y == 0)
        s.y = available.y;
    *size = s;
    return next;
}

unsigned CLayout::ApplyNode(unsigned index, MathRect* margins, uint32_t allowed) const {
    const SizeNode& node = *m_nodes[index];
    const MathRect m = *margins;
    ASSERTMSG(MathRectIsValid(m), "MathRectIsValid(localMargins)");
    MathRect r = m;
    uint32_t flags = node.m_marginFlags;
    if ((flags & (HORIZONTAL_MASK | VERTICAL_MASK)) == CENTER)
        flags = CENTER;
    else
        flags = (flags & ~(CONSUME_H | CONSUME_V)) | (flags & allowed);
    const bool active = IsActive(node);
    const float left = node.m_margins[0], bottom = node.m_margins[1];
    const float right = node.m_margins[2], top = node.m_margins[3];

    if (active) {
        const bool centreH = CentredH(flags), centreV = CentredV(flags);
        if ((flags & LEFT) || centreH || (flags & FILL_H)) {
            if (left)
                FrameMarginsInset(left, FRAME_MARGIN_EDGE_X0, &r);
        }
        if ((flags & RIGHT) || centreH || (flags & FILL_H)) {
            if (right)
                FrameMarginsInset(right, FRAME_MARGIN_EDGE_X1, &r);
        }
        if ((flags & BOTTOM) || centreV || (flags & FILL_V)) {
            if (bottom)
                FrameMarginsInset(bottom, FRAME_MARGIN_EDGE_Y0, &r);
        }
        if ((flags & TOP) || centreV || (flags & FILL_V)) {
            if (top)
                FrameMarginsInset(top, FRAME_MARGIN_EDGE_Y1, &r);
        }
    }

    unsigned next = index + 1;
    if (IsGroup(node.m_nodeType)) {
        MathVec2 measured = {0, 0};
        MathVec2 limit = {r.x1 - r.x0 + left + right, r.y1 - r.y0 + bottom + top};
        MeasureNode(index, limit, allowed, &measured);
        const float w = std::max(measured.x - left - right, 0.0f);
        const float h = std::max(measured.y - bottom - top, 0.0f);
        MathRect g = r;
        if (flags & BOTTOM)
            g.y1 = std::min(r.y1, r.y0 + h);
        else if (flags & TOP)
            g.y0 = std::max(r.y0, r.y1 - h);
        else if (CentredV(flags)) {
            const float y = r.y0 + std::max((r.y1 - r.y0 - h) * 0.5f, 0.0f);
            g.y0 = y;
            g.y1 = std::min(r.y1, y + h);
        }
        if (flags & LEFT)
            g.x1 = std::min(r.x1, r.x0 + w);
        else if (flags & RIGHT)
            g.x0 = std::max(r.x0, r.x1 - w);
        else if (CentredH(flags)) {
            const float x = r.x0 + std::max((r.x1 - r.x0 - w) * 0.5f, 0.0f);
            g.x0 = x;
            g.x1 = std::min(r.x1, x + w);
        }
        const uint32_t memberAllowed = node.m_nodeType == CODE_ROW ? CONSUME_H : CONSUME_V;
        MathRect inner = g;
        while (true) {
            ASSERTMSG(next < m_nodes.size(), "node == NULL");
            if (!m_nodes[next])
                break;
            next = ApplyNode(next, &inner, memberAllowed);
        }
        ++next;
        if (flags & CONSUME_V) {
            if (flags & BOTTOM)
                r.y0 = std::min(r.y0 + h, r.y1);
            else if (flags & TOP)
                r.y1 = std::max(r.y1 - h, r.y0);
        } else if (flags & CONSUME_H) {
            if (flags & LEFT)
                r.x0 = std::min(r.x0 + w, r.x1);
            else if (flags & RIGHT)
                r.x1 = std::max(r.x1 - w, r.x0);
        }
    } else if (node.m_nodeType == CODE_FRAME) {
        if (active) {
            FrameMarginsParams params = {};
            const bool fixed = node.m_dimsFlags & SizeNode::DIMS_FLAG_FIXED;
            const bool minimum = node.m_dimsFlags & SizeNode::DIMS_FLAG_MIN;
            if (node.m_dims.x != 0 && fixed && !(flags & FILL_H)) {
                params.inputMask |= FrameMarginsParams::INPUT_WIDTH_EXACT;
                params.width = node.m_dims.x;
            } else if (minimum) {
                // A minimum of 0 on an axis leaves that axis to the frame's own size.
                params.inputMask |= FrameMarginsParams::INPUT_WIDTH_MIN;
                params.width = node.m_dims.x;
            } else if (!fixed) {
                params.inputMask |= FrameMarginsParams::INPUT_WIDTH_MAX;
                params.width = std::max(node.m_dims.x - left - right, 0.0f);
            }
            if (node.m_dims.y != 0 && fixed && !(flags & FILL_V)) {
                params.inputMask |= FrameMarginsParams::INPUT_HEIGHT_EXACT;
                params.height = node.m_dims.y;
            } else if (minimum) {
                params.inputMask |= FrameMarginsParams::INPUT_HEIGHT_MIN;
                params.height = node.m_dims.y;
            } else if (!fixed) {
                params.inputMask |= FrameMarginsParams::INPUT_HEIGHT_MAX;
                params.height = std::max(node.m_dims.y - bottom - top, 0.0f);
            }
            FramePlaceInMargins(FrameGetChild(m_frameId, node.m_id), flags, &r, &params);
        }
    } else {
        const uint32_t spaceFlags = AdjustMarginFlags(flags);
        FrameMarginsInset(node.m_amount, spaceFlags & EDGE_FLAGS, &r);
    }

    if (active) {
        if (flags & CONSUME_H) {
            if ((flags & LEFT) && right)
                r.x0 = std::min(r.x0 + right, r.x1);
            else if ((flags & RIGHT) && left)
                r.x1 = std::max(r.x1 - left, r.x0);
        } else if (left || right) {
            r.x0 = m.x0;
            r.x1 = m.x1;
        }
        if (flags & CONSUME_V) {
            if ((flags & BOTTOM) && top)
                r.y0 = std::min(r.y0 + top, r.y1);
            else if ((flags & TOP) && bottom)
                r.y1 = std::max(r.y1 - bottom, r.y0);
        } else if (bottom || top) {
            r.y0 = m.y0;
            r.y1 = m.y1;
        }
    }
    ASSERTMSG(MathRectIsValid(r), "MathRectIsValid(localMargins)");
    *margins = r;
    return next;
}

void CLayout::Measure(MathVec2* size, MathVec2 maxSize) const {
    ASSERT(size);
    *size = {0, 0};
    if (m_nodes.empty())
        return;
    CheckComplete();
    const MathVec2 available = {maxSize.x ? maxSize.x : kUnlimited, maxSize.y ? maxSize.y : kUnlimited};
    const unsigned end = MeasureNode(0, available, CONSUME_V, size);
    ASSERTMSG(end == m_nodes.size(), "index == m_nodes.Count() - 1");
}

void CLayout::Apply(MathRect* margins) const {
    ASSERT(margins);
    if (m_nodes.empty())
        return;
    CheckComplete();
    const unsigned end = ApplyNode(0, margins, CONSUME_V);
    ASSERTMSG(end == m_nodes.size(), "index == m_nodes.Count() - 1");
}

}  // namespace Ui
