// Every table accessor takes the last index of its table and refuses the
// first index past it.
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstKey.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSealedDeck.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Const/ConstText.h"
#include "Game/Const/ConstTime.h"
#include "Game/Const/ConstVisual.h"

#include <gtest/gtest.h>

namespace {

// One accessor under test. The lambda hides its signature and its way of reporting failure, so
// that a single loop can check them all.
struct BoundCase {
    const char* name;
    // The first index that must be refused, one more than the last valid one.
    unsigned bound;
    bool (*ok)(unsigned index);  // true when the accessor gave a row
};

// Receives the count that some accessors write through a pointer. Nothing reads it; it is a global
// because the lambdas must capture nothing to convert to plain function pointers.
unsigned g_count;

// Each lambda compares with the failure value of its own accessor: null, 0, false, TEXT_ID_NONE
// or, for components, COMPOSITE_COMPONENTS. Where the test looks at a value, the last row must
// hold something other than that failure value; the last guild service price, for example, is
// 10000. Conditions such as i == 0 answer true for indexes that are exempt from the check. Tables
// whose entries start at 1 use their count + 1 as the bound, so that the last index tried equals
// the count. A new accessor needs one more row here.
const BoundCase kCases[] = {
    {"ConstTextGetFileIds", CONST_TEXT_LANGUAGES, [](unsigned i) { return ConstTextGetFileIds(i) != nullptr; }},
    {"ConstTxtEmbGetText", TEXTEMBS, [](unsigned i) { return ConstTxtEmbGetText(i) != nullptr; }},
    {"ConstFontGetData", CONST_FONTS, [](unsigned i) { return ConstFontGetData(i) != nullptr; }},
    {"ConstTxtStyleGetData", CONST_TEXT_STYLES, [](unsigned i) { return ConstTxtStyleGetData(i) != nullptr; }},
    {"ConstMissionGetClientData", MISSIONS, [](unsigned i) { return ConstMissionGetClientData(i) != nullptr; }},
    {"ConstMissionGetChapterData", CHAPTERS, [](unsigned i) { return ConstMissionGetChapterData(i) != nullptr; }},
    {"ConstMissionGetWorldMaps", 6, [](unsigned i) { return ConstMissionGetWorldMaps(i, &g_count) != nullptr; }},
    {"ConstChapterGetTextId", CHAPTERS, [](unsigned i) { return ConstChapterGetTextId(i) != TEXT_ID_NONE; }},
    {"ConstWorldGetData", WORLDS, [](unsigned i) { return ConstWorldGetData(i) != nullptr; }},
    {"ConstSkillGetData", SKILLS, [](unsigned i) { return ConstSkillGetData(i) != nullptr; }},
    {"ConstSkillGetEnergy", 19, [](unsigned i) { return ConstSkillGetEnergy(i) != nullptr; }},
    {"ConstAttribGetData", CHAR_ATTRIBS, [](unsigned i) { return ConstAttribGetData(i) != nullptr; }},
    {"ConstAttribGetTextId", CHAR_ATTRIBS, [](unsigned i) { return ConstAttribGetTextId(i) != TEXT_ID_NONE; }},
    {"ConstCharGetProfessionTextId", CHAR_PROFESSIONS,
     [](unsigned i) { return ConstCharGetProfessionTextId(i) != TEXT_ID_NONE; }},
    {"ConstCharGetConditionTextId", 9, [](unsigned i) { return ConstCharGetConditionTextId(i) != TEXT_ID_NONE; }},
    {"ConstCharGetDamageAltTextId", 14, [](unsigned i) { return ConstCharGetDamageAltTextId(i) != TEXT_ID_NONE; }},
    {"ConstCharGetFactionTextId", 4, [](unsigned i) { return ConstCharGetFactionTextId(i) != TEXT_ID_NONE; }},
    {"ConstCharGetKindSlayingTextId", 12,
     [](unsigned i) { return ConstCharGetKindSlayingTextId(i) != TEXT_ID_NONE; }},
    {"ConstCharGetMedalTextId", 4, [](unsigned i) { return ConstCharGetMedalTextId(i) != TEXT_ID_NONE; }},
    {"ConstCharGetMercenaryHero", 8, [](unsigned i) { return ConstCharGetMercenaryHero(i) != 0; }},
    {"ConstItemGetBook", ITEM_BOOKS, [](unsigned i) { return ConstItemGetBook(i) != nullptr; }},
    {"ConstItemGetColorRecord(material)", ITEM_MATERIALS,
     [](unsigned i) { return ConstItemGetColorRecord(13, i) != nullptr; }},
    {"ConstItemGetColorRecord(color)", ITEM_COLORS,
     [](unsigned i) { return ConstItemGetColorRecord(i, 49) != nullptr; }},
    {"ConstItemGetColorTextId", ITEM_COLORS, [](unsigned i) { return ConstItemGetColorTextId(i) != TEXT_ID_NONE; }},
    {"ConstItemGetDescTextId", ITEM_DESCRIPTIONS,
     [](unsigned i) { return ConstItemGetDescTextId(i) != TEXT_ID_NONE; }},
    {"ConstItemGetElement", ITEM_ELEMENTS, [](unsigned i) { return ConstItemGetElement(i) != nullptr; }},
    {"ConstItemGetFormula", ITEM_FORMULAS, [](unsigned i) { return ConstItemGetFormula(i) != nullptr; }},
    {"ConstItemGetStarter", MISSION_CHAPTER_COUNT + 1,
     [](unsigned i) { uint32_t c; return i == 0 || ConstItemGetStarter(i, 1, 0, &c) != 0; }},
    {"ConstItemPvpGetItem", ITEM_PVP_ITEM_COUNT, [](unsigned i) { return ConstItemPvpGetItem(i) != nullptr; }},
    {"ConstItemPvpGetUnlock", ITEM_PVP_UNLOCK_COUNT, [](unsigned i) { return ConstItemPvpGetUnlock(i) != nullptr; }},
    {"ConstColorHairGet(set)", 4, [](unsigned i) { return ConstColorHairGet(i, 0, 1, &g_count) != nullptr; }},
    {"ConstColorSkinGet(profession)", CHAR_PROFESSIONS,
     [](unsigned i) { return i == 0 || i == 7 || i == 8 || ConstColorSkinGet(2, 1, i, &g_count) != nullptr; }},
    {"ConstCompositeGetComponent", COMPOSITE_PART_TYPES,
     [](unsigned i) { return ConstCompositeGetComponent(i) != COMPOSITE_COMPONENTS; }},
    {"ConstCompositeGetFormat", CONST_COMPOSITE_BLIT_IDS, [](unsigned i) { return ConstCompositeGetFormat(i) != 0; }},
    {"ConstKeyGetName", CONST_KEY_TERM,
     [](unsigned i) { ConstCodedText t; return i < CONST_KEY_FIRST || ConstKeyGetName(i, &t); }},
    {"ConstAccountGetPromotionPicture", ACCOUNT_PROMOTIONS,
     [](unsigned i) { return ConstAccountGetPromotionPicture(i) != 0; }},
    {"ConstStoreGetData", CONST_STORE_OFFERS, [](unsigned i) { return ConstStoreGetData(i) != nullptr; }},
    {"ConstGuildGetServicePrice", GUILD_SERVICES,
     [](unsigned i) { uint32_t p, s; return ConstGuildGetServicePrice(i, &p, &s) != 0; }},
    {"ConstObserveGetCategoryTextId", CONST_OBSERVE_CATEGORIES,
     [](unsigned i) { return ConstObserveGetCategoryTextId(i) != TEXT_ID_NONE; }},
    {"ConstTournamentGetTicketTextId", CONST_TOURNAMENT_TICKETS,
     [](unsigned i) { return ConstTournamentGetTicketTextId(i) != TEXT_ID_NONE; }},
    {"ConstTitleGetClientData", CONST_TITLES, [](unsigned i) { return ConstTitleGetClientData(i) != nullptr; }},
    {"ConstHeroGetClientData", CONST_HEROES, [](unsigned i) { return ConstHeroGetClientData(i) != nullptr; }},
    {"ConstAddrGetCountryCode", CONST_COUNTRIES, [](unsigned i) { return ConstAddrGetCountryCode(i) != nullptr; }},
    {"ConstAddrGetStateCode", CONST_STATES, [](unsigned i) { return ConstAddrGetStateCode(i) != nullptr; }},
    {"ConstSealedDeckGetPool", 11, [](unsigned i) { return i == 0 || ConstSealedDeckGetPool(i) != nullptr; }},
    {"ConstGlowGetData", CONST_GLOWS, [](unsigned i) { return ConstGlowGetData(i) != nullptr; }},
    {"ConstNpcBangGetData", CONST_NPC_BANGS, [](unsigned i) { return ConstNpcBangGetData(i) != nullptr; }},
    {"ConstEffectGetData", CONST_EFFECTS, [](unsigned i) { return ConstEffectGetData(i) != nullptr; }},
    {"ConstAuraGetData", CONST_AURAS, [](unsigned i) { return ConstAuraGetData(i) != nullptr; }},
    {"ConstStreakGetData", CONST_STREAKS, [](unsigned i) { return ConstStreakGetData(i) != nullptr; }},
    {"ConstStreakGetValues", CONST_STREAKS,
     [](unsigned i) { uint32_t a, b; return ConstStreakGetValues(i, &a, &b); }},
    {"ConstManifestGet", CONST_MANIFESTS, [](unsigned i) { return ConstManifestGet(i, &g_count) != nullptr; }},
    {"ConstEulaGet", CONST_EULAS, [](unsigned i) { return ConstEulaGet(i) != nullptr; }},
    {"ConstFeatGetData", CONST_FEATS, [](unsigned i) { return ConstFeatGetData(i) != nullptr; }},
    {"ConstCostumeBodyGetValue", COSTUME_BODY_COUNT + 1,
     [](unsigned i) { return i == 0 || ConstCostumeBodyGetValue(i) != 0; }},
    {"ConstCostumeHatGetItem", COSTUME_HAT_COUNT + 1,
     [](unsigned i) { return i == 0 || ConstCostumeHatGetItem(i, 9) != 0; }},
    {"ConstTimeGetMonthText", 13, [](unsigned i) { return i == 0 || ConstTimeGetMonthText(i, true) != TEXT_ID_NONE; }},
};

TEST(ConstBounds, LastIndexServedFirstBeyondRefused) {
    for (const BoundCase& c : kCases) {
        // Adds the accessor's name to a failure message; the three expectations are shared, so
        // their line numbers would not tell which case failed.
        SCOPED_TRACE(c.name);
        // The bound must be at least 1, since 0 - 1 would wrap to the largest unsigned value.
        EXPECT_TRUE(c.ok(c.bound - 1));
        // Catches a range check written with <= instead of <.
        EXPECT_FALSE(c.ok(c.bound));
        // The largest index catches checks that a bound close to the table would miss: read as
        // signed it is -1, and adding 1 to it wraps to 0.
        EXPECT_FALSE(c.ok(0xFFFFFFFFu));
    }
}

// Covers refusals that do not fit the single-index form of kCases, mostly calls with several
// arguments.
TEST(ConstBounds, OtherRefusals) {
    // Starts away from 0 so that the check below proves the refused call cleared it.
    unsigned count = 5;
    EXPECT_EQ(ConstColorHairGet(0, 2, 1, &count), nullptr);  // sex 2
    EXPECT_EQ(count, 0u);
    // This call and the next put one argument out of range each and leave the other at 0, so one
    // refusal cannot hide the absence of the other.
    EXPECT_EQ(ConstCompositeGetRects(1, 0, 6, 0, &count), nullptr);
    EXPECT_EQ(ConstCompositeGetRects(1, 0, 0, 8, &count), nullptr);
    // Index 0 has no medal text. The loop over kCases does not show this, because it tries 3, 4
    // and the largest index there.
    EXPECT_EQ(ConstCharGetMedalTextId(0), TEXT_ID_NONE);
    EXPECT_EQ(ConstItemGetAttributeTextId(ITEM_ATTRIBUTES), TEXT_ID_NONE);
    // This accessor is not in kCases because its last valid feature, 131, has no text, and the
    // expectation for bound - 1 would fail. The next line checks a feature that does have one.
    EXPECT_EQ(ConstAccountGetFeatureTextId(ACCOUNT_FEATURES), TEXT_ID_NONE);
    EXPECT_EQ(ConstAccountGetFeatureTextId(36), 78987u);
    // The four calls differ from the arguments 0, 0, 1, 0 in one position each, so every argument
    // is shown to be refused by itself.
    EXPECT_EQ(ConstCharGetAppearanceLimit(8, 0, 1, 0), 0u);
    EXPECT_EQ(ConstCharGetAppearanceLimit(0, 3, 1, 0), 0u);
    EXPECT_EQ(ConstCharGetAppearanceLimit(0, 0, 0, 0), 0u);
    EXPECT_EQ(ConstCharGetAppearanceLimit(0, 0, 1, 2), 0u);
    ConstCodedText text;
    // Keys 117 to 127 have no text; the key is appended to the message because all rounds share
    // one expectation.
    for (unsigned key = 117; key < 128; ++key)
        EXPECT_FALSE(ConstKeyGetText(key, &text)) << key;
    // CONST_KEY_TERM is also the bound used for ConstKeyGetName in kCases, so both accessors must
    // stop at the same key.
    EXPECT_FALSE(ConstKeyGetText(CONST_KEY_TERM, &text));
    EXPECT_FALSE(ConstTimeFormatUnit({7, 1}, &text));
    // Again one argument at a time: first the second argument is too large, then the third.
    // ConstCostumeBodyFind must turn away the same 10.
    EXPECT_EQ(ConstCostumeBodyGetItem(1, 4, 0), 0u);
    EXPECT_EQ(ConstCostumeBodyGetItem(1, 0, 10), 0u);
    EXPECT_EQ(ConstCostumeBodyFind(20003, 10), 0u);
    // Eight empty entries, so the skill id is the one argument out of range; SKILLS is the first
    // id that ConstSkillGetData refuses.
    uint32_t bar[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ConstSkillGetBarConflicts(SKILLS, 0, bar), 0u);
    TArray<uint32_t> deck;
    // Checks the returned false alone and makes no claim about what deck holds afterwards.
    EXPECT_FALSE(ConstSealedDeckBuild(&deck, 5, 20, 12, false));
    EXPECT_FALSE(ConstSealedDeckHasSkill(1, 5, 11, false));
}

}  // namespace
