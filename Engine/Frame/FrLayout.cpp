// Frame layout rules: an ordered list of rules, one per child a frame places
// automatically, at one of nine anchor zones of the frame or next to, aligned
// with or centred on a child placed by an earlier rule. The same list serves
// the placing pass (moves and sizes the children) and the measuring pass
// (how much room the rules need). Rule coordinates run from the frame's
// top-left corner downwards.
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>

namespace {

// The side flags put a child next to its reference. The two groups below tell which axis a side
// works on, and so which size of the reference the REF flags use.
constexpr uint32_t kSideFlags = FRAME_LAYOUT_BELOW | FRAME_LAYOUT_RIGHT_OF | FRAME_LAYOUT_LEFT_OF | FRAME_LAYOUT_ABOVE;
constexpr uint32_t kHorizontalSides = FRAME_LAYOUT_RIGHT_OF | FRAME_LAYOUT_LEFT_OF;
constexpr uint32_t kVerticalSides = FRAME_LAYOUT_BELOW | FRAME_LAYOUT_ABOVE;
constexpr uint32_t kNoRef = ~0u;

}  // namespace

// One pass: the frame's size, the nine zones and the entries placed so far.
struct FrameLayoutState {
    float width, height;
    // Zones are numbered 3 * row + column, with column 0 the centre, 1 the left and 2 the right.
    // Each starts as an empty point on its anchor and grows with the children placed there. In a
    // 400 x 300 frame, zone 5 starts at (400, 150).
    MathRect zones[9];
    // The three arrays run in parallel: one index gives the anchors, code and rect of the same
    // entry, so they must be added to together.
    TArray<uint32_t> anchors{64};
    TArray<uint32_t> codes{64};
    TArray<MathRect> rects{16};

    FrameLayoutState(float w, float h) : width(w), height(h) {
        const float xs[3] = {w / 2, 0, w};  // columns: centre, left, right
        const float ys[3] = {0, h / 2, h};  // rows: top, middle, bottom
        for (unsigned row = 0; row < 3; ++row) {
            for (unsigned col = 0; col < 3; ++col)
                zones[3 * row + col] = {xs[col], ys[row], xs[col], ys[row]};
        }
    }

    // Without flags the result is 3, the middle of the frame, and RIGHT with BOTTOM gives 3 * 2 +
    // 2 = 8. LEFT wins over RIGHT and TOP over BOTTOM if both are set.
    static unsigned ZoneOf(uint32_t flags) {
        const unsigned row = (flags & FRAME_LAYOUT_TOP) ? 0 : (flags & FRAME_LAYOUT_BOTTOM) ? 2 : 1;
        const unsigned col = (flags & FRAME_LAYOUT_LEFT) ? 1 : (flags & FRAME_LAYOUT_RIGHT) ? 2 : 0;
        return 3 * row + col;
    }

    // The last entry of a child code (searching from the end), or kNoRef.
    unsigned FindLast(uint32_t code, unsigned before) const {
        // Only entries below before are searched. The test comes ahead of the decrement, so a
        // count of 0 ends the loop without wrapping.
        for (unsigned i = before; i-- > 0;) {
            if (codes[i] == code)
                return i;
        }
        return kNoRef;
    }

    float ZoneWidth(unsigned zone) const {
        const MathRect& z = zones[zone];
        // A centre column must stay symmetric about the middle, so its width is twice its longer
        // reach. In a frame 400 wide, a zone from 150 to 230 reaches 50 and 30, which counts as
        // 100.
        if (zone % 3 == 0)
            return 2 * std::max(z.x1 - width / 2, width / 2 - z.x0);
        return z.x1 - z.x0;
    }
    float ZoneHeight(unsigned zone) const {
        const MathRect& z = zones[zone];
        if (zone / 3 == 1)
            return 2 * std::max(z.y1 - height / 2, height / 2 - z.y0);
        return z.y1 - z.y0;
    }
    bool Filled(unsigned zone) const { return zones[zone].x0 < zones[zone].x1 && zones[zone].y0 < zones[zone].y1; }

