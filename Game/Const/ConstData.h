// The content arrays behind the constant-table accessors. Their definitions
// are generated at build time from the tables under Content/Tables (one
// source file per table), so content can be replaced without touching code;
// the generator refuses a table whose row count differs from the bound here.
// Only the Const units include this header.
#pragma once

#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstKey.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSealedDeck.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Const/ConstText.h"
#include "Game/Const/ConstVisual.h"

#include <cstdint>

namespace ConstData {

constexpr unsigned ENCRYPTED_SET_WORDS = (CONST_TEXT_STRINGS + 31) / 32;
constexpr unsigned COLOR_INFO_ROWS = CONST_COLOR_SETS * CHAR_PROFESSIONS;
constexpr unsigned COMPOSITE_LISTS = CHAR_PROFESSIONS * CHAR_APPEARANCE_SEXES * CONST_COMPOSITE_BLIT_IDS;
constexpr unsigned MANIFEST0_FILES = 4921;
constexpr unsigned MANIFEST1_FILES = 5636;
constexpr unsigned MANIFEST2_FILES = 109;
constexpr unsigned SEALED_PROFESSIONS = 10;

extern const ConstTextFileRow s_fileId[CONST_TEXT_LANGUAGES];
extern const uint32_t s_encryptedSet[ENCRYPTED_SET_WORDS];
extern const ConstTxtEmb s_txtEmb[TEXTEMBS];
extern const ConstFontData s_font[CONST_FONTS];

extern const ConstMissionData s_missionClientData[MISSIONS];
extern const ConstWorldMissions s_worldMissions[CONST_WORLDS_WITH_MAPS];
extern const ConstWorldTiles s_worldTiles[CONST_WORLDS_WITH_TILES];

extern const ConstSkillData s_skill[SKILLS];
extern const ConstAttribData s_attrib[CHAR_ATTRIBS];

extern const uint32_t s_itemAttribute[ITEM_ATTRIBUTES];
extern const ConstItemBook s_itemBook[ITEM_BOOKS];
extern const ConstColorRecord s_itemColor[ITEM_MATERIALS * ITEM_COLORS];  // material * ITEM_COLORS + colour
extern const uint32_t s_itemDesc[ITEM_DESCRIPTIONS];
extern const ConstItemElement s_itemElement[ITEM_ELEMENTS];
extern const ConstItemFormula s_itemFormula[ITEM_FORMULAS];
// (chapter - 1) * ITEM_STARTER_TYPES * CHAR_PROFESSIONS + type * CHAR_PROFESSIONS + profession
extern const ConstItemStarter s_itemStarter[MISSION_CHAPTER_COUNT * ITEM_STARTER_TYPES * CHAR_PROFESSIONS];
extern const ConstItemPvpItem s_pvpItem[ITEM_PVP_ITEM_COUNT];
extern const ConstItemPvpUnlock s_pvpUnlock[ITEM_PVP_UNLOCK_COUNT];
// Sex 0's records, then sex 1's.
extern const ConstColorRecord s_colorHair[2 * CONST_COLOR_HAIR_RECORDS];
extern const uint32_t s_colorHairFlags[CONST_COLOR_HAIR_RECORDS];
extern const ConstColorInfo s_colorHairInfo[COLOR_INFO_ROWS];  // set * CHAR_PROFESSIONS + profession
extern const ConstColorRecord s_colorSkin[2 * CONST_COLOR_SKIN_RECORDS];
extern const uint32_t s_colorSkinFlags[CONST_COLOR_SKIN_RECORDS];
extern const ConstColorInfo s_colorSkinInfo[COLOR_INFO_ROWS];
extern const ConstCompositeList s_compositeList[COMPOSITE_LISTS];  // profession * 12 + sex * 6 + blit id

extern const uint32_t s_keyText[CONST_KEY_KEYBOARD];
extern const ConstKeyInfo s_keyInfo[CONST_KEY_INFOS];
extern const uint32_t s_keyDefaultBindings[CONST_KEY_BINDINGS];

extern const ConstStoreOffer s_store[CONST_STORE_OFFERS];
extern const uint32_t s_guildEmblem[CONST_GUILD_EMBLEMS];
extern const ConstGuildShape s_guildShape[CONST_GUILD_SHAPES];
extern const uint32_t s_guildPattern[CONST_GUILD_PATTERNS];
extern const ConstGuildColorDef s_guildColor[COLOR_COUNT_GUILD];
extern const ConstTitleData s_titleClientData[CONST_TITLES];
extern const ConstHeroData s_heroClientData[CONST_HEROES];
extern const ConstCountry s_country[CONST_COUNTRIES];

extern const ConstSealedPool s_sealedPool[SEALED_PROFESSIONS];  // profession - 1

extern const ConstGlow s_glow[CONST_GLOWS];
extern const ConstNpcBang s_npcBang[CONST_NPC_BANGS];
extern const ConstEffect s_effect[CONST_EFFECTS];
extern const ConstAura s_aura[CONST_AURAS];
extern const ConstEula s_eula[CONST_EULAS];
extern const ConstFeat s_featData[CONST_FEATS];
extern const ConstStreak s_streakClass[CONST_STREAKS];
extern const ConstStreakValues s_streakValues[CONST_STREAKS];
extern const ConstMusicSetting s_musicSettings[CONST_MUSIC_SETTINGS];
extern const ConstGroupText s_groupText[CONST_GROUP_TEXTS];
extern const ConstCostumeBody s_costumeBody[COSTUME_BODY_COUNT];
extern const ConstCostumeHat s_costumeHat[COSTUME_HAT_COUNT];
extern const uint32_t s_manifest0[MANIFEST0_FILES];
extern const uint32_t s_manifest1[MANIFEST1_FILES];
extern const uint32_t s_manifest2[MANIFEST2_FILES];

}  // namespace ConstData

// Logs an index refused by a table accessor (once per place and 10 s, so a
// caller looping over bad ids cannot flood the log).
void ConstRefuse(const char what[], unsigned value);
#define CONST_REFUSE(what, value) ConstRefuse(what, unsigned(value))
