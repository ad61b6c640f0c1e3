// Tables of the agent views and composite models (glows, NPC markers,
// effects, auras, streaks, costumes), the download manifests, the licence
// agreement per territory, feats and grouped texts.
#pragma once

#include <cstdint>

constexpr unsigned CONST_GLOWS = 11;
constexpr unsigned CONST_NPC_BANGS = 8;
constexpr unsigned CONST_EFFECTS = 2077;
constexpr uint32_t CONST_EFFECT_NONE = CONST_EFFECTS;
constexpr unsigned CONST_AURAS = 44;
constexpr unsigned CONST_EULAS = 7;
constexpr unsigned CONST_EULA_LANGUAGES = 11;
constexpr unsigned CONST_FEATS = 13;
constexpr unsigned CONST_STREAKS = 22;
constexpr unsigned CONST_GROUP_TEXTS = 209;
constexpr unsigned COSTUME_BODY_COUNT = 23;
constexpr unsigned COSTUME_HAT_COUNT = 59;
constexpr unsigned CONST_COSTUME_PROFESSIONS = 10;  // profession - 1
constexpr unsigned CONST_COSTUME_BODY_SLOTS = 4;
constexpr unsigned CONST_MANIFESTS = 3;
constexpr uint32_t CONST_MANIFEST_EXTRA_FILE = 386655;

struct ConstGlow {
    uint32_t glowId;
    uint32_t rgb;
};
struct ConstNpcBang {
    uint32_t id;
    uint32_t fileId[3];
};
struct ConstEffect {
    uint32_t effectId;
    uint32_t fileId;
    uint32_t value1;
    uint32_t value2;
};
struct ConstAura {
    uint32_t auraId;
    uint32_t fileId;
    uint32_t value;
};
struct ConstEula {
    uint32_t territory;
    uint32_t value;
    const char16_t* fileId[CONST_EULA_LANGUAGES];
};
struct ConstFeat {
    uint32_t featId;
    uint32_t value1;
    uint32_t textId;
    uint32_t value2;
};
// A streak class: segments over a streak's life, each segment's fade time
// (seconds), the texture file (0: a solid colour), the texture's colour
// adjustment and the alpha.
struct ConstStreak {
    uint32_t segmentCount;
    float fadeTime;
    uint32_t textureFileId;
    uint8_t hue, saturation, brightness, alpha;
};
// A music setting the game server picks: the music state and flags.
struct ConstMusicSetting {
    uint32_t state;
    uint32_t flags;
};
struct ConstStreakValues {
    uint32_t value1, value2;
};
struct ConstGroupText {
    uint32_t groupKey;
    uint32_t textId[4];
};
struct ConstCostumeBody {
    uint32_t value;
    uint32_t item[CONST_COSTUME_PROFESSIONS * CONST_COSTUME_BODY_SLOTS];  // profession index * 4 + slot
};
struct ConstCostumeHat {
    uint32_t value;
    uint32_t item[CONST_COSTUME_PROFESSIONS];
};

const ConstGlow* ConstGlowGetData(unsigned index);
const ConstNpcBang* ConstNpcBangGetData(unsigned index);
const ConstEffect* ConstEffectGetData(unsigned index);
const ConstAura* ConstAuraGetData(unsigned index);
const ConstStreak* ConstStreakGetData(unsigned index);
constexpr unsigned CONST_MUSIC_SETTINGS = 23;
// False (out untouched) for an index of 23 or more.
bool ConstMusicGetSetting(unsigned index, uint32_t* state, uint32_t* flags);
// False (values 0) for an index out of range.
bool ConstStreakGetValues(unsigned index, uint32_t* value1, uint32_t* value2);
// Manifests 0..2; null and a count of 0 for any other.
const uint32_t* ConstManifestGet(unsigned manifest, unsigned* count);
uint32_t ConstManifestGetExtraFile();
const ConstEula* ConstEulaGet(unsigned territory);
const ConstFeat* ConstFeatGetData(unsigned feat);
// Start with *cursor 0; the group's rows one by one, then null.
const ConstGroupText* ConstGroupTextEnum(uint32_t groupKey, unsigned* cursor);
// Sets from 1; 0 for a set or profession index out of range.
uint32_t ConstCostumeBodyGetValue(unsigned set);
uint32_t ConstCostumeHatGetValue(unsigned set);
uint32_t ConstCostumeBodyGetItem(unsigned set, unsigned slot, unsigned professionIndex);
uint32_t ConstCostumeHatGetItem(unsigned set, unsigned professionIndex);
// The first set whose entry (bodies: slot 3) for the profession index is the
// item, or 0.
unsigned ConstCostumeBodyFind(uint32_t item, unsigned professionIndex);
unsigned ConstCostumeHatFind(uint32_t item, unsigned professionIndex);