    // Side, centre, side of one row or column.
    template <class Extent>
    float Line(unsigned side, unsigned centre, unsigned other, float gap, Extent extent) const {
        const unsigned filled = Filled(side) + Filled(centre) + Filled(other);
        float total;
        if (!Filled(centre)) {
            if (!Filled(side) && !Filled(other))
                return 0;
            total = extent(side) + extent(other);
        } else {
            // The centre stays in the middle only if both sides get the room of the larger one. A
            // centre of 100, a left zone of 30 and an empty right one need 100 + 2 * 30, plus one
            // gap for the two filled zones.
            total = extent(centre) + 2 * std::max(extent(side), extent(other));
        }
        // At least one zone is filled here because of the early return above, so the unsigned
        // subtraction cannot wrap.
        return total + float(filled - 1) * gap;
    }
};

// A layout rule. The frame owns its rules and destroys them, the last added
// first.
class FrameLayoutRule {
public:
    virtual ~FrameLayoutRule() = default;
    // Called in the measuring pass once every rule has been through Place, when the zones have
    // their final extents. It may raise the size; by default it leaves it alone.
    virtual void AdjustMeasured(const FrameLayoutState&, MathVec2*) const {}
    // With placing false the rule only records where its child would go. Both passes must add
    // their entries in rule order, since later rules look up earlier ones.
    virtual void Place(FrameLayoutState* state, Frame* owner, bool placing) const = 0;
    virtual bool MatchesChildCode(uint32_t) const { return false; }
};

namespace {

class FrameChildRule final : public FrameLayoutRule {
public:
    FrameChildRule(uint32_t code, uint32_t flags, uint32_t reference, MathVec2 a, MathVec2 b)
        : m_code(code), m_flags(flags), m_reference(reference), m_sizeA(a), m_sizeB(b) {}

    bool MatchesChildCode(uint32_t code) const override { return code == m_code; }
    void Place(FrameLayoutState* state, Frame* owner, bool placing) const override;
    void AdjustMeasured(const FrameLayoutState& state, MathVec2* size) const override;

private:
    // The flags decide how m_sizeA is read: as the offset with OFFSET, the minimum with MIN_SIZE,
    // the limit with MAX_SIZE alone, and a fixed size with none of them. m_sizeB is used only as
    // the limit when MIN_SIZE and MAX_SIZE are both set.
    bool ExplicitSize() const {
        return !(m_flags & (FRAME_LAYOUT_MAX_SIZE | FRAME_LAYOUT_MIN_SIZE | FRAME_LAYOUT_OFFSET));
    }

    uint32_t m_code;
    uint32_t m_flags;
    uint32_t m_reference;
    MathVec2 m_sizeA;
    MathVec2 m_sizeB;
};

float Gap() {
    return FrameTextStyleGetHeight(0);
}

// The extent of the zone group of anchor flags f.
MathRect GroupExtent(const FrameLayoutState& s, uint32_t f) {
    MathRect g;
    auto minLeft = [&](unsigned a, unsigned b, unsigned c) {
        return std::min({s.zones[a].x0, s.zones[b].x0, s.zones[c].x0});
    };
    auto maxRight = [&](unsigned a, unsigned b, unsigned c) {
        return std::max({s.zones[a].x1, s.zones[b].x1, s.zones[c].x1});
    };
    auto minTop = [&](unsigned a, unsigned b, unsigned c) {
        return std::min({s.zones[a].y0, s.zones[b].y0, s.zones[c].y0});
    };
    auto maxBottom = [&](unsigned a, unsigned b, unsigned c) {
        return std::max({s.zones[a].y1, s.zones[b].y1, s.zones[c].y1});
    };
    // The group spans its column over all three rows, or its row over all three columns. If the
    // left zones end at 50, 80 and 0, the group ends at 80; the empty zone changes nothing.
    if (f & FRAME_LAYOUT_LEFT) {
        g.x0 = 0;
        g.x1 = maxRight(1, 4, 7);
    } else if (f & FRAME_LAYOUT_RIGHT) {
        g.x0 = minLeft(2, 5, 8);
        g.x1 = s.width;
    } else {
        g.x0 = minLeft(0, 3, 6);
        g.x1 = maxRight(0, 3, 6);
    }
    if (f & FRAME_LAYOUT_TOP) {
        g.y0 = 0;
        g.y1 = maxBottom(0, 1, 2);
    } else if (f & FRAME_LAYOUT_BOTTOM) {
        g.y0 = minTop(6, 7, 8);
        g.y1 = s.height;
    } else {
        g.y0 = minTop(3, 4, 5);
        g.y1 = maxBottom(3, 4, 5);
    }
    return g;
}

void FrameChildRule::Place(FrameLayoutState* state, Frame* owner, bool placing) const {
    FrameLayoutState& s = *state;
    const uint32_t f = m_flags;
    Frame* child = FrameRelFindChild(owner, m_code);
    const bool floating = child && (child->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY));
    // A popup or overlay needs no room in the frame. It leaves no entry in the measuring pass, so
    // a following rule that refers to the previous one gets the entry before it.
    if (!placing && floating)
        return;
    const MathVec2 offset = (f & FRAME_LAYOUT_OFFSET) ? m_sizeA : MathVec2{0, 0};
    const float gap = (f & FRAME_LAYOUT_SPACED) ? Gap() : 0;

