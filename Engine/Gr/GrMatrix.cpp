// Matrix products, translations and stripping for the scene's transforms.
#include "Engine/Gr/GrMatrix.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Math.h"

#include <algorithm>
#include <cmath>

namespace {

// d = l x q for 3 x 4 matrices with the implied row 0 0 0 1; each element is
// rounded to float once, when it is stored.
inline void MatrixProduct(float d[3][4], const float (*l)[4], const float* const q[3]) {
    // Destination rows are stored while later rows still read q, so d must not overlap q: if it
    // did, rows 1 and 2 would be computed from an already replaced row 0.
    for (int r = 0; r < 3; ++r) {
        const float l0 = l[r][0], l1 = l[r][1], l2 = l[r][2];
        d[r][0] = l0 * q[0][0] + l1 * q[1][0] + l2 * q[2][0];
        d[r][1] = l0 * q[0][1] + l1 * q[1][1] + l2 * q[2][1];
        d[r][2] = l0 * q[0][2] + l1 * q[1][2] + l2 * q[2][2];
        // Only this column adds l's translation, because the implied last row of q is 0 0 0 1.
        // With l row {2, 0, 0, 1} and q translations of 3, the result is 2 * 3 + 1 = 7.
        d[r][3] = l0 * q[0][3] + l1 * q[1][3] + l2 * q[2][3] + l[r][3];
    }
}

// The translation in row[3] is left out, so this measures only the linear part. Callers compare
// the squared value directly or take a root themselves.
inline float RowLengthSq(const float row[4]) {
    return row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
}

}  // namespace

void GrMatrixMultiply(GrMatrix* dest, const GrMatrix& a, const GrMatrix& b) {
    const float* q[3] = {b.m[0], b.m[1], b.m[2]};
    MatrixProduct(dest->m, a.m, q);
    // The flags are a union of what the operands may contain and are not derived from the result:
    // a rotation times its inverse still carries GR_MATRIX_ROTATION.
    dest->flags = a.flags | b.flags;
}

// The rows carry no flags of their own, so the caller states in flags what they may contain;
// nothing here checks the coefficients against it.
void GrMatrixPostMultiplyRows(GrMatrix* dest, const GrMatrix& m, const GrMatrixRow row0, const GrMatrixRow row1,
                              const GrMatrixRow row2, uint32_t flags) {
    const float* q[3] = {row0, row1, row2};
    MatrixProduct(dest->m, m.m, q);
    dest->flags = m.flags | flags;
}

void GrMatrixPreMultiplyRows(GrMatrix* dest, const GrMatrixRow row0, const GrMatrixRow row1, const GrMatrixRow row2,
                             uint32_t flags, const GrMatrix& m) {
    // MatrixProduct wants its left operand as one contiguous array but its right one as three row
    // pointers, so only the left rows are copied.
    const float l[3][4] = {{row0[0], row0[1], row0[2], row0[3]},
                           {row1[0], row1[1], row1[2], row1[3]},
                           {row2[0], row2[1], row2[2], row2[3]}};
    const float* q[3] = {m.m[0], m.m[1], m.m[2]};
    MatrixProduct(dest->m, l, q);
    dest->flags = m.flags | flags;
}

// A translation on the right leaves the linear part alone and moves the origin to m applied to
// offset. Row {2, 0, 0, 1} with offset x = 1 gets the translation 2 * 1 + 1 = 3.
void GrMatrixPostTranslate(GrMatrix* dest, const GrMatrix& m, const float offset[3]) {
    const float x = offset[0], y = offset[1], z = offset[2];
    for (int r = 0; r < 3; ++r) {
        // Each t uses row r alone and is formed before that row is stored, which is what lets dest
        // be m.
        const float t = m.m[r][0] * x + m.m[r][1] * y + m.m[r][2] * z + m.m[r][3];
        dest->m[r][0] = m.m[r][0];
        dest->m[r][1] = m.m[r][1];
        dest->m[r][2] = m.m[r][2];
        dest->m[r][3] = t;
    }
    dest->flags = m.flags;
}

