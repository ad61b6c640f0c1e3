// The texture manager's light parameters and tile names.
#include "Engine/Map/Terrain/TrnTex.h"

#include <cmath>

void TrnTexInit(TrnTexMgr* tex) {
    *tex = TrnTexMgr{};
}

void TrnTexFree(TrnTexMgr* tex) {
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

void TrnTexSetAltMode(TrnTexMgr* tex, bool alt) {
    tex->altMode = alt;
}

void TrnTexSetShine(TrnTexMgr* tex, const std::u16string& textureName, const TrnShine& shine) {
    tex->shine = shine;
    tex->shineTexture = textureName;
}

void TrnTexSetTiles(TrnTexMgr* tex, std::vector<std::u16string> names) {
    tex->tiles = std::move(names);
}
