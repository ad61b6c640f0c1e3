// The skill image's rules apart from its frames: the frame kind and the
// duration bar's colour of a skill, the frame atlas cell of a kind and its
// texture coordinates, which overlays show over which, and the requirement
// marks (combo provided, combo or target required, weapon) with whether a
// requirement fails. Pure functions over what the image reads, so the
// control and its tests share them.
#pragma once

#include "Game/Const/ConstSkill.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_SKILL_IMAGE_STYLE_TYPED_FRAME = 0x1000,
    GM_CTL_SKILL_IMAGE_STYLE_WARN_ON_FAILED_REQUIREMENTS = 0x2000,
};

constexpr unsigned GM_CTL_SK_FRAME_KINDS = 12;
constexpr unsigned GM_CTL_SK_FRAME_KIND_PLAIN = 8;
constexpr unsigned GM_CTL_SK_FRAME_KIND_PLAIN_ELITE = 9;
constexpr uint32_t GM_CTL_SK_BAR_COLOR_EMPTY = 0xFFFFFFFF;
constexpr uint32_t GM_CTL_SK_BAR_COLOR_PLAIN = 0xFFC3C1BB;

// data may be null (skill 0, or an id the table does not know): the empty look.
unsigned GmCtlSkImageFrameKind(const ConstSkillData* data, bool typed);
uint32_t GmCtlSkImageBarColor(const ConstSkillData* data, bool typed);
unsigned GmCtlSkImageFrameCell(unsigned kind);
// Half a texel inside the 56 x 56 cell of the 256 x 256 atlas.
struct GmCtlSkUvRect {
    float u0, v0, u1, v1;
};
GmCtlSkUvRect GmCtlSkImageFrameUv(unsigned cell);

// Overlay arbitration: which of the present children show.
struct GmCtlSkOverlayPresent {
    bool veil;      // child 4, not allowed
    bool recharge;  // child 12
    bool pending;   // child 9
    bool fill;      // child 1, adrenaline
    bool marksFailed;  // child 13 present and a requirement failed
    bool clickable;
};
struct GmCtlSkOverlayShown {
    bool recharge, pending, fill;
    bool glow;  // child 11 exists
    uint32_t bits;
};
GmCtlSkOverlayShown GmCtlSkImageArbitrate(const GmCtlSkOverlayPresent& present);

// Requirement marks. "none" values: provided 6, required 6, weapon 9.
constexpr uint32_t GM_CTL_SK_MARK_COMBO_NONE = 6;
constexpr uint32_t GM_CTL_SK_MARK_WEAPON_NONE = 9;
struct GmCtlSkRequirementInput {
    const ConstSkillData* data;  // null: no skill
    bool agentSet;
    bool agentControlled;
    bool targetValid;
    uint32_t targetAllegiance;
    uint32_t targetCharState;
    uint32_t targetCharFlags;
    bool observer;
    uint32_t weaponItemType;  // of the agent's equipment slot 0; 0 none
    bool warnStyle;
};
struct GmCtlSkMarks {
    uint32_t provided, required, weapon;
    bool failed;
    bool operator==(const GmCtlSkMarks&) const = default;
};
GmCtlSkMarks GmCtlSkImageEvaluateMarks(const GmCtlSkRequirementInput& in);
// The weapon bit of an item type (0 for anything but a weapon).
uint32_t GmCtlSkImageWeaponBit(uint32_t itemType);