// A translation on the left acts after m, so the offset is added unscaled: row {2, 0, 0, 1} with
// offset 1 gets 2, where GrMatrixPostTranslate gives 3.
void GrMatrixPreTranslate(GrMatrix* dest, const float offset[3], const GrMatrix& m) {
    for (int r = 0; r < 3; ++r) {
        const float t = m.m[r][3] + offset[r];
        dest->m[r][0] = m.m[r][0];
        dest->m[r][1] = m.m[r][1];
        dest->m[r][2] = m.m[r][2];
        dest->m[r][3] = t;
    }
    dest->flags = m.flags;
}

// Rotation and scale share one branch because each is read from the row lengths; translation is
// independent. A mode of 0 changes nothing, and the shear flag survives every mode.
void GrMatrixStrip(GrMatrix* m, uint32_t mode) {
    if (mode & GR_MATRIX_STRIP_ROTATION) {
        float scale[3] = {1.0f, 1.0f, 1.0f};
        // With scale kept, the row lengths move to the diagonal: a rotation scaled by 2 has rows
        // of squared length 4 and ends near 2. With scale stripped too, the ones stay and the
        // linear part becomes the exact identity.
        if (!(mode & GR_MATRIX_STRIP_SCALE)) {
            for (int r = 0; r < 3; ++r) {
                scale[r] = RowLengthSq(m->m[r]);
                MathFastSqrt(&scale[r]);
            }
        }
        // The lengths have to be taken before this loop, which overwrites the coefficients they
        // come from.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m->m[r][c] = r == c ? scale[r] : 0.0f;
    } else if (mode & GR_MATRIX_STRIP_SCALE) {
        // Dividing each row by its own length keeps its direction: {3, 0, 4} has squared length
        // 25, k is about 0.2, and the row becomes about {0.6, 0, 0.8}.
        for (int r = 0; r < 3; ++r) {
            float k = RowLengthSq(m->m[r]);
            MathFastRsqrt(&k);
            m->m[r][0] *= k;
            m->m[r][1] *= k;
            m->m[r][2] *= k;
        }
    }
    if (mode & GR_MATRIX_STRIP_TRANSLATION) {
        m->m[0][3] = 0.0f;
        m->m[1][3] = 0.0f;
        m->m[2][3] = 0.0f;
    }
    if (mode & GR_MATRIX_STRIP_SCALE)
        m->flags &= ~uint32_t(GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE);
    if (mode & GR_MATRIX_STRIP_ROTATION)
        m->flags &= ~uint32_t(GR_MATRIX_ROTATION);
}

// Construction and inversion ------------------------------------------------------------

