// Visual, manifest, licence, feat, grouped-text and costume tables.
#include "Game/Const/ConstVisual.h"

#include "Game/Const/ConstData.h"

#include <algorithm>

using namespace ConstData;

namespace {

// Serves rows of the visual, manifest, licence, feat, grouped-text and costume tables. Most
// accessors go through this bound check, which logs a refusal and returns null, and those that
// return plain values turn that null into 0. Costume sets count from 1 and are shifted down before
// the check, while profession indexes count from 0. Grouped texts are instead walked with a cursor
// the caller keeps between calls.
template <class T>
const T* Row(const T* table, unsigned count, unsigned index, const char what[]) {
    if (index >= count) {
        CONST_REFUSE(what, index);
        return nullptr;
    }
    return &table[index];
}

bool CheckProfessionIndex(unsigned professionIndex) {
    if (professionIndex >= CONST_COSTUME_PROFESSIONS) {
        CONST_REFUSE("profession < CHAR_PROFESSIONS", professionIndex);
        return false;
    }
    return true;
}

}  // namespace

const ConstGlow* ConstGlowGetData(unsigned index) {
    return Row(s_glow, CONST_GLOWS, index, "index < arrsize(s_glow)");
}
const ConstNpcBang* ConstNpcBangGetData(unsigned index) {
    return Row(s_npcBang, CONST_NPC_BANGS, index, "index < arrsize(s_npcBang)");
}
const ConstEffect* ConstEffectGetData(unsigned index) {
    return Row(s_effect, CONST_EFFECTS, index, "index < arrsize(s_effect)");
}
const ConstAura* ConstAuraGetData(unsigned index) {
    return Row(s_aura, CONST_AURAS, index, "index < arrsize(s_aura)");
}
const ConstStreak* ConstStreakGetData(unsigned index) {
    return Row(s_streakClass, CONST_STREAKS, index, "index < arrsize(s_streakClass)");
}

// Unlike the other lookups, a bad index is turned down without a CONST_REFUSE.
bool ConstMusicGetSetting(unsigned index, uint32_t* state, uint32_t* flags) {
    if (index >= CONST_MUSIC_SETTINGS)
        return false;
    *state = s_musicSettings[index].state;
    *flags = s_musicSettings[index].flags;
    return true;
}

// Both outputs are written in either case, so a caller that ignores the result reads zeros.
bool ConstStreakGetValues(unsigned index, uint32_t* value1, uint32_t* value2) {
    const ConstStreakValues* row = Row(s_streakValues, CONST_STREAKS, index, "index < arrsize(s_streakValues)");
    *value1 = row ? row->value1 : 0;
    *value2 = row ? row->value2 : 0;
    return row != nullptr;
}

// The count comes with the pointer because the manifests differ in length. It is set to 0 on
// refusal, so a loop over it does nothing.
const uint32_t* ConstManifestGet(unsigned manifest, unsigned* count) {
    switch (manifest) {
        case 0: *count = MANIFEST0_FILES; return s_manifest0;
        case 1: *count = MANIFEST1_FILES; return s_manifest1;
        case 2: *count = MANIFEST2_FILES; return s_manifest2;
        default:
            CONST_REFUSE("No valid case for switch variable 'manifest'", manifest);
            *count = 0;
            return nullptr;
    }
}

uint32_t ConstManifestGetExtraFile() {
    return CONST_MANIFEST_EXTRA_FILE;
}

const ConstEula* ConstEulaGet(unsigned territory) {
    const ConstEula* row = Row(s_eula, CONST_EULAS, territory, "index < arrsize(s_eula)");
    // The table is indexed by territory, so each row must carry its own index. A row out of place
    // is refused rather than returned for the wrong territory.
    if (row && row->territory != territory) {
        CONST_REFUSE("s_eula[index].territory == index", territory);
        return nullptr;
    }
    return row;
}

const ConstFeat* ConstFeatGetData(unsigned feat) {
    return Row(s_featData, CONST_FEATS, feat, "index < arrsize(s_featData)");
}

const ConstGroupText* ConstGroupTextEnum(uint32_t groupKey, unsigned* cursor) {
    unsigned pos = *cursor;
    if (pos == 0) {
        // The binary search needs s_groupText sorted by groupKey, which also keeps a group's rows
        // adjacent.
        pos = unsigned(std::lower_bound(s_groupText, s_groupText + CONST_GROUP_TEXTS, groupKey,
                                        [](const ConstGroupText& row, uint32_t key) { return row.groupKey < key; }) -
                       s_groupText);
        *cursor = pos;
    }
    // The bound is tested first, since the search or the last step may leave the position one past
    // the table.
    if (pos >= CONST_GROUP_TEXTS || s_groupText[pos].groupKey != groupKey)
        return nullptr;
    *cursor = pos + 1;
    return &s_groupText[pos];
}

uint32_t ConstCostumeBodyGetValue(unsigned set) {
    // Set 0 wraps to the largest unsigned value here, so the one upper-bound check refuses it too.
    const ConstCostumeBody* row = Row(s_costumeBody, COSTUME_BODY_COUNT, set - 1, "set - 1 < COSTUME_BODY_COUNT");
    return row ? row->value : 0;
}

uint32_t ConstCostumeHatGetValue(unsigned set) {
    const ConstCostumeHat* row = Row(s_costumeHat, COSTUME_HAT_COUNT, set - 1, "set - 1 < COSTUME_HAT_COUNT");
    return row ? row->value : 0;
}

uint32_t ConstCostumeBodyGetItem(unsigned set, unsigned slot, unsigned professionIndex) {
    const ConstCostumeBody* row = Row(s_costumeBody, COSTUME_BODY_COUNT, set - 1, "set - 1 < COSTUME_BODY_COUNT");
    if (!row || !CheckProfessionIndex(professionIndex))
        return 0;
    // Needed although the item array is flat: slot 4 of one profession would otherwise read slot 0
    // of the next.
    if (slot >= CONST_COSTUME_BODY_SLOTS) {
        CONST_REFUSE("slot < 4", slot);
        return 0;
    }
    // Four slots per profession in a row: profession index 2, slot 3 is item 11.
    return row->item[professionIndex * CONST_COSTUME_BODY_SLOTS + slot];
}

uint32_t ConstCostumeHatGetItem(unsigned set, unsigned professionIndex) {
    const ConstCostumeHat* row = Row(s_costumeHat, COSTUME_HAT_COUNT, set - 1, "set - 1 < COSTUME_HAT_COUNT");
    if (!row || !CheckProfessionIndex(professionIndex))
        return 0;
    return row->item[professionIndex];
}

// The result counts from 1, so it can be passed straight to ConstCostumeBodyGetItem, and 0 is free
// to mean not found.
unsigned ConstCostumeBodyFind(uint32_t item, unsigned professionIndex) {
    if (!CheckProfessionIndex(professionIndex))
        return 0;
    for (unsigned s = 0; s < COSTUME_BODY_COUNT; ++s)
        if (s_costumeBody[s].item[professionIndex * CONST_COSTUME_BODY_SLOTS + 3] == item)
            return s + 1;
    return 0;
}

unsigned ConstCostumeHatFind(uint32_t item, unsigned professionIndex) {
    if (!CheckProfessionIndex(professionIndex))
        return 0;
    // Hats have one item per profession, so the profession index is used without a slot factor.
    // The lowest matching set wins.
    for (unsigned s = 0; s < COSTUME_HAT_COUNT; ++s)
        if (s_costumeHat[s].item[professionIndex] == item)
            return s + 1;
    return 0;
}
