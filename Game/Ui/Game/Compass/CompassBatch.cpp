// The compass's moving content in one model's parts (see CompassBatch.h).
#include "Game/Ui/Game/Compass/CompassBatch.h"

#include "Game/Ui/Game/Compass/CompassGeom.h"

namespace {

// Turns the compass's dots, map markers and strokes into vertex and index lists, rebuilt from
// empty for dots and markers on each call. Dots share one part, markers get one part per icon
// page, and strokes become a ribbon. CompassBatchBuild runs the three steps, which do not depend
// on each other's output.
constexpr float kHalfTexel = 0.5f / 128;  // of a page of icons

// Corners top left, top right, bottom left, bottom right (texture rows run
// downwards from the top), two triangles.
void AddQuad(CompassBatchPart* part, MathVec2 c, float h, uint32_t argb, float s0, float t0, float s1, float t1) {
    // Taken before the pushes, so the indices are relative to this quad's first corner; being
    // 16-bit, they limit how many vertices a part can address.
    const uint16_t q = uint16_t(part->vertices.size());
    part->vertices.push_back({c.x - h, c.y + h, 0, argb, s0, t0});
    part->vertices.push_back({c.x + h, c.y + h, 0, argb, s1, t0});
    part->vertices.push_back({c.x - h, c.y - h, 0, argb, s0, t1});
    part->vertices.push_back({c.x + h, c.y - h, 0, argb, s1, t1});
    // Both triangles wind the same way, clockwise with y up.
    for (const uint16_t k : {0, 1, 2, 2, 1, 3})
        part->indices.push_back(uint16_t(q + k));
}

void Clear(CompassBatchPart* part) {
    part->vertices.clear();
    part->indices.clear();
}

}  // namespace

void CompassBatchDots(const std::vector<CompassDot>& dots, const MathRect& disc, CompassBatchPart* out,
                      uint32_t* dropped) {
    Clear(out);
    *dropped = 0;
    // Half the side of a dot: a disc of size 256 gives 6, so a quad 12 wide.
    const float d = CompassDiscSize(disc) * 6 / 256;
    for (const CompassDot& dot : dots) {
        // Once the part is full, later dots are only counted, so the earlier ones in the list win.
        if (out->vertices.size() >= 4 * size_t(COMPASS_BATCH_QUADS_MAX)) {
            ++*dropped;
            continue;
        }
        AddQuad(out, {dot.pos.x + disc.x0, dot.pos.y + disc.y0}, dot.secondShape ? d * COMPASS_DOT_SECOND_SHAPE : d,
                dot.argb, 0, 0, 1, 1);
    }
}

void CompassBatchMarkers(const std::vector<CompassMarkerShown>& markers, const MathRect& disc, uint32_t pages,
                         std::vector<CompassBatchPart>* out) {
    // Pages without markers stay in the list as empty parts, so the index is always the page
    // number.
    out->resize(pages);
    for (CompassBatchPart& part : *out)
        Clear(&part);
    const float h = CompassDiscSize(disc) * 16 / 256;
    for (const CompassMarkerShown& m : markers) {
        const uint32_t page = m.cell / COMPASS_MARKER_PAGE_ICONS;
        if (!m.alpha || page >= pages)
            continue;
        // Half a texel inside the cell, so that no neighbour's icon bleeds in.
        const float s0 = float(m.cell & 3) / 4, t0 = float((m.cell >> 2) & 3) / 4, e = kHalfTexel;
        // Four cells a row: cell 6 is column 2, row 1, so its corner is (0.5, 0.25) before the
        // inset. White leaves the icon's colours alone; only alpha varies.
        AddQuad(&(*out)[page], m.at, h, (m.alpha & 0xFF) << 24 | 0xFFFFFFu, s0 + e, t0 + e, s0 + 0.25f - e,
                t0 + 0.25f - e);
    }
}

void CompassBatchBuild(const std::vector<CompassDot>& dots, const std::vector<CompassMarkerShown>& markers,
                       uint32_t pages, const CompassStrokeDraw& strokes, const MathRect& disc, CompassBatch* out) {
    CompassBatchDots(dots, disc, &out->dots, &out->droppedDots);
    CompassBatchMarkers(markers, disc, pages, &out->pages);
    CompassRibbonBuild(strokes, disc, &out->ribbon.vertices, &out->ribbon.indices);
    for (CompassVertex& v : out->ribbon.vertices)
        v.y += disc.y0;
}
