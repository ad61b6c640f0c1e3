// The definition table: adding with the payload's checks, references, and
// the walk over the ground-cover names.
#include "Engine/Map/Zones/ZnDef.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <algorithm>
#include <cmath>

namespace {

// Fade distance per unit of zone detail, indexed by level. Level 0 uses its own entry at detail 1
// and the ground-cover multiplier below at higher detail.
constexpr uint32_t FADE_MULTIPLIER[ZONE_LEVEL_COUNT] = {1920, 4416, 7296, 12288, 15360};
constexpr uint32_t GROUND_COVER_DETAIL_MULTIPLIER = 3840;
constexpr uint32_t FADE_OFFSET[3] = {500, 1000, 2000};

// Takes the most recently freed id that is still unused; ids found taken are dropped from the list
// for good. With none left it goes one past the highest id, which is the map's last key: 1, 2 and
// 9 give 10. An empty table starts at 1.
uint32_t FreshId(ZnDefTable* table) {
    while (!table->freeIds.empty()) {
        const uint32_t id = table->freeIds.back();
        table->freeIds.pop_back();
        // An explicit id may have taken a freed one meanwhile.
        if (!table->defs.count(id))
            return id;
    }
    return table->defs.empty() ? 1 : std::max(table->defs.rbegin()->first + 1, 1u);
}

}  // namespace

// The bounds are 9.6, 19.2, 38.4, 76.8 and 153.6, each exclusive, so 9.6 is level 1. Whatever
// passes no comparison, a NaN included, falls to the last level.
uint32_t ZnDefLevelOfSize(float size) {
    for (uint32_t level = 0; level < ZONE_LEVEL_COUNT; ++level)
        if (size < float(1u << level) * 9.6f)
            return level;
    return ZONE_LEVEL_COUNT - 1;
}

// The larger of half the distance and the distance less the class offset. Level 2, class 1, detail
// 1: 7296 - 1000 = 6296 beats 3648. Level 0, class 1, detail 1: 1920 - 1000 = 920 loses to 960.
// The comparison with the offset also keeps the unsigned subtraction from wrapping.
uint32_t ZnDefFadeStart(uint32_t level, uint32_t fadeClass, uint32_t detail) {
    ASSERT(level < ZONE_LEVEL_COUNT);
    const uint32_t d = (level == 0 && detail > 1) ? detail * GROUND_COVER_DETAIL_MULTIPLIER
                                                  : detail * FADE_MULTIPLIER[level];
    // Classes 0 to 2 index the table; any higher class is read as 1, which takes off 1000.
    const uint32_t offset = FADE_OFFSET[fadeClass < 3 ? fadeClass : 1];
    // Below the offset the halving wins (ground cover at detail 1 only, whose
    // value nobody reads).
    return d > offset ? std::max(d / 2, d - offset) : d / 2;
}

