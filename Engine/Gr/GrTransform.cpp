// Transform stacks, projections and the camera snapshot (see GrTransform.h).
#include "Engine/Gr/GrTransform.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrId.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kHidden = GR_TRANSFORMS;  // the inverse of stack 0

struct Stack {
    int32_t pushStack[GR_TRANSFORM_PUSH_LEVELS];
    int32_t pushIndex;
    GrMatrix matrices[GR_TRANSFORM_SLOTS];
    int32_t matrixIndex;
};

const GrMatrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, 0};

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

CGrTransSnapshot*& Current() {
    static CGrTransSnapshot* s_current;
    return s_current;
}

uint32_t s_live;

void Check(uint32_t stack) {
    ASSERTMSG(stack < GR_TRANSFORMS, "transform < GR_TRANSFORMS");
}

// Stacks 0 and 1 make up the camera: a change lets go of its snapshot.
void CameraChanged(uint32_t stack) {
    if (stack > GR_TRANSFORM_VIEW)
        return;
    CGrTransSnapshot* current = Current();
    Current() = nullptr;
    GrTransRelease(current);
}

GrMatrix& Top(Stack& s) {
    return s.matrices[s.matrixIndex];
}

bool TopIsShared(const Stack& s) {
    return s.matrixIndex == s.pushStack[s.pushIndex];
}

GrMatrix* NextSlot(Stack& s) {
    ASSERTMSG(s.matrixIndex + 1 != int32_t(GR_TRANSFORM_SLOTS), "m_matrixIndex != MATRIX_COUNT");
    return &s.matrices[++s.matrixIndex];
}

GrMatrix* LevelBaseSlot(Stack& s) {
    ASSERTMSG(s.pushStack[s.pushIndex] + 1 != int32_t(GR_TRANSFORM_SLOTS), "m_matrixIndex != MATRIX_COUNT");
    s.matrixIndex = s.pushStack[s.pushIndex] + 1;
    return &s.matrices[s.matrixIndex];
}

// top = top x rows; on stack 0 the hidden stack gets inverse rows on the left.
void Multiply(uint32_t stack, const float rows[3][4], uint32_t flags, const float inverse[3][4],
              uint32_t inverseFlags) {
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

uint32_t ScaleFlags(float sx, float sy, float sz) {
    const float a = sx - sy, b = sy - sz;
    return a * a + b * b < 0.0001f ? GR_MATRIX_SCALE : GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
}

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
        out.m[i][3] = float(-(r[i][0] * a[0][3] + r[i][1] * a[1][3] + r[i][2] * a[2][3]));
    }
    out.flags = m.flags;
    return out;
}

MathVec3 Apply(const GrMatrix& m, MathVec3 p) {
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
            m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
            m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}

}  // namespace

class CGrTransSnapshot : public CGrIdObject {
public:
    CGrTransSnapshot() : CGrIdObject(DDI_ID_TRANSFORM) { ++s_live; }
    ~CGrTransSnapshot() override { --s_live; }

    GrMatrix m_view;
    GrMatrix m_projection;
};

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
        s.matrixIndex = s.pushStack[s.pushIndex + 1];
    };
    pop(Stacks()[stack]);
    if (stack == GR_TRANSFORM_PROJECTION)
        pop(Stacks()[kHidden]);
    CameraChanged(stack);
}

const GrMatrix* GrTransformGetMatrix(uint32_t stack) {
    Check(stack);
    return &Top(Stacks()[stack]);
}

void GrTransformSetMatrix(uint32_t stack, const GrMatrix& matrix) {
    Check(stack);
    *LevelBaseSlot(Stacks()[stack]) = matrix;
    if (stack == GR_TRANSFORM_PROJECTION)
        *LevelBaseSlot(Stacks()[kHidden]) = Invert(matrix);
}

