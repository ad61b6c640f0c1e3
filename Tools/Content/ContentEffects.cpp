// The model effects file writer (see ContentEffects.h).
#include "Tools/Content/ContentEffects.h"

#include <cstring>

namespace {

void Put32(std::vector<uint8_t>* b, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        (*b)[at + i] = uint8_t(v >> (8 * i));
}
// Stores at 'at' the self-relative offset of 'target'.
void PutOffset(std::vector<uint8_t>* b, uint32_t at, uint32_t target) {
    Put32(b, at, uint32_t(int32_t(target) - int32_t(at)));
}
uint32_t Grow(std::vector<uint8_t>* b, size_t bytes) {
    const uint32_t at = uint32_t(b->size());
    b->resize(b->size() + bytes, 0);
    return at;
}

}  // namespace

std::vector<uint8_t> ContentEffectsWrite(const std::vector<ContentEffect>& effects,
                                         const std::vector<uint32_t>& textureFileIds,
                                         const std::vector<uint32_t>& colours) {
    std::vector<uint8_t> b(68, 0);
    memcpy(b.data(), "OMET", 4);
    Put32(&b, 4, 1);
    b[12] = 1;  // texture entries are file ids
    Put32(&b, 16, uint32_t(effects.size()));
    const uint32_t table = Grow(&b, effects.size() * 4);
    if (!effects.empty())
        PutOffset(&b, 28, table);
    for (size_t e = 0; e < effects.size(); ++e) {
        const ContentEffect& effect = effects[e];
        const uint32_t record = Grow(&b, 28);
        PutOffset(&b, table + uint32_t(4 * e), record);
        Put32(&b, record, effect.type);
        const uint32_t n = uint32_t(effect.layers.size());
        Put32(&b, record + 4, n);
        if (!n)
            continue;
        const uint32_t ops = Grow(&b, 4 * n), textures = Grow(&b, 4 * n);
        const uint32_t flags = Grow(&b, 4 * n), arrays = Grow(&b, 4 * n);
        PutOffset(&b, record + 8, ops);
        PutOffset(&b, record + 12, textures);
        PutOffset(&b, record + 20, flags);
        PutOffset(&b, record + 24, arrays);
        for (uint32_t l = 0; l < n; ++l) {
            Put32(&b, ops + 4 * l, effect.layers[l].op);
            Put32(&b, textures + 4 * l, effect.layers[l].texture);
            Put32(&b, flags + 4 * l, effect.layers[l].texFlags);
            Put32(&b, arrays + 4 * l, uint32_t(effect.layers[l].texArray));
        }
    }
    Put32(&b, 52, uint32_t(textureFileIds.size()));
    const uint32_t texTable = Grow(&b, textureFileIds.size() * 4);
    if (!textureFileIds.empty())
        PutOffset(&b, 56, texTable);
    for (size_t t = 0; t < textureFileIds.size(); ++t)
        Put32(&b, texTable + uint32_t(4 * t), textureFileIds[t]);
    Put32(&b, 60, uint32_t(colours.size()));
    const uint32_t colourTable = Grow(&b, colours.size() * 4);
    if (!colours.empty())
        PutOffset(&b, 64, colourTable);
    for (size_t c = 0; c < colours.size(); ++c)
        Put32(&b, colourTable + uint32_t(4 * c), colours[c]);
    Put32(&b, 8, uint32_t(b.size() - 68));
    return b;
}

std::vector<uint8_t> ContentEffectsDefault() {
    ContentEffect glow;
    glow.type = 1;
    glow.layers.push_back({1, 0x0005, 0, 0});
    glow.layers.push_back({8, 0x0001, -1, 1});
    ContentEffect plain;
    return ContentEffectsWrite({glow, plain}, {0x100100, 0x100101}, {0xFFFFFFFF, 0xFF8040C0});
}
