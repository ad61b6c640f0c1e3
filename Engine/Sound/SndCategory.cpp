// The category table, the category file and the voice bands.
#include "Engine/Sound/SndCategory.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"
#include "Engine/Sound/SndUtility.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

struct CategoryState {
    std::unordered_map<uint32_t, std::unique_ptr<SndCategory>> table;
    bool solo = false;
    bool defaults = true;
    float freeVoiceFraction = 1.0f;
};

CategoryState& State() {
    static CategoryState s_state;
    return s_state;
}

void UpdateLimit(SndCategory* category) {
    const CategoryState& state = State();
    // Solo and mute silence a category at once, whatever its band.
    if ((state.solo && !category->m_solo) || category->m_mute) {
        category->m_limit = 0;
        return;
    }
    const float band = float(category->m_maxSounds - category->m_minSounds);
    const float fraction = std::clamp(state.freeVoiceFraction, 0.0f, 1.0f);
    const int32_t target = int32_t(MathRound(float(category->m_minSounds) + band * fraction));
    // A small wobble of the fraction does not move a band by one voice.
    const int64_t difference = int64_t(target) - category->m_limit;
    if (difference > 1 || difference < -1)
        category->m_limit = target;
}

}  // namespace

void SndCategory::RemovePlaying() {
    ASSERTMSG(m_playing, "m_category->GetNumPlaying()");
    --m_playing;
}

SndCategory* SndGetOrCreateCategory(uint32_t key) {
    CategoryState& state = State();
    auto found = state.table.find(key);
    if (found != state.table.end())
        return found->second.get();
    auto category = std::make_unique<SndCategory>(key);
    if (state.defaults) {
        category->m_minSounds = 4;
        category->m_limit = 8;
        category->m_maxSounds = 12;
    }
    SndCategory* result = category.get();
    state.table.emplace(key, std::move(category));
    return result;
}

SndCategory* SndGetCategory(uint32_t key) {
    CategoryState& state = State();
    auto found = state.table.find(key);
    if (found != state.table.end())
        return found->second.get();
    return SndGetOrCreateCategory(SND_CATEGORY_DEFAULT_KEY);
}

static void SndLoadCategorySection(HProfile profile, const char16_t section[]) {
    unsigned length = 0;
    while (section[length])
        ++length;
    if (length >= SND_CATEGORY_NAME_CHARS) {
        LogWrite(LOG_ERROR, u"Sound: Category name '%s' is longer than seven characters", section);
        return;
    }
    // Names are ASCII; anything else narrows to a character that packs to
    // nothing rather than to whatever its low byte happens to be.
    char name[SND_CATEGORY_NAME_CHARS] = {};
    for (unsigned i = 0; i < length; ++i)
        name[i] = section[i] < 0x80 ? char(section[i]) : '?';

    SndCategory* category = SndGetOrCreateCategory(SndPackName(name));
    category->m_volume = SndClampMb(ProfileGetInt(profile, section, u"Volume", 0));
    category->m_effects = SndClampMb(ProfileGetInt(profile, section, u"Effects", -10000));
    // Bands are voice counts: negative ones mean none, and no band needs
    // more voices than the sound heap holds sounds.
    const int32_t minSounds = ProfileGetInt(profile, section, u"MinSounds", 4);
    const int32_t maxSounds = ProfileGetInt(profile, section, u"MaxSounds", 8);
    category->m_minSounds = std::clamp<int32_t>(minSounds, 0, SND_CATEGORY_MAX_VOICES);
    category->m_maxSounds = std::clamp<int32_t>(maxSounds, 0, SND_CATEGORY_MAX_VOICES);
    category->m_limit = category->m_maxSounds;
    const int32_t type = ProfileGetInt(profile, section, u"SoundType", 0);
    category->m_soundType = type >= 0 && type < 5 ? type : 0;
    const int32_t mode = ProfileGetInt(profile, section, u"3DMode", 0);
    category->m_3dMode = mode >= 0 && mode <= 2 ? mode : 0;
    category->m_solo = ProfileGetInt(profile, section, u"Solo", 0);
    category->m_mute = ProfileGetInt(profile, section, u"Mute", 0);
    if (category->m_solo)
        State().solo = true;
    for (unsigned i = 0; i < SND_CATEGORY_NAME_CHARS; ++i)
        category->m_name[i] = name[i];
    UpdateLimit(category);
}

void SndLoadCategoriesFromProfile(HProfile profile) {
    State().defaults = false;
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections))
        SndLoadCategorySection(profile, section);
    ProfileEnumClose(sections);
    // A solo category found late silences the ones read before it.
    for (auto& entry : State().table)
        UpdateLimit(entry.second.get());
}

void SndLoadCategories(const char16_t path[]) {
    CategoryState& state = State();
    state.defaults = false;
    if (!path || !path[0]) {
        state.defaults = true;
        return;
    }
    HProfile profile = ProfileCreate();
    if (!ProfileAddFile(profile, path)) {
        if (const uint32_t fileId = FileIdFromPath(path))
            LogWrite(LOG_ERROR, "Sound: Failed to load category init file %#08x", fileId);
        else
            LogWrite(LOG_ERROR, u"Sound: Failed to load category init file %s", path);
        state.defaults = true;
        ProfileClose(profile);
        return;
    }
    SndLoadCategoriesFromProfile(profile);
    ProfileClose(profile);
}

void SndUpdateCategoryLimits(float freeVoiceFraction) {
    CategoryState& state = State();
    state.freeVoiceFraction = freeVoiceFraction;
    for (auto& entry : state.table)
        UpdateLimit(entry.second.get());
}

float SndGetFreeVoiceFraction() {
    return State().freeVoiceFraction;
}

// An emptied table is back where the program starts: until a file is read
// again, categories made on demand take the default bands (else every sound
// after a shut-down and a new start would get no voice).
void SndFreeCategories() {
    CategoryState& state = State();
    state.table.clear();
    state.solo = false;
    state.defaults = true;
}

bool SndCategoryDefaults() {
    return State().defaults;
}

unsigned SndCategoryCount() {
    return unsigned(State().table.size());
}
