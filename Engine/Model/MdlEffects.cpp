// The model effect tables (see MdlEffects.h).
#include "Engine/Model/MdlEffects.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/Omet/Omet.h"

#include <cstdlib>
#include <cstring>

namespace {

// Loads the two effect tables from their files, answers lookups in them and owns the textures they
// name. ModelEffectsInitialize has the file checked by ModelEffectsValidate, publishes the table's
// data pointer and then creates its textures. A lookup goes in two steps: a find function turns a
// key into an index or -1, and a get function turns that index into pointers straight into the
// file bytes. The get functions do little checking of their own, so they must be given indices
// found in the same loaded table. Both tables are shared static state, and freeing or reloading
// one ends the use of every pointer taken from it.
constexpr uint32_t kHeaderBytes = 76;  // through the vector reference at 72
// Seven words: flags, layer count and five array references.
constexpr uint32_t kLayeredBytes = 28;
// Eight words: the replacement, the texture count with two array references, and the parameter
// count with three.
constexpr uint32_t kBinaryEntryBytes = 32;
constexpr uint32_t kArtRootChars = 260;

ModelEffectTable s_tables[2];

// Bounded reads over the whole file: every reference is self-relative.
struct Span {
    const uint8_t* data;
    uint32_t bytes;

    // Testing at first keeps bytes - at from wrapping, and no sum is formed that could overflow.
    // With 100 bytes, 4 bytes at 96 fit and 4 bytes at 97 do not.
    bool Fits(uint64_t at, uint64_t need) const { return at <= bytes && need <= bytes - at; }
    uint32_t Word(uint32_t at) const { return ByteGetLe32(data + at); }
    // The stored word is a signed distance from its own position, so a reference may point
    // backwards: -40 stored at 100 leads to 60. The sum is made in 64 bits so that a large
    // distance cannot wrap back into the file. target is written only on success, which is why
    // some callers preset it to 0.
    bool Rel(uint32_t at, uint64_t need, uint32_t* target) const {
        if (!Fits(at, 4))
            return false;
        const int64_t t = int64_t(at) + int32_t(Word(at));
        if (t < 0 || !Fits(uint64_t(t), need))
            return false;
        *target = uint32_t(t);
        return true;
    }
    // A table of count words; an empty one is not looked for.
    bool Table(uint32_t at, uint64_t count, uint32_t* target) const {
        *target = 0;
        // Bounding count by bytes / 4 before multiplying keeps count * 4 from overflowing. For a
        // count of 0 the reference is not read and target stays 0, so callers must not read
        // elements through it.
        return !count || (count <= bytes / 4 && Rel(at, count * 4, target));
    }
    // Looks for a 16-bit zero in steps of two bytes from at, and the terminator must lie wholly
    // inside the file. WideAt has no bound of its own and relies on this having succeeded for the
    // same offset.
    bool Wide(uint32_t at) const {
        for (uint64_t i = at; i + 2 <= bytes; i += 2)
            if (!ByteGetLe16(data + i))
                return true;
        return false;
    }
    // The test of at comes first because bytes - at would wrap for an offset beyond the end.
    bool Narrow(uint32_t at) const { return at < bytes && memchr(data + at, 0, bytes - at) != nullptr; }
    std::u16string WideAt(uint32_t at) const {
        std::u16string s;
        for (uint32_t i = at; ByteGetLe16(data + i); i += 2)
            s += char16_t(ByteGetLe16(data + i));
        return s;
    }
};

// An unloaded table gives a span of zero bytes, so Fits refuses any real read from it. Word does
// not ask Fits, so callers still have to test data before reading header words.
Span SpanOf(const ModelEffectTable* t) {
    return {t->data, t->data ? t->bytes.Count() : 0};
}

// The caller has already shown that the 28 record bytes fit, so the count and the five references
// can be read directly. Their order is ops, texture types, texture indices, texture flags, texture
// arrays, the order ModelEffectsGetLayered hands them out in.
bool ValidateLayered(const Span& s, uint32_t record, uint32_t textures, uint32_t colours) {
    const uint32_t n = s.Word(record + 4);
    uint32_t arrays[5];
    for (uint32_t f = 0; f < 5; ++f)
        if (!s.Table(record + 8 + 4 * f, n, &arrays[f]))
            return false;
    for (uint32_t l = 0; l < n; ++l) {
        const uint32_t type = s.Word(arrays[1] + 4 * l), index = s.Word(arrays[2] + 4 * l);
        // An index is tested against the list its type selects: with 4 colours, a colour layer may
        // use 0 to 3. A layer without a texture has its index ignored. The word in the last array
        // is signed and may go down to -3.
        if ((type == MODEL_EFFECT_TEX_COLOR && index >= colours) ||
            (type == MODEL_EFFECT_TEX_TABLE && index >= textures) || type > MODEL_EFFECT_TEX_NONE ||
            int32_t(s.Word(arrays[4] + 4 * l)) < -3)
            return false;
    }
    return true;
}

bool ValidateBinary(const Span& s, uint32_t entry, bool fileIds, uint32_t textures) {
    // In a file-id table the first word is the id itself and must not be followed. In a path table
    // it is a reference to a name, and 0 means that the entry replaces no material file.
    if (!fileIds && s.Word(entry)) {
        uint32_t name = 0;
        if (!s.Rel(entry, 2, &name) || !s.Wide(name))
            return false;
    }
    uint32_t types, indices, names, ptypes, values;
    const uint32_t n = s.Word(entry + 4), p = s.Word(entry + 16);
    if (!s.Table(entry + 8, n, &types) || !s.Table(entry + 12, n, &indices) || !s.Table(entry + 20, p, &names) ||
        !s.Table(entry + 24, p, &ptypes) || !s.Table(entry + 28, p, &values))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t type = s.Word(types + 4 * i);
        // Binary entries take textures from the table or keep the material's own slot; a solid
        // colour, valid for a layer, is refused here. Only table textures have their index
        // checked.
        if (type != MODEL_EFFECT_TEX_TABLE && type != MODEL_EFFECT_TEX_OWN_SLOT)
            return false;
        if (type == MODEL_EFFECT_TEX_TABLE && s.Word(indices + 4 * i) >= textures)
            return false;
    }
    return true;
}