    // The count is taken before this rule adds itself, so a rule can refer only to earlier
    // entries. With no match the reference is an empty rect at the origin without anchors, and the
    // layout goes on.
    const unsigned count = s.codes.Count();
    const unsigned ref = m_reference == FRAME_LAYOUT_REF_PREVIOUS ? (count ? count - 1 : kNoRef)
                                                                   : s.FindLast(m_reference, count);
    MathRect r = ref != kNoRef ? s.rects[ref] : MathRect{0, 0, 0, 0};
    const uint32_t refAnchors = ref != kNoRef ? s.anchors[ref] : 0;
    // Only the edge the child will touch moves out to the group's edge. RIGHT_OF a child that ends
    // at 50 in a left column reaching 80 starts from 80.
    if ((f & FRAME_LAYOUT_GROUP) && ref != kNoRef) {
        const MathRect g = GroupExtent(s, refAnchors);
        if (f & FRAME_LAYOUT_RIGHT_OF)
            r.x1 = g.x1;
        else if (f & FRAME_LAYOUT_LEFT_OF)
            r.x0 = g.x0;
        if (f & FRAME_LAYOUT_BELOW)
            r.y1 = g.y1;
        else if (f & FRAME_LAYOUT_ABOVE)
            r.y0 = g.y0;
    }
    const float refWidth = r.x1 - r.x0, refHeight = r.y1 - r.y0;

