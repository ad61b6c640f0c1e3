// The score history chart's numbers (see ScoreHistoryGeom.h).
#include "Game/Ui/Game/Score/ScoreHistoryGeom.h"

#include "Base/Rtl/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// 16-bit indices: three vertices a sample.
constexpr uint32_t kMaxVisible = 0xFFFF / 3;

MathVec2 Sub(MathVec2 a, MathVec2 b) {
    return {a.x - b.x, a.y - b.y};
}
MathVec2 Add(MathVec2 a, MathVec2 b) {
    return {a.x + b.x, a.y + b.y};
}
MathVec2 Scale(MathVec2 a, float s) {
    return {a.x * s, a.y * s};
}
float LengthSq(MathVec2 a) {
    return a.x * a.x + a.y * a.y;
}
// Two equal points count as heading along +x and give (0, 1), so no division by zero reaches a
// vertex.
MathVec2 Normal(MathVec2 from, MathVec2 to) {
    MathVec2 d = Sub(to, from);
    const float l = std::sqrt(LengthSq(d));
    d = l > 0 ? Scale(d, 1.0f / l) : MathVec2{1, 0};
    return {-d.y, d.x};  // to the left of the direction
}

// Where the edges offset by `side` normals before and after a joint meet;
// the plain offset when they are parallel.
MathVec2 Corner(MathVec2 p, MathVec2 dIn, MathVec2 nIn, MathVec2 dOut, MathVec2 nOut, float side) {
    const MathVec2 a = Add(p, Scale(nIn, side)), b = Add(p, Scale(nOut, side));
    float t = 0, u = 0;
    if (!MathIntersectLines2d(a, dIn, b, dOut, &t, &u))
        return a;
    return Add(a, Scale(dIn, t));
}

}  // namespace

uint32_t ScoreHistoryExtent(uint32_t samples, float width) {
    // 64 bits let the difference go negative when everything fits and keep samples * 2 from
    // wrapping: 300 samples in 512.7 give 600 - 512 = 88.
    const int64_t extent = int64_t(samples) * SCORE_HISTORY_SAMPLE_PX - int64_t(std::floor(std::max(width, 0.0f)));
    return extent > 0 ? uint32_t(std::min<int64_t>(extent, UINT32_MAX)) : 0;
}

uint32_t ScoreHistoryScroll(uint32_t requested) {
    // Clearing the low bit gives a whole sample only while SCORE_HISTORY_SAMPLE_PX is 2: 101
    // becomes 100.
    return requested & ~1u;
}

uint32_t ScoreHistoryFirstSample(uint32_t scroll) {
    return scroll / SCORE_HISTORY_SAMPLE_PX;
}

float ScoreHistoryValueY(uint32_t value, float height) {
    const uint32_t v = std::min(value, SCORE_HISTORY_VALUE_MAX);
    // y grows upwards from the axis band: at height 256, value 0 lies at 12, 10 at about 21.6 and
    // 255 at 256.
    return SCORE_HISTORY_AXIS_PX + (height - SCORE_HISTORY_AXIS_PX) * float(v) / float(SCORE_HISTORY_VALUE_MAX);
}

std::vector<uint32_t> ScoreHistoryLabelXs(uint32_t scroll, float width) {
    std::vector<uint32_t> xs;
    const uint64_t start = scroll - scroll % SCORE_HISTORY_LABEL_PX;
    // The end is exclusive: scroll 100 and width 64 give start 96 and end 192, so the labels are
    // 96, 128 and 160.
    const uint64_t end = start + uint64_t(std::floor(std::max(width, 0.0f))) + SCORE_HISTORY_LABEL_PX;
    for (uint64_t x = start; x < end && x <= UINT32_MAX; x += SCORE_HISTORY_LABEL_PX)
        xs.push_back(uint32_t(x));
    return xs;
}

uint32_t ScoreHistoryLabelSeconds(uint32_t x) {
    // Multiplying first keeps the half minutes (3808 * 30 / 32 = 3570, 59:30), and needs 64 bits
    // for a large x.
    return uint32_t(uint64_t(x) * 30 / SCORE_HISTORY_LABEL_PX);
}