void LogInitFailed(const char16_t fileName[]) {
    const std::u16string printable = MdlPrintableName(fileName);
    LogWrite(LOG_ERROR, u"ModelEffectsInitialize() failed on file '%s'", printable.c_str());
}

}  // namespace

bool ModelEffectsValidate(const uint8_t* data, uint32_t bytes) {
    // The size test lets the header words be read without further checks, up to and including the
    // one at 72.
    if (!OmetValidate(data, bytes) || bytes < kHeaderBytes)
        return false;
    const Span s{data, bytes};
    const bool fileIds = data[12] & 1;
    const uint32_t k = s.Word(16), m = s.Word(32), textures = s.Word(52), colours = s.Word(60);
    uint32_t keys, effects, mkeys, rows;
    // Row references exist per effect key, but only when there are material keys. With m at 0 the
    // row table is neither required nor read.
    if (!s.Table(20, k, &keys) || !s.Table(28, k, &effects) || !s.Table(36, m, &mkeys) ||
        !s.Table(40, m ? k : 0, &rows))
        return false;
    for (uint32_t e = 0; e < k; ++e) {
        uint32_t record = 0;
        if (!s.Rel(effects + 4 * e, kLayeredBytes, &record) || !ValidateLayered(s, record, textures, colours))
            return false;
    }
    // Material keys are plain ids in a file-id table and references to names in a path table, so
    // only the latter need a terminated string behind them.
    if (!fileIds)
        for (uint32_t i = 0; i < m; ++i) {
            uint32_t name = 0;
            if (!s.Rel(mkeys + 4 * i, 2, &name) || !s.Wide(name))
                return false;
        }
    for (uint32_t e = 0; m && e < k; ++e) {
        uint32_t row = 0;
        // A row holds one 32-byte entry per material key, stored back to back. With 3 materials it
        // needs 96 bytes, and the entry for material 2 starts at 64. The product is made in 64
        // bits so that a huge m cannot wrap to a small size.
        if (!s.Rel(rows + 4 * e, uint64_t(m) * kBinaryEntryBytes, &row))
            return false;
        for (uint32_t i = 0; i < m; ++i)
            if (!ValidateBinary(s, row + kBinaryEntryBytes * i, fileIds, textures))
                return false;
    }
    return true;
}