namespace {

uint32_t Classify(const float m[3][4]) {
    uint32_t flags = 0;
    // The rotation test is exact, so even a tiny rounding residue off the diagonal sets the flag;
    // only the scale tests below have a tolerance.
    if (m[0][1] != 0 || m[0][2] != 0 || m[1][0] != 0 || m[1][2] != 0 || m[2][0] != 0 || m[2][1] != 0)
        flags |= GR_MATRIX_ROTATION;
    const float l0 = RowLengthSq(m[0]), l1 = RowLengthSq(m[1]), l2 = RowLengthSq(m[2]);
    // The tolerance applies to squared lengths, so it is about half as wide in length: 1.004
    // squares to 1.008 and counts as unscaled, 1.006 squares to 1.012 and counts as scaled.
    if (std::fabs(l0 - 1) > 0.01f || std::fabs(l1 - 1) > 0.01f || std::fabs(l2 - 1) > 0.01f) {
        flags |= GR_MATRIX_SCALE;
        // Non-uniform is tested only once scale is set, so it never appears alone.
        // GrMatrixGetMaxScale relies on this when it returns early without GR_MATRIX_SCALE.
        if (std::fabs(l0 - l1) > 0.01f || std::fabs(l0 - l2) > 0.01f)
            flags |= GR_MATRIX_NON_UNIFORM_SCALE;
    }
    return flags;
}

void Cross(float out[3], const float a[3], const float b[3]) {
    // All three components are computed before any is stored, so out may be a or b.
    const float x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x, out[1] = y, out[2] = z;
}

// The length is a divisor, so v must not be the zero vector.
void NormaliseExact(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= length, v[1] /= length, v[2] /= length;
}

float Dot(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

void GrMatrixIdentity(GrMatrix* m) {
    *m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, 0};
}

void GrMatrixFromRows(GrMatrix* m, const GrMatrixRow row0, const GrMatrixRow row1, const GrMatrixRow row2) {
    const float* rows[3] = {row0, row1, row2};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m->m[r][c] = rows[r][c];
    m->flags = Classify(m->m);
}

void GrMatrixFrom2dRows(GrMatrix* m, const float row0[3], const float row1[3]) {
    *m = {{{row0[0], row0[1], 0, row0[2]}, {row1[0], row1[1], 0, row1[2]}, {0, 0, 1, 0}}, 0};
    if (row0[1] != 0 || row1[0] != 0)
        m->flags |= GR_MATRIX_ROTATION;
    // Index 2 of a 2-D row is its translation and stays out of the length. Rows {2, 0, 0} and {0,
    // 3, 0} give 4 and 9, hence both scale flags.
    const float l0 = row0[0] * row0[0] + row0[1] * row0[1], l1 = row1[0] * row1[0] + row1[1] * row1[1];
    if (std::fabs(l0 - 1) > 0.01f || std::fabs(l1 - 1) > 0.01f) {
        m->flags |= GR_MATRIX_SCALE;
        if (std::fabs(l0 - l1) > 0.01f)
            m->flags |= GR_MATRIX_NON_UNIFORM_SCALE;
    }
}

// The up vector must not be parallel to forward, or the first cross product has no length to
// divide by. With forward (0, 0, 1) and up (0, 1, 0) the rows come out as (1, 0, 0), (0, 1, 0),
// (0, 0, 1).
void GrMatrixLookAlong(GrMatrix* m, const float eye[3], const float forward[3], const float up[3]) {
    float right[3], up2[3];
    Cross(right, up, forward);
    NormaliseExact(right);
    Cross(up2, forward, right);
    // Needed although right is a unit vector, because forward may have any length and passes it on
    // to the cross product.
    NormaliseExact(up2);
    const float* rows[3] = {right, up2, forward};
    for (int r = 0; r < 3; ++r) {
        m->m[r][0] = rows[r][0], m->m[r][1] = rows[r][1], m->m[r][2] = rows[r][2];
        // Minus the eye's projection on the row, so the eye itself maps to the origin.
        m->m[r][3] = -Dot(eye, rows[r]);
    }
    m->flags = GR_MATRIX_ROTATION;
}

GrMatrix* GrMatrixSetProduct(GrMatrix* m, const GrMatrix& a, const GrMatrix& b) {
    // The product goes through a local because GrMatrixMultiply may not write over an operand;
    // this way m may be a or b.
    GrMatrix product;
    GrMatrixMultiply(&product, a, b);
    *m = product;
    return m;
}

void GrMatrixInvert(GrMatrix* m) {
    // a is a view of m's own storage, so the inverse is collected in r and t before anything is
    // written back.
    const float(*a)[4] = m->m;
    // These three cofactors serve twice: they expand the determinant along row 0 and, divided by
    // it, form the first column of the inverse.
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // Signed on purpose: a mirroring matrix (negative determinant) inverts to
    // zeros, as a singular one does.
    if (!(det > 1e-8f)) {
        // The negated comparison also sends a NaN determinant here. So does a small uniform scale:
        // 0.002 cubed is 8e-9, below the limit.
        for (auto& row : m->m)
            row[0] = row[1] = row[2] = row[3] = 0;
        return;
    }
    const float inv = 1.0f / det;
    float r[3][3];
    r[0][0] = c00 * inv;
    r[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r[1][0] = c01 * inv;
    r[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r[2][0] = c02 * inv;
    r[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    const float t[3] = {a[0][3], a[1][3], a[2][3]};
    for (int i = 0; i < 3; ++i) {
        m->m[i][0] = r[i][0], m->m[i][1] = r[i][1], m->m[i][2] = r[i][2];
        // The inverse translation is the inverted linear part applied to -t: a scale of 2 with
        // translation 1 gives -0.5.
        m->m[i][3] = -(r[i][0] * t[0] + r[i][1] * t[1] + r[i][2] * t[2]);
    }
}

void GrMatrixInvertFast(GrMatrix* m) {
    ASSERTMSG(!(m->flags & (GR_MATRIX_NON_UNIFORM_SCALE | GR_MATRIX_SHEAR)),
              "!(flags & (GR_MATRIX_NON_UNIFORM_SCALE | GR_MATRIX_SHEAR))");
    // Row 0 stands for all rows, which holds only under uniform scale, hence the assertion. It
    // must not be zero, as its squared length is a divisor.
    const float s2 = RowLengthSq(m->m[0]);
    const float k = 1.0f / s2;
    // A separate result is needed because the transpose reads columns of m that writing in place
    // would already have changed.
    GrMatrix out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out.m[r][c] = m->m[c][r] * k;
        out.m[r][3] = -(m->m[0][r] * m->m[0][3] + m->m[1][r] * m->m[1][3] + m->m[2][r] * m->m[2][3]) * k;
    }
    // The inverse of a uniformly scaled rotation is again one, so the flags carry over.
    out.flags = m->flags;
    *m = out;
}

float GrMatrixGetMaxScale(const GrMatrix& m) {
    // The flags decide here, not the coefficients: a diagonal of 5 without GR_MATRIX_SCALE still
    // reports 1.
    if (!(m.flags & GR_MATRIX_SCALE))
        return 1.0f;
    // The squared lengths are compared and a single root is taken at the end; that root is the
    // approximate one.
    float s = RowLengthSq(m.m[0]);
    if (m.flags & GR_MATRIX_NON_UNIFORM_SCALE)
        s = std::max(s, std::max(RowLengthSq(m.m[1]), RowLengthSq(m.m[2])));
    MathFastSqrt(&s);
    return s;
}

// Multiplies by the transpose, which is the inverse for a pure rotation. Without GR_MATRIX_SCALE
// no length is corrected, so the flags must match the coefficients.
void GrMatrixInverseTransformVector(const GrMatrix& m, float out[3], float x, float y, float z) {
    float o[3];
    for (int c = 0; c < 3; ++c)
        o[c] = m.m[0][c] * x + m.m[1][c] * y + m.m[2][c] * z;
    // The transpose of a matrix scaled by s still multiplies by s, so dividing by s squared leaves
    // 1/s. With scale 2, an input of 4 becomes 8, then 8 / 4 = 2.
    if (m.flags & GR_MATRIX_SCALE) {
        ASSERTMSG(!(m.flags & GR_MATRIX_NON_UNIFORM_SCALE), "!(flags & GR_MATRIX_NON_UNIFORM_SCALE)");
        const float s2 = m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0] + m.m[2][0] * m.m[2][0];
        o[0] /= s2, o[1] /= s2, o[2] /= s2;
    }
    out[0] = o[0], out[1] = o[1], out[2] = o[2];
}

void GrMatrixInverseTransformPoint(const GrMatrix& m, float out[3], float x, float y, float z) {
    // The translation was applied last by the matrix, so it is taken off first, before the linear
    // part is undone.
    GrMatrixInverseTransformVector(m, out, x - m.m[0][3], y - m.m[1][3], z - m.m[2][3]);
}

void GrMatrixTransformPoint(const GrMatrix& m, float out[3], const float p[3]) {
    // Results are held back in o because out may be p, whose components every row still reads.
    float o[3];
    for (int r = 0; r < 3; ++r)
        o[r] = m.m[r][0] * p[0] + m.m[r][1] * p[1] + m.m[r][2] * p[2] + m.m[r][3];
    out[0] = o[0], out[1] = o[1], out[2] = o[2];
}

void GrMatrixTransformVector(const GrMatrix& m, float out[3], const float v[3]) {
    float o[3];
    for (int r = 0; r < 3; ++r)
        o[r] = m.m[r][0] * v[0] + m.m[r][1] * v[1] + m.m[r][2] * v[2];
    out[0] = o[0], out[1] = o[1], out[2] = o[2];
}