// Every check runs before anything is created, so a refusal leaves the table unchanged. The table
// owns the definition and the returned pointer is borrowed. It starts with no references, so
// without a ZnDefAddRef the next ZnDefDeleteUnreferenced destroys it.
ZnDef* ZnDefAdd(ZnDefTable* table, uint32_t id, const char16_t name[], const std::vector<ZnDefModelSource>& models,
                std::vector<float> thresholds, std::vector<uint32_t> flags,
                std::vector<std::u16string> variantNames, uint32_t detail) {
    const size_t variants = thresholds.size();
    // Summed in 64 bits, so the counts cannot wrap round to a matching total.
    uint64_t total = 0;
    for (size_t i = 0; i < models.size(); ++i) {
        const ZnDefModelSource& m = models[i];
        // The scale test is written as a negated range because a NaN fails both comparisons and is
        // then refused.
        if (m.variantCount > ZONE_MAX_VARIANTS || m.pattern >= ZONE_PATTERN_COUNT ||
            !(m.scaleVariation >= 0 && m.scaleVariation <= 0.5f)) {
            LogWrite(LOG_ERROR, "Zones: definition #%u entry %u has %u variants, pattern %u, scale variation %g", id,
                     unsigned(i), m.variantCount, m.pattern, double(m.scaleVariation));
            return nullptr;
        }
        total += m.variantCount;
    }
    if (total != variants || flags.size() != variants || variantNames.size() != variants) {
        LogWrite(LOG_ERROR, "Zones: definition #%u names %u variants in its entries but carries %u", id,
                 unsigned(total), unsigned(variants));
        return nullptr;
    }
    if (id && table->defs.count(id)) {
        LogWrite(LOG_ERROR, "Zones: definition id #%u repeated", id);
        return nullptr;
    }
    // A definition without variants is logged but still added, so zones that name it can find it.
    if (!variants) {
        if (name && *name)
            LogWrite(LOG_PERF, u"Zones: Zone definition %s has zero models", name);
        else
            LogWrite(LOG_PERF, "Zones: Zone id #%d has zero models", int(id));
    }
    auto def = std::make_unique<ZnDef>();
    def->id = id ? id : FreshId(table);
    if (name)
        def->name = name;
    // Running start of each entry's slice: variant counts 2, 3, 1 give first variants 0, 2, 5.
    uint32_t first = 0;
    for (const ZnDefModelSource& m : models) {
        ZnDefModel entry;
        entry.level = ZnDefLevelOfSize(m.size);
        entry.fadeClass = m.fadeClass;
        entry.fadeStart = ZnDefFadeStart(entry.level, m.fadeClass, detail);
        entry.size = m.size;
        entry.exclusionRadius = m.exclusionRadius;
        entry.density = m.density;
        entry.scaleVariation = m.scaleVariation;
        entry.pattern = m.pattern;
        entry.variantCount = m.variantCount;
        entry.firstVariant = first;
        first += m.variantCount;
        def->models.push_back(entry);
    }
    def->thresholds = std::move(thresholds);
    def->flags = std::move(flags);
    def->variantNames = std::move(variantNames);
    // Sized now, so firstVariant + variant is a valid index before population fills them in.
    def->variantInfo.assign(variants, nullptr);
    def->variantFadeDistance.assign(variants, 0.0f);
    // Taken before the move empties def; the object itself stays where it is.
    ZnDef* result = def.get();
    table->defs.emplace(result->id, std::move(def));
    return result;
}

ZnDef* ZnDefFind(const ZnDefTable* table, uint32_t id) {
    auto it = table->defs.find(id);
    return it == table->defs.end() ? nullptr : it->second.get();
}

// Tries definitions in id order, so the lowest id wins when names repeat. Case is ignored and
// nameless definitions never match.
ZnDef* ZnDefFindByName(const ZnDefTable* table, const char16_t name[]) {
    for (const auto& [id, def] : table->defs)
        if (!def->name.empty() && !StrCmpI(def->name.c_str(), name))
            return def.get();
    return nullptr;
}

void ZnDefAddRef(ZnDef* def) {
    ++def->refCount;
}

// Reaching zero destroys nothing; the definition lives on until ZnDefDeleteUnreferenced runs.
void ZnDefRelease(ZnDef* def) {
    ASSERTMSG(def->refCount, "def->refCount");
    --def->refCount;
}

void ZnDefDeleteUnreferenced(ZnDefTable* table) {
    for (auto it = table->defs.begin(); it != table->defs.end();) {
        if (it->second->refCount) {
            ++it;
            continue;
        }
        // The key must be read before erase, which invalidates this iterator and returns the next
        // one.
        table->freeIds.push_back(it->first);
        it = table->defs.erase(it);
    }
}

std::vector<std::u16string> ZnDefGroundCoverNames(const ZnDefTable* table) {
    std::vector<std::u16string> names;
    for (const auto& [id, def] : table->defs) {
        if (!def->refCount)
            continue;
        for (const ZnDefModel& m : def->models) {
            if (m.level != 0)
                continue;
            for (uint32_t v = m.firstVariant; v < m.firstVariant + m.variantCount; ++v) {
                const std::u16string& n = def->variantNames[v];
                // Names that differ only in case count as one, and the spelling met first is kept.
                const bool seen = std::any_of(names.begin(), names.end(), [&](const std::u16string& s) {
                    return !StrCmpI(s.c_str(), n.c_str());
                });
                if (!seen)
                    names.push_back(n);
            }
        }
    }
    return names;
}
