// The renderer models of a carousel card: the face quad with the caller's
// material, the two border strips drawn round the chosen card, and a soft
// glow behind it (the glow's geometry and generated spot texture are shared
// by every card and freed with the last one). Used by UiCardSelect.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTypes.h"

struct UiCardModels {
    HGrModel face = nullptr;
    HGrModel border = nullptr;
    HGrModel glow = nullptr;
};

// rect: the card rectangle {x0, y0, x1, y1}; the face takes 0.875 of it.
UiCardModels UiCardModelsCreate(const MathRect& card, HGrMaterial material, const float texRect[4]);
void UiCardModelsDestroy(UiCardModels* models);
// The border's second strip runs round the card: its texture is read
// shifted back across by the phase (0 to 1, one full turn of the pattern).
void UiCardModelsSetBorderPhase(const UiCardModels& models, float phase);
uint32_t UiCardModelsLive();

// The face rectangle of a card rectangle.
MathRect UiCardFaceRect(const MathRect& card);
// The glow's soft spot: alpha and grey of the texel at column j, row i of
// the 32 x 32 texture.
uint32_t UiCardGlowTexel(uint32_t j, uint32_t i);
