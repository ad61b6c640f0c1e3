// The transform matrix and its helpers: three rows of four floats (three
// coefficients and a translation each; the fourth row is implied 0 0 0 1) and
// a flag word that says what the matrix may contain. The scene's transform
// code concatenates, translates and strips matrices with these every frame,
// so they are straight-line float code with no checks.
#pragma once

#include <cstdint>

enum : uint32_t {
    GR_MATRIX_ROTATION = 1,
    GR_MATRIX_SCALE = 2,
    GR_MATRIX_NON_UNIFORM_SCALE = 4,
    GR_MATRIX_SHEAR = 8,
};

enum : uint32_t {
    GR_MATRIX_STRIP_TRANSLATION = 1,
    GR_MATRIX_STRIP_ROTATION = 2,
    GR_MATRIX_STRIP_SCALE = 4,
};

struct GrMatrix {
    float m[3][4];
    uint32_t flags;
};

// One row {c0, c1, c2, t} of a second matrix given by rows.
using GrMatrixRow = float[4];

// In every product the right operand acts on points first. The destination
// must differ from every operand.
void GrMatrixMultiply(GrMatrix* dest, const GrMatrix& a, const GrMatrix& b);
void GrMatrixPostMultiplyRows(GrMatrix* dest, const GrMatrix& m, const GrMatrixRow row0, const GrMatrixRow row1,
                              const GrMatrixRow row2, uint32_t flags);
void GrMatrixPreMultiplyRows(GrMatrix* dest, const GrMatrixRow row0, const GrMatrixRow row1, const GrMatrixRow row2,
                             uint32_t flags, const GrMatrix& m);
// The translations may write over m itself.
void GrMatrixPostTranslate(GrMatrix* dest, const GrMatrix& m, const float offset[3]);
void GrMatrixPreTranslate(GrMatrix* dest, const float offset[3], const GrMatrix& m);
// Removes translation, rotation and/or scale (GR_MATRIX_STRIP_*) in place.
// Row lengths come from the table-driven square roots, within about 0.4 %.
void GrMatrixStrip(GrMatrix* m, uint32_t mode);

// Construction and inversion ------------------------------------------------------

// Classification flags follow the
// coefficients (rotation when any off-diagonal coefficient is non-zero, scale
// when a row's squared length differs from 1 by more than 0.01, non-uniform
// when the rows' squared lengths differ by more than 0.01). Shear is never
// detected.
void GrMatrixIdentity(GrMatrix* m);
void GrMatrixFromRows(GrMatrix* m, const GrMatrixRow row0, const GrMatrixRow row1, const GrMatrixRow row2);
// From two 2-D rows (a, b, t): rows (a0, b0, 0, t0), (a1, b1, 0, t1), (0, 0, 1, 0).
void GrMatrixFrom2dRows(GrMatrix* m, const float row0[3], const float row1[3]);
// A view matrix looking from eye along forward (not normalised) with the up
// vector: rows (right, -eye.right), (up', -eye.up'), (forward, -eye.forward).
void GrMatrixLookAlong(GrMatrix* m, const float eye[3], const float forward[3], const float up[3]);
GrMatrix* GrMatrixSetProduct(GrMatrix* m, const GrMatrix& a, const GrMatrix& b);
// General inverse in place. A linear part whose determinant is not above
// 1e-8 - mirroring matrices included, whose determinant is negative - gives
// all-zero coefficients; the flags never change.
void GrMatrixInvert(GrMatrix* m);
// Inverse of a rotation with uniform scale (an assertion otherwise).
void GrMatrixInvertFast(GrMatrix* m);
// The largest axis scale (1 without GR_MATRIX_SCALE).
float GrMatrixGetMaxScale(const GrMatrix& m);
// The inverse of a rotation with uniform scale applied to a point or vector.
void GrMatrixInverseTransformPoint(const GrMatrix& m, float out[3], float x, float y, float z);
void GrMatrixInverseTransformVector(const GrMatrix& m, float out[3], float x, float y, float z);
// m applied to a point (with translation) or a direction.
void GrMatrixTransformPoint(const GrMatrix& m, float out[3], const float p[3]);
void GrMatrixTransformVector(const GrMatrix& m, float out[3], const float v[3]);