    float w = 0, h = 0;
    const bool hidden = child && (child->state & FRAME_STATE_NOT_SHOWN);
    // A missing or collapsed child keeps size 0 but still gets a position and an entry below, so
    // later rules can refer to it.
    if (child && (!hidden || !(f & FRAME_LAYOUT_COLLAPSE))) {
        if (ExplicitSize()) {
            w = m_sizeA.x;
            h = m_sizeA.y;
        }
        float aw, ah;
        if (floating) {
            aw = ah = 1;
        } else if (f & FRAME_LAYOUT_PARENT) {
            aw = s.width;
            ah = s.height;
        } else {
            // The room runs from the reference to the frame's edge. RIGHT_OF a reference ending at
            // 50, with a gap of 5 in a width of 400, leaves 345. Centred on x = 300 it is 2 * 100,
            // the most that fits evenly on both sides.
            const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
            if (f & FRAME_LAYOUT_RIGHT_OF)
                aw = s.width - r.x1 - offset.x - gap;
            else if (f & FRAME_LAYOUT_LEFT_OF)
                aw = offset.x + r.x0 - gap;
            else if (f & FRAME_LAYOUT_LEFT)
                aw = s.width - r.x0 - offset.x;
            else if (f & FRAME_LAYOUT_CENTRE)
                aw = 2 * std::min(s.width - cx - offset.x, cx + offset.x);
            else if (f & FRAME_LAYOUT_RIGHT)
                aw = offset.x + r.x1;
            else
                aw = s.width;
            if (f & FRAME_LAYOUT_BELOW)
                ah = s.height - r.y1 - offset.y - gap;
            else if (f & FRAME_LAYOUT_ABOVE)
                ah = offset.y + r.y0 - gap;
            else if (f & FRAME_LAYOUT_TOP)
                ah = s.height - r.y0 - offset.y;
            else if (f & FRAME_LAYOUT_CENTRE)
                ah = 2 * std::min(s.height - cy - offset.y, cy + offset.y);
            else if (f & FRAME_LAYOUT_BOTTOM)
                ah = offset.y + r.y1;
            else
                ah = s.height;
            aw = std::min(aw, s.width);
            ah = std::min(ah, s.height);
        }
        // Filling applies only when placing; in the measuring pass the child would otherwise
        // report the whole frame as its need. The room is taken before the limits below reduce aw
        // and ah.
        if (placing && (f & FRAME_LAYOUT_FILL_WIDTH))
            w = aw;
        if (placing && (f & FRAME_LAYOUT_FILL_HEIGHT))
            h = ah;
        if (f & FRAME_LAYOUT_MAX_SIZE) {
            // A zero component sets no limit on that axis. The limit narrows the room offered to
            // the child, and the minimum comes after it, so the minimum wins where the two
            // conflict.
            const MathVec2 limit = (f & FRAME_LAYOUT_MIN_SIZE) ? m_sizeB : m_sizeA;
            if (limit.x)
                aw = std::min(aw, limit.x);
            if (limit.y)
                ah = std::min(ah, limit.y);
        }
        if (f & FRAME_LAYOUT_MAX_REF) {
            if (f & kHorizontalSides)
                ah = std::min(ah, refHeight);
            else if (f & kVerticalSides)
                aw = std::min(aw, refWidth);
        }
        if (f & FRAME_LAYOUT_MIN_SIZE) {
            aw = std::max(aw, m_sizeA.x);
            ah = std::max(ah, m_sizeA.y);
        }
        if (f & FRAME_LAYOUT_MIN_REF) {
            if (f & kHorizontalSides)
                ah = std::max(ah, refHeight);
            else if (f & kVerticalSides)
                aw = std::max(aw, refWidth);
        }
        // Next to the reference the child takes its height; above or below it, its width. This
        // replaces an explicit or filled size on that axis.
        if (f & FRAME_LAYOUT_MATCH_REF) {
            if (f & kHorizontalSides)
                h = refHeight;
            else if (f & kVerticalSides)
                w = refWidth;
        }
        // A size still 0 means not decided yet, so an explicit size with one zero component
        // measures just that axis. An axis already known is offered as it stands.
        if (!w || !h) {
            // Measuring can destroy the child, so its id is kept and checked before the pointer is
            // used again. The rule then still records its entry, without a child to move.
            const FrameId childId = child->id;
            const MathVec2 measured = FrameRectMeasure(child, {w ? w : aw, h ? h : ah});
            if (!FrameIsValid(childId)) {
                child = nullptr;
            } else {
                if (!w)
                    w = measured.x;
                if (!h)
                    h = measured.y;
                // Later changes of the child's desired size reach this frame.
                child->styles |= FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;
            }
        }
        if (f & FRAME_LAYOUT_MIN_SIZE) {
            w = std::max(w, m_sizeA.x);
            h = std::max(h, m_sizeA.y);
        }
        if (f & FRAME_LAYOUT_MIN_REF) {
            if (f & kHorizontalSides)
                h = std::max(h, refHeight);
            else if (f & kVerticalSides)
                w = std::max(w, refWidth);
        }
        // The child counts as nothing on this axis while measuring, yet gets its real size when
        // placed.
        if (!placing && (f & FRAME_LAYOUT_NO_MEASURE_WIDTH))
            w = 0;
        if (!placing && (f & FRAME_LAYOUT_NO_MEASURE_HEIGHT))
            h = 0;
        // Filled room can be negative: RIGHT_OF a reference ending at 390 with a gap of 20 leaves
        // -10 of 400, which becomes 0.
        w = std::max(w, 0.0f);
        h = std::max(h, 0.0f);
    }