ModelEffectTable* ModelEffectsGetTable(uint32_t which) {
    // Any value other than 0 selects the path table, so the index stays inside the array.
    return &s_tables[which ? 1 : 0];
}

ModelEffectTable* ModelEffectsTableFor(uint32_t geometryFlags) {
    return ModelEffectsGetTable((geometryFlags & 0x40) ? MODEL_EFFECTS_TABLE_PATH : MODEL_EFFECTS_TABLE_FILE);
}

bool ModelEffectsInitialize(ModelEffectTable* table, const char16_t fileName[]) {
    // Releases the textures of an earlier load before their handles are overwritten, and makes
    // data null for the early returns below.
    ModelEffectsFree(table);
    // A path that yields no file id is an ordinary disk path.
    const bool diskPath = FileIdFromPath(fileName) == 0;
    if (diskPath) {
        // Names in a development table are relative to the art folder; with
        // no folder named there is nothing to resolve them against.
        const char* root = std::getenv("ArtRoot");
        if (!root || !*root) {
            const std::u16string printable = MdlPrintableName(fileName);
            LogWrite(LOG_ERROR, u"ModelEffectsInitialize(): ArtRoot is not set, '%s' is not used", printable.c_str());
            return false;
        }
        std::u16string artRoot;
        // Going through uint8_t keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes
        // 0x00E9, not 0xFFE9. The root was found non-empty above, so back() below has a character
        // to look at.
        for (const char* c = root; *c && artRoot.size() < kArtRootChars; ++c)
            artRoot += char16_t(uint8_t(*c));
        if (!PathIsSlash(artRoot.back()))
            artRoot += u'/';
        table->artRoot = artRoot;
    }
    const uint8_t* data = nullptr;
    if (!ModelEffectsLoad(fileName, &table->bytes, &data))
        return false;
    if (!ModelEffectsValidate(data, table->bytes.Count())) {
        LogInitFailed(fileName);
        table->bytes.Clear();
        return false;
    }
    // A non-null data marks the table as loaded for every lookup, so it is set only after
    // validation. It must be set before the next two lines, since SpanOf and
    // ModelEffectsUseFileIds both read it.
    table->data = data;
    const Span s = SpanOf(table);
    const bool fileIds = ModelEffectsUseFileIds(table);
    if (!diskPath && !fileIds) {
        // A stored table names only stored files: its names would open files
        // of this computer.
        const std::u16string printable = MdlPrintableName(fileName);
        LogWrite(LOG_ERROR, u"ModelEffectsInitialize(): '%s' names disk files, not used", printable.c_str());
        // Undoes the assignment made above, so lookups treat the table as not loaded. No texture
        // has been created yet, so there is nothing else to release.
        table->data = nullptr;
        table->bytes.Clear();
        return false;
    }
    uint32_t texTable = 0, colourTable = 0;
    s.Table(56, s.Word(52), &texTable);
    s.Table(64, s.Word(60), &colourTable);
    for (uint32_t t = 0; t < s.Word(52); ++t) {
        HGrTexture texture = nullptr;
        if (fileIds) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(s.Word(texTable + 4 * t), path);
            texture = GrTextureCreateFromFile(path, 0);
        } else {
            uint32_t name = 0;
            s.Rel(texTable + 4 * t, 2, &name);
            char16_t full[kArtRootChars * 2];
            if (PathCombine(full, table->artRoot.c_str(), s.WideAt(name).c_str(), kArtRootChars * 2))
                texture = GrTextureCreateFromFile(full, 0);
        }
        // A texture that could not be opened is stored as null rather than left out, because
        // effects address this list by position. Skipping entry 1 would shift every later texture
        // down by one.
        table->textures.push_back(texture);
    }
    for (uint32_t c = 0; c < s.Word(60); ++c) {
        const uint32_t argb = s.Word(colourTable + 4 * c);
        table->colorTextures.push_back(GrBuildSolidColorTexture(&argb));
    }
    return true;
}

// Handles may be null and are skipped. Everything is cleared afterwards, so freeing a table twice
// or before its first load does nothing more.
void ModelEffectsFree(ModelEffectTable* table) {
    for (HGrTexture t : table->textures)
        if (t)
            GrTextureClose(t);
    for (HGrTexture t : table->colorTextures)
        if (t)
            GrTextureClose(t);
    table->textures.clear();
    table->colorTextures.clear();
    table->data = nullptr;
    table->bytes.Clear();
    table->artRoot.clear();
}

