// Matrix products, translations and stripping for the scene's transforms.
#include "Engine/Gr/GrMatrix.h"

#include "Base/Rtl/Math.h"

namespace {

// d = l x q for 3 x 4 matrices with the implied row 0 0 0 1; each element is
// rounded to float once, when it is stored.
inline void MatrixProduct(float d[3][4], const float (*l)[4], const float* const q[3]) {
    for (int r = 0; r < 3; ++r) {
        const float l0 = l[r][0], l1 = l[r][1], l2 = l[r][2];
        d[r][0] = l0 * q[0][0] + l1 * q[1][0] + l2 * q[2][0];
        d[r][1] = l0 * q[0][1] + l1 * q[1][1] + l2 * q[2][1];
        d[r][2] = l0 * q[0][2] + l1 * q[1][2] + l2 * q[2][2];
        d[r][3] = l0 * q[0][3] + l1 * q[1][3] + l2 * q[2][3] + l[r][3];
    }
}

inline float RowLengthSq(const float row[4]) {
    return row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
}

}  // namespace

void GrMatrixMultiply(GrMatrix* dest, const GrMatrix& a, const GrMatrix& b) {
    const float* q[3] = {b.m[0], b.m[1], b.m[2]};
    MatrixProduct(dest->m, a.m, q);
    dest->flags = a.flags | b.flags;
}

void GrMatrixPostMultiplyRows(GrMatrix* dest, const GrMatrix& m, const GrMatrixRow row0, const GrMatrixRow row1,
                              const GrMatrixRow row2, uint32_t flags) {
    const float* q[3] = {row0, row1, row2};
    MatrixProduct(dest->m, m.m, q);
    dest->flags = m.flags | flags;
}

void GrMatrixPreMultiplyRows(GrMatrix* dest, const GrMatrixRow row0, const GrMatrixRow row1, const GrMatrixRow row2,
                             uint32_t flags, const GrMatrix& m) {
    const float l[3][4] = {{row0[0], row0[1], row0[2], row0[3]},
                           {row1[0], row1[1], row1[2], row1[3]},
                           {row2[0], row2[1], row2[2], row2[3]}};
    const float* q[3] = {m.m[0], m.m[1], m.m[2]};
    MatrixProduct(dest->m, l, q);
    dest->flags = m.flags | flags;
}

void GrMatrixPostTranslate(GrMatrix* dest, const GrMatrix& m, const float offset[3]) {
    const float x = offset[0], y = offset[1], z = offset[2];
    for (int r = 0; r < 3; ++r) {
        const float t = m.m[r][0] * x + m.m[r][1] * y + m.m[r][2] * z + m.m[r][3];
        dest->m[r][0] = m.m[r][0];
        dest->m[r][1] = m.m[r][1];
        dest->m[r][2] = m.m[r][2];
        dest->m[r][3] = t;
    }
    dest->flags = m.flags;
}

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

void GrMatrixStrip(GrMatrix* m, uint32_t mode) {
    if (mode & GR_MATRIX_STRIP_ROTATION) {
        float scale[3] = {1.0f, 1.0f, 1.0f};
        if (!(mode & GR_MATRIX_STRIP_SCALE)) {
            for (int r = 0; r < 3; ++r) {
                scale[r] = RowLengthSq(m->m[r]);
                MathFastSqrt(&scale[r]);
            }
        }
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m->m[r][c] = r == c ? scale[r] : 0.0f;
    } else if (mode & GR_MATRIX_STRIP_SCALE) {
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
