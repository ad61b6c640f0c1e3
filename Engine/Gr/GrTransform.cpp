// Transform stacks, projections and the camera snapshot (see GrTransform.h).
#include "Engine/Gr/GrTransform.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrId.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace {

// One extra stack sits past the public ones. Each operation on the projection stack repeats its
// mirror image here, so both stacks keep equal push and matrix indices, and unprojecting needs no
// matrix inversion.
constexpr uint32_t kHidden = GR_TRANSFORMS;  // the inverse of stack 0

// All levels share one flat array of matrices. pushStack[pushIndex] is the slot the current level
// started from, and matrixIndex, never below it, is the top. A push at slot 3 records 3, the
// level's first product goes to slot 4, and the pop returns to slot 3, still unchanged.
struct Stack {
    int32_t pushStack[GR_TRANSFORM_PUSH_LEVELS];
    int32_t pushIndex;
    GrMatrix matrices[GR_TRANSFORM_SLOTS];
    int32_t matrixIndex;
};

const GrMatrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, 0};

// Built on first use and never deleted. Zeroed indices make slot 0 both the base and the top of
// level 0, so that slot has to hold the identity before anything reads a top.
Stack* Stacks() {
    static Stack* const s_stacks = [] {
        Stack* stacks = new Stack[GR_TRANSFORMS + 1];
        for (uint32_t i = 0; i <= GR_TRANSFORMS; ++i) {
            memset(&stacks[i], 0, sizeof(Stack));
            stacks[i].matrices[0] = kIdentity;
        }
        return stacks;
    }();
    return s_stacks;
}

// Null means that the camera has changed since the last snapshot. GrTransGetCurrent then finds or
// builds one on demand.
CGrTransSnapshot*& Current() {
    static CGrTransSnapshot* s_current;
    return s_current;
}

// The current snapshot was found among the live ones (others may hold it).
bool& CurrentIsShared() {
    static bool s_shared;
    return s_shared;
}

// The current snapshot was set from a hold (GrTransSetCamera) and has no
// reference of its own: its holder's reference keeps it, and passes to the
// current one when the holder lets go first (GrTransReleaseHeld).
bool& CurrentIsBorrowed() {
    static bool s_borrowed;
    return s_borrowed;
}

// Counts the snapshots that exist, held or current: the constructor raises it and the destructor
// lowers it.
uint32_t s_live;

// Current() is cleared before the release because the release may destroy the snapshot, and its
// destructor asserts that it is no longer current. A borrowed snapshot is only forgotten, since
// the reference belongs to its holder. With nothing current, GrTransRelease is handed null.
void DropCurrent() {
    CGrTransSnapshot* current = Current();
    Current() = nullptr;
    if (!CurrentIsBorrowed())
        GrTransRelease(current);
    CurrentIsBorrowed() = false;
}

// The hidden stack's index equals GR_TRANSFORMS, so this also keeps callers from reaching it
// directly.
void Check(uint32_t stack) {
    ASSERTMSG(stack < GR_TRANSFORMS, "transform < GR_TRANSFORMS");
}

// Stacks 0 and 1 make up the camera: a change lets go of its snapshot.
void CameraChanged(uint32_t stack) {
    if (stack > GR_TRANSFORM_VIEW)
        return;
    DropCurrent();
}

GrMatrix& Top(Stack& s) {
    return s.matrices[s.matrixIndex];
}

// True while the level has written no matrix of its own. The top is then the slot that a pop
// returns to, so writing to it would change the outer level as well.
bool TopIsShared(const Stack& s) {
    return s.matrixIndex == s.pushStack[s.pushIndex];
}

// Moves the top up one slot and leaves the old top in place below. Read the old top before calling
// this, since Top() refers to the new slot afterwards.
GrMatrix* NextSlot(Stack& s) {
    ASSERTMSG(s.matrixIndex + 1 != int32_t(GR_TRANSFORM_SLOTS), "m_matrixIndex != MATRIX_COUNT");
    return &s.matrices[++s.matrixIndex];
}

// Drops all matrices of the current level and makes the slot just above its base the top. Setting
// a matrix repeatedly therefore uses one slot, however many products came before, and the base
// stays intact for the pop.
GrMatrix* LevelBaseSlot(Stack& s) {
    ASSERTMSG(s.pushStack[s.pushIndex] + 1 != int32_t(GR_TRANSFORM_SLOTS), "m_matrixIndex != MATRIX_COUNT");
    s.matrixIndex = s.pushStack[s.pushIndex] + 1;
    return &s.matrices[s.matrixIndex];
}

// top = top x rows; on stack 0 the hidden stack gets inverse rows on the left.
void Multiply(uint32_t stack, const float rows[3][4], uint32_t flags, const float inverse[3][4],
              uint32_t inverseFlags) {
    // The old top is copied before NextSlot moves the index. The inverse of top x rows is inverse
    // rows x inverse top, which is why the hidden stack multiplies on the other side. For other
    // stacks the inverse arguments are not read, and callers may leave them zero.
    Stack& s = Stacks()[stack];
    const GrMatrix top = Top(s);
    GrMatrixPostMultiplyRows(NextSlot(s), top, rows[0], rows[1], rows[2], flags);
    if (stack == GR_TRANSFORM_PROJECTION) {
        Stack& h = Stacks()[kHidden];
        const GrMatrix hiddenTop = Top(h);
        GrMatrixPreMultiplyRows(NextSlot(h), inverse[0], inverse[1], inverse[2], inverseFlags, hiddenTop);
    }
    CameraChanged(stack);
}

// Scales count as uniform when the squared differences x-y and y-z sum to less than 0.0001. (2, 2,
// 2.005) gives 0.000025 and is uniform; (1, 1, 1.02) gives 0.0004 and is not. The tolerance is
// absolute, not relative to the size of the scale.
uint32_t ScaleFlags(float sx, float sy, float sz) {
    const float a = sx - sy, b = sy - sz;
    return a * a + b * b < 0.0001f ? GR_MATRIX_SCALE : GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
}

// Texture and perturb stacks may be scaled by zero or negative factors, for instance to mirror.
// The others need positive factors, and the view takes no scale at all.
void CheckScale(uint32_t stack, MathVec3 scale) {
    if (stack == GR_TRANSFORM_TEXTURE || stack == GR_TRANSFORM_PERTURB)
        return;
    ASSERTMSG(scale.x > 0, "scale.x > 0");
    ASSERTMSG(scale.y > 0, "scale.y > 0");
    ASSERTMSG(scale.z > 0, "scale.z > 0");
    ASSERTMSG(stack != GR_TRANSFORM_VIEW, "transform != GR_TRANSFORM_VIEW");
}

