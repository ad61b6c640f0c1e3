// The texture manager's light parameters and tile names.
#include "Engine/Map/Terrain/TrnTex.h"

#include "Base/Rtl/Handle.h"

#include <algorithm>
#include <cmath>

void TrnTexInit(TrnTexMgr* tex) {
    *tex = TrnTexMgr{};
}

void TrnTexFree(TrnTexMgr* tex) {
    tex->work.reset();
    if (tex->m_overlayTexture)
        HandleClose(tex->m_overlayTexture);
    tex->m_overlayTexture = nullptr;
    tex->tiles.clear();
    tex->shineTexture.clear();
}

void TrnTexSetAmbient(TrnTexMgr* tex, float ambient) {
    tex->ambient = ambient;
}

void TrnTexSetDiffuse(TrnTexMgr* tex, float diffuse) {
    tex->diffuse = diffuse;
}

void TrnTexSetLightAngle(TrnTexMgr* tex, float a) {
    tex->elevation = a;
    tex->lightDir = {std::cos(a), 0.0f, std::sin(a)};
}

void TrnTexSetShadowColor565(TrnTexMgr* tex, uint16_t c565) {
    tex->shadowColor = uint32_t(c565) << 16 | c565;
}

void TrnTexSetShadowColorRgb(TrnTexMgr* tex, uint32_t bgr) {
    uint32_t r = bgr >> 16 & 255, g = bgr >> 8 & 255, b = bgr & 255;
    const float m = float(std::max({r, g, b})) / 255.0f;
    if (m > 0.15f) {
        const float scale = 0.15f / m;
        r = MathRoundToUnsigned(float(r) * scale);
        g = MathRoundToUnsigned(float(g) * scale);
        b = MathRoundToUnsigned(float(b) * scale);
    }
    const uint32_t c565 = (r * 31 + 128) / 255 << 11 | (g * 63 + 128) / 255 << 5 | (b * 31 + 128) / 255;
    TrnTexSetShadowColor565(tex, uint16_t(c565));
}

void TrnTexSetAltMode(TrnTexMgr* tex, bool alt) {
    tex->altMode = alt;
}

void TrnTexSetShine(TrnTexMgr* tex, const std::u16string& textureName, const TrnShine& shine) {
    tex->shine = shine;
    tex->shineTexture = textureName;
}

void TrnTexSetTiles(TrnTexMgr* tex, std::vector<std::u16string> names) {
    tex->tiles = std::move(names);
    tex->work.reset();  // the records follow the names at the next texture task
}