// The two loads are independent and their results are not passed on. A table that was not loaded
// keeps data null, and searches in it answer -1. With id 0 and a null path this simply unloads
// both.
void ModelEffectsLoad(uint32_t fileId, const char16_t path[]) {
    ModelEffectsFree(&s_tables[MODEL_EFFECTS_TABLE_FILE]);
    ModelEffectsFree(&s_tables[MODEL_EFFECTS_TABLE_PATH]);
    if (fileId) {
        char16_t idPath[FILE_ID_MAX_PATH];
        FileIdToPath(fileId, idPath);
        ModelEffectsInitialize(&s_tables[MODEL_EFFECTS_TABLE_FILE], idPath);
    }
    if (path)
        ModelEffectsInitialize(&s_tables[MODEL_EFFECTS_TABLE_PATH], path);
}

// Reads byte by byte order-independently through ByteGetLe32. index is not checked, so the caller
// must keep it below the count that came with the array.
uint32_t ModelEffectsU32(const uint8_t* at, uint32_t index) {
    return ByteGetLe32(at + 4 * size_t(index));
}

bool ModelEffectsUseFileIds(const ModelEffectTable* table) {
    return table->data && (table->data[12] & 1);
}

int32_t ModelEffectsFindKey(const ModelEffectTable* table, uint32_t key) {
    if (!table->data)
        return -1;
    const Span s = SpanOf(table);
    uint32_t keys;
    const uint32_t k = s.Word(16);
    if (!k || !s.Table(20, k, &keys))
        return -1;
    uint32_t lo = 0, hi = k;
    // The key, if present, lies in [lo, hi). For keys {2, 5, 9} and key 9, mid 1 gives 5, so lo
    // becomes 2 and mid 2 matches. For key 4, hi becomes 1, then lo becomes 1, and the loop ends
    // with -1.
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        const uint32_t v = s.Word(keys + 4 * mid);
        if (v == key)
            return int32_t(mid);
        if (v < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

// keyIndex must come from ModelEffectsFindKey on this table; neither it nor a null data is
// checked. For an effect without layers the array pointers are not null but address the start of
// the file, so layerCount has to guard every read.
ModelLayeredEffect ModelEffectsGetLayered(const ModelEffectTable* table, uint32_t keyIndex) {
    const Span s = SpanOf(table);
    uint32_t effects = 0, record = 0, arrays[5] = {};
    s.Table(28, s.Word(16), &effects);
    s.Rel(effects + 4 * keyIndex, kLayeredBytes, &record);
    ModelLayeredEffect out;
    out.flags = s.Word(record);
    out.layerCount = s.Word(record + 4);
    for (uint32_t f = 0; f < 5; ++f)
        s.Table(record + 8 + 4 * f, out.layerCount, &arrays[f]);
    out.ops = s.data + arrays[0];
    out.texTypes = s.data + arrays[1];
    out.texIndices = s.data + arrays[2];
    out.texFlags = s.data + arrays[3];
    out.texArrays = s.data + arrays[4];
    return out;
}

// Meaningful only for a file-id table, whose key words are the ids in ascending order. In a path
// table the same words are references.
int32_t ModelEffectsFindMaterialFileId(const ModelEffectTable* table, uint32_t fileId) {
    if (!table->data)
        return -1;
    const Span s = SpanOf(table);
    const uint32_t m = s.Word(32);
    uint32_t keys;
    if (!m || !s.Table(36, m, &keys))
        return -1;
    uint32_t lo = 0, hi = m;
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        const uint32_t v = s.Word(keys + 4 * mid);
        if (v == fileId)
            return int32_t(mid);
        if (v < fileId)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

namespace {

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Folds A to Z only and orders a prefix first, so "ab" precedes "abc". Folding to lower case
// matters for the order as well: '_' (0x5F) sorts before 'a' (0x61), though it follows 'Z' (0x5A).
// Path keys must be stored in this order for the search below to find them.
int CompareNoCase(const std::u16string& a, const std::u16string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = Lower(a[i]), y = Lower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

// For path tables only: there validation has shown each key to be a reference to a terminated
// name, which WideAt depends on.
int32_t ModelEffectsFindMaterialPath(const ModelEffectTable* table, const std::u16string& path) {
    if (!table->data)
        return -1;
    const Span s = SpanOf(table);
    const uint32_t m = s.Word(32);
    uint32_t keys;
    if (!m || !s.Table(36, m, &keys))
        return -1;
    uint32_t lo = 0, hi = m;
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        uint32_t name = 0;
        s.Rel(keys + 4 * mid, 2, &name);
        const std::u16string key = s.WideAt(name);
        const int c = CompareNoCase(key, path);
        // A key that differs only in case ends the search without a match: "A/b" does not find
        // "a/b".
        if (c == 0)
            return key == path ? int32_t(mid) : -1;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

// Follows the row reference of the effect key, then steps to the material's entry within the row.
// Both indices must come from the find functions on this table. The record pointer kept in the
// result can later be given to ModelEffectsGetParams.
ModelBinaryEffect ModelEffectsGetBinary(const ModelEffectTable* table, uint32_t keyIndex, uint32_t materialIndex) {
    const Span s = SpanOf(table);
    uint32_t rows = 0, row = 0;
    s.Table(40, s.Word(16), &rows);
    s.Rel(rows + 4 * keyIndex, uint64_t(s.Word(32)) * kBinaryEntryBytes, &row);
    const uint32_t entry = row + kBinaryEntryBytes * materialIndex;
    ModelBinaryEffect out;
    out.record = s.data + entry;
    if (ModelEffectsUseFileIds(table)) {
        out.replacementFileId = s.Word(entry);
    } else if (s.Word(entry)) {
        uint32_t name = 0;
        s.Rel(entry, 2, &name);
        out.replacementPath = s.WideAt(name);
    }
    // Table resets this to 0 for an empty array, so no offset carries over from the previous one.
    uint32_t at;
    out.texCount = s.Word(entry + 4);
    s.Table(entry + 8, out.texCount, &at);
    out.texTypes = s.data + at;
    s.Table(entry + 12, out.texCount, &at);
    out.texIndices = s.data + at;
    out.paramCount = s.Word(entry + 16);
    s.Table(entry + 20, out.paramCount, &at);
    out.paramNames = s.data + at;
    s.Table(entry + 24, out.paramCount, &at);
    out.paramTypes = s.data + at;
    s.Table(entry + 28, out.paramCount, &at);
    out.paramValues = s.data + at;
    return out;
}

const char* ModelEffectsConstantName(const ModelEffectTable* table, uint32_t nameIndex) {
    const Span s = SpanOf(table);
    uint32_t names = 0, name = 0;
    // Name indices come from parameter arrays whose contents ValidateBinary does not inspect, so
    // the check is made here on use. Adding 1 in 64 bits matters: index 0xFFFFFFFF would otherwise
    // wrap to a count of 0, which Table accepts.
    if (!table->data || !s.Table(48, uint64_t(nameIndex) + 1, &names) || !s.Rel(names + 4 * nameIndex, 1, &name) ||
        !s.Narrow(name))
        return nullptr;
    return reinterpret_cast<const char*>(s.data + name);
}

const float* ModelEffectsVector(const ModelEffectTable* table, uint32_t valueIndex, float out[4]) {
    const Span s = SpanOf(table);
    uint32_t vectors;
    // Vectors are four floats, 16 bytes each. Index 2 needs 48 bytes behind the reference and is
    // read from byte 32.
    if (!table->data || !s.Rel(72, (uint64_t(valueIndex) + 1) * 16, &vectors))
        return nullptr;
    for (int i = 0; i < 4; ++i) {
        const uint32_t bits = s.Word(vectors + 16 * valueIndex + 4 * i);
        // Copying the bits gives the float without needing the file data to be aligned for it.
        memcpy(&out[i], &bits, 4);
    }
    return out;
}

ModelEffectParams ModelEffectsGetParams(const uint8_t* record) {
    // The table was checked when it loaded: the arrays lie inside it.
    ModelEffectParams out;
    out.count = ByteGetLe32(record + 16);
    if (!out.count)
        return out;
    // References count from their own position, so the record pointer is enough and no table is
    // needed: 12 stored at record + 20 leads to record + 32. The return above keeps references of
    // an entry without parameters from being followed.
    const auto rel = [&](uint32_t at) { return record + at + int32_t(ByteGetLe32(record + at)); };
    out.names = rel(20);
    out.types = rel(24);
    out.values = rel(28);
    return out;
}
