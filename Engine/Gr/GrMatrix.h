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
