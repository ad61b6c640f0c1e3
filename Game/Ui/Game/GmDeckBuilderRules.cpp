// The deck builder's rules (see GmDeckBuilderRules.h).
#include "Game/Ui/Game/GmDeckBuilderRules.h"

#include "Base/Rtl/Log.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <algorithm>

namespace {

// A variant field with this value counts like 0: the skill has no variant and keeps its own id.
constexpr uint32_t kNoVariant = 3434;
// A sealed deck of this many skills or more lists every profession's.
constexpr size_t kSealedAllSkills = 1001;
constexpr uint32_t kMostCopies = 8;

// Null for an id without a table row, so callers check the result before reading it.
const ConstSkillData* Data(uint32_t skill) {
    return GmSkWorldGet().skillData(skill);
}

}  // namespace

GmDeckProfessionList GmDeckBuildProfessionList(const GmDeckProfessionFacts& f) {
    GmDeckProfessionList list{{}, GM_DECK_NONE, false};
    if (!f.hasAgent)
        return list;
    // The hero mask sets one bit per profession, so the unlocked mask is ignored for heroes.
    const uint32_t allowed = f.hero ? (1u << CHAR_PROFESSIONS) - 1 : f.unlockedMask;
    uint32_t suffix = 0;
    if (f.hero && f.heroRecord)
        suffix = f.heroFlagWord == 0 ? GM_DECK_TEXT_HERO_SUFFIX_OFF : GM_DECK_TEXT_HERO_SUFFIX;
    for (uint32_t q = 0; q < CHAR_PROFESSIONS; ++q) {
        // The secondary is offered even when its bit is not in the mask, while 0 appears only when
        // it is the secondary. Primary 2, secondary 5 and mask 0x64 (bits 2, 5, 6) give 5 and 6.
        if (q == f.secondary || (q != 0 && q != f.primary && (allowed & (1u << q)))) {
            if (q == f.secondary)
                list.selected = uint32_t(list.entries.size());
            // The selected index is read before this push, so it equals the position the new entry
            // takes.
            list.entries.push_back({q, suffix});
        }
    }
    // The server's professions: a secondary equal to the primary, or one
    // the list does not offer, shows what is offered with nothing chosen.
    if (f.primary == f.secondary && f.primary != 0) {
        LogWrite(LOG_ERROR, "Deck builder: secondary profession %u equals the primary", f.secondary);
        list.selected = GM_DECK_NONE;
    } else if (list.selected == GM_DECK_NONE) {
        // Reached only by a secondary of CHAR_PROFESSIONS or above, such as 99, because the loop
        // adds any smaller one.
        LogWrite(LOG_ERROR, "Deck builder: secondary profession %u is not offered", f.secondary);
    }
    list.enabled = f.inTown && list.entries.size() > 1 && list.selected != GM_DECK_NONE;
    return list;
}

uint32_t GmDeckListedId(uint32_t skill, bool variantMode) {
    if (!variantMode)
        return skill;
    const ConstSkillData* data = Data(skill);
    // A skill that is itself the sealed variant keeps its id; its variant field may point back at
    // the ordinary skill.
    if (!data || data->variant == 0 || data->variant == kNoVariant ||
        (data->flags & GM_SK_FLAG_SEALED_VARIANT))
        return skill;
    return data->variant;
}

std::vector<uint32_t> GmDeckListedSkills(const GmDeckFillFacts& f) {
    std::vector<uint32_t> skills;
    if (f.kind != GmDeckAgentKind::Controlled && f.kind != GmDeckAgentKind::Hero) {
        if (f.kind == GmDeckAgentKind::Other)
            LogWrite(LOG_DEBUG, "Deck builder: the agent is neither the controlled character nor a hero");
        return skills;
    }
    // Tested before the sealed and learned cases, so it overrides both, and the bar's ids are not
    // turned into variants.
    if (f.barOnlyMap) {
        for (uint32_t skill : f.bar)
            if (skill && std::find(skills.begin(), skills.end(), skill) == skills.end())
                skills.push_back(skill);
        return skills;
    }
    if (f.kind == GmDeckAgentKind::Controlled && f.sealedSeed) {
        // Show-all works only below the limit: a deck of 1001 entries, zeros and unknown ids
        // included, is filtered by profession again.
        const bool every = f.sealedShowAll && f.sealedDeck.size() < kSealedAllSkills;
        for (uint32_t skill : f.sealedDeck) {
            const ConstSkillData* data = skill ? Data(skill) : nullptr;
            if (!data)
                continue;
            // Elites pass for the primary profession but not for the secondary.
            const bool own = data->profession == 0 || data->profession == f.primary ||
                             (data->profession == f.secondary && !(data->flags & SKILLFLAG_ELITE));
            if (every || own)
                skills.push_back(GmDeckListedId(skill, f.variantMode));
        }
        return skills;
    }
    if (f.kind == GmDeckAgentKind::Controlled) {
        // Learned ids are not checked for a row or a profession; one without a row passes through
        // unchanged.
        for (const auto& [skill, copies] : f.learned) {
            // Copies come from the server; a bar holds eight, so more than
            // that are listed as eight.
            const uint32_t listed = std::min(copies, kMostCopies);
            if (copies > kMostCopies)
                LogWrite(LOG_ERROR, "Deck builder: %u copies of skill %u listed as %u", copies, skill,
                         kMostCopies);
            for (uint32_t c = 0; c < listed; ++c)
                skills.push_back(GmDeckListedId(skill, f.variantMode));
        }
        return skills;
    }
    for (size_t word = 0; word < f.unlocked.size(); ++word) {
        for (uint32_t bit = 0; bit < 32; ++bit) {
            if (!(f.unlocked[word] & (1u << bit)))
                continue;
            // Word 1, bit 3 is skill 35.
            const uint32_t skill = uint32_t(word * 32 + bit);
            const ConstSkillData* data = Data(skill);
            if (!data)
                continue;
            // Unlike in a sealed deck, the secondary's elites are kept here.
            const bool profession =
                data->profession == 0 || data->profession == f.primary || data->profession == f.secondary;
            const bool restricted = data->flags & (GM_SK_FLAG_RESTRICTED_A | GM_SK_FLAG_RESTRICTED_B);
            // The checks use the unlocked skill's own row, before the variant replaces its id, so
            // a skill and its variant, both unlocked, can list one id twice.
            if (profession && data->title == GM_SK_TITLE_NONE && !restricted)
                skills.push_back(GmDeckListedId(skill, f.variantMode));
        }
    }
    return skills;
}