// The inverse of an affine 3 x 4 matrix (the identity for a singular one).
GrMatrix Invert(const GrMatrix& m) {
    const float(*a)[4] = m.m;
    // Cofactors over the determinant, worked out in double so that the products of floats lose
    // little before the result is rounded back to float.
    const double c00 = double(a[1][1]) * a[2][2] - double(a[1][2]) * a[2][1];
    const double c01 = double(a[1][2]) * a[2][0] - double(a[1][0]) * a[2][2];
    const double c02 = double(a[1][0]) * a[2][1] - double(a[1][1]) * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (std::fabs(det) < 1e-30)
        return kIdentity;
    const double inv = 1.0 / det;
    double r[3][3];
    r[0][0] = c00 * inv;
    r[0][1] = (double(a[0][2]) * a[2][1] - double(a[0][1]) * a[2][2]) * inv;
    r[0][2] = (double(a[0][1]) * a[1][2] - double(a[0][2]) * a[1][1]) * inv;
    r[1][0] = c01 * inv;
    r[1][1] = (double(a[0][0]) * a[2][2] - double(a[0][2]) * a[2][0]) * inv;
    r[1][2] = (double(a[0][2]) * a[1][0] - double(a[0][0]) * a[1][2]) * inv;
    r[2][0] = c02 * inv;
    r[2][1] = (double(a[0][1]) * a[2][0] - double(a[0][0]) * a[2][1]) * inv;
    r[2][2] = (double(a[0][0]) * a[1][1] - double(a[0][1]) * a[1][0]) * inv;
    GrMatrix out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = float(r[i][j]);
        // The inverse translation is the old one taken through the inverted 3 x 3 part and
        // negated, so that the matrix followed by its inverse leaves a point where it was.
        out.m[i][3] = float(-(r[i][0] * a[0][3] + r[i][1] * a[1][3] + r[i][2] * a[2][3]));
    }
    // The flags carry over unchanged, so the inverse of an orthographic or scaled matrix is still
    // marked as one.
    out.flags = m.flags;
    return out;
}

// Treats the point as a column with an implied 1 below it, so column 3 is the translation. There
// is no divide by depth here; callers that want screen positions do it themselves.
MathVec3 Apply(const GrMatrix& m, MathVec3 p) {
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
            m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
            m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}

}  // namespace

class CGrTransSnapshot : public CGrIdObject {
public:
    CGrTransSnapshot() : CGrIdObject(DDI_ID_TRANSFORM) { ++s_live; }
    ~CGrTransSnapshot() override;

    GrMatrix m_view;
    GrMatrix m_projection;
    // Kept beside the projection so that GrTransSetCamera can restore the hidden stack without
    // inverting, and because it is part of the table key.
    GrMatrix m_hidden;      // the inverse projection it was made with
    bool m_known = false;   // listed in the table of live snapshots by camera
    // World distance from the centre of the view at depth 1/1024 to the centre of the far plane.
    float m_depthRange = 0;
    // Planes 0 to 3 are the sides, each through two neighbouring far corners, and plane 4 is the
    // far plane.
    GrPlane m_planes[5] = {};
    // Corner 0 is the unprojected origin, which is the eye for a perspective camera. Corners 1 to
    // 4 go round the far plane from (-1, -1).
    MathVec3 m_corners[5] = {};
    // Five planes for each occluding quad: the quad's own plane, then one through the eye for each
    // edge.
    std::vector<GrPlane> m_occluders;
};

