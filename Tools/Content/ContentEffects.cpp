// The model effects file writer (see ContentEffects.h).
#include "Tools/Content/ContentEffects.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 76;

// Writes the low byte first whatever the host's byte order, and byte by byte, so 'at' needs no
// alignment. The four bytes must already exist: Put32 overwrites, Grow makes room.
void Put32(std::vector<uint8_t>* b, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        (*b)[at + i] = uint8_t(v >> (8 * i));
}
// Stores at 'at' the self-relative offset of 'target'.
void PutOffset(std::vector<uint8_t>* b, uint32_t at, uint32_t target) {
    // Counted from the field itself, not from the start of the file: keys at 76 with their field
    // at 20 are stored as 56. Since a block never starts at its own field, 0 is free to mean that
    // nothing is there.
    Put32(b, at, uint32_t(int32_t(target) - int32_t(at)));
}
// Returns a position, not a pointer, because a later Grow may move the vector's storage. The new
// bytes are zero, so a field that is never set reads as 0, which the writer relies on for absent
// offsets.
uint32_t Grow(std::vector<uint8_t>* b, size_t bytes) {
    const uint32_t at = uint32_t(b->size());
    b->resize(b->size() + bytes, 0);
    return at;
}
uint32_t Wide(std::vector<uint8_t>* b, const std::u16string& s) {
    const uint32_t at = Grow(b, 2 * (s.size() + 1));
    for (size_t i = 0; i < s.size(); ++i) {
        (*b)[at + 2 * i] = uint8_t(s[i]);
        (*b)[at + 2 * i + 1] = uint8_t(s[i] >> 8);
    }
    return at;
}
// An array of words, its offset stored at 'field' (nothing for none).
void Words(std::vector<uint8_t>* b, uint32_t field, const std::vector<uint32_t>& words) {
    if (words.empty())
        return;
    const uint32_t at = Grow(b, 4 * words.size());
    PutOffset(b, field, at);
    for (size_t i = 0; i < words.size(); ++i)
        Put32(b, at + uint32_t(4 * i), words[i]);
}

}  // namespace

std::vector<uint8_t> ContentEffectsWriteTable(const ContentEffectsTable& table) {
    // Sorts a copy, leaving the caller's table alone; effects with equal keys stay in their given
    // order. Keys, records and rows are all written from this copy, so index e means the same
    // effect in each.
    std::vector<ContentEffect> effects = table.effects;
    std::stable_sort(effects.begin(), effects.end(),
                     [](const ContentEffect& a, const ContentEffect& b) { return a.key < b.key; });
    std::vector<uint8_t> b(kHeaderBytes, 0);
    memcpy(b.data(), "OMET", 4);
    Put32(&b, 4, 1);
    b[12] = table.fileIds ? 1 : 0;
    const uint32_t k = uint32_t(effects.size());
    Put32(&b, 16, k);
    std::vector<uint32_t> keys;
    for (const ContentEffect& e : effects)
        keys.push_back(e.key);
    Words(&b, 20, keys);
    // Room for all the offsets is taken first, so the table stays contiguous while records and
    // their arrays are appended behind it. With the four effects of ContentEffectsDefault the keys
    // fill 76 to 91 and this table starts at 92.
    const uint32_t effectTable = Grow(&b, 4 * size_t(k));
    if (k)
        PutOffset(&b, 28, effectTable);
    for (uint32_t e = 0; e < k; ++e) {
        const ContentEffect& effect = effects[e];
        const uint32_t record = Grow(&b, 28);
        PutOffset(&b, effectTable + 4 * e, record);
        Put32(&b, record, effect.type);
        Put32(&b, record + 4, uint32_t(effect.layers.size()));
        // One array per layer property, in the order the record holds them, which differs from the
        // order in ContentEffectLayer. The record's 28 bytes are the type, the layer count and
        // these five offsets. A texArray of -1 is stored as 0xFFFFFFFF.
        std::vector<uint32_t> arrays[5];
        for (const ContentEffectLayer& l : effect.layers) {
            arrays[0].push_back(l.op);
            arrays[1].push_back(l.texType);
            arrays[2].push_back(l.texture);
            arrays[3].push_back(l.texFlags);
            arrays[4].push_back(uint32_t(l.texArray));
        }
        for (uint32_t f = 0; f < 5; ++f)
            Words(&b, record + 8 + 4 * f, arrays[f]);
    }
    const uint32_t m = uint32_t(table.fileIds ? table.materialFileIds.size() : table.materialPaths.size());
    Put32(&b, 32, m);
    if (m) {
        // Keys are written as given, not sorted: a key is tied by its index to the same place in
        // each effect's binary list, so sorting here would have to move both.
        const uint32_t mkeys = Grow(&b, 4 * size_t(m));
        PutOffset(&b, 36, mkeys);
        for (uint32_t i = 0; i < m; ++i) {
            if (table.fileIds)
                Put32(&b, mkeys + 4 * i, table.materialFileIds[i]);
            else
                PutOffset(&b, mkeys + 4 * i, Wide(&b, table.materialPaths[i]));
        }
        const uint32_t rows = Grow(&b, 4 * size_t(k));
        if (k)
            PutOffset(&b, 40, rows);
        for (uint32_t e = 0; e < k; ++e) {
            // A full row of zeroed 32-byte entries per effect: an effect with fewer entries than
            // there are keys leaves the rest zero, and entries beyond the keys are not written.
            const uint32_t row = Grow(&b, 32 * size_t(m));
            PutOffset(&b, rows + 4 * e, row);
            for (uint32_t i = 0; i < m && i < effects[e].binary.size(); ++i) {
                const ContentEffectBinary& entry = effects[e].binary[i];
                const uint32_t at = row + 32 * i;
                if (table.fileIds)
                    Put32(&b, at, entry.replacementFileId);
                else if (!entry.replacementPath.empty())
                    PutOffset(&b, at, Wide(&b, entry.replacementPath));
                Put32(&b, at + 4, uint32_t(entry.textures.size()));
                std::vector<uint32_t> types, indices, names, ptypes, values;
                for (const auto& t : entry.textures) {
                    types.push_back(t.first);
                    indices.push_back(t.second);
                }
                for (const ContentEffectParam& p : entry.params) {
                    names.push_back(p.name);
                    ptypes.push_back(p.type);
                    values.push_back(p.value);
                }
                Words(&b, at + 8, types);
                Words(&b, at + 12, indices);
                Put32(&b, at + 16, uint32_t(entry.params.size()));
                Words(&b, at + 20, names);
                Words(&b, at + 24, ptypes);
                Words(&b, at + 28, values);
            }
        }
    }
    if (!table.constantNames.empty()) {
        const uint32_t names = Grow(&b, 4 * table.constantNames.size());
        PutOffset(&b, 48, names);
        for (size_t i = 0; i < table.constantNames.size(); ++i) {
            const std::string& n = table.constantNames[i];
            const uint32_t at = Grow(&b, n.size() + 1);
            memcpy(&b[at], n.c_str(), n.size() + 1);
            PutOffset(&b, names + uint32_t(4 * i), at);
        }
    }
    const uint32_t t = uint32_t(table.fileIds ? table.textureFileIds.size() : table.texturePaths.size());
    Put32(&b, 52, t);
    if (t) {
        const uint32_t texTable = Grow(&b, 4 * size_t(t));
        PutOffset(&b, 56, texTable);
        for (uint32_t i = 0; i < t; ++i) {
            if (table.fileIds)
                Put32(&b, texTable + 4 * i, table.textureFileIds[i]);
            else
                PutOffset(&b, texTable + 4 * i, Wide(&b, table.texturePaths[i]));
        }
    }
    Put32(&b, 60, uint32_t(table.colours.size()));
    std::vector<uint32_t> colours = table.colours;
    Words(&b, 64, colours);
    if (!table.vectors.empty()) {
        const uint32_t at = Grow(&b, 16 * table.vectors.size());
        PutOffset(&b, 72, at);
        // Each vector takes 16 bytes: missing floats stay 0 and those past the fourth are dropped.
        // The bit pattern is copied, so 1.0f goes in as 0x3F800000.
        for (size_t v = 0; v < table.vectors.size(); ++v)
            for (size_t i = 0; i < 4 && i < table.vectors[v].size(); ++i) {
                uint32_t bits;
                memcpy(&bits, &table.vectors[v][i], 4);
                Put32(&b, at + uint32_t(16 * v + 4 * i), bits);
            }
    }
    // Comes last because it needs the final size; a table with nothing in it is the bare 76-byte
    // header and stores 8.
    Put32(&b, 8, uint32_t(b.size() - 68));
    return b;
}

