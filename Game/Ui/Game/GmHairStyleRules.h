// The stylist's decisions, apart from its frames: the styled appearance
// word, the highest choice of each part for a profession and sex, how a
// chosen value is brought into range, the stored form of the height, the
// hair style a hair-colour icon shows, random choices, and the apply
// state. The hair style window and the mercenary roster's previews use them.
#pragma once

#include <cstdint>

enum : uint32_t {
    GM_STYLE_SLOT_FACE = 0,
    GM_STYLE_SLOT_HAIR_COLOR = 1,
    GM_STYLE_SLOT_HAIR_STYLE = 2,
    GM_STYLE_SLOT_PROFESSION = 3,
    GM_STYLE_SLOT_HEIGHT = 5,
    GM_STYLE_SLOT_SEX = 6,
    GM_STYLE_SLOT_SKIN_COLOR = 7,
};
constexpr int32_t GM_STYLE_UNSET = -1;
constexpr int32_t GM_STYLE_HEIGHT_MAX = 15;

// Account unlocks a style change uses up.
constexpr uint32_t GM_STYLE_UNLOCK_CHANGE = 101;
constexpr uint32_t GM_STYLE_UNLOCK_CHANGE_SEX = 102;

enum : uint32_t {
    GM_STYLE_TEXT_COST = 87541,
    GM_STYLE_TEXT_COST_SEX = 87542,
    GM_STYLE_TEXT_CONFIRM = 87543,
    GM_STYLE_TEXT_CONFIRM_SEX = 87544,
    GM_STYLE_TEXT_NO_UNLOCK = 87741,
    GM_STYLE_TEXT_UNLOCKS_LEFT = 87540,
    GM_STYLE_TEXT_NO_UNLOCKS_LEFT = 87739,
};

// The chosen parts (GM_STYLE_UNSET leaves a part as it is); height is the
// shown value 0..15.
struct GmStyleChoices {
    int32_t face = GM_STYLE_UNSET;
    int32_t hairColor = GM_STYLE_UNSET;
    int32_t hairStyle = GM_STYLE_UNSET;
    int32_t skinColor = GM_STYLE_UNSET;
    int32_t height = GM_STYLE_UNSET;
    bool sexSwitch = false;
};

// Reads and replaces one slot of an appearance word.
uint32_t GmStyleGet(uint32_t word, uint32_t slot);
uint32_t GmStyleWith(uint32_t word, uint32_t slot, uint32_t value);

// The height is kept as (v - 8) mod 16, so the middle height 8 is stored as 0.
uint32_t GmStyleHeightStored(uint32_t shown);
uint32_t GmStyleHeightShown(uint32_t stored);

// The current appearance with the choices applied; the sex switch turns
// the sex over.
uint32_t GmHairStyleBuild(uint32_t current, const GmStyleChoices& choices);
// The choices that leave the appearance as it is.
GmStyleChoices GmStyleChoicesOf(uint32_t current);

// The highest choice of each part (GM_STYLE_UNSET when the profession or
// sex has none).
struct GmStyleLimits {
    int32_t face, hairColor, hairStyle, skinColor, height;
};
GmStyleLimits GmStyleLimitsFor(uint32_t profession, uint32_t sex);
// One past the highest wraps to 0; further past becomes the highest.
int32_t GmStyleClamp(int32_t value, int32_t highest);
// Every part brought into the limits.
GmStyleChoices GmStyleClampAll(const GmStyleChoices& choices, const GmStyleLimits& limits);

// The hair style a hair-colour icon shows for a style (some styles hide
// the colour).
uint32_t GmStyleHairShownOnColorIcon(uint32_t profession, uint32_t sex, uint32_t style);

// Random choices of face, hair colour, hair style and skin colour, each
// from its own random word; a part without choices stays as it is.
struct GmStyleRandomWords {
    uint32_t face, hairColor, hairStyle, skinColor;
};
GmStyleChoices GmStyleRandom(const GmStyleChoices& choices, uint32_t profession, uint32_t sex,
                             const GmStyleRandomWords& words);

struct GmStyleApplyState {
    bool changed;       // Apply enabled, cost line shown
    uint32_t costText;  // when changed
};
GmStyleApplyState GmStyleApplyStateOf(uint32_t current, const GmStyleChoices& choices, uint32_t unlocksLeft,
                                      uint32_t sexUnlocksLeft);

// What Apply asks: the unlock it uses, and either the confirmation text or
// the notice that no unlock is left. A game master is always asked to
// confirm (the realm decides).
struct GmStyleApplyAsk {
    uint32_t unlockKind;
    bool confirm;
    uint32_t text;
};
GmStyleApplyAsk GmStyleApplyAskOf(bool sexSwitch, uint32_t unlocksLeft, uint32_t sexUnlocksLeft, bool gameMaster);