namespace {

// Live snapshots by their camera matrices, so that a camera set again (the
// frame system maps every frame's rectangle in each render step) finds the
// snapshot it had instead of building its frustum again. The table holds no
// reference: a snapshot leaves it when it is freed, or when occluders are
// added to it (they belong to that one use of the camera).
struct CameraKey {
    // The inverse is part of the key because it is built up step by step beside the projection.
    // Equal projections reached by different operations can have inverses that differ in the last
    // bits.
    GrMatrix view, projection, hidden;
    bool operator==(const CameraKey& o) const { return memcmp(this, &o, sizeof o) == 0; }
};
// Padding bytes would have unspecified contents and could make equal cameras compare unequal.
// Comparing bytes also tells 0 from -0, which costs no more than a second snapshot for the same
// camera.
static_assert(sizeof(CameraKey) == 3 * sizeof(GrMatrix) && sizeof(GrMatrix) == 13 * 4, "keys compare as bytes");

struct CameraKeyHash {
    size_t operator()(const CameraKey& k) const {
        // Independent products summed (no chain from word to word), then
        // mixed: the lookup runs once per frame of every render step.
        uint32_t words[sizeof k / 4];
        memcpy(words, &k, sizeof k);
        uint64_t h = 0;
        // The multiplier depends on the position, so the same values in other places, such as view
        // and projection exchanged, give another sum. Adding i lets zero words contribute too.
        for (size_t i = 0; i < std::size(words); ++i)
            h += (uint64_t(words[i]) + i) * (0x9E3779B97F4A7C15ull * (2 * i + 1));
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        return size_t(h ^ h >> 29);
    }
};

// Never deleted, so a snapshot destroyed late in the program can still take itself out of the
// table.
std::unordered_map<CameraKey, CGrTransSnapshot*, CameraKeyHash>& KnownCameras() {
    static auto* s_known = new std::unordered_map<CameraKey, CGrTransSnapshot*, CameraKeyHash>;
    return *s_known;
}

// Erasing goes by key, not by pointer. The m_known test matters because an unlisted snapshot, such
// as the copy made in GrTransAddOccluders, can have the same camera as a listed one and would
// otherwise remove that one's entry.
void Forget(CGrTransSnapshot* s) {
    if (!s->m_known)
        return;
    s->m_known = false;
    KnownCameras().erase(CameraKey{s->m_view, s->m_projection, s->m_hidden});
}

// Takes a projected point back to view space through the inverse projection, then to world space
// through the inverse of the view. Under perspective, x and y must already be multiplied by the
// depth z.
MathVec3 ToWorld(const GrMatrix& hidden, const GrMatrix& view, MathVec3 p) {
    const MathVec3 q = Apply(hidden, p);
    float out[3];
    GrMatrixInverseTransformPoint(view, out, q.x, q.y, q.z);
    return {out[0], out[1], out[2]};
}

// The frustum of the view and projection tops in world space.
void BuildFrustum(CGrTransSnapshot* s) {
    // Read from the stack and not from the snapshot, so the stacks must still hold the camera that
    // the snapshot was made for.
    const GrMatrix& hidden = Top(Stacks()[kHidden]);
    const GrMatrix& view = s->m_view;
    // The origin and the four corners at projected depth 1, the far plane. As the depth is 1, x
    // and y need no multiplying.
    const MathVec3 points[5] = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    for (int i = 0; i < 5; ++i)
        s->m_corners[i] = ToWorld(hidden, view, points[i]);
    const MathVec3* c = s->m_corners;
    // Orthographic sides do not meet in one point, so each side plane takes its third point from
    // the matching corner at depth 0. The perspective branch uses the common apex c[0] instead.
    if (s->m_projection.flags & GR_MATRIX_ORTHOGRAPHIC) {
        MathVec3 n[4];
        const MathVec3 near[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        for (int i = 0; i < 4; ++i)
            n[i] = ToWorld(hidden, view, near[i]);
        GrPlaneFromPoints(&s->m_planes[0], c[1], c[4], n[3]);
        GrPlaneFromPoints(&s->m_planes[1], c[2], c[1], n[0]);
        GrPlaneFromPoints(&s->m_planes[2], c[3], c[2], n[1]);
        GrPlaneFromPoints(&s->m_planes[3], c[4], c[3], n[2]);
        GrPlaneFromPoints(&s->m_planes[4], c[3], c[4], c[1]);
    } else {
        GrPlaneFromPoints(&s->m_planes[0], c[1], c[4], c[0]);
        GrPlaneFromPoints(&s->m_planes[1], c[2], c[1], c[0]);
        GrPlaneFromPoints(&s->m_planes[2], c[3], c[2], c[0]);
        GrPlaneFromPoints(&s->m_planes[3], c[4], c[3], c[0]);
        GrPlaneFromPoints(&s->m_planes[4], c[1], c[2], c[3]);
    }
    // For a symmetric perspective with a far distance of 1024 and an unscaled view, the near
    // centre lies at depth 1 and the range comes to 1023.
    const MathVec3 nearCentre = ToWorld(hidden, view, {0, 0, 1.0f / 1024});
    const MathVec3 farCentre = {(c[1].x + c[2].x + c[3].x + c[4].x) / 4, (c[1].y + c[2].y + c[3].y + c[4].y) / 4,
                                (c[1].z + c[2].z + c[3].z + c[4].z) / 4};
    const float dx = farCentre.x - nearCentre.x, dy = farCentre.y - nearCentre.y, dz = farCentre.z - nearCentre.z;
    s->m_depthRange = std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Stack operations -------------------------------------------------------------------

void GrTransformIdentity(uint32_t stack) {
    Check(stack);
    *LevelBaseSlot(Stacks()[stack]) = kIdentity;
    if (stack == GR_TRANSFORM_PROJECTION)
        *LevelBaseSlot(Stacks()[kHidden]) = kIdentity;
    CameraChanged(stack);
}

void GrTransformPush(uint32_t stack) {
    Check(stack);
    // No matrix is copied: the new level shares the old top until its first write. The hidden
    // stack is pushed as well, so that later pops match on both.
    auto push = [](Stack& s) {
        ASSERTMSG(s.pushIndex + 1 != int32_t(GR_TRANSFORM_PUSH_LEVELS), "m_pushIndex != PUSH_COUNT");
        s.pushStack[++s.pushIndex] = s.matrixIndex;
    };
    push(Stacks()[stack]);
    if (stack == GR_TRANSFORM_PROJECTION)
        push(Stacks()[kHidden]);
    CameraChanged(stack);
}

void GrTransformPop(uint32_t stack, uint32_t count) {
    Check(stack);
    ASSERTMSG(count, "popCount");
    auto pop = [count](Stack& s) {
        ASSERTMSG(s.pushIndex >= int32_t(count), "m_pushIndex >= popCount");
        s.pushIndex -= int32_t(count);
        // Lands on the index saved by the outermost of the popped pushes. With pushes made at
        // slots 2 and 5, popping two levels takes pushIndex from 2 to 0 and the top to
        // pushStack[1], slot 2.
        s.matrixIndex = s.pushStack[s.pushIndex + 1];
    };
    pop(Stacks()[stack]);
    if (stack == GR_TRANSFORM_PROJECTION)
        pop(Stacks()[kHidden]);
    CameraChanged(stack);
}

// The pointer leads into the stack itself, so a later operation on that stack may overwrite what
// it shows. Copy the matrix to keep it.
const GrMatrix* GrTransformGetMatrix(uint32_t stack) {
    Check(stack);
    return &Top(Stacks()[stack]);
}

// The flags must describe the matrix: GR_MATRIX_ORTHOGRAPHIC on a projection decides how the
// frustum and the device matrix are built. A projection is inverted here in full, as no step is
// known from which to derive the inverse.
void GrTransformSetMatrix(uint32_t stack, const GrMatrix& matrix) {
    Check(stack);
    *LevelBaseSlot(Stacks()[stack]) = matrix;
    if (stack == GR_TRANSFORM_PROJECTION)
        *LevelBaseSlot(Stacks()[kHidden]) = Invert(matrix);
    CameraChanged(stack);
}

void GrTransformTranslate(uint32_t stack, MathVec3 offset) {
    Check(stack);
    auto translate = [](Stack& s, const float t[3], bool pre) {
        // A matrix that the level already owns is changed in place, so a run of translations uses
        // one slot, where Multiply takes a new one each time. The top is copied first because it
        // may also be the destination, and because NextSlot moves the index.
        GrMatrix* dest = TopIsShared(s) ? nullptr : &Top(s);
        const GrMatrix top = Top(s);
        if (!dest)
            dest = NextSlot(s);
        if (pre)
            GrMatrixPreTranslate(dest, t, top);
        else
            GrMatrixPostTranslate(dest, top, t);
    };
    const float t[3] = {offset.x, offset.y, offset.z};
    translate(Stacks()[stack], t, false);
    if (stack == GR_TRANSFORM_PROJECTION) {
        // Undoing a translation means applying its negative on the other side, hence the
        // pre-translate on the hidden stack.
        const float minus[3] = {-offset.x, -offset.y, -offset.z};
        translate(Stacks()[kHidden], minus, true);
    }
    CameraChanged(stack);
}

void GrTransformScale(uint32_t stack, MathVec3 scale) {
    Check(stack);
    CheckScale(stack, scale);
    const float rows[3][4] = {{scale.x, 0, 0, 0}, {0, scale.y, 0, 0}, {0, 0, scale.z, 0}};
    float inverse[3][4] = {};
    // The reciprocals are formed only where they are used, so a texture scale of zero never
    // divides.
    if (stack == GR_TRANSFORM_PROJECTION) {
        ASSERTMSG(scale.x != 0 && scale.y != 0 && scale.z != 0, "scale.x");
        inverse[0][0] = 1 / scale.x, inverse[1][1] = 1 / scale.y, inverse[2][2] = 1 / scale.z;
    }
    const uint32_t flags = ScaleFlags(scale.x, scale.y, scale.z);
    Multiply(stack, rows, flags, inverse, flags);
}

void GrTransformScaleTranslate(uint32_t stack, MathVec3 scale, MathVec3 offset) {
    Check(stack);
    // Perturb is checked as if it were the world stack, so here its factors must be positive,
    // unlike in GrTransformScale.
    if (stack != GR_TRANSFORM_TEXTURE)
        CheckScale(stack == GR_TRANSFORM_PERTURB ? GR_TRANSFORM_WORLD : stack, scale);
    const float rows[3][4] = {
        {scale.x, 0, 0, offset.x}, {0, scale.y, 0, offset.y}, {0, 0, scale.z, offset.z}};
    float inverse[3][4] = {};
    if (stack == GR_TRANSFORM_PROJECTION) {
        // Scales first and then offsets, so the offset itself is not scaled. With scale 2 and
        // offset 6, x' = 2x + 6 and the inverse is x = 0.5x' - 3.
        inverse[0][0] = 1 / scale.x, inverse[0][3] = -offset.x / scale.x;
        inverse[1][1] = 1 / scale.y, inverse[1][3] = -offset.y / scale.y;
        inverse[2][2] = 1 / scale.z, inverse[2][3] = -offset.z / scale.z;
    }
    const uint32_t flags = ScaleFlags(scale.x, scale.y, scale.z);
    Multiply(stack, rows, flags, inverse, flags);
}

// The rectangle is the view's cross-section at farDistance. It must have a width and a height, and
// the distance must not be zero. For (-2, -1) to (2, 1) at 100, the point (2, 1, 100) becomes (1,
// 1, 1), and (1, 0.5, 50) becomes (0.5, 0.5, 0.5), which also ends at (1, 1) after dividing by z.
void GrTransformProjectRect(uint32_t stack, const MathRect& rect, float farDistance) {
    Check(stack);
    ASSERTMSG(stack != GR_TRANSFORM_VIEW, "transform != GR_TRANSFORM_VIEW");
    const float f = 1 / farDistance;
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    const float bx = -f * (rect.x1 + rect.x0) / w, by = -f * (rect.y1 + rect.y0) / h;
    const float rows[3][4] = {{2 / w, 0, bx, 0}, {0, 2 / h, by, 0}, {0, 0, f, 0}};
    const float inverse[3][4] = {{w / 2, 0, (rect.x1 + rect.x0) / 2, 0},
                                 {0, h / 2, (rect.y1 + rect.y0) / 2, 0},
                                 {0, 0, farDistance, 0}};
    uint32_t flags = GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
    // A rectangle off the view axis makes x and y depend on depth, which is a shear.
    if (bx != 0 || by != 0)
        flags |= GR_MATRIX_SHEAR;
    Multiply(stack, rows, flags, inverse, flags);
}

// Turns the angle, in radians, into half extents at the far distance and hands a centred rectangle
// to GrTransformProjectRect, which also checks the stack.
void GrTransformPerspective(uint32_t stack, float fov, float farDistance, float aspect, uint32_t type) {
    const float t = std::tan(fov * 0.5f);
    float x, y;
    switch (type) {
        case GR_PERSPECTIVE_HORIZONTAL:
            x = farDistance * t;
            y = x / aspect;
            break;
        case GR_PERSPECTIVE_VERTICAL:
            y = farDistance * t;
            x = y * aspect;
            break;
        case GR_PERSPECTIVE_DIAGONAL: {
            // The aspect is capped only when finding the height, so views wider than the cap keep
            // their height and grow sideways. At 4:3 the root is 5/3, which gives y = 0.6 and x =
            // 0.8 of farDistance * t, and so a half diagonal of exactly farDistance * t.
            const float a = std::min(aspect, 1.777778f);
            y = farDistance * t / std::sqrt(1 + a * a);
            x = y * aspect;
            break;
        }
        default:
            FATAL("No valid case for switch variable 'EGrPerspectiveType'");
    }
    GrTransformProjectRect(stack, {-x, -y, x, y}, farDistance);
}

float GrPerspectiveConvertFov(float fov, float aspect, uint32_t fromType, uint32_t toType) {
    ASSERTMSG(fromType * 3 + toType <= 8, "No valid case for switch variable 'EGrPerspectiveType'");
    if (fromType == toType)
        return fov;
    const float s = std::sqrt(aspect * aspect + 1);
    // The extents of the view in each type's measure: diagonal, width, height.
    const float extent[3] = {s, aspect, 1};
    // p / tan(fov / 2) is the distance at which the old extent fills the angle; the new angle is
    // the one its own extent fills from there. From height to width at aspect 2, 90 degrees
    // becomes 2 * atan(2), about 127 degrees.
    const float p = extent[fromType], q = extent[toType];
    return 2 * std::atan2(q, p / std::tan(fov / 2));
}

// Takes x and y from -1 to 1 and works from the stack tops, without making a snapshot. They are
// multiplied by the depth u because the projection leaves them undivided; the near point lies at
// 1/1024 of the far distance.
MathVec3 GrTransformUnproject(float x, float y, bool farPlane) {
    const float u = farPlane ? 1.0f : 1.0f / 1024;
    return ToWorld(Top(Stacks()[kHidden]), Top(Stacks()[GR_TRANSFORM_VIEW]), {x * u, y * u, u});
}

// Transposes to a 4 x 4 matrix for row vectors: the translation lands in elements 12 to 14, and
// the last column is 0, 0, 0, 1.
void GrMatrixToDevice(const GrMatrix& m, float out[16]) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j)
            out[i * 4 + j] = m.m[j][i];
        out[i * 4 + 3] = i == 3 ? 1.0f : 0.0f;
    }
}

