// Placing the texts over agents (see AtAvoid.h).
#include "Game/Ui/Game/AgentText/AtAvoid.h"

#include <algorithm>

// Turns anchors into view rectangles, then lifts the rectangles until the shown ones no longer
// overlap. AtPlaceRect handles one text and keeps no state. AtAvoidSweep takes the whole crowd,
// sorts the shown indices by centre before anything moves, and shifts each rectangle in place
// against those already settled.
MathRect AtPlaceRect(MathVec2 anchor, MathVec2 offset, MathVec2 size, MathVec2 view, bool edge) {
    const float cx = offset.x + anchor.x, cy = offset.y + anchor.y;
    MathRect r{cx - size.x / 2, cy - size.y / 2, cx + size.x / 2, cy + size.y / 2};
    if (r.x1 > view.x - 1) {
        const float d = r.x1 - (view.x - 1);
        r.x0 -= d;
        r.x1 -= d;
    } else if (r.x0 < 1) {
        const float d = 1 - r.x0;
        r.x0 += d;
        r.x1 += d;
    }
    if (edge) {
        if (r.y1 > view.y - 1) {
            const float d = r.y1 - (view.y - 1);
            r.y0 -= d;
            r.y1 -= d;
        } else if (r.y0 < 1) {
            const float d = 1 - r.y0;
            r.y0 += d;
            r.y1 += d;
        }
    }
    return r;
}

namespace {

float Centre(const MathRect& r) {
    return (r.y0 + r.y1) / 2;
}

}  // namespace

void AtAvoidSweep(std::vector<AtAvoidText>* texts, AtAvoidScratch* scratch) {
    std::vector<AtAvoidText>& t = *texts;
    std::vector<uint32_t>& order = scratch->order;
    order.clear();
    for (uint32_t i = 0; i < t.size(); ++i)
        if (!t[i].hidden)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&t](uint32_t a, uint32_t b) { return Centre(t[a].rect) < Centre(t[b].rect); });

    // The texts placed so far, by their lower edge.
    std::vector<MathRect>& placed = scratch->placed;
    placed.clear();
    const auto byLowerEdge = [](const MathRect& a, const MathRect& b) { return a.y0 < b.y0; };
    for (size_t k = 0; k < order.size(); ++k) {
        MathRect& r = t[order[k]].rect;
        const float h = r.y1 - r.y0;
        // An empty text overlaps nothing and is not pushed.
        if (h > 0) {
            float y = r.y0;
            // One pass is enough: y only rises, so a text already passed stays below or beside
            // this one. With h 20 and y 105, rows at 100 to 120 and 120 to 140 in its way raise y
            // to 120, then 140.
            for (const MathRect& p : placed) {
                if (p.y0 >= y + h)
                    break;  // this one and every later one lie above
                if (p.y1 > y && p.y1 > p.y0 && std::min(p.x1, r.x1) > std::max(p.x0, r.x0))
                    y = p.y1;
            }
            // The upper edge moves first, since the shift is measured from the old r.y0.
            r.y1 += y - r.y0;
            r.y0 = y;
        }
        // Inserting in order of y0 is what lets the scan above stop early.
        placed.insert(std::upper_bound(placed.begin(), placed.end(), r, byLowerEdge), r);
    }
}