std::u16string ScoreHistoryLabelText(uint32_t seconds) {
    char text[32];
    if (seconds < 3600)
        snprintf(text, sizeof(text), "%02u:%02u", seconds / 60, seconds % 60);
    else
        snprintf(text, sizeof(text), "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

uint32_t ScoreHistoryVisibleCount(uint32_t samples, uint32_t scroll, float width) {
    const uint32_t first = ScoreHistoryFirstSample(scroll);
    // This also keeps samples - first from wrapping when the scroll lies past the end. With 51
    // samples, scroll 100 leaves only sample 50 and gives 0.
    if (uint64_t(first) + 1 >= samples)
        return 0;
    const uint64_t room = uint64_t(std::floor(std::max(width, 0.0f)));
    // kMaxVisible holds the last vertex index to 3 * 21845 - 3 = 65532, which fits uint16_t.
    return uint32_t(std::min<uint64_t>({room, samples - first, kMaxVisible}));
}

uint32_t ScoreHistoryVertexCount(uint32_t visible) {
    return visible < 2 ? 0 : 3 * visible - 2;
}

uint32_t ScoreHistoryIndexCount(uint32_t visible) {
    // Segments take 6 * (visible - 1) and joints 3 * (visible - 2), so three samples give 15.
    // Below two samples the unsigned subtraction would wrap.
    return visible < 2 ? 0 : 9 * visible - 12;
}

void ScoreHistoryBuildRibbon(const uint32_t samples[], uint32_t first, uint32_t visible, float height,
                             ScoreHistoryVertex vertices[], uint16_t indices[]) {
    if (visible < 2)
        return;
    const float h = SCORE_HISTORY_HALF_WIDTH;
    auto point = [&](uint32_t k) {
        return MathVec2{float((uint64_t(first) + k) * SCORE_HISTORY_SAMPLE_PX),
                        ScoreHistoryValueY(samples[first + k], height)};
    };
    uint32_t vn = 0, in = 0;
    auto vertex = [&](MathVec2 p) {
        vertices[vn] = {p.x, p.y, 0.0f, 0.5f, 0.5f};
        return uint16_t(vn++);
    };
    auto triangle = [&](uint16_t a, uint16_t b, uint16_t c) {
        indices[in++] = a;
        indices[in++] = b;
        indices[in++] = c;
    };

    MathVec2 p = point(0), next = point(1);
    MathVec2 n = Normal(p, next);
    // The left and right corners the segment leaving the current sample starts from.
    uint16_t leftOut = vertex(Add(p, Scale(n, h))), rightOut = vertex(Add(p, Scale(n, -h)));
    // Each turn closes the segment ending at sample k, from the two corners the turn before left
    // in leftOut and rightOut.
    for (uint32_t k = 1; k < visible; ++k) {
        const MathVec2 prev = p;
        p = next;
        const MathVec2 dIn = Sub(p, prev);
        const MathVec2 nIn = n;
        uint16_t leftIn, rightIn;
        // The last sample has no next segment, so the ribbon ends square; leaving here also keeps
        // point(k + 1) from reading past the visible range.
        if (k + 1 == visible) {
            leftIn = vertex(Add(p, Scale(nIn, h)));
            rightIn = vertex(Add(p, Scale(nIn, -h)));
            triangle(leftOut, rightOut, leftIn);
            triangle(rightOut, rightIn, leftIn);
            break;
        }
        next = point(k + 1);
        const MathVec2 dOut = Sub(next, p);
        n = Normal(p, next);
        // A left turn has its inner corner on the left.
        const bool leftInner = dIn.x * dOut.y - dIn.y * dOut.x > 0;
        const float inner = leftInner ? h : -h, outer = -inner;
        MathVec2 in_ = Corner(p, dIn, nIn, dOut, n, inner);
        const MathVec2 fromP = Sub(in_, p);
        if (LengthSq(fromP) > SCORE_HISTORY_MITRE_LIMIT_SQ)  // a steep fold: keep the inner corner near
            in_ = Add(p, Scale(fromP, std::sqrt(SCORE_HISTORY_MITRE_LIMIT_SQ / LengthSq(fromP))));
        const uint16_t innerV = vertex(in_);
        const MathVec2 mitre = Corner(p, dIn, nIn, dOut, n, outer);
        uint16_t outerIn, outerOut;
        // At height 256, samples 100, 101, 100 put the mitre about 1.66 pixels out and it is kept;
        // 0, 255, 0 would put it about 183 pixels out, so that peak is bevelled.
        if (LengthSq(Sub(mitre, p)) <= SCORE_HISTORY_MITRE_LIMIT_SQ) {
            // Mitred: both outer corners at the mitre, the joint's triangle empty.
            outerIn = vertex(mitre);
            // The mitre is written twice so that each joint takes three vertices, as
            // ScoreHistoryVertexCount assumes.
            outerOut = vertex(mitre);
        } else {
            outerIn = vertex(Add(p, Scale(nIn, outer)));
            outerOut = vertex(Add(p, Scale(n, outer)));
        }
        leftIn = leftInner ? innerV : outerIn;
        rightIn = leftInner ? outerIn : innerV;
        triangle(leftOut, rightOut, leftIn);
        triangle(rightOut, rightIn, leftIn);
        // Fills the wedge between bevelled corners; mitred joints write it too, which keeps the
        // index count fixed.
        triangle(innerV, outerIn, outerOut);
        leftOut = leftInner ? innerV : outerOut;
        rightOut = leftInner ? outerOut : innerV;
    }
}