    float x, y;
    if (f & FRAME_LAYOUT_PARENT) {
        x = (f & FRAME_LAYOUT_LEFT) ? 0 : (f & FRAME_LAYOUT_RIGHT) ? s.width - w : (s.width - w) / 2;
        y = (f & FRAME_LAYOUT_TOP) ? 0 : (f & FRAME_LAYOUT_BOTTOM) ? s.height - h : (s.height - h) / 2;
    } else {
        // On each axis a side flag comes first, then alignment with the reference, and last the
        // anchor the reference itself hangs on. A chain started at the top thus stays at the top
        // without repeating the flag.
        const uint32_t a = refAnchors;
        if (f & FRAME_LAYOUT_RIGHT_OF)
            x = r.x1 + gap;
        else if (f & FRAME_LAYOUT_LEFT_OF)
            x = r.x0 - w - gap;
        else if (f & FRAME_LAYOUT_LEFT)
            x = r.x0;
        else if (f & FRAME_LAYOUT_CENTRE)
            x = (r.x0 + r.x1) / 2 - w / 2;
        else if (f & FRAME_LAYOUT_RIGHT)
            x = r.x1 - w;
        else if (a & FRAME_LAYOUT_LEFT)
            x = 0;
        else if (a & FRAME_LAYOUT_RIGHT)
            x = s.width - w;
        else
            x = (s.width - w) / 2;
        if (f & FRAME_LAYOUT_BELOW)
            y = r.y1 + gap;
        else if (f & FRAME_LAYOUT_ABOVE)
            y = r.y0 - h - gap;
        else if (f & FRAME_LAYOUT_TOP)
            y = r.y0;
        else if (f & FRAME_LAYOUT_CENTRE)
            y = (r.y0 + r.y1) / 2 - h / 2;
        else if (f & FRAME_LAYOUT_BOTTOM)
            y = r.y1 - h;
        else if (a & FRAME_LAYOUT_TOP)
            y = 0;
        else if (a & FRAME_LAYOUT_BOTTOM)
            y = s.height - h;
        else
            y = (s.height - h) / 2;
    }
    x += offset.x;
    y += offset.y;
    if (child && !(child->styles & FRAME_STYLE_POPUP)) {
        // The lower bound is applied last, so a child larger than the frame starts at 0 and
        // overhangs on the far side. Popups may leave the frame; overlays are held inside.
        x = std::max(0.0f, std::min(x, s.width - w));
        y = std::max(0.0f, std::min(y, s.height - h));
    }

    // A relative rule inherits the anchors of its reference, so a whole chain grows the zone of
    // the PARENT rule that began it.
    const uint32_t anchors = (f & FRAME_LAYOUT_PARENT) ? f : refAnchors;
    MathRect& zone = s.zones[FrameLayoutState::ZoneOf(anchors)];
    zone = {std::min(zone.x0, x), std::min(zone.y0, y), std::max(zone.x1, x + w), std::max(zone.y1, y + h)};
    s.anchors.Add(anchors);
    s.codes.Add(m_code);
    s.rects.Add(MathRect{x, y, x + w, y + h});

    if (placing && child)
        FrameRectPlaceTopLeft(child, x, y, w, h);
}

