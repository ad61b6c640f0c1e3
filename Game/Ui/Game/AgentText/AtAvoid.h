// Placing the texts over agents: a text's rectangle from its projected
// anchor (held inside the game view), and the sweep that keeps the texts
// that avoid each other (name tags, party tags, speech bubbles) from
// overlapping. The sweep takes the shown texts from the lowest vertical
// centre up (equal centres in registry order) and pushes each one up until
// it overlaps none of the texts before it; no text moves down or sideways.
// Pure functions, any thread.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <vector>

// The rectangle of a text of size {w, h} centred on anchor + offset, moved
// inside a view of size {W, H}: horizontally always (x1 at most W - 1, else
// x0 at least 1), vertically for edge texts.
MathRect AtPlaceRect(MathVec2 anchor, MathVec2 offset, MathVec2 size, MathVec2 view, bool edge);

struct AtAvoidText {
    MathRect rect;
    bool hidden;
};

// Scratch of the sweep, kept between frames so the sweep allocates nothing
// once it has seen its largest crowd.
struct AtAvoidScratch {
    std::vector<uint32_t> order;
    std::vector<MathRect> placed;  // the texts placed so far, by their lower edge
};

// Sweeps the texts in registry order, moving their rectangles up; the
// shown texts' indices from the lowest centre up go to scratch->order.
//
// Each text ends at the lowest height at or above its own where it touches
// none of the texts placed before it, which is where pushing it above every
// overlapping text in turn (and looking again after each push) leaves it;
// found in one pass over the placed texts kept ordered by their lower edge,
// the work stays quadratic in the number of texts however they overlap.
void AtAvoidSweep(std::vector<AtAvoidText>* texts, AtAvoidScratch* scratch);
