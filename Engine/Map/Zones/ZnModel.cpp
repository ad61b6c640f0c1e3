// Atlas packing, model information from bound records, cluster fade and
// sway.
#include "Engine/Map/Zones/ZnModel.h"

#include "Engine/Model/MdlCollide.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Class k holds 2^(k + 6) texels, so each class has twice the area of the one below: 0 is 8 x 8, 1
// is 16 x 8, 2 is 16 x 16 and 16 is 2048 x 2048.
constexpr uint32_t CLASS_COUNT = 17;  // 8 x 8 up to 2048 x 2048
constexpr uint32_t TOP_CLASS = CLASS_COUNT - 1;
constexpr float FADE_MIN = 3000;
constexpr float FADE_MAX = 16000;
constexpr uint32_t SEE_THROUGH_OFF = 0x40;
constexpr float CLUSTER_FADE_WIDTH = 768;
constexpr float TWO_PI = 6.2831855f;

// The width doubles on going to an odd class and the height on going to an even one, so odd
// classes are twice as wide as high and even ones square: class 3 is 32 x 16.
uint32_t ClassWidth(uint32_t k) {
    return 8u << ((k + 1) / 2);
}
uint32_t ClassHeight(uint32_t k) {
    return 8u << (k / 2);
}

// The zero test is needed because 0 passes the single-bit test. Once w is known to be h or 2h, the
// area alone fixes the class: 32 x 16 is 2^9 texels, so class 3. The largest accepted cell, 512 x
// 512, is class 12.
uint32_t ClassOf(uint32_t w, uint32_t h) {
    const bool pow2 = w && h && !(w & (w - 1)) && !(h & (h - 1));
    if (!pow2 || h < 8 || h > w || w > 512 || w > 2 * h)
        return 0;
    uint32_t log = 0;
    for (uint64_t area = uint64_t(w) * h; area > 1; area >>= 1)
        ++log;
    return log - 6;
}

}  // namespace

// Counts the nodes each class needs from the smallest up, picks the smallest atlas that holds
// them, then hands out positions from the root down. Because every node is an exact half of its
// parent, cells cannot overlap.
ZnAtlasLayout ZnAtlasPack(const std::vector<std::pair<uint32_t, uint32_t>>& sizes) {
    ZnAtlasLayout out;
    out.cells.resize(sizes.size());
    if (sizes.empty())
        return out;
    std::vector<uint32_t> cellClass(sizes.size());
    uint32_t count[CLASS_COUNT + 1] = {};
    for (size_t i = 0; i < sizes.size(); ++i) {
        cellClass[i] = ClassOf(sizes[i].first, sizes[i].second);
        ++count[cellClass[i]];
    }
    // Two nodes fill one of the next class, and an odd one takes a whole parent. Two 16 x 16 cells
    // and one 32 x 16 give count[2] = 2, count[3] = 1 + 1 = 2 and count[4] = 1. After this,
    // count[k] covers the class's own cells and its split nodes.
    for (uint32_t k = 0; k < TOP_CLASS; ++k)
        count[k + 1] += (count[k] + 1) / 2;
    if (count[TOP_CLASS] >= 2) {
        LogWrite(LOG_ERROR, "Maximum groundcover texture budget exceeded");
        out.width = out.height = ClassWidth(TOP_CLASS);
        out.overBudget = true;
        return out;
    }
    uint32_t atlas = TOP_CLASS;
    // A single node one class down means that it holds everything, so the atlas can shrink to it.
    // In the example above this stops at class 4, 32 x 32, because count[3] is 2. Class 1 is the
    // floor, so a lone 8 x 8 cell gets a 16 x 8 atlas.
    while (atlas > 1 && count[atlas - 1] == 1)
        --atlas;
    out.width = ClassWidth(atlas);
    out.height = ClassHeight(atlas);
    // Cells by (class, index) descending, each class's in turn.
    std::vector<std::vector<size_t>> byClass(CLASS_COUNT);
    for (size_t i = sizes.size(); i-- > 0;)
        byClass[cellClass[i]].push_back(i);
    // Node positions class by class from the root down.
    std::vector<ZnCellPos> nodes = {{0, 0}};
    for (uint32_t l = atlas;; --l) {
        const uint32_t childCount = l > 0 ? count[l - 1] : 0;
        const uint32_t parents = (childCount + 1) / 2;
        // The first nodes are kept for splitting and the rest go to this class's own cells. Both
        // loops must agree on this: the children below are cut from nodes[c / 2], that is, from
        // the first ones.
        for (size_t n = parents, c = 0; n < nodes.size() && c < byClass[l].size(); ++n, ++c)
            out.cells[byClass[l][c]] = nodes[n];
        if (l == 0)
            break;
        std::vector<ZnCellPos> children(childCount);
        for (uint32_t c = 0; c < childCount; ++c) {
            ZnCellPos p = nodes[c / 2];
            if (c & 1) {
                // An odd class is split into left and right halves, an even one into top and
                // bottom, which gives exactly the shape of the class below.
                if (l & 1)
                    p.x += ClassWidth(l) / 2;
                else
                    p.y += ClassHeight(l) / 2;
            }
            children[c] = p;
        }
        nodes = std::move(children);
    }
    return out;
}