void FrameChildRule::AdjustMeasured(const FrameLayoutState& s, MathVec2* size) const {
    const uint32_t f = m_flags;
    // Place puts a PARENT rule by its anchor and ignores its side flag. The measured size must
    // therefore be large enough for the child and its reference to lie side by side, even where
    // they sit in different rows.
    if (!(f & FRAME_LAYOUT_PARENT) || !(f & kSideFlags))
        return;
    // The previous entry is the one before this rule's own, not the last of the finished list.
    const unsigned own = s.FindLast(m_code, s.codes.Count());
    unsigned ref;
    if (m_reference == FRAME_LAYOUT_REF_PREVIOUS)
        ref = own != kNoRef && own > 0 ? own - 1 : kNoRef;
    else
        ref = s.FindLast(m_reference, s.codes.Count());
    if (ref == kNoRef)
        return;
    const unsigned r = FrameLayoutState::ZoneOf(s.anchors[ref]);
    const unsigned o = FrameLayoutState::ZoneOf(f);
    const float g = Gap();
    if (f & kHorizontalSides) {
        float need;
        // The zone in the middle needs equal room on both sides, so the other zone and the gap
        // count twice. An own centre zone of 100 beside a reference zone of 30, with a gap of 5,
        // needs 2 * 35 + 100 = 170.
        if (o % 3 == 0)
            need = 2 * (g + s.ZoneWidth(r)) + s.ZoneWidth(o);
        else if (r % 3 == 0)
            need = s.ZoneWidth(r) + 2 * (g + s.ZoneWidth(o));
        else
            need = g + s.ZoneWidth(r) + s.ZoneWidth(o);
        size->x = std::max(size->x, need);
    }
    if (f & kVerticalSides) {
        float need;
        if (o / 3 == 1)
            need = 2 * (g + s.ZoneHeight(r)) + s.ZoneHeight(o);
        else if (r / 3 == 1)
            need = s.ZoneHeight(r) + 2 * (g + s.ZoneHeight(o));
        else
            need = g + s.ZoneHeight(r) + s.ZoneHeight(o);
        size->y = std::max(size->y, need);
    }
}

}  // namespace

void FrameAddLayoutRule(FrameId frameId, uint32_t childCode, uint32_t flags, uint32_t reference,
                        const MathVec2* sizeA, const MathVec2* sizeB) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    // The first rule has no earlier one to refer to, so it is always placed against the frame. A
    // null size becomes {0, 0}, which leaves both axes to be measured.
    if (frame->layoutRules.Empty())
        flags |= FRAME_LAYOUT_PARENT;
    frame->layoutRules.Add(new FrameChildRule(childCode, flags, reference, sizeA ? *sizeA : MathVec2{0, 0},
                                              sizeB ? *sizeB : MathVec2{0, 0}));
    FrameQueueLayout(frameId);
}

void FrameLayoutDestroyRules(Frame* frame) {
    for (unsigned i = frame->layoutRules.Count(); i-- > 0;)
        delete frame->layoutRules[i];
    frame->layoutRules.Clear();
}

void FrameLayoutPlaceAll(Frame* frame, float width, float height) {
    if (frame->layoutRules.Empty())
        return;
    // Placing can destroy the frame itself. The id is copied first because the pointer must not be
    // read again once the frame is gone.
    const FrameId frameId = frame->id;
    FrameLayoutState state(width, height);
    for (unsigned i = 0; i < frame->layoutRules.Count(); ++i) {
        frame->layoutRules[i]->Place(&state, frame, true);
        if (!FrameIsValid(frameId))
            return;
    }
}

MathVec2 FrameLayoutMeasureAll(Frame* frame, float width, float height) {
    if (frame->layoutRules.Empty())
        return {0, 0};
    const FrameId frameId = frame->id;
    FrameLayoutState s(width, height);
    for (unsigned i = 0; i < frame->layoutRules.Count(); ++i) {
        frame->layoutRules[i]->Place(&s, frame, false);
        if (!FrameIsValid(frameId))
            return {0, 0};
    }
    const float g = Gap();
    auto widthOf = [&s](unsigned zone) { return s.ZoneWidth(zone); };
    auto heightOf = [&s](unsigned zone) { return s.ZoneHeight(zone); };
    MathVec2 size = {0, 0};
    // The zone numbers are the three rows, each as left, centre, right, and the widest row wins.
    // Heights below go through the columns from top to bottom. The gap counts between filled zones
    // whether or not a rule is SPACED.
    size.x = std::max({size.x, s.Line(1, 0, 2, g, widthOf), s.Line(4, 3, 5, g, widthOf), s.Line(7, 6, 8, g, widthOf)});
    size.y = std::max(
        {size.y, s.Line(1, 4, 7, g, heightOf), s.Line(0, 3, 6, g, heightOf), s.Line(2, 5, 8, g, heightOf)});
    // These adjustments read finished zones, so they must follow the loop that runs Place for
    // every rule.
    for (FrameLayoutRule* rule : frame->layoutRules)
        rule->AdjustMeasured(s, &size);
    return size;
}