std::vector<uint8_t> ContentEffectsWrite(const std::vector<ContentEffect>& effects,
                                         const std::vector<uint32_t>& textureFileIds,
                                         const std::vector<uint32_t>& colours) {
    // fileIds keeps its default of true, and with no material keys the writer skips the rows, so
    // binary entries in the given effects are not written.
    ContentEffectsTable table;
    table.effects = effects;
    table.textureFileIds = textureFileIds;
    table.colours = colours;
    return ContentEffectsWriteTable(table);
}

std::vector<uint8_t> ContentEffectsDefault() {
    // Key 3: a glow added over the material; key 4: a plain effect that
    // tints. Variant ids 1 and 2 are taken by the translucent and overlay
    // sets, so the kit's keys start at 3.
    ContentEffectsTable table;
    ContentEffect glow;
    glow.key = 3;
    glow.type = 1;
    // The values go op, texFlags, texArray, texture, texType: these two layers take table textures
    // 0 and 1, which are 0x100100 and 0x100101.
    glow.layers.push_back({1, 0x0005, 0, 0, 1});
    glow.layers.push_back({8, 0x0001, -1, 1, 1});
    // The glow replaces the kit's checker material by its glowing form: the
    // material's own first texture, then the glow texture of the table.
    ContentEffectBinary checkerGlow;
    checkerGlow.replacementFileId = 0x100203;
    checkerGlow.textures = {{2, 0}, {1, 1}};
    glow.binary = {checkerGlow};
    ContentEffect plain;
    plain.key = 4;
    plain.type = 1;
    plain.binary = {ContentEffectBinary{}};  // no entry: the material stays
    // The translucent (1) and impostor-overlay (2) sets of a model draw its
    // stored materials in their fading form.
    ContentEffect fade, overlay;
    fade.key = 1;
    overlay.key = 2;
    ContentEffectBinary checkerFade;
    checkerFade.replacementFileId = 0x100205;
    checkerFade.textures = {{2, 0}};
    fade.binary = overlay.binary = {checkerFade};
    table.effects = {fade, overlay, glow, plain};
    // A single material key, so the one binary entry of each effect is the one for 0x100200.
    table.materialFileIds = {0x100200};
    table.textureFileIds = {0x100100, 0x100101};
    table.colours = {0xFFFFFFFF, 0xFF8040C0};
    return ContentEffectsWriteTable(table);
}