void GrTransformTranslate(uint32_t stack, MathVec3 offset) {
    Check(stack);
    auto translate = [](Stack& s, const float t[3], bool pre) {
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
    if (stack == GR_TRANSFORM_PROJECTION) {
        ASSERTMSG(scale.x != 0 && scale.y != 0 && scale.z != 0, "scale.x");
        inverse[0][0] = 1 / scale.x, inverse[1][1] = 1 / scale.y, inverse[2][2] = 1 / scale.z;
    }
    const uint32_t flags = ScaleFlags(scale.x, scale.y, scale.z);
    Multiply(stack, rows, flags, inverse, flags);
}

void GrTransformScaleTranslate(uint32_t stack, MathVec3 scale, MathVec3 offset) {
    Check(stack);
    if (stack != GR_TRANSFORM_TEXTURE)
        CheckScale(stack == GR_TRANSFORM_PERTURB ? GR_TRANSFORM_WORLD : stack, scale);
    const float rows[3][4] = {
        {scale.x, 0, 0, offset.x}, {0, scale.y, 0, offset.y}, {0, 0, scale.z, offset.z}};
    float inverse[3][4] = {};
    if (stack == GR_TRANSFORM_PROJECTION) {
        inverse[0][0] = 1 / scale.x, inverse[0][3] = -offset.x / scale.x;
        inverse[1][1] = 1 / scale.y, inverse[1][3] = -offset.y / scale.y;
        inverse[2][2] = 1 / scale.z, inverse[2][3] = -offset.z / scale.z;
    }
    const uint32_t flags = ScaleFlags(scale.x, scale.y, scale.z);
    Multiply(stack, rows, flags, inverse, flags);
}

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
    if (bx != 0 || by != 0)
        flags |= GR_MATRIX_SHEAR;
    Multiply(stack, rows, flags, inverse, flags);
}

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
    const float p = extent[fromType], q = extent[toType];
    return 2 * std::atan2(q, p / std::tan(fov / 2));
}

MathVec3 GrTransformUnproject(float x, float y, bool farPlane) {
    const float u = farPlane ? 1.0f : 1.0f / 1024;
    const MathVec3 q = Apply(Top(Stacks()[kHidden]), {x * u, y * u, u});
    return Apply(Invert(Top(Stacks()[GR_TRANSFORM_VIEW])), q);
}

void GrMatrixToDevice(const GrMatrix& m, float out[16]) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j)
            out[i * 4 + j] = m.m[j][i];
        out[i * 4 + 3] = i == 3 ? 1.0f : 0.0f;
    }
}

void GrMatrixProjectionToDevice(const GrMatrix& p, float out[16]) {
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
    if (out[11] != 1.0f) {
        const float c = out[11];
        ASSERTMSG(c != 0, "m[2][3]");
        for (int i = 0; i < 16; ++i)
            out[i] /= c;
        out[11] = 1.0f;
    }
    ASSERTMSG(out[3] == 0, "m[0][3] == 0");
    ASSERTMSG(out[7] == 0, "m[1][3] == 0");
    ASSERTMSG(out[15] == 0, "m[3][3] == 0");
}

// Snapshots ------------------------------------------------------------------------------

CGrTransSnapshot* GrTransGetCurrent() {
    CGrTransSnapshot*& current = Current();
    if (!current) {
        current = new CGrTransSnapshot;
        GrIdObjectAddRef(current);
        current->m_view = Top(Stacks()[GR_TRANSFORM_VIEW]);
        current->m_projection = Top(Stacks()[GR_TRANSFORM_PROJECTION]);
    }
    return current;
}

uint32_t GrTransGetId(const CGrTransSnapshot* snapshot) {
    return snapshot->m_id;
}

void GrTransAddRef(CGrTransSnapshot* snapshot) {
    GrIdObjectAddRef(snapshot);
}

void GrTransRelease(CGrTransSnapshot* snapshot) {
    GrIdObjectRelease(snapshot);
}

void GrTransShutdown() {
    CameraChanged(GR_TRANSFORM_PROJECTION);
}

uint32_t GrTransLiveCount() {
    return s_live;
}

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
    const MathVec3 e = Apply(Invert(snapshot->m_view), {0, 0, 0});
    eye[0] = e.x, eye[1] = e.y, eye[2] = e.z;
}