namespace {

// Goes through an integer and memcpy, so neither the host's byte order nor the alignment of p
// matters.
float F32(const uint8_t* p) {
    const uint32_t u = ByteGetLe32(p);
    float f;
    memcpy(&f, &u, 4);
    return f;
}

// The model file's collision data: the geometry's class flags and the
// bound records.
bool ReadModelBounds(const char16_t fileName[], uint32_t* flagWord, std::vector<ZnBoundRecord>* records) {
    if (const uint32_t fileId = FileIdFromPath(fileName); fileId && !FileExists(nullptr, fileName))
        return false;
    uint32_t error = 0;
    HFile file = ModelOpenCollisionData(fileName, &error);
    if (!file)
        return false;
    std::vector<std::array<uint8_t, 16>> bounds;
    ModelReadCollisionData(file, nullptr, flagWord, nullptr, &bounds);
    HandleClose(HandleRecOf(file));
    // The fields lie at bytes 0, 4, 8 and 12 of each 16-byte record. A file that opens but has no
    // records still counts as read.
    for (const auto& b : bounds)
        records->push_back({ByteGetLe32(&b[0]), F32(&b[4]), F32(&b[8]), ByteGetLe32(&b[12])});
    return true;
}

ZnBoundReader s_boundReader = ReadModelBounds;

// Folds A to Z only; names that differ in the case of other letters remain separate keys.
std::u16string Folded(const std::u16string& name) {
    std::u16string key = name;
    for (char16_t& c : key)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return key;
}

}  // namespace

// Registries are not cleared, so models already looked up keep the information they have.
void ZnSetBoundReader(ZnBoundReader reader) {
    s_boundReader = reader ? reader : ReadModelBounds;
}

// A failed read is stored as the defaults too, so a missing file is tried once per registry. The
// reference stays valid as more models are added, because std::map does not move its elements. The
// reader gets the name as first spelled, not the folded key.
const ZnModelInfo& ZnRegistryGetModelInfo(ZnModelRegistry* registry, const std::u16string& fileName) {
    const std::u16string key = Folded(fileName);
    auto it = registry->models.find(key);
    if (it != registry->models.end())
        return it->second;
    ZnModelInfo info;
    uint32_t flagWord = 0;
    std::vector<ZnBoundRecord> records;
    if (s_boundReader && s_boundReader(fileName.c_str(), &flagWord, &records))
        info = ZnModelInfoFromBounds(flagWord, records);
    return registry->models.emplace(key, info).first->second;
}

// Record order matters little for the height: kind 0 fills it only while it is 0, while kind 1
// overwrites it. Of several records of one kind, the last sets the fade distance or the radius.
ZnModelInfo ZnModelInfoFromBounds(uint32_t flagWord, const std::vector<ZnBoundRecord>& records) {
    ZnModelInfo info;
    for (const ZnBoundRecord& r : records) {
        if (r.kind == 0) {
            if (info.height == 0)
                info.height = r.b;
            // With a = 500 and b = 100 the larger term is 1000, which gives about 6788, inside the
            // limits.
            const float reach = std::max(r.b, 2 * r.a) * 5.2083335f / 0.767327f;
            // NaN from a broken record falls to the nearest distance.
            info.fadeDistance = reach >= FADE_MIN ? std::min(reach, FADE_MAX) : FADE_MIN;
        } else if (r.kind == 1) {
            info.radius = r.a;
            info.height = r.b;
        }
    }
    info.seeThroughOff = (flagWord & SEE_THROUGH_OFF) != 0;
    return info;
}

uint8_t ZnClusterAlpha(int32_t levelZeroK, float distance) {
    const float reach = float(levelZeroK - 1) * 96.0f;
    const float start = reach - CLUSTER_FADE_WIDTH;
    // Written as a negation so that a NaN distance gives 0 as well. For K = 24 the reach is 2208
    // and the fade starts at 1440; at 1824 alpha is 0.5, and 127.5 rounds to 128.
    if (!(distance <= reach))
        return 0;
    float alpha = 1;
    if (distance > start)
        alpha = std::max(0.0f, 1 - (distance - start) / (reach - start));
    return uint8_t(std::lround(alpha * 255));
}

// fmod keeps the sign of the phase, so a negative wind needs the added turn to come back into
// range. An infinite or NaN input makes the result NaN, and the phase restarts at 0 instead of
// staying NaN from then on.
float ZnAdvanceSway(float phase, float elapsed, float windSway) {
    const float next = std::fmod(phase + elapsed * windSway, TWO_PI);
    return std::isfinite(next) ? (next < 0 ? next + TWO_PI : next) : 0.0f;
}