void GrMatrixProjectionToDevice(const GrMatrix& p, float out[16]) {
    // k is 1 + 1/1024 + 1/1024². With (z - 1/1024) * k over w = z, projected depth 1/1024 maps to
    // 0 and depth 1 to just under 1.
    const double k = 1049601.0 / 1048576.0;
    for (int i = 0; i < 4; ++i) {
        out[i * 4 + 0] = p.m[0][i];
        out[i * 4 + 1] = p.m[1][i];
        out[i * 4 + 3] = p.m[2][i];
    }
    out[2] = float(p.m[2][0] * k);
    out[6] = float(p.m[2][1] * k);
    out[10] = float(p.m[2][2] * k);
    out[14] = float((p.m[2][3] - 1.0 / 1024) * k);
    // Scaling a whole homogeneous matrix does not move the projected points. Dividing by this
    // element makes w equal to view depth: with a far distance of 1000 it starts as 0.001.
    if (out[11] != 1.0f) {
        const float c = out[11];
        ASSERTMSG(c != 0, "m[2][3]");
        for (int i = 0; i < 16; ++i)
            out[i] /= c;
        out[11] = 1.0f;
    }
    // These hold only if the projection's depth row has nothing but its z term, so w depends on
    // view depth alone.
    ASSERTMSG(out[3] == 0, "m[0][3] == 0");
    ASSERTMSG(out[7] == 0, "m[1][3] == 0");
    ASSERTMSG(out[15] == 0, "m[3][3] == 0");
}

// Snapshots ------------------------------------------------------------------------------

CGrTransSnapshot::~CGrTransSnapshot() {
    ASSERTMSG(Current() != this, "current snapshot freed");
    // The table stores bare pointers, so the entry must go before the memory does.
    Forget(this);
    --s_live;
}

// The caller gets no reference of its own; the one added belongs to Current() and ends with the
// next camera change. Use GrTransHoldCurrent to keep the snapshot longer.
CGrTransSnapshot* GrTransGetCurrent() {
    CGrTransSnapshot*& current = Current();
    if (!current) {
        const CameraKey key = {Top(Stacks()[GR_TRANSFORM_VIEW]), Top(Stacks()[GR_TRANSFORM_PROJECTION]),
                               Top(Stacks()[kHidden])};
        auto& known = KnownCameras();
        auto found = known.find(key);
        if (found != known.end()) {
            current = found->second;
            GrIdObjectAddRef(current);
            // Someone else keeps this snapshot alive, so GrTransAddOccluders has to copy it
            // instead of changing it.
            CurrentIsShared() = true;
            return current;
        }
        CurrentIsShared() = false;
        current = new CGrTransSnapshot;
        GrIdObjectAddRef(current);
        current->m_view = key.view;
        current->m_projection = key.projection;
        current->m_hidden = key.hidden;
        BuildFrustum(current);
        current->m_known = known.emplace(key, current).second;
    }
    return current;
}

CGrTransSnapshot* GrTransHoldCurrent() {
    CGrTransSnapshot* current = GrTransGetCurrent();
    GrIdObjectAddRef(current);
    // From here on, new occluders go to a copy, and the held snapshot stays as it was when taken.
    CurrentIsShared() = true;
    return current;
}

// The caller must hold a reference for as long as the snapshot is current and give it up through
// GrTransReleaseHeld. The current levels of both camera stacks are replaced, and any occluders in
// the snapshot come back with it.
void GrTransSetCamera(CGrTransSnapshot* snapshot) {
    ASSERTMSG(snapshot, "snapshot");
    *LevelBaseSlot(Stacks()[GR_TRANSFORM_VIEW]) = snapshot->m_view;
    *LevelBaseSlot(Stacks()[GR_TRANSFORM_PROJECTION]) = snapshot->m_projection;
    *LevelBaseSlot(Stacks()[kHidden]) = snapshot->m_hidden;
    // If it is already current, the ownership stays as it is, whether borrowed or counted.
    if (Current() != snapshot) {
        // Borrowed: no reference counted in and out for every viewport.
        DropCurrent();
        Current() = snapshot;
        CurrentIsBorrowed() = true;
    }
    CurrentIsShared() = true;
}

// A plain release of a borrowed snapshot could free it while Current() still points to it. Once
// the reference has passed over, further holders release theirs in the normal way.
void GrTransReleaseHeld(CGrTransSnapshot* snapshot) {
    if (snapshot && snapshot == Current() && CurrentIsBorrowed()) {
        CurrentIsBorrowed() = false;  // the holder's reference is now the current one's
        return;
    }
    GrTransRelease(snapshot);
}

uint32_t GrTransGetId(const CGrTransSnapshot* snapshot) {
    return snapshot->m_id;
}

// Adds no reference, so the result lasts only as long as someone else holds the snapshot. The type
// is checked before the cast to the derived class.
CGrTransSnapshot* GrTransFind(uint32_t snapshotId) {
    CGrIdObject* object = IdMgrFind(DDI_ID_TRANSFORM, snapshotId);
    return object && object->m_type == DDI_ID_TRANSFORM ? static_cast<CGrTransSnapshot*>(object) : nullptr;
}

void GrTransAddRef(CGrTransSnapshot* snapshot) {
    GrIdObjectAddRef(snapshot);
}

void GrTransRelease(CGrTransSnapshot* snapshot) {
    GrIdObjectRelease(snapshot);
}

// Lets go of the current snapshot only. Those held elsewhere stay alive and stay in
// GrTransLiveCount.
void GrTransShutdown() {
    CameraChanged(GR_TRANSFORM_PROJECTION);
}

uint32_t GrTransLiveCount() {
    return s_live;
}

// An unknown id yields identity matrices and an eye at the origin, so the outputs are filled
// either way. The eye is the view-space origin taken back to world space.
void GrTransDdiGetCamera(uint32_t snapshotId, float view[16], float projection[16], float eye[3]) {
    auto* snapshot = static_cast<CGrTransSnapshot*>(IdMgrFind(DDI_ID_TRANSFORM, snapshotId));
    if (!snapshot || snapshot->m_type != DDI_ID_TRANSFORM) {
        GrMatrixToDevice(kIdentity, view);
        GrMatrixToDevice(kIdentity, projection);
        eye[0] = eye[1] = eye[2] = 0;
        return;
    }
    GrMatrixToDevice(snapshot->m_view, view);
    if (snapshot->m_projection.flags & GR_MATRIX_ORTHOGRAPHIC)
        GrMatrixToDevice(snapshot->m_projection, projection);
    else
        GrMatrixProjectionToDevice(snapshot->m_projection, projection);
    GrMatrixInverseTransformPoint(snapshot->m_view, eye, 0, 0, 0);
}

// Further stack operations -----------------------------------------------------------

namespace {

// The shared matrix of the level is never written: it is copied up first.
GrMatrix& PrivateTop(Stack& s) {
    if (TopIsShared(s)) {
        const GrMatrix top = Top(s);
        *NextSlot(s) = top;
    }
    return Top(s);
}

void Transform(const GrMatrix& m, bool translate, uint32_t count, MathVec3 v[]) {
    for (uint32_t i = 0; i < count; ++i) {
        float in[3] = {v[i].x, v[i].y, v[i].z}, out[3];
        if (translate)
            GrMatrixTransformPoint(m, out, in);
        else
            GrMatrixTransformVector(m, out, in);
        v[i] = {out[0], out[1], out[2]};
    }
}

void InverseTransform(uint32_t stack, bool translate, uint32_t count, MathVec3 v[]) {
    // The inverse projection is already at hand on the hidden stack, so this becomes a forward
    // transform.
    if (stack == GR_TRANSFORM_PROJECTION) {
        Transform(Top(Stacks()[kHidden]), translate, count, v);
        return;
    }
    const GrMatrix& m = Top(Stacks()[stack]);
    for (uint32_t i = 0; i < count; ++i) {
        float out[3];
        if (translate)
            GrMatrixInverseTransformPoint(m, out, v[i].x, v[i].y, v[i].z);
        else
            GrMatrixInverseTransformVector(m, out, v[i].x, v[i].y, v[i].z);
        v[i] = {out[0], out[1], out[2]};
    }
}

float LengthExact(MathVec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The vector must not have zero length, as nothing guards the division.
MathVec3 NormaliseExact(MathVec3 v) {
    const float l = LengthExact(v);
    return {v.x / l, v.y / l, v.z / l};
}

MathVec3 Cross(MathVec3 a, MathVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(MathVec3 a, MathVec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

void GrTransformRestore(uint32_t stack, uint32_t count) {
    Check(stack);
    // Pushes, pops count levels and goes to the base of the level it ends on, keeping that level
    // open. With a base at slot 3 and the top at 6, a count of 1 returns to slot 3 in the same
    // level; a count of 0 is a plain push. One push level must be free even though it may be given
    // up at once.
    auto restore = [count](Stack& s) {
        ASSERTMSG(s.pushIndex + 1 != int32_t(GR_TRANSFORM_PUSH_LEVELS), "m_pushIndex != PUSH_COUNT");
        s.pushStack[++s.pushIndex] = s.matrixIndex;
        ASSERTMSG(s.pushIndex >= int32_t(count), "m_pushIndex >= popCount");
        s.pushIndex -= int32_t(count);
        s.matrixIndex = s.pushStack[s.pushIndex];
    };
    restore(Stacks()[stack]);
    if (stack == GR_TRANSFORM_PROJECTION)
        restore(Stacks()[kHidden]);
    CameraChanged(stack);
}

void GrTransformMultiplyBasis(uint32_t stack, const GrMatrixRow row0, const GrMatrixRow row1,
                              const GrMatrixRow row2) {
    Check(stack);
    const float rows[3][4] = {{row0[0], row0[1], row0[2], row0[3]},
                              {row1[0], row1[1], row1[2], row1[3]},
                              {row2[0], row2[1], row2[2], row2[3]}};
    float inverse[3][4] = {};
    // The transpose serves as the inverse, so the three rows must be unit length and at right
    // angles. The translation is taken through that transpose and negated.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            inverse[r][c] = rows[c][r];
        inverse[r][3] = -(rows[0][r] * rows[0][3] + rows[1][r] * rows[1][3] + rows[2][r] * rows[2][3]);
    }
    Multiply(stack, rows, GR_MATRIX_ROTATION, inverse, GR_MATRIX_ROTATION);
}

void GrTransformScaleUniform(uint32_t stack, float scale) {
    Check(stack);
    if (stack != GR_TRANSFORM_TEXTURE) {
        ASSERTMSG(scale > 0, "scale > 0");
        ASSERTMSG(scale < 10000.0f, "scale < 10000.0f");
        ASSERTMSG(stack != GR_TRANSFORM_VIEW, "transform != GR_TRANSFORM_VIEW");
    }
    const float rows[3][4] = {{scale, 0, 0, 0}, {0, scale, 0, 0}, {0, 0, scale, 0}};
    float inverse[3][4] = {};
    if (stack == GR_TRANSFORM_PROJECTION) {
        ASSERTMSG(scale != 0, "scale");
        inverse[0][0] = inverse[1][1] = inverse[2][2] = 1 / scale;
    }
    Multiply(stack, rows, GR_MATRIX_SCALE, inverse, GR_MATRIX_SCALE);
}

void GrTransformRotate(uint32_t stack, float angle, MathVec3 axis) {
    Check(stack);
    const float magSq = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    // The axis is used as given, without normalising, so it must be close to unit length already.
    ASSERTMSG(std::fabs(magSq - 1.0f) < 0.02f, "fabs(magSq - 1.0f) < 0.02f");
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    // With points as columns, a quarter turn about z takes (1, 0, 0) to (0, -1, 0). Swapping rows
    // and columns gives the opposite turn, used as the inverse below.
    const float rows[3][4] = {{c + t * x * x, t * x * y + s * z, t * x * z - s * y, 0},
                              {t * x * y - s * z, c + t * y * y, t * y * z + s * x, 0},
                              {t * x * z + s * y, t * y * z - s * x, c + t * z * z, 0}};
    float inverse[3][4] = {};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            inverse[r][k] = rows[k][r];
    Multiply(stack, rows, GR_MATRIX_ROTATION, inverse, GR_MATRIX_ROTATION);
}

void GrTransformStrip(uint32_t stack, uint32_t parts) {
    Check(stack);
    // Stripping edits the matrix in place, so the level first needs a copy of its own; otherwise
    // the outer level would lose the same parts.
    GrMatrixStrip(&PrivateTop(Stacks()[stack]), parts);
    if (stack == GR_TRANSFORM_PROJECTION)
        GrMatrixStrip(&PrivateTop(Stacks()[kHidden]), parts);
    CameraChanged(stack);
}

void GrTransformMultiplyViewInverse(uint32_t stack) {
    Check(stack);
    const GrMatrix view = Top(Stacks()[GR_TRANSFORM_VIEW]);
    GrMatrix inverse = view;
    GrMatrixInvertFast(&inverse);
    // The inverse of the inverted view is the view itself, so the projection stack's mirror needs
    // no further work.
    Multiply(stack, inverse.m, inverse.flags, view.m, view.flags);
}

// Closes the level and combines the inverse of its top with the matrix saved at the push.
void GrTransformPopInverse(uint32_t stack) {
    Check(stack);
    Stack& s = Stacks()[stack];
    GrMatrix inverse;
    if (stack == GR_TRANSFORM_PROJECTION) {
        inverse = Top(Stacks()[kHidden]);
    } else {
        inverse = Top(s);
        if (inverse.flags & (GR_MATRIX_NON_UNIFORM_SCALE | GR_MATRIX_SHEAR))
            GrMatrixInvert(&inverse);
        else
            GrMatrixInvertFast(&inverse);
    }
    // Both the inverse and the old top are copied before any pop, because the result goes to slot
    // k + 1, which is often where the old top lies.
    const GrMatrix oldTop = Top(s);
    auto pop = [](Stack& st, const GrMatrix& left) {
        ASSERTMSG(st.pushIndex >= 1, "m_pushIndex >= popCount");
        const int32_t k = st.pushStack[st.pushIndex];
        --st.pushIndex;
        ASSERTMSG(k + 1 != int32_t(GR_TRANSFORM_SLOTS), "m_matrixIndex != MATRIX_COUNT");
        const GrMatrix saved = st.matrices[k];
        // Written above slot k and not into it, since the outer level may itself only share slot k
        // with the level below.
        GrMatrixMultiply(&st.matrices[k + 1], left, saved);
        st.matrixIndex = k + 1;
    };
    pop(s, inverse);
    if (stack == GR_TRANSFORM_PROJECTION)
        pop(Stacks()[kHidden], oldTop);
    CameraChanged(stack);
}

void GrTransformPoints(uint32_t stack, bool inverse, uint32_t count, MathVec3 points[]) {
    Check(stack);
    if (inverse)
        InverseTransform(stack, true, count, points);
    else
        Transform(Top(Stacks()[stack]), true, count, points);
}

void GrTransformVectors(uint32_t stack, bool inverse, uint32_t count, MathVec3 vectors[]) {
    Check(stack);
    if (inverse)
        InverseTransform(stack, false, count, vectors);
    else
        Transform(Top(Stacks()[stack]), false, count, vectors);
}

// Maps the eye to the origin and the target onto the positive z axis. With the eye at (0, 0, -5),
// the target at the origin and up along y, right is (1, 0, 0) and the target lands at z = 5. The
// eye and target must differ, and up must not be parallel to the line between them.
void GrTransformLookAt(uint32_t stack, MathVec3 eye, MathVec3 target, MathVec3 up) {
    Check(stack);
    const float upMag = LengthExact(up);
    ASSERTMSG(std::fabs(upMag - 1.0f) < 0.01f, "fabs(upMag - 1.0f) < 0.01f");
    const MathVec3 forward = NormaliseExact({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    const MathVec3 right = NormaliseExact(Cross(up, forward));
    // Up is derived again from the other two axes, so it is at right angles to them even when the
    // given one leans towards the target.
    const MathVec3 up2 = NormaliseExact(Cross(forward, right));
    const float rows[3][4] = {{right.x, right.y, right.z, -Dot(right, eye)},
                              {up2.x, up2.y, up2.z, -Dot(up2, eye)},
                              {forward.x, forward.y, forward.z, -Dot(forward, eye)}};
    // The axes become columns and the eye is the translation, which undoes the rows exactly for
    // unit axes.
    const float inverse[3][4] = {{right.x, up2.x, forward.x, eye.x},
                                 {right.y, up2.y, forward.y, eye.y},
                                 {right.z, up2.z, forward.z, eye.z}};
    Multiply(stack, rows, GR_MATRIX_ROTATION, inverse, GR_MATRIX_ROTATION);
}

void GrTransformOrtho(uint32_t stack, const MathRect& rect, float depth) {
    Check(stack);
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    // The centring offset is in column 3, so it does not vary with depth as in
    // GrTransformProjectRect. For x from 0 to 800, 0 maps to 0 - 1 = -1 and 800 to 2 - 1 = 1.
    const float rows[3][4] = {{2 / w, 0, 0, -(rect.x1 + rect.x0) / w},
                              {0, 2 / h, 0, -(rect.y1 + rect.y0) / h},
                              {0, 0, 1 / depth, 0}};
    const float inverse[3][4] = {{w / 2, 0, 0, (rect.x1 + rect.x0) / 2},
                                 {0, h / 2, 0, (rect.y1 + rect.y0) / 2},
                                 {0, 0, depth, 0}};
    const uint32_t flags = GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE | GR_MATRIX_ORTHOGRAPHIC;
    Multiply(stack, rows, flags, inverse, flags);
}

void GrTransformMapRect(uint32_t stack, const MathRect& a, const MathRect& b, MathVec2 offset, MathVec2 scale,
                        bool perspective) {
    Check(stack);
    ASSERTMSG(stack != GR_TRANSFORM_VIEW, "transform != GR_TRANSFORM_VIEW");
    // Rectangle a must have a width and a height. With a from -1 to 1, b from 0 to 1, and neutral
    // offset and scale, sx and tx are both 0.5, so -1 goes to 0 and 1 to 1.
    const float sx = (b.x1 - b.x0) / (a.x1 - a.x0) * scale.x, sy = (b.y1 - b.y0) / (a.y1 - a.y0) * scale.y;
    const float tx = ((b.x0 + b.x1) - (a.x0 + a.x1)) * 0.5f + offset.x;
    const float ty = ((b.y0 + b.y1) - (a.y0 + a.y1)) * 0.5f + offset.y;
    uint32_t flags = 0;
    if (sx != 1 || sy != 1)
        flags = sx == sy ? GR_MATRIX_SCALE : GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
    // Under perspective the offset goes in the depth column: it grows with z and comes out
    // constant after the divide by z. Otherwise it is a plain translation in column 3.
    const int at = perspective ? 2 : 3;
    if (perspective && (tx != 0 || ty != 0))
        flags |= GR_MATRIX_SHEAR;
    float rows[3][4] = {{sx, 0, 0, 0}, {0, sy, 0, 0}, {0, 0, 1, 0}};
    rows[0][at] = tx, rows[1][at] = ty;
    float inverse[3][4] = {{1 / sx, 0, 0, 0}, {0, 1 / sy, 0, 0}, {0, 0, 1, 0}};
    inverse[0][at] = -tx / sx, inverse[1][at] = -ty / sy;
    Multiply(stack, rows, flags, inverse, flags);
}

void GrTransformPerspectiveDevice(uint32_t stack, float fov, float farDistance, uint32_t type) {
    const uint32_t width = GrDevGetMetric(HGrDevice{}, 10), height = GrDevGetMetric(HGrDevice{}, 11);
    // A width or height of zero gives a square aspect instead of a division by zero.
    const float aspect = width && height ? float(width) / float(height) : 1.0f;
    GrTransformPerspective(stack, fov, farDistance, aspect, type);
}

// Tangents of the half angles in x and y. For a rectangle from -2 to 2 at distance 100, that is
// 0.01 / 0.5 = 0.02, or 2 / 100.
MathVec2 GrTransGetFovTangents() {
    const GrMatrix& p = Top(Stacks()[GR_TRANSFORM_PROJECTION]);
    return {p.m[2][2] / p.m[0][0], p.m[2][2] / p.m[1][1]};
}

// World point to view to projection, then the perspective divide. The point must not lie at the
// eye's own depth, where z is 0.
MathVec2 GrTransformProjectPoint(MathVec3 point) {
    const MathVec3 v = Apply(Top(Stacks()[GR_TRANSFORM_VIEW]), point);
    const MathVec3 q = Apply(Top(Stacks()[GR_TRANSFORM_PROJECTION]), v);
    return {q.x / q.z, q.y / q.z};
}

// Applies the device projection alone, without the view, and leaves the results undivided. Each
// point is copied first because its output overwrites it.
void GrTransformProjectPoints4(uint32_t count, float (*points)[4]) {
    float d[16];
    GrMatrixProjectionToDevice(Top(Stacks()[GR_TRANSFORM_PROJECTION]), d);
    for (uint32_t i = 0; i < count; ++i) {
        const float p[4] = {points[i][0], points[i][1], points[i][2], points[i][3]};
        for (int c = 0; c < 4; ++c)
            points[i][c] = p[0] * d[c] + p[1] * d[4 + c] + p[2] * d[8 + c] + p[3] * d[12 + c];
    }
}

MathVec3 GrTransformScreenDirection(float x, float y) {
    const GrMatrix& h = Top(Stacks()[kHidden]);
    // Column 3 is left out because this is a direction: the view-space vector towards (x, y) at
    // projected depth 1.
    float d[3] = {h.m[0][0] * x + h.m[0][1] * y + h.m[0][2], h.m[1][0] * x + h.m[1][1] * y + h.m[1][2],
                  h.m[2][0] * x + h.m[2][1] * y + h.m[2][2]};
    // d can be both input and output, since its components are passed by value.
    GrMatrixInverseTransformVector(Top(Stacks()[GR_TRANSFORM_VIEW]), d, d[0], d[1], d[2]);
    float k = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    MathFastRsqrt(&k);
    return {d[0] * k, d[1] * k, d[2] * k};
}

void GrTransGetDeviceMatrices(float view[16], float projection[16]) {
    GrMatrixToDevice(Top(Stacks()[GR_TRANSFORM_VIEW]), view);
    const GrMatrix& p = Top(Stacks()[GR_TRANSFORM_PROJECTION]);
    if (p.flags & GR_MATRIX_ORTHOGRAPHIC)
        GrMatrixToDevice(p, projection);
    else
        GrMatrixProjectionToDevice(p, projection);
}

// Snapshot queries --------------------------------------------------------------------

void GrTransGetFrustum(const CGrTransSnapshot* snapshot, const GrPlane** planes, const MathVec3** corners) {
    *planes = snapshot->m_planes;
    *corners = snapshot->m_corners;
}

// The pointers lead into the snapshot and are good only while it lives. The occluder planes also
// change if GrTransAddOccluders works on that same snapshot again.
void GrTransGetCullInfo(const CGrTransSnapshot* snapshot, uint32_t* id, const GrPlane** planes,
                        float* depthRange, uint32_t* occluderPlaneCount, const GrPlane** occluderPlanes) {
    *id = snapshot->m_id;
    *planes = snapshot->m_planes;
    *depthRange = snapshot->m_depthRange;
    *occluderPlaneCount = uint32_t(snapshot->m_occluders.size());
    *occluderPlanes = snapshot->m_occluders.data();
}

const GrMatrix* GrTransGetView(const CGrTransSnapshot* snapshot) {
    return &snapshot->m_view;
}

const GrMatrix* GrTransGetProjection(const CGrTransSnapshot* snapshot) {
    return &snapshot->m_projection;
}

// Takes four corners per quad in world space. Occluders that the current snapshot already has are
// replaced, not extended, and they go with it at the next camera change.
void GrTransAddOccluders(uint32_t count, const MathVec3 quads[]) {
    CGrTransSnapshot* s = GrTransGetCurrent();
    if (CurrentIsShared()) {
        // Occluders belong to this use of the camera: holders of the
        // snapshot from before keep theirs without them.
        auto* own = new CGrTransSnapshot;
        GrIdObjectAddRef(own);
        own->m_view = s->m_view;
        own->m_projection = s->m_projection;
        own->m_hidden = s->m_hidden;
        own->m_depthRange = s->m_depthRange;
        std::copy(std::begin(s->m_planes), std::end(s->m_planes), own->m_planes);
        std::copy(std::begin(s->m_corners), std::end(s->m_corners), own->m_corners);
        // Must come after the copying, because dropping the old snapshot may free the one s points
        // to.
        DropCurrent();
        Current() = own;
        CurrentIsShared() = false;
        s = own;
    }
    // Left in the table, the snapshot would be found by a later use of the same camera, which
    // would then inherit these occluders.
    Forget(s);
    float e[3];
    GrMatrixInverseTransformPoint(s->m_view, e, 0, 0, 0);
    const MathVec3 eye = {e[0], e[1], e[2]};
    s->m_occluders.assign(size_t(count) * 5, GrPlane{});
    for (uint32_t i = 0; i < count; ++i) {
        const MathVec3* q = &quads[size_t(i) * 4];
        GrPlane* out = &s->m_occluders[size_t(i) * 5];
        GrPlaneFromPoints(&out[0], q[0], q[1], q[2]);
        // Tells whether the eye is on the negative side of the quad's plane. The edge planes turn
        // with the same corner order, so all five are negated together and either winding gives
        // the same result.
        const bool flip = Dot(out[0].normal, eye) + out[0].d < 0;
        for (int k = 0; k < 4; ++k) {
            const MathVec3& a = q[k];
            const MathVec3& b = q[(k + 1) % 4];
            MathVec3 n = Cross({b.x - a.x, b.y - a.y, b.z - a.z}, {eye.x - a.x, eye.y - a.y, eye.z - a.z});
            float len = Dot(n, n);
            MathFastRsqrt(&len);
            n = {n.x * len, n.y * len, n.z * len};
            // The plane passes through the eye, so d follows from the eye itself. The modulo above
            // joins the last corner back to the first.
            out[k + 1] = {n, -Dot(n, eye)};
        }
        if (flip)
            for (int k = 0; k < 5; ++k)
                out[k] = {{-out[k].normal.x, -out[k].normal.y, -out[k].normal.z}, -out[k].d};
    }
}
